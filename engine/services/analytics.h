#pragma once
// Progression analytics: the set-up call and the three progression events the game reports, with
// their ordered parameter tables; a recording backend and the desktop backend (a JSON-lines file).
//
// Choices:
// - A parameter value is none, a text, an integer (64-bit) or a number (double). A 32-bit float is
//   kept as the double with the float's shortest decimal form, so 2.2f is reported as 2.2 rather
//   than 2.200000047683716. Non-finite numbers are refused: JSON has no form for them.
// - Parameters keep the order they are given in; names must be non-empty and unique.
// - Event names on the wire: "missionStarted", "missionCompleted", "missionFailed"; mission started
//   also carries the level.
// - The desktop backend appends one JSON object per line: {"event":…,"level":…,"parameters":{…}},
//   with an "initialize" line for each set-up call. A failed write logs an error and drops the
//   event: reporting must never stop the game.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

namespace detail {
template <class T>
concept AnalyticsInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;
} // namespace detail

class AnalyticsValue {
public:
    enum class Kind { None, Text, Integer, Number };

    // Implicit on purpose, so that a table reads {{"missionName", "Level 3"}, {"itemCount", 6}}.
    AnalyticsValue() noexcept = default;
    AnalyticsValue(std::nullopt_t) noexcept {}
    AnalyticsValue(const char* text);
    AnalyticsValue(std::string text);
    AnalyticsValue(std::string_view text);
    template <detail::AnalyticsInteger T>
    AnalyticsValue(T value) : _data(CheckedInteger(value)) {}
    AnalyticsValue(float value);
    AnalyticsValue(double value);
    template <class T>
    AnalyticsValue(const std::optional<T>& value) {
        if (value)
            *this = AnalyticsValue(*value);
    }
    AnalyticsValue(bool) = delete; // a pointer or flag turned into a number by accident

    Kind GetKind() const noexcept { return static_cast<Kind>(_data.index()); }
    // InvalidCastError when the value is of another kind.
    const std::string& Text() const;
    std::int64_t Integer() const;
    double Number() const;

    bool operator==(const AnalyticsValue&) const = default;

private:
    template <class T>
    static std::int64_t CheckedInteger(T value) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (value > static_cast<T>(INT64_MAX))
                ThrowIntegerOutOfRange();
        }
        return static_cast<std::int64_t>(value);
    }
    [[noreturn]] static void ThrowIntegerOutOfRange();

    std::variant<std::monostate, std::string, std::int64_t, double> _data;
};

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
    bool operator==(const AnalyticsParameter&) const = default;
};

using AnalyticsParameters = std::vector<AnalyticsParameter>;

enum class AnalyticsEventKind { MissionStarted, MissionCompleted, MissionFailed };

// "missionStarted", "missionCompleted", "missionFailed".
std::string_view AnalyticsEventName(AnalyticsEventKind kind) noexcept;

struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::MissionStarted;
    std::optional<std::int32_t> level; // mission started only
    AnalyticsParameters parameters;
    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void Initialize() = 0;
    // Called with checked events only.
    virtual void Send(const AnalyticsEvent& event) = 0;
};

class RecordingAnalyticsBackend final : public AnalyticsBackend {
public:
    void Initialize() override;
    void Send(const AnalyticsEvent& event) override;
    int InitializeCount() const;
    std::vector<AnalyticsEvent> Events() const;
    void Clear();

private:
    mutable std::mutex _mutex;
    int _initializeCount = 0;
    std::vector<AnalyticsEvent> _events;
};

class DesktopAnalyticsBackend final : public AnalyticsBackend {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    explicit DesktopAnalyticsBackend(std::filesystem::path file);
    void Initialize() override;
    void Send(const AnalyticsEvent& event) override;

private:
    void AppendLine(const std::string& line);

    std::mutex _mutex;
    std::filesystem::path _file;
};

// The entry the game calls; it checks the parameters and forwards to the backend of Services.
class Analytics {
public:
    static void Initialize();
    // ArgumentError ("parameters") for an empty, repeated or non-UTF-8 name or a non-UTF-8 text value.
    static void MissionStarted(std::int32_t level, AnalyticsParameters parameters);
    static void MissionCompleted(AnalyticsParameters parameters);
    static void MissionFailed(AnalyticsParameters parameters);
};

} // namespace engine

#pragma once
// The engine log: Info, Warning and Error entries, each with an optional context (the name of the
// engine object it is about). Thread-safe: one lock orders the entries, so every sink sees every
// entry whole and in the same order. Sinks run under that lock and may log themselves (the lock is
// recursive), but must not wait on another thread that logs.
//
// The default sink writes one line per entry to stderr: "Info: text", "Warning: text",
// "Error: text", followed by " (context: name)" when a context is given. Higher layers pass engine
// objects as context by declaring `LogContextName(const T&)` (found by argument-dependent lookup)
// returning the text to show.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level) noexcept;

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string context;
    bool operator==(const LogEntry&) const = default;
};

using LogSink = std::function<void(LogLevel level, std::string_view text, std::string_view context)>;

template <class T>
concept LogContext = !std::is_convertible_v<const T&, std::string_view> && requires(const T& value) {
    { LogContextName(value) } -> std::convertible_to<std::string>;
};

class Log {
public:
    static void Info(std::string_view text, std::string_view context = {}) { Write(LogLevel::Info, text, context); }
    static void Warning(std::string_view text, std::string_view context = {}) {
        Write(LogLevel::Warning, text, context);
    }
    static void Error(std::string_view text, std::string_view context = {}) { Write(LogLevel::Error, text, context); }
    template <LogContext T>
    static void Info(std::string_view text, const T& context) {
        Write(LogLevel::Info, text, std::string(LogContextName(context)));
    }
    template <LogContext T>
    static void Warning(std::string_view text, const T& context) {
        Write(LogLevel::Warning, text, std::string(LogContextName(context)));
    }
    template <LogContext T>
    static void Error(std::string_view text, const T& context) {
        Write(LogLevel::Error, text, std::string(LogContextName(context)));
    }
    static void Write(LogLevel level, std::string_view text, std::string_view context = {});

    // Returns an id for RemoveSink; ids are never reused in a run.
    static int AddSink(LogSink sink);
    static bool RemoveSink(int id);
    // Appends every entry, as a line prefixed by the UTC time, to the file; flushed per entry.
    // Throws IoError when the file cannot be opened or is no regular file (a FIFO, a device, a
    // folder); opening never blocks.
    static int AddFileSink(const std::filesystem::path& path);

    static void SetStderrEnabled(bool enabled);
    static bool IsStderrEnabled();

    // Removes every sink added by AddSink/AddFileSink and enables stderr again. Live LogCaptures
    // keep capturing: they belong to the test that made them.
    static void ResetForTesting();

    // The stderr line of an entry, without the newline.
    static std::string FormatLine(LogLevel level, std::string_view text, std::string_view context);

private:
    friend class LogCapture;
    static int AddSinkInternal(LogSink sink, bool capture);
    static void SilenceStderr(int delta);
};

// Captures every entry while alive and silences stderr meanwhile (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Lines() const;
    // True when some captured text contains `text`.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    // True when some captured text equals `text`.
    bool ContainsLine(std::string_view text) const;
    int Count() const;
    int Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
    int _sinkId = 0;
};

} // namespace engine

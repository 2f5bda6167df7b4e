/*
 * Turns the game's progression events into checked records and passes them to whichever backend
 * Services holds. Checking happens in two places: an AnalyticsValue refuses a null text, a
 * non-finite number or an oversized integer as it is built, and SendChecked goes through the whole
 * parameter table before the backend sees it, so a refused table leaves no trace. The recording
 * backend keeps events in memory, and the desktop backend writes each as a line of JSON. Both
 * guard their work with their own mutex and rely on the checks already made.
 */
#include "engine/base/utf8.h"
#include "engine/services/analytics.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/services/services.h"
#include "engine/services/store_file.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

template <class Number>
Number CheckedNumber(Number value) {
    if (!std::isfinite(value))
        throw ArgumentOutOfRangeError("value", "An analytics value must be a finite number. (Parameter 'value')");
    return value;
}

// The double nearest to the float's shortest decimal text: what a reader of the float expects to see.
double FloatAsShortestDouble(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float. So
    // 0.1f becomes "0.1" and then the double 0.1, where a plain cast would give
    // 0.10000000149011612. A sign, nine digits, a point and a four-character exponent make 15
    // characters, so the buffer cannot overflow.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = 0.0;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

Json ToJson(const AnalyticsValue& value) {
    switch (value.GetKind()) {
    case AnalyticsValue::Kind::None:
        // A parameter without a value keeps its key and is written as JSON null.
        return nullptr;
    case AnalyticsValue::Kind::Text:
        return value.Text();
    case AnalyticsValue::Kind::Integer:
        return value.Integer();
    case AnalyticsValue::Kind::Number:
        return value.Number();
    }
    return nullptr;
}

void CheckParameters(const AnalyticsParameters& parameters) {
    // The views point into the parameters' own names, which stay unchanged for the whole loop.
    std::set<std::string_view> seen;
    for (const AnalyticsParameter& parameter : parameters) {
        if (parameter.name.empty())
            throw ArgumentError("An analytics parameter has an empty name.", "parameters");
        // Must come before the messages below, which quote the name unescaped. By default
        // nlohmann's dump() throws on invalid UTF-8, so bad text has to be stopped here, before a
        // backend writes it.
        if (!IsValidUtf8(parameter.name))
            throw ArgumentError("The analytics parameter name '" + detail::EscapeForLog(parameter.name) +
                                    "' is not valid UTF-8.",
                                "parameters");
        // In a JSON object a second "itemCount" would overwrite the first and lose its value.
        if (!seen.insert(parameter.name).second)
            throw ArgumentError("The analytics parameter '" + parameter.name + "' is given twice.", "parameters");
        if (parameter.value.GetKind() == AnalyticsValue::Kind::Text && !IsValidUtf8(parameter.value.Text()))
            throw ArgumentError("The value of the analytics parameter '" + parameter.name + "' is not valid UTF-8.",
                                "parameters");
    }
}

void SendChecked(AnalyticsEventKind kind, std::optional<std::int32_t> level, AnalyticsParameters parameters) {
    CheckParameters(parameters);
    Services::GetAnalyticsBackend().Send(AnalyticsEvent{kind, level, std::move(parameters)});
}

} // namespace

AnalyticsValue::AnalyticsValue(const char* text) {
    if (text == nullptr)
        throw ArgumentNullError("text");
    _data = std::string(text);
}

AnalyticsValue::AnalyticsValue(std::string text) : _data(std::move(text)) {}

AnalyticsValue::AnalyticsValue(std::string_view text) : _data(std::string(text)) {}

// The check runs first because to_chars would turn an infinity or NaN into text without complaint.
AnalyticsValue::AnalyticsValue(float value) : _data(FloatAsShortestDouble(CheckedNumber(value))) {}

AnalyticsValue::AnalyticsValue(double value) : _data(CheckedNumber(value)) {}

void AnalyticsValue::ThrowIntegerOutOfRange() {
    throw ArgumentOutOfRangeError("value", "An analytics integer must fit in 64 signed bits. (Parameter 'value')");
}

const std::string& AnalyticsValue::Text() const {
    if (const auto* text = std::get_if<std::string>(&_data))
        return *text;
    throw InvalidCastError("The analytics value is not a text.");
}

std::int64_t AnalyticsValue::Integer() const {
    if (const auto* integer = std::get_if<std::int64_t>(&_data))
        return *integer;
    throw InvalidCastError("The analytics value is not an integer.");
}

double AnalyticsValue::Number() const {
    if (const auto* number = std::get_if<double>(&_data))
        return *number;
    throw InvalidCastError("The analytics value is not a number.");
}

std::string_view AnalyticsEventName(AnalyticsEventKind kind) noexcept {
    switch (kind) {
    case AnalyticsEventKind::MissionStarted:
        return "missionStarted";
    case AnalyticsEventKind::MissionCompleted:
        return "missionCompleted";
    case AnalyticsEventKind::MissionFailed:
        return "missionFailed";
    }
    return "unknown";
}

void RecordingAnalyticsBackend::Initialize() {
    std::lock_guard lock(_mutex);
    ++_initializeCount;
}

void RecordingAnalyticsBackend::Send(const AnalyticsEvent& event) {
    std::lock_guard lock(_mutex);
    _events.push_back(event);
}

int RecordingAnalyticsBackend::InitializeCount() const {
    std::lock_guard lock(_mutex);
    return _initializeCount;
}

// Returns a copy made under the lock, so the caller can walk it while other threads send.
std::vector<AnalyticsEvent> RecordingAnalyticsBackend::Events() const {
    std::lock_guard lock(_mutex);
    return _events;
}

void RecordingAnalyticsBackend::Clear() {
    std::lock_guard lock(_mutex);
    _initializeCount = 0;
    _events.clear();
}

DesktopAnalyticsBackend::DesktopAnalyticsBackend(std::filesystem::path file) : _file(std::move(file)) {
    // Tests the member, since the argument has already been moved from.
    if (_file.empty())
        throw ArgumentError("The analytics file path is empty.", "file");
}

void DesktopAnalyticsBackend::Initialize() {
    Json line;
    line["event"] = "initialize";
    AppendLine(line.dump());
}

void DesktopAnalyticsBackend::Send(const AnalyticsEvent& event) {
    Json line;
    line["event"] = std::string(AnalyticsEventName(event.kind));
    // An event without a level gets no "level" key at all, rather than a null one.
    if (event.level)
        line["level"] = *event.level;
    // A default Json is null, so an event without parameters would otherwise be written with null
    // instead of {}.
    Json parameters = Json::object();
    for (const AnalyticsParameter& parameter : event.parameters)
        parameters[parameter.name] = ToJson(parameter.value);
    line["parameters"] = std::move(parameters);
    AppendLine(line.dump());
}

void DesktopAnalyticsBackend::AppendLine(const std::string& line) {
    std::lock_guard lock(_mutex);
    const std::string withNewline = line + '\n';
    // O_APPEND and one write of the whole line: other writers of the file never split an event.
    const int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    // errno is saved at once, because later calls may change it.
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        ssize_t written = -1;
        do {
            // A write interrupted before it moved any bytes returns -1 with EINTR, so repeating it
            // cannot duplicate the event.
            written = ::write(fd, withNewline.data(), withNewline.size());
        } while (written < 0 && errno == EINTR);
        if (written < 0) {
            error = errno;
        } else if (static_cast<std::size_t>(written) != withNewline.size()) {
            // A short write sets no errno, so a code is chosen for the log message.
            error = ENOSPC;
        }
        ::close(fd);
    }
    if (error != 0)
        Log::Error("Cannot write the analytics event to '" + _file.string() + "': " + std::strerror(error) +
                   "; the event is dropped.");
}

// Nothing limits this to one call: each one reaches the backend and is counted or written again.
void Analytics::Initialize() {
    Services::GetAnalyticsBackend().Initialize();
}

void Analytics::MissionStarted(std::int32_t level, AnalyticsParameters parameters) {
    SendChecked(AnalyticsEventKind::MissionStarted, level, std::move(parameters));
}

void Analytics::MissionCompleted(AnalyticsParameters parameters) {
    SendChecked(AnalyticsEventKind::MissionCompleted, std::nullopt, std::move(parameters));
}

void Analytics::MissionFailed(AnalyticsParameters parameters) {
    SendChecked(AnalyticsEventKind::MissionFailed, std::nullopt, std::move(parameters));
}

} // namespace engine

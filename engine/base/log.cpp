/*
 * Sends each log message to stderr and to a list of registered sinks, all kept in one process-wide
 * state behind a recursive mutex. Log::Write does the work: it formats the stderr line, then calls
 * a snapshot of the sinks. File sinks and LogCapture are both ordinary sinks added through
 * AddSinkInternal; a capture also silences stderr for as long as it lives and records the entries
 * for later queries.
 */
#include "engine/base/log.h"

#include "engine/base/clock.h"
#include "engine/base/date_time.h"
#include "engine/base/error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// The capture flag marks slots owned by a LogCapture, which ResetForTesting must leave in place.
// The shared pointer keeps a sink alive while Write runs it, even if its slot is removed
// meanwhile.
struct SinkSlot {
    int id;
    bool capture;
    std::shared_ptr<const LogSink> sink;
};

struct LogState {
    // Recursive, because a sink runs with the mutex held and may itself log or change the sinks on
    // the same thread.
    std::recursive_mutex mutex;
    std::vector<SinkSlot> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    int stderrSilence = 0; // live LogCaptures
};

// Never destroyed, so that logging from static destructors stays safe.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

void WriteRaw(std::FILE* file, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), file);
    // Flushing after each line means that a later crash does not lose text still held in the stdio
    // buffer.
    std::fflush(file);
}

std::string TimestampNow() {
    const DateTime now(Clock::UtcNowTicks(), DateTimeKind::Utc);
    // A four-digit year gives 23 characters plus the terminator.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second(), now.Millisecond());
    return buffer;
}

} // namespace

std::string_view LogLevelName(LogLevel level) noexcept {
    switch (level) {
    case LogLevel::Info:
        return "Info";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Error:
        return "Error";
    }
    // Reached only when a number outside the enumeration was cast to LogLevel.
    return "Unknown";
}

// Adds no line break; callers append it. Warning, "low" and context "net" give "Warning: low
// (context: net)".
std::string Log::FormatLine(LogLevel level, std::string_view text, std::string_view context) {
    std::string line(LogLevelName(level));
    line += ": ";
    line += text;
    if (!context.empty()) {
        line += " (context: ";
        line += context;
        line += ')';
    }
    return line;
}

void Log::Write(LogLevel level, std::string_view text, std::string_view context) {
    LogState& state = State();
    // Held until all sinks have run, so messages from different threads reach them one at a time
    // and a slow sink delays every other logging thread.
    std::lock_guard lock(state.mutex);
    if (state.stderrEnabled && state.stderrSilence == 0)
        WriteRaw(stderr, FormatLine(level, text, context) + '\n');
    if (state.sinks.empty())
        return;
    // A sink may add or remove sinks (or log) while it runs.
    std::vector<std::shared_ptr<const LogSink>> sinks;
    // The loop below runs over this copy, since a change to state.sinks during a call would
    // invalidate its iterators. A sink removed by an earlier one still gets the current message,
    // and one added now starts with the next.
    sinks.reserve(state.sinks.size());
    for (const SinkSlot& slot : state.sinks)
        sinks.push_back(slot.sink);
    for (const auto& sink : sinks) {
        // A failing sink must not turn a log call into a failure of the code that logs.
        try {
            (*sink)(level, text, context);
        } catch (const std::exception& e) {
            // Written directly and not through Write, which would call the failing sink again and
            // could recurse without end. It appears even when stderr is disabled or silenced.
            WriteRaw(stderr, std::string("Error: log sink failed: ") + e.what() + '\n');
        } catch (...) {
            WriteRaw(stderr, "Error: log sink failed\n");
        }
    }
}

int Log::AddSinkInternal(LogSink sink, bool capture) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Ids only count up, so the id of a removed sink does not come to mean a later one.
    const int id = state.nextId++;
    state.sinks.push_back({id, capture, std::make_shared<const LogSink>(std::move(sink))});
    return id;
}

int Log::AddSink(LogSink sink) {
    // Refused here, because an empty function would throw at each log call instead.
    if (!sink)
        throw ArgumentNullError("sink");
    return AddSinkInternal(std::move(sink), false);
}

bool Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return std::erase_if(state.sinks, [id](const SinkSlot& slot) { return slot.id == id; }) > 0;
}

int Log::AddFileSink(const std::filesystem::path& path) {
    // Non-blocking, so a FIFO (or a device) in the file's place cannot hold the start-up; anything
    // but a regular file is refused.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    // A FIFO without a reader fails here too, since a non-blocking open for writing does not wait
    // for one.
    if (fd < 0)
        throw IoError("Cannot open log file '" + path.string() + "': " + std::strerror(errno));
    struct stat info {};
    // The check uses the open descriptor and not the path, so it describes the very file that will
    // be written.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw IoError("Cannot open log file '" + path.string() + "': it is not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* raw = ::fdopen(fd, "ab");
    if (raw == nullptr) {
        // Saved first, because close may overwrite errno. Until fdopen succeeds the descriptor has
        // no owner and must be closed by hand.
        const int error = errno;
        ::close(fd);
        throw IoError("Cannot open log file '" + path.string() + "': " + std::strerror(error));
    }
    // The sink is stored as a copyable function, so its copies share the stream; the file closes
    // when the last one goes, after removal and any Write still using it.
    std::shared_ptr<std::FILE> file(raw, [](std::FILE* f) { std::fclose(f); });
    return AddSinkInternal(
        [file](LogLevel level, std::string_view text, std::string_view context) {
            WriteRaw(file.get(), TimestampNow() + ' ' + FormatLine(level, text, context) + '\n');
        },
        false);
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

bool Log::IsStderrEnabled() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.stderrEnabled;
}

void Log::SilenceStderr(int delta) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // A count and not a flag, so that with overlapping captures stderr returns only when the last
    // one ends.
    state.stderrSilence += delta;
}

void Log::ResetForTesting() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The silence count is left alone as well: live captures will still subtract their share when
    // they are destroyed.
    std::erase_if(state.sinks, [](const SinkSlot& slot) { return !slot.capture; });
    state.stderrEnabled = true;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay where it is until the
    // destructor removes the sink.
    _sinkId = Log::AddSinkInternal(
        [this](LogLevel level, std::string_view text, std::string_view context) {
            // Readers of the entries do not take the log's mutex, so the capture needs one of its
            // own. The views are copied into strings because they belong to the caller of Write.
            std::lock_guard lock(_mutex);
            _entries.push_back({level, std::string(text), std::string(context)});
        },
        true);
    Log::SilenceStderr(+1);
}

LogCapture::~LogCapture() {
    // Removal waits for the log's mutex, which Write holds while sinks run, so afterwards no other
    // thread is still inside this sink.
    Log::RemoveSink(_sinkId);
    Log::SilenceStderr(-1);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    // A copy, so that the caller can walk it while other threads keep logging.
    return _entries;
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> lines;
    lines.reserve(_entries.size());
    for (const LogEntry& entry : _entries)
        lines.push_back(entry.text);
    return lines;
}

// Searches the message text only, not the context, and is case-sensitive. An empty text matches as
// soon as there is one entry.
bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (const LogEntry& entry : _entries) {
        if (entry.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (const LogEntry& entry : _entries) {
        if (entry.level == level && entry.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

bool LogCapture::ContainsLine(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (const LogEntry& entry : _entries) {
        // The whole message must match, without the level prefix or context that FormatLine adds.
        if (entry.text == text)
            return true;
    }
    return false;
}

int LogCapture::Count() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_entries.size());
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    int count = 0;
    for (const LogEntry& entry : _entries)
        count += entry.level == level ? 1 : 0;
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    // The sink stays registered, so recording goes on from an empty list.
    _entries.clear();
}

} // namespace engine

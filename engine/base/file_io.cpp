/*
 * Reads, replaces and deletes whole files, and can hand replacements to one background thread. The
 * direct and the queued route both end in WriteWholeFileAtomic, which fills a temporary sibling
 * and renames it over the target. A queued write shares one QueuedWriteState between the caller's
 * handle and the Writer's job, and the Writer's mutex guards the queue, the per-path counts and
 * the done flag. Reading, checking and deleting first wait until the path has no queued write
 * left. The test hooks are process-wide values that the next atomic write takes and clears.
 */
#include "engine/base/file_io.h"

#include "engine/base/error.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

constexpr std::size_t kNoFailure = static_cast<std::size_t>(-1);
std::atomic<std::size_t> gFailAfterBytes{kNoFailure};
std::atomic<std::uint64_t> gTempCounter{0};

[[noreturn]] void ThrowIo(const std::string& what, const std::filesystem::path& path, int error) {
    throw IoError(what + " '" + path.string() + "': " + std::strerror(error));
}

// Closes on scope exit unless released; keeps the error paths short.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    // Gives up ownership, so the destructor will not close the descriptor a second time; the
    // number could by then belong to another file.
    int Release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// Loops because write may accept fewer bytes than asked or be interrupted by a signal. On false,
// errno still holds the cause for the caller to report.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A bare name such as "save.json" has an empty parent, which opendir and open would reject, so it
// becomes ".".
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The writer's process id when `name` is one of our temporary names (".<file>.tmp-<pid>-<n>").
std::optional<pid_t> TempFileWriter(std::string_view name) {
    // Searches from the right because the target's own name may contain the mark:
    // ".a.tmp-b.tmp-12-3" belongs to process 12.
    const std::size_t mark = name.rfind(".tmp-");
    if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2)
        return std::nullopt;
    const std::string_view rest = name.substr(mark + 5);
    const std::size_t dash = rest.find('-');
    // The dash's index equals the number of pid digits. At most nine are accepted, so the
    // conversion below can neither throw nor overflow.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9)
        return std::nullopt;
    auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The search stopped at the first dash, so a second one, as in "12-3-4", lands in the counter
    // part and is refused here.
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// Removes the temporary files that writers which no longer run left behind (a crash, a kill);
// those of this process and of running ones may still be renamed into place.
void RemoveStaleTempFiles(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return;
    const pid_t self = ::getpid();
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return;
        const std::optional<pid_t> writer = TempFileWriter(it->path().filename().string());
        // Pid 0 must be skipped before kill, where it would address the whole process group
        // instead of one process.
        if (!writer.has_value() || *writer == self || *writer <= 0)
            continue;
        // Signal 0 delivers nothing and just tests for the process. ESRCH alone proves that it is
        // gone; EPERM means it runs under another user, so its file stays.
        if (::kill(*writer, 0) == 0 || errno != ESRCH)
            continue;
        struct stat info {};
        // lstat does not follow links, so a link or folder that happens to carry such a name is
        // left in place. A failed unlink is ignored, since the cleanup must not stop the write.
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(it->path().c_str());
    }
}
// Guards the two values below, which are set and taken as a pair.
std::mutex gStallMutex;
std::size_t gStallAfterBytes = kNoFailure;
std::function<void()> gStallReached;

} // namespace

namespace detail {

// `done` is read and written under the Writer's mutex once the job is queued. `ok` and `error` are
// filled in without the lock before `done` is set, so read them only after seeing `done` under
// that mutex.
struct QueuedWriteState {
    bool done = false;
    bool ok = false;
    std::string error;
};

} // namespace detail

namespace {

// The one writer thread and its queue. It starts with the first queued write and, at exit, drains the queue
// before it ends.
class Writer {
public:
    struct Job {
        std::filesystem::path path;
        std::string bytes;
        std::function<void(const std::string&)> onFailure;
        std::shared_ptr<detail::QueuedWriteState> state;
    };

    // Built on first use and destroyed at normal process exit, which is what triggers the final
    // drain.
    static Writer& Get() {
        static Writer writer;
        return writer;
    }
    // Lets readers skip the Writer while no write has gone to its thread, so a program that just
    // reads never creates it.
    static bool Started() noexcept { return gStarted.load(std::memory_order_acquire); }

    // Setting `_stopping` does not cut the queue short: Loop returns only once it finds no job,
    // and join waits for that. A forked child that has started no writer itself still holds the
    // parent's pointer and skips both steps, since destroying a joinable std::thread ends the
    // process.
    ~Writer() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        if (_thread != nullptr && _threadProcess == ::getpid()) {
            _thread->join();
            delete _thread;
        }
    }

    void Queue(Job job) {
        std::unique_lock lock(_mutex);
        if (_inline) {
            // Waits for idle first, so an inline write cannot overtake jobs queued earlier.
            // `_busy` then keeps others out while the lock is released for the disk work.
            _done.wait(lock, [&] { return _jobs.empty() && !_busy; });
            _busy = true;
            lock.unlock();
            Run(job);
            lock.lock();
            _busy = false;
            job.state->done = true;
            _done.notify_all();
            return;
        }
        // Counts rather than flags, because one path can be queued several times: three saves take
        // the count to 3, and readers wait until it is back to 0.
        ++_pending[Key(job.path)];
        _jobs.push_back(std::move(job));
        // A forked child has none of its parent's threads: it starts a writer of its own (the parent's
        // std::thread is left alone, it cannot be joined or destroyed here).
        if (_thread == nullptr || _threadProcess != ::getpid()) {
            // A fork copies the parent's `_busy`. If it was true then, no thread in the child
            // would ever clear it, and WaitAll would hang.
            _busy = false;
            _thread = new std::thread([this] { Loop(); });
            _threadProcess = ::getpid();
            gStarted.store(true, std::memory_order_release);
        }
        _wake.notify_one();
    }

    // Both conditions are needed: a running job has already left `_jobs` and shows up in `_busy`
    // alone.
    void WaitAll() {
        std::unique_lock lock(_mutex);
        _done.wait(lock, [&] { return _jobs.empty() && !_busy; });
    }

    void WaitFor(const std::filesystem::path& path) {
        const std::string key = Key(path);
        std::unique_lock lock(_mutex);
        _done.wait(lock, [&] { return _pending.find(key) == _pending.end(); });
    }

    void WaitFor(const detail::QueuedWriteState& state) {
        std::unique_lock lock(_mutex);
        _done.wait(lock, [&] { return state.done; });
    }

    bool IsDone(const detail::QueuedWriteState& state) {
        std::lock_guard lock(_mutex);
        return state.done;
    }

    // Drains the queue before switching, so the mode does not change under jobs that were queued
    // before the call.
    void SetInline(bool value) {
        WaitAll();
        std::lock_guard lock(_mutex);
        _inline = value;
    }

private:
    // Normalises the text without looking at the disk, so "a/./b" and "a/c/../b" both give "a/b".
    // Queue, Loop and WaitFor must build their keys the same way or a waiter would miss its write.
    static std::string Key(const std::filesystem::path& path) { return path.lexically_normal().string(); }

    // Called without the lock, so callers can go on queueing during the slow disk work. An
    // exception from the write becomes the state's error text instead of leaving the writer
    // thread, which would end the process.
    static void Run(Job& job) {
        try {
            WriteWholeFileAtomic(job.path, job.bytes);
            job.state->ok = true;
        } catch (const std::exception& error) {
            job.state->error = error.what();
        }
        // Swapping with a fresh string frees the buffer before the callback runs; clear() could
        // keep the memory.
        std::string().swap(job.bytes);
        if (!job.state->ok && job.onFailure) {
            try {
                job.onFailure(job.state->error);
            } catch (...) {
                // A failing report must not end the writer: the write's result is kept all the same.
            }
        }
    }

    // Takes one job at a time from the front and drops the lock just for Run. The results are
    // published in one locked step, so a waiter that sees `done` also finds the path's count
    // lowered.
    void Loop() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty())
                return; // stopping, and nothing left to write
            Job job = std::move(_jobs.front());
            _jobs.pop_front();
            _busy = true;
            lock.unlock();
            Run(job);
            lock.lock();
            _busy = false;
            job.state->done = true;
            const auto pending = _pending.find(Key(job.path));
            // The entry has to go at zero, because WaitFor tests whether the key is present, not
            // what its count is.
            if (pending != _pending.end() && --pending->second == 0)
                _pending.erase(pending);
            // Waiters watch different things (an idle queue, one path, one write), so waking a
            // single one might pick one that cannot proceed.
            _done.notify_all();
        }
    }

    static inline std::atomic<bool> gStarted{false};
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::deque<Job> _jobs;
    std::map<std::string, int> _pending;
    std::thread* _thread = nullptr; // a pointer: a forked child must leave its parent's alone
    // The process that started `_thread`; a mismatch with getpid() reveals a forked child.
    pid_t _threadProcess = 0;
    bool _busy = false;
    bool _stopping = false;
    bool _inline = false;
};

void WaitForQueuedWritesTo(const std::filesystem::path& path) {
    if (Writer::Started())
        Writer::Get().WaitFor(path);
}

} // namespace

// Starts out done with `ok` false, so Wait returns false at once and Error gives the text. It
// never enters the queue, so no failure callback runs.
QueuedWrite QueuedWrite::Failed(std::string error) {
    QueuedWrite write;
    write._state = std::make_shared<detail::QueuedWriteState>();
    write._state->done = true;
    write._state->error = std::move(error);
    return write;
}

bool QueuedWrite::IsDone() const {
    return _state == nullptr || Writer::Get().IsDone(*_state);
}

bool QueuedWrite::Wait() const {
    if (_state == nullptr)
        return true;
    Writer::Get().WaitFor(*_state);
    // Reading `ok` without the lock is sound here: the writer set it before `done`, and WaitFor
    // saw `done` under the mutex.
    return _state->ok;
}

std::string QueuedWrite::Error() const {
    if (_state == nullptr || !Writer::Get().IsDone(*_state))
        return {};
    return _state->error;
}

QueuedWrite WriteWholeFileAtomicQueued(const std::filesystem::path& path, std::string bytes,
                                       std::function<void(const std::string&)> onFailure) {
    // Repeats the check in WriteWholeFileAtomic so that a path such as "saves/" throws to the
    // caller here, rather than becoming an error stored by the writer.
    if (path.empty() || !path.has_filename())
        throw ArgumentError("The path names no file.", "path");
    QueuedWrite write;
    write._state = std::make_shared<detail::QueuedWriteState>();
    Writer::Get().Queue(Writer::Job{path, std::move(bytes), std::move(onFailure), write._state});
    return write;
}

void WaitForQueuedWrites() {
    if (Writer::Started())
        Writer::Get().WaitAll();
}

namespace detail {

void FailNextAtomicWriteAfterBytesForTesting(std::size_t bytes) {
    gFailAfterBytes.store(bytes);
}

void ClearAtomicWriteFailureForTesting() {
    gFailAfterBytes.store(kNoFailure);
}

void SetQueuedWritesInlineForTesting(bool inlineWrites) {
    Writer::Get().SetInline(inlineWrites);
}

void StallNextAtomicWriteAfterBytesForTesting(std::size_t bytes, std::function<void()> reached) {
    std::lock_guard lock(gStallMutex);
    gStallAfterBytes = bytes;
    gStallReached = std::move(reached);
}

// For "save.json" this gives ".save.json.tmp-". TempFileWriter parses the same shape, so change
// the two together or leftovers will no longer be recognised.
std::string AtomicWriteTempPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

} // namespace detail

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    WaitForQueuedWritesTo(path);
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return std::nullopt;
    struct stat info {};
    // Opening a folder for reading succeeds, so the type has to be checked on the open descriptor.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::string bytes;
    // The size is just a reservation; the loop reads until end of file, so a file that grows or
    // shrinks meanwhile is still handled.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// The order carries the guarantee: the contents and permissions are complete and flushed under the
// temporary name before the rename makes them visible. Each failure before or at the rename
// removes the temporary file and leaves the target as it was.
void WriteWholeFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    if (path.empty() || !path.has_filename())
        throw ArgumentError("The path names no file.", "path");
    // Taking and clearing in one atomic step lets exactly one write use up the armed failure, even
    // with several threads writing.
    const std::size_t failAfter = gFailAfterBytes.exchange(kNoFailure);
    const std::filesystem::path folder = FolderOf(path);
    RemoveStaleTempFiles(folder);
    // A replaced file keeps its permissions (a tool rewriting a tracked file, a save made private).
    std::optional<mode_t> keptMode;
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode))
        keptMode = target.st_mode & 07777;

    // pid + counter make the name unique among writers of this process and of others.
    std::filesystem::path temp;
    FileDescriptor file;
    for (int attempt = 0; file.fd < 0; ++attempt) {
        temp = folder / (detail::AtomicWriteTempPrefix(path) + std::to_string(::getpid()) + "-" +
                         std::to_string(gTempCounter.fetch_add(1)));
        file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses an existing name, and each retry draws a new counter value. Other errors
        // throw at once; a run of clashes throws on the 101st try.
        if (file.fd < 0 && (errno != EEXIST || attempt >= 100))
            ThrowIo("Cannot create a temporary file for", path, errno);
    }

    // Takes the error by value, because close and unlink may overwrite errno before ThrowIo
    // formats it. It always throws, so the code after a call to it does not run.
    auto fail = [&](const char* what, int error) {
        ::close(file.Release());
        ::unlink(temp.c_str());
        ThrowIo(what, path, error);
    };
    if (failAfter != kNoFailure) {
        WriteAll(file.fd, bytes.data(), std::min(failAfter, bytes.size()));
        fail("Cannot write file", EIO);
    }
    std::size_t stallAfter = kNoFailure;
    std::function<void()> stallReached;
    {
        std::lock_guard lock(gStallMutex);
        // The swaps take the hook and disarm it under one lock, so a later write proceeds
        // normally.
        std::swap(stallAfter, gStallAfterBytes);
        std::swap(stallReached, gStallReached);
    }
    if (stallAfter != kNoFailure) {
        WriteAll(file.fd, bytes.data(), std::min(stallAfter, bytes.size()));
        if (stallReached)
            stallReached();
        // pause returns after a handled signal, hence the loop.
        for (;;)
            ::pause();
    }
    if (!WriteAll(file.fd, bytes.data(), bytes.size()))
        fail("Cannot write file", errno);
    // fchmod ignores the umask, unlike the mode given to open. Doing it before the rename means
    // the new file never appears under the target's name with other permissions.
    if (keptMode.has_value() && ::fchmod(file.fd, *keptMode) != 0)
        fail("Cannot keep the permissions of file", errno);
    // Must precede the rename; otherwise a power loss could leave the new name pointing at data
    // that never reached the disk.
    if (::fsync(file.fd) != 0)
        fail("Cannot flush file", errno);
    // Some file systems report a write error only at close, so this result still decides whether
    // the target may be replaced.
    if (::close(file.Release()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        ThrowIo("Cannot close file", path, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        ThrowIo("Cannot replace file", path, error);
    }
    FileDescriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

bool FileExists(const std::filesystem::path& path) {
    WaitForQueuedWritesTo(path);
    std::error_code error;
    // The error_code overload turns a failed lookup, such as a denied folder, into false instead
    // of an exception.
    return std::filesystem::is_regular_file(path, error);
}

bool DeleteFile(const std::filesystem::path& path) {
    WaitForQueuedWritesTo(path);
    if (::unlink(path.c_str()) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    ThrowIo("Cannot delete file", path, errno);
}

void CreateDirectories(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        throw IoError("Cannot create folder '" + path.string() + "': " + error.message());
}

} // namespace engine

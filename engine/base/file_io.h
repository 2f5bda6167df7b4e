#pragma once
// Whole-file reading and crash-safe whole-file writing.
//
// WriteWholeFileAtomic writes a temporary file with a unique name in the target's folder, flushes
// and fsyncs it, renames it over the target and then fsyncs the folder, so a crash at any moment
// leaves either the old file or the new one, never a mix. The target's folder must exist (see
// CreateDirectories). On failure the temporary file is removed and IoError names the path; the old
// file is untouched. The final folder fsync is best effort: some file systems refuse it, and by
// then the new file is already in place. A file that is replaced keeps its permission bits. Before
// writing, temporary files of this naming that a writer which no longer runs left in the folder (a
// crash, a kill mid-write) are removed; those of running processes are left alone.
//
// WriteWholeFileAtomicQueued hands the bytes to one writer thread, so the write and its fsyncs never stall the
// caller (the frame). Queued writes run one at a time in the order they were queued, and none is dropped: the
// queue is drained before the process ends and by WaitForQueuedWrites. ReadWholeFile, FileExists and DeleteFile
// first wait for queued writes to the same path, so the caller always sees its own writes.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes; none when it is missing, not a regular file or unreadable.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFileAtomic(const std::filesystem::path& path, std::string_view bytes);
namespace detail {
struct QueuedWriteState;
}

// A write queued with WriteWholeFileAtomicQueued; a cheap shared handle. An unset handle stands for no write.
class QueuedWrite {
public:
    QueuedWrite() = default;
    // A handle for a write that failed before it could be queued (the text could not be made, say).
    static QueuedWrite Failed(std::string error);

    bool IsSet() const noexcept { return _state != nullptr; }
    bool IsDone() const;
    // Blocks until the write has run; true when the file was replaced (and for an unset handle).
    bool Wait() const;
    // The failure's message once Wait returned false; empty otherwise.
    std::string Error() const;

private:
    friend QueuedWrite WriteWholeFileAtomicQueued(const std::filesystem::path&, std::string,
                                                  std::function<void(const std::string&)>);
    std::shared_ptr<detail::QueuedWriteState> _state;
};

// WriteWholeFileAtomic on the writer thread, from the caller's bytes. `onFailure` gets the IoError's message and
// runs on the writer thread. ArgumentError at once when the path names no file.
QueuedWrite WriteWholeFileAtomicQueued(const std::filesystem::path& path, std::string bytes,
                                       std::function<void(const std::string& error)> onFailure = {});
// Blocks until every write queued so far has run.
void WaitForQueuedWrites();

// True for an existing regular file (or a link to one).
bool FileExists(const std::filesystem::path& path);
// True when a file was removed, false when there was none; IoError when it exists but cannot be
// removed (a folder, say).
bool DeleteFile(const std::filesystem::path& path);
// Creates the folder and its missing parents; nothing when it exists. IoError on failure.
void CreateDirectories(const std::filesystem::path& path);

namespace detail {
// The next WriteWholeFileAtomic (on any thread) fails as if the disk broke after `bytes` bytes of
// the temporary file were written.
void FailNextAtomicWriteAfterBytesForTesting(std::size_t bytes);
void ClearAtomicWriteFailureForTesting();
// Queued writes run at once on the caller's thread (after the ones already queued), so tests that read folders
// right after a save stay deterministic.
void SetQueuedWritesInlineForTesting(bool inlineWrites);
// The next WriteWholeFileAtomic (on any thread) calls `reached` once `bytes` bytes of the temporary file are
// written, then blocks for ever: a crash test kills the process there.
void StallNextAtomicWriteAfterBytesForTesting(std::size_t bytes, std::function<void()> reached);
// The prefix every temporary file of WriteWholeFileAtomic starts with, for tests that look for leftovers.
std::string AtomicWriteTempPrefix(const std::filesystem::path& target);
} // namespace detail

} // namespace engine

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

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes; none when it is missing, not a regular file or unreadable.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFileAtomic(const std::filesystem::path& path, std::string_view bytes);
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
// The prefix every temporary file of WriteWholeFileAtomic starts with, for tests that look for leftovers.
std::string AtomicWriteTempPrefix(const std::filesystem::path& target);
} // namespace detail

} // namespace engine

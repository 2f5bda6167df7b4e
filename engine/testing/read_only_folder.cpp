/*
 * Takes write access away from a folder first by mode bits and then, if a file can still be
 * created there, by the immutable attribute, and undoes both in the destructor.
 */
#include "engine/testing/read_only_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine::testing {

namespace {

// Tries a real creation, since mode bits do not tell what root may do.
bool CanCreateIn(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / ".read-only-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool SetImmutable(const std::filesystem::path& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Changes the one bit and writes the rest back as read, so the folder's other attributes
        // survive.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

ScopedReadOnlyFolder::ScopedReadOnlyFolder(std::filesystem::path folder) : _folder(std::move(folder)) {
    std::error_code ignored;
    std::filesystem::permissions(_folder, std::filesystem::perms(0555), ignored);
    if (CanCreateIn(_folder))
        _immutable = SetImmutable(_folder, true);
    _readOnly = !CanCreateIn(_folder);
}

ScopedReadOnlyFolder::~ScopedReadOnlyFolder() {
    // The attribute must go first: an immutable folder refuses the mode change that follows.
    if (_immutable)
        SetImmutable(_folder, false);
    std::error_code ignored;
    std::filesystem::permissions(_folder, std::filesystem::perms(0755), ignored);
}

} // namespace engine::testing

#include "engine/services/services_test_fixture.h"

#include "engine/base/clock.h"
#include "engine/base/file_io.h"
#include "engine/services/data_folder.h"
#include "engine/services/services.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace engine::testing {

void ServicesTest::SetUp() {
    ResetServicesForTesting();
    std::string pattern = (std::filesystem::temp_directory_path() / "tillstorm-services-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot create a temporary folder";
    _root = pattern;
    _folder = _root / "data";
    _outside = _root / "outside";
    std::filesystem::create_directories(_outside);
    UseTestFolder();
}

void ServicesTest::TearDown() {
    ResetServicesForTesting();
    detail::ClearAtomicWriteFailureForTesting();
    Clock::ResetForTesting();
    std::error_code ignored;
    if (!_root.empty())
        std::filesystem::remove_all(_root, ignored);
}

void ServicesTest::UseTestFolder() const {
    DataFolder::SetPathForTesting(_folder);
}

std::string ServicesTest::ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ServicesTest::WriteText(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

namespace {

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
    if (_immutable)
        SetImmutable(_folder, false);
    std::error_code ignored;
    std::filesystem::permissions(_folder, std::filesystem::perms(0755), ignored);
}

} // namespace engine::testing

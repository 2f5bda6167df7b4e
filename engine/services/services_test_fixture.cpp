/*
 * Gives each test its own temporary tree and resets the global state of the services before and
 * after it. SetUp() sets the data folder only after the reset, which would otherwise undo it.
 */
#include "engine/services/services_test_fixture.h"

#include "engine/base/clock.h"
#include "engine/base/file_io.h"
#include "engine/services/data_folder.h"
#include "engine/services/services.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine::testing {

void ServicesTest::SetUp() {
    ResetServicesForTesting();
    std::string pattern = (std::filesystem::temp_directory_path() / "tillstorm-services-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so pattern holds the real name only
    // afterwards. On failure the assertion leaves SetUp() with _root empty, which TearDown()
    // checks before deleting.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot create a temporary folder";
    _root = pattern;
    _folder = _root / "data";
    _outside = _root / "outside";
    std::filesystem::create_directories(_outside);
    UseTestFolder();
}

void ServicesTest::TearDown() {
    ResetServicesForTesting();
    // A test can end with a write failure still armed, and it must not hit the next test.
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
    // Binary mode keeps the bytes exact; a file that cannot be opened reads as empty text.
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

} // namespace engine::testing

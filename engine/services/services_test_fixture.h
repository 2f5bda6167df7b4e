#pragma once
// Test fixture of this folder: a fresh services start-up whose data folder is a temporary folder
// under the system temp dir, removed afterwards, so no test touches the user's data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::testing {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The data folder of the test (created on first use by DataFolder::Path()).
    const std::filesystem::path& Folder() const { return _folder; }
    // A folder beside the data folder, outside it, removed with it.
    const std::filesystem::path& Outside() const { return _outside; }
    // After ResetServicesForTesting, points the data folder at this test's folder again.
    void UseTestFolder() const;

    static std::string ReadText(const std::filesystem::path& path);
    static void WriteText(const std::filesystem::path& path, std::string_view text);

private:
    std::filesystem::path _root;
    std::filesystem::path _folder;
    std::filesystem::path _outside;
};

// Makes a folder unwritable for the scope, for root too (which chmod does not stop: the immutable
// attribute is set then). IsReadOnly() is false where neither worked; such a test skips.
class ScopedReadOnlyFolder {
public:
    explicit ScopedReadOnlyFolder(std::filesystem::path folder);
    ~ScopedReadOnlyFolder();
    ScopedReadOnlyFolder(const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator=(const ScopedReadOnlyFolder&) = delete;
    bool IsReadOnly() const noexcept { return _readOnly; }

private:
    std::filesystem::path _folder;
    bool _immutable = false;
    bool _readOnly = false;
};

} // namespace engine::testing

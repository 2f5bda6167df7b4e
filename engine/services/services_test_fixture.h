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

} // namespace engine::testing

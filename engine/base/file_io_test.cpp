#include "engine/base/error.h"
#include "engine/base/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("basecore_file_io_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override {
        engine::detail::ClearAtomicWriteFailureForTesting();
        fs::remove_all(_folder);
    }
    // Everything in the folder but `keep`.
    std::vector<std::string> Others(const fs::path& keep) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_folder)) {
            if (entry.path() != keep)
                names.push_back(entry.path().filename().string());
        }
        return names;
    }
    fs::path _folder;
};

TEST_F(FileIoTest, WritesReadsAndReplacesWholeFiles) {
    const fs::path file = _folder / "save.json";
    EXPECT_FALSE(engine::ReadWholeFile(file).has_value());
    EXPECT_FALSE(engine::FileExists(file));
    const std::string binary("a\0b\nc", 5);
    engine::WriteWholeFileAtomic(file, binary);
    EXPECT_EQ(engine::ReadWholeFile(file), binary);
    engine::WriteWholeFileAtomic(file, "shorter");
    EXPECT_EQ(engine::ReadWholeFile(file), "shorter");
    EXPECT_TRUE(engine::FileExists(file));
    EXPECT_TRUE(Others(file).empty());
    EXPECT_FALSE(engine::ReadWholeFile(_folder).has_value()); // a folder is not a file
}

TEST_F(FileIoTest, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    const fs::path file = _folder / "save.json";
    engine::WriteWholeFileAtomic(file, "old contents");
    const std::string replacement(100000, 'x');
    engine::detail::FailNextAtomicWriteAfterBytesForTesting(4096);
    try {
        engine::WriteWholeFileAtomic(file, replacement);
        FAIL() << "the write should have failed";
    } catch (const engine::IoError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine::ReadWholeFile(file), "old contents");
    EXPECT_TRUE(Others(file).empty());
    // The hook fires once.
    engine::WriteWholeFileAtomic(file, replacement);
    EXPECT_EQ(engine::ReadWholeFile(file), replacement);
}

TEST_F(FileIoTest, WriteIntoMissingFolderThrowsAndLeavesNothing) {
    EXPECT_THROW(engine::WriteWholeFileAtomic(_folder / "missing" / "a.txt", "x"), engine::IoError);
    EXPECT_TRUE(Others(fs::path()).empty());
    // Renaming onto a folder fails after the temporary file was written: it must go too.
    fs::create_directories(_folder / "taken");
    EXPECT_THROW(engine::WriteWholeFileAtomic(_folder / "taken", "x"), engine::IoError);
    EXPECT_EQ(Others(fs::path()), std::vector<std::string>{"taken"});
}

TEST_F(FileIoTest, DeleteAndCreateDirectories) {
    const fs::path nested = _folder / "a" / "b";
    engine::CreateDirectories(nested);
    engine::CreateDirectories(nested); // existing: nothing
    EXPECT_TRUE(fs::is_directory(nested));
    const fs::path file = nested / "f.txt";
    engine::WriteWholeFileAtomic(file, "x");
    EXPECT_TRUE(engine::DeleteFile(file));
    EXPECT_FALSE(engine::DeleteFile(file));
    EXPECT_THROW(engine::DeleteFile(nested), engine::IoError);
    engine::WriteWholeFileAtomic(_folder / "plain", "x");
    EXPECT_THROW(engine::CreateDirectories(_folder / "plain" / "sub"), engine::IoError);
}

} // namespace

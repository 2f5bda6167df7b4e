/*
 * Exercises the file functions against a real temporary folder, from plain replacement to queued
 * writes, injected failures and a process killed in the middle of a write. The fixture gives each
 * test its own empty folder, and most tests then check two things: what the target holds and which
 * other names are left beside it. Failures come from one-shot hooks armed just before the write
 * they should hit. Two tests fork, one to kill a writer and one to obtain the id of a finished
 * process.
 */
#include "engine/base/error.h"
#include "engine/base/file_io.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder name joins the process id and the test's name, so parallel runs do not share files.
// SetUp also clears whatever an earlier process with the same id left behind.
class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("basecore_file_io_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override {
        // The hook is process-wide, so one that a test armed but did not use up would otherwise
        // break the next test's write.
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
    // The explicit length keeps the embedded zero byte; without it the string would end after "a".
    const std::string binary("a\0b\nc", 5);
    engine::WriteWholeFileAtomic(file, binary);
    EXPECT_EQ(engine::ReadWholeFile(file), binary);
    engine::WriteWholeFileAtomic(file, "shorter");
    EXPECT_EQ(engine::ReadWholeFile(file), "shorter");
    EXPECT_TRUE(engine::FileExists(file));
    EXPECT_TRUE(Others(file).empty());
    EXPECT_FALSE(engine::ReadWholeFile(_folder).has_value()); // a folder is not a file
}

// Arms a failure after 4096 of 100000 bytes, so the temporary file really holds partial data when
// the write gives up. The old text must survive, and the message must name the target rather than
// the temporary file.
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
    // The temporary file cannot be created in a folder that does not exist, so this fails before
    // anything is written.
    EXPECT_THROW(engine::WriteWholeFileAtomic(_folder / "missing" / "a.txt", "x"), engine::IoError);
    // An empty path matches no entry, so Others lists the whole folder.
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
    // unlink refuses a folder with an error other than ENOENT, which is why this throws instead of
    // returning false.
    EXPECT_THROW(engine::DeleteFile(nested), engine::IoError);
    engine::WriteWholeFileAtomic(_folder / "plain", "x");
    // A regular file stands where a parent folder is needed, so creation has to fail.
    EXPECT_THROW(engine::CreateDirectories(_folder / "plain" / "sub"), engine::IoError);
}

// Queues 80 writes, alternating between two paths, so the last value of each file shows that the
// order was kept.
TEST_F(FileIoTest, QueuedWritesRunInOrderAndReadsSeeThem) {
    const fs::path save = _folder / "save.json";
    const fs::path settings = _folder / "settings.json";
    std::vector<engine::QueuedWrite> writes;
    for (int i = 0; i < 40; ++i) {
        writes.push_back(engine::WriteWholeFileAtomicQueued(save, "save " + std::to_string(i)));
        writes.push_back(engine::WriteWholeFileAtomicQueued(settings, "settings " + std::to_string(i)));
    }
    EXPECT_EQ(engine::ReadWholeFile(save), "save 39") << "a read waits for the writes queued to its path";
    // The read above waited for save.json alone; the last settings write may still be queued, so
    // the whole queue is drained before the handles are checked.
    engine::WaitForQueuedWrites();
    for (const engine::QueuedWrite& write : writes) {
        EXPECT_TRUE(write.IsDone());
        EXPECT_TRUE(write.Wait());
    }
    EXPECT_EQ(engine::ReadWholeFile(settings), "settings 39");
    EXPECT_TRUE(Others(save) == std::vector<std::string>{"settings.json"}) << "no temporary file is left";
}

// The failure strikes after 2 of the 3 bytes of "new". The same message has to reach the callback
// and the handle, and the writer thread has to accept the next job afterwards.
TEST_F(FileIoTest, FailedQueuedWriteIsReportedAndKeepsTheOldFile) {
    const fs::path file = _folder / "save.json";
    engine::WriteWholeFileAtomic(file, "old");
    std::string reported;
    engine::detail::FailNextAtomicWriteAfterBytesForTesting(2);
    const engine::QueuedWrite failed =
        engine::WriteWholeFileAtomicQueued(file, "new", [&reported](const std::string& error) { reported = error; });
    // Wait has to come before `reported` is read: the writer marks the job done after the callback
    // returns, so from here on the string is no longer being written.
    EXPECT_FALSE(failed.Wait());
    EXPECT_NE(failed.Error().find("Cannot write file"), std::string::npos) << failed.Error();
    EXPECT_EQ(reported, failed.Error());
    EXPECT_EQ(engine::ReadWholeFile(file), "old");
    EXPECT_TRUE(engine::WriteWholeFileAtomicQueued(file, "newer").Wait()) << "the writer carries on";
    EXPECT_FALSE(engine::QueuedWrite::Failed("no text").Wait());
    EXPECT_TRUE(engine::QueuedWrite().Wait());
}

// The child queues a write that stalls halfway, tells the parent through a pipe and is then
// killed. This also covers a forked process starting a writer thread of its own.
TEST_F(FileIoTest, WriterKilledMidWriteLeavesThePreviousFile) {
    const fs::path file = _folder / "save.json";
    const std::string previous = "{\"previous\": true}";
    engine::WriteWholeFileAtomic(file, previous);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const int signal = ready[1];
        engine::detail::StallNextAtomicWriteAfterBytesForTesting(4096, [signal] {
            const char byte = 1;
            (void)::write(signal, &byte, 1);
        });
        // 1048576 bytes, well above the 4096 at which the hook stalls, so the write is certainly
        // incomplete when the signal comes.
        engine::WriteWholeFileAtomicQueued(file, std::string(1 << 20, 'x'));
        engine::WaitForQueuedWrites(); // never returns: the parent kills us mid-write
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child reports. The parent has closed its own writing end, so a child that
    // dies early gives end of file and a failed check instead of a hang.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child reached the middle of its write";
    ::close(ready[0]);
    // Looks while the child is still stalled. An atomic write by the parent after the child is
    // gone would remove this leftover.
    ASSERT_EQ(Others(file).size(), 1u) << "a half-written temporary file";
    EXPECT_EQ(fs::file_size(_folder / Others(file).front()), 4096u);
    ::kill(child, SIGKILL);
    int status = 0;
    // Reaps the child, and its status then proves that the signal ended it rather than a normal
    // exit.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(engine::ReadWholeFile(file), previous);
}

} // namespace

namespace {

// A process id that no process has now: a child that has exited and been reaped.
pid_t DeadProcessId() {
    // Reaping matters: an exited child remains a zombie until waitpid, and kill with signal 0
    // still succeeds on a zombie, so its files would not count as stale.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Fills the folder with look-alike names and lets one ordinary write do the cleanup. The stale
// names belong to two different targets, because the cleanup covers the whole folder and not just
// the file being written.
TEST_F(FileIoTest, WritingRemovesStaleTemporaryFilesOfDeadWritersOnly) {
    const std::string dead = std::to_string(DeadProcessId());
    const std::string self = std::to_string(::getpid());
    const std::set<std::string> stale = {".TillstormSave.tmp-" + dead + "-0", ".TillstormSettings.tmp-" + dead + "-17"};
    const std::set<std::string> kept = {
        ".TillstormSave.tmp-" + self + "-999999", // a write of this process in flight
        ".TillstormSave.tmp-1-0",                 // a running process (init)
        ".TillstormSave.tmp-" + dead,             // not our naming
        ".TillstormSave.tmp-" + dead + "-x",
        "TillstormSave.tmp-" + dead + "-0",
        "notes.txt",
    };
    for (const std::set<std::string>* names : {&stale, &kept}) {
        for (const std::string& name : *names)
            std::ofstream(_folder / name) << "partial";
    }
    engine::WriteWholeFileAtomic(_folder / "TillstormSave", "{}");

    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(_folder))
        left.insert(entry.path().filename().string());
    // The comparison covers the full listing, so a wrongly deleted file and a surviving stale one
    // both fail the test.
    std::set<std::string> expected = kept;
    expected.insert("TillstormSave");
    EXPECT_EQ(left, expected);
}

// Mode 0444 shows that a read-only file can still be replaced: the rename needs write access to
// the folder, not to the old file.
TEST_F(FileIoTest, ReplacedFileKeepsItsPermissions) {
    for (const fs::perms perms : {fs::perms(0600), fs::perms(0640), fs::perms(0444)}) {
        // Prints the mode in decimal, so a failure under 0600 is labelled 384, under 0640 416 and
        // under 0444 292.
        SCOPED_TRACE(static_cast<int>(perms));
        const fs::path file = _folder / "catalogue.json";
        engine::WriteWholeFileAtomic(file, "old");
        fs::permissions(file, perms);
        engine::WriteWholeFileAtomic(file, "new");
        EXPECT_EQ(engine::ReadWholeFile(file), "new");
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, perms);
        fs::remove(file);
    }
}

} // namespace

// The game run as a player runs it: the built program on a data folder of the test's own, checked by
// its exit code, its output and the files it leaves.

#include "engine/base/file_io.h"
#include "engine/services/data_folder.h"
#include "engine/testing/read_only_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef TILLSTORM_PROGRAM
#error "TILLSTORM_PROGRAM must name the built game"
#endif

namespace {

namespace fs = std::filesystem;

// Each test calls Run, which forks, sends the child's two output streams into one pipe, reads
// until the pipe closes and only then collects the exit status into an Outcome. A test that has to
// act on a running game passes a marker and a callback, which Run calls from its read loop. SetUp
// and TearDown give each test a fresh temporary folder, so no save or lock carries over from one
// test to the next.
struct Outcome {
    bool exited = false; // ended by itself, not by a signal
    int code = -1;
    std::string output; // stdout and stderr
};

class TillstormProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tillstorm-app-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so the path is read back from
        // `pattern` only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    // Runs the game with `args` on the test's data folder. `whenOutput`, when given, is called with
    // the child's id once its output holds `marker`.
    Outcome Run(std::vector<std::string> args, const std::string& marker = {},
                const std::function<void(pid_t)>& whenOutput = {}, const std::string& contentDir = {}) const {
        // The program path must come first because it becomes argv[0]. Run({"--frames=3"}) starts
        // the program with --data-dir, the folder and --frames=3, in that order.
        args.insert(args.begin(), {TILLSTORM_PROGRAM, "--data-dir", _folder.string()});
        int pipeFds[2];
        // A failed pipe gives the default Outcome: not exited, code -1.
        if (::pipe(pipeFds) != 0)
            return {};
        // From here two processes run this code. The child must end in execv or _exit, as
        // returning would run the rest of the test suite a second time.
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::dup2(pipeFds[1], STDERR_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            // Set in the child alone, so the test process's environment stays unchanged for later
            // runs.
            if (!contentDir.empty())
                ::setenv("TILLSTORM_CONTENT_DIR", contentDir.c_str(), 1);
            // These pointers reach into the strings of `args`, which must not change until execv
            // has run. If execv fails, the child ends with code 127.
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        Outcome outcome;
        bool called = false;
        char buffer[4096];
        // read returns 0 once no process holds the write end, which is why the parent has closed
        // its own copy. Reading comes before waitpid because a child that filled the pipe would
        // block and never exit.
        for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
            outcome.output.append(buffer, static_cast<std::size_t>(got));
            // The search covers all output so far, so a marker split over two reads is still
            // found. `called` limits the callback to one call; without a match it is never made.
            if (whenOutput && !called && outcome.output.find(marker) != std::string::npos) {
                called = true;
                whenOutput(child);
            }
        }
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        outcome.exited = WIFEXITED(status);
        // WEXITSTATUS has a meaning only after a normal exit, so a death by signal is reported as
        // -1.
        outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
        return outcome;
    }

    const fs::path& Folder() const { return _folder; }

private:
    fs::path _folder;
};

TEST_F(TillstormProgramTest, RunsForTheFramesAskedAndSaves) {
    // The count is joined with an equals sign here and passed as a separate argument in other
    // tests, so both spellings are exercised.
    const Outcome run = Run({"--frames=3"});
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("Quitting after 3 frames"), std::string::npos) << run.output;
    EXPECT_TRUE(engine::FileExists(Folder() / "TillstormSave"));
}

TEST_F(TillstormProgramTest, SecondRunOnTheFolderSaysSoAndExitsNonZero) {
    // The test process holds the lock itself and keeps `first` alive during the run, so one child
    // is enough to play the second game.
    const engine::DataFolderLock first = engine::DataFolderLock::Take(Folder());
    ASSERT_EQ(first.status(), engine::DataFolderLock::Status::Locked);
    const Outcome run = Run({"--frames", "1"});
    // The tests tell failures apart by code: 1 for a lost save, 2 for bad usage, 3 for a folder in
    // use.
    EXPECT_EQ(run.code, 3) << run.output;
    EXPECT_NE(run.output.find("another Tillstorm is running on the data folder " + Folder().string()),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(engine::FileExists(Folder() / "TillstormSave")) << "nothing is written";
}

TEST_F(TillstormProgramTest, ReadOnlyFolderIsToldAtStartAndTheLostSaveExitsNonZero) {
    const engine::testing::ScopedReadOnlyFolder readOnly(Folder());
    if (!readOnly.IsReadOnly())
        GTEST_SKIP() << "cannot make a folder read-only here";
    // A few frames, so the start-up has finished and the quit's save is tried.
    const Outcome run = Run({"--frames", "10"});
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.code, 1) << run.output;
    const std::size_t told = run.output.find("progress cannot be saved");
    const std::size_t failed = run.output.find("Failed to save game: ");
    EXPECT_NE(told, std::string::npos) << run.output;
    EXPECT_NE(failed, std::string::npos) << run.output;
    // Both streams share one pipe, so offsets in `output` follow the order of writing. The check
    // that `failed` was found is needed too: npos is the largest size_t and would pass this
    // comparison.
    EXPECT_LT(told, failed) << "told at start, before the game runs";
}

TEST_F(TillstormProgramTest, HangUpQuitsAndSavesAsTerminateDoes) {
    // Sent once the first day's scene is active (the preloader's wait is over): the start-up is done.
    const Outcome run =
        Run({"--seconds", "60"}, "Scene \"Gameplay\" is active", [](pid_t child) { ::kill(child, SIGHUP); });
    // SIGHUP kills a process by default, which would leave `exited` false. True means that the
    // game handled the signal and left by itself.
    EXPECT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.code, 0) << run.output;
    // Code 0 would also fit a run that reached its time limit, so this text shows that the signal
    // ended it.
    EXPECT_NE(run.output.find("(interrupted)"), std::string::npos) << run.output;
    EXPECT_TRUE(engine::FileExists(Folder() / "TillstormSave"));
}

TEST_F(TillstormProgramTest, WrongContentFolderPlaysOnTheDefaultsWithOneWarningAndSaves) {
    // The folder exists but is empty, and TearDown removes it along with the data folder around
    // it.
    const fs::path content = Folder() / "no-content";
    fs::create_directories(content);
    const Outcome run = Run({"--frames", "10"}, {}, {}, content.string());
    EXPECT_EQ(run.code, 0) << run.output;
    const std::string warning = "Warning: [AssetStore] Missing asset 'config/GameSettings.json' (GameSettings)";
    const std::size_t first = run.output.find(warning);
    EXPECT_NE(first, std::string::npos) << run.output;
    // Searching from one past the first match finds only a second copy, so npos means the warning
    // came once.
    EXPECT_EQ(run.output.find(warning, first + 1), std::string::npos) << "one line for the asset";
    EXPECT_NE(run.output.find("No Game Data to load"), std::string::npos) << run.output;
    EXPECT_TRUE(engine::FileExists(Folder() / "TillstormSave"));
    EXPECT_TRUE(engine::FileExists(Folder() / "TillstormSettings"));
}

TEST_F(TillstormProgramTest, BadUsageExitsWithTheUsage) {
    // The number is larger than a 64-bit integer can hold, so it tests the range check and not the
    // check for digits.
    const Outcome run = Run({"--frames", "99999999999999999999"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("--frames got '99999999999999999999', which is too large"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("usage: tillstorm"), std::string::npos);
}

} // namespace

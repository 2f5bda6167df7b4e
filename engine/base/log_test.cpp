/*
 * Checks the engine log through its public calls, mostly by holding a LogCapture and comparing
 * what it recorded with what was logged. Sinks are static state shared by the whole process, so
 * the fixture resets them after each test. The file tests work in a folder under the temp
 * directory, named after the process id, and delete it at their end. One test logs from several
 * threads and shows from the recorded texts that entries are not lost, mixed or reordered within a
 * thread.
 */
#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogEntry;
using engine::LogLevel;

class LogTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a sink that a test leaves registered, such as the
    // throwing one, does not reach the next test.
    void TearDown() override { Log::ResetForTesting(); }
};

TEST_F(LogTest, CaptureRecordsLevelTextAndContext) {
    LogCapture capture;
    Log::Info("[GameManager]Loaded Game Data");
    Log::Warning("low stock", "Shelf 3");
    Log::Error("broken");
    // Equality compares level, text and context, so an entry logged without a context must arrive
    // with an empty one.
    const std::vector<LogEntry> expected = {{LogLevel::Info, "[GameManager]Loaded Game Data", ""},
                                            {LogLevel::Warning, "low stock", "Shelf 3"},
                                            {LogLevel::Error, "broken", ""}};
    EXPECT_EQ(capture.Entries(), expected);
    EXPECT_TRUE(capture.Contains("Loaded Game"));
    EXPECT_TRUE(capture.ContainsLine("broken"));
    // Contains would accept this fragment of "broken"; ContainsLine wants the whole text.
    EXPECT_FALSE(capture.ContainsLine("brok"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "stock"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "stock"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    capture.Clear();
    EXPECT_EQ(capture.Count(), 0);
}

TEST_F(LogTest, StderrLineShowsLevelAndContext) {
    EXPECT_EQ(Log::FormatLine(LogLevel::Warning, "low stock", "Shelf 3"), "Warning: low stock (context: Shelf 3)");
    EXPECT_EQ(Log::FormatLine(LogLevel::Info, "hello", ""), "Info: hello");
}

TEST_F(LogTest, EntriesFromManyThreadsArriveWholeAndComplete) {
    LogCapture capture;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) {
                const std::string text = "thread " + std::to_string(t) + " line " + std::to_string(i);
                // The same text goes in as context, which lets the check below spot an entry made
                // of two halves.
                Log::Info(text, text);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<LogEntry> entries = capture.Entries();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::set<std::string> distinct;
    // Holds, per thread, the line number expected next.
    std::vector<int> nextLine(kThreads, 0);
    for (const LogEntry& entry : entries) {
        EXPECT_EQ(entry.text, entry.context); // a torn entry would mix two texts
        distinct.insert(entry.text);
        // Entries of one thread keep their order.
        int t = -1, i = -1;
        // ASSERT leaves the test when the text cannot be parsed; going on with t at -1 would index
        // outside nextLine.
        ASSERT_EQ(std::sscanf(entry.text.c_str(), "thread %d line %d", &t, &i), 2) << entry.text;
        EXPECT_EQ(i, nextLine[static_cast<std::size_t>(t)]++);
    }
    // 8 threads times 200 lines must give 1600 different texts; a duplicate would leave the set
    // smaller than the list.
    EXPECT_EQ(distinct.size(), entries.size());
}

TEST_F(LogTest, SinksReceiveEntriesUntilRemovedAndResetDropsThemButNotCaptures) {
    LogCapture capture;
    std::vector<std::string> seen;
    const int id = Log::AddSink([&](LogLevel, std::string_view text, std::string_view) { seen.emplace_back(text); });
    Log::Info("one");
    EXPECT_TRUE(Log::RemoveSink(id));
    EXPECT_FALSE(Log::RemoveSink(id));
    Log::Info("two");
    Log::AddSink([&](LogLevel, std::string_view text, std::string_view) { seen.emplace_back(text); });
    // The second sink is still registered here, so "three" would land in seen if the reset kept
    // it.
    Log::ResetForTesting();
    Log::Info("three");
    EXPECT_EQ(seen, (std::vector<std::string>{"one"}));
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(LogTest, ThrowingSinkDoesNotFailTheCaller) {
    LogCapture capture;
    Log::AddSink([](LogLevel, std::string_view, std::string_view) { throw std::runtime_error("sink down"); });
    EXPECT_NO_THROW(Log::Error("still logged"));
    EXPECT_TRUE(capture.ContainsLine("still logged"));
}

TEST_F(LogTest, FileSinkAppendsOneLinePerEntry) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("basecore_log_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "app.log";
    // The sink appends, so a file left by an earlier run with the same process id would add lines
    // to the comparison.
    std::filesystem::remove(file);
    {
        LogCapture quiet;
        const int id = Log::AddFileSink(file);
        Log::Info("first");
        Log::Error("second", "Obj");
        Log::RemoveSink(id);
    }
    const std::optional<std::string> text = engine::ReadWholeFile(file);
    ASSERT_TRUE(text.has_value());
    // "yyyy-MM-dd HH:mm:ss.fff " precedes each line.
    const std::size_t firstEnd = text->find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    // The time prefix is 24 characters: 10 for the date, a space, 12 for the time and a space.
    EXPECT_EQ(text->substr(24, firstEnd - 24), "Info: first");
    // Compares up to the end of the file, so a third line would fail as well.
    EXPECT_EQ(text->substr(firstEnd + 1 + 24), "Error: second (context: Obj)\n");
    EXPECT_THROW(Log::AddFileSink(folder / "missing" / "x.log"), engine::IoError);
    std::filesystem::remove_all(folder);
}

TEST_F(LogTest, FileSinkRefusesWhatIsNoRegularFileWithoutBlocking) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("basecore_log_fifo_" + std::to_string(::getpid()));
    // mkfifo fails when the path already exists, so leftovers must go first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path fifo = folder / "tillstorm.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a reader would block a plain open for ever; a folder and a device are no log either.
    for (const std::filesystem::path& path : {fifo, folder, std::filesystem::path("/dev/null")}) {
        SCOPED_TRACE(path.string());
        EXPECT_THROW(Log::AddFileSink(path), engine::IoError);
    }
    std::filesystem::remove_all(folder);
}

} // namespace

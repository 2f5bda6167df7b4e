/*
 * Runs CommandLine::Parse over two tables, one of accepted command lines and one of refused ones.
 * The first compares the five option fields; the second compares the error's parameter and its
 * complete message. A change of wording in Parse therefore has to be repeated here, and the
 * unexpected-argument rows also depend on CLI11's own text.
 */
#include "engine/base/error.h"
#include "engine/services/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(CommandLineTest, TakesEveryOptionWithASpaceOrAnEqualsSign) {
    struct Case {
        std::vector<std::string> args;
        // Filled by position: desktop, help, dataDir, frames, seconds. Swapping the two bools in
        // CommandLineOptions would still compile but change what the rows mean.
        CommandLineOptions expected;
    };
    // A lone program name and an empty list must both give the defaults. The row with two folders
    // and two frame counts mixes both spellings, so the last value has to win across them:
    // "/second" and 9. INT64_MAX is the largest count accepted.
    const Case cases[] = {
        {{"tillstorm"}, {}},
        {{}, {}},
        {{"tillstorm", "--frames=5", "--seconds=2.5", "--data-dir=/d", "--desktop"},
         {true, false, "/d", std::int64_t{5}, 2.5}},
        {{"tillstorm", "--frames", "5", "--seconds", "2.5", "--data-dir", "/d"},
         {false, false, "/d", std::int64_t{5}, 2.5}},
        {{"tillstorm", "--data-dir", "/first", "--data-dir=/second", "--frames=1", "--frames", "9"},
         {false, false, "/second", std::int64_t{9}, std::nullopt}},
        {{"tillstorm", "-h"}, {false, true, std::nullopt, std::nullopt, std::nullopt}},
        {{"tillstorm", "--frames", "9223372036854775807"}, {false, false, std::nullopt, INT64_MAX, std::nullopt}},
    };
    for (const Case& c : cases) {
        // back() on an empty vector is undefined, and one row has no arguments.
        SCOPED_TRACE(c.args.empty() ? std::string("no arguments") : c.args.back());
        const CommandLineOptions options = CommandLine::Parse(c.args);
        EXPECT_EQ(options.desktop, c.expected.desktop);
        EXPECT_EQ(options.help, c.expected.help);
        EXPECT_EQ(options.dataDir, c.expected.dataDir);
        EXPECT_EQ(options.frames, c.expected.frames);
        EXPECT_EQ(options.seconds, c.expected.seconds);
    }
}

TEST(CommandLineTest, BadUsageNamesTheOptionAndWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string param;
        std::string message;
    };
    // The leading "t" fills the program name's place and must not show up in a message. The values
    // sit at the edges: 20 digits overflow, 0 is just too small, "5x" is a number only in part,
    // and "nan" parses but is not finite.
    const Case cases[] = {
        {{"t", "--frames", "99999999999999999999"},
         "--frames",
         "--frames got '99999999999999999999', which is too large (at most 9223372036854775807)"},
        {{"t", "--frames=0"}, "--frames", "--frames takes a positive whole number, got '0'"},
        {{"t", "--frames=-3"}, "--frames", "--frames takes a positive whole number, got '-3'"},
        {{"t", "--frames", "5x"}, "--frames", "--frames takes a positive whole number, got '5x'"},
        {{"t", "--seconds=1e999"}, "--seconds", "--seconds got '1e999', which is too large"},
        {{"t", "--seconds", "nan"}, "--seconds", "--seconds takes a positive number, got 'nan'"},
        {{"t", "--seconds=0"}, "--seconds", "--seconds takes a positive number, got '0'"},
        {{"t", "--frames"}, "--frames", "--frames needs a value"},
        {{"t", "--data-dir"}, "--data-dir", "--data-dir needs a value"},
        {{"t", "--bogus"}, "args", "The following argument was not expected: --bogus"},
        {{"t", "stray"}, "args", "The following argument was not expected: stray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        try {
            CommandLine::Parse(c.args);
            // Reached only when Parse returns; an exception of another type escapes the catch and
            // fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.ParamName(), c.param);
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

} // namespace
} // namespace engine

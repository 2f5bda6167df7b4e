/*
 * Checks that the command line is stored once, in order and only when valid, and that the product
 * facts are filled in. Each command-line test needs a store that has not been set, because a
 * second SetCommandLine throws, so they share the ServicesTest fixture. The product test reads no
 * stored state and is a plain TEST.
 */
#include "engine/base/error.h"
#include "engine/services/application.h"
#include "engine/services/services_test_fixture.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace engine {
namespace {

using ApplicationTest = testing::ServicesTest;

TEST_F(ApplicationTest, CommandLineKeepsArgv0FirstAndTheOrder) {
    EXPECT_TRUE(Application::GetCommandLineArgs().empty());
    // The trailing empty string must survive as an argument of its own; the count decides where
    // the list ends.
    const char* argv[] = {"/usr/games/tillstorm", "-batchmode", "--data-dir", "/tmp/x", ""};
    Application::SetCommandLine(5, argv);
    EXPECT_EQ(Application::GetCommandLineArgs(),
              (std::vector<std::string>{"/usr/games/tillstorm", "-batchmode", "--data-dir", "/tmp/x", ""}));
}

// main's own `char** argv` goes in as it is.
static_assert(std::is_invocable_v<decltype(&Application::SetCommandLine), int, char**>);

TEST_F(ApplicationTest, CommandLineIsSetOnce) {
    const char* first[] = {"game", "-a"};
    const char* second[] = {"other"};
    Application::SetCommandLine(2, first);
    EXPECT_THROW(Application::SetCommandLine(1, second), InvalidOperationError);
    EXPECT_EQ(Application::GetCommandLineArgs(), (std::vector<std::string>{"game", "-a"}));
}

TEST_F(ApplicationTest, BadCommandLineIsRefusedAndLeavesItUnset) {
    const char* withNull[] = {"game", nullptr};
    try {
        // The count is checked before the array is read, so the null in it plays no part here.
        Application::SetCommandLine(-1, withNull);
        ADD_FAILURE() << "negative count accepted";
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "argc");
    }
    try {
        // "game" is already copied when index 1 throws; that partial list must not be stored.
        Application::SetCommandLine(2, withNull);
        ADD_FAILURE() << "null element accepted";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "argv");
    }
    EXPECT_THROW(Application::SetCommandLine(1, nullptr), ArgumentNullError);
    // None of the refused calls counts as the one allowed call.
    Application::SetCommandLine(1, withNull);
    // A count of 1 stops the loop before the null at index 1, so the same array is now accepted.
    EXPECT_EQ(Application::GetCommandLineArgs(), (std::vector<std::string>{"game"}));
}

TEST(ApplicationInfoTest, ProductNameAndVersion) {
    EXPECT_EQ(Application::ProductName(), "Tillstorm");
    EXPECT_FALSE(Application::Version().empty());
    EXPECT_FALSE(Application::IsEditor());
}

} // namespace
} // namespace engine

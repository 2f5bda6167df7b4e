#pragma once
// Application info and the process's command line, as the game asks the platform for them.
//
// Choices:
// - The product name is "Tillstorm"; the version is the project's version from the build.
// - The command line is set once by the app's main; until then GetCommandLineArgs() is empty (tests
//   and headless runs that never set it see no arguments rather than the test runner's).
// - There is no editor, so IsEditor() is always false.
// - OpenURL opens only http and https addresses without control characters; anything else is
//   refused with a warning and never reaches the backend chosen at start-up (see Services).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
public:
    static constexpr std::string_view kProductName = "Tillstorm";

    static std::string_view ProductName() noexcept { return kProductName; }
    static std::string_view Version() noexcept;
    static bool IsEditor() noexcept { return false; }

    // Keeps a copy of the arguments. ArgumentOutOfRangeError ("argc") for a negative count,
    // ArgumentNullError ("argv") for a null array or element, InvalidOperationError when already set.
    static void SetCommandLine(int argc, const char* const* argv);
    // argv[0] first, as the process got them.
    static std::vector<std::string> GetCommandLineArgs();

    // True when the address was handed to the URL backend; false (and a warning) when refused or
    // when the backend could not open it.
    static bool OpenURL(std::string_view url);

    // Forgets the command line.
    static void ResetForTesting();
};

} // namespace engine

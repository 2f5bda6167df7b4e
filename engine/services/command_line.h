#pragma once
// The game's command-line options, read by one parser: the app's main and the data folder (for
// `--data-dir`, DataFolder::kCommandLineOption) both take them from here.
//
// Choices:
// - Every option takes its value as `--name value` or `--name=value`; the last one given wins.
// - Numbers are read whole: "--frames 5x" is refused, and a number too large for its type is
//   reported as too large, with the largest value taken.
// - Bad usage throws ArgumentError naming the option (parameter "args" for an unknown argument);
//   the message is the one line the app shows before the usage text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CommandLineOptions {
    bool desktop = false;
    bool help = false;
    std::optional<std::string> dataDir;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
};

class CommandLine {
public:
    // `args` as Application::GetCommandLineArgs gives them (argv[0] first; none is fine).
    static CommandLineOptions Parse(const std::vector<std::string>& args);
    // The usage text, one option a line, ending with a line end.
    static std::string Usage();
};

} // namespace engine

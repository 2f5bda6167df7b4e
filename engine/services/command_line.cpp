/*
 * Turns the argument list into CommandLineOptions in two stages. CLI11 first matches names to
 * values and leaves the values as text; PositiveWholeNumber and PositiveNumber then convert that
 * text, so a bad number gets this code's wording. CLI11's parse errors are rethrown as
 * ArgumentError, the type Refuse throws too, so callers have one type to catch for bad usage.
 * Nothing is kept between calls.
 */
#include "engine/services/command_line.h"

#include "engine/base/error.h"
#include "engine/services/data_folder.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kUsageTail = "Without --frames or --seconds the game runs until interrupted (Ctrl+C).\n";

[[noreturn]] void Refuse(const std::string& option, const std::string& why) {
    throw ArgumentError(option + " " + why, option);
}

std::int64_t PositiveWholeNumber(const std::string& option, const std::string& text) {
    std::int64_t value = 0;
    // from_chars stops at the first character that does not fit and skips no leading spaces. "5x"
    // yields 5 with `end` at the x, so success alone does not prove the whole text was a number.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range && end == text.data() + text.size())
        Refuse(option, "got '" + text + "', which is too large (at most " +
                           std::to_string(std::numeric_limits<std::int64_t>::max()) + ")");
    if (error != std::errc() || end != text.data() + text.size() || value <= 0)
        Refuse(option, "takes a positive whole number, got '" + text + "'");
    return value;
}

double PositiveNumber(const std::string& option, const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range is either too large or too close to 0; strtod tells which.
    if (error == std::errc::result_out_of_range && end == text.data() + text.size() && !text.starts_with('-') &&
        std::isinf(std::strtod(text.c_str(), nullptr)))
        Refuse(option, "got '" + text + "', which is too large");
    // "1e-999" lands here: it is out of range, but strtod does not make it infinite. "nan" and
    // "inf" parse without an error, and nan <= 0.0 is false, so isfinite has to turn them away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0)
        Refuse(option, "takes a positive number, got '" + text + "'");
    return value;
}

} // namespace

CommandLineOptions CommandLine::Parse(const std::vector<std::string>& args) {
    CLI::App app("Tillstorm", args.empty() ? std::string("tillstorm") : args.front());
    // Removes CLI11's built-in help flag, which would end the parse with an exception; -h is then
    // added below as an ordinary flag that sets options.help.
    app.set_help_flag();
    CommandLineOptions options;
    std::optional<std::string> dataDir;
    std::optional<std::string> frames;
    std::optional<std::string> seconds;
    app.add_flag("--desktop", options.desktop);
    app.add_flag("-h,--help", options.help);
    app.add_option(std::string(DataFolder::kCommandLineOption), dataDir)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--frames", frames)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--seconds", seconds)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed;
    // Stops before index 0, the program name. {"t", "--frames", "5"} becomes {"5", "--frames"}; an
    // empty list gives an empty one.
    for (std::size_t i = args.size(); i > 1; --i)
        reversed.push_back(args[i - 1]);
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& error) {
        // This handler must stand before the ParseError one, its base class. The text before the
        // colon is the option's name, which serves as both the start of the message and the
        // parameter.
        const std::string text = error.what();
        const std::size_t colon = text.find(':');
        throw ArgumentError(colon != std::string::npos ? text.substr(0, colon) + " needs a value" : text,
                            colon != std::string::npos ? text.substr(0, colon) : std::string("args"));
    } catch (const CLI::ParseError& error) {
        std::string text = error.what();
        const std::string prefix = app.get_name() + ": ";
        if (text.starts_with(prefix))
            text.erase(0, prefix.size());
        throw ArgumentError(text, "args");
    }
    options.dataDir = dataDir;
    // Asking for help does not skip these checks: "-h --frames=0" still throws.
    if (frames)
        options.frames = PositiveWholeNumber("--frames", *frames);
    if (seconds)
        options.seconds = PositiveNumber("--seconds", *seconds);
    return options;
}

std::string CommandLine::Usage() {
    std::string usage = "usage: tillstorm [--desktop] [--data-dir <path>] [--frames N] [--seconds S]\n"
                        "  --desktop          a window (1280x720, resizable), mouse and keys, desktop services and the sound\n"
                        "                     device (default: headless)\n"
                        "  --data-dir <path>  folder of the save, settings and log files\n"
                        "  --frames N         quit after N frames\n"
                        "  --seconds S        quit after S seconds of real time\n"
                        "Each option also takes its value as --name=value.\n";
    usage += kUsageTail;
    return usage;
}

} // namespace engine

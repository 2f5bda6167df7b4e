/*
 * Keeps one copy of the process's arguments in a mutex-guarded static that starts unset, and hands
 * out copies of it. SetCommandLine can fill it once; after that it throws until ResetForTesting
 * clears it. OpenURL shares none of that state: it asks UrlRefusalReason first and passes the
 * address to the opener from Services only when no reason comes back.
 */
#include "engine/services/application.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/services/services.h"
#include "engine/services/store_file.h"
#include "engine/services/url_opener.h"

#include <mutex>
#include <optional>

#ifndef TILLSTORM_VERSION
#error "TILLSTORM_VERSION must be defined by the build"
#endif

namespace engine {

namespace {

struct CommandLineState {
    std::mutex mutex;
    // Unset differs from an empty list: argc 0 stores an empty vector, which still makes a second
    // SetCommandLine throw.
    std::optional<std::vector<std::string>> args;
};

CommandLineState& State() {
    static CommandLineState state;
    return state;
}

} // namespace

std::string_view Application::Version() noexcept {
    return TILLSTORM_VERSION;
}

void Application::SetCommandLine(int argc, const char* const* argv) {
    if (argc < 0)
        throw ArgumentOutOfRangeError("argc", "The argument count is negative. (Parameter 'argc')");
    if (argc > 0 && argv == nullptr)
        throw ArgumentNullError("argv");
    // Built before the lock is taken, so a null element throws with the stored state untouched.
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        if (argv[i] == nullptr)
            throw ArgumentNullError("argv",
                                    "Command-line argument " + std::to_string(i) + " is null. (Parameter 'argv')");
        args.emplace_back(argv[i]);
    }
    CommandLineState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.args)
        throw InvalidOperationError("The command line has already been set.");
    state.args = std::move(args);
}

std::vector<std::string> Application::GetCommandLineArgs() {
    CommandLineState& state = State();
    std::lock_guard lock(state.mutex);
    return state.args ? *state.args : std::vector<std::string>{};
}

bool Application::OpenURL(std::string_view url) {
    if (const std::optional<std::string> refusal = UrlRefusalReason(url)) {
        // The refused text may hold control characters, so it is escaped before it joins the log
        // line.
        Log::Warning("Refused to open the URL '" + detail::EscapeForLog(url) + "': " + *refusal + ".");
        return false;
    }
    return Services::GetUrlOpener().Open(std::string(url));
}

void Application::ResetForTesting() {
    CommandLineState& state = State();
    std::lock_guard lock(state.mutex);
    state.args.reset();
}

} // namespace engine

/*
 * Judges whether an address may be opened and offers two openers: one only remembers addresses,
 * the other starts a program with the address as its argument. Neither Open() calls
 * UrlRefusalReason(), so a caller that wants the check makes it first.
 */
#include "engine/services/url_opener.h"

#include "engine/base/log.h"
#include "engine/services/store_file.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program; posix_spawnp() needs it to pass the environment
// on.
extern char** environ;

namespace engine {

namespace {

// ASCII only: a scheme is ASCII, and a locale-dependent tolower could match other bytes.
bool MatchesLowercase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> UrlRefusalReason(std::string_view url) {
    if (url.empty())
        return "the address is empty";
    if (detail::HasControlCharacter(url))
        return "the address holds a control character";
    const std::size_t colon = url.find(':');
    // Without a colon the scheme is empty and refused just below, so colon + 1 is never computed
    // from npos.
    const std::string_view scheme = url.substr(0, colon == std::string_view::npos ? 0 : colon);
    if (!MatchesLowercase(scheme, "http") && !MatchesLowercase(scheme, "https"))
        return "only http and https addresses may be opened";
    const std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//"))
        return "the address has no \"//\" after its scheme";
    const std::string_view authority = rest.substr(2);
    if (authority.empty() || authority.find_first_of("/?#") == 0)
        return "the address names no host";
    return std::nullopt;
}

bool RecordingUrlOpener::Open(const std::string& url) {
    std::lock_guard lock(_mutex);
    _opened.push_back(url);
    return true;
}

std::vector<std::string> RecordingUrlOpener::Opened() const {
    std::lock_guard lock(_mutex);
    return _opened;
}

void RecordingUrlOpener::Clear() {
    std::lock_guard lock(_mutex);
    _opened.clear();
}

DesktopUrlOpener::DesktopUrlOpener(std::string program) : _program(std::move(program)) {}

bool DesktopUrlOpener::Open(const std::string& url) {
    std::string program = _program;
    std::string argument = url;
    // The address is one argument and no shell reads it, so characters such as & or spaces need no
    // quoting.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp() returns its error code instead of setting errno.
    if (error != 0) {
        Log::Error("Cannot open the URL '" + detail::EscapeForLog(url) + "': starting " + program +
                   " failed: " + std::strerror(error) + ".");
        return false;
    }
    // An ended child stays a zombie until someone waits for it. The detached thread does that, so
    // Open() need not block, and it copies child because the local variable is soon gone.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // Means that the program was started, not that it managed to open the address.
    return true;
}

} // namespace engine

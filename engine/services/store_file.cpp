/*
 * Checks and escapes text byte by byte, and moves damaged files out of the way.
 * SetAsideDamagedFile() tries one name after another and relies on MoveWithoutReplacing() to
 * report a taken name as EEXIST; it logs one warning whether or not the move worked.
 */
#include "engine/services/store_file.h"

#include "engine/base/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdio.h> // renameat2
#include <system_error>

namespace engine::detail {

namespace {

// A rename that never replaces an existing file: an earlier damaged copy must survive too.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    error = errno;
    // These two codes mean that the flag or the call is not supported, so the fallback is tried.
    // Other errors, EEXIST among them, are final for this name.
    if (error != EINVAL && error != ENOSYS)
        return false;
    // The file system cannot refuse to replace; check first (only this process writes the store).
    std::error_code ignored;
    if (std::filesystem::exists(to, ignored)) {
        // The same code renameat2() gives for a taken name, so the caller's loop goes on to the
        // next one.
        error = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    error = errno;
    return false;
}

} // namespace

bool HasControlCharacter(std::string_view text) noexcept {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast, UTF-8 letters
        // would count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return true;
    }
    return false;
}

std::string EscapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Escaping the backslash as \x5C keeps the output unambiguous: a \x0A in the log was a
        // newline, not four typed characters.
        if (u < 0x20 || u == 0x7F || c == '\\') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

std::filesystem::path SetAsideDamagedFile(const std::filesystem::path& file, std::string_view what,
                                          std::string_view reason, std::string_view fallback) {
    std::string line(what);
    line += " file '" + file.string() + "' is damaged (" + std::string(reason) + "); " + std::string(fallback) + ".";
    std::filesystem::path kept;
    int lastError = 0;
    for (int n = 0; n < 1000 && kept.empty(); ++n) {
        std::filesystem::path candidate = file;
        candidate += n == 0 ? std::string(".bad") : ".bad" + std::to_string(n);
        if (MoveWithoutReplacing(file, candidate, lastError)) {
            kept = candidate;
        } else if (lastError != EEXIST) {
            // Only a taken name is worth another try; a different error ends the search.
            break;
        }
    }
    if (!kept.empty()) {
        line += " It was kept as '" + kept.string() + "'.";
    } else {
        line += " It could not be kept aside (";
        line += lastError != 0 ? std::strerror(lastError) : "no free name";
        line += ") and will be replaced at the next save.";
    }
    Log::Warning(line);
    return kept;
}

} // namespace engine::detail

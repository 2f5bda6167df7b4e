/*
 * Holds one process-wide content folder and turns content keys into paths below a root. The folder
 * is worked out on the first call of Path() and kept in a static that one mutex guards; SetPath
 * replaces it and ResetForTesting empties it, so the next Path() reads the environment again. Key
 * checking and joining use no shared state.
 */
#include "engine/assets/content_root.h"

#include "engine/base/error.h"
#include "engine/runtime/static_reset.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#ifndef TILLSTORM_CONTENT_DIR
#define TILLSTORM_CONTENT_DIR "content"
#endif

namespace engine {

namespace {
std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}
std::optional<std::filesystem::path>& Resolved() {
    // The initialiser runs once, so the reset is registered a single time, on first use. Callers
    // hold Mutex() here and the reset locks it too, so the callback must run later, not from
    // inside Add.
    static std::optional<std::filesystem::path>& path = []() -> std::optional<std::filesystem::path>& {
        static std::optional<std::filesystem::path> made;
        StaticResets::Add("engine.assets.ContentRoot", [] { ContentRoot::ResetForTesting(); });
        return made;
    }();
    return path;
}
} // namespace

std::filesystem::path ContentRoot::Path() {
    std::lock_guard lock(Mutex());
    if (!Resolved()) {
        // getenv needs a terminated string, which a string_view does not promise; the temporary
        // lives until the call returns.
        const char* fromEnv = std::getenv(std::string(kEnvironmentVariable).c_str());
        std::filesystem::path path = (fromEnv != nullptr && *fromEnv != '\0')
                                         ? std::filesystem::path(fromEnv)
                                         : std::filesystem::path(TILLSTORM_CONTENT_DIR);
        // Made absolute now, so a later change of working directory does not move the folder.
        Resolved() = std::filesystem::absolute(path);
    }
    return *Resolved();
}

void ContentRoot::SetPath(std::filesystem::path path) {
    if (path.empty())
        throw ArgumentError("The content folder needs a path.", "path");
    std::lock_guard lock(Mutex());
    Resolved() = std::filesystem::absolute(path);
}

void ContentRoot::ResetForTesting() {
    std::lock_guard lock(Mutex());
    Resolved().reset();
}

bool ContentRoot::IsValidKey(std::string_view key) noexcept {
    if (key.empty() || key.front() == '/')
        return false;
    std::size_t start = 0;
    // Uses <= so that a trailing slash is caught: for "a/" the second pass starts at 2, the size,
    // and finds an empty element. For "a/b" start goes 0, 2, 4 and the loop ends.
    while (start <= key.size()) {
        std::size_t end = key.find('/', start);
        if (end == std::string_view::npos)
            end = key.size();
        const std::string_view element = key.substr(start, end - start);
        if (element.empty() || element == "." || element == "..")
            return false;
        for (char c : element) {
            // A colon is refused as well, since on Windows it can mark a drive.
            if (c == '\\' || c == '\0' || c == ':')
                return false;
        }
        start = end + 1;
    }
    return true;
}

std::filesystem::path ContentRoot::Resolve(const std::filesystem::path& root, std::string_view key) {
    if (!IsValidKey(key)) {
        throw ArgumentError("The content key \"" + std::string(key) + "\" is not a relative '/'-separated path.",
                            "key");
    }
    // Only joins the two; the file need not exist.
    return root / std::filesystem::path(std::string(key));
}

} // namespace engine

#pragma once
// The folder the game's content is read from, and the keys that name files inside it.
//
// Choices:
// - The folder is, in this order: the path set by SetPath (tests, tools), the environment variable
//   TILLSTORM_CONTENT_DIR, then the repository's `content/` folder as configured at build time. It
//   is resolved on first use and kept until reset. The desktop app will also read a folder next to
//   the executable once it is packaged; that choice belongs to the app.
// - A key is a relative path with '/' between folders ("sprites/coin.pam"). Keys come from content
//   (asset references, configuration), so a bad key is bad data: IsValidKey lets callers log it and
//   fall back instead of throwing.

#include <filesystem>
#include <string_view>

namespace engine {

class ContentRoot {
public:
    static constexpr std::string_view kEnvironmentVariable = "TILLSTORM_CONTENT_DIR";

    static std::filesystem::path Path();
    // Points Path() at `path` until reset (made absolute against the working directory now).
    static void SetPath(std::filesystem::path path);
    static void ResetForTesting();

    // Non-empty, relative, '/'-separated, no "." or ".." element, no backslash or NUL, no empty element.
    static bool IsValidKey(std::string_view key) noexcept;
    // `key` inside `root`; ArgumentError("key") when the key is not valid.
    static std::filesystem::path Resolve(const std::filesystem::path& root, std::string_view key);
};

} // namespace engine

#pragma once
// Internal helpers of the services that keep their state in a file of the data folder
// (preferences, scheduled notifications, analytics): text checks and the handling of a damaged file.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::detail {

// True when the text holds a C0 control character or DEL.
bool HasControlCharacter(std::string_view text) noexcept;

// The text with control characters and backslashes written as \xNN, so a log line stays one line.
std::string EscapeForLog(std::string_view text);

// Renames a damaged file to the first free name of "<name>.bad", "<name>.bad1", "<name>.bad2", ...
// beside it, so the next write of the store cannot destroy it, and logs one warning:
// "<what> file '<path>' is damaged (<reason>); <fallback>. It was kept as '<new path>'."
// When the rename fails, the line says so instead. Returns the new path (empty when not moved).
std::filesystem::path SetAsideDamagedFile(const std::filesystem::path& file, std::string_view what,
                                          std::string_view reason, std::string_view fallback);

} // namespace engine::detail

#pragma once
// The application's persistent data folder and safe paths inside it.
//
// Choices:
// - The folder is, in this order: the command-line option `--data-dir <path>` (or `--data-dir=<path>`;
//   the last one given wins), the environment variable TILLSTORM_DATA_DIR, $XDG_DATA_HOME/<product
//   name> (XDG_DATA_HOME counts only when absolute, as the XDG rules say), ~/.local/share/<product
//   name>. A relative override is taken against the working directory at resolution time.
// - It is resolved and created on the first call of Path() and then kept, so the app's main sets the
//   command line (Application::SetCommandLine) before anything asks for the folder.
// - Files inside are read and written with engine/base/file_io.h (ReadWholeFile,
//   WriteWholeFileAtomic, FileExists, DeleteFile); this header only decides where they are.
// - Join() is for names that come from outside the code (a file name in a settings asset, a save
//   name): it refuses anything that would leave the folder instead of trying to clean it up.

#include "engine/base/file_io.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFolder {
public:
    static constexpr std::string_view kCommandLineOption = "--data-dir";
    static constexpr std::string_view kEnvironmentVariable = "TILLSTORM_DATA_DIR";

    // The folder, absolute; created when missing. IoError when it cannot be found or created.
    static std::filesystem::path Path();

    // `name` (a relative path, maybe with sub-folders) inside `folder`. ArgumentError (parameter
    // "name") for an empty name, a NUL byte, an absolute path, a ".." element, a name that means the
    // folder itself, or one that a symbolic link below the folder leads out of it.
    static std::filesystem::path Join(const std::filesystem::path& folder, std::string_view name);
    // Join(Path(), name).
    static std::filesystem::path File(std::string_view name);

    // The resolution rule without side effects. `args` as GetCommandLineArgs gives them (argv[0]
    // first); `getEnv` returns the variable's value or null. IoError when no rule gives a folder.
    static std::filesystem::path Resolve(const std::vector<std::string>& args,
                                         const std::function<const char*(const char*)>& getEnv,
                                         std::string_view productName);

    // Points Path() at `path` (created on first use) instead of the user's folder, until reset.
    static void SetPathForTesting(std::filesystem::path path);
    // Forgets the resolved folder and any test path.
    static void ResetForTesting();
};

} // namespace engine

#pragma once
// The application's persistent data folder and safe paths inside it.
//
// Choices:
// - The folder is, in this order: the command-line option `--data-dir <path>` (or `--data-dir=<path>`;
//   the last one given wins; read by CommandLine, the one parser of the options), the environment variable TILLSTORM_DATA_DIR, $XDG_DATA_HOME/<product
//   name> (XDG_DATA_HOME counts only when absolute, as the XDG rules say), ~/.local/share/<product
//   name>. A relative override is taken against the working directory at resolution time.
// - It is resolved and created on the first call of Path() and then kept, so the app's main sets the
//   command line (Application::SetCommandLine) before anything asks for the folder.
// - Files inside are read and written with engine/base/file_io.h (ReadWholeFile,
//   WriteWholeFileAtomic, FileExists, DeleteFile); this header only decides where they are.
// - Join() is for names that come from outside the code (a file name in a settings asset, a save
//   name): it refuses anything that would leave the folder instead of trying to clean it up.
// - One run at a time owns a folder: DataFolderLock holds an exclusive flock on kLockFileName in it
//   for as long as it lives (the kernel lets go when the process ends, however it ends). A folder
//   that cannot hold the lock file (read-only) is not locked: nothing can be written there anyway.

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
    static constexpr std::string_view kLockFileName = "tillstorm.lock";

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

    // True when a file can be made in the folder now (a probe file is made and removed).
    static bool IsWritable(const std::filesystem::path& folder);

    // Points Path() at `path` (created on first use) instead of the user's folder, until reset.
    static void SetPathForTesting(std::filesystem::path path);
    // Forgets the resolved folder and any test path.
    static void ResetForTesting();
};

// An exclusive lock on a data folder, released when destroyed. Move-only.
class DataFolderLock {
public:
    enum class Status {
        Locked,        // this lock holds the folder
        HeldElsewhere, // another lock (another process, or another lock of this one) holds it
        Unavailable,   // no lock file can be opened there (a read-only folder); nothing is held
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock on `folder` without waiting; the lock file is made when missing.
    static DataFolderLock Take(const std::filesystem::path& folder);

    Status status() const noexcept { return _status; }
    // Why the lock is not Locked (the system's text); empty when it is.
    const std::string& reason() const noexcept { return _reason; }

private:
    int _fd = -1;
    Status _status = Status::Unavailable;
    std::string _reason;
};

} // namespace engine

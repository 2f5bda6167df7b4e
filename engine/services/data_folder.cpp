/*
 * Decides where the persistent data lives, builds paths inside that folder and locks it for one
 * run. Path() resolves the folder once, caches it under a mutex and creates it; File() passes it
 * to Join(), which vets the name by its text first and by its resolved links second. The command
 * line and environment are read at that first resolution, so they must be set before it.
 * DataFolderLock is independent of the cache and owns a file descriptor whose closing gives up the
 * lock.
 */
#include "engine/services/data_folder.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/services/application.h"
#include "engine/services/command_line.h"
#include "engine/services/store_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

struct FolderState {
    std::mutex mutex;
    std::optional<std::filesystem::path> testPath;
    // Once filled, later changes to the environment or working directory have no effect until a
    // testing call clears it.
    std::optional<std::filesystem::path> resolved;
};

FolderState& State() {
    static FolderState state;
    return state;
}

// "/a/b/" and "/a/b" name the same folder; keep the form without the empty last element.
std::filesystem::path Normalised(const std::filesystem::path& path) {
    std::filesystem::path normal = path.lexically_normal();
    // The root "/" has no file name either; the has_relative_path test leaves it as it is.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

std::filesystem::path MakeAbsolute(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        throw IoError("Cannot make the data folder path '" + path.string() + "' absolute: " + error.message());
    return Normalised(absolute);
}

// True when `inner` lies strictly below `outer` (both absolute and normalised).
bool IsStrictlyInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    // Compared element by element, not as text: "/database" starts with "/data" but does not lie
    // inside it.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o) {
        if (o->empty())
            continue;
        if (i == inner.end() || *i != *o)
            return false;
        ++i;
    }
    // Something must be left over after `outer` is used up. "/a/b" in "/a" leaves "b"; "/a" in
    // "/a" leaves nothing and is not strictly inside.
    for (; i != inner.end(); ++i) {
        if (!i->empty())
            return true;
    }
    return false;
}

// Makes a variable that is set but empty count as unset, so the next rule gets its turn.
const char* NonEmpty(const char* value) {
    return value != nullptr && *value != '\0' ? value : nullptr;
}

} // namespace

std::filesystem::path DataFolder::Resolve(const std::vector<std::string>& args,
                                          const std::function<const char*(const char*)>& getEnv,
                                          std::string_view productName) {
    // The explicit length 2 keeps the NUL in the search set; without it the view would end after
    // the slash.
    if (productName.empty() || productName == "." || productName == ".." ||
        productName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        throw ArgumentError("The product name '" + detail::EscapeForLog(productName) + "' cannot name a folder.",
                            "productName");

    // The app refuses bad usage before the folder is asked for; here a bad command line only loses
    // its option.
    std::optional<std::string> option;
    try {
        // Parse checks all the options, so "--data-dir=/d --frames=0" throws and the folder is
        // lost along with the bad count.
        option = CommandLine::Parse(args).dataDir;
    } catch (const ArgumentError& error) {
        Log::Warning(std::string("The command line is not valid (") + error.what() + "); its " +
                     std::string(kCommandLineOption) + " is ignored.");
    }
    if (option && option->empty()) {
        Log::Warning("The option --data-dir was given an empty path; it is ignored.");
        option.reset();
    }
    if (option)
        return MakeAbsolute(*option);

    // An empty std::function throws when called, so `getEnv` is tested before each use.
    if (const char* variable = getEnv ? NonEmpty(getEnv(std::string(kEnvironmentVariable).c_str())) : nullptr)
        return MakeAbsolute(variable);

    // For the product "Tillstorm", XDG_DATA_HOME=/x gives /x/Tillstorm, and HOME=/h gives
    // /h/.local/share/Tillstorm. A relative XDG_DATA_HOME falls through to HOME.
    const std::filesystem::path product{std::string(productName)};
    if (const char* xdg = getEnv ? NonEmpty(getEnv("XDG_DATA_HOME")) : nullptr) {
        const std::filesystem::path base(xdg);
        if (base.is_absolute())
            return MakeAbsolute(base / product);
    }
    if (const char* home = getEnv ? NonEmpty(getEnv("HOME")) : nullptr)
        return MakeAbsolute(std::filesystem::path(home) / ".local" / "share" / product);

    throw IoError("Cannot find the persistent data folder: HOME and XDG_DATA_HOME are not set; set " +
                  std::string(kEnvironmentVariable) + " or pass " + std::string(kCommandLineOption) + " <path>.");
}

std::filesystem::path DataFolder::Path() {
    FolderState& state = State();
    // Held through resolution and creation, so two first callers cannot resolve separately. The
    // mutex is not recursive: nothing called from here may call Path() again.
    std::lock_guard lock(state.mutex);
    if (!state.resolved) {
        // If resolution throws, `resolved` stays empty and the next call tries again. A test path
        // bypasses the command line and environment entirely.
        state.resolved = state.testPath ? MakeAbsolute(*state.testPath)
                                        : Resolve(
                                              Application::GetCommandLineArgs(),
                                              [](const char* variable) { return std::getenv(variable); },
                                              Application::ProductName());
    }
    // Checked on every call: someone may have removed the folder since (a test's clean-up, the user).
    CreateDirectories(*state.resolved);
    return *state.resolved;
}

std::filesystem::path DataFolder::Join(const std::filesystem::path& folder, std::string_view name) {
    // Each check below relies on this throwing, as none of them returns after a refusal.
    auto refuse = [&](const std::string& why) {
        throw ArgumentError("The file name '" + detail::EscapeForLog(name) + "' " + why + " (folder '" +
                                folder.string() + "').",
                            "name");
    };
    if (name.empty())
        refuse("is empty");
    if (name.find('\0') != std::string_view::npos)
        refuse("holds a NUL character");
    const std::filesystem::path relative{std::string(name)};
    // Joining a path that has a root to `folder` would drop `folder` altogether.
    if (relative.has_root_path())
        refuse("is an absolute path; only names inside the folder are allowed");
    bool namesSomething = false;
    // Any ".." is refused, even in "a/../b", which would stay inside. "." elements are allowed but
    // name nothing, so "./" fails the test after the loop.
    for (const std::filesystem::path& element : relative) {
        if (element == "..")
            refuse("climbs out of the folder with \"..\"");
        if (!element.empty() && element != ".")
            namesSomething = true;
    }
    if (!namesSomething)
        refuse("names the folder itself, not a file in it");

    const std::filesystem::path joined = Normalised(folder / relative);
    // weakly_canonical resolves the links of the part that exists; a link below the folder that
    // points elsewhere shows up as a resolved path outside it. Where the check cannot run (a part
    // cannot be read), the lexical checks above still hold.
    std::error_code folderError;
    std::error_code joinedError;
    // Both sides are resolved because the folder may itself be reached through a link; comparing
    // with its unresolved form would then refuse every name. The caller still gets the unresolved
    // `joined`.
    const std::filesystem::path realFolder = std::filesystem::weakly_canonical(folder, folderError);
    const std::filesystem::path realJoined = std::filesystem::weakly_canonical(joined, joinedError);
    if (!folderError && !joinedError && !IsStrictlyInside(Normalised(realJoined), Normalised(realFolder)))
        refuse("leads out of the folder through a symbolic link");
    return joined;
}

std::filesystem::path DataFolder::File(std::string_view name) {
    // Path() runs first, so the folder exists by the time Join resolves links.
    return Join(Path(), name);
}

bool DataFolder::IsWritable(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / (".write-probe-" + std::to_string(::getpid()));
    // O_EXCL makes the open fail when the file exists, so success proves that a new file can be
    // made. The process id in the name keeps separate processes apart.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(probe.c_str()) == 0) // left by a crash
        fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0)
        ::close(_fd); // releases the flock
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _status(other._status), _reason(std::move(other._reason)) {
    // The source holds nothing now: its descriptor is -1, so its destructor closes nothing, and
    // its status has to agree.
    other._status = Status::Unavailable;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Without this test a self-move would close the descriptor it is meant to keep. Otherwise the
    // lock held so far is released before the new one is taken over.
    if (this != &other) {
        if (_fd >= 0)
            ::close(_fd);
        _fd = std::exchange(other._fd, -1);
        _status = std::exchange(other._status, Status::Unavailable);
        _reason = std::move(other._reason);
    }
    return *this;
}

DataFolderLock DataFolderLock::Take(const std::filesystem::path& folder) {
    // Starts as Unavailable with no descriptor, so the early return for a failed open only has to
    // add the reason.
    DataFolderLock lock;
    const std::filesystem::path path = folder / std::string(DataFolder::kLockFileName);
    // O_NOFOLLOW refuses a lock file that is a symbolic link. O_CLOEXEC matters because a flock
    // belongs to the open file: a program started from here would otherwise inherit the descriptor
    // and could keep the folder locked after this process ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); // flock works on a read-only file
    if (fd < 0) {
        lock._reason = std::strerror(errno);
        return lock;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting. A second Take in this process
    // opens the file anew, so it conflicts just as another process would.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        lock._status = error == EWOULDBLOCK ? Status::HeldElsewhere : Status::Unavailable;
        lock._reason = std::strerror(error);
        return lock;
    }
    // Release only closes the descriptor and leaves the file on disk. Deleting it could let one
    // process hold the removed file while another locks a new one of the same name.
    lock._fd = fd;
    lock._status = Status::Locked;
    return lock;
}

void DataFolder::SetPathForTesting(std::filesystem::path path) {
    if (path.empty())
        throw ArgumentError("The test data folder path is empty.", "path");
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.testPath = std::move(path);
    // Without this, Path() would go on returning the folder it had already cached.
    state.resolved.reset();
}

void DataFolder::ResetForTesting() {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    // Both go, so the next Path() works from the command line and environment as they are then.
    state.testPath.reset();
    state.resolved.reset();
}

} // namespace engine

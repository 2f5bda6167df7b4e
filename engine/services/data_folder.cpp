#include "engine/services/data_folder.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/services/application.h"
#include "engine/services/store_file.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

namespace engine {

namespace {

struct FolderState {
    std::mutex mutex;
    std::optional<std::filesystem::path> testPath;
    std::optional<std::filesystem::path> resolved;
};

FolderState& State() {
    static FolderState state;
    return state;
}

// "/a/b/" and "/a/b" name the same folder; keep the form without the empty last element.
std::filesystem::path Normalised(const std::filesystem::path& path) {
    std::filesystem::path normal = path.lexically_normal();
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
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o) {
        if (o->empty())
            continue;
        if (i == inner.end() || *i != *o)
            return false;
        ++i;
    }
    for (; i != inner.end(); ++i) {
        if (!i->empty())
            return true;
    }
    return false;
}

const char* NonEmpty(const char* value) {
    return value != nullptr && *value != '\0' ? value : nullptr;
}

} // namespace

std::filesystem::path DataFolder::Resolve(const std::vector<std::string>& args,
                                          const std::function<const char*(const char*)>& getEnv,
                                          std::string_view productName) {
    if (productName.empty() || productName == "." || productName == ".." ||
        productName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        throw ArgumentError("The product name '" + detail::EscapeForLog(productName) + "' cannot name a folder.",
                            "productName");

    std::optional<std::string> option;
    const std::string prefix = std::string(kCommandLineOption) + "=";
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == kCommandLineOption) {
            if (i + 1 < args.size()) {
                option = args[++i];
            } else {
                Log::Warning("The option --data-dir is missing its path; it is ignored.");
            }
        } else if (args[i].starts_with(prefix)) {
            option = args[i].substr(prefix.size());
        }
    }
    if (option && option->empty()) {
        Log::Warning("The option --data-dir was given an empty path; it is ignored.");
        option.reset();
    }
    if (option)
        return MakeAbsolute(*option);

    if (const char* variable = getEnv ? NonEmpty(getEnv(std::string(kEnvironmentVariable).c_str())) : nullptr)
        return MakeAbsolute(variable);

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
    std::lock_guard lock(state.mutex);
    if (!state.resolved) {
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
    if (relative.has_root_path())
        refuse("is an absolute path; only names inside the folder are allowed");
    bool namesSomething = false;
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
    const std::filesystem::path realFolder = std::filesystem::weakly_canonical(folder, folderError);
    const std::filesystem::path realJoined = std::filesystem::weakly_canonical(joined, joinedError);
    if (!folderError && !joinedError && !IsStrictlyInside(Normalised(realJoined), Normalised(realFolder)))
        refuse("leads out of the folder through a symbolic link");
    return joined;
}

std::filesystem::path DataFolder::File(std::string_view name) {
    return Join(Path(), name);
}

void DataFolder::SetPathForTesting(std::filesystem::path path) {
    if (path.empty())
        throw ArgumentError("The test data folder path is empty.", "path");
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.testPath = std::move(path);
    state.resolved.reset();
}

void DataFolder::ResetForTesting() {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    state.testPath.reset();
    state.resolved.reset();
}

} // namespace engine

/*
 * Pins down how the per-user data folder is chosen, created, protected from names that lead out of
 * it, and locked. The Resolve tests hand arguments and environment in as plain values, so they
 * depend on neither the real command line nor the real environment. The fixture tests work on real
 * folders: Folder() is where the data folder is expected, Outside() a place beyond it for link
 * targets and decoys. Lock ownership follows object lifetime, so scopes, moves and temporaries in
 * the lock tests decide who holds the folder at each step.
 */
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/services/application.h"
#include "engine/services/data_folder.h"
#include "engine/services/services_test_fixture.h"
#include "engine/testing/read_only_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::ServicesTest;

// Has the shape of getenv: a pointer for a name that is present, null for one that is not. The map
// is captured by value, so the pointers handed out live as long as the function object does. A
// variable set to "" gives a pointer to an empty text, not null, which keeps "empty" and "unset"
// apart.
std::function<const char*(const char*)> Env(const std::map<std::string, std::string>& values) {
    return [values](const char* name) -> const char* {
        const auto found = values.find(name);
        return found != values.end() ? found->second.c_str() : nullptr;
    };
}

TEST(DataFolderResolveTest, FollowsOptionThenVariableThenXdgThenHome) {
    // Sets all three sources at once, so a case using it proves which one wins and not merely that
    // one is read.
    const std::map<std::string, std::string> all = {
        {"TILLSTORM_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::filesystem::path expected;
    };
    // The option and the variable name the folder itself, while XDG_DATA_HOME gets the product
    // name appended and HOME gets .local/share and the product name. The home fallback case also
    // passes no arguments at all, not even a program name.
    const Case cases[] = {
        {"option wins over everything", {"game", "--data-dir", "/opt/d"}, all, "/opt/d"},
        {"option with equals sign", {"game", "--data-dir=/opt/e"}, all, "/opt/e"},
        {"last option wins", {"game", "--data-dir", "/first", "--data-dir=/second"}, all, "/second"},
        {"argv[0] is not an option", {"--data-dir", "/not/an/option"}, all, "/env/dir"},
        {"variable wins over XDG", {"game"}, all, "/env/dir"},
        {"XDG folder gets the product name",
         {"game"},
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}},
         "/xdg/Tillstorm"},
        {"empty variable is ignored",
         {"game"},
         {{"TILLSTORM_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}},
         "/xdg/Tillstorm"},
        {"relative XDG is ignored",
         {"game"},
         {{"XDG_DATA_HOME", "rel/xdg"}, {"HOME", "/home/ann"}},
         "/home/ann/.local/share/Tillstorm"},
        {"home fallback", {}, {{"HOME", "/home/ann"}}, "/home/ann/.local/share/Tillstorm"},
        {"trailing separator dropped", {"game", "--data-dir", "/opt/d/"}, {}, "/opt/d"},
        {"relative option taken from the working directory",
         {"game", "--data-dir", "rel/d"},
         {},
         std::filesystem::current_path() / "rel" / "d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Path equality compares element by element, and "/opt/d/" has an empty last element that
        // "/opt/d" lacks, so the trailing separator case would fail if the separator were kept.
        EXPECT_EQ(DataFolder::Resolve(c.args, Env(c.env), "Tillstorm"), c.expected);
    }
}

TEST(DataFolderResolveTest, OptionWithoutPathIsIgnoredWithWarning) {
    LogCapture log;
    // The option is the last argument, so there is no following one to take as its path; below,
    // the equals sign has nothing after it. Both go on to HOME.
    EXPECT_EQ(DataFolder::Resolve({"game", "--data-dir"}, Env({{"HOME", "/h"}}), "Tillstorm"),
              "/h/.local/share/Tillstorm");
    EXPECT_EQ(DataFolder::Resolve({"game", "--data-dir="}, Env({{"HOME", "/h"}}), "Tillstorm"),
              "/h/.local/share/Tillstorm");
    // One warning for each of the two calls.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(DataFolderResolveTest, NoSourceIsAnIoError) {
    // The one variable present is relative and therefore ignored, which leaves no source at all.
    EXPECT_THROW(DataFolder::Resolve({"game"}, Env({{"XDG_DATA_HOME", "relative"}}), "Tillstorm"), IoError);
}

TEST_F(ServicesTest, DataFolderIsCreatedOnFirstUse) {
    // Shows that the fixture has not made the folder, so its existence afterwards is the work of
    // Path().
    EXPECT_FALSE(std::filesystem::exists(Folder()));
    const std::filesystem::path path = DataFolder::Path();
    EXPECT_EQ(path, Folder());
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
    // Removed behind its back, it is there again at the next use.
    std::filesystem::remove_all(Folder());
    DataFolder::Path();
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
}

// Sets an environment variable for the scope (tests run on one thread).
class ScopedEnv {
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the object; a string
    // literal does.
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        // The old value is copied before setenv runs, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv(name))
            _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // Puts the former value back, or removes the variable if there was none.
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }

private:
    const char* _name;
    // Empty optional means the variable was unset; an optional holding "" means it was set to an
    // empty text, and is restored as such.
    std::optional<std::string> _old;
};

TEST_F(ServicesTest, DataFolderFollowsTheCommandLineOption) {
    // The real resolution, steered by the option; the variable catches a miss inside the test folder
    // instead of the user's.
    const ScopedEnv variable("TILLSTORM_DATA_DIR", (Outside() / "from-env").string());
    DataFolder::ResetForTesting();
    const std::filesystem::path chosen = Outside() / "from-args";
    // Needs a name of its own: argv stores its c_str(), which would dangle if taken from a
    // temporary.
    const std::string argument = chosen.string();
    const char* argv[] = {"game", "--data-dir", argument.c_str()};
    Application::SetCommandLine(3, argv);
    EXPECT_EQ(DataFolder::Path(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
}

TEST_F(ServicesTest, JoinKeepsNamesInsideTheFolder) {
    struct Case {
        const char* name;
        std::filesystem::path expected;
    };
    // Two dots matter only as a whole path component, so "file..name" and "..hidden" are ordinary
    // names. A leading "./" disappears from the result.
    const Case cases[] = {
        {"TillstormSave", Folder() / "TillstormSave"},
        {"saves/slot1.json", Folder() / "saves" / "slot1.json"},
        {"./TillstormSettings", Folder() / "TillstormSettings"},
        {"file..name", Folder() / "file..name"},
        {"..hidden", Folder() / "..hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataFolder::Join(Folder(), c.name), c.expected);
    }
    // File gives what Join gives for the current data folder.
    EXPECT_EQ(DataFolder::File("TillstormSave"), Folder() / "TillstormSave");
}

TEST_F(ServicesTest, JoinRefusesNamesThatLeaveTheFolder) {
    // The length is given because construction from the bare literal would stop at the NUL and
    // yield just "a".
    const std::string withNul("a\0b", 3);
    // Being inside after normalising is not enough: "x/./../y" would end at "y" within the folder
    // and is refused for its ".." component. The empty name, "." and "./" would name the folder
    // itself.
    const std::string names[] = {"", "..", "../x", "a/../../x", "a/..", "x/./../y", "/etc/passwd", ".", "./", withNul};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        try {
            DataFolder::Join(Folder(), name);
            // Records the failure without leaving the test, so the remaining names are still
            // tried.
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.ParamName(), "name");
        }
    }
}

TEST_F(ServicesTest, JoinRefusesSymbolicLinksOutOfTheFolder) {
    // The target of the "alias" link below, which must lead to a folder inside.
    std::filesystem::create_directories(Folder() / "sub");
    WriteText(Outside() / "secret", "x");
    std::filesystem::create_directory_symlink(Outside(), Folder() / "out");
    std::filesystem::create_symlink(Outside() / "secret", Folder() / "evil");
    std::filesystem::create_directory_symlink(Folder() / "sub", Folder() / "alias");

    EXPECT_THROW(DataFolder::Join(Folder(), "out/secret"), ArgumentError);
    // The last component does not exist, so the refusal has to come from following the part of the
    // path that does.
    EXPECT_THROW(DataFolder::Join(Folder(), "out/not-yet-there"), ArgumentError);
    EXPECT_THROW(DataFolder::Join(Folder(), "evil"), ArgumentError);
    // A link that stays inside is fine, and so is a data folder that is itself a link.
    EXPECT_EQ(DataFolder::Join(Folder(), "alias/f"), Folder() / "alias" / "f");
    std::filesystem::create_directory_symlink(Folder(), Outside() / "folder-link");
    // The result keeps the spelling the caller gave, with the link unresolved.
    EXPECT_EQ(DataFolder::Join(Outside() / "folder-link", "f"), Outside() / "folder-link" / "f");
}

TEST_F(ServicesTest, OneLockHoldsTheFolderAtATime) {
    const std::filesystem::path folder = DataFolder::Path();
    // Must stay alive: the checks below rely on this object holding the folder.
    DataFolderLock first = DataFolderLock::Take(folder);
    ASSERT_EQ(first.status(), DataFolderLock::Status::Locked);
    EXPECT_TRUE(std::filesystem::exists(folder / DataFolder::kLockFileName));
    // flock is per open file, so a second lock of this process stands for a second instance.
    const DataFolderLock second = DataFolderLock::Take(folder);
    EXPECT_EQ(second.status(), DataFolderLock::Status::HeldElsewhere);
    EXPECT_FALSE(second.reason().empty());

    // Moving hands the hold over without a gap, so the folder is still refused to others on the
    // next line.
    DataFolderLock moved = std::move(first);
    EXPECT_EQ(DataFolderLock::Take(folder).status(), DataFolderLock::Status::HeldElsewhere);
    // Assigning an empty lock drops the hold, and the following Take succeeds even though the
    // unsuccessful second lock object still exists.
    moved = DataFolderLock();
    EXPECT_EQ(DataFolderLock::Take(folder).status(), DataFolderLock::Status::Locked);
}

TEST_F(ServicesTest, ReadOnlyFolderIsNotWritableAndKeepsItsLockUsable) {
    const std::filesystem::path folder = DataFolder::Path();
    EXPECT_TRUE(DataFolder::IsWritable(folder));
    {
        // A lock file made before the folder turned read-only still takes the lock.
        const DataFolderLock held = DataFolderLock::Take(folder);
        // The end of this scope releases the lock but leaves its file behind, which the later Take
        // needs.
        ASSERT_EQ(held.status(), DataFolderLock::Status::Locked);
    }
    testing::ScopedReadOnlyFolder readOnly(folder);
    // Permission bits do not stop a superuser, for example, so the rest would prove nothing there.
    if (!readOnly.IsReadOnly())
        GTEST_SKIP() << "cannot make a folder read-only here";
    EXPECT_FALSE(DataFolder::IsWritable(folder));
    // Opening a file that already exists needs no write permission on its folder.
    const DataFolderLock lock = DataFolderLock::Take(folder);
    EXPECT_EQ(lock.status(), DataFolderLock::Status::Locked);
    EXPECT_EQ(DataFolderLock::Take(folder).status(), DataFolderLock::Status::HeldElsewhere);
}

} // namespace
} // namespace engine

/*
 * Turns the text of a desktop script into a list of steps. ReadFile loads the whole file and hands
 * it to Parse, which takes it line by line: frame and action first, then the words that action
 * needs. Every check feeds one flag, so a bad line of whatever kind ends in the same
 * ArgumentError, and no partial script is returned.
 */
#include "engine/backend/sdl/desktop_script.h"

#include "engine/base/error.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Without dots or slashes a name such as "../escape" cannot pass. The lambda takes unsigned char
// because isalnum is undefined for negative values.
bool PlainName(const std::string& name) {
    return !name.empty() && name.size() <= 100 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_';
    });
}

bool SceneName(const std::string& name) {
    return !name.empty() && name.size() <= 100 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_' || c == ' ';
    });
}

} // namespace

DesktopScript DesktopScript::Parse(std::string_view text) {
    DesktopScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Counting '\r' as blank lets an empty line with a Windows ending be skipped.
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream words(line);
        Step step;
        std::string action;
        bool ok = static_cast<bool>(words >> step.frame >> action) && step.frame >= 1;
        if (ok && (action == "move" || action == "down" || action == "up" || action == "resize")) {
            step.action = action == "move"   ? Action::Move
                          : action == "down" ? Action::Down
                          : action == "up"   ? Action::Up
                                             : Action::Resize;
            // Only a resize needs positive numbers; a mouse position may be zero or negative.
            ok = static_cast<bool>(words >> step.x >> step.y) &&
                 (step.action != Action::Resize || (step.x > 0 && step.y > 0));
        } else if (ok && action == "shot") {
            step.action = Action::Shot;
            ok = static_cast<bool>(words >> step.name) && PlainName(step.name);
        } else if (ok && action == "scene") {
            // Scene names may hold spaces ("Main Menu"): the rest of the line, single-spaced.
            step.action = Action::Scene;
            std::string word;
            // Reads to the end of the line, so the check for extra words below finds nothing left.
            while (words >> word)
                step.name += (step.name.empty() ? "" : " ") + word;
            ok = SceneName(step.name);
        } else if (ok && action == "quit") {
            step.action = Action::Quit;
        } else {
            ok = false;
        }
        // Equal frames are allowed and keep their written order; "2 shot a" followed by "1 shot b"
        // is refused.
        ok = ok && (script.steps.empty() || script.steps.back().frame <= step.frame);
        std::string rest;
        // A word left over, as in "1 quit now", is an error too. The number counts skipped lines,
        // so it matches the line in the file.
        if (!ok || (words >> rest))
            throw ArgumentError("Desktop script line " + std::to_string(number) + " cannot be read: \"" + line + "\"",
                                "text");
        script.steps.push_back(std::move(step));
    }
    return script;
}

DesktopScript DesktopScript::ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ArgumentError("The desktop script " + path.string() + " cannot be read", "path");
    std::ostringstream text;
    // An empty file leaves the text empty, which Parse turns into a script without steps.
    text << file.rdbuf();
    return Parse(text.str());
}

} // namespace engine

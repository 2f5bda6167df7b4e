#pragma once
// DesktopScript: what the desktop's test hook does, frame by frame. One step a line:
//
//   <frame> move <x> <y>     the mouse moves to (x, y), window pixels from the top-left
//   <frame> down <x> <y>     the primary button goes down there
//   <frame> up <x> <y>       and up
//   <frame> resize <w> <h>   the window takes that size
//   <frame> shot <name>      the frame as drawn is saved as <name>.png in the screenshot folder
//   <frame> quit             the run is asked to end, as when the window is closed
//   <frame> scene <name>     waits for the scene of that name to be active; from the frame it is
//                            (which counts as <frame>), later steps count frames from there; the
//                            name is the rest of the line and may hold spaces ("Main Menu")
//
// Blank lines and lines starting with '#' are skipped. Frames count from 1 (the first frame); a step
// runs at the end of its frame's drawing, so input steps are seen by the next frame. Shot names are
// plain file names (letters, digits, '-', '_'), so a script cannot write outside its folder. Frames
// must not go down, so a wait for a scene keeps its place.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DesktopScript {
    enum class Action { Move, Down, Up, Resize, Shot, Scene, Quit };
    struct Step {
        long frame = 0;
        Action action = Action::Move;
        int x = 0;
        int y = 0;
        std::string name;
    };
    std::vector<Step> steps; // in the order written

    // ArgumentError("text") naming the line that cannot be read.
    static DesktopScript Parse(std::string_view text);
    // ArgumentError("path") when the file cannot be read; else Parse's errors.
    static DesktopScript ReadFile(const std::filesystem::path& path);
};

} // namespace engine

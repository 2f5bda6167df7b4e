#pragma once
// SdlDesktop: the desktop window of a run. Open() makes the SDL2 window (resizable) and its renderer,
// sets Screen to the window's size (and again on every resize, through the input backend), installs
// the SDL input backend and adds the world's draw hook, which draws the frame (SdlDraw) and shows
// it. The game and the library never see SDL: they see Screen, Input and their components.
//
// Test hook (the desktop test drives the real program with it): a script names, per frame, mouse
// events to push into SDL's own event queue (SDL_PushEvent) and screenshots to save (see
// desktop_script.h). Events pushed at the end of frame N are read by frame N + 1's input.

#include "engine/backend/sdl/fwd.h"
#include "engine/input/key_code.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class World;
struct PictureData;

struct DesktopOptions {
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    int width = 1280;
    int height = 720;
    std::string title = "Tillstorm";
    std::string fontPath = kDefaultFont;
    // Set Input's backend to SDL's (off for a benchmark that keeps another backend).
    bool takeInput = true;
};

class SdlDesktop {
public:
    // NotSupportedError with SDL's reason when there is no display or no renderer, or when the UI
    // font is missing (naming its Debian package). InvalidOperationError when the input backend was
    // chosen already.
    static std::unique_ptr<SdlDesktop> Open(World& world, const DesktopOptions& options = {});
    ~SdlDesktop();
    SdlDesktop(const SdlDesktop&) = delete;
    SdlDesktop& operator=(const SdlDesktop&) = delete;

    // The window was asked to close.
    bool quitRequested() const noexcept { return _quitRequested->load(); }
    // Runs the script's steps frame by frame; screenshots go to `shotFolder` (made when missing).
    // ArgumentError from the script's reader.
    void SetScript(DesktopScript script, std::filesystem::path shotFolder);
    // Test hook: mouse events into SDL's own queue, in window pixels from the top-left.
    void PushMouseMove(int x, int y);
    void PushMouseButton(int x, int y, bool down);
    void PushResize(int width, int height);
    // A key as SDL reports it (ArgumentOutOfRangeError("key") for a key SDL has no code for).
    void PushKey(KeyCode key, bool down);
    int lastQuadCount() const noexcept;

private:
    struct State;
    SdlDesktop();
    void AfterDraw();
    // The frame drawn so far (RGBA8, top row first), read before it is shown.
    PictureData ReadPixels() const;

    std::unique_ptr<State> _state;
    std::shared_ptr<std::atomic<bool>> _quitRequested;
};

} // namespace engine

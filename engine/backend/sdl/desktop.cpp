/*
 * Runs an SDL window tied to a world. Open starts SDL, makes the window, renderer and drawer, then
 * hooks into the world's draw step. From then on each call of the hook paints the frame, runs the
 * script steps that are due and presents the result, in that order. Steps either push events into
 * SDL's queue, through the Push methods that tests also call, or read the drawn pixels back for a
 * screenshot. The quit flag is kept outside State because it is shared with the input backend.
 */
#include "engine/backend/sdl/desktop.h"

#include "engine/assets/picture_file.h"
#include "engine/backend/sdl/desktop_script.h"
#include "engine/backend/sdl/png_picture.h"
#include "engine/backend/sdl/sdl_draw.h"
#include "engine/backend/sdl/sdl_input_backend.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

#include <SDL.h>

#include <cstddef>
#include <utility>

namespace engine {

// Members stay null until Open has made them, which lets the destructor clean up after an Open
// that threw halfway.
struct SdlDesktop::State {
    World* world = nullptr;
    int hook = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDraw> draw;
    DesktopScript script;
    std::size_t nextStep = 0;
    long frameOffset = 0; // set by a wait for a scene
    std::filesystem::path shotFolder;
};

SdlDesktop::SdlDesktop()
    : _state(std::make_unique<State>()), _quitRequested(std::make_shared<std::atomic<bool>>(false)) {}

std::unique_ptr<SdlDesktop> SdlDesktop::Open(World& world, const DesktopOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw NotSupportedError(std::string("The desktop window cannot open (no display?): ") + SDL_GetError());
    // The constructor is private, so make_unique cannot reach it. From here on a throw destroys
    // this object, and its destructor closes whatever was opened.
    std::unique_ptr<SdlDesktop> desktop(new SdlDesktop());
    State& state = *desktop->_state;
    // Placeholder art is flat shapes with outlines: nearest sampling keeps the outlines crisp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    state.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (state.window == nullptr)
        throw NotSupportedError(std::string("The desktop window cannot open: ") + SDL_GetError());
    state.renderer = SDL_CreateRenderer(state.window, -1, 0);
    if (state.renderer == nullptr)
        throw NotSupportedError(std::string("The desktop window has no renderer: ") + SDL_GetError());
    state.draw = std::make_unique<SdlDraw>(state.renderer, options.fontPath);

    int width = options.width;
    int height = options.height;
    // Screen takes the size the renderer reports, which need not be the size asked for.
    SDL_GetRendererOutputSize(state.renderer, &width, &height);
    Screen::SetResolution(width, height);
    if (options.takeInput)
        Input::SetBackend(std::make_unique<SdlInputBackend>(desktop->_quitRequested));

    // Set only once nothing but the hook is left to install: the destructor takes a non-null world
    // to mean there is a hook to remove.
    state.world = &world;
    SdlDesktop* self = desktop.get();
    // The raw pointer stays valid when the returned unique_ptr is moved, since the object itself
    // does not move. AfterDraw must come before the present, because SDL does not promise the back
    // buffer's contents afterwards.
    state.hook = world.AddHook(WorldHook::Draw, [self] {
        State& s = *self->_state;
        s.draw->DrawFrame();
        self->AfterDraw();
        SDL_RenderPresent(s.renderer);
    });
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(state.renderer, &info);
    const std::string video = driver != nullptr ? driver : "?";
    Log::Info("[Desktop] Window " + std::to_string(width) + "x" + std::to_string(height) + " (video " + video +
              ", renderer " + std::string(info.name != nullptr ? info.name : "?") + ")");
    // Without a display SDL falls back to drawing into memory: the run works, but nobody sees it.
    if (video == "offscreen" || video == "dummy")
        Log::Warning("[Desktop] No display: the window is drawn off screen (video driver \"" + video +
                     "\"); set DISPLAY, or run under xvfb-run, to see it.");
    return desktop;
}

SdlDesktop::~SdlDesktop() {
    State& state = *_state;
    // Compares addresses before touching the world, so a world that is no longer the current one
    // is not called.
    if (state.world != nullptr && World::TryCurrent() == state.world)
        state.world->RemoveHook(state.hook);
    // The drawer was built on the renderer, so it goes first; the renderer in turn goes before its
    // window.
    state.draw.reset();
    if (state.renderer != nullptr)
        SDL_DestroyRenderer(state.renderer);
    if (state.window != nullptr)
        SDL_DestroyWindow(state.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlDesktop::lastQuadCount() const noexcept {
    return _state->draw ? _state->draw->lastQuadCount() : 0;
}

// Replaces any earlier script and its progress. Frames are again compared with the world's own
// frame count, not with the moment of this call, so steps whose frame has passed run at the next
// draw.
void SdlDesktop::SetScript(DesktopScript script, std::filesystem::path shotFolder) {
    _state->script = std::move(script);
    _state->nextStep = 0;
    _state->frameOffset = 0;
    _state->shotFolder = std::move(shotFolder);
}

PictureData SdlDesktop::ReadPixels() const {
    PictureData picture;
    SDL_GetRendererOutputSize(_state->renderer, &picture.width, &picture.height);
    // Four bytes a pixel with no padding between rows, matching the pitch passed below: 320 x 180
    // needs 230400 bytes.
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
    SDL_RenderSetClipRect(_state->renderer, nullptr);
    if (SDL_RenderReadPixels(_state->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture.rgba.data(),
                             picture.width * 4) != 0)
        throw InvalidOperationError(std::string("Cannot read the window's pixels: ") + SDL_GetError());
    return picture;
}

void SdlDesktop::PushMouseMove(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(_state->window);
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

void SdlDesktop::PushMouseButton(int x, int y, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(_state->window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void SdlDesktop::PushKey(KeyCode key, bool down) {
    const std::int32_t code = SdlKeyOf(key);
    // Zero means SDL has no key code for it, as for KeyCode::Mouse0.
    if (code == 0)
        throw ArgumentOutOfRangeError("key");
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(_state->window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&event);
}

void SdlDesktop::PushResize(int width, int height) {
    // The window manager answers with its own size event, which the input backend passes on.
    SDL_SetWindowSize(_state->window, width, height);
    // Pushed as well as the request above, so the new size is in the queue at once, without
    // waiting for the window manager.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.windowID = SDL_GetWindowID(_state->window);
    event.window.data1 = width;
    event.window.data2 = height;
    SDL_PushEvent(&event);
}

// Runs each step that is due, in script order, and stops at the first that is not. Several steps
// can run in one frame, and a step whose exact frame was missed runs at the next draw.
void SdlDesktop::AfterDraw() {
    State& state = *_state;
    const long frame = state.world->clock().frameCount();
    while (state.nextStep < state.script.steps.size() &&
           state.script.steps[state.nextStep].frame <= frame - state.frameOffset) {
        const DesktopScript::Step& step = state.script.steps[state.nextStep];
        if (step.action == DesktopScript::Action::Scene) {
            // Leaves nextStep alone, so the same wait is tried again next frame and holds back the
            // steps after it.
            if (SceneManager::GetActiveScene().name() != step.name)
                return;
            // Shifts later steps by the time spent waiting. If "5 scene Gameplay" is met at frame
            // 42 the offset becomes 37, and a following step for frame 9 runs at frame 46.
            state.frameOffset = frame - step.frame;
            Log::Info("[Desktop] Scene \"" + step.name + "\" at frame " + std::to_string(frame));
        }
        ++state.nextStep;
        switch (step.action) {
        case DesktopScript::Action::Scene:
            break;
        case DesktopScript::Action::Quit:
            // Only raises the flag; other steps due this frame still run.
            _quitRequested->store(true);
            break;
        case DesktopScript::Action::Move:
            PushMouseMove(step.x, step.y);
            break;
        case DesktopScript::Action::Down:
            PushMouseButton(step.x, step.y, true);
            break;
        case DesktopScript::Action::Up:
            PushMouseButton(step.x, step.y, false);
            break;
        case DesktopScript::Action::Resize:
            PushResize(step.x, step.y);
            break;
        case DesktopScript::Action::Shot: {
            // The error code keeps a failure here from throwing. If the folder is missing, the
            // write below fails instead and is logged, and the script goes on.
            std::error_code error;
            std::filesystem::create_directories(state.shotFolder, error);
            const std::filesystem::path path = state.shotFolder / (step.name + ".png");
            try {
                WritePng(path, ReadPixels());
                Log::Info("[Desktop] Screenshot " + path.string() + " (frame " + std::to_string(frame) + ")");
            } catch (const Error& failure) {
                Log::Error(std::string("[Desktop] ") + failure.what());
            }
            break;
        }
        }
    }
}

} // namespace engine

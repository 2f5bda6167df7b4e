/*
 * Drains SDL's event queue on each poll and appends matching engine events to the caller's list in
 * queue order. Positions, buttons and keys pass through small translation functions first, and
 * input without an engine counterpart is dropped. Close requests and size changes never reach the
 * list: they go straight to the shared flag and to Screen. Because Screen's height is read for
 * each position, a resize handled earlier in the queue already affects the positions after it. One
 * key table serves both directions of key translation.
 */
#include "engine/backend/sdl/sdl_input_backend.h"

#include "engine/input/screen.h"

#include <SDL.h>

#include <utility>

namespace engine {

namespace {

// With a height of 600, SDL's y 0 becomes 599 and y 599 becomes 0; without the -1 the bottom row
// would land on 1.
Vector2 ToScreen(int x, int y) {
    return Vector2(static_cast<float>(x), static_cast<float>(Screen::height() - 1 - y));
}

// SDL numbers buttons 1 left, 2 middle, 3 right, 4 and 5 extra; the engine 0 primary, 1 secondary,
// 2 middle, then the extra ones.
int ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // Extra buttons 4 to 7 become 3 to 6. Anything higher, and 0, gives -1, which Poll drops.
        return button <= 7 ? button - 1 : -1;
    }
}

// The keys other than letters and digits, both ways.
struct KeyPair {
    SDL_Keycode sdl;
    KeyCode key;
};
// Order matters where a KeyCode appears twice: SdlKeyOf takes the first match, so Return gives
// SDLK_RETURN, while KeyOf maps both enter keys to Return.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, KeyCode::Tab},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_KP_ENTER, KeyCode::Return},
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_DELETE, KeyCode::Delete},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},
};

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// contiguous: SDLK_c is 2 past SDLK_a and becomes A + 2.
KeyCode KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    for (const KeyPair& pair : kKeys) {
        if (pair.sdl == key)
            return pair.key;
    }
    return KeyCode::None;
}

} // namespace

std::int32_t SdlKeyOf(KeyCode key) noexcept {
    const int value = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return SDLK_a + (value - static_cast<int>(KeyCode::A));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return SDLK_0 + (value - static_cast<int>(KeyCode::Alpha0));
    // Searches the same table as KeyOf, so a key added there works in both directions.
    for (const KeyPair& pair : kKeys) {
        if (pair.key == key)
            return pair.sdl;
    }
    return 0;
}

SdlInputBackend::SdlInputBackend(std::shared_ptr<std::atomic<bool>> quitRequested)
    : _quitRequested(std::move(quitRequested)) {}

void SdlInputBackend::Poll(std::vector<InputEvent>& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            // The loop goes on after a close request, so input queued behind it is still
            // delivered.
            _quitRequested->store(true);
            break;
        case SDL_WINDOWEVENT:
            // Sizes of zero are skipped, so Screen keeps its last positive height for ToScreen.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && event.window.data1 > 0 && event.window.data2 > 0)
                Screen::SetResolution(event.window.data1, event.window.data2);
            break;
        case SDL_MOUSEMOTION:
            events.push_back(
                InputEvent::ForMouse(InputEvent::Kind::MouseMove, 0, ToScreen(event.motion.x, event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = ButtonOf(event.button.button);
            if (button < 0)
                break;
            // The press happens where the button is, which a move may not have reported yet.
            events.push_back(
                InputEvent::ForMouse(InputEvent::Kind::MouseMove, 0, ToScreen(event.button.x, event.button.y)));
            events.push_back(InputEvent::ForMouse(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown
                                                                                    : InputEvent::Kind::MouseUp,
                                                  button, ToScreen(event.button.x, event.button.y)));
            break;
        }
        case SDL_MOUSEWHEEL:
            // Wheel values are amounts, not positions, so ToScreen's flip does not apply.
            events.push_back(
                InputEvent::ForScroll(Vector2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y))));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL send further key-downs marked as repeats; dropping them leaves
            // one KeyDown per press.
            if (event.key.repeat != 0)
                break;
            const KeyCode key = KeyOf(event.key.keysym.sym);
            if (key != KeyCode::None)
                events.push_back(InputEvent::ForKey(
                    event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, key));
            break;
        }
        default:
            break;
        }
    }
}

} // namespace engine

#include "engine/backend/sdl/sdl_input_backend.h"

#include "engine/input/screen.h"

#include <SDL.h>

#include <utility>

namespace engine {

namespace {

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
        return button <= 7 ? button - 1 : -1;
    }
}

KeyCode KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

} // namespace

SdlInputBackend::SdlInputBackend(std::shared_ptr<std::atomic<bool>> quitRequested)
    : _quitRequested(std::move(quitRequested)) {}

void SdlInputBackend::Poll(std::vector<InputEvent>& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            _quitRequested->store(true);
            break;
        case SDL_WINDOWEVENT:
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
            events.push_back(
                InputEvent::ForScroll(Vector2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y))));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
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

#pragma once
// SdlInputBackend: the desktop's input, from SDL's event queue. The mouse is the primary pointer (the
// input state merges mouse button 0 with touches); SDL's touch events are left to SDL, which also
// reports them as the mouse. Positions are turned from SDL's top-left origin to the engine's
// bottom-left one. A window resize sets Screen::SetResolution; a close request sets quitRequested.
//
// Events pushed with SDL_PushEvent (the desktop's test hook) arrive here like the devices' own.

#include "engine/input/input_backend.h"
#include "engine/input/key_code.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

// SDL's key code of a key (0 for a mouse button or a key SDL does not name), for the test hook.
std::int32_t SdlKeyOf(KeyCode key) noexcept;

class SdlInputBackend final : public InputBackend {
public:
    // The flag is shared with the desktop, which outlives neither.
    explicit SdlInputBackend(std::shared_ptr<std::atomic<bool>> quitRequested);
    void Poll(std::vector<InputEvent>& events) override;

private:
    std::shared_ptr<std::atomic<bool>> _quitRequested;
};

} // namespace engine

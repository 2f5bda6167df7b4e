#pragma once
// InputBackend: where the input state gets the devices' events, and the backend of no devices.
//
// The state polls once per frame, at the start of the frame, and takes the events in the order
// they happened. A backend that learns of a resize sets Screen::SetResolution itself.

#include "engine/input/input_event.h"

#include <vector>

namespace engine {

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Appends the events since the last poll, oldest first.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
};

class NullInputBackend final : public InputBackend {
public:
    void Poll(std::vector<InputEvent>&) override {}
};

} // namespace engine

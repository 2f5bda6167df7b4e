#pragma once
// EventDataMessage: the argument of a message that hands a UI event record on by name ("OnPointerClick"
// with the record). It points at the record for the length of the call; receivers must not keep it.

#include "engine/base/culture.h"

#include <string>
#include <string_view>

namespace engine {
class BaseEventData;
}

namespace Kestrov::Utilities::Ui {

struct EventDataMessage {
    engine::BaseEventData* data = nullptr;

    friend bool operator==(const EventDataMessage&, const EventDataMessage&) = default;
};

inline std::string FormatValue(const EventDataMessage&, std::string_view, const engine::Culture&) {
    return "EventDataMessage";
}

} // namespace Kestrov::Utilities::Ui

/*
 * Formats an event by its function name alone, ignoring format and culture.
 */
#include "engine/anim/animation_event.h"

namespace engine {

std::string FormatValue(const AnimationEvent& value, std::string_view, const Culture&) {
    return "AnimationEvent(" + value.functionName + ")";
}

} // namespace engine

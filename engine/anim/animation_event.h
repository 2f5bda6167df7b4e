#pragma once
// AnimationEvent: the record an animation clip's event carries to the method it names on the
// animated object: a text, a float, an integer and an object parameter, and the message option the
// call is sent with. It boxes into a Value, so methods called by name and messages take it as their
// argument.

#include "engine/base/culture.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct AnimationEvent {
    std::string functionName;
    float time = 0.0f;
    std::string stringParameter;
    float floatParameter = 0.0f;
    std::int32_t intParameter = 0;
    Ref<Object> objectReferenceParameter;
    SendMessageOptions messageOptions = SendMessageOptions::RequireReceiver;

    bool operator==(const AnimationEvent& other) const {
        return functionName == other.functionName && time == other.time && stringParameter == other.stringParameter &&
               floatParameter == other.floatParameter && intParameter == other.intParameter &&
               objectReferenceParameter == other.objectReferenceParameter && messageOptions == other.messageOptions;
    }
};

// "AnimationEvent(<function name>)", for log lines.
std::string FormatValue(const AnimationEvent& value, std::string_view format, const Culture& culture);

} // namespace engine

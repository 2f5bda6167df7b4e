#pragma once
// The typed event family: one event class per argument type, each an engine::Event with that one
// argument and nothing added but its creation (no listeners). Listeners stored with the scene are the
// base event's persistent listeners; code adds run-time ones. Making the classes storable in scene
// data belongs to the reflection registry, not to these classes.
//
// Choices:
// - Arguments are passed by value, as the scene-wired listeners take them.
// - ObjectEvent ("any object") carries an engine::Value, the boxed managed object (none is null).
// - CharEvent's 16-bit character is a UTF-16 code unit (char16_t).
// - EngineObjectEvent, TextureEvent and SpriteEvent carry a Ref (to Object, Texture, Sprite), the
//   only way to hold an engine object one does not own; a destroyed one reaches listeners dead.

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/base/event.h"
#include "engine/base/value.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector_int.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <string>

namespace Kestrov::Utilities {

class StringEvent : public engine::Event<std::string> {};
class CharEvent : public engine::Event<char16_t> {};
class ByteEvent : public engine::Event<std::uint8_t> {};
class IntEvent : public engine::Event<std::int32_t> {};
class LongEvent : public engine::Event<std::int64_t> {};
class FloatEvent : public engine::Event<float> {};
class DoubleEvent : public engine::Event<double> {};
class BoolEvent : public engine::Event<bool> {};
class ObjectEvent : public engine::Event<engine::Value> {};
class EngineObjectEvent : public engine::Event<engine::Ref<engine::Object>> {};
class TextureEvent : public engine::Event<engine::Ref<engine::Texture>> {};
class SpriteEvent : public engine::Event<engine::Ref<engine::Sprite>> {};
class Vector2Event : public engine::Event<engine::Vector2> {};
class Vector2IntEvent : public engine::Event<engine::Vector2Int> {};
class Vector3Event : public engine::Event<engine::Vector3> {};
class Vector3IntEvent : public engine::Event<engine::Vector3Int> {};
class ColorEvent : public engine::Event<engine::Color> {};
class Color32Event : public engine::Event<engine::Color32> {};

} // namespace Kestrov::Utilities

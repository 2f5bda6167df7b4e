#pragma once
// The typed event family: one event class per argument type, each an engine::SceneEvent with that one
// argument and nothing added but its creation (no listeners). Listeners stored with the scene are the
// base event's persistent calls, so the events are storable fields of components; code adds run-time
// listeners.
//
// Choices:
// - Arguments are passed by value, as the scene-wired listeners take them.
// - ObjectEvent ("any object") carries an engine::Value, the boxed managed object (none is null).
// - CharEvent's 16-bit character is a UTF-16 code unit (char16_t).
// - EngineObjectEvent, TextureEvent and SpriteEvent carry a Ref (to Object, Texture, Sprite), the
//   only way to hold an engine object one does not own; a destroyed one reaches listeners dead.

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/base/value.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector_int.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"

#include <cstdint>
#include <string>

namespace Kestrov::Utilities {

class StringEvent : public engine::SceneEvent<std::string> {};
class CharEvent : public engine::SceneEvent<char16_t> {};
class ByteEvent : public engine::SceneEvent<std::uint8_t> {};
class IntEvent : public engine::SceneEvent<std::int32_t> {};
class LongEvent : public engine::SceneEvent<std::int64_t> {};
class FloatEvent : public engine::SceneEvent<float> {};
class DoubleEvent : public engine::SceneEvent<double> {};
class BoolEvent : public engine::SceneEvent<bool> {};
class ObjectEvent : public engine::SceneEvent<engine::Value> {};
class EngineObjectEvent : public engine::SceneEvent<engine::Ref<engine::Object>> {};
class TextureEvent : public engine::SceneEvent<engine::Ref<engine::Texture>> {};
class SpriteEvent : public engine::SceneEvent<engine::Ref<engine::Sprite>> {};
class Vector2Event : public engine::SceneEvent<engine::Vector2> {};
class Vector2IntEvent : public engine::SceneEvent<engine::Vector2Int> {};
class Vector3Event : public engine::SceneEvent<engine::Vector3> {};
class Vector3IntEvent : public engine::SceneEvent<engine::Vector3Int> {};
class ColorEvent : public engine::SceneEvent<engine::Color> {};
class Color32Event : public engine::SceneEvent<engine::Color32> {};

} // namespace Kestrov::Utilities

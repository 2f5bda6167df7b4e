#pragma once
// Registration of engine/input's types (KeyCode, TouchPhase, ScreenOrientation). Register after
// RegisterReflectTypes.

namespace engine {

class TypeRegistry;

void RegisterInputTypes(TypeRegistry& registry);

} // namespace engine

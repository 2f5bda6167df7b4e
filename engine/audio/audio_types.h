#pragma once
// Registration of engine/audio's types: AudioSource. Register after RegisterSceneTypes.

namespace engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

} // namespace engine

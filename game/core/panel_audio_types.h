#pragma once
// Registration of the scene singletons' and panels' types, the localised texts, the data display
// base and the audio types of game_core: UIBase, InteractableTracking, SafeAreaAdjuster,
// StringWithLocalization (and its two text subclasses), DataDisplayBase, SoundType, AudioManager,
// AudioPlayer, AudioPlayerByList and "AudioPlayerByList.AudioWithName".
//
// The components name engine::Behaviour as their base, so the engine's scene types must be in the
// registry first; when they are not (a registry made for plain records), this registers them too.
// Reading or writing these types also needs the engine's UI, audio and localisation types and the
// foundation's types (value wrappers, BoolEventsGroup), registered by their own functions.

namespace engine {
class TypeRegistry;
}

namespace Velmont {

void RegisterPanelAndAudioTypes(engine::TypeRegistry& registry);

} // namespace Velmont

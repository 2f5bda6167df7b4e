/*
 * Registers the panel and audio types in one call, after making sure that the engine's scene types
 * are present. The strings are the names the registry knows the types by, so they are separate
 * from the C++ names and do not follow a rename of a class.
 */
#include "game/core/panel_audio_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_types.h"
#include "game/core/audio/audio_manager.h"
#include "game/core/audio/audio_player.h"
#include "game/core/audio/audio_player_by_list.h"
#include "game/core/audio/sound_type.h"
#include "game/core/ui/data_display_base.h"
#include "game/core/ui/interactable_tracking.h"
#include "game/core/ui/object_with_localized_string.h"
#include "game/core/ui/safe_area_adjuster.h"
#include "game/core/ui/string_with_localization.h"
#include "game/core/ui/ui_base.h"

namespace Velmont {

void RegisterPanelAndAudioTypes(engine::TypeRegistry& registry) {
    // Checking for Behaviour lets this run on a registry that another registration function has
    // already given the scene types.
    if (registry.Find<engine::Behaviour>() == nullptr)
        engine::RegisterSceneTypes(registry);

    registry.Register<UIBase>("UIBase");
    registry.Register<InteractableTracking>("InteractableTracking");
    registry.Register<SafeAreaAdjuster>("SafeAreaAdjuster");
    registry.Register<StringWithLocalization>("StringWithLocalization");
    registry.Register<TextWithLocalizedString>("TextWithLocalizedString");
    registry.Register<RichTextWithLocalizedString>("RichTextWithLocalizedString");
    registry.Register<DataDisplayBase>("DataDisplayBase");

    // An enum has its own registration call, unlike the classes around it.
    registry.RegisterEnum<SoundType>("SoundType");
    registry.Register<AudioManager>("AudioManager");
    registry.Register<AudioPlayer>("AudioPlayer");
    // The nested type is registered with a dot where C++ writes two colons, so a lookup by name
    // needs the dotted form.
    registry.Register<AudioPlayerByList::AudioWithName>("AudioPlayerByList.AudioWithName");
    registry.Register<AudioPlayerByList>("AudioPlayerByList");
}

} // namespace Velmont

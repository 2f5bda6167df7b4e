/*
 * Fills the caller's registry with the reflected types of the game in one pass: enumerations, then
 * stored records, then scene components and the groups that have their own registration functions.
 * It keeps no state of its own, and everything it adds goes into the registry passed in.
 */
#include "game/core/game_core_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_types.h"
#include "foundation/serialization/serialized_key_value_pair.h"
#include "game/core/common/customer_needs.h"
#include "game/core/common/game_enums.h"
#include "game/core/common/goods_item.h"
#include "game/core/components/skeleton_play_animation_sequence.h"
#include "game/core/config/combination_recipe.h"
#include "game/core/config_asset_types.h"
#include "game/core/game_manager_types.h"
#include "game/core/notify_analytics_types.h"
#include "game/core/panel_audio_types.h"
#include "game/core/save/battle_pass_season.h"
#include "game/core/save/expirable_boolean.h"
#include "game/core/save/inventory_shelf.h"
#include "game/core/save/item_batch.h"
#include "game/core/save/item_data.h"
#include "game/core/save/player_data.h"
#include "game/core/save/player_data_resource_pair.h"
#include "game/core/utility_component_types.h"

namespace Velmont {

void RegisterGameCoreTypes(engine::TypeRegistry& registry) {
    RegisterGameEnums(registry);
    // An enumeration nested in a class is registered under a dotted name, with "." in place of the
    // C++ "::".
    registry.RegisterEnum<PlayerData::MetaGameTutorial>("PlayerData.MetaGameTutorial");

    registry.Register<GoodsItem>("GoodsItem");
    registry.Register<CustomerNeeds>("CustomerNeeds");
    registry.Register<CombinationRecipe>("CombinationRecipe");
    registry.Register<ExpirableBoolean>("ExpirableBoolean");
    registry.Register<ItemBatch>("ItemBatch");
    registry.Register<GoodsItemBatch>("GoodsItemBatch");
    registry.Register<ItemData>("ItemData");
    registry.Register<InventoryShelf>("InventoryShelf");
    // The pair is a template, so its helper is given the names of both type arguments as text, in
    // the same order as the template arguments.
    Kestrov::EngineExtension::RegisterSerializedKeyValuePair<PlayerDataResources, double>(
        registry, "PlayerDataResources", "double");
    registry.Register<PlayerDataResourcePair>("PlayerDataResourcePair");
    registry.Register<BattlePassSeason>("BattlePassSeason");
    registry.Register<PlayerData>("PlayerData");
    // The scene types may already be in this registry. Behaviour stands for the whole set: if it
    // is found, the set is not registered a second time.
    if (registry.Find<engine::Behaviour>() == nullptr)
        engine::RegisterSceneTypes(registry);
    registry.Register<SkeletonPlayAnimationSequence::AnimationInfo>("SkeletonPlayAnimationSequence.AnimationInfo");
    registry.Register<SkeletonPlayAnimationSequence>("SkeletonPlayAnimationSequence");
    // The remaining groups receive the same registry, so a new group needs its call added here to
    // be registered by this function.
    RegisterPanelAndAudioTypes(registry);
    RegisterConfigAssetTypes(registry);
    RegisterNotifyAndAnalyticsTypes(registry);
    RegisterGameManagerTypes(registry);
    RegisterUtilityComponentTypes(registry);
}

} // namespace Velmont

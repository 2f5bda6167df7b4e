/*
 * Enters the game's configuration types in a type registry under the names that stored content
 * uses. The engine's own types go in first if they are absent, then the enumerations, the row
 * types and the assets that hold them. Only the two engine groups are looked up beforehand; the
 * game's types are registered without such a check.
 */
#include "game/core/config_asset_types.h"

#include "engine/assets/asset_types.h"
#include "engine/assets/config_asset.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_types.h"
#include "foundation/serialization/serialized_kvp.h"
#include "game/core/config/csv_configurable_database.h"
#include "game/core/config/draggable_misc_type.h"
#include "game/core/config/game_level_config.h"
#include "game/core/config/game_level_config_database.h"
#include "game/core/config/game_settings.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/config/goods_item_category.h"
#include "game/core/config/level_reward.h"
#include "game/core/config/power_up_info.h"
#include "game/core/config/random_event_info.h"
#include "game/core/config/tutorial_asset_reference.h"
#include "game/core/config/tutorial_info.h"
#include "game/core/save/settings_data.h"

namespace Velmont {

void RegisterConfigAssetTypes(engine::TypeRegistry& registry) {
    using namespace Velmont::Stockvale;
    using Catalogue = GoodsItemAssetDatabase;

    // Finding engine::Object is taken as proof that the whole scene group is present, so an app
    // that registered the group itself does not get it twice.
    if (registry.Find<engine::Object>() == nullptr)
        engine::RegisterSceneTypes(registry);
    // ConfigAsset stands for the asset group in the same way, and is looked up separately because
    // an app may have registered the scene types alone.
    if (registry.Find<engine::ConfigAsset>() == nullptr)
        engine::RegisterAssetTypes(registry);

    registry.RegisterEnum<GoodsItemCategory>("GoodsItemCategory").Flags();
    registry.RegisterEnum<DraggableMiscType>("DraggableMiscType").Flags();

    registry.Register<SettingsData>("SettingsData");
    registry.Register<TutorialAssetReference>("TutorialAssetReference");
    registry.Register<TutorialInfo>("TutorialInfo");
    registry.Register<PowerUpInfo>("PowerUpInfo");

    Kestrov::CoreExtension::RegisterSerializedKVP<double, engine::Ref<engine::Sprite>>(registry, "double", "Sprite");
    // The nested row types carry the catalogue's name as a prefix. This keeps
    // GoodsItemAssetDatabase.PowerUpInfo apart from the separate PowerUpInfo registered above.
    registry.Register<Catalogue::GoodsItemCSV>("GoodsItemAssetDatabase.GoodsItemCSV");
    registry.Register<Catalogue::GoodsItemInfo>("GoodsItemAssetDatabase.GoodsItemInfo");
    registry.Register<Catalogue::PaymentInfo>("GoodsItemAssetDatabase.PaymentInfo");
    registry.Register<Catalogue::PowerUpInfo>("GoodsItemAssetDatabase.PowerUpInfo");
    registry.Register<Catalogue::MiscItemInfo>("GoodsItemAssetDatabase.MiscItemInfo");
    registry.Register<Catalogue::BagTypeInfo>("GoodsItemAssetDatabase.BagTypeInfo");
    registry.Register<Catalogue::CustomerMoodInfo>("GoodsItemAssetDatabase.CustomerMoodInfo");
    // Registered as an asset type rather than a plain record, so that content can name it as a
    // "$type".
    engine::RegisterAssetType<Catalogue>(registry, "GoodsItemAssetDatabase");

    registry.Register<GameLevelConfig>("GameLevelConfig");
    registry.Register<LevelReward>("LevelReward");
    registry.Register<RandomEventInfo>("RandomEventInfo");
    engine::RegisterAssetType<CSVConfigurableDatabase>(registry, "CSVConfigurableDatabase");
    // The template instance is a type of its own, so it needs a name distinct from the plain
    // CSVConfigurableDatabase; the name spells out its row type.
    engine::RegisterAssetType<CSVConfigurableDatabaseT<GameLevelConfig>>(registry,
                                                                         "CSVConfigurableDatabase<GameLevelConfig>");
    engine::RegisterAssetType<GameLevelConfigDatabase>(registry, "GameLevelConfigDatabase");

    engine::RegisterAssetType<GameSettings>(registry, "GameSettings");
}

} // namespace Velmont

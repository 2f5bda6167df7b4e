/*
 * Sets up a test world with the game's types, a separate data folder and content built on demand.
 * SetUp redirects the data folder, RegisterTypes registers the component types, and the helpers
 * then create the catalogue, sprites and physics objects. The fixture owns the settings, catalogue
 * and sprites and gives out Refs to them, so such a Ref must not be used after TearDown.
 */
#include "game/store_day/store_day_test_fixture.h"

#include "engine/anim/anim_types.h"
#include "engine/audio/audio_types.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_testing.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/services/data_folder.h"
#include "engine/services/localization.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "game/core/config/game_settings.h"
#include "game/core/game_core_types.h"
#include "game/core/manager/game_manager.h"
#include "game/store_day/store_day_types.h"

namespace Velmont::Stockvale::testing {

void TestReceiver::Reflect(engine::TypeBuilder<TestReceiver>& type) {
    type.Base<ItemDragReceiver>().Field("refuse", &TestReceiver::refuse);
}

StoreDayTest::StoreDayTest() = default;
StoreDayTest::~StoreDayTest() = default;

void StoreDayTest::SetUp() {
    WorldFixture::SetUp();
    // Nothing of a test may reach the player's own data folder.
    engine::DataFolder::SetPathForTesting(dataFolder() / "data");
}

void StoreDayTest::TearDown() {
    // The world goes first because its game manager refers to the settings; these refer to the
    // catalogue, whose rows refer to the sprites, and the resets follow that order.
    EndWorld();
    _settings.reset();
    _catalogue.reset();
    _sprites.clear();
    engine::DataFolder::ResetForTesting();
    WorldFixture::TearDown();
}

GoodsItemAssetDatabase& StoreDayTest::Catalogue() {
    // Built on the first call and reused after that, so rows from several AddGoodsRow calls gather
    // in one catalogue.
    if (_catalogue == nullptr) {
        _catalogue = engine::Object::New<GoodsItemAssetDatabase>();
        _settings = engine::Object::New<GameSettings>();
        GameSettings::Init();
        _settings->SetItemRenderDatabase(engine::Ref<GoodsItemAssetDatabase>(_catalogue.get()));
        const engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("Game Manager");
        // Inactive while the component is added, so the manager already has its settings asset
        // when it becomes active.
        object->SetActive(false);
        object->AddComponent<GameManager>()->SetGameSettingsAsset(engine::Ref<GameSettings>(_settings.get()));
        object->SetActive(true);
    }
    return *_catalogue;
}

engine::Ref<engine::Sprite> StoreDayTest::NewSprite(const std::string& name) {
    // The vector holds pointers, so its growth moves them but not the sprites, and Refs given out
    // earlier stay good.
    _sprites.push_back(engine::Sprite::Create({}, engine::Rect(0, 0, 100, 100), engine::Vector2(0.5f, 0.5f)));
    _sprites.back()->SetName(name);
    return engine::Ref<engine::Sprite>(_sprites.back().get());
}

GoodsItemAssetDatabase::GoodsItemInfo& StoreDayTest::AddGoodsRow(const GoodsItem& goods, bool hasPriceTag, bool packed,
                                                                 bool spoiled, std::int32_t levelUnlock) {
    GoodsItemAssetDatabase::GoodsItemInfo row;
    row.SetItem(goods);
    row.SetItemName(goods.ItemType());
    row.SetItemSpriteName(goods.ItemType());
    // Goods of type "Apple" get a sprite named "Apple plain" and, when asked, "Apple packed" and
    // "Apple spoiled".
    row.SetSprite(NewSprite(goods.ItemType() + " plain"));
    if (packed)
        row.SetItemPackedSprite(NewSprite(goods.ItemType() + " packed"));
    if (spoiled)
        row.SetItemRottenSprite(NewSprite(goods.ItemType() + " spoiled"));
    row.SetHasPriceTag(hasPriceTag);
    row.SetLevelUnlock(levelUnlock);
    row.SetI(1);
    row.SetRank(1);
    Catalogue().ListGoodsItemDisplayInfo().push_back(row);
    // Refers to the stored copy, not the local row, so edits reach the catalogue. Do not rely on
    // it after adding another row, as the list may move its elements.
    return Catalogue().ListGoodsItemDisplayInfo().back();
}

void StoreDayTest::RegisterTypes(engine::TypeRegistry& registry) {
    WorldFixture::RegisterTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAnimTypes(registry);
    engine::RegisterAudioTypes(registry);
    engine::RegisterLocalizationTypes(registry);
    Kestrov::RegisterFoundationTypes(registry);
    RegisterGameCoreTypes(registry);
    RegisterStoreDayTypes(registry);
    registry.Register<TestReceiver>("TestReceiver");
}

engine::Ref<engine::SceneObject> StoreDayTest::MakeBodyObject(const std::string& name, const engine::Vector3& position,
                                                              float size) {
    const engine::Ref<engine::SceneObject> object = engine::SceneObject::Create(name);
    // Left inactive so that MakeItem can add the item and hand it the body before anything is
    // enabled.
    object->SetActive(false);
    object->transform().SetPosition(position);
    const engine::Ref<engine::Rigidbody2D> body = object->AddComponent<engine::Rigidbody2D>();
    // Gravity and contacts do not move a kinematic body, so the item stays where the test puts it.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    const engine::Ref<engine::BoxCollider2D> box = object->AddComponent<engine::BoxCollider2D>();
    box->SetSize(engine::Vector2(size, size));
    box->SetIsTrigger(true);
    return object;
}

void StoreDayTest::Touch(const engine::Component& a, const engine::Component& b) {
    // Both objects must have a collider, since both results are dereferenced.
    engine::testing::BeginContact2D(*a.GetComponent<engine::Collider2D>(), *b.GetComponent<engine::Collider2D>());
}

void StoreDayTest::Untouch(const engine::Component& a, const engine::Component& b) {
    engine::testing::EndContact2D(*a.GetComponent<engine::Collider2D>(), *b.GetComponent<engine::Collider2D>());
}

} // namespace Velmont::Stockvale::testing

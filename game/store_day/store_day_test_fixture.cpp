#include "game/store_day/store_day_test_fixture.h"

#include "engine/anim/anim_types.h"
#include "engine/audio/audio_types.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_testing.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/services/localization.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "game/core/game_core_types.h"
#include "game/store_day/store_day_types.h"

namespace Velmont::Stockvale::testing {

void TestReceiver::Reflect(engine::TypeBuilder<TestReceiver>& type) {
    type.Base<ItemDragReceiver>().Field("refuse", &TestReceiver::refuse);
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
    object->SetActive(false);
    object->transform().SetPosition(position);
    const engine::Ref<engine::Rigidbody2D> body = object->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    const engine::Ref<engine::BoxCollider2D> box = object->AddComponent<engine::BoxCollider2D>();
    box->SetSize(engine::Vector2(size, size));
    box->SetIsTrigger(true);
    return object;
}

void StoreDayTest::Touch(const engine::Component& a, const engine::Component& b) {
    engine::testing::BeginContact2D(*a.GetComponent<engine::Collider2D>(), *b.GetComponent<engine::Collider2D>());
}

void StoreDayTest::Untouch(const engine::Component& a, const engine::Component& b) {
    engine::testing::EndContact2D(*a.GetComponent<engine::Collider2D>(), *b.GetComponent<engine::Collider2D>());
}

} // namespace Velmont::Stockvale::testing

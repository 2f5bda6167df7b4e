/*
 * Dresses an already built station with pictures, without touching its colliders or receivers. A
 * short picture name becomes an asset key, the asset store loads the sprite, and AddSpriteArt
 * hangs it on a new child, scaled and sorted. Bag pictures go on the templates' skins instead, so
 * they follow the skin's scaling. PlaceholderSprite stands apart: it only looks a sprite up and
 * leaves the placing to its caller.
 */
#include "game/store_day/station/checkout_station_art.h"

#include "engine/assets/asset_store.h"
#include "engine/assets/picture_file.h"
#include "engine/assets/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_conveyor_belt.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"
#include "game/store_day/station/item_receiver_trash_can.h"

#include <filesystem>
#include <string>

namespace Velmont::Stockvale {

namespace {

using engine::Vector2;
using engine::Vector3;

// Sorting orders: the counter under the pieces (goods and bags draw above both).
constexpr int kCounterOrder = -20;
constexpr int kPieceOrder = -10;
// Between the pieces and the bags: customers cover the cash register, while a bag at order 5 still
// shows in front of them.
constexpr int kCustomerOrder = -5;
constexpr int kBagOrder = 5;

void AddArt(engine::Transform& parent, const std::string& key, const Vector3& localPosition, const Vector2& size,
            int order) {
    // A sprite that cannot be loaded adds nothing; the store has logged why.
    AddSpriteArt(parent, engine::AssetStore::Main().Load<engine::Sprite>(key), localPosition, size, order);
}

// Takes a bare name, so "belt" loads "sprites/art/belt.png". A string literal selects this
// overload; a full key must be passed as a std::string, or the folder and extension would be added
// a second time.
void AddArt(engine::Transform& parent, const char* picture, const Vector3& localPosition, const Vector2& size,
            int order) {
    AddArt(parent, std::string("sprites/art/") + picture + ".png", localPosition, size, order);
}

void AddBagArt(const engine::Ref<DraggableBag>& bag, const char* sprite) {
    if (!bag)
        return;
    // The bag's own transform is the fallback for a bag without a receiver or a skin. The picture
    // then still shows but does not shrink when the bag is carried.
    engine::Transform* skin = &bag->transform();
    if (const engine::Ref<ItemReceiver_Bag> receiver = bag->sceneObject().GetComponent<ItemReceiver_Bag>();
        receiver && receiver->SkinTransform())
        skin = &*receiver->SkinTransform();
    // The catalogue's bag picture (a PAM atlas: it loads headless too).
    AddArt(*skin, std::string("sprites/bags/") + sprite + ".sprite.json", Vector3(), Vector2(1.0f, 1.0f), kBagOrder);
}

} // namespace

engine::Ref<engine::SpriteRenderer> AddSpriteArt(engine::Transform& parent, const engine::Ref<engine::Sprite>& sprite,
                                                 const Vector3& localPosition, const Vector2& size, int order) {
    if (!sprite)
        return {};
    // Created only once the sprite is known to be set, so a failed load leaves no empty child
    // behind. Each call adds another child; earlier art is not replaced.
    const engine::Ref<engine::SceneObject> art = engine::SceneObject::Create("Art", parent);
    art->transform().SetLocalPosition(localPosition);
    // The scale is the wanted size over the sprite's own size, per axis: a 2 by 4 sprite asked to
    // fill 1 by 1 gets (0.5, 0.25), so proportions are not kept. A sprite with a zero extent keeps
    // its scale of one, which avoids a division by zero.
    const Vector2 units = sprite->boundsSize();
    if (units.x > 0.0f && units.y > 0.0f)
        art->transform().SetLocalScale(Vector3(size.x / units.x, size.y / units.y, 1.0f));
    const engine::Ref<engine::SpriteRenderer> renderer = art->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSortingOrder(order);
    return renderer;
}

void AddPlaceholderArt(engine::Transform& parent, const std::string& picture, const Vector2& size, int order) {
    AddArt(parent, "sprites/art/" + picture + ".png", Vector3(), size, order);
}

engine::Ref<engine::Sprite> PlaceholderSprite(const std::string& name) {
    engine::AssetStore& store = engine::AssetStore::Main();
    const std::string key = "sprites/art/" + name + ".png";
    // With an error code the file check does not throw; a path that cannot be examined counts as
    // absent. Checking before loading also spares the log a failed load for content that has no
    // such picture.
    std::error_code error;
    if (!engine::HasPngDecoder() || !std::filesystem::is_regular_file(store.ContentRoot() / key, error))
        return {};
    return store.Load<engine::Sprite>(key);
}

// The customer must be set. The picture is raised by 0.1 and so spans y from -0.65 to 0.85 around
// the customer's origin.
void AddCustomerArt(const engine::Ref<Customer>& customer) {
    AddArt(customer->transform(), "customer_1", Vector3(0.0f, 0.1f, 0.0f), Vector2(1.0f, 1.5f), kCustomerOrder);
}

void AddCashRegisterArt(const engine::Ref<ItemReceiver_Cashier>& cashier) {
    if (cashier)
        AddArt(cashier->transform(), "cash_register", Vector3(), Vector2(1.2f, 0.8f), kPieceOrder);
}

// The station must be complete, since its pieces are used unchecked.
void AddCheckoutStationArt(const CheckoutStation& station) {
    const engine::Ref<engine::SceneObject> counter = engine::SceneObject::Create("Counter");
    // Covers x from -7 to 7 and y from -3 to 2, which is enough to lie behind every piece in the
    // layout.
    AddArt(counter->transform(), "counter", Vector3(0.0f, -0.5f, 0.0f), Vector2(14.0f, 5.0f), kCounterOrder);
    // The sizes from here on repeat the trigger boxes in BuildCheckoutStation; resize both
    // together, or players will see a different area from the one that reacts.
    AddArt(station.belt->transform(), "belt", Vector3(), Vector2(1.0f, 2.0f), kPieceOrder);
    AddArt(station.scale->transform(), "scale", Vector3(), Vector2(1.0f, 1.0f), kPieceOrder);
    AddArt(station.scanner->transform(), "scanner", Vector3(), Vector2(0.8f, 0.8f), kPieceOrder);
    AddArt(station.trashCan->transform(), "trash_can", Vector3(), Vector2(1.0f, 1.0f), kPieceOrder);
    AddArt(station.bagHolder->transform(), "bag_holder", Vector3(), Vector2(1.5f, 1.5f), kPieceOrder);
    AddArt(station.bagSlots->transform(), "bag_slots", Vector3(), Vector2(2.0f, 1.0f), kPieceOrder);
    // The art goes on the templates, so it has to be added before bags are made from them.
    AddBagArt(station.bagSlots->BagTemplate(), "plastic");
    AddBagArt(station.bagSlots->PaperBagTemplate(), "paper");
}

} // namespace Velmont::Stockvale

/*
 * Assembles the checkout station piece by piece and returns references to the parts later code
 * needs. Each receiver starts as an inactive object with a trigger box, gets its component and
 * marker children, is validated and is activated last, so it never runs half wired. The two bag
 * templates are built separately and handed to the bag slots, which dispense from them. The camera
 * areas come before the camera control that refers to them, and the item mover comes last because
 * it needs the finished camera.
 */
#include "game/store_day/station/checkout_station.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_graph.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/store_day/camera/camera_area.h"
#include "game/store_day/camera/camera_control.h"
#include "game/store_day/drag/item_mover.h"
#include "game/store_day/drag/item_trigger.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_conveyor_belt.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"
#include "game/store_day/station/item_receiver_trash_can.h"

#include <string>
#include <utility>

namespace Velmont::Stockvale {

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// As a trigger the box reports overlaps without pushing anything away, so goods can lie on top of
// a piece or slide across it.
void AddTriggerBox(SceneObject& object, const Vector2& size) {
    const Ref<engine::BoxCollider2D> box = object.AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
}

// An inactive object with a trigger box, activated by the caller once its components are wired.
Ref<SceneObject> MakeArea(const std::string& name, const Vector3& position, const Vector2& size,
                          engine::Transform* parent = nullptr) {
    const Ref<SceneObject> object = parent != nullptr ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
    object->SetActive(false);
    // This is a world position even when a parent is given, so sensor positions are written in the
    // same coordinates as the belt. The stop sensor at y = -0.9 under a belt at y = 0 ends up 0.9
    // below the belt's centre.
    object->transform().SetPosition(position);
    AddTriggerBox(*object, size);
    return object;
}

// A bare marker without a collider. Unlike MakeArea it takes a position relative to the parent, so
// callers that start from world coordinates must subtract the parent's position first.
Ref<engine::Transform> MakePoint(const std::string& name, engine::Transform& parent, const Vector3& localPosition,
                                 const Vector3& localScale = Vector3::one) {
    const Ref<SceneObject> object = SceneObject::Create(name, parent);
    object->transform().SetLocalPosition(localPosition);
    object->transform().SetLocalScale(localScale);
    return Ref<engine::Transform>(object->transform());
}

// Both spawn states lead back to Idle, but no transition leads out of Idle, so a dispensing
// animation has to be started by its state name.
engine::AnimatorGraph DispenserGraph() {
    engine::AnimatorGraph graph;
    engine::AnimatorLayerDef layer;
    layer.name = "Base Layer";
    layer.defaultState = "Idle";
    for (const char* state :
         {"Idle", CheckoutStationLayout::kSpawnBagState, CheckoutStationLayout::kSpawnPaperBagState})
        layer.states.push_back({state, 0.5f, 1.0f});
    for (const char* state : {CheckoutStationLayout::kSpawnBagState, CheckoutStationLayout::kSpawnPaperBagState})
        layer.transitions.push_back({state, "Idle", {}, 1.0f});
    graph.layers.push_back(std::move(layer));
    return graph;
}

// Bounds takes a full size, so the half size is doubled: (10, 6) becomes 20 by 12. The bounds are
// centred on the object, which makes the gameplay area span x from -10 to 10 and the sort area x
// from 20 to 40.
Ref<CameraArea> MakeCameraArea(const std::string& name, const Vector3& position, const Vector3& halfSize) {
    const Ref<SceneObject> object = SceneObject::Create(name);
    object->transform().SetPosition(position);
    const Ref<CameraArea> area = object->AddComponent<CameraArea>();
    area->SetLocalArea(engine::Bounds(Vector3(), halfSize * 2.0f));
    return area;
}

} // namespace

Ref<DraggableBag> BuildBagTemplate(BagType type) {
    const Ref<SceneObject> object =
        SceneObject::CreateTemplate(type == BagType::PaperBag ? "Paper Bag" : "Plastic Bag");
    const Ref<engine::Rigidbody2D> body = object->AddComponent<engine::Rigidbody2D>();
    // A kinematic body is moved through its transform and ignores gravity and forces, so a bag
    // stays where it is put.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    AddTriggerBox(*object, Vector2(1.0f, 1.0f));
    // The skin is a separate child because ItemReceiver_Bag::Update scales it. Scaling the root
    // instead would also shrink the trigger box and the goods stored in the bag.
    const Ref<engine::Transform> skin = MakePoint("Skin", object->transform(), Vector3());
    const Ref<ItemReceiver_Bag> bag = object->AddComponent<ItemReceiver_Bag>();
    const Ref<DraggableBag> handle = object->AddComponent<DraggableBag>();
    bag->SetBagType(type);
    bag->SetSkinTransform(skin);
    // Must be set before the bag is validated: ItemReceiver_Bag::OnValidate makes the bag known to
    // its handle through this reference and skips that step when it is unset.
    bag->SetDraggableFeature(handle);
    bag->SetInnerColliderRadius(0.5f);
    bag->SetRigidBody2DComponent(body);
    handle->SetRigidBody2DComponent(body);
    handle->Validate(); // its colliders and its bag
    bag->Validate();
    return handle;
}

CheckoutStation BuildCheckoutStation() {
    namespace L = CheckoutStationLayout;
    CheckoutStation station;

    const Ref<SceneObject> beltObject = MakeArea("Conveyor Belt", Vector3(L::kBeltX, 0.0f, 0.0f), Vector2(1.0f, 2.0f));
    station.belt = beltObject->AddComponent<ItemReceiver_ConveyorBelt>();
    // Half the diagonal of the 1 by 2 box is about 1.12, so a radius of 1.2 around the centre
    // covers the corners as well as the two ends.
    station.belt->SetInnerColliderRadius(1.2f);
    station.belt->SetItemStartPos(
        MakePoint("Start Area", beltObject->transform(), Vector3(0.0f, 0.7f, 0.0f), Vector3(0.6f, 0.2f, 1.0f)));
    const Ref<SceneObject> stop =
        MakeArea("Stop Sensor", Vector3(L::kBeltX, -0.9f, 0.0f), Vector2(0.8f, 0.4f), &beltObject->transform());
    station.belt->SetItemStopPosition(stop->AddComponent<ItemTrigger>());
    // Spans y from 0.5 to 0.9 and so surrounds the start area centred at y = 0.7. Goods just
    // placed there touch this sensor and block the belt until they have moved on.
    const Ref<SceneObject> full =
        MakeArea("Full Sensor", Vector3(L::kBeltX, 0.7f, 0.0f), Vector2(0.8f, 0.4f), &beltObject->transform());
    station.belt->SetItemFullTrigger(full->AddComponent<ItemTrigger>());
    // The sensors are switched on while the belt above them is still inactive, so they start
    // together with it. Without their own activation they would stay off when the belt is
    // activated.
    stop->SetActive(true);
    full->SetActive(true);
    station.belt->Validate();
    beltObject->SetActive(true);

    const Ref<SceneObject> scaleObject = MakeArea("Scale", L::kScale, Vector2(1.0f, 1.0f));
    station.scale = scaleObject->AddComponent<ItemReceiver_Scale>();
    // Relative to the scale, so goods rest at (-1, 1.6) in the world, slightly above its centre.
    station.scale->SetItemHoldingPosition(
        MakePoint("Holding Position", scaleObject->transform(), Vector3(0.0f, 0.1f, 0.0f)));
    station.scale->Validate();
    scaleObject->SetActive(true);

    const Ref<SceneObject> scannerObject = MakeArea("Price Tag Scanner", L::kScanner, Vector2(0.8f, 0.8f));
    station.scanner = scannerObject->AddComponent<ItemReceiver_PriceTagScanner>();
    station.scanner->Validate();
    scannerObject->SetActive(true);

    const Ref<SceneObject> trashObject = MakeArea("Trash Can", L::kTrashCan, Vector2(1.0f, 1.0f));
    station.trashCan = trashObject->AddComponent<ItemReceiver_TrashCan>();
    station.trashCan->Validate();
    trashObject->SetActive(true);

    const Ref<SceneObject> holderObject = MakeArea("Bag Holder", L::kBagHolder, Vector2(1.5f, 1.5f));
    station.bagHolder = holderObject->AddComponent<ItemReceiver_BagHolder>();
    // The holder's box is 1.5 wide and a bag's is 1, so a bag at this centre leaves a margin of
    // 0.25 on each side for dropping.
    station.bagHolder->SetBagCenterPosition(MakePoint("Bag Center", holderObject->transform(), Vector3()));
    station.bagHolder->Validate();
    holderObject->SetActive(true);

    // The box spans x from 3 to 5, with the plastic slot at 3.5 in its left half and the paper
    // slot at 4.5 in its right half.
    const Ref<SceneObject> slotsObject = MakeArea("Bag Slots", L::kBagSlots, Vector2(2.0f, 1.0f));
    const Ref<engine::Animator> animator = slotsObject->AddComponent<engine::Animator>();
    animator->SetGraph(DispenserGraph());
    station.bagSlots = slotsObject->AddComponent<BagSlots>();
    station.bagSlots->SetBagSlotAnimator(animator);
    // These names must match states in DispenserGraph; both sides use the same layout constants to
    // stay in step.
    station.bagSlots->SetAnimNames(L::kSpawnBagState, L::kSpawnPaperBagState);
    station.bagSlots->SetBagTemplate(BuildBagTemplate(BagType::Plastic));
    station.bagSlots->SetPaperBagTemplate(BuildBagTemplate(BagType::PaperBag));
    for (const auto& [type, position] :
         {std::pair{BagType::Plastic, L::kPlasticSlot}, std::pair{BagType::PaperBag, L::kPaperSlot}}) {
        BagSlots::BagTypeInfo slot;
        slot.SetBagType(type);
        // The layout gives slots in world coordinates and MakePoint wants local ones. Plastic
        // becomes 3.5 - 4 = -0.5 and paper 4.5 - 4 = 0.5.
        slot.SetPosition(MakePoint(type == BagType::Plastic ? "Plastic Slot" : "Paper Slot", slotsObject->transform(),
                                   position - L::kBagSlots));
        station.bagSlots->ListBagPosition().push_back(std::move(slot));
    }
    station.bagSlots->Validate();
    slotsObject->SetActive(true);

    station.gameplayArea = MakeCameraArea("Gameplay Area", L::kGameplayArea, L::kGameplayAreaHalfSize);
    station.sortArea = MakeCameraArea("Sort Area", L::kSortArea, L::kSortAreaHalfSize);
    const Ref<SceneObject> cameraObject = SceneObject::Create("Main Camera");
    // Kept inactive until the tag, the projection and both areas are set, so the camera first runs
    // fully configured.
    cameraObject->SetActive(false);
    cameraObject->SetTag(std::string(engine::Camera::kMainCameraTag));
    const Ref<engine::Camera> camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // With the aspect below, the view's half width is 5 * 16 / 9, about 8.9. Inside the 10 by 6
    // gameplay area that leaves the centre about 1.1 of travel sideways and 1 up or down; a larger
    // size would soon outgrow the area.
    camera->SetOrthographicSize(L::kCameraSize);
    camera->SetAspect(L::kCameraAspect);
    station.cameraControl = cameraObject->AddComponent<CameraControl>();
    station.cameraControl->Validate();
    station.cameraControl->SetGameplayArea(station.gameplayArea);
    station.cameraControl->SetSortArea(station.sortArea);
    cameraObject->SetActive(true);

    // The one reader of the pointer during the day; no HUD yet.
    station.itemMover = SceneObject::Create("Item Mover")->AddComponent<ItemMover>();
    station.itemMover->SetCameraMover(camera);
    return station;
}

} // namespace Velmont::Stockvale

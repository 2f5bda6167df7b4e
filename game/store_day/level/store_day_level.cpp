/*
 * Builds the store day's level in code: templates for customers, goods, payments and receipts,
 * then the cash register and the level controller that use them. BuildStoreDayLevel is the entry
 * point and takes a finished CheckoutStation, whose parts it hands to the level. The register
 * comes first because the level is given a reference to it. Both are assembled on an inactive
 * object, validated and only then activated, so neither component is live while half wired.
 * Positions, speed and state names come from StoreDayLevelLayout; box sizes and local offsets are
 * set here.
 */
#include "game/store_day/level/store_day_level.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_graph.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "foundation/scene/motion_tracker.h"
#include "foundation/scene/reference_mapper.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/item_receiver_customer.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_misc.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/item_receiver_cashier.h"

#include <string>

namespace Velmont::Stockvale {

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
namespace L = StoreDayLevelLayout;

// As a trigger the box detects overlap without blocking or pushing, so items can pass over
// receivers.
void AddTriggerBox(SceneObject& object, const Vector2& size) {
    const Ref<engine::BoxCollider2D> box = object.AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
}

Ref<engine::Transform> MakePoint(const std::string& name, engine::Transform* parent, const Vector3& position) {
    const Ref<SceneObject> object = parent != nullptr ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
    // With a parent the position is an offset, without one a world position: "Changes" at 0.6
    // under the register at (0, 2.6) ends up at (0.6, 2.6), while "Customer Wait" is put straight
    // at (-3, 6).
    if (parent != nullptr)
        object->transform().SetLocalPosition(position);
    else
        object->transform().SetPosition(position);
    return Ref<engine::Transform>(object->transform());
}

// A template object with a kinematic body and a trigger box: how every draggable item is made.
template <class T>
Ref<T> MakeItemTemplate(const std::string& name, float size) {
    const Ref<SceneObject> object = SceneObject::CreateTemplate(name);
    const Ref<engine::Rigidbody2D> body = object->AddComponent<engine::Rigidbody2D>();
    // A kinematic body is not moved by gravity or collisions; its position is set by code.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    AddTriggerBox(*object, Vector2(size, size));
    const Ref<T> item = object->AddComponent<T>();
    item->SetRigidBody2DComponent(body);
    // The item shows the catalogue's picture of what it is, set when it is set up; above the station.
    const Ref<SceneObject> picture = SceneObject::Create("Picture", object->transform());
    const Ref<engine::SpriteRenderer> renderer = picture->AddComponent<engine::SpriteRenderer>();
    renderer->SetSortingOrder(L::kItemSortingOrder);
    item->SetItemSpriteRenderer(renderer);
    return item;
}

// The graph holds three states and no transitions: it starts in Idle, and nothing in it leads to
// another state, so code has to play the walking states by name.
engine::AnimatorGraph CustomerGraph() {
    engine::AnimatorGraph graph;
    engine::AnimatorLayerDef layer;
    layer.name = "Base Layer";
    layer.defaultState = L::kIdleState;
    for (const char* state : {L::kIdleState, L::kWalkState, L::kWalkVerticalState})
        layer.states.push_back({state, 1.0f, 1.0f});
    graph.layers.push_back(std::move(layer));
    return graph;
}

// The name is the only link to the animator, so it must match a state that CustomerGraph adds.
AnimationInfo Animation(const char* name) {
    AnimationInfo info;
    info.SetName(name);
    return info;
}

Ref<Kestrov::Utilities::ReferenceMapper> BuildTipsTextTemplate() {
    const Ref<SceneObject> object = SceneObject::CreateTemplate("Tips Text");
    const Ref<SceneObject> label = SceneObject::Create("Text", object->transform());
    const Ref<engine::Text> text = label->AddComponent<engine::Text>();
    const Ref<Kestrov::Utilities::ReferenceMapper> mapper = object->AddComponent<Kestrov::Utilities::ReferenceMapper>();
    // The mapper on the root gives out the label by the key "Text", so code using the template
    // need not know where the label sits in the hierarchy.
    mapper->AddReferenceObject(text, "Text");
    return mapper;
}

} // namespace

Ref<Customer> BuildCustomerTemplate() {
    const Ref<SceneObject> object = SceneObject::CreateTemplate("Customer");
    const Ref<engine::Animator> animator = object->AddComponent<engine::Animator>();
    animator->SetGraph(CustomerGraph());
    const Ref<Kestrov::Utilities::MotionTracker> tracker = object->AddComponent<Kestrov::Utilities::MotionTracker>();
    const Ref<Customer> customer = object->AddComponent<Customer>();
    customer->SetAnimator(animator);
    customer->SetMotionTracker(tracker);
    // The first walk, from the start point at y 12 to the wait point at y 6, takes 1.5 seconds at
    // this speed.
    customer->SetSpeed(L::kCustomerSpeed);
    customer->AnimationsCollection().IdleAnimations().push_back(Animation(L::kIdleState));
    customer->AnimationsCollection().WalkHorizontalAnimations().push_back(Animation(L::kWalkState));
    customer->AnimationsCollection().WalkVerticalAnimations().push_back(Animation(L::kWalkVerticalState));
    customer->SetMiscItems(DraggableMiscType::Receipt);
    customer->SetCanvasMiniTextTemplate(BuildTipsTextTemplate());

    // The cart is a child, so its trigger area travels with the customer. At the checkout point
    // (-3, 3.5) its centre is at (-3, 2.7) and the box covers y from 2.1 to 3.3.
    const Ref<SceneObject> cartObject = SceneObject::Create("Cart And Wallet", object->transform());
    cartObject->transform().SetLocalPosition(Vector3(0.0f, -0.8f, 0.0f));
    AddTriggerBox(*cartObject, Vector2(1.2f, 1.2f));
    const Ref<ItemReceiver_Customer> cart = cartObject->AddComponent<ItemReceiver_Customer>();
    cart->SetHostCustomer(customer);
    cart->SetItemHolderPosition(MakePoint("Item Holder", &cartObject->transform(), Vector3()));
    // Comes after the host and the holder point are set, so that validation sees the finished
    // references.
    cart->Validate();
    customer->SetCartSkins(MakePoint("Cart Skin", &cartObject->transform(), Vector3()));
    // With the customer at the cash register point (1.5, 3.5), payments come out at (2.1, 2.7).
    customer->SetPaymentOutput(MakePoint("Payment Output", &object->transform(), Vector3(0.6f, -0.8f, 0.0f)));
    return customer;
}

Ref<DraggableGoods> BuildGoodsTemplate() {
    return MakeItemTemplate<DraggableGoods>("Goods", 0.3f);
}

Ref<DraggablePayment> BuildPaymentTemplate() {
    return MakeItemTemplate<DraggablePayment>("Payment", 0.3f);
}

Ref<DraggableMisc> BuildReceiptTemplate() {
    return MakeItemTemplate<DraggableMisc>("Receipt", 0.3f);
}

StoreDayLevel BuildStoreDayLevel(const CheckoutStation& station) {
    StoreDayLevel built;

    const Ref<SceneObject> cashierObject = SceneObject::Create("Cash Register");
    // Kept inactive until the templates and points below are set and validated.
    cashierObject->SetActive(false);
    cashierObject->transform().SetPosition(L::kCashier);
    AddTriggerBox(*cashierObject, Vector2(0.8f, 0.8f));
    built.cashier = cashierObject->AddComponent<ItemReceiver_Cashier>();
    built.cashier->SetPaymentTemplate(BuildPaymentTemplate());
    built.cashier->SetMiscItemTemplate(BuildReceiptTemplate());
    built.cashier->SetChangesPosition(MakePoint("Changes", &cashierObject->transform(), Vector3(0.6f, 0.0f, 0.0f)));
    built.cashier->SetReceiptPosition(MakePoint("Receipt", &cashierObject->transform(), Vector3(-0.6f, 0.0f, 0.0f)));
    built.cashier->Validate();
    cashierObject->SetActive(true);

    const Ref<SceneObject> levelObject = SceneObject::Create("Game Level");
    // Inactive for the same reason as the register: the level has many references, and none may be
    // missing when it becomes active.
    levelObject->SetActive(false);
    built.level = levelObject->AddComponent<GameLevel>();
    GameLevel& level = *built.level;
    level.SetCustomerStartPos(MakePoint("Customer Start", nullptr, L::kCustomerStart));
    level.SetCustomerWaitPos(MakePoint("Customer Wait", nullptr, L::kCustomerWait));
    level.SetCustomerCheckoutPos(MakePoint("Customer Checkout", nullptr, L::kCustomerCheckout));
    level.SetCustomerCashierPos(MakePoint("Customer Cashier", nullptr, L::kCustomerCashier));
    level.SetCustomerFinishPos(MakePoint("Customer Finish", nullptr, L::kCustomerFinish));
    level.SetCashier(built.cashier);
    level.SetBagSlot(station.bagSlots);
    level.SetScanner(station.scanner);
    level.SetScale(station.scale);
    level.SetConveyorBelt(station.belt);
    level.SetTrashCan(station.trashCan);
    level.ListCustomerTemplates().push_back(BuildCustomerTemplate());
    // A second payment template, separate from the register's, so a change made to one does not
    // reach the other.
    level.SetPaymentTemplate(BuildPaymentTemplate());
    level.SetGoodsItemTemplate(BuildGoodsTemplate());
    level.Validate();
    levelObject->SetActive(true);
    return built;
}

} // namespace Velmont::Stockvale

/*
 * Decides when each gameplay hint applies and plays it as a coroutine. Finder methods look up the
 * live item and its receiver; IsRunnable combines them, and RunRoutine keeps calling them while
 * the hand moves, so a hint follows the current state of the counter instead of remembered
 * objects. Most drag hints share one glide loop, while the bag and warning hints tap in place. The
 * timer and satisfaction explanations differ: they slow the game, focus a HUD element and wait for
 * a tap delivered through nextAction. That callback points into the running coroutine, so it has
 * to be cleared when the step closes.
 */
#include "game/screens/tutorials/tutorial_hint_steps.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/widgets/slider.h"
#include "foundation/math/vector_utilities.h"
#include "game/core/config/draggable_misc_type.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/customer_ui.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/item_receiver_customer.h"
#include "game/store_day/customers/npc.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_misc.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"
#include "game/store_day/station/item_receiver_trash_can.h"

#include <algorithm>
#include <utility>

namespace Velmont::Stockvale {

namespace {

using ObjectFunc = TutorialActions::ObjectFunc;

constexpr float kGlideSpeed = 2.0f;
constexpr float kPassPause = 0.5f;
// The reminder joins once the pass counter is above this: from the fourth pass on.
constexpr int kLateReminder = 2;

// Turns a typed finder into one that yields the scene object. The search runs again on each call,
// so the result can change or become empty in the middle of a pass; an empty reference is how a
// caller learns that the object is gone.
template <class T>
ObjectFunc SceneObjectOf(std::function<engine::Ref<T>()> find) {
    return [find = std::move(find)]() -> engine::Ref<engine::SceneObject> {
        const engine::Ref<T> found = find();
        return found.IsAlive() ? engine::Ref<engine::SceneObject>(&found->sceneObject())
                               : engine::Ref<engine::SceneObject>();
    };
}

// The passes of a gliding hint: while the step stays runnable, the hand glides from source to target
// in half a second, the reminder (anchored on the target) joining once the counter is above
// `reminderAfter`; a gone target, or a gone `needed` object when one is given, ends the pass at once.
// Half a second of real time between passes.
engine::Routine GlidePasses(const TutorialActions* step, TutorialHelperObjects helpers, ObjectFunc source,
                            ObjectFunc target, std::function<void(TutorialObject&, engine::SceneObject&)> reminder,
                            int reminderAfter = kLateReminder, ObjectFunc needed = {}) {
    // The counter rises after each pass, so passes one to three see 0, 1 and 2, and the fourth
    // sees 3, the first value above kLateReminder. Starting at 3 on the first showing brings the
    // reminder in with the very first pass.
    int counter = helpers.firstTime ? 3 : 0;
    const engine::Ref<engine::SceneObject> hand = helpers.handObject;
    if (hand)
        hand->SetActive(true);
    // Runnability is asked only between passes; within a pass the condition below decides. The
    // step is held by plain pointer and read again on each round, so it must outlive this routine.
    while (step->IsRunnable()) {
        // Does two jobs: it shows the reminder when it is due, and its result tells the move
        // whether to go on. Capturing by reference works because the awaited move finishes before
        // this round's locals go away.
        const TutorialActions::Condition remind = [&]() {
            const engine::Ref<engine::SceneObject> anchor = target();
            // With `needed` given, a missing target does not end the pass; it only suppresses the
            // reminder, which has no anchor then.
            const bool present = needed ? needed().IsAlive() : anchor.IsAlive();
            if (counter > reminderAfter && present && anchor && helpers.tutorialObject)
                reminder(*helpers.tutorialObject, *anchor);
            return present;
        };
        // Source and target go in as functions, not as fixed positions, so they can be looked up
        // again during the glide.
        co_await TutorialActions::MoveFromAToB(hand, source, target, kGlideSpeed, remind);
        ++counter;
        co_await engine::WaitSecondsRealtime{kPassPause};
    }
}

// A bubble at the anchor's world position, no tap-to-continue.
auto BubbleAt(StringWithLocalization& text) {
    // The text is captured by reference and polled at each showing. It is a member of the step, so
    // the step has to live as long as the returned function.
    return [&text](TutorialObject& runner, engine::SceneObject& anchor) {
        runner.ShowReminder(anchor.transform().position(), text.PollTextValue(), false);
    };
}
// Like BubbleAt, but hands the runner the anchor object itself instead of a position read at that
// moment, and goes through TryShowReminder.
auto TryBubbleAt(StringWithLocalization& text) {
    return [&text](TutorialObject& runner, engine::SceneObject& anchor) {
        runner.TryShowReminder(engine::Ref<engine::Object>(&anchor), text.PollTextValue(), false);
    };
}

// Follows level, current customer, then that customer's receiver. A gap in the chain gives an
// empty reference, which makes the hints that hand something to the customer not runnable.
engine::Ref<ItemReceiver_Customer> CurrentCustomerReceiver() {
    const engine::Ref<GameLevel> level = GameLevel::Instance();
    const engine::Ref<Customer> customer = level ? level->CurrentCustomer() : engine::Ref<Customer>();
    return customer ? customer->CartAndWallet() : engine::Ref<ItemReceiver_Customer>();
}

// The filter is a plain function pointer, so callers can pass only lambdas without captures. The
// alive check comes first, which lets the filters dereference the goods without testing again.
engine::Ref<DraggableGoods> FindGoods(bool (*accept)(const DraggableGoods&)) {
    return DraggableItem::Find<DraggableGoods>(
        [accept](const engine::Ref<DraggableGoods>& goods) { return goods.IsAlive() && accept(*goods); });
}

// Gathers references of different types into the one list SetHighlight takes. Finders that found
// nothing contribute empty entries; they are not filtered out here.
std::vector<engine::Ref<engine::Object>> Objects(std::initializer_list<engine::Ref<engine::Object>> list) {
    return std::vector<engine::Ref<engine::Object>>(list);
}

} // namespace

// --- Tutorial_DragBag ---

void Tutorial_DragBag::Reflect(engine::TypeBuilder<Tutorial_DragBag>& type) {
    type.Base<Tutorial_Gameplay>().Field("_strSelectBag", &Tutorial_DragBag::_strSelectBag);
}

engine::Ref<ItemReceiver_BagHolder> Tutorial_DragBag::BagHolder() const {
    return ItemDragReceiver::Find<ItemReceiver_BagHolder>();
}

engine::Ref<Velmont::Stockvale::BagSlots> Tutorial_DragBag::BagSlots() const {
    // Inside this class the plain name BagSlots means the method, so the type needs its namespace.
    // Later steps whose finders share a name with their type qualify it for the same reason.
    return ItemDragReceiver::Find<Velmont::Stockvale::BagSlots>();
}

engine::Ref<Customer> Tutorial_DragBag::CurrentCustomer() const {
    const engine::Ref<GameLevel> level = GameLevel::Instance();
    return level ? level->CurrentCustomer() : engine::Ref<Customer>();
}

// A closed bag that can be dragged is ready for the customer. Finding one stops this hint, since
// the next move is to hand that bag over and not to fetch another.
engine::Ref<DraggableBag> Tutorial_DragBag::DoneBag() const {
    return DraggableItem::Find<DraggableBag>(
        [](const engine::Ref<DraggableBag>& bag) { return bag.IsAlive() && bag->Draggable() && bag->IsBagClosed(); });
}

// A new bag is wanted only when the holder exists and is empty, no finished bag is waiting, and an
// unfinished customer is present. Putting a bag into the holder therefore makes the hint stop at
// the next check.
bool Tutorial_DragBag::IsRunnable() const {
    const engine::Ref<ItemReceiver_BagHolder> holder = BagHolder();
    const engine::Ref<Customer> customer = CurrentCustomer();
    return holder && BagSlots() && holder->ListStoringItems().empty() && !DoneBag() && customer &&
           !customer->IsDone() && !IsGameplayLocked();
}

engine::Routine Tutorial_DragBag::RunRoutine(TutorialHelperObjects helperObjects) {
    // Same counting as in GlidePasses: reminders from the fourth pass, or from the first pass when
    // the hint is shown for the first time.
    int counter = helperObjects.firstTime ? 3 : 0;
    const engine::Ref<engine::SceneObject> hand = helperObjects.handObject;
    if (hand)
        hand->SetActive(true);
    while (IsRunnable()) {
        // Looked up on demand, so the hand moves to another slot if the current customer changes.
        // Without a slot the hand's own position is returned, which keeps it where it is; the
        // origin is the last resort when there is no hand either.
        const PositionFunc slotPosition = [this, hand]() {
            const engine::Ref<Velmont::Stockvale::BagSlots> slots = BagSlots();
            const engine::Ref<engine::Transform> slot =
                slots ? slots->GetBagPosition(engine::Ref<ICustomerNeedsSource>(CurrentCustomer()))
                      : engine::Ref<engine::Transform>();
            if (slot)
                return slot->position();
            return hand ? hand->transform().position() : engine::Vector3();
        };
        // The bubble's slot is found through the customer's needed bag, while the hand's slot is
        // found from the customer directly. Only the loss of the slots ends the pass; a reminder
        // that is not due yet does not.
        const Condition remind = [&]() {
            const engine::Ref<Velmont::Stockvale::BagSlots> slots = BagSlots();
            if (counter > kLateReminder && slots && helperObjects.tutorialObject) {
                const engine::Ref<engine::Transform> needed =
                    slots->GetBagPosition(CustomerUtils::GetCustomerNeedsBag(CurrentCustomer()));
                helperObjects.tutorialObject->TryShowReminder(engine::Ref<engine::Object>(needed),
                                                              _strSelectBag.PollTextValue(), false);
            }
            return slots.IsAlive();
        };
        // The hand taps on the slot here and does not glide, which is why this step has its own
        // loop.
        co_await ClickAt(hand, slotPosition, engine::Vector2(1.0f, 1.2f), 0.5f, false, remind);
        ++counter;
        co_await engine::WaitSecondsRealtime{kPassPause};
    }
}

void Tutorial_DragBag::OnTutorialClosed() {
    // The objects are searched for afresh, so the reset reaches what the finders return at closing
    // time.
    SetHighlight(ElementStatus::Normal, Objects({BagHolder(), BagSlots(), DoneBag()}));
}

// --- Tutorial_WeightItem ---

void Tutorial_WeightItem::Reflect(engine::TypeBuilder<Tutorial_WeightItem>& type) {
    type.Base<Tutorial_Gameplay>().Field("_strScaleItem", &Tutorial_WeightItem::_strScaleItem);
}

// Goods qualify only if they have no price tag now and do not come with one by default. Spoiled
// goods are left out because they belong to the trash hint.
engine::Ref<DraggableGoods> Tutorial_WeightItem::Item() const {
    return FindGoods([](const DraggableGoods& goods) {
        return goods.Draggable() && !goods.HasPriceTag() && !goods.Default_HasPriceTag() && !goods.IsSpoil();
    });
}

// Only an empty scale counts. As soon as something lies on it this returns nothing, which both
// ends the current pass, the scale being the glide's target, and makes IsRunnable false.
engine::Ref<ItemReceiver_Scale> Tutorial_WeightItem::Scale() const {
    return ItemDragReceiver::Find<ItemReceiver_Scale>(
        [](const engine::Ref<ItemReceiver_Scale>& scale) { return scale->ListStoringItems().empty(); });
}

bool Tutorial_WeightItem::IsRunnable() const {
    return Item() && Scale() && !IsGameplayLocked();
}

// Not a coroutine itself: it hands back the one made by GlidePasses. The finders capture this
// step, so it must stay alive until that routine is over.
engine::Routine Tutorial_WeightItem::RunRoutine(TutorialHelperObjects helperObjects) {
    return GlidePasses(this, std::move(helperObjects), SceneObjectOf<DraggableGoods>([this] { return Item(); }),
                       SceneObjectOf<ItemReceiver_Scale>([this] { return Scale(); }), BubbleAt(_strScaleItem));
}

void Tutorial_WeightItem::OnTutorialClosed() {
    SetHighlight(ElementStatus::Normal, Objects({Item(), Scale()}));
}

// --- Tutorial_ScanItem ---

void Tutorial_ScanItem::Reflect(engine::TypeBuilder<Tutorial_ScanItem>& type) {
    type.Base<Tutorial_Gameplay>();
}

// Tagged goods that are not yet marked for price. Once marked they drop out of this search and
// match the one in Tutorial_ItemToBag, so the two hints do not compete for the same item.
engine::Ref<DraggableGoods> Tutorial_ScanItem::Item() const {
    return FindGoods([](const DraggableGoods& goods) {
        return goods.Draggable() && goods.HasPriceTag() && !goods.IsMarkedForPrice() && !goods.IsSpoil();
    });
}

engine::Ref<ItemReceiver_PriceTagScanner> Tutorial_ScanItem::Scanner() const {
    return ItemDragReceiver::Find<ItemReceiver_PriceTagScanner>();
}

bool Tutorial_ScanItem::IsRunnable() const {
    return Item() && Scanner() && !IsGameplayLocked();
}

engine::Routine Tutorial_ScanItem::RunRoutine(TutorialHelperObjects helperObjects) {
    // Not localised: the same text in every language.
    return GlidePasses(this, std::move(helperObjects), SceneObjectOf<DraggableGoods>([this] { return Item(); }),
                       SceneObjectOf<ItemReceiver_PriceTagScanner>([this] { return Scanner(); }),
                       [](TutorialObject& runner, engine::SceneObject& anchor) {
                           runner.ShowReminder(anchor.transform().position(), "Scan Item Here", false);
                       });
}

void Tutorial_ScanItem::OnTutorialClosed() {
    SetHighlight(ElementStatus::Normal, Objects({Item(), Scanner()}));
}

// --- Tutorial_ItemToBag ---

void Tutorial_ItemToBag::Reflect(engine::TypeBuilder<Tutorial_ItemToBag>& type) {
    type.Base<Tutorial_Gameplay>().Field("_strPutItemIntoBag", &Tutorial_ItemToBag::_strPutItemIntoBag);
}

engine::Ref<DraggableGoods> Tutorial_ItemToBag::Item() const {
    return FindGoods([](const DraggableGoods& goods) { return goods.Draggable() && goods.IsMarkedForPrice(); });
}

// Only an opened bag is a target; closing it ends the pass and the hint.
engine::Ref<ItemReceiver_Bag> Tutorial_ItemToBag::Bag() const {
    return ItemDragReceiver::Find<ItemReceiver_Bag>(
        [](const engine::Ref<ItemReceiver_Bag>& bag) { return bag->IsBagOpenned(); });
}

// Needs a marked item and an open bag at the same moment, so scanning goods with no bag open does
// not start the hint.
bool Tutorial_ItemToBag::IsRunnable() const {
    return Item() && Bag() && !IsGameplayLocked();
}

engine::Routine Tutorial_ItemToBag::RunRoutine(TutorialHelperObjects helperObjects) {
    return GlidePasses(this, std::move(helperObjects), SceneObjectOf<DraggableGoods>([this] { return Item(); }),
                       SceneObjectOf<ItemReceiver_Bag>([this] { return Bag(); }), TryBubbleAt(_strPutItemIntoBag));
}

void Tutorial_ItemToBag::OnTutorialClosed() {
    SetHighlight(ElementStatus::Normal, Objects({Item(), Bag()}));
}

// --- Tutorial_ProcessCustomerPayment ---

void Tutorial_ProcessCustomerPayment::Reflect(engine::TypeBuilder<Tutorial_ProcessCustomerPayment>& type) {
    type.Base<Tutorial_Gameplay>().Field("_strCustomerPayment", &Tutorial_ProcessCustomerPayment::_strCustomerPayment);
}

// Takes payments that are not finished. Tutorial_ReturnPlayerPayment takes the finished ones, so a
// given payment matches just one of the two hints at a time and passes from this one to the other
// when it finishes.
engine::Ref<DraggablePayment> Tutorial_ProcessCustomerPayment::Payment() const {
    return DraggableItem::Find<DraggablePayment>(
        [](const engine::Ref<DraggablePayment>& payment) { return payment.IsAlive() && !payment->IsFinished(); });
}

engine::Ref<ItemReceiver_Cashier> Tutorial_ProcessCustomerPayment::Cashier() const {
    return ItemDragReceiver::Find<ItemReceiver_Cashier>();
}

bool Tutorial_ProcessCustomerPayment::IsRunnable() const {
    return Payment() && Cashier() && !IsGameplayLocked();
}

// The glide runs from the payment to the cashier. A payment that finishes during a pass does not
// cut that pass short, since only the cashier is watched; the loop stops at the next IsRunnable
// check.
engine::Routine Tutorial_ProcessCustomerPayment::RunRoutine(TutorialHelperObjects helperObjects) {
    return GlidePasses(this, std::move(helperObjects), SceneObjectOf<DraggablePayment>([this] { return Payment(); }),
                       SceneObjectOf<ItemReceiver_Cashier>([this] { return Cashier(); }),
                       BubbleAt(_strCustomerPayment));
}

void Tutorial_ProcessCustomerPayment::OnTutorialClosed() {
    SetHighlight(ElementStatus::Normal, Objects({Payment(), Cashier()}));
}

// --- Tutorial_ReturnPlayerPayment ---

void Tutorial_ReturnPlayerPayment::Reflect(engine::TypeBuilder<Tutorial_ReturnPlayerPayment>& type) {
    type.Base<Tutorial_Gameplay>()
        .Field("_strCustomerChanges", &Tutorial_ReturnPlayerPayment::_strCustomerChanges)
        .Field("_strCustomerCard", &Tutorial_ReturnPlayerPayment::_strCustomerCard);
}

engine::Ref<DraggablePayment> Tutorial_ReturnPlayerPayment::Payment() const {
    return DraggableItem::Find<DraggablePayment>(
        [](const engine::Ref<DraggablePayment>& payment) { return payment.IsAlive() && payment->IsFinished(); });
}

// The receiver is the current customer's own, so when that customer leaves with no successor the
// glide loses its target and the pass ends.
engine::Ref<ItemReceiver_Customer> Tutorial_ReturnPlayerPayment::Customer() const {
    return CurrentCustomerReceiver();
}

bool Tutorial_ReturnPlayerPayment::IsRunnable() const {
    return Payment() && Customer() && !IsGameplayLocked();
}

engine::Routine Tutorial_ReturnPlayerPayment::RunRoutine(TutorialHelperObjects helperObjects) {
    return GlidePasses(this, std::move(helperObjects), SceneObjectOf<DraggablePayment>([this] { return Payment(); }),
                       SceneObjectOf<ItemReceiver_Customer>([this] { return Customer(); }),
                       [this](TutorialObject& runner, engine::SceneObject& anchor) {
                           // The payment is looked up when the bubble is due, so the wording fits
                           // what is on the counter then. A card gets the card text; another type,
                           // or no payment at all, gets the text about change.
                           const engine::Ref<DraggablePayment> payment = Payment();
                           const bool card = payment && payment->PaymentType() == PaymentType::Card;
                           runner.TryShowReminder(
                               engine::Ref<engine::Object>(&anchor),
                               card ? _strCustomerCard.PollTextValue() : _strCustomerChanges.PollTextValue(), false);
                       });
}

void Tutorial_ReturnPlayerPayment::OnTutorialClosed() {
    SetHighlight(ElementStatus::Normal, Objects({Payment(), Customer()}));
}

// --- Tutorial_ReturnBag ---

void Tutorial_ReturnBag::Reflect(engine::TypeBuilder<Tutorial_ReturnBag>& type) {
    type.Base<Tutorial_Gameplay>().Field("_strCustomerPayment", &Tutorial_ReturnBag::_strCustomerPayment);
}

// The same test as Tutorial_DragBag::DoneBag. While it finds a bag, the hint to fetch one is not
// runnable, so the two cannot both apply.
engine::Ref<DraggableBag> Tutorial_ReturnBag::Bag() const {
    return DraggableItem::Find<DraggableBag>(
        [](const engine::Ref<DraggableBag>& bag) { return bag.IsAlive() && bag->IsBagClosed() && bag->Draggable(); });
}

engine::Ref<ItemReceiver_Customer> Tutorial_ReturnBag::Customer() const {
    return CurrentCustomerReceiver();
}

bool Tutorial_ReturnBag::IsRunnable() const {
    return Bag() && Customer() && !IsGameplayLocked();
}

engine::Routine Tutorial_ReturnBag::RunRoutine(TutorialHelperObjects helperObjects) {
    // The hand goes from the bag to the customer, yet the pass ends when the bag is gone; the reminder
    // shows only while both exist.
    const ObjectFunc bag = SceneObjectOf<DraggableBag>([this] { return Bag(); });
    // The bag finder is passed twice: as the start of the glide and as the object the pass depends
    // on. The reminder threshold is spelled out, although it equals the default, because `needed`
    // comes after it in the parameter list.
    return GlidePasses(this, std::move(helperObjects), bag,
                       SceneObjectOf<ItemReceiver_Customer>([this] { return Customer(); }),
                       BubbleAt(_strCustomerPayment), kLateReminder, bag);
}

void Tutorial_ReturnBag::OnTutorialClosed() {
    SetHighlight(ElementStatus::Normal, Objects({Bag(), Customer()}));
}

// --- Tutorial_ItemToTrash ---

void Tutorial_ItemToTrash::Reflect(engine::TypeBuilder<Tutorial_ItemToTrash>& type) {
    type.Base<Tutorial_Gameplay>().Field("_strPutOutTheTrash", &Tutorial_ItemToTrash::_strPutOutTheTrash);
}

// The counterpart of the weighing and scanning filters, which reject spoiled goods. Price tags and
// marks play no part here.
engine::Ref<DraggableGoods> Tutorial_ItemToTrash::Item() const {
    return FindGoods([](const DraggableGoods& goods) { return goods.Draggable() && goods.IsSpoil(); });
}

engine::Ref<ItemReceiver_TrashCan> Tutorial_ItemToTrash::TrashCan() const {
    return ItemDragReceiver::Find<ItemReceiver_TrashCan>();
}

bool Tutorial_ItemToTrash::IsRunnable() const {
    return Item() && TrashCan() && !IsGameplayLocked();
}

// The counter starts at 0 or 3, and both are above the threshold of -1.
engine::Routine Tutorial_ItemToTrash::RunRoutine(TutorialHelperObjects helperObjects) {
    // The reminder joins from the first pass on.
    return GlidePasses(this, std::move(helperObjects), SceneObjectOf<DraggableGoods>([this] { return Item(); }),
                       SceneObjectOf<ItemReceiver_TrashCan>([this] { return TrashCan(); }),
                       BubbleAt(_strPutOutTheTrash), -1);
}

void Tutorial_ItemToTrash::OnTutorialClosed() {
    SetHighlight(ElementStatus::Normal, Objects({Item(), TrashCan()}));
}

// --- Tutorial_ReturnReceiptToCustomer ---

void Tutorial_ReturnReceiptToCustomer::Reflect(engine::TypeBuilder<Tutorial_ReturnReceiptToCustomer>& type) {
    type.Base<Tutorial_Gameplay>().Field("_strCustomerReceipt", &Tutorial_ReturnReceiptToCustomer::_strCustomerReceipt);
}

// The type is tested as a set of bits, so an item that combines the receipt bit with others still
// counts as a receipt; an equality test would miss it.
engine::Ref<DraggableMisc> Tutorial_ReturnReceiptToCustomer::Item() const {
    return DraggableItem::Find<DraggableMisc>([](const engine::Ref<DraggableMisc>& misc) {
        return misc.IsAlive() && misc->Draggable() &&
               (static_cast<int>(misc->Type()) & static_cast<int>(DraggableMiscType::Receipt)) != 0;
    });
}

engine::Ref<ItemReceiver_Customer> Tutorial_ReturnReceiptToCustomer::Customer() const {
    return CurrentCustomerReceiver();
}

bool Tutorial_ReturnReceiptToCustomer::IsRunnable() const {
    return Item() && Customer() && !IsGameplayLocked();
}

// The customer is the watched target. If the receipt goes away during a pass, the glide is not
// stopped by that, and the loop ends at the following check.
engine::Routine Tutorial_ReturnReceiptToCustomer::RunRoutine(TutorialHelperObjects helperObjects) {
    return GlidePasses(this, std::move(helperObjects), SceneObjectOf<DraggableMisc>([this] { return Item(); }),
                       SceneObjectOf<ItemReceiver_Customer>([this] { return Customer(); }),
                       TryBubbleAt(_strCustomerReceipt));
}

void Tutorial_ReturnReceiptToCustomer::OnTutorialClosed() {
    SetHighlight(ElementStatus::Normal, Objects({Item(), Customer()}));
}

// --- Tutorial_ClickOnWarning ---

void Tutorial_ClickOnWarning::Reflect(engine::TypeBuilder<Tutorial_ClickOnWarning>& type) {
    type.Base<Tutorial_Gameplay>();
}

// The hint lives as long as a level event exists and gameplay is not locked; whether there is
// something to click is settled later, when the position is asked for.
bool Tutorial_ClickOnWarning::IsRunnable() const {
    return GameLevelEvent::Instance() && !IsGameplayLocked();
}

engine::Routine Tutorial_ClickOnWarning::RunRoutine(TutorialHelperObjects helperObjects) {
    const engine::Ref<engine::SceneObject> hand = helperObjects.handObject;
    // Picks the spot by priority on each call: a panicking worker first, at its clickable position
    // or else its own; then the event's clickable position; then the hand's own position, so that
    // it stays put. A worker who is not in panic is passed over in favour of the event.
    const PositionFunc warning = [hand]() {
        const engine::Ref<NotificationWorker> worker =
            NPC::Find<NotificationWorker>([](const engine::Ref<NotificationWorker>& npc) { return npc.IsAlive(); });
        if (worker && worker->IsPanic())
            return worker->ClickablePosition() ? worker->ClickablePosition()->position()
                                               : worker->transform().position();
        const engine::Ref<GameLevelEvent> event = GameLevelEvent::Instance();
        if (event && event->ClickablePosition())
            return event->ClickablePosition()->position();
        return hand ? hand->transform().position() : engine::Vector3();
    };
    while (IsRunnable()) {
        // Switched on inside the loop, so a hand hidden between passes comes back for the next
        // one.
        if (hand)
            hand->SetActive(true);
        // No condition is passed, so this step does not cut a tap short; an event that ends is
        // noticed only after the pause.
        co_await ClickAt(hand, warning, engine::Vector2(1.0f, 1.2f), 0.5f, false);
        co_await engine::WaitSecondsRealtime{kPassPause};
    }
}

// --- Tutorial_ShowTimer ---

namespace {

constexpr float kSlowTimeScale = 0.1f;
constexpr float kTapDelay = 2.0f;

// A missing transform gives the origin, so callers that must tell the two apart have to check for
// themselves.
engine::Vector3 PositionOf(const engine::Ref<engine::Transform>& transform) {
    return transform.IsAlive() ? transform->position() : engine::Vector3();
}

} // namespace

void Tutorial_ShowTimer::Reflect(engine::TypeBuilder<Tutorial_ShowTimer>& type) {
    type.Base<TutorialActions>().Field("_strTimer", &Tutorial_ShowTimer::_strTimer);
}

engine::Ref<GameplayUI> Tutorial_ShowTimer::GameplayUI() const {
    return Stockvale::GameplayUI::Instance();
}

// Asks only whether the stage has a timer. The gameplay lock is not consulted, and a missing panel
// is handled by the routine.
bool Tutorial_ShowTimer::IsRunnable() const {
    return GameManager::HasStageTimer();
}

engine::Routine Tutorial_ShowTimer::RunRoutine(TutorialHelperObjects helperObjects) {
    const engine::Ref<Stockvale::GameplayUI> hud = GameplayUI();
    const engine::Ref<engine::RectTransform> panel = hud ? hud->TimerPanel() : engine::Ref<engine::RectTransform>();
    // Leaves before anything has been changed: no callback, focus, reminder or slow-down needs to
    // be undone.
    if (!panel)
        co_return;
    bool tapped = false;
    // The callback writes to a local of this coroutine. It must be cleared before the routine's
    // frame goes away, or a late tap would write to a variable that no longer exists.
    nextAction = [&tapped] { tapped = true; };
    const engine::Ref<TutorialObject> runner = helperObjects.tutorialObject;
    const engine::Ref<engine::SceneObject> hand = helperObjects.handObject;
    if (runner)
        runner->SetTargetFocus(panel, false);
    if (hand) {
        hand->SetActive(true);
        hand->transform().SetPosition(panel->position());
        hand->transform().SetEulerAngles(engine::Vector3(0.0f, 0.0f, 60.0f));
    }
    if (runner) {
        // No world position is given, so the text goes to the screen reminder and not to a bubble
        // at an object. It also asks for tap-to-continue, offered after the delay so that the
        // player has time to read.
        runner->ShowReminder(ReminderSettings{std::nullopt, _strTimer.PollTextValue(), true, kTapDelay});
        // The slow speed is requested through the runner; the step does not restore normal speed
        // itself.
        runner->SetTargetTimeScale(kSlowTimeScale);
    }
    const engine::Ref<engine::Transform> panelTransform = panel;
    const PositionFunc onPanel = [panelTransform] { return PositionOf(panelTransform); };
    // Waiting ends on the tap, and also when the hand or the panel disappears, so the game is not
    // left slowed with nothing to point at. Without a hand the condition is false from the start
    // and no tap is awaited.
    const Condition untilTapped = [hand, panel, &tapped] { return hand.IsAlive() && panel.IsAlive() && !tapped; };
    co_await ClickAt(hand, onPanel, engine::Vector2(1.0f, 1.2f), 1.0f, true, untilTapped);
    // Clears the callback while `tapped` still exists. Closing again later does no harm, since it
    // only sets the callback to null once more.
    OnTutorialClosed();
}

void Tutorial_ShowTimer::OnTutorialClosed() {
    nextAction = nullptr;
}

// --- Tutorial_ShowCustomerSatisfaction ---

void Tutorial_ShowCustomerSatisfaction::Reflect(engine::TypeBuilder<Tutorial_ShowCustomerSatisfaction>& type) {
    type.Base<TutorialActions>().Field("_strCustomerSatisfaction",
                                       &Tutorial_ShowCustomerSatisfaction::_strCustomerSatisfaction);
}

engine::Ref<GameLevel> Tutorial_ShowCustomerSatisfaction::GameLevel() const {
    return Stockvale::GameLevel::Instance();
}

engine::Ref<Customer> Tutorial_ShowCustomerSatisfaction::Customer() const {
    const engine::Ref<Stockvale::GameLevel> level = GameLevel();
    return level ? level->CurrentCustomer() : engine::Ref<Stockvale::Customer>();
}

// Finds the UI whose parent is the current customer. The early return matters: with an empty
// customer the comparison could match a UI that has no parent.
engine::Ref<CustomerUI> Tutorial_ShowCustomerSatisfaction::CustomerUI() const {
    const engine::Ref<Stockvale::Customer> customer = Customer();
    if (!customer)
        return {};
    return Stockvale::CustomerUI::Find<Stockvale::CustomerUI>(
        [customer](const engine::Ref<Stockvale::CustomerUI>& ui) { return ui->ParentCustomer() == customer; });
}

// The customer's UI must already exist, but the customer need not have arrived; the routine waits
// for that.
bool Tutorial_ShowCustomerSatisfaction::IsRunnable() const {
    return GameManager::HasCustomerSatisfaction() && CustomerUI().IsAlive();
}

engine::Routine Tutorial_ShowCustomerSatisfaction::RunRoutine(TutorialHelperObjects helperObjects) {
    // Holds the runner, at normal speed, while the customer walks up to the cash register.
    while (true) {
        // Level and customer are read again on each frame, because either can go away during the
        // walk. Leaving the loop for that reason is harmless: without a customer no UI is found
        // below, and the routine ends there.
        const engine::Ref<Stockvale::GameLevel> level = GameLevel();
        const engine::Ref<Stockvale::Customer> customer = Customer();
        if (!level || !customer)
            break;
        const engine::Ref<engine::Transform> cashierPos = level->CustomerCashierPos();
        // Twice the normal reach counts as arrived, so the explanation starts a little before the
        // customer stops. With a reach of 0.5, for example, the limit is 1.0.
        if (Kestrov::EngineExtension::VectorUtilities::IsReachedPosition(
                customer->transform().position(), PositionOf(cashierPos), 2.0f * level->CustomerReachedDistance()))
            break;
        co_await engine::NextFrame{};
    }
    // Looked up after the wait, since the current customer may have changed during it. No slider
    // means an exit with focus and speed untouched.
    const engine::Ref<Stockvale::CustomerUI> ui = CustomerUI();
    const engine::Ref<engine::Slider> slider = ui ? ui->SliderCustomerSatisfaction() : engine::Ref<engine::Slider>();
    if (!slider)
        co_return;
    bool tapped = false;
    // As in the timer step, this refers to a local of the coroutine and has to be cleared before
    // the frame ends.
    nextAction = [&tapped] { tapped = true; };
    const engine::Ref<TutorialObject> runner = helperObjects.tutorialObject;
    const engine::Ref<engine::SceneObject> hand = helperObjects.handObject;
    if (hand) {
        hand->SetActive(true);
        hand->transform().SetPosition(slider->transform().position());
    }
    if (runner) {
        // Focus, reminder and slow-down come only now, so the walk to the register was seen at
        // full speed.
        runner->SetTargetFocus(engine::Ref<engine::Transform>(&slider->transform()), true);
        runner->ShowReminder(ReminderSettings{std::nullopt, _strCustomerSatisfaction.PollTextValue(), true, kTapDelay});
        runner->SetTargetTimeScale(kSlowTimeScale);
    }
    const PositionFunc onSlider = [slider] {
        return slider.IsAlive() ? slider->transform().position() : engine::Vector3();
    };
    // The UI is searched for again through the current customer, so the step also ends when that
    // customer is replaced by one without a UI, even if the old slider is still alive.
    const Condition untilTapped = [this, hand, slider, &tapped] {
        return hand.IsAlive() && CustomerUI().IsAlive() && slider.IsAlive() && !tapped;
    };
    co_await ClickAt(hand, onSlider, engine::Vector2(1.0f, 1.2f), 1.0f, true, untilTapped);
    OnTutorialClosed();
}

// Only the callback is dropped here; focus and time scale were set through the runner and are not
// touched.
void Tutorial_ShowCustomerSatisfaction::OnTutorialClosed() {
    nextAction = nullptr;
}

} // namespace Velmont::Stockvale

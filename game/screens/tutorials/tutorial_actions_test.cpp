/*
 * Checks the hand routines frame by frame, the default actions of a step, and how a tutorial node
 * finds the object to point at. The hand tests stop the game's time scale and advance in fixed
 * frames, so the expected positions and scales can be worked out exactly. A routine runs up to its
 * first suspension inside StartRoutine, so its first effect is visible before any Step. The target
 * tests build a small checkout whose creation order decides which object counts as first.
 */
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/screens/tutorials/tutorial_actions.h"
#include "game/screens/tutorials/tutorial_types.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

// Carries the routines under test and has no behaviour of its own.
class Host : public engine::Behaviour {};

// The smallest concrete step: it fills in the two pure virtual methods and opens the protected
// actions to the tests.
class TestStep : public TutorialActions {
public:
    bool IsRunnable() const override { return true; }
    engine::Routine RunRoutine(TutorialHelperObjects) override { co_return; }
    void SetNext(std::function<void()> action) { nextAction = std::move(action); }
    void SetArbitrary(std::function<void()> action) { arbitraryAction = std::move(action); }
};

// Frames of 1/8 s (exact in binary) at time scale 0: the hand runs on real time only.
class TutorialHandTest : public StoreDayTest {
protected:
    static constexpr double kDt = 0.125;
    void SetUp() override {
        StoreDayTest::SetUp();
        // With the game's time stopped, a routine that used scaled time would never move, so
        // progress in these tests proves that real time is used.
        SetTimeScale(0.0f);
        _host = engine::SceneObject::Create("Runner")->AddComponent<Host>();
        _hand = engine::SceneObject::Create("Hand");
        // Starts inactive so that a test can see the routine switch it on.
        _hand->SetActive(false);
        // One frame passes first because a routine reads the frame time as soon as it starts; this
        // makes that first reading 0.125 as well.
        Step(kDt);
    }
    float HandX() const { return _hand->transform().position().x; }
    float HandScale() const { return _hand->transform().localScale().x; }

    Ref<Host> _host;
    Ref<engine::SceneObject> _hand;
};

TEST_F(TutorialHandTest, MoveGlidesFromAToBInOneOverLerpSpeedRealSeconds) {
    const engine::RoutineHandle move = _host->StartRoutine(TutorialActions::MoveFromAToB(
        _hand, [] { return Vector3(); }, [] { return Vector3(4.0f, 0.0f, 0.0f); }, 2.0f));
    EXPECT_TRUE(_hand->ActiveSelf());
    // t grows by 2 x 1/8 a frame: a quarter of the way per frame, B after half a second.
    const float expected[] = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f};
    // Each pass checks before it steps, so pass 0 sees what StartRoutine alone has done. The fifth
    // pass shows B and its Step then ends the routine.
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(HandX(), expected[frame]);
        EXPECT_TRUE(move.IsRunning());
        Step(kDt);
    }
    EXPECT_FALSE(move.IsRunning()) << "ends on the first resume with t above 1, B shown one frame";
    EXPECT_FLOAT_EQ(HandX(), 4.0f);
    EXPECT_TRUE(_hand->ActiveSelf()) << "hiding the hand is the runner's business";
}

TEST_F(TutorialHandTest, MoveFollowsMovingObjectsAndStopsOnlyByItsCondition) {
    const Ref<engine::SceneObject> a = engine::SceneObject::Create("A");
    const Ref<engine::SceneObject> b = engine::SceneObject::Create("B");
    b->transform().SetPosition(Vector3(8.0f, 0.0f, 0.0f));
    // The condition captures this local by reference, so the routine has to be over before the
    // test returns; the last lines see to that.
    bool keepGoing = true;
    const engine::RoutineHandle move = _host->StartRoutine(TutorialActions::MoveFromAToB(
        _hand, [a] { return a; }, [b] { return b; }, 0.0f, [&keepGoing] { return keepGoing; }));
    // That is 24 frames, six times what a glide at speed 2 would need.
    Run(3.0, kDt);
    EXPECT_TRUE(move.IsRunning()) << "lerp speed 0 never ends on its own";
    a->transform().SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    Step(kDt);
    EXPECT_FLOAT_EQ(HandX(), 1.0f) << "t stays 0: the hand sits on A wherever A goes";
    // Destroyed at once and not at the end of a frame, so the very next step already meets a gone
    // object.
    engine::Object::DestroyImmediate(a);
    Step(kDt);
    EXPECT_FLOAT_EQ(HandX(), 0.0f) << "a gone object is the zero vector";
    // The routine moves the hand first and then asks the condition, so it takes one more frame
    // before it ends.
    keepGoing = false;
    Step(kDt);
    EXPECT_FALSE(move.IsRunning());
}

TEST_F(TutorialHandTest, FailingOrFalseConditionsEndOrCountAsTrue) {
    // Puts the hand away from both ends, so finding it at 2 below proves that A was applied once
    // before the condition stopped the glide.
    _hand->transform().SetPosition(Vector3(9.0f, 0.0f, 0.0f));
    const engine::RoutineHandle stopped = _host->StartRoutine(TutorialActions::MoveFromAToB(
        _hand, [] { return Vector3(2.0f, 0.0f, 0.0f); }, [] { return Vector3(6.0f, 0.0f, 0.0f); }, 2.0f,
        [] { return false; }));
    // No Step comes before this check: the routine is already over when StartRoutine returns.
    EXPECT_FALSE(stopped.IsRunning());
    EXPECT_TRUE(_hand->ActiveSelf());
    EXPECT_FLOAT_EQ(HandX(), 2.0f) << "left at A";

    // The first pass sets the scale to 1.1, half way to 1.2, before the false condition ends the
    // pulse. A scale of 1 afterwards therefore shows that the reset runs on this path too.
    const engine::RoutineHandle pulse = _host->StartRoutine(TutorialActions::ClickAt(
        _hand, [] { return Vector3(); }, Vector2(1.0f, 1.2f), 0.5f, true, [] { return false; }));
    EXPECT_FALSE(pulse.IsRunning());
    EXPECT_FLOAT_EQ(HandScale(), 1.0f) << "scale reset to one";

    const engine::RoutineHandle failing = _host->StartRoutine(TutorialActions::MoveFromAToB(
        _hand, [] { return Vector3(); }, [] { return Vector3(4.0f, 0.0f, 0.0f); }, 2.0f,
        []() -> bool { throw std::runtime_error("broken condition"); }));
    // Four frames take the progress from 0 to 1, which puts the hand at B; the Step after them
    // lets the routine see that it is past the end.
    Run(0.5, kDt);
    EXPECT_FLOAT_EQ(HandX(), 4.0f) << "a failing condition counts as true";
    Step(kDt);
    EXPECT_FALSE(failing.IsRunning());

    EXPECT_FALSE(_host
                     ->StartRoutine(TutorialActions::MoveFromAToB(
                         Ref<engine::SceneObject>(), [] { return Vector3(); }, [] { return Vector3(); }, 2.0f))
                     .IsRunning())
        << "no hand ends at once";
}

// One pulse rises from the smallest to the largest scale and back in `time` real seconds.
TEST_F(TutorialHandTest, PulseLastsItsTimeInRealSeconds) {
    struct Case {
        float time;
        int framesToEnd; // 2 / (speed x dt), speed = 1 / (time / 2), or 1 for a time of 0
    };
    // For 0.5 the speed is 1 / 0.25 = 4, each frame adds 0.5, and 2 / 0.5 gives 4 frames. For 1.0
    // the speed is 2 and each frame adds 0.25, giving 8. A time of 0 falls back to speed 1, so
    // each frame adds 0.125, giving 16.
    const Case cases[] = {{0.5f, 4}, {1.0f, 8}, {0.0f, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const engine::RoutineHandle pulse = _host->StartRoutine(TutorialActions::ClickAt(
            _hand, [] { return Vector3(3.0f, 0.0f, 0.0f); }, Vector2(1.0f, 1.2f), c.time, false));
        EXPECT_FLOAT_EQ(HandX(), 3.0f);
        // The start counts as the first frame of progress: the top is reached after half the frames.
        for (int frame = 1; frame < c.framesToEnd / 2; ++frame)
            Step(kDt);
        EXPECT_FLOAT_EQ(HandScale(), 1.2f);
        for (int frame = c.framesToEnd / 2; frame < c.framesToEnd; ++frame)
            Step(kDt);
        EXPECT_FLOAT_EQ(HandScale(), 1.0f);
        // The smallest scale is reached, but the routine is suspended on that frame and finds the
        // pulse complete only when it resumes.
        EXPECT_TRUE(pulse.IsRunning());
        Step(kDt);
        EXPECT_FALSE(pulse.IsRunning()) << "exactly one pulse without repeat";
    }
}

TEST_F(TutorialHandTest, RepeatedPulseEndsWhenTheHandIsDestroyed) {
    const engine::RoutineHandle pulse = _host->StartRoutine(TutorialActions::ClickAt(
        _hand, [] { return Vector3(); }, Vector2(1.0f, 1.2f), 0.5f, true));
    // A pulse takes 4 frames here, so 16 frames are four whole pulses and the progress is back at
    // 0.5, the value it had right after the start. That gives 1 + 0.2 x 0.5 = 1.1.
    Run(2.0, kDt);
    EXPECT_TRUE(pulse.IsRunning()) << "repeat keeps pulsing";
    EXPECT_FLOAT_EQ(HandScale(), 1.1f) << "half way up the first half of the next pulse";
    engine::Object::DestroyImmediate(_hand);
    // On resuming, the routine tests the hand before touching it and returns without the scale
    // reset.
    Step(kDt);
    EXPECT_FALSE(pulse.IsRunning());
}

TEST_F(TutorialHandTest, StepActionsAndValidation) {
    TestStep step;
    int next = 0;
    // No action is set yet, so this call must do nothing; the count of 1 below belongs to the
    // second call alone.
    step.MoveNext();
    step.SetNext([&next] { ++next; });
    step.MoveNext();
    EXPECT_EQ(next, 1);
    // Likewise called first without an action, then with one that throws; the exception must not
    // reach the test.
    step.ArbitraryInvokeAction();
    step.SetArbitrary([] { throw std::runtime_error("button failed"); });
    step.ArbitraryInvokeAction();
    EXPECT_FALSE(log().Contains("button failed")) << "the arbitrary action's failure is not logged";

    step.OnValidate();
    const std::string guid = step.GUID();
    // The pattern fixes the dashed form with groups of 8, 4, 4, 4 and 12 lowercase digits.
    EXPECT_TRUE(std::regex_match(guid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << guid;
    // Validating again must not hand out a new identifier, or whatever refers to the step by its
    // old one would lose it.
    step.OnValidate();
    EXPECT_EQ(step.GUID(), guid) << "a set identifier stays";
}

// Goods, payments and receivers registered in a known order.
class TutorialTargetTest : public StoreDayTest {};

TEST_F(TutorialTargetTest, SelectorPicksTheFirstRegisteredObjectOfItsKind) {
    // Builds one item with the two flags that the "not yet" searches can depend on: marked for its
    // price, and carrying a price tag.
    const auto goods = [](const char* name, GoodsItem item, bool marked, bool tag, const Vector3& at) {
        const Ref<DraggableGoods> g = MakeItem<DraggableGoods>(name, at);
        g->SetItem(std::move(item));
        g->SetIsMarkedForPrice(marked);
        g->SetHasPriceTag(tag);
        return g;
    };
    // The three items differ in one respect each search can catch: the first ends up in a bag, the
    // second has a lower-case type and neither flag, and the third has level 2.
    const Ref<DraggableGoods> bagged = goods("Bagged", GoodsItem("Apple", 1), true, true, Vector3(-8, 0, 0));
    const Ref<DraggableGoods> loose = goods("Loose", GoodsItem("apple", 1), false, false, Vector3(-6, 0, 0));
    const Ref<DraggableGoods> scanned = goods("Scanned", GoodsItem("Apple", 2), true, true, Vector3(-4, 0, 0));
    const Ref<DraggablePayment> card = MakeItem<DraggablePayment>("Card", Vector3(0, 6, 0));
    card->SetPaymentType(PaymentType::Card);
    const Ref<DraggablePayment> bill = MakeItem<DraggablePayment>("Bill", Vector3(2, 6, 0));
    bill->SetPaymentType(PaymentType::Bill);
    const Ref<ItemReceiver_PriceTagScanner> scanner = MakeReceiver<ItemReceiver_PriceTagScanner>("Scanner", {0, -6, 0});
    const Ref<ItemReceiver_Scale> scale = MakeReceiver<ItemReceiver_Scale>("Scale", {3, -6, 0});
    const Ref<ItemReceiver_BagHolder> holder = MakeReceiver<ItemReceiver_BagHolder>("Holder", {6, -6, 0});
    const Ref<BagSlots> slots = MakeReceiver<BagSlots>("Slots", {9, -6, 0});
    const Ref<ItemReceiver_Cashier> cashier = MakeReceiver<ItemReceiver_Cashier>("Cashier", {12, -6, 0});
    const Ref<ItemReceiver_Bag> openBag = MakeReceiver<ItemReceiver_Bag>("Open Bag", {6, 6, 0});
    const Ref<ItemReceiver_Bag> closedBag = MakeReceiver<ItemReceiver_Bag>("Closed Bag", {9, 6, 0});
    const Ref<DraggableBag> openHandle = MakeItem<DraggableBag>("Open Handle", {6, 9, 0});
    // A bag whose handle cannot be dragged must be passed over when a bag to carry is wanted,
    // although this bag comes first in the plain bag search.
    openHandle->SetDraggable(false);
    openBag->SetDraggableFeature(openHandle);
    closedBag->SetDraggableFeature(MakeItem<DraggableBag>("Closed Handle", {9, 9, 0}));
    // Puts the first item into the bag, so that the search for an item not yet in a bag has to go
    // past it.
    openBag->AddItem(bagged);

    // One search and the object it should find; an empty Ref means that nothing may be found.
    struct Case {
        const char* name;
        TutorialTargetObject kind;
        GoodsItem goods;
        PaymentType payment;
        Ref<engine::Object> expected;
    };
    // The goods rows show two ways of matching. A level below 0 compares the type text exactly, so
    // "apple" finds the loose item and "APPLE" finds nothing. A level of 0 or more compares whole
    // goods, where case does not count but the level does, so "APPLE" at level 2 finds the third
    // item. Empty goods skip the state filter as well: the search for an unscanned item then
    // returns the first one, although it is marked and tagged.
    const Case cases[] = {
        {"any item", TutorialTargetObject::Item, GoodsItem(), PaymentType::None, bagged},
        {"empty goods take no filter", TutorialTargetObject::ItemNotYetScanned, GoodsItem(), PaymentType::None, bagged},
        {"level below 0: exact type", TutorialTargetObject::Item, GoodsItem("apple", -1), PaymentType::None, loose},
        {"level below 0: case counts", TutorialTargetObject::Item, GoodsItem("APPLE", -1), PaymentType::None, {}},
        {"level 0 or more: goods equal", TutorialTargetObject::Item, GoodsItem("APPLE", 2), PaymentType::None, scanned},
        {"not yet scanned", TutorialTargetObject::ItemNotYetScanned, GoodsItem("Apple", 1), PaymentType::None, loose},
        {"not yet weighed", TutorialTargetObject::ItemNotYetWeight, GoodsItem("Apple", -1), PaymentType::None, {}},
        {"not yet in a bag", TutorialTargetObject::ItemNotYetInBag, GoodsItem("Apple", -1), PaymentType::None, scanned},
        {"any payment", TutorialTargetObject::Payment, GoodsItem(), PaymentType::None, card},
        {"bill", TutorialTargetObject::Payment, GoodsItem(), PaymentType::Bill, bill},
        {"scanner", TutorialTargetObject::Scanner, GoodsItem(), PaymentType::None, scanner},
        {"scale", TutorialTargetObject::ScaleWeight, GoodsItem(), PaymentType::None, scale},
        {"bag holder", TutorialTargetObject::BagHolder, GoodsItem(), PaymentType::None, holder},
        {"bag slots", TutorialTargetObject::BagSlot, GoodsItem(), PaymentType::None, slots},
        {"cashier", TutorialTargetObject::Cashier, GoodsItem(), PaymentType::None, cashier},
        {"bag", TutorialTargetObject::Bag, GoodsItem(), PaymentType::None, openBag},
        {"bag that can be carried", TutorialTargetObject::BagDraggable, GoodsItem(), PaymentType::None, closedBag},
        {"payment done", TutorialTargetObject::PaymentDone, GoodsItem(), PaymentType::None, {}},
        {"customer", TutorialTargetObject::Customer, GoodsItem(), PaymentType::None, {}},
        {"none", TutorialTargetObject::None, GoodsItem(), PaymentType::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each row, so no setting carries over from the row before.
        TutorialNodeBehaviour node;
        node.SetTargetTutorialObject(c.kind);
        node.SetTargetGoodsItem(c.goods);
        node.SetTargetPaymentType(c.payment);
        const Ref<engine::Object> target = node.TargetObject();
        EXPECT_EQ(target, c.expected) << target.TypeName();
        // Checked apart from equality, so that a row expecting nothing must get a Ref that was
        // never set.
        EXPECT_EQ(target.IsSet(), c.expected.IsSet());
    }
}

TEST_F(TutorialTargetTest, HighlightSetsTheOutlineOfItemsAndReceiversOnEachObject) {
    const Ref<DraggableItem> item = MakeItem("Item");
    const Ref<TestReceiver> receiver = MakeReceiver("Receiver", Vector3(4, 0, 0));
    TestStep step;
    // The list mixes a component, a scene object and an empty Ref. The first two must both lead to
    // the outline, and the empty one must not disturb the others.
    step.SetHighlight(ElementStatus::Highlighted, {item, receiver->sceneObject(), Ref<engine::Object>()});
    EXPECT_EQ(item->OutlineStatus(), ElementStatus::Highlighted);
    EXPECT_EQ(receiver->OutlineStatus(), ElementStatus::Highlighted);
}

} // namespace
} // namespace Velmont::Stockvale::testing

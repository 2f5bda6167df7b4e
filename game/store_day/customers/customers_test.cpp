/*
 * Checks customers and the notification worker by building them in a scene, running frames of a
 * fixed length and reading back positions, moods, flags and the animator's current state. Helpers
 * on the fixture build the objects, and the worker's fixture extends the customers' one to reuse
 * the animator helper. Run covers a stretch of time in steps, so expected values follow from speed
 * times seconds, with small tolerances for summed floats. Where the animation is drawn at random,
 * the checks accept each possible result or first set up a state with a single answer.
 */
#include "engine/anim/animator.h"
#include "engine/anim/animator_graph.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "foundation/scene/motion_tracker.h"
#include "foundation/scene/reference_mapper.h"
#include "game/core/manager/game_manager_hooks.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/npc.h"
#include "game/store_day/level/store_day_level.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector3;

// A panel that is also a component, so a scene object owns it and the hook can hand it out as a
// reference. It starts out shown, which means customers pause from the first frame unless a test
// clears the flag.
class ShownSettingsPanel : public engine::Behaviour, public ISettingsPanel {
public:
    bool shown = true;
    bool IsShown() const override { return shown; }
};

class CustomersTest : public StoreDayTest {
protected:
    // The target position is not set here and starts at the origin, so a customer created
    // elsewhere walks there as soon as frames run, unless the test gives it a target.
    static Ref<Customer> MakeCustomer(const Vector3& position = {}) {
        const Ref<engine::SceneObject> object = engine::SceneObject::Create("Customer");
        object->transform().SetPosition(position);
        return object->AddComponent<Customer>();
    }
    // An animator whose states each loop for a second, on the customer's object.
    static Ref<engine::Animator> AddAnimator(engine::SceneObject& object, const std::vector<std::string>& states) {
        engine::AnimatorGraph graph;
        engine::AnimatorLayerDef layer;
        layer.name = "Base Layer";
        // This state is in none of the animation lists the tests use, so the first update cannot
        // find a fitting state already playing and has to pick one.
        layer.defaultState = "Start";
        layer.states.push_back({"Start", 1.0f, 1.0f});
        for (const std::string& state : states)
            layer.states.push_back({state, 1.0f, 1.0f});
        graph.layers.push_back(std::move(layer));
        const Ref<engine::Animator> animator = object.AddComponent<engine::Animator>();
        animator->SetGraph(std::move(graph));
        return animator;
    }
    static AnimationInfo Entry(const std::string& name, CharacterMood moods, bool playable = true) {
        AnimationInfo info;
        info.SetName(name);
        info.SetMoods(moods);
        info.SetCanBePlayed(playable);
        return info;
    }
    // Looks only at the root objects of the active scene, which is where an instantiated tips text
    // is expected. A text placed under a parent would be missed, and any other root with a mapper
    // would be counted.
    static std::vector<Ref<Kestrov::Utilities::ReferenceMapper>> TipsTexts() {
        std::vector<Ref<Kestrov::Utilities::ReferenceMapper>> texts;
        for (const Ref<engine::SceneObject>& root : engine::SceneManager::GetActiveScene().GetRootSceneObjects()) {
            if (const Ref<Kestrov::Utilities::ReferenceMapper> mapper =
                    root->GetComponent<Kestrov::Utilities::ReferenceMapper>())
                texts.push_back(mapper);
        }
        return texts;
    }
    static bool Playing(const Ref<engine::Animator>& animator, const std::string& state) {
        return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
};

// Two seconds at speed 2 could cover 4 units, but the target is 3 away. The first second ends at x
// 2, and the second must stop on the target without passing it, hence the exact comparison at the
// end.
TEST_F(CustomersTest, WalksToItsTargetAtItsSpeedAndStandsExactlyOnIt) {
    const Ref<Customer> customer = MakeCustomer();
    customer->SetSpeed(2.0f);
    customer->SetTargetPosition(Vector3(3.0f, 0.0f, 0.0f));
    Run(1.0, 0.1);
    EXPECT_NEAR(customer->transform().position().x, 2.0f, 1e-4f);
    Run(1.0, 0.1);
    EXPECT_EQ(customer->transform().position(), Vector3(3.0f, 0.0f, 0.0f));
}

TEST_F(CustomersTest, StandsStillWhileTheSettingsPanelIsShown) {
    const Ref<ShownSettingsPanel> panel = engine::SceneObject::Create("Settings")->AddComponent<ShownSettingsPanel>();
    // The lambda holds its own copy of the reference, so the hook can still answer after this
    // scope's variable is gone.
    GameManagerHooks::SetSettingsPanel([panel] { return Ref<ISettingsPanel>(panel); });
    const Ref<Customer> customer = MakeCustomer();
    customer->SetTargetPosition(Vector3(3.0f, 0.0f, 0.0f));
    Run(1.0, 0.1);
    EXPECT_TRUE(customer->IsPause());
    EXPECT_EQ(customer->transform().position(), Vector3());
    panel->shown = false;
    // The second spent paused is not made up for: one more second at the default speed of 1 ends
    // at x 1, although the target is at 3.
    Run(1.0, 0.1);
    EXPECT_FALSE(customer->IsPause());
    EXPECT_NEAR(customer->transform().position().x, 1.0f, 1e-4f);
}

// Five seconds at a patience of 2 would cost 2.5, far more than the full satisfaction of 1, so a
// value still at 1 shows that no drain took place at all. The rest checks the rate with and
// without a patience time, and the clamping at both ends.
TEST_F(CustomersTest, WithoutALevelNoCustomerIsCurrentOrLosesSatisfaction) {
    const Ref<Customer> customer = MakeCustomer();
    customer->SetSatisfactionTime(2.0f);
    Run(5.0, 0.1);
    EXPECT_FALSE(customer->IsMyTurn());
    EXPECT_FLOAT_EQ(customer->CurrentSatisfaction(), 1.0f);
    EXPECT_FLOAT_EQ(customer->CustomerSatisfactionDecreaseRate(), 0.5f);
    customer->SetSatisfactionTime(0.0f);
    EXPECT_FLOAT_EQ(customer->CustomerSatisfactionDecreaseRate(), 0.0f);
    customer->SetCurrentSatisfaction(1.7f);
    EXPECT_FLOAT_EQ(customer->CurrentSatisfaction(), 1.0f);
    customer->SetCurrentSatisfaction(-0.2f);
    EXPECT_FLOAT_EQ(customer->CurrentSatisfaction(), 0.0f);
}

// Of the nine needs offered, five stay. The repeated milk, the need without goods, the bag need of
// type None and the need of kind None are dropped. The second plastic bag stays, because bag needs
// are not compared with each other.
TEST_F(CustomersTest, AddsNeedsByKind) {
    const Ref<Customer> customer = MakeCustomer();
    const GoodsItem milk("milk", 1);
    auto need = [](CustomerNeedsType type, GoodsItem item, BagType bag = BagType::None) {
        CustomerNeeds n;
        n.type = type;
        n.item = std::move(item);
        n.bagType = bag;
        return n;
    };
    customer->AddCustomerNeeds(need(CustomerNeedsType::OutOfStockItem, milk));
    // Goods are equal whatever the letter case of their type, so this one counts as a repeat of
    // the first need.
    customer->AddCustomerNeeds(need(CustomerNeedsType::OutOfStockItem, GoodsItem("MILK", 1))); // same goods
    customer->AddCustomerNeeds(need(CustomerNeedsType::OverpricedItem, milk));                 // another kind
    customer->AddCustomerNeeds(need(CustomerNeedsType::OutOfStockItem, GoodsItem("milk", 2))); // another level
    customer->AddCustomerNeeds(need(CustomerNeedsType::BuyingAdditionalItem, GoodsItem()));    // no goods
    customer->AddCustomerNeeds(need(CustomerNeedsType::BagType, {}, BagType::Plastic));
    customer->AddCustomerNeeds(need(CustomerNeedsType::BagType, {}, BagType::Plastic));
    customer->AddCustomerNeeds(need(CustomerNeedsType::BagType, {}, BagType::None));
    customer->AddCustomerNeeds(need(CustomerNeedsType::None, milk));
    // A reference to the customer's own list, not a copy, so the state set by
    // MarkCustomerNeedsDone further down shows through it.
    const std::vector<CustomerNeeds>& needs = customer->AdditionalNeeds();
    ASSERT_EQ(needs.size(), 5u);
    EXPECT_EQ(needs[0].type, CustomerNeedsType::OutOfStockItem);
    EXPECT_EQ(needs[1].type, CustomerNeedsType::OverpricedItem);
    EXPECT_EQ(needs[2].item, GoodsItem("milk", 2));
    EXPECT_EQ(needs[3].type, CustomerNeedsType::BagType);
    EXPECT_EQ(needs[4].type, CustomerNeedsType::BagType);
    EXPECT_EQ(CustomerUtils::GetCustomerNeedsBag(customer), BagType::Plastic);
    EXPECT_EQ(CustomerUtils::GetCustomerNeedsBag(Ref<Customer>()), BagType::None);

    EXPECT_TRUE(customer->MarkCustomerNeedsDone(3, NeedsState::Failed));
    EXPECT_EQ(needs[3].state, NeedsState::Failed);
    // The index equal to the list's size is the first one out of range.
    EXPECT_FALSE(customer->MarkCustomerNeedsDone(5, NeedsState::Done));
    EXPECT_FALSE(customer->MarkCustomerNeedsDone(-1, NeedsState::Done));
}

TEST_F(CustomersTest, ABrowserIsDoneFromItsFirstFrameAndShowsNoCart) {
    const Ref<Customer> customer = BuildCustomerTemplate();
    const Ref<Customer> browser = engine::Instantiate(customer);
    const Ref<Customer> buyer = engine::Instantiate(customer);
    browser->SetIsBrowser(true);
    // Asked before any frame has run, so the answer comes from the browser flag alone and not from
    // the payment and items flags, which are set in the next step.
    EXPECT_TRUE(browser->IsDone());
    Step();
    EXPECT_TRUE(browser->DonePayment());
    EXPECT_TRUE(browser->ReceivedItems());
    EXPECT_FALSE(browser->CartSkins()->sceneObject().ActiveSelf());
    EXPECT_TRUE(buyer->CartSkins()->sceneObject().ActiveSelf());
    // Without a cash register nobody waits for a receipt.
    EXPECT_EQ(buyer->MiscItems(), DraggableMiscType::None);
    // The misc items already match, None against None, so only payment and goods are still
    // awaited; setting those two is enough to finish the buyer.
    EXPECT_FALSE(buyer->IsDone());
    buyer->SetDonePayment(true);
    buyer->SetReceivedItems(true);
    EXPECT_TRUE(buyer->IsDone());
}

// Goes from standing to walking sideways and then mostly downwards with one customer, so each
// stage starts from the state the previous one left playing.
TEST_F(CustomersTest, AnimatesByMotionAndMood) {
    const Ref<Customer> customer = MakeCustomer();
    engine::SceneObject& object = customer->sceneObject();
    const Ref<engine::Animator> animator = AddAnimator(object, {"Idle", "IdleHappy", "Walk", "WalkUp"});
    const Ref<Kestrov::Utilities::MotionTracker> tracker = object.AddComponent<Kestrov::Utilities::MotionTracker>();
    customer->SetAnimator(animator);
    customer->SetMotionTracker(tracker);
    customer->SetSpeed(2.0f);
    CharacterAnimationsCollection& animations = customer->AnimationsCollection();
    animations.IdleAnimations() = {Entry("Idle", CharacterMood::None), Entry("IdleHappy", CharacterMood::Happy),
                                   Entry("Unplayable", CharacterMood::None, false)};
    animations.WalkHorizontalAnimations() = {Entry("Walk", CharacterMood::None)};
    animations.WalkVerticalAnimations() = {Entry("WalkUp", CharacterMood::None)};

    // Standing with mood None: "Idle" is the only playable fit (any playable one may be drawn when
    // none suits, so run a few frames and check it stays put once found).
    customer->SetTargetPosition(Vector3());
    Run(0.5, 0.1);
    EXPECT_TRUE(Playing(animator, "Idle") || Playing(animator, "IdleHappy"));
    customer->SetCurrentMood(CharacterMood::Happy);
    // One frame is enough here: only IdleHappy carries the Happy bit, so it either keeps playing
    // or is the single suited entry to draw.
    Step();
    EXPECT_TRUE(Playing(animator, "IdleHappy"));
    Run(0.5, 0.1);
    EXPECT_TRUE(Playing(animator, "IdleHappy"));

    // Back to None so that the untagged walk entries fit the mood. Under Happy they would still be
    // played, as the fallback, but would start again every frame.
    customer->SetCurrentMood(CharacterMood::None);
    customer->SetTargetPosition(Vector3(5.0f, 0.5f, 0.0f));
    Run(0.3, 0.1);
    EXPECT_TRUE(Playing(animator, "Walk"));
    // The customer has moved about 0.6 units by now, leaving roughly 4.4 to go sideways and 5.1
    // downwards, so the vertical list wins. From the origin the same target would be an exact
    // diagonal, and a tie goes to the horizontal list. The vertical list serves both directions,
    // which is why WalkUp is expected on the way down.
    customer->SetTargetPosition(Vector3(5.0f, -5.0f, 0.0f));
    Run(0.3, 0.1);
    EXPECT_TRUE(Playing(animator, "WalkUp"));
}

// Pins down the difference between the two mood tests: with mood None the tagged entry may be
// drawn, yet it never counts as fitting once it plays, so each frame draws and starts it again.
TEST_F(CustomersTest, WithMoodNoneAndOnlyMoodTaggedIdlesANewIdleStartsEveryFrame) {
    const Ref<Customer> customer = MakeCustomer();
    const Ref<engine::Animator> animator = AddAnimator(customer->sceneObject(), {"Smile"});
    customer->SetAnimator(animator);
    customer->AnimationsCollection().IdleAnimations() = {Entry("Smile", CharacterMood::Happy)};
    Run(0.5, 0.1);
    EXPECT_TRUE(Playing(animator, "Smile"));
    // Replayed from the start each frame: the state's time never gets past one frame.
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.15f);
}

TEST_F(CustomersTest, AMoodShowsForItsTimeInScaledSecondsThenTheLastMood) {
    const Ref<Customer> customer = MakeCustomer();
    customer->SetMoodTimedOut(CharacterMood::Sad, CharacterMood::None, 2.0f);
    Run(1.0, 0.1);
    customer->SetMoodTimedOut(CharacterMood::Happy, CharacterMood::None, 2.0f); // replaces the first
    EXPECT_EQ(customer->CurrentMood(), CharacterMood::Happy);
    // This ends 2.5 seconds after the first mood began. Had its routine survived, it would have
    // set None at 2 seconds; the second one is due at 3, which the next 0.6 seconds pass.
    Run(1.5, 0.1);
    EXPECT_EQ(customer->CurrentMood(), CharacterMood::Happy);
    Run(0.6, 0.1);
    EXPECT_EQ(customer->CurrentMood(), CharacterMood::None);

    customer->SetMoodTimedOut(CharacterMood::Sad, CharacterMood::None, 2.0f);
    customer->SetEnabled(false); // stops the routine; the mood stays
    Run(3.0, 0.1);
    EXPECT_EQ(customer->CurrentMood(), CharacterMood::Sad);
}

// The customer is destroyed right after the text appears, so the later checks show that the text
// moves and ends without it. The text starts at y 2 and rises 1 unit a second, giving 2.5 after
// half a second, and it is gone after 1.1 seconds.
TEST_F(CustomersTest, TipsRiseOverTheCustomerForASecondAndOutliveIt) {
    Catalogue(); // a game manager to host the text
    const Ref<Customer> customer = engine::Instantiate(BuildCustomerTemplate());
    customer->transform().SetPosition(Vector3(1.0f, 2.0f, 0.0f));
    customer->SetCurrentSatisfaction(0.9f); // Happy: 1 coin
    EXPECT_DOUBLE_EQ(customer->AddTips(), 1.0);
    // The references are kept in a list so that the text can still be asked whether it is alive
    // after its object has been destroyed.
    const std::vector<Ref<Kestrov::Utilities::ReferenceMapper>> texts = TipsTexts();
    ASSERT_EQ(texts.size(), 1u);
    const Ref<engine::Text> label = texts[0]->transform().GetChild(0).sceneObject().GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "Tips:\n+$1");
    engine::Object::Destroy(customer->sceneObject());
    Run(0.5, 0.1);
    ASSERT_TRUE(texts[0].IsAlive());
    EXPECT_NEAR(texts[0]->transform().position().y, 2.5f, 1e-3f);
    Run(0.6, 0.1);
    EXPECT_FALSE(texts[0].IsAlive());

    const Ref<Customer> sad = engine::Instantiate(BuildCustomerTemplate());
    sad->SetCurrentSatisfaction(0.1f);
    EXPECT_DOUBLE_EQ(sad->AddTips(), 0.0); // no text for no tips
    // Also depends on the first customer's text having gone, since the helper counts every tips
    // text in the scene.
    EXPECT_TRUE(TipsTexts().empty());
}

class NpcTest : public CustomersTest {
protected:
    Ref<NotificationWorker> MakeWorker() {
        const Ref<engine::SceneObject> object = engine::SceneObject::Create("Worker");
        // Kept inactive until the animator, tracker and names are in place, so that the worker's
        // first active frame finds all of them. The names given below must match states of the
        // graph built here.
        object->SetActive(false);
        const Ref<NotificationWorker> worker = object->AddComponent<NotificationWorker>();
        worker->SetAnimatorComponent(AddAnimator(*object, {"Idle", "Right", "Down", "Panic", "PanicRight"}));
        worker->SetTracker(object->AddComponent<Kestrov::Utilities::MotionTracker>());
        worker->SetAnimationName_Idle("Idle");
        worker->SetAnimationName_MoveRight("Right");
        worker->SetAnimationName_MoveDown("Down");
        worker->SetAnimationName_Panic("Panic");
        worker->SetAnimationName_PanicMoveRight("PanicRight");
        object->SetActive(true);
        return worker;
    }
};

// The order of the walks matters: the downward walk comes just before the upward one, so that Down
// still playing proves that walking up left the animation alone. Clearing the target at the end
// makes the worker stand, which brings Idle back.
TEST_F(NpcTest, AnimatesByDirectionAndKeepsItsAnimationWalkingUp) {
    const Ref<NotificationWorker> worker = MakeWorker();
    const Ref<engine::Animator> animator = worker->AnimatorComponent();
    Step();
    EXPECT_TRUE(Playing(animator, "Idle"));
    worker->SetTargetPosition(Vector3(-5.0f, 0.0f, 0.0f));
    Run(0.3, 0.1);
    EXPECT_TRUE(Playing(animator, "Right"));
    EXPECT_NEAR(worker->transform().localEulerAngles().y, 180.0f, 1e-3f); // mirrored walking left
    worker->SetTargetPosition(Vector3(-5.0f, -10.0f, 0.0f));
    Run(0.3, 0.1);
    EXPECT_TRUE(Playing(animator, "Down"));
    // The mirroring from the leftward walk has to be undone, or the downward animation would stay
    // turned by 180 degrees.
    EXPECT_NEAR(worker->transform().localEulerAngles().y, 0.0f, 1e-3f);
    worker->SetTargetPosition(Vector3(-5.0f, 10.0f, 0.0f));
    Run(0.3, 0.1);
    EXPECT_TRUE(Playing(animator, "Down")); // walking up plays nothing new
    worker->SetTargetPosition(std::nullopt);
    Run(0.3, 0.1);
    EXPECT_TRUE(Playing(animator, "Idle"));
}

TEST_F(NpcTest, PanicSwapsTheAnimationsAndIsAnnouncedOnChange) {
    const Ref<NotificationWorker> worker = MakeWorker();
    // Declared before the subscription, whose callback writes to it by reference, so it is
    // destroyed after the subscription.
    std::vector<bool> raised;
    const engine::Subscription subscription =
        worker->OnPanic().OnEvent.Subscribe([&raised](bool value) { raised.push_back(value); });
    worker->SetIsPanic(true);
    // Setting the same value again must raise nothing; together with the later switch to false,
    // exactly two events are expected.
    worker->SetIsPanic(true);
    EXPECT_EQ(worker->AnimationName_Idle(), "Panic");
    EXPECT_EQ(worker->AnimationName_MoveRight(), "PanicRight");
    // An empty panic name falls back to the normal idle name even though the panic is still on.
    worker->SetAnimationName_Panic("");
    EXPECT_EQ(worker->AnimationName_Idle(), "Idle");
    worker->SetIsPanic(false);
    EXPECT_EQ(worker->AnimationName_MoveRight(), "Right");
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_EQ(NPC::GetInstance<NotificationWorker>(), worker);
}

} // namespace
} // namespace Velmont::Stockvale::testing

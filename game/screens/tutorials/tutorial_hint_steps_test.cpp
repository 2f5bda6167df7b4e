/*
 * Drives five of the checkout hints through a real runner and checks when each one starts, reminds
 * and ends. The fixture builds a runner with a hand and a reminder bubble; a table then gives, per
 * hint, how its situation arises, which text it shows and how the situation is resolved. A hint
 * runs twice: first with a fresh GUID until a touch breaks it off, then again to its natural end.
 * The cases share one runner and one scene, so the objects of one must be gone before the next
 * begins.
 */
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/text.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/screens_types.h"
#include "game/screens/tutorials/tutorial_hint_steps.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/tutorial_runner_hooks.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"
#include "game/store_day/station/item_receiver_trash_can.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector3;

// A checkout counter set up by hand, a runner with a world hand and a reminder bubble; frames of
// 1/8 s of real time with the game clock stopped, as hints run on real time.
class HintStepTest : public StoreDayTest {
protected:
    // An eighth is exact in binary, so frame times add up without rounding: 2.0 s is 16 frames and
    // 2.5 s is 20.
    static constexpr double kDt = 0.125;

    void RegisterTypes(engine::TypeRegistry& registry) override {
        StoreDayTest::RegisterTypes(registry);
        RegisterScreensTypes(registry);
    }
    void SetUp() override {
        StoreDayTest::SetUp();
        SetTimeScale(0.0f);
        _hand = engine::SceneObject::Create("Hand");
        // Off to begin with, so a hand found active later was turned on by the step.
        _hand->SetActive(false);
        const Ref<engine::SceneObject> bubble = engine::SceneObject::Create("Bubble");
        // Canvas and UIBase share one object because the runner is given just the canvas and looks
        // up the UIBase from it to show or hide the bubble.
        _canvas = bubble->AddComponent<engine::Canvas>();
        _bubble = bubble->AddComponent<UIBase>();
        _text = engine::SceneObject::Create("Text")->AddComponent<engine::Text>();
        _runner = engine::SceneObject::Create("Runner")->AddComponent<TutorialObject>();
        _runner->SetHandObject(_hand);
        _runner->SetWorldReminderCanvas(_canvas);
        _runner->SetTextReminder(_text);
        // One frame gets the runner's Start over with; run later, it would turn off the hand and
        // hide the bubble of a hint already going.
        Step(kDt);
    }
    // Both halves are needed: hiding the bubble leaves its old text in place, and a shown bubble
    // may still carry another step's text.
    bool BubbleShows(const std::string& text) const { return _bubble->IsShown() && _text->text() == text; }

    Ref<engine::SceneObject> _hand;
    Ref<engine::Canvas> _canvas;
    Ref<UIBase> _bubble;
    Ref<engine::Text> _text;
    Ref<TutorialObject> _runner;
};

// What a case has put into the scene, and the change that leaves its hint with nothing to point
// at.
struct Situation {
    std::vector<Ref<engine::Object>> outlined; // what the step sets back to normal on close
    std::function<void()> resolve;
};

TEST_F(HintStepTest, EachHintStartsWithItsSituationRemindsAndEndsWhenItIsResolved) {
    // The goods' set-up on its first frame clears its marks: they are set after it.
    const auto goods = [this](const char* name, bool tag, bool marked, bool spoiled) {
        const Ref<DraggableGoods> g = MakeItem<DraggableGoods>(name, Vector3(-4.0f, 0.0f, 0.0f));
        Step(kDt);
        g->SetHasPriceTag(tag);
        // The weighing hint looks for goods without a tag both now and from the start, so the two
        // flags take the same value.
        g->SetDefault_HasPriceTag(tag);
        g->SetIsMarkedForPrice(marked);
        g->SetIsSpoil(spoiled);
        return g;
    };
    struct Case {
        const char* name;
        TutorialActions* step;
        // Called when the case's turn comes, not when the table is built, so the check before it
        // sees a scene without the situation.
        std::function<Situation()> arise;
        const char* reminder;
        bool remindsFromFirstPass; // also on later runs
    };
    const Case cases[] = {
        {"weigh", _runner->WeightItemTutorial(),
         [&] {
             const Ref<DraggableGoods> g = goods("Loose", false, false, false);
             const Ref<ItemReceiver_Scale> scale = MakeReceiver<ItemReceiver_Scale>("Scale", {4, 0, 0});
             // A price tag takes the goods out of those still to be weighed.
             return Situation{{g, scale}, [g] { g->SetHasPriceTag(true); }};
         },
         "Scale Item Here", false},
        {"scan", _runner->ScanItemTutorial(),
         [&] {
             const Ref<DraggableGoods> g = goods("Tagged", true, false, false);
             const Ref<ItemReceiver_PriceTagScanner> scanner =
                 MakeReceiver<ItemReceiver_PriceTagScanner>("Scanner", {4, 0, 0});
             return Situation{{g, scanner}, [g] { g->SetIsMarkedForPrice(true); }};
         },
         "Scan Item Here", false},
        {"bag", _runner->ItemToBagTutorial(),
         [&] {
             const Ref<DraggableGoods> g = goods("Scanned", true, true, false);
             const Ref<ItemReceiver_Bag> bag = MakeReceiver<ItemReceiver_Bag>("Bag", {4, 0, 0});
             bag->SetCurrentBagState(ItemReceiver_BagState::Open);
             return Situation{{g, bag}, [g] { g->SetDraggable(false); }};
         },
         "Put item here", false},
        {"payment", _runner->ProcessPaymentTutorial(),
         [&] {
             const Ref<DraggablePayment> bill = MakeItem<DraggablePayment>("Bill", Vector3(-4.0f, 0.0f, 0.0f));
             const Ref<ItemReceiver_Cashier> cashier = MakeReceiver<ItemReceiver_Cashier>("Cashier", {4, 0, 0});
             return Situation{{bill, cashier}, [bill] { bill->SetIsFinished(true); }};
         },
         "Drag Payment Here", false},
        {"trash", _runner->ItemToTrashTutorial(),
         [&] {
             const Ref<DraggableGoods> g = goods("Spoiled", true, false, true);
             const Ref<ItemReceiver_TrashCan> trash = MakeReceiver<ItemReceiver_TrashCan>("Trash", {4, 0, 0});
             // Here the situation ends with the goods destroyed rather than changed, so the
             // clean-up at the end of the loop may meet a dead ref.
             return Situation{{g, trash}, [g] { engine::Object::Destroy(g->sceneObject()); }};
         },
         "Throw trashes out", true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.step, nullptr);
        // A GUID of its own makes the case's first run count as the first ever; with a shared one,
        // later cases would start as repeats, where the reminder may wait for the fourth pass.
        c.step->SetGUID("hint-" + std::to_string(index++));
        EXPECT_FALSE(c.step->IsRunnable()) << "no situation yet";
        const Situation situation = c.arise();
        ASSERT_TRUE(c.step->IsRunnable());

        // The first run: the reminder joins from the first pass.
        ASSERT_TRUE(_runner->TryRunTutorial(c.step));
        Step(kDt);
        EXPECT_TRUE(_hand->ActiveSelf());
        EXPECT_TRUE(BubbleShows(c.reminder));
        // A touch stops it: outlines back to normal, hand and bubble gone.
        c.step->SetHighlight(ElementStatus::Highlighted, situation.outlined);
        TutorialRunnerHooks::ResetAllTimeToShow();
        EXPECT_EQ(_runner->RunningAction(), nullptr);
        EXPECT_FALSE(_hand->ActiveSelf());
        EXPECT_FALSE(_bubble->IsShown());
        for (const Ref<engine::Object>& object : situation.outlined) {
            const Ref<DraggableItem> item = object.As<DraggableItem>();
            const Ref<ItemDragReceiver> receiver = object.As<ItemDragReceiver>();
            EXPECT_EQ(item ? item->OutlineStatus() : receiver->OutlineStatus(), ElementStatus::Normal);
        }

        // A later run: three passes (one second each) without a reminder unless the step says otherwise.
        ASSERT_TRUE(_runner->TryRunTutorial(c.step));
        // Taking a pass as 1.25 s, 2.0 s falls in the second pass; 2.5 s more makes 4.5 s, inside
        // the fourth, which spans 3.75 to 5.0 s.
        Run(2.0, kDt);
        EXPECT_EQ(_bubble->IsShown(), c.remindsFromFirstPass);
        Run(2.5, kDt);
        EXPECT_TRUE(BubbleShows(c.reminder)) << "from the fourth pass on";

        // The pass under way finishes; the next one finds the situation over (a pass lasts 1.25 s).
        situation.resolve();
        // Counted from the start of this run, this reaches 6.0 s, well past the end of the fourth
        // pass at 5.0 s.
        Run(1.5, kDt);
        EXPECT_EQ(_runner->RunningAction(), nullptr) << "ends once the situation is over";
        EXPECT_FALSE(_hand->ActiveSelf());
        EXPECT_FALSE(c.step->IsRunnable());
        for (const Ref<engine::Object>& object : situation.outlined) {
            // The trash case has already destroyed its goods. For the others the whole scene
            // object goes, not just the component.
            if (object.IsAlive())
                engine::Object::Destroy(engine::Ref<engine::SceneObject>(
                    object.Is<engine::Component>() ? &object.As<engine::Component>()->sceneObject() : nullptr));
        }
        // A frame for the destruction to take hold, so the next case's opening check does not meet
        // leftovers.
        Step(kDt);
    }
}

} // namespace
} // namespace Velmont::Stockvale::testing

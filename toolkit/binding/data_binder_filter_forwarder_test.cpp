/*
 * Exercises binder adoption and registration through a recording filter, then forwarding, cycles
 * and gathering through real forwarders. The tests build small scene objects with binders, set
 * values or toggle binders, and read back slots, listener counts or the receiver list. Order
 * matters in the gathering tests: a binder is gathered only by an enabled event raised after the
 * forwarder has subscribed and been given its mode.
 */
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "toolkit/binding/binding_test_fixture.h"
#include "toolkit/binding/data_binder_filter_forwarder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestrov::testing::RecordingFilter;
using Kestrov::Utilities::DataBinder;
using Kestrov::Utilities::DataBinderFilterForwarder;
using Mode = DataBinderFilterForwarder::AutoFindParentMode;

class BinderFilterTest : public Kestrov::testing::BindingFixture {
protected:
    // A forwarder beside `binder`, forwarding to `receivers`.
    engine::Ref<DataBinderFilterForwarder> AddForwarder(const engine::Ref<DataBinder>& binder,
                                                        std::vector<engine::Ref<DataBinder>> receivers = {},
                                                        Mode mode = Mode::Disabled) {
        auto forwarder = binder->sceneObject().AddComponent<DataBinderFilterForwarder>();
        // A binder already on the object had its enabled event before the forwarder was added, so
        // it must be assigned here rather than adopted.
        forwarder->SetCurrentBinder(binder);
        forwarder->SetAutoFindParent(mode);
        // Written straight into the list, so the gathering does not know these receivers until a
        // rebuild.
        forwarder->ListReceivers() = std::move(receivers);
        return forwarder;
    }
    // How many values reached the receiver's "Score" slot.
    static int Received(const engine::Ref<DataBinder>& binder) { return binder->ListData()[0].DataPack().dataInt.Data; }
};

TEST_F(BinderFilterTest, AFilterWithoutABinderAdoptsTheFirstOneOnItsOwnObject) {
    auto host = engine::SceneObject::Create("Host");
    auto filter = host->AddComponent<RecordingFilter>();
    // The one listener is the filter's own wait for a binder.
    EXPECT_EQ(DataBinder::OnDataBinderEnabled.ListenerCount(), 1);
    // This enabled event comes from another object, so the handler returns early and the wait goes
    // on.
    auto elsewhere = MakeBinder("Elsewhere", {"Score"});
    EXPECT_FALSE(filter->CurrentBinder().IsSet());
    auto binder = host->AddComponent<DataBinder>();
    EXPECT_EQ(filter->CurrentBinder(), binder);
    EXPECT_EQ(DataBinder::OnDataBinderEnabled.ListenerCount(), 0);
    binder->SetData("Score", 1);
    EXPECT_EQ(filter->received.size(), 1u);
    elsewhere->SetData("Score", 1);
    EXPECT_EQ(filter->received.size(), 1u);
}

TEST_F(BinderFilterTest, ValidationWhileTheSceneIsBuiltFillsTheBinderFromItsOwnObject) {
    engine::SceneManager::AddSceneBuilder("Built", [](engine::Scene) {
        auto host = engine::SceneObject::Create("Host");
        auto filter = host->AddComponent<RecordingFilter>();
        // The binder has to exist before Validate, which looks it up on the same object while the
        // scene is not yet loaded.
        host->AddComponent<DataBinder>()->ListData().emplace_back("Score");
        filter->Validate();
    });
    engine::SceneManager::LoadScene("Built");
    Step();
    auto host = engine::SceneObject::Find("Host");
    ASSERT_TRUE(host.IsAlive());
    auto binder = host->GetComponent<DataBinder>();
    auto filter = host->GetComponent<RecordingFilter>();
    EXPECT_EQ(filter->CurrentBinder(), binder);
    EXPECT_EQ(binder->Filters().size(), 1u);

    // While playing, validation leaves a missing binder alone.
    auto late = host->AddComponent<RecordingFilter>();
    late->Validate();
    EXPECT_FALSE(late->CurrentBinder().IsSet());
}

TEST_F(BinderFilterTest, AssigningABinderMovesTheRegistrationAtOnce) {
    auto a = MakeBinder("A", {"Score"});
    auto b = MakeBinder("B", {"Score"});
    auto filter = a->sceneObject().AddComponent<RecordingFilter>();
    filter->SetCurrentBinder(a);
    // Same binder again: the setter returns at once and the count stays at one.
    filter->SetCurrentBinder(a);
    EXPECT_EQ(a->Filters().size(), 1u);
    filter->SetEnabled(false);
    EXPECT_TRUE(a->Filters().empty());
    filter->SetCurrentBinder(b); // while disabled
    EXPECT_EQ(b->Filters().size(), 1u);
    // Enabling registers with b a second time, and the count must still be one.
    filter->SetEnabled(true);
    EXPECT_EQ(b->Filters().size(), 1u);
    engine::Object::DestroyImmediate(b);
    EXPECT_FALSE(filter->CurrentBinder().IsSet());
}

TEST_F(BinderFilterTest, TheForwarderSendsToActiveReceiversButNeverBackToItsOwnBinder) {
    auto source = MakeBinder("Source", {"Score"});
    auto on = MakeBinder("On", {"Score"});
    auto off = MakeBinder("Off", {"Score"});
    auto hidden = MakeBinder("Hidden", {"Score"});
    off->SetEnabled(false);
    hidden->sceneObject().SetActive(false);
    // Source is skipped as the forwarder's own binder, and off and hidden fail isActiveAndEnabled.
    // Received reads the slot's stored integer, so the two deliveries to on still give 4.
    auto forwarder = AddForwarder(source, {source, on, off, hidden, on});
    source->SetData("Score", 4);
    EXPECT_EQ(Received(on), 4);
    EXPECT_EQ(Received(off), 0);
    EXPECT_EQ(Received(hidden), 0);
    // Skipped receivers stay listed, because only dead ones are erased.
    EXPECT_EQ(forwarder->ListReceivers().size(), 5u);

    forwarder->SetBypassComponentActiveState(true);
    source->SetData("Score", 5);
    EXPECT_EQ(Received(off), 5);
    EXPECT_EQ(Received(hidden), 5);
}

TEST_F(BinderFilterTest, AReceiverListedTwiceReceivesTwiceAndADestroyedOneIsDropped) {
    auto source = MakeBinder("Source", {"Score"});
    auto twice = MakeBinder("Twice", {"Score"});
    auto gone = MakeBinder("Gone", {"Score"});
    int calls = 0;
    twice->ListData()[0].Events().integerEvents.intEvent.AddListener([&](std::int32_t) { ++calls; });
    auto forwarder = AddForwarder(source, {twice, gone, twice});
    engine::Object::DestroyImmediate(gone);
    // The walk visits entries, not distinct binders: twice, gone, twice gives two calls, and the
    // dead entry is erased after the walk.
    source->SetData("Score", 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(forwarder->ListReceivers(), (std::vector<engine::Ref<DataBinder>>{twice, twice}));
}

TEST_F(BinderFilterTest, ACycleOfForwardersEnds) {
    auto a = MakeBinder("A", {"Score"});
    auto b = MakeBinder("B", {"Score"});
    AddForwarder(a, {b});
    AddForwarder(b, {a});
    int calls = 0;
    a->ListData()[0].Events().integerEvents.intEvent.AddListener([&](std::int32_t) { ++calls; });
    // Setting 3 on a reaches b, whose forwarder sets a again; a's forwarder is still busy and
    // stops there. The bounds only ask that the chain ends, not how often a is raised.
    a->SetData("Score", 3);
    EXPECT_GE(calls, 1);
    EXPECT_LT(calls, 10);
    EXPECT_EQ(Received(b), 3);
}

TEST_F(BinderFilterTest, GatheringFromChildrenFollowsTheirBindersAtAnyDepth) {
    auto root = MakeBinder("Root", {"Score"});
    auto forwarder = AddForwarder(root, {}, Mode::FromChildren);
    auto child = engine::SceneObject::Create("Child", root->transform());
    auto grandchild = engine::SceneObject::Create("Grandchild", child->transform());
    // Gathered from two levels below root. Root's own binder is not, as it was enabled before the
    // forwarder existed.
    auto deep = grandchild->AddComponent<DataBinder>();
    auto sibling = MakeBinder("Sibling", {"Score"});
    EXPECT_EQ(forwarder->ListReceivers(), (std::vector<engine::Ref<DataBinder>>{deep}));
    // Disabling removes both the id and the entry, so enabling again leaves one entry, not two.
    deep->SetEnabled(false);
    deep->SetEnabled(true);
    EXPECT_EQ(forwarder->ListReceivers(), (std::vector<engine::Ref<DataBinder>>{deep}));
    deep->SetEnabled(false);
    EXPECT_TRUE(forwarder->ListReceivers().empty());
    (void)sibling;
}

TEST_F(BinderFilterTest, GatheringFromParentDropsDisabledBindersAndDisabledModeNeverGathers) {
    auto parent = MakeBinder("Parent", {"Score"});
    // Disabled first so that its next enabled event comes after both forwarders are listening.
    parent->SetEnabled(false);
    auto child = engine::SceneObject::Create("Child", parent->transform());
    auto childBinder = child->AddComponent<DataBinder>();
    auto forwarder = AddForwarder(childBinder, {}, Mode::FromParent);
    auto still = AddForwarder(childBinder, {}, Mode::Disabled);
    parent->SetEnabled(true);
    EXPECT_EQ(forwarder->ListReceivers(), (std::vector<engine::Ref<DataBinder>>{parent}));
    EXPECT_TRUE(still->ListReceivers().empty());
    parent->SetEnabled(false);
    EXPECT_TRUE(forwarder->ListReceivers().empty());

    // A receiver listed by hand is dropped on disabling only by a gathering forwarder.
    still->ListReceivers() = {parent};
    parent->SetEnabled(true);
    parent->SetEnabled(false);
    EXPECT_EQ(still->ListReceivers().size(), 1u);
}

TEST_F(BinderFilterTest, AHandListedReceiverIsKnownToTheGatheringOnlyAfterARebuild) {
    auto source = MakeBinder("Source", {"Score"});
    auto other = MakeBinder("Other", {"Score"});
    auto forwarder = AddForwarder(source, {other}, Mode::FromChildren);
    // The id set is still empty, so the erase finds nothing and the entry stays.
    other->SetEnabled(false);
    EXPECT_EQ(forwarder->ListReceivers().size(), 1u);
    // Other is not below Source, so this event does not gather it; only the rebuild makes it
    // known.
    other->SetEnabled(true);
    forwarder->Validate(); // while playing: rebuilds the known receivers from the list
    other->SetEnabled(false);
    EXPECT_TRUE(forwarder->ListReceivers().empty());
}

} // namespace

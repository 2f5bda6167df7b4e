/*
 * Checks when pushed and pulled trackers deliver to a binder: on the first send, after a change,
 * when forced, or on each call for reference types. The fixture's binder has slots for the names
 * used here, and its listeners write "key(value)" lines into a journal. Take returns and empties
 * that journal, so the sends between two Takes are judged together. The pulled trackers read a
 * local Player by address, so the player is declared before them.
 */
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_object.h"
#include "toolkit/binding/binding_test_fixture.h"
#include "toolkit/binding/trackable_data.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kestrov::Utilities::BinderTrackingData;
using Kestrov::Utilities::BinderTrackingDataValueType;
using Kestrov::Utilities::DataBinder;
using Kestrov::Utilities::DataBinderDataContainer;
using Kestrov::Utilities::StringHashPair;
using Kestrov::Utilities::TrackableData;
using Kestrov::Utilities::TrackableDataValueType;
using Lines = std::vector<std::string>;

struct Player {
    static void Reflect(engine::TypeBuilder<Player>& type) {
        // Level is registered as a getter, while the data member level is not registered at all. A
        // later test relies on that difference.
        type.Field("_score", &Player::_score).Field("_title", &Player::_title).Property("Level", &Player::Level);
    }
    int Level() {
        if (failing)
            throw std::runtime_error("getter failed");
        return level;
    }
    std::int32_t _score = 0;
    std::string _title;
    int level = 0;
    bool failing = false;
};

class TrackableDataTest : public Kestrov::testing::BindingFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        BindingFixture::RegisterTypes(registry);
        registry.Register<Player>("Player");
    }
    void SetUp() override {
        BindingFixture::SetUp();
        binder = MakeBinder("Hud", {"Score", "_score", "_title", "Level", "Title"});
        binder->SetInvokeToString(false);
        for (DataBinder::Data& slot : binder->ListData()) {
            // Captured by value, because the listeners are called after the loop variable is gone.
            const std::string key = slot.BindingKey();
            slot.Events().integerEvents.intEvent.AddListener(
                [this, key](std::int32_t v) { journal.push_back(key + "(" + std::to_string(v) + ")"); });
            slot.Events().stringEvents.stringEvent.AddListener(
                [this, key](std::string v) { journal.push_back(key + "(" + v + ")"); });
        }
    }
    Lines Take() { return std::exchange(journal, {}); }

    engine::Ref<DataBinder> binder;
    Lines journal;
};

TEST_F(TrackableDataTest, APushedValueIsSentFirstAndThenOnlyWhenItChanged) {
    TrackableDataValueType<std::int32_t> score("Score", {});
    // A new pushed tracker starts out as changed, so the default 0 is sent although nobody set it.
    score.SendData(binder);
    // Equal to the held value, so the changed mark stays clear and the next send is dropped.
    score.SetValue(0);
    score.SendData(binder);
    score.SetValue(5);
    score.SendData(binder);
    score.SendData(binder);
    EXPECT_EQ(Take(), (Lines{"Score(0)", "Score(5)"}));
}

TEST_F(TrackableDataTest, APushedReferenceIsSentEveryTimeAndNullIsNotHeld) {
    TrackableData<std::string> title("Title", binder);
    title.SetValue("Chief");
    // The empty reference makes the tracker fall back on the binder given to its constructor.
    title.SendData({}); // no binder given: its own
    title.SendData(binder);
    EXPECT_EQ(Take(), (Lines{"Title(Chief)", "Title(Chief)"}));

    auto coin = engine::SceneObject::Create("Coin");
    TrackableData<engine::Ref<engine::Object>> held("Held", {});
    held.SetValue(engine::Ref<engine::Object>(coin));
    // Null is ignored, so the coin stays held. A tracker of this kind can't be emptied through
    // SetValue.
    held.SetValue({});
    EXPECT_EQ(held.Value(), engine::Ref<engine::Object>(coin));
    held.SendData({}); // neither given nor own binder: nothing
}

TEST_F(TrackableDataTest, RenamingRehashesOnlyForAnotherText) {
    TrackableDataValueType<std::int32_t> score("Score", binder);
    EXPECT_EQ(score.NameHash(), StringHashPair::Hash("Score"));
    score.SetName("Score");
    EXPECT_EQ(score.NameHash(), StringHashPair::Hash("Score"));
    score.SetName("Lives");
    EXPECT_EQ(score.NameHash(), StringHashPair::Hash("Lives"));
}

TEST_F(TrackableDataTest, APulledValueTypeIsSentWhenItLeavesTheDefaultOrWhenForced) {
    Player player;
    BinderTrackingDataValueType<std::int32_t> score(player, &Player::_score);
    EXPECT_EQ(score.Name(), "_score");
    // Unlike a pushed tracker, a pulled one starts as unchanged. The 0 it reads equals its
    // default, so nothing is sent.
    score.SendData(binder, false);
    EXPECT_TRUE(Take().empty());
    score.SendData(binder, true);
    player._score = 3;
    score.SendData(binder, false);
    score.SendData(binder, false);
    // The forced send gives the 0. The change to 3 is sent once, and the repeat finds 3 already
    // held and stays silent.
    EXPECT_EQ(Take(), (Lines{"_score(0)", "_score(3)"}));
    score.SendData({}, true); // no binder: the getter is not read
}

TEST_F(TrackableDataTest, APulledTrackerNamesItsPropertyOrItsMethod) {
    Player player;
    player.level = 4;
    BinderTrackingDataValueType<int> level(player, &Player::Level);
    EXPECT_EQ(level.Name(), "Level");
    // The getter returns 4, which differs from the initial 0, so no force is needed.
    level.SendData(binder, false);
    EXPECT_EQ(Take(), (Lines{"Level(4)"}));

    // The delegate's name becomes the tracker's name and so selects the "Title" slot.
    const engine::Delegate<std::string()> getter("Title", [] { return std::string("Boss"); });
    BinderTrackingData<std::string> title(getter);
    title.SendData(binder, false);
    title.SendData(binder, false); // a reference type: sent every time
    EXPECT_EQ(Take(), (Lines{"Title(Boss)", "Title(Boss)"}));
    // The constructor looks up the member's registered name, so the error comes at construction
    // and not at the first send.
    EXPECT_THROW(BinderTrackingDataValueType<int>(player, &Player::level), engine::InvalidCastError); // not registered
}

TEST_F(TrackableDataTest, AFailingGetterSendsNothing) {
    Player player;
    BinderTrackingDataValueType<int> level(player, &Player::Level);
    player.level = 2;
    player.failing = true;
    // The getter runs before the value or the changed mark is touched, so the tracker keeps its
    // earlier state even on a forced send.
    EXPECT_THROW(level.SendData(binder, true), std::runtime_error);
    EXPECT_FALSE(level.Changed());
    EXPECT_TRUE(Take().empty());
}

TEST_F(TrackableDataTest, AContainerSendsItsTrackersInOrderAndRemovesByName) {
    Player player;
    player._score = 1;
    player._title = "Lead";
    DataBinderDataContainer container;
    container.AddTrackingDataValueType<std::int32_t>(player, &Player::_score);
    container.AddTrackingData<std::string>(player, &Player::_title);
    // Three trackers share one name, so that the removal below has several to erase.
    for (int i = 0; i < 3; ++i)
        container.AddTrackingDataValueType<int>(player, &Player::Level);
    container.SendData(binder, false);
    // Level reads 0, equal to its default, so none of the three Level trackers sends.
    EXPECT_EQ(Take(), (Lines{"_score(1)", "_title(Lead)"}));
    container.SendData(binder, true);
    // Forced: the default Level reaches the binder too; the unchanged score does not change its slot.
    EXPECT_EQ(Take(), (Lines{"_title(Lead)", "Level(0)"}));
    container.RemoveTrackingData("Level");
    container.RemoveTrackingData("Missing");
    // Five trackers less the three named "Level" leaves two. Removing an unknown name changes
    // nothing.
    EXPECT_EQ(container.ListData().size(), 2u);
}

} // namespace

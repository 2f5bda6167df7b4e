/*
 * Pins down what a binder does with a set value: which events its slots raise, in what order, when
 * filters see it, and when a store shared under an entry name keeps it and passes it on. Watch and
 * AddFilter write events and filter calls to one journal, so their order relative to each other is
 * checked too, and Take empties it between steps. Later tests cover finding binders, joining and
 * leaving stores, failing or re-entrant listeners, and validation.
 */
#include "engine/base/error.h"
#include "engine/scene/scene_object.h"
#include "engine/serial/record_json.h"
#include "toolkit/binding/binding_test_fixture.h"
#include "toolkit/binding/data_binder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kestrov::testing::RecordingFilter;
using Kestrov::Utilities::BoxedObject;
using Kestrov::Utilities::DataBinder;
using Kestrov::Utilities::StringHashPair;
using Lines = std::vector<std::string>;

class DataBinderTest : public Kestrov::testing::BindingFixture {
protected:
    // Journals every event of every slot of the binder as "tag.event(argument)".
    void Watch(const engine::Ref<DataBinder>& binder, const std::string& tag) {
        // The tag names the binder but not the slot, so slots of one binder are told apart by
        // event and value alone.
        for (DataBinder::Data& slot : binder->ListData()) {
            auto& e = slot.Events();
            Add(e.stringEvents.stringEvent, tag + ".string");
            Add(e.stringEvents.charEvent, tag + ".char");
            Add(e.integerEvents.intEvent, tag + ".int");
            Add(e.floatingPointEvents.floatEvent, tag + ".float");
            Add(e.logicalEvents.boolEvent, tag + ".bool");
            Add(e.logicalEvents.inverseBoolEvent, tag + ".inverse");
            Add(e.logicalEvents.onTrue, tag + ".onTrue");
            Add(e.logicalEvents.onFalse, tag + ".onFalse");
            Add(e.referenceEvents.objectEvent, tag + ".object");
            Add(e.referenceEvents.engineObjectEvent, tag + ".engineObject");
        }
    }
    // The filter writes to the same journal as the events. Each call adds another filter
    // component, so calling it twice on a binder gives two lines per filtered value.
    engine::Ref<RecordingFilter> AddFilter(const engine::Ref<DataBinder>& binder, const std::string& tag) {
        auto filter = binder->sceneObject().AddComponent<RecordingFilter>();
        filter->SetCurrentBinder(binder);
        filter->journal = &journal;
        filter->tag = tag;
        return filter;
    }
    // One listener body serves every event type: the argument is boxed first, so an int, a bool
    // and an object reference all get their text from the same ToString. The name is copied into
    // the listener, which outlives this call.
    template <class E>
    void Add(E& event, std::string name) {
        event.AddListener([this, name](auto argument) {
            journal.push_back(name + "(" + Kestrov::Utilities::detail::Box(argument).ToString() + ")");
        });
    }
    Lines Take() { return std::exchange(journal, {}); }

    static std::int32_t Hash(const char* key) { return StringHashPair::Hash(key); }

    Lines journal;
};

// With the echo on, the equal second 5 raises int and string again, giving four lines. With it
// off, the second 6 counts as unchanged and is silent, so two sets leave one line.
TEST_F(DataBinderTest, TheTextEchoMakesEveryTypedSetOfABoundKeyCountAsChanged) {
    auto binder = MakeBinder("Hud", {"Score"});
    Watch(binder, "A");
    binder->SetData("Score", 5);
    binder->SetData("Score", 5);
    EXPECT_EQ(Take(), (Lines{"A.int(5)", "A.string(5)", "A.int(5)", "A.string(5)"}));
    binder->SetInvokeToString(false);
    binder->SetData("Score", 6);
    binder->SetData("Score", 6);
    EXPECT_EQ(Take(), (Lines{"A.int(6)"}));
}

TEST_F(DataBinderTest, TypedSetsRaiseTheKindsEventsThenTheEcho) {
    auto binder = MakeBinder("Hud", {"On", "Who"});
    Watch(binder, "A");
    auto coin = engine::SceneObject::Create("Coin");
    binder->SetData("On", true);
    binder->SetData("Who", engine::Ref<engine::Object>(coin));
    // A true raises bool, inverse and onTrue but not onFalse. The echo comes last each time, and
    // for an object its text is the name, Coin.
    EXPECT_EQ(Take(), (Lines{"A.bool(True)", "A.inverse(False)", "A.onTrue(True)", "A.string(True)",
                             "A.engineObject(" + engine::Value::Box(engine::Ref<engine::Object>(coin)).ToString() + ")",
                             "A.string(Coin)"}));
}

// Neither set raises an event, since a null on a fresh slot changes nothing and Nobody has no
// slot, yet the filter and the store get both.
TEST_F(DataBinderTest, TheTypedRoadAlwaysStoresAndFiltersEvenUnboundOrUnchanged) {
    auto binder = MakeBinder("Hud", {"Who"}, "Player");
    auto filter = AddFilter(binder, "F");
    Watch(binder, "A");
    binder->SetData("Who", engine::Ref<engine::Object>()); // a null object on a fresh slot
    binder->SetData("Nobody", 3);
    EXPECT_EQ(Take(), (Lines{"F.filter()", "F.filter(3)"}));
    DataBinder::GlobalDataBase* store = DataBinder::GetGlobalEntry(Hash("Player"));
    ASSERT_NE(store, nullptr);
    bool found = false;
    // Checking found as well tells a null that was stored from a key that never was.
    EXPECT_TRUE(store->Data(Hash("Who"), &found)->IsNone()); // held as null
    EXPECT_TRUE(found);
    EXPECT_EQ(*store->Data(Hash("Nobody")), engine::Value(3));
}

// An int64 goes out through the object event. Of three sets, one is unbound and one repeats the
// value, so a single event and filter call remain. Nobody is not stored either, unlike on the
// typed road.
TEST_F(DataBinderTest, TheGenericRoadSkipsUnboundKeysAndUnchangedValues) {
    auto binder = MakeBinder("Hud", {"Big"}, "Player");
    binder->SetInvokeToString(false);
    auto filter = AddFilter(binder, "F");
    Watch(binder, "A");
    binder->SetData("Nobody", std::int64_t{1});
    binder->SetData("Big", std::int64_t{1});
    binder->SetData("Big", std::int64_t{1});
    EXPECT_EQ(Take(), (Lines{"A.object(1)", "F.filter(1)"}));
    bool found = false;
    DataBinder::GetGlobalEntry(Hash("Player"))->Data(Hash("Nobody"), &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(*DataBinder::GetGlobalEntry(Hash("Player"))->Data(Hash("Big")), engine::Value(std::int64_t{1}));
}

// The flag picks the event: false sends 5 out as an object, true as an int. The second set is
// raised although the number is the same.
TEST_F(DataBinderTest, TheObjectRoadInterpretsOnlyWhenAsked) {
    auto binder = MakeBinder("Hud", {"Score"});
    binder->SetInvokeToString(false);
    Watch(binder, "A");
    binder->SetData("Score", engine::Value(5), false);
    binder->SetData("Score", engine::Value(5), true);
    EXPECT_EQ(Take(), (Lines{"A.object(5)", "A.int(5)"}));
}

TEST_F(DataBinderTest, AMissingTextIsSetAsEmpty) {
    auto binder = MakeBinder("Hud", {"Name"});
    AddFilter(binder, "F");
    Watch(binder, "A");
    binder->SetData("Name", static_cast<const char*>(nullptr));
    EXPECT_EQ(Take(), (Lines{"A.string()", "F.filter()"}));
    EXPECT_TRUE(AddFilter(binder, "G")->received.empty());
    binder->SetData(Hash("Name"), static_cast<const char*>(nullptr));
    const Lines lines = Take();
    EXPECT_EQ(lines.front(), "A.string()");
    binder->SetData("Name", "Bo"); // a literal takes the typed text road
    EXPECT_EQ(Take().front(), "A.string(Bo)");
}

TEST_F(DataBinderTest, FilterQueriesSkipDestroyedFiltersAndDropThem) {
    auto binder = MakeBinder("Hud", {"Score"});
    EXPECT_FALSE(binder->FindFilter(nullptr).IsSet());
    EXPECT_TRUE(binder->FindFilters(nullptr, nullptr).empty());
    auto first = AddFilter(binder, "F");
    auto second = AddFilter(binder, "G");
    binder->RegisterFilter(second); // the same filter twice keeps one entry
    EXPECT_EQ(binder->GetFilter<RecordingFilter>(), first);
    engine::Object::DestroyImmediate(first);
    EXPECT_EQ(binder->GetFilter<RecordingFilter>(), second);
    EXPECT_EQ(binder->GetFilter(engine::TypeRegistry::Global().Get<Kestrov::Utilities::DataBinderFilterBase>()),
              second); // by a base type
    EXPECT_FALSE(binder->GetFilter(engine::TypeRegistry::Global().Get<DataBinder>()).IsSet());
    // F, G and a repeated G were registered; the repeat added nothing and the destroyed F was
    // dropped, which leaves 1.
    EXPECT_EQ(binder->Filters().size(), 1u);
    binder->SetData("Score", 1);
    EXPECT_EQ(second->received.size(), 1u);
}

// --- registry and stores ---

TEST_F(DataBinderTest, TheRegistryFindsTheBinderOfAnObjectOrItsComponents) {
    auto binder = MakeBinder("Hud", {});
    auto filter = AddFilter(binder, "F");
    auto other = engine::SceneObject::Create("Other");
    EXPECT_EQ(DataBinder::GetDataBinder(engine::Ref<engine::SceneObject>(binder->sceneObject())), binder);
    EXPECT_EQ(DataBinder::GetDataBinder(engine::Ref<engine::Object>(filter)), binder);
    EXPECT_FALSE(DataBinder::GetDataBinder(engine::Ref<engine::Object>(other)).IsSet());
    EXPECT_EQ(DataBinder::FindDataBinder([](DataBinder& b) { return b.name() == "Hud"; }), binder);
    EXPECT_FALSE(DataBinder::FindDataBinder(nullptr).IsSet());
    // Disabling takes the binder out of the registry, so the search by scene object no longer
    // finds it.
    binder->SetEnabled(false);
    EXPECT_FALSE(DataBinder::GetDataBinder(engine::Ref<engine::SceneObject>(binder->sceneObject())).IsSet());
    // A binder itself answers even when it is not registered.
    EXPECT_EQ(DataBinder::GetDataBinder(engine::Ref<engine::Object>(binder)), binder);
}

TEST_F(DataBinderTest, AStoreHandsEveryValueToAllMembersInJoinOrder) {
    auto a = MakeBinder("A", {"Score"}, "Player");
    auto b = MakeBinder("B", {"Score"}, "Player");
    Watch(a, "A");
    Watch(b, "B");
    AddFilter(a, "FA");
    AddFilter(b, "FB");
    // One set gives nine lines: two from A's own events, three for A and three for B in the
    // store's round, and one from the last filter step. A comes before B because it joined first.
    a->SetData("Score", 10);
    EXPECT_EQ(Take(), (Lines{"A.int(10)", "A.string(10)",                  // A's own set
                             "A.int(10)", "A.string(10)", "FA.filter(10)", // A again, from the store
                             "B.int(10)", "B.string(10)", "FB.filter(10)", // B from the store
                             "FA.filter(10)"}));                           // A's typed filter step
}

TEST_F(DataBinderTest, ALateMemberReceivesTheStoredValuesInFirstStoredOrder) {
    auto a = MakeBinder("A", {"Lives", "Score"}, "Player");
    a->SetData("Score", 3);
    a->SetData("Lives", 2);
    a->SetData("Score", 4);
    // Made inactive so that the listeners are in place before activation delivers the stored
    // values.
    auto c = MakeBinder("C", {"Score", "Lives"}, "Player", false);
    Watch(c, "C");
    c->sceneObject().SetActive(true);
    // Score was stored first and its later change to 4 keeps that place, so it comes before Lives;
    // the old 3 is not replayed.
    EXPECT_EQ(Take(), (Lines{"C.int(4)", "C.string(4)", "C.int(2)", "C.string(2)"}));
}

TEST_F(DataBinderTest, AStoreEndsWithItsLastMember) {
    auto a = MakeBinder("A", {"Score"}, "Player");
    auto b = MakeBinder("B", {"Score"}, "Player");
    a->SetData("Score", 1);
    a->SetEnabled(false);
    ASSERT_NE(DataBinder::GetGlobalEntry(Hash("Player")), nullptr);
    b->SetEnabled(false);
    EXPECT_EQ(DataBinder::GetGlobalEntry(Hash("Player")), nullptr);
    // Joining again makes a new store under the same name; the 1 stored earlier does not come
    // back.
    a->SetEnabled(true);
    // Starts as true so that the false below must come from Data itself.
    bool found = true;
    DataBinder::GetGlobalEntry(Hash("Player"))->Data(Hash("Score"), &found);
    EXPECT_FALSE(found);
    EXPECT_FALSE(DataBinder::SetGlobalData("", "Score", engine::Value(1)));
    EXPECT_FALSE(DataBinder::SetGlobalData("Nobody", "Score", engine::Value(1)));
}

TEST_F(DataBinderTest, AnEntryNamedWhileDisabledJoinsAtOnceAndOnlyOnce) {
    auto a = MakeBinder("A", {"Score"}, "", false);
    std::vector<std::string> changed;
    auto sub = DataBinder::OnDataBinderChangedGlobalKey.Subscribe(
        [&](const engine::Ref<DataBinder>& binder) { changed.push_back(binder->name()); });
    a->SetGlobalDataBaseEntry("Player");
    ASSERT_NE(DataBinder::GetGlobalEntry(Hash("Player")), nullptr);
    EXPECT_EQ(DataBinder::GetGlobalEntry(Hash("Player"))->Members().size(), 1u);
    a->sceneObject().SetActive(true);
    // Activation must not join a second time: the count stays 1.
    EXPECT_EQ(DataBinder::GetGlobalEntry(Hash("Player"))->Members().size(), 1u);
    Watch(a, "A");
    EXPECT_TRUE(DataBinder::SetGlobalData("Player", "Score", engine::Value(7)));
    EXPECT_EQ(Take(), (Lines{"A.int(7)", "A.string(7)"}));
    // Moving to another entry: leave, then join.
    a->SetGlobalDataBaseEntry("Team");
    EXPECT_EQ(DataBinder::GetGlobalEntry(Hash("Player")), nullptr);
    EXPECT_EQ(a->GlobalDBEntryKey(), Hash("Team"));
    EXPECT_EQ(changed, (Lines{"A", "A", "A", "A"}));
}

// The destroyed binder was a member without ever being active. The store's round passes it over
// and reaches only K, and it does not keep the store alive once Kept leaves.
TEST_F(DataBinderTest, AStoreNeverCallsADestroyedMember) {
    auto gone = MakeBinder("Gone", {"Score"}, "Player", false); // joined while disabled
    auto kept = MakeBinder("Kept", {"Score"}, "Player");
    Watch(kept, "K");
    engine::Object::DestroyImmediate(gone);
    EXPECT_FALSE(DataBinder::GetDataBinder(engine::Ref<engine::Object>(gone)).IsSet());
    EXPECT_TRUE(DataBinder::SetGlobalData("Player", "Score", engine::Value(3)));
    EXPECT_EQ(Take(), (Lines{"K.int(3)", "K.string(3)"}));
    kept->SetEnabled(false); // the last live member leaves: the store goes
    EXPECT_EQ(DataBinder::GetGlobalEntry(Hash("Player")), nullptr);
}

TEST_F(DataBinderTest, DuplicateKeysWarnAndTheLaterSlotWins) {
    auto binder = MakeBinder("Hud", {"a", "b", "a"});
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log().ContainsLine("[DataBinder] Detected data key duplication: Key a (hash " +
                                   std::to_string(Hash("a")) + "). The older value will be discarded..."));
    // Compares addresses: the key leads to the slot at index 2, the second a, not to the one at 0.
    EXPECT_EQ(binder->FindSlot(Hash("a")), &binder->ListData()[2]);
    MakeBinder("Blank", {"", ""});
    EXPECT_TRUE(log().ContainsLine(
        "[DataBinder] Detected data key duplication: Key  (hash 0). The older value will be discarded..."));
}

TEST_F(DataBinderTest, StoringTheVeryBoxHeldDoesNotNotify) {
    auto a = MakeBinder("A", {"Score"}, "Player");
    Watch(a, "A");
    // Usable only while A stays a member, since the store ends with its last one.
    DataBinder::GlobalDataBase* store = DataBinder::GetGlobalEntry(Hash("Player"));
    const BoxedObject box = std::make_shared<const engine::Value>(5);
    EXPECT_TRUE(store->StoreData(Hash("Score"), box));
    EXPECT_FALSE(store->StoreData(Hash("Score"), box));
    // A new box with an equal 5 notifies, so numbers are compared by box and not by value.
    EXPECT_TRUE(store->StoreData(Hash("Score"), std::make_shared<const engine::Value>(5)));
    // A text is a reference: storing it again notifies.
    const BoxedObject text = std::make_shared<const engine::Value>("t");
    EXPECT_TRUE(store->StoreData(Hash("Score"), text));
    EXPECT_TRUE(store->StoreData(Hash("Score"), text));
    // Null is held and notified; members ignore it.
    Take();
    EXPECT_TRUE(store->StoreData(Hash("Score"), nullptr));
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(store->CanStore());
}

// The exception passes through SetGlobalData to the caller. The store must still accept values
// afterwards, or one failing listener would block it for good.
TEST_F(DataBinderTest, AFailingListenerLeavesTheStoreUsable) {
    auto a = MakeBinder("A", {"Score"}, "Player");
    bool fail = true;
    a->ListData()[0].Events().integerEvents.intEvent.AddListener([&](std::int32_t) {
        if (fail)
            throw std::runtime_error("listener failed");
    });
    EXPECT_THROW(DataBinder::SetGlobalData("Player", "Score", engine::Value(1)), std::runtime_error);
    DataBinder::GlobalDataBase* store = DataBinder::GetGlobalEntry(Hash("Player"));
    EXPECT_TRUE(store->CanStore());
    fail = false;
    EXPECT_TRUE(DataBinder::SetGlobalData("Player", "Score", engine::Value(2)));
}

// The listener on Score stores Echo while the store is still handing Score out. That inner call
// returns false, and Echo is stored neither then nor later.
TEST_F(DataBinderTest, AStoreDuringItsOwnNotificationIsDropped) {
    auto a = MakeBinder("A", {"Score", "Echo"}, "Player");
    a->SetInvokeToString(false);
    bool nested = true;
    a->ListData()[0].Events().integerEvents.intEvent.AddListener(
        [&](std::int32_t value) { nested = DataBinder::SetGlobalData("Player", "Echo", engine::Value(value)); });
    DataBinder::SetGlobalData("Player", "Score", engine::Value(1));
    EXPECT_FALSE(nested);
    bool found = true;
    DataBinder::GetGlobalEntry(Hash("Player"))->Data(Hash("Echo"), &found);
    EXPECT_FALSE(found);
}

TEST_F(DataBinderTest, AStaticEventListenerThatLeavesDuringARaiseRunsOnceThatRaise) {
    int calls = 0;
    // Declared before it is assigned because the listener has to reach it to end its own
    // subscription.
    engine::Subscription sub;
    sub = DataBinder::OnDataBinderEnabled.Subscribe([&](const engine::Ref<DataBinder>&) {
        ++calls;
        sub.Reset();
    });
    MakeBinder("A", {});
    MakeBinder("B", {});
    // Two binders were enabled, but the listener left during the first raise, so B is not counted.
    EXPECT_EQ(calls, 1);
}

TEST_F(DataBinderTest, ValidationDuringPlayRehashesAndMovesToTheStoredEntry) {
    auto a = MakeBinder("A", {"Score"}, "Player");
    // The overlay brings in entry Team and a slot with hash 5, while the binder is still in
    // Player's store.
    engine::ReadRecordJsonOverlay(
        engine::TypeRegistry::Global().Get<DataBinder>(), a.TryGet(),
        R"({"_globalDataBaseEntry":"Team","listData":[{"bindingKey":"Lives","bindingHash":5}]})");
    Watch(a, "A");
    // Validation has to remake the hash from Lives, or the set below would find no slot, and to
    // move the binder from Player to Team.
    a->Validate();
    EXPECT_EQ(a->GlobalDataBaseEntry(), "Team");
    EXPECT_EQ(DataBinder::GetGlobalEntry(Hash("Player")), nullptr);
    a->SetData("Lives", 1); // the slot's own set, then the store's (Team's) notification
    EXPECT_EQ(Take(), (Lines{"A.int(1)", "A.string(1)", "A.int(1)", "A.string(1)"}));
}

} // namespace

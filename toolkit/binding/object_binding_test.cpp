/*
 * Fills a binder's slots from a reflected object and checks which members are read, under which
 * names their values arrive and in what order. The fixture registers Sheet, whose getters count
 * their calls, and Binder attaches listeners that write each int, bool or text event into a shared
 * journal. A test builds a binder for chosen keys, runs one of the SetAllDataFrom forms, then
 * compares what Take returns. Take also empties the journal, so an expectation covers only the
 * events since the previous Take.
 */
#include "engine/reflect/member_access.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_object.h"
#include "toolkit/binding/binding_test_fixture.h"
#include "toolkit/binding/data_binder_utils.h"
#include "toolkit/binding/object_binding.h"
#include "toolkit/binding/trackable_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Kestrov::Utilities::BinderTrackingData;
using Kestrov::Utilities::BinderTrackingDataValueType;
using Kestrov::Utilities::DataBinder;
using Kestrov::Utilities::DataBinderUtils;
using Kestrov::Utilities::DataBindingOptionsAttribute;
using Kestrov::Utilities::NoDataBinding;
using Kestrov::Utilities::PulledTrackerPtr;
using Kestrov::Utilities::StringHashPair;
using Lines = std::vector<std::string>;

// Counts getter calls, because the journal alone can't tell a member that was skipped from one
// that was read and then not delivered.
struct Reads {
    int level = 0, name = 0, motto = 0;
};

struct Sheet {
    // The order here is the order the scan test expects. An Attr belongs to the member registered
    // just before it, so moving a line can shift an attribute to another member.
    static void Reflect(engine::TypeBuilder<Sheet>& type) {
        type.Field("score", &Sheet::score)
            .Property("Level", &Sheet::Level)
            .Field("_hasValue", &Sheet::_hasValue)
            .Attr(engine::NonPublic{})
            .Attr(DataBindingOptionsAttribute("Hidden"))
            .Method("GetName", &Sheet::GetName)
            .Method("Reset", &Sheet::Reset)
            .Field("debug", &Sheet::debug)
            .Attr(NoDataBinding{})
            .Field("_secret", &Sheet::_secret)
            .Attr(engine::NonPublic{})
            .StaticMethod("Motto", &Sheet::Motto)
            .Property("m_Title", &Sheet::Title)
            .Property("Tracker", &Sheet::Tracker);
    }
    int Level() {
        ++reads->level;
        return level;
    }
    std::string GetName() {
        ++reads->name;
        return "Ann";
    }
    void Reset() {}
    // With no instance at hand, the call is counted in staticReads, which outlives a single test
    // and is therefore cleared in SetUp.
    static std::string Motto() {
        ++staticReads.motto;
        return "Onward";
    }
    std::string Title() { return "Chief"; }
    PulledTrackerPtr Tracker() { return tracker; }

    static inline Reads staticReads;
    std::int32_t score = 7;
    int level = 3;
    bool _hasValue = true;
    bool debug = true;
    std::int32_t _secret = 9;
    // Not owned. Level and GetName dereference it unchecked, so it must be set before a binder
    // reads the sheet.
    Reads* reads = nullptr;
    PulledTrackerPtr tracker;
};

class ObjectBindingTest : public Kestrov::testing::BindingFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        BindingFixture::RegisterTypes(registry);
        registry.Register<Sheet>("Sheet");
    }
    void SetUp() override {
        BindingFixture::SetUp();
        Sheet::staticReads = {};
        sheet.reads = &reads;
    }
    // A binder with these keys, journaling the int, bool and text events as "key(value)", echo off.
    engine::Ref<DataBinder> Binder(std::initializer_list<const char*> keys, const std::string& entry = {}) {
        auto binder = MakeBinder("Hud", keys, entry);
        binder->SetInvokeToString(false);
        for (DataBinder::Data& slot : binder->ListData()) {
            // Copied into each listener, since the listeners run long after this loop has ended.
            // They also capture the fixture, whose journal they write to.
            const std::string key = slot.BindingKey();
            auto& e = slot.Events();
            e.integerEvents.intEvent.AddListener([this, key](std::int32_t v) { Log(key, std::to_string(v)); });
            e.logicalEvents.boolEvent.AddListener([this, key](bool v) { Log(key, v ? "True" : "False"); });
            e.stringEvents.stringEvent.AddListener([this, key](std::string v) { Log(key, v); });
        }
        return binder;
    }
    void Log(const std::string& key, const std::string& value) { journal.push_back(key + "(" + value + ")"); }
    Lines Take() { return std::exchange(journal, {}); }
    static const engine::TypeInfo& SheetType() { return engine::TypeRegistry::Global().Get<Sheet>(); }

    Reads reads;
    Sheet sheet;
    Lines journal;
};

TEST_F(ObjectBindingTest, TheScanAdmitsPublicMembersAndAnnotatedOnesUnderTheirBindingNames) {
    Lines names;
    for (const auto& member : DataBinder::GetOrCreateMemberOfType(SheetType()))
        names.push_back(*member.name());
    // "_hasValue" is non-public but gets in through its options, under the name "Hidden", and
    // "m_Title" loses its prefix. Reset returns nothing to bind, debug opts out, and _secret is
    // non-public without options, so these three are absent.
    EXPECT_EQ(names, (Lines{"score", "Level", "Hidden", "GetName", "Motto", "Title", "Tracker"}));
    // Equal addresses show that the second call returns the cached list and not a new scan.
    EXPECT_EQ(&DataBinder::GetOrCreateMemberOfType(SheetType()), &DataBinder::GetOrCreateMemberOfType(SheetType()));
}

TEST_F(ObjectBindingTest, OnlyMembersWithASlotAreRead) {
    auto binder = Binder({"Level"});
    binder->SetAllDataFrom(&sheet);
    EXPECT_EQ(Take(), (Lines{"Level(3)"}));
    // One read for one slot. The zero counts below show that GetName and Motto were not even
    // called, as no slot asks for them.
    EXPECT_EQ(reads.level, 1);
    EXPECT_EQ(reads.name, 0);
    EXPECT_EQ(Sheet::staticReads.motto, 0);
    // A null source reads nothing, so the count stays at 1. The cast gives the null pointer the
    // type the call needs.
    binder->SetAllDataFrom(static_cast<const Sheet*>(nullptr));
    EXPECT_EQ(reads.level, 1);
}

TEST_F(ObjectBindingTest, TheOptionsChooseInstanceOrStaticMembers) {
    // The debug and _secret slots never receive a value below: a slot can't bring back a member
    // that the scan left out.
    auto binder = Binder({"score", "Hidden", "GetName", "Motto", "Title", "debug", "_secret"});
    binder->SetAllDataFrom(&sheet);
    // The plain form leaves out the static Motto although it has a slot.
    EXPECT_EQ(Take(), (Lines{"score(7)", "Hidden(True)", "GetName(Ann)", "Title(Chief)"}));
    binder->SetAllDataFrom_StaticOnly<Sheet>();
    EXPECT_EQ(Take(), (Lines{"Motto(Onward)"}));
    // Passing the type description has the same effect as the static-only form: there is no
    // instance to read from. The text is delivered again although it is unchanged.
    binder->SetAllDataFrom(SheetType());
    EXPECT_EQ(Take(), (Lines{"Motto(Onward)"}));
    sheet.score = 8;
    binder->SetAllDataFrom_WithStatic(&sheet);
    // The score went from 7 to 8 and is raised again, while Hidden is still true and stays silent.
    // Texts are raised on each pass, changed or not.
    EXPECT_EQ(Take(), (Lines{"score(8)", "GetName(Ann)", "Motto(Onward)", "Title(Chief)"}));
}

TEST_F(ObjectBindingTest, ATrackerMemberDeliversItsOwnValueUnderItsOwnName) {
    struct Source {
        static void Reflect(engine::TypeBuilder<Source>& type) { type.Field("_lives", &Source::_lives); }
        std::int32_t _lives = 2;
    } source;
    // Must come before the tracker is made, because the tracker takes its name from the registered
    // field.
    engine::TypeRegistry::Global().Register<Source>("Source");
    auto binder = Binder({"Tracker", "_lives"});
    binder->SetAllDataFrom(&sheet); // a null tracker is skipped
    EXPECT_TRUE(Take().empty());
    // The tracker keeps the address of source, which therefore has to stay alive while the tracker
    // is read.
    sheet.tracker = std::make_shared<BinderTrackingDataValueType<std::int32_t>>(source, &Source::_lives);
    binder->SetAllDataFrom(&sheet);
    // The value goes to the "_lives" slot, and the "Tracker" slot gets nothing. The 2 differs from
    // the tracker's initial 0, so it counts as changed on the first send.
    EXPECT_EQ(Take(), (Lines{"_lives(2)"}));
}

TEST_F(ObjectBindingTest, TheGlobalFormStoresEveryMatchingMember) {
    EXPECT_FALSE(DataBinder::SetGlobalAllDataFrom("Player", static_cast<const Sheet*>(nullptr)));
    // Fails because nothing has yet created an entry named "Nobody", yet the sheet is read before
    // that is known.
    EXPECT_FALSE(DataBinder::SetGlobalAllDataFrom("Nobody", &sheet));
    EXPECT_EQ(reads.level, 1); // read though no store exists
    // Making a binder with this entry name is what lets the next call succeed.
    auto binder = Binder({"Level"}, "Player");
    EXPECT_TRUE(DataBinder::SetGlobalAllDataFrom("Player", &sheet));
    EXPECT_EQ(Take(), (Lines{"Level(3)"}));
    bool found = false;
    DataBinder::GetGlobalEntry(StringHashPair::Hash("Player"))->Data(StringHashPair::Hash("GetName"), &found);
    // The store keeps GetName although the binder has only a Level slot, so a value needs no
    // listener to be stored.
    EXPECT_TRUE(found);
    DataBinder::GetGlobalEntry(StringHashPair::Hash("Player"))->Data(StringHashPair::Hash("Motto"), &found);
    // Still true from the lookup above, so a false here proves that the lookup wrote it. The
    // global form leaves static members out.
    EXPECT_FALSE(found);
}

TEST_F(ObjectBindingTest, DeletingTheCacheScansTheTypeAgain) {
    // The list is returned by reference, so the new name is written into the cache itself and
    // shows up in the next call.
    DataBinder::GetOrCreateMemberOfType(SheetType())[0].SetName("Renamed");
    EXPECT_EQ(*DataBinder::GetOrCreateMemberOfType(SheetType())[0].name(), "Renamed");
    DataBinder::DeleteCachedClassFor(SheetType());
    EXPECT_EQ(*DataBinder::GetOrCreateMemberOfType(SheetType())[0].name(), "score");
}

TEST_F(ObjectBindingTest, TheUtilitiesReachTheBinderOfAnyPartOfItsObject) {
    auto binder = Binder({"score", "Name"});
    // A second component on the binder's scene object, used to show that the binder is found from
    // a sibling as well as from the object itself.
    auto part = binder->sceneObject().AddComponent<Kestrov::testing::RecordingFilter>();
    DataBinderUtils::SetBinderData(engine::Ref<engine::Object>(part), "score", std::int32_t{4});
    DataBinderUtils::SetBinderData(engine::Ref<engine::Object>(binder->sceneObject()), "Name", std::string("Bo"));
    DataBinderUtils::SetBinderData(engine::Ref<engine::Object>(part), "score", engine::Value(5), true);
    DataBinderUtils::SetAllBinderDataFrom(engine::Ref<engine::Object>(part), &sheet);
    // This object has no binder, so the call is expected to do nothing and adds no line to the
    // journal.
    DataBinderUtils::SetBinderData(engine::Ref<engine::Object>(engine::SceneObject::Create("None")), "score",
                                   std::int32_t{1});
    // Each score differs from the one before it, so each is raised. The sheet binds no member as
    // "Name", which is why only its score follows.
    EXPECT_EQ(Take(), (Lines{"score(4)", "Name(Bo)", "score(5)", "score(7)"}));
    EXPECT_EQ(DataBinderUtils::GetDataBinderFrom(engine::Ref<engine::Object>(part)), binder);
}

} // namespace

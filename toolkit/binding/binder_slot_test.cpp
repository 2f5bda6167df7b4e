/*
 * Checks which events a slot raises for a run of sets, in what order and with what argument, and
 * what it then holds and gives back as an integer. SlotJournal listens to a slot and turns each
 * event into a line of text, which the tests compare with the expected list. Most of the tests
 * build the slot, attach the journal before the first set, then check both the returned flags and
 * the lines. The flags show whether a value counted as changed; the lines show that the right
 * event followed.
 */
#include "engine/base/error.h"
#include "engine/scene/scene_object.h"
#include "toolkit/binding/binder_slot.h"
#include "toolkit/binding/binding_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Kestrov::Utilities::BinderSlot;
using Kestrov::Utilities::DataType;

// Records every event of a slot as "event(argument)".
struct SlotJournal {
    // Covers all the events of the slot, longEvent included, so an event raised by mistake shows
    // up as an extra line.
    explicit SlotJournal(BinderSlot& slot) {
        auto& e = slot.Events();
        Add(e.stringEvents.stringEvent, "string");
        Add(e.stringEvents.charEvent, "char");
        Add(e.integerEvents.byteEvent, "byte");
        Add(e.integerEvents.intEvent, "int");
        Add(e.integerEvents.longEvent, "long");
        Add(e.floatingPointEvents.floatEvent, "float");
        Add(e.floatingPointEvents.doubleEvent, "double");
        Add(e.logicalEvents.boolEvent, "bool");
        Add(e.logicalEvents.inverseBoolEvent, "inverse");
        Add(e.logicalEvents.onTrue, "onTrue");
        Add(e.logicalEvents.onFalse, "onFalse");
        Add(e.referenceEvents.objectEvent, "object");
        Add(e.referenceEvents.engineObjectEvent, "engineObject");
    }
    template <class E>
    void Add(E& event, std::string name) {
        // The listener captures this, so the journal must stay in place for as long as the slot
        // may raise events.
        event.AddListener([this, name](auto argument) {
            lines.push_back(name + "(" + Kestrov::Utilities::detail::Box(argument).ToString() + ")");
        });
    }
    // Hands the lines over and leaves the journal empty, so a later call returns only newer ones.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

class BinderSlotTest : public Kestrov::testing::BindingFixture {};

TEST_F(BinderSlotTest, ValueKindsRaiseOnlyWhenChangedWhileTextsAndCharactersAlwaysRaise) {
    BinderSlot slot("Score");
    SlotJournal journal(slot);
    EXPECT_TRUE(slot.SetData(5));
    // The int holder already contains 5, so nothing is raised and the list below has seven lines
    // for eight sets.
    EXPECT_FALSE(slot.SetData(5));
    EXPECT_TRUE(slot.SetData(std::string("a")));
    // Held text takes no part in the change test, so the same text raises again.
    EXPECT_TRUE(slot.SetData(std::string("a")));
    EXPECT_TRUE(slot.SetData(5)); // the text cleared the integer holder
    EXPECT_TRUE(slot.SetData(u'x'));
    EXPECT_TRUE(slot.SetData(u'x'));
    // A null pointer is raised as an empty text, the last line, "string()".
    EXPECT_TRUE(slot.SetData(static_cast<const std::string*>(nullptr)));
    EXPECT_EQ(journal.Take(), (Lines{"int(5)", "string(a)", "string(a)", "int(5)", "char(x)", "char(x)", "string()"}));
}

TEST_F(BinderSlotTest, BoolsRaiseTheirFourEventsInOrder) {
    BinderSlot slot;
    SlotJournal journal(slot);
    slot.SetData(true);
    // The repeated true adds no lines. The two real changes give three lines each, six in all.
    slot.SetData(true);
    slot.SetData(false);
    EXPECT_EQ(journal.Take(), (Lines{"bool(True)", "inverse(False)", "onTrue(True)", "bool(False)", "inverse(True)",
                                     "onFalse(False)"}));
}

TEST_F(BinderSlotTest, FloatsFollowThePlatformsEqualityWithNaNAndNegativeZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BinderSlot slot;
    SlotJournal journal(slot);
    // The first set differs because the float holder is empty, not because NaN is unequal to
    // itself; the next line shows that a held NaN matches.
    EXPECT_TRUE(slot.SetData(nan));
    EXPECT_FALSE(slot.SetData(nan));
    EXPECT_TRUE(slot.SetData(0.0f));
    EXPECT_FALSE(slot.SetData(-0.0f));
    EXPECT_TRUE(slot.SetData(0.0)); // a double is another holder
    // The three are NaN, 0.0f and the double 0.0.
    EXPECT_EQ(journal.Take().size(), 3u);
}

TEST_F(BinderSlotTest, ACharacterIsHeldInTheByteHolder) {
    BinderSlot slot;
    SlotJournal journal(slot);
    slot.SetData(u'A');
    // 'A' is 65, so the byte matches. The set returns before storing, which is why the kind is
    // still Char on the next line.
    EXPECT_FALSE(slot.SetData(static_cast<std::uint8_t>(65)));
    EXPECT_EQ(slot.dataType(), DataType::Char);
    EXPECT_TRUE(slot.SetData(static_cast<std::uint8_t>(66)));
    EXPECT_EQ(journal.Take(), (Lines{"char(A)", "byte(66)"}));
}

TEST_F(BinderSlotTest, EngineObjectsAlwaysRaiseButANullOneDoesNot) {
    auto object = engine::SceneObject::Create("Coin");
    BinderSlot slot;
    SlotJournal journal(slot);
    // A null reference in an empty slot compares as null with null, so it is no change.
    EXPECT_FALSE(slot.SetData(engine::Ref<engine::Object>()));
    EXPECT_TRUE(slot.SetData(engine::Ref<engine::Object>(object)));
    // The boxed reference is unpacked and reaches the typed overload. The object is already held,
    // yet it raises again.
    EXPECT_TRUE(slot.SetData(engine::Value::Box(engine::Ref<engine::Object>(object)), true));
    EXPECT_EQ(slot.dataType(), DataType::EngineObject);
    EXPECT_EQ(journal.Take().size(), 2u);
    EXPECT_FALSE(slot.SetData(engine::Value(), true));
}

TEST_F(BinderSlotTest, TheObjectRoadInterpretsOnlyTheBasicKinds) {
    BinderSlot slot;
    SlotJournal journal(slot);
    EXPECT_TRUE(slot.SetData(engine::Value(std::int64_t{7}), true));
    EXPECT_FALSE(slot.SetData(engine::Value(std::int64_t{7}), true)); // equal plain object
    // Without interpretation the 5 is held as a plain object and the int holder stays empty, so
    // the interpreted 5 two lines down still counts as changed.
    EXPECT_TRUE(slot.SetData(engine::Value(5), false));
    EXPECT_FALSE(slot.DataPack().dataInt.IsInitialized);
    EXPECT_TRUE(slot.SetData(engine::Value(5), true));
    // A 64-bit integer has no typed overload, so it is boxed and ends as a plain object, while 2.5
    // goes straight to the double overload.
    EXPECT_TRUE(slot.SetDataGenericValueType(std::int64_t{8}));
    EXPECT_TRUE(slot.SetDataGenericValueType(2.5));
    EXPECT_TRUE(slot.SetDataGeneric(std::string("t")));
    EXPECT_EQ(journal.Take(), (Lines{"object(7)", "object(5)", "int(5)", "object(8)", "double(2.5)", "string(t)"}));
}

TEST_F(BinderSlotTest, AfterAPlainTextObjectTheSameTextIsUnchanged) {
    BinderSlot slot;
    SlotJournal journal(slot);
    slot.SetData(engine::Value("x"), false);
    // The plain object "x" is still in data and equals the boxed text. "y" differs and is then
    // held as a text.
    EXPECT_FALSE(slot.SetData(std::string("x")));
    EXPECT_TRUE(slot.SetData(std::string("y")));
    EXPECT_EQ(journal.Take(), (Lines{"object(x)", "string(y)"}));
}

TEST_F(BinderSlotTest, ReadsIntegersBackByTheKindHeld) {
    BinderSlot slot;
    std::int32_t value = -1;
    try {
        slot.GetInt();
        FAIL() << "no error";
    } catch (const engine::InvalidCastError& error) {
        EXPECT_STREQ(error.what(), "Data is Object, expecting int32");
    }
    // value starts at -1, so the 0 shows that a failed read writes to it.
    EXPECT_FALSE(slot.TryGetInt(value));
    EXPECT_EQ(value, 0);

    slot.SetData(std::string("42"));
    EXPECT_EQ(slot.GetInt(), 42);
    slot.SetData(std::string("4x"));
    // GetInt passes the parser's error on, while TryGetInt turns the same text into false and 0.
    EXPECT_THROW(slot.GetInt(), engine::FormatError);
    EXPECT_FALSE(slot.TryGetInt(value));
    EXPECT_EQ(value, 0);

    slot.SetData(true);
    EXPECT_THROW(slot.GetInt(), engine::InvalidCastError);
    slot.SetData(17);
    EXPECT_TRUE(slot.TryGetInt(value));
    EXPECT_EQ(value, 17);
    // The fraction is cut toward zero: -2, where rounding down would give -3.
    slot.SetData(-2.75);
    EXPECT_EQ(slot.GetInt(), -2);
    slot.SetData(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slot.GetInt(), 0);
}

} // namespace

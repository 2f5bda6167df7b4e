/*
 * Checks at compile time which argument type each event class carries, then at run time that
 * events start empty and hand their argument on unchanged. One typed test body runs for each
 * EventCase, which pairs an event class with its argument type and selects the matching Sample
 * specialisation. EngineObjectEvent has a test of its own, because its argument refers to an
 * object whose lifetime matters.
 */
#include "foundation/events/typed_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

namespace KU = Kestrov::Utilities;

// The argument each class carries.
static_assert(std::is_base_of_v<engine::Event<std::string>, KU::StringEvent>);
static_assert(std::is_base_of_v<engine::Event<char16_t>, KU::CharEvent>);
static_assert(std::is_base_of_v<engine::Event<std::uint8_t>, KU::ByteEvent>);
static_assert(std::is_base_of_v<engine::Event<std::int32_t>, KU::IntEvent>);
static_assert(std::is_base_of_v<engine::Event<std::int64_t>, KU::LongEvent>);
static_assert(std::is_base_of_v<engine::Event<float>, KU::FloatEvent>);
static_assert(std::is_base_of_v<engine::Event<double>, KU::DoubleEvent>);
static_assert(std::is_base_of_v<engine::Event<bool>, KU::BoolEvent>);
static_assert(std::is_base_of_v<engine::Event<engine::Value>, KU::ObjectEvent>);
// Of the three events carrying a Ref, only EngineObjectEvent is also raised below; for
// TextureEvent and SpriteEvent these assertions are the whole check.
static_assert(std::is_base_of_v<engine::Event<engine::Ref<engine::Object>>, KU::EngineObjectEvent>);
static_assert(std::is_base_of_v<engine::Event<engine::Ref<engine::Texture>>, KU::TextureEvent>);
static_assert(std::is_base_of_v<engine::Event<engine::Ref<engine::Sprite>>, KU::SpriteEvent>);
static_assert(std::is_base_of_v<engine::Event<engine::Vector2>, KU::Vector2Event>);
static_assert(std::is_base_of_v<engine::Event<engine::Vector2Int>, KU::Vector2IntEvent>);
static_assert(std::is_base_of_v<engine::Event<engine::Vector3>, KU::Vector3Event>);
static_assert(std::is_base_of_v<engine::Event<engine::Vector3Int>, KU::Vector3IntEvent>);
static_assert(std::is_base_of_v<engine::Event<engine::Color>, KU::ColorEvent>);
static_assert(std::is_base_of_v<engine::Event<engine::Color32>, KU::Color32Event>);

// Packs two types into one, because a typed test receives a single type parameter.
template <class E, class A>
struct EventCase {
    using Event = E;
    using Arg = A;
};

// Declared without a general body, so a case added to EventCases without its own specialisation
// fails to build instead of running with a default value. The samples differ from their type's
// zero value, so an argument lost on the way would show.
template <class Case>
typename Case::Arg Sample();
template <>
std::string Sample<EventCase<KU::StringEvent, std::string>>() {
    return "scanned";
}
template <>
char16_t Sample<EventCase<KU::CharEvent, char16_t>>() {
    return u'\u0416'; // beyond 8 bits
}
template <>
std::uint8_t Sample<EventCase<KU::ByteEvent, std::uint8_t>>() {
    // Above 127, so it would not survive a signed 8-bit type.
    return 200;
}
template <>
std::int32_t Sample<EventCase<KU::IntEvent, std::int32_t>>() {
    return -7;
}
template <>
std::int64_t Sample<EventCase<KU::LongEvent, std::int64_t>>() {
    // 2 to the power 40 does not fit in 32 bits, so narrowing the argument to an int would lose
    // it.
    return std::int64_t{1} << 40;
}
template <>
float Sample<EventCase<KU::FloatEvent, float>>() {
    return 0.75f;
}
template <>
double Sample<EventCase<KU::DoubleEvent, double>>() {
    // 0.1 has no exact binary form, so a trip through float would change the value and fail the
    // comparison.
    return 0.1;
}
template <>
bool Sample<EventCase<KU::BoolEvent, bool>>() {
    return true;
}
template <>
engine::Value Sample<EventCase<KU::ObjectEvent, engine::Value>>() {
    return engine::Value(std::string("boxed"));
}
template <>
engine::Vector2 Sample<EventCase<KU::Vector2Event, engine::Vector2>>() {
    // The components differ in this and the other vector and colour samples, so swapped components
    // would be noticed.
    return {1.5f, -2.0f};
}
template <>
engine::Vector2Int Sample<EventCase<KU::Vector2IntEvent, engine::Vector2Int>>() {
    return {3, -4};
}
template <>
engine::Vector3 Sample<EventCase<KU::Vector3Event, engine::Vector3>>() {
    return {1.0f, 2.0f, 3.0f};
}
template <>
engine::Vector3Int Sample<EventCase<KU::Vector3IntEvent, engine::Vector3Int>>() {
    return {5, 6, -7};
}
template <>
engine::Color Sample<EventCase<KU::ColorEvent, engine::Color>>() {
    return {0.25f, 0.5f, 0.75f, 1.0f};
}
template <>
engine::Color32 Sample<EventCase<KU::Color32Event, engine::Color32>>() {
    return {10, 20, 30, 255};
}

template <class Case>
class TypedEventTest : public ::testing::Test {};

using EventCases = ::testing::Types<
    EventCase<KU::StringEvent, std::string>, EventCase<KU::CharEvent, char16_t>,
    EventCase<KU::ByteEvent, std::uint8_t>, EventCase<KU::IntEvent, std::int32_t>,
    EventCase<KU::LongEvent, std::int64_t>, EventCase<KU::FloatEvent, float>, EventCase<KU::DoubleEvent, double>,
    EventCase<KU::BoolEvent, bool>, EventCase<KU::ObjectEvent, engine::Value>,
    EventCase<KU::Vector2Event, engine::Vector2>, EventCase<KU::Vector2IntEvent, engine::Vector2Int>,
    EventCase<KU::Vector3Event, engine::Vector3>, EventCase<KU::Vector3IntEvent, engine::Vector3Int>,
    EventCase<KU::ColorEvent, engine::Color>, EventCase<KU::Color32Event, engine::Color32>>;
// Instantiates the test below once per entry of EventCases; an event class missing from that list
// is not raised by it.
TYPED_TEST_SUITE(TypedEventTest, EventCases);

TYPED_TEST(TypedEventTest, StartsEmptyAndPassesTheValueToListenersInOrder) {
    using Event = typename TypeParam::Event;
    using Arg = typename TypeParam::Arg;
    Event event;
    EXPECT_EQ(event.ListenerCount(), 0);
    EXPECT_EQ(event.PersistentListenerCount(), 0);

    const Arg sample = Sample<TypeParam>();
    std::vector<std::string> order;
    std::vector<Arg> received;
    // The run-time listener is added first on purpose: the expected order then cannot come from
    // the order of adding. Both listeners capture the local vectors by reference, which works
    // because the event is raised only within this test.
    event.AddListener([&](Arg value) {
        order.push_back("run-time");
        received.push_back(value);
    });
    event.AddPersistentListener([&](Arg value) { // stored with the scene: raised first
        order.push_back("scene");
        received.push_back(value);
    });
    event.Invoke(sample);
    EXPECT_EQ(order, (std::vector<std::string>{"scene", "run-time"}));
    // Stops the test here on a wrong count, since the next lines index both elements.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[0] == sample);
    EXPECT_TRUE(received[1] == sample);
}

class TestAsset : public engine::Object {};

// Follows one object through the event and past its destruction. The unique_ptr is the sole owner;
// the event and the received list hold only Ref handles, which do not keep the object alive.
TEST(EngineObjectEventTest, ListenersGetAWeakHandleToTheObject) {
    KU::EngineObjectEvent event;
    EXPECT_EQ(event.ListenerCount(), 0);
    EXPECT_EQ(event.PersistentListenerCount(), 0);

    std::unique_ptr<TestAsset> asset = engine::Object::New<TestAsset>();
    const engine::Ref<engine::Object> ref(asset.get());
    std::vector<engine::Ref<engine::Object>> received;
    event.AddListener([&](engine::Ref<engine::Object> value) { received.push_back(value); });
    event.Invoke(ref);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0] == ref);
    EXPECT_TRUE(received[0].IsAlive());

    asset.reset(); // what a listener kept turns dead instead of dangling
    EXPECT_FALSE(received[0].IsAlive());
}

} // namespace

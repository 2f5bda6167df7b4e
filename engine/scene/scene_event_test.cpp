/*
 * Runs persistent calls against live objects and checks them mostly through the log each Counter
 * keeps. The fixture builds a Panel holding a Counter, a child holding a Button with two events,
 * and a separate Light; a test then fills an event's calls, invokes it and compares the log
 * entries. Calls find their methods by the names registered in Reflect, and the same registration
 * lets the events be written to scene data, loaded and cloned.
 */
#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Being derived from SceneEvent<int> is enough for the field codec to accept it. It has one
// argument, so Dynamic calls receive the invoked int.
class IntEvent : public SceneEvent<int> {};

class Counter : public Behaviour {
public:
    // A call's methodName is matched against these strings, so renaming one breaks the calls below
    // that use it.
    static void Reflect(TypeBuilder<Counter>& type) {
        type.Base<Behaviour>()
            .Method("Add", &Counter::Add)
            .Method("Reset", &Counter::Reset)
            .Method("SetLabel", &Counter::SetLabel);
    }
    void Add(int amount) {
        total += amount;
        calls.push_back("Add(" + std::to_string(amount) + ")");
    }
    // Zeroes the sum but keeps the log, so entries made before a Reset can still be compared.
    void Reset() {
        total = 0;
        calls.push_back("Reset");
    }
    void SetLabel(std::string text) { calls.push_back("SetLabel(" + text + ")"); }
    int total = 0;
    std::vector<std::string> calls;
};

class Button : public Behaviour {
public:
    // The field names are also the keys in scene data; the JSON of BadCallDataIsRejected uses
    // "onValue".
    static void Reflect(TypeBuilder<Button>& type) {
        type.Base<Behaviour>().Field("onClick", &Button::onClick).Field("onValue", &Button::onValue);
    }
    SceneEvent<> onClick;
    IntEvent onValue;
};

class SceneEventTest : public testing::WorldFixture {
protected:
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        registry.Register<Counter>("Counter");
        registry.Register<Button>("Button");
    }
    // The button sits under the panel, so writing the panel includes it. The light is a root of
    // its own and stays out of that data.
    void SetUp() override {
        WorldFixture::SetUp();
        panel = SceneObject::Create("Panel");
        counter = panel->AddComponent<Counter>();
        button = SceneObject::Create("Button", panel->transform())->AddComponent<Button>();
        light = SceneObject::Create("Light");
    }

    Ref<SceneObject> panel, light;
    Ref<Counter> counter;
    Ref<Button> button;
};

// Invoke(3) gives Add(3) from the event's argument and Add(10) from the fixed one. Turning the
// light off leaves no entry in the counter's log, so five calls make four entries.
TEST_F(SceneEventTest, PersistentCallsRunBeforeRuntimeListenersInTheirOrderAndMode) {
    button->onValue.SetPersistentCalls({
        {counter, "Add", PersistentArgumentMode::Dynamic, {}},
        {counter, "Add", PersistentArgumentMode::Static, Value(10)},
        {counter, "SetLabel", PersistentArgumentMode::Static, Value("sold")},
        {light, "SetActive", PersistentArgumentMode::Static, Value(false)},
        {counter, "Reset", PersistentArgumentMode::None, {}},
    });
    std::vector<std::string> order;
    // Reads the log size when it is called: 4 means every call to the counter had already run.
    button->onValue.AddListener([&](int value) {
        order.push_back("runtime " + std::to_string(value) + " after " + std::to_string(counter->calls.size()));
    });
    button->onValue.Invoke(3);
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Add(3)", "Add(10)", "SetLabel(sold)", "Reset"}));
    EXPECT_FALSE(light->ActiveSelf());
    EXPECT_EQ(order, (std::vector<std::string>{"runtime 3 after 4"}));
}

TEST_F(SceneEventTest, GoneTargetsAreSkippedAndMissingMethodsLogged) {
    Ref<Counter> other = SceneObject::Create("Other")->AddComponent<Counter>();
    // The two calls that cannot run come first, so the single "Reset" entry shows that neither
    // stops the calls after it.
    button->onClick.SetPersistentCalls({{other, "Reset", PersistentArgumentMode::None, {}},
                                        {counter, "Restock", PersistentArgumentMode::None, {}},
                                        {counter, "Reset", PersistentArgumentMode::None, {}}});
    Object::DestroyImmediate(&other->sceneObject());
    button->onClick.Invoke();
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Reset"}));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Restock"));
}

TEST_F(SceneEventTest, CallsTravelThroughSceneDataAndFollowClones) {
    button->onValue.SetPersistentCalls(
        {{counter, "Add", PersistentArgumentMode::Dynamic, {}},
         {Ref<Object>(&button->sceneObject()), "SetActive", PersistentArgumentMode::Static, Value(true)}});
    button->onClick.SetPersistentCalls({{counter, "SetLabel", PersistentArgumentMode::Static, Value("hi")}});

    // All the targets lie under the panel, so each can be written as a local id.
    const std::string json = SceneData::Write({panel}, "Panel");
    SceneManager::AddSceneData("Copy", json);
    // Outside a frame this returns with the scene loaded. It also unloads the scene holding panel,
    // counter and button, so the checks below use only the copies.
    SceneManager::LoadScene("Copy");
    Ref<SceneObject> copy = SceneManager::GetActiveScene().GetRootSceneObjects().at(0);
    Ref<Counter> copiedCounter = copy->GetComponent<Counter>();
    Ref<Button> copiedButton = copy->GetComponentInChildren<Button>();
    ASSERT_TRUE(copiedButton.IsAlive());
    ASSERT_EQ(copiedButton->onValue.PersistentCalls().size(), 2u);
    EXPECT_EQ(copiedButton->onValue.PersistentCalls()[0].target, copiedCounter);
    copiedButton->onValue.Invoke(4);
    copiedButton->onClick.Invoke();
    EXPECT_EQ(copiedCounter->calls, (std::vector<std::string>{"Add(4)", "SetLabel(hi)"}));
    // Writing the loaded copy gives the same text again, so the round trip keeps targets, modes
    // and arguments.
    EXPECT_EQ(SceneData::Write({copy}, "Panel"), json);

    // A clone's calls point at the clone's objects.
    Ref<SceneObject> clone = Instantiate(copy);
    // If the clone's call still pointed at the copied counter, that total would be 4 + 2 = 6 and
    // the clone's would stay 0.
    Ref<Counter> cloneCounter = clone->GetComponent<Counter>();
    clone->GetComponentInChildren<Button>()->onValue.Invoke(2);
    EXPECT_EQ(cloneCounter->total, 2);
    EXPECT_EQ(copiedCounter->total, 4);
}

// Mode 7 is outside the enum's 0 to 2. Read is called directly because a load through SceneManager
// catches such an exception and logs it.
TEST_F(SceneEventTest, BadCallDataIsRejected) {
    const std::string json = R"({"objects":[{"id":1,"name":"B","components":[{"id":2,"type":"Transform"},
        {"id":3,"type":"Button","fields":{"onValue":[{"target":3,"method":"Add","mode":7}]}}]}]})";
    EXPECT_THROW(SceneData::Read(json), SerialError);
}

} // namespace
} // namespace engine

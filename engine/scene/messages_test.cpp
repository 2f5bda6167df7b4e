/*
 * Sends messages by name through a small tree of scene objects and checks who receives them, with
 * which argument, and what is logged. The receiver's methods are found through the type registry,
 * so the fixture registers the class before messages can reach it. Each handler except the
 * throwing one appends a line to a global list, which Take returns and empties between checks.
 */
#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> g_received;

// Just the methods listed in Reflect can be reached by name; a new handler has to be added there
// as well.
class Receiver : public Behaviour {
public:
    static void Reflect(TypeBuilder<Receiver>& type) {
        type.Base<Behaviour>()
            .Method("Ping", &Receiver::Ping)
            .Method("ExecuteEvent", &Receiver::ExecuteEvent)
            .Method("Count", &Receiver::Count)
            .Method("Fail", &Receiver::Fail);
    }
    void Ping() { g_received.push_back(name() + ".Ping"); }
    void ExecuteEvent(std::string eventName) { g_received.push_back(name() + ".ExecuteEvent(" + eventName + ")"); }
    void Count(int value) { g_received.push_back(name() + ".Count(" + std::to_string(value) + ")"); }
    // Records nothing; the test sees it through the error that is logged for the exception.
    void Fail() { throw std::runtime_error("receiver broke"); }
};

class MessagesTest : public testing::WorldFixture {
protected:
    // For a class missing from the registry, delivery finds no type and silently skips the
    // component.
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        registry.Register<Receiver>("Receiver");
    }
    // Root has the children Child and Sleeping, and Grandchild sits under Child. Child's receiver
    // is disabled but its object stays active, while Sleeping is inactive as an object, so the two
    // conditions can be told apart.
    void SetUp() override {
        WorldFixture::SetUp();
        g_received.clear();
        root = SceneObject::Create("Root");
        child = SceneObject::Create("Child", root->transform());
        grandchild = SceneObject::Create("Grandchild", child->transform());
        sleeping = SceneObject::Create("Sleeping", root->transform());
        for (const auto& object : {root, child, grandchild, sleeping})
            object->AddComponent<Receiver>();
        sleeping->SetActive(false);
        child->GetComponent<Receiver>()->SetEnabled(false);
    }
    std::vector<std::string> Take() { return std::exchange(g_received, {}); }

    Ref<SceneObject> root, child, grandchild, sleeping;
};

using Calls = std::vector<std::string>;

TEST_F(MessagesTest, EachFormReachesItsObjectsActiveOnesOnly) {
    child->SendMessage("Ping");
    EXPECT_EQ(Take(), (Calls{"Child.Ping"})) << "disabled behaviours still receive";
    root->BroadcastMessage("Ping");
    EXPECT_EQ(Take(), (Calls{"Root.Ping", "Child.Ping", "Grandchild.Ping"}));
    // Upwards starts at the object itself and ends at the root, the reverse of the broadcast order
    // here.
    grandchild->SendMessageUpwards("Ping");
    EXPECT_EQ(Take(), (Calls{"Grandchild.Ping", "Child.Ping", "Root.Ping"}));
    // Without this option the undelivered message would log an error and break the final check for
    // an empty log.
    sleeping->SendMessage("Ping", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(log().Count(), 0);
}

TEST_F(MessagesTest, ArgumentsGoToTheMatchingParameter) {
    root->SendMessage("ExecuteEvent", Value("Open"));
    root->SendMessage("Count", Value(5));
    root->SendMessage("Ping", Value(5)); // a method without parameters takes the call without the argument
    // Sent through a component, the message reaches the receivers on that component's scene
    // object.
    root->transform().SendMessage("Count", Value(6));
    EXPECT_EQ(Take(), (Calls{"Root.ExecuteEvent(Open)", "Root.Count(5)", "Root.Ping", "Root.Count(6)"}));
}

TEST_F(MessagesTest, AMissingReceiverIsAnErrorOnlyWhenRequired) {
    root->SendMessage("Restock");
    EXPECT_TRUE(log().ContainsLine("SendMessage Restock has no receiver!"));
    root->BroadcastMessage("Restock");
    EXPECT_TRUE(log().ContainsLine("BroadcastMessage Restock has no receiver!"));
    // Logs nothing, so the error count stays at the 2 from the calls above.
    root->SendMessageUpwards("Restock", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(log().Count(LogLevel::Error), 2);
    sleeping->SendMessage("Ping");
    EXPECT_EQ(log().Count(LogLevel::Error), 3) << "an inactive object has no receiver";
}

TEST_F(MessagesTest, AThrowingReceiverIsLoggedAndTheOthersStillRun) {
    root->BroadcastMessage("Fail");
    // One error each for Root, Child and Grandchild; Sleeping is skipped. A receiver that throws
    // still counts as a receiver, so no fourth error about a missing one appears.
    EXPECT_EQ(log().Count(LogLevel::Error), 3);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "receiver broke"));
}

} // namespace
} // namespace engine

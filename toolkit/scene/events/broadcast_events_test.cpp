/*
 * Checks how named events travel between senders, receivers and plain components on small scenes
 * built in each test. Receivers made by MakeReceiver write "<object>.<name>" into fired when an
 * entry runs, while MessageProbe writes engine messages it gets into g_messages. Comparing the two
 * lists, order included, shows whether an event was invoked by a receiver, passed on as a message,
 * or stopped.
 */
#include "engine/anim/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "toolkit/scene/events/behaviour_broadcast_event_receiver.h"
#include "toolkit/scene/events/behaviour_broadcast_event_sender.h"
#include "toolkit/scene/scene_test_fixture.h"

#include <string>
#include <vector>

namespace {

using engine::Ref;
using engine::SceneObject;
using Kestrov::Utilities::AnimatorNameHashPair;
using Kestrov::Utilities::BehaviourBroadcastEventReceiver;
using Kestrov::Utilities::BehaviourBroadcastEventReceiverUtils;
using Kestrov::Utilities::BehaviourBroadcastEventSender;
using Kestrov::Utilities::FallbackForwardingType;
using Kestrov::Utilities::ForwardingMode;

std::vector<std::string> g_messages; // "<object>:<argument>" of every ExecuteEvent a MessageProbe got

// A plain component that answers the message "ExecuteEvent" (no receiver).
class MessageProbe : public engine::Behaviour {
public:
    // Both methods share one message name and differ in parameter type, so an integer argument
    // ends in ByHash and a text argument in ByName. The "#" in the recorded text tells the two
    // apart.
    static void Reflect(engine::TypeBuilder<MessageProbe>& type) {
        type.Base<engine::Behaviour>()
            .Method("ExecuteEvent", &MessageProbe::ByHash)
            .Method("ExecuteEvent", &MessageProbe::ByName);
    }
    void ByName(const std::string& name) { g_messages.push_back(sceneObject().name() + ":" + name); }
    void ByHash(std::int32_t hash) { g_messages.push_back(sceneObject().name() + ":#" + std::to_string(hash)); }
};

// Fixture shared by the tests. The entries' listeners capture this fixture to write to fired, so
// they must not run after it is gone.
class BroadcastEventsTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        SceneToolkitFixture::RegisterTypes(registry);
        registry.Register<MessageProbe>("MessageProbe");
    }
    void SetUp() override {
        SceneToolkitFixture::SetUp();
        // g_messages is global and would carry entries over from the previous test; fired is a
        // member and starts empty with each new fixture.
        g_messages.clear();
    }
    // A receiver on a new scene object with one entry per name; each entry records "<object>.<name>".
    Ref<BehaviourBroadcastEventReceiver> MakeReceiver(const std::string& objectName,
                                                      const std::vector<std::string>& names,
                                                      ForwardingMode mode = ForwardingMode::InvokeThenForward) {
        const Ref<BehaviourBroadcastEventReceiver> receiver =
            SceneObject::Create(objectName)->AddComponent<BehaviourBroadcastEventReceiver>();
        receiver->SetForwardingMode(mode);
        for (const std::string& name : names) {
            BehaviourBroadcastEventReceiver::EventDetail entry;
            entry.eventName = AnimatorNameHashPair(name);
            receiver->listEvents().push_back(std::move(entry));
        }
        // Listeners are attached in a second pass, by index, once the entry list has stopped
        // growing. The label is built as a copy because objectName and names may be gone by the
        // time the event fires.
        for (std::size_t i = 0; i < names.size(); ++i) {
            receiver->listEvents()[i].executeEvent.AddListener(
                [this, label = objectName + "." + names[i]] { fired.push_back(label); });
        }
        return receiver;
    }
    std::vector<std::string> fired;
};

TEST_F(BroadcastEventsTest, NameHashIsTheAnimatorHashAndZeroForNoName) {
    AnimatorNameHashPair pair("Jump");
    EXPECT_EQ(pair.NameHash(), engine::Animator::StringToHash("Jump"));
    EXPECT_EQ(static_cast<std::int32_t>(AnimatorNameHashPair("")), 0);
    pair.SetName("Land");
    EXPECT_EQ(pair.nameHash, engine::Animator::StringToHash("Land"));
    // With the stored hash set to 0 by hand, the conversion has to work the hash out from the name
    // again, so it still gives the value for "Land".
    pair.nameHash = 0;
    EXPECT_EQ(static_cast<std::int32_t>(pair), engine::Animator::StringToHash("Land"));
    EXPECT_EQ(pair.nameHash, 0); // the conversion does not store
}

// First the source's own entry fires, so nothing reaches the target. Then the source is disabled
// and its entry loses the by-pass, so nothing fires there and the event moves on to the target.
// Finally the receiver's own forwarding by-pass is switched off too, and the disabled source no
// longer forwards.
TEST_F(BroadcastEventsTest, InvokeThenForwardForwardsOnlyWhenNothingFired) {
    const auto target = MakeReceiver("Target", {"Open"});
    const auto source = MakeReceiver("Source", {"Open"});
    source->SetForwardingReceiver(target);
    source->ExecuteEvent("Open");
    EXPECT_EQ(fired, std::vector<std::string>{"Source.Open"});

    fired.clear();
    source->listEvents()[0].byPassEnable = false;
    source->SetEnabled(false);
    source->ExecuteEvent("Open");
    EXPECT_EQ(fired, std::vector<std::string>{"Target.Open"});
    fired.clear();
    source->SetForwardByPassEnable(false);
    source->ExecuteEvent("Open");
    EXPECT_TRUE(fired.empty());
}

TEST_F(BroadcastEventsTest, ModesDecideWhatFiresAndWhatIsForwarded) {
    struct Case {
        ForwardingMode mode;
        std::vector<std::string> fired;
    };
    // Each round builds a new source and target pair. The names repeat between rounds, but the
    // pairs are linked by reference, so receivers left from earlier rounds play no part.
    for (const Case& c : {Case{ForwardingMode::InvokeOnly, {"Source.Go"}},
                          Case{ForwardingMode::InvokeAndForward, {"Source.Go", "Target.Go"}},
                          Case{ForwardingMode::ForwardOnly, {"Target.Go"}}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        fired.clear();
        const auto target = MakeReceiver("Target", {"Go"});
        const auto source = MakeReceiver("Source", {"Go"}, c.mode);
        source->AddForwardingTargetFrom(target);
        source->ExecuteEvent("Go");
        EXPECT_EQ(fired, c.fired);
    }
}

// Two entries share the name "Hit" and both must fire for a single hash. The plain object is named
// as a target twice, once by its transform and once by its probe, yet exactly one message is
// expected from it.
TEST_F(BroadcastEventsTest, EventsByHashMatchNameHashesAndForwardByHash) {
    const auto source = MakeReceiver("Source", {"Hit", "Hit", ""}, ForwardingMode::InvokeAndForward);
    const Ref<SceneObject> plain = SceneObject::Create("Plain");
    plain->AddComponent<MessageProbe>();
    source->AddForwardingTargetFrom(Ref<engine::Component>(plain->transform()));
    source->listAdditionalForwarding().push_back(plain->GetComponent<MessageProbe>());
    const std::int32_t hit = engine::Animator::StringToHash("Hit");
    source->ExecuteEvent(hit);
    EXPECT_EQ(fired, (std::vector<std::string>{"Source.Hit", "Source.Hit"}));
    EXPECT_EQ(g_messages, std::vector<std::string>{"Plain:#" + std::to_string(hit)});
    fired.clear();
    // Hash 0 belongs to the empty name, so only the third entry, whose label is "Source." with
    // nothing after the dot, fires.
    source->ExecuteEvent(0);
    EXPECT_EQ(fired, std::vector<std::string>{"Source."});
}

TEST_F(BroadcastEventsTest, AnimationEventWithoutTextRunsByItsInteger) {
    const auto receiver = MakeReceiver("Actor", {"Step", "Other"});
    engine::AnimationEvent byHash;
    byHash.intParameter = engine::Animator::StringToHash("Step");
    receiver->ExecuteEvent(byHash);
    // This event carries both the text "Other" and the hash of "Step". Only "Actor.Other" may be
    // added, which shows that the text wins over the integer.
    engine::AnimationEvent byName;
    byName.stringParameter = "Other";
    byName.intParameter = byHash.intParameter;
    receiver->ExecuteEvent(byName);
    EXPECT_EQ(fired, (std::vector<std::string>{"Actor.Step", "Actor.Other"}));
}

// The source has no entries, so its default mode, InvokeThenForward, forwards every event. The
// forwarding target is a MessageProbe and not a receiver, which makes the fallback message the
// only way to deliver. Broadcasting runs from parent to child, broadcasting upward from child to
// parent.
TEST_F(BroadcastEventsTest, FallbackSendsTheEngineMessagePerMode) {
    const auto source = MakeReceiver("Source", {});
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    parent->AddComponent<MessageProbe>();
    const Ref<SceneObject> child = SceneObject::Create("Child", parent->transform());
    child->AddComponent<MessageProbe>();
    source->SetForwardingReceiver(Ref<engine::Component>(parent->GetComponent<MessageProbe>()));
    source->ExecuteEvent("Ping");
    EXPECT_EQ(g_messages, std::vector<std::string>{"Parent:Ping"});
    g_messages.clear();
    source->SetFallbackForwardingMode(FallbackForwardingType::BroadcastMessage);
    source->ExecuteEvent("Ping");
    EXPECT_EQ(g_messages, (std::vector<std::string>{"Parent:Ping", "Child:Ping"}));
    g_messages.clear();
    source->SetForwardingReceiver(Ref<engine::Component>(child->GetComponent<MessageProbe>()));
    source->SetFallbackForwardingMode(FallbackForwardingType::BroadcastUpward);
    source->ExecuteEvent("Ping");
    EXPECT_EQ(g_messages, (std::vector<std::string>{"Child:Ping", "Parent:Ping"}));
}

// The same message name is sent once with text and once with an integer; both must find the
// matching ExecuteEvent overload and fire the entry.
TEST_F(BroadcastEventsTest, EngineMessageReachesReceiverByTextAndByInteger) {
    const auto receiver = MakeReceiver("Door", {"Open"});
    receiver->sceneObject().SendMessage("ExecuteEvent", std::string("Open"));
    receiver->sceneObject().SendMessage("ExecuteEvent", engine::Animator::StringToHash("Open"));
    EXPECT_EQ(fired, (std::vector<std::string>{"Door.Open", "Door.Open"}));
}

// The entry keeps its default by-pass, so being disabled would not by itself silence it;
// ExecuteEventOn has to leave the receiver out. Of the three calls only the first fires, since the
// last one targets an object without any receiver.
TEST_F(BroadcastEventsTest, ExecuteEventOnSkipsDisabledReceivers) {
    const auto receiver = MakeReceiver("Lamp", {"On"});
    BehaviourBroadcastEventReceiverUtils::ExecuteEventOn(Ref<SceneObject>(&receiver->sceneObject()), "On");
    receiver->SetEnabled(false); // still registered
    EXPECT_EQ(BehaviourBroadcastEventReceiver::GetEventReceiver(Ref<SceneObject>(&receiver->sceneObject())), receiver);
    BehaviourBroadcastEventReceiverUtils::ExecuteEventOn(Ref<SceneObject>(&receiver->sceneObject()), "On");
    BehaviourBroadcastEventReceiverUtils::ExecuteEventOn(SceneObject::Create("Empty"), "On");
    EXPECT_EQ(fired, std::vector<std::string>{"Lamp.On"});
}

// A has no entry and hands the event to B, which fires and forwards back to A. A is still
// forwarding at that point, so the loop stops and B fires exactly once.
TEST_F(BroadcastEventsTest, ForwardingCycleEnds) {
    const auto a = MakeReceiver("A", {}, ForwardingMode::InvokeAndForward);
    const auto b = MakeReceiver("B", {"Loop"}, ForwardingMode::InvokeAndForward);
    a->SetForwardingReceiver(b);
    b->SetForwardingReceiver(a);
    a->ExecuteEvent("Loop");
    EXPECT_EQ(fired, std::vector<std::string>{"B.Loop"});
}

// Children are pushed in order and popped from the back: the stack goes from [Root] to [A, B],
// then B is taken and leaves [A, B1], then B1, A and A1 follow. The two checks on
// OverridedSceneObject show that the first send stores the sender's own object.
TEST_F(BroadcastEventsTest, SendToAllChildrenWalksRootThenLastSubtreeFirst) {
    const Ref<SceneObject> root = SceneObject::Create("Root");
    const Ref<SceneObject> a = SceneObject::Create("A", root->transform());
    SceneObject::Create("A1", a->transform());
    const Ref<SceneObject> b = SceneObject::Create("B", root->transform());
    SceneObject::Create("B1", b->transform());
    for (const char* name : {"Root", "A", "A1", "B", "B1"})
        SceneObject::Find(name)->AddComponent<MessageProbe>();
    const Ref<BehaviourBroadcastEventSender> sender = root->AddComponent<BehaviourBroadcastEventSender>();
    EXPECT_FALSE(sender->OverridedSceneObject().IsSet());
    sender->SendEventToAllChildren("E");
    EXPECT_EQ(g_messages, (std::vector<std::string>{"Root:E", "B:E", "B1:E", "A:E", "A1:E"}));
    EXPECT_EQ(sender->OverridedSceneObject(), root);
}

// The object has no component that answers, so the tolerant form must log nothing and the strict
// form exactly one error. That expected error is then cleared from the log.
TEST_F(BroadcastEventsTest, SendRequiringAReceiverLogsWhenNoneAnswers) {
    const Ref<SceneObject> lonely = SceneObject::Create("Lonely");
    BehaviourBroadcastEventSender::SendEventGlobalNoRequireReceiver(lonely, "X");
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
    BehaviourBroadcastEventSender::SendEventGlobal(lonely, "X");
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 1);
    log().Clear();
}

} // namespace

/*
 * Drives the animation helpers against a real animator whose graph has three layers with the same
 * two states. The fixture builds an actor with the animator and its helper; each test then changes
 * parameters, states or layers and reads the result back from the animator, the playable graph or
 * recorded calls. State behaviours are checked by playing a state they are attached to and then
 * leaving it. Messages sent to components are collected in g_calls, which the fixture empties
 * before each test.
 */
#include "engine/anim/animator.h"
#include "engine/anim/playables.h"
#include "engine/scene/scene_object.h"
#include "toolkit/scene/anim/advanced_animator.h"
#include "toolkit/scene/anim/animator_helper_api.h"
#include "toolkit/scene/anim/state_machine_helpers.h"
#include "toolkit/scene/events/behaviour_broadcast_event_receiver.h"
#include "toolkit/scene/scene_test_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Ref;
using engine::SceneObject;
using Kestrov::Utilities::AnimatorHelperAPI;
using Kestrov::Utilities::AnimatorStateManager;
using Kestrov::Utilities::BehaviourBroadcastEventReceiver;
using Kestrov::Utilities::StateMachineEventsReceiver;
using Kestrov::Utilities::StateMachineEventsSender;
using Kestrov::Utilities::StateMachineInfo;
using Kestrov::Utilities::Animation::AdvancedAnimator;
using Kestrov::Utilities::Animation::LayerProperties;

std::vector<std::string> g_calls; // messages a MessageListener got

class MessageListener : public engine::Behaviour {
public:
    // Messages find a method by the name registered here, not by its C++ name: "ExecuteEvent" ends
    // up in OnExecute.
    static void Reflect(engine::TypeBuilder<MessageListener>& type) {
        type.Base<engine::Behaviour>()
            .Method("Event", &MessageListener::OnEvent)
            .Method("ExecuteEvent", &MessageListener::OnExecute);
    }
    void OnEvent(const engine::AnimationEvent& e) { g_calls.push_back("Event:" + e.stringParameter); }
    void OnExecute(const std::string& name) { g_calls.push_back("ExecuteEvent:" + name); }
};

// The tests count on these numbers: three parameters give a controller layer three listParam
// entries, and three layers give three saved states. Each layer has both Idle and Walk, so a loop
// can play either one anywhere.
engine::AnimatorGraph ThreeLayerGraph() {
    engine::AnimatorGraph graph;
    graph.parameters.push_back({"Speed", engine::AnimatorParameterType::Float});
    graph.parameters.push_back({"Count", engine::AnimatorParameterType::Int});
    graph.parameters.push_back({"On", engine::AnimatorParameterType::Bool});
    for (const char* name : {"Base", "Upper", "Face"}) {
        engine::AnimatorLayerDef layer;
        layer.name = name;
        layer.states = {{"Idle", 1.0f, 1.0f}, {"Walk", 2.0f, 1.0f}};
        graph.layers.push_back(layer);
    }
    return graph;
}

class AnimationHelpersTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    // The listener's type has to be registered along with the toolkit's types, since the sender
    // test adds it as a component and reaches it through its reflected methods.
    void RegisterTypes(engine::TypeRegistry& registry) override {
        SceneToolkitFixture::RegisterTypes(registry);
        registry.Register<MessageListener>("MessageListener");
    }
    void SetUp() override {
        SceneToolkitFixture::SetUp();
        // The list is global and outlives the fixture, so calls left by an earlier test would
        // otherwise be compared too.
        g_calls.clear();
        object = SceneObject::Create("Actor");
        animator = object->AddComponent<engine::Animator>();
        animator->SetGraph(ThreeLayerGraph());
        helper = object->AddComponent<AnimatorHelperAPI>();
        helper->Validate(); // takes the animator of its object
    }
    // Compares by hash: the result is matched against StringToHash of the expected state name.
    int State(int layer) const { return animator->GetCurrentAnimatorStateInfo(layer).shortNameHash; }
    Ref<SceneObject> object;
    Ref<engine::Animator> animator;
    Ref<AnimatorHelperAPI> helper;
};

TEST_F(AnimationHelpersTest, ParameterTextSetsOnlyAWellFormedNameAndValue) {
    ASSERT_EQ(helper->AnimatorComponent, animator);
    // Trailing blanks after the value are accepted. This call also leaves 1.5 behind, the value
    // that the malformed texts below must not change.
    helper->SetFloat(std::string("Speed 1.5   "));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
    // In turn: no value, only blanks after the name, no name, and a value that is not a number.
    for (const char* bad : {"Speed", "Speed    ", " 2.5", "Speed fast"}) {
        helper->SetFloat(std::string(bad));
        EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f) << bad;
    }
    helper->SetInt(std::string("Count 7"));
    // The mixed case shows that the word for a bool is read without regard to case.
    helper->SetBool(std::string("On tRUe"));
    EXPECT_EQ(animator->GetInteger("Count"), 7);
    EXPECT_TRUE(animator->GetBool("On"));
    log().Clear();
}

TEST_F(AnimationHelpersTest, PlayForcedStartsTheStateInEveryLayer) {
    // Moves the states off time 0 first; without this the check for a normalised time of 0 could
    // pass even if PlayForced restarted nothing.
    animator->Advance(0.5f);
    helper->PlayForced(std::string("Idle"));
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(State(layer), engine::Animator::StringToHash("Idle"));
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(layer).normalizedTime, 0.0f);
    }
    helper->CrossFade("Walk");
    EXPECT_EQ(State(2), engine::Animator::StringToHash("Walk"));
    // The helper takes the weight first and the layer second, so this sets layer 1 to 0.25.
    helper->SetLayerWeight(0.25f, 1);
    EXPECT_EQ(animator->GetLayerWeight(1), 0.25f);
    helper->SetUpdateMode_UpdatePhysics();
    EXPECT_EQ(animator->updateMode(), engine::AnimatorUpdateMode::AnimatePhysics);
}

TEST_F(AnimationHelpersTest, KeptStatesResumeAfterADisable) {
    // Both passes go through the same steps, so only the flag can explain the different end
    // states. The second pass also needs the first to have emptied the saved states.
    for (const bool keep : {true, false}) {
        helper->keepStateAfterDisabled = keep;
        for (int layer = 0; layer < 3; ++layer)
            animator->Play("Walk", layer, 0.3f);
        helper->SetEnabled(false);
        EXPECT_EQ(helper->SavedStates().size(), keep ? 3u : 0u);
        // Overwrites the states while the helper is disabled. On enabling, a restored layer shows
        // Walk at 0.3 and an untouched one Idle at 0, so the two outcomes cannot be confused.
        helper->PlayForced(std::string("Idle"));
        helper->SetEnabled(true);
        EXPECT_TRUE(helper->SavedStates().empty());
        for (int layer = 0; layer < 3; ++layer) {
            EXPECT_EQ(State(layer), engine::Animator::StringToHash(keep ? "Walk" : "Idle")) << keep;
            EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(layer).normalizedTime, keep ? 0.3f : 0.0f);
        }
    }
}

TEST_F(AnimationHelpersTest, AdvancedAnimatorConnectsControllerAndClipLayers) {
    const auto controller = engine::Object::New<engine::AnimatorOverrideController>("Controller", ThreeLayerGraph());
    const auto clip = engine::Object::New<engine::AnimationClip>("Wave", 2.0f);
    const Ref<SceneObject> holder = SceneObject::Create("Advanced");
    // Inactive while it is being set up, so that OnEnable builds the graph once, with the
    // animator, layers and update mode already in place.
    holder->SetActive(false);
    const auto advanced = holder->AddComponent<AdvancedAnimator>();
    advanced->SetAnimatorComponent(animator);
    auto first = std::make_shared<LayerProperties>();
    first->SetTargetPlayable(controller.get());
    auto third = std::make_shared<LayerProperties>();
    third->SetTargetPlayable(clip.get());
    // The missing middle entry checks that positions are kept: the layers must land on inputs 0
    // and 2, with input 1 left empty but still counted. Writing the list directly bypasses
    // SetOwner, which SetUpLayer makes up for.
    advanced->listLayers() = {first, nullptr, third};
    // No graph exists yet, so the mode is only stored here; the check further down shows that
    // Rebuild hands it to the new graph.
    advanced->SetUpdateMode(engine::DirectorUpdateMode::UnscaledGameTime);
    holder->SetActive(true);
    // A reference to the component's own member, not a copy, so the last check sees the handle
    // that DestroyGraph has reset.
    const engine::Playable& mixer = advanced->layerMixer();
    ASSERT_EQ(mixer.GetInputCount(), 3);
    EXPECT_EQ(mixer.GetInput(0).kind(), engine::PlayableKind::AnimatorController);
    EXPECT_FALSE(mixer.GetInput(1).IsValid());
    EXPECT_EQ(mixer.GetInput(2).kind(), engine::PlayableKind::AnimationClip);
    // Connecting a layer gives its input weight 0, although the layer's own weight defaults to 1.
    EXPECT_EQ(mixer.GetInputWeight(0), 0.0f);
    EXPECT_EQ(advanced->LayerPlayable(*first)->listParam.size(), 3u);
    const auto outputs = advanced->graph().Outputs();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].name, "Animation Output");
    EXPECT_EQ(outputs[0].target, animator);
    EXPECT_TRUE(advanced->graph().IsPlaying());
    EXPECT_EQ(advanced->graph().GetTimeUpdateMode(), engine::DirectorUpdateMode::UnscaledGameTime);
    // Deactivating the holder runs OnDisable, which must leave neither a graph nor a mixer.
    holder->SetActive(false);
    EXPECT_FALSE(advanced->graph().IsValid());
    EXPECT_FALSE(mixer.IsValid());
}

TEST_F(AnimationHelpersTest, SoloAndOwnershipOfLayers) {
    const auto a = SceneObject::Create("A")->AddComponent<AdvancedAnimator>();
    const auto b = SceneObject::Create("B")->AddComponent<AdvancedAnimator>();
    auto first = std::make_shared<LayerProperties>();
    auto second = std::make_shared<LayerProperties>();
    first->SetOwner(a);
    second->SetOwner(a);
    EXPECT_EQ(a->listLayers().size(), 2u);
    first->SetSolo(true);
    // Takes the solo place from the first layer without a call to clear it.
    second->SetSolo(true);
    EXPECT_FALSE(first->solo());
    EXPECT_TRUE(second->solo());
    // The first layer no longer holds the solo place, so this must leave the second one's alone.
    first->SetSolo(false);
    EXPECT_TRUE(second->solo());
    // Moving to another owner has to remove the layer from the old list as well as add it to the
    // new one; both lists are compared whole to catch a leftover or double entry.
    second->SetOwner(b);
    EXPECT_EQ(a->listLayers(), std::vector<std::shared_ptr<LayerProperties>>{first});
    EXPECT_EQ(b->listLayers(), std::vector<std::shared_ptr<LayerProperties>>{second});
    // 3 is clamped to the upper limit 1 when it is stored.
    second->SetWeight(3.0f);
    EXPECT_EQ(second->weight(), 1.0f);
}

TEST_F(AnimationHelpersTest, StateReportsReachTheManagerAndTheEvents) {
    const auto manager = object->AddComponent<AnimatorStateManager>();
    // Two behaviours sit on the same state: this one makes the manager track the state, and the
    // receiver added below records the order of the events.
    animator->AddStateBehaviour(1, "Walk", std::make_shared<StateMachineInfo>());
    auto receiver = std::make_shared<StateMachineEventsReceiver>();
    std::vector<std::string> seen;
    receiver->onStateEnter().AddListener([&](Ref<engine::Animator>, engine::AnimatorStateInfo, int layer) {
        seen.push_back("enter " + std::to_string(layer));
    });
    receiver->onStateExit().AddListener(
        [&](Ref<engine::Animator>, engine::AnimatorStateInfo, int) { seen.push_back("exit"); });
    receiver->onStateUpdate().AddListener(
        [&](Ref<engine::Animator>, engine::AnimatorStateInfo, int) { seen.push_back("update"); });
    animator->AddStateBehaviour(1, "Walk", receiver);
    animator->Play("Walk", 1, 0.0f);
    EXPECT_EQ(AnimatorStateManager::GetManager(object), manager);
    // The map is keyed by layer. The entry is expected straight after Play, with no frame
    // advanced, and must be gone once the layer has left Walk.
    ASSERT_EQ(manager->CurrentStates().count(1), 1u);
    EXPECT_EQ(manager->CurrentStates().at(1).shortNameHash, engine::Animator::StringToHash("Walk"));
    // One advance while in Walk accounts for the single "update" between enter and exit.
    animator->Advance(0.1f);
    animator->Play("Idle", 1, 0.0f);
    EXPECT_EQ(manager->CurrentStates().count(1), 0u);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter 1", "update", "exit"}));
}

TEST_F(AnimationHelpersTest, SenderExecutesBroadcastEventsOrFallsBackToTheMessage) {
    auto sender = std::make_shared<StateMachineEventsSender>();
    StateMachineEventsSender::SendingInfo execute;
    execute.eventName = "";
    execute.sendType = StateMachineEventsSender::SendType::ExecuteEvent;
    execute.value.stringParameter = "Land";
    // Two entries check that both are sent, in list order: the named one first, then a
    // default-constructed one.
    sender->_onStateEnterMessages = {execute, StateMachineEventsSender::SendingInfo{}};
    animator->AddStateBehaviour(0, "Walk", sender);
    object->AddComponent<MessageListener>();
    animator->Play("Walk", 0, 0.0f);
    // No receiver: the message "ExecuteEvent" with the name; the default entry sends "Event".
    EXPECT_EQ(g_calls, (std::vector<std::string>{"ExecuteEvent:Land", "Event:"}));
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);

    g_calls.clear();
    // With a receiver on the object that knows "Land", its listener must be called instead of the
    // "ExecuteEvent" message; the default entry is still sent as "Event".
    const auto broadcast = object->AddComponent<BehaviourBroadcastEventReceiver>();
    BehaviourBroadcastEventReceiver::EventDetail land;
    land.eventName = Kestrov::Utilities::AnimatorNameHashPair("Land");
    int landed = 0;
    land.executeEvent.AddListener([&] { ++landed; });
    broadcast->listEvents().push_back(std::move(land));
    // Leaves Walk first so that the next Play enters it afresh. The sender is attached to Walk
    // alone, so Idle adds no calls and exactly one landing is expected.
    animator->Play("Idle", 0, 0.0f);
    animator->Play("Walk", 0, 0.0f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"Event:"});
}

} // namespace

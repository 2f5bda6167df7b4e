/*
 * Checks the animator against a small graph of three states, through the calls that game code
 * makes. Each animator test gets a new Animator holding that graph, sets parameters or plays
 * states, lets frames of a fixed length pass, and reads layer 0 back through State(). The frame
 * lengths and state lengths are given here, so the expected times can be worked out by hand. Two
 * further tests spoil copies of the graph to see what Validate reports and that SetGraph refuses
 * them.
 */
#include "engine/anim/animator.h"

#include "engine/anim/anim_types.h"
#include "engine/base/error.h"
#include "engine/base/name_hash.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// A bag dispenser: Idle, Dispense (on the trigger Spawn, back to Idle when played once) and Walk
// (while the bool Moving holds).
AnimatorGraph DispenserGraph() {
    AnimatorGraph graph;
    // Speed and Count drive no transition; they serve the test that reads and writes parameters.
    graph.parameters = {{"Spawn", Type::Trigger}, {"Moving", Type::Bool}, {"Speed", Type::Float}, {"Count", Type::Int}};
    AnimatorLayerDef layer;
    layer.name = "Base Layer";
    layer.states = {{"Idle", 1.0f, 1.0f}, {"Dispense", 0.5f, 1.0f}, {"Walk", 1.0f, 1.0f}};
    // The tests that spoil the graph pick states, parameters and transitions by index, so the
    // order matters: transition 0 must carry the trigger condition, and transition 1 the exit time
    // without a condition.
    layer.transitions = {
        {"Idle", "Dispense", {{Mode::If, "Spawn"}}},
        {"Dispense", "Idle", {}, 1.0f},
        {"Idle", "Walk", {{Mode::If, "Moving"}}},
        {"Walk", "Idle", {{Mode::IfNot, "Moving"}}},
    };
    // No default state is named here, and the tests expect the layer to start in its first state,
    // Idle.
    graph.layers = {layer};
    return graph;
}

class AnimatorTest : public testing::WorldFixture {
protected:
    // Registering with the engine's types proves the reflection of this library's components.
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterAnimTypes(registry);
    }

    void SetUp() override {
        WorldFixture::SetUp();
        _animator = SceneObject::Create("Dispenser")->AddComponent<Animator>();
        _animator->SetGraph(DispenserGraph());
    }

    // Returns the info by value, so it has to be called again after each step or Play.
    AnimatorStateInfo State() const { return _animator->GetCurrentAnimatorStateInfo(0); }

    Ref<Animator> _animator;
};

TEST_F(AnimatorTest, TriggerMovesTheStateAtTheNextUpdateAndIsConsumed) {
    EXPECT_TRUE(State().IsName("Idle"));
    EXPECT_TRUE(State().IsName("Base Layer.Idle"));
    EXPECT_FALSE(State().IsName("Dispense"));
    // The hash covers the bare state name, without the layer, and is compared as a signed 32-bit
    // value.
    EXPECT_EQ(State().shortNameHash, static_cast<std::int32_t>(NameHash("Idle")));

    _animator->SetTrigger("Spawn");
    EXPECT_TRUE(State().IsName("Idle"));
    // The frame that takes the transition enters Dispense at time 0; none of its 0.25 s counts
    // toward the new state.
    Step(0.25);
    EXPECT_TRUE(State().IsName("Dispense"));
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.0f);
    Step(0.25);
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f); // 0.25 s of a 0.5 s state
    Step(0.25);
    EXPECT_TRUE(State().IsName("Idle")); // exit time 1 reached
    Step(0.25);
    EXPECT_TRUE(State().IsName("Idle")); // the trigger was used up
}

TEST_F(AnimatorTest, UnusedTriggerWaitsForATransitionThatTakesIt) {
    _animator->SetBool("Moving", true);
    Step(0.25);
    EXPECT_TRUE(State().IsName("Walk"));
    _animator->SetTrigger("Spawn"); // Walk has no transition on it
    Step(0.25);
    EXPECT_TRUE(State().IsName("Walk"));
    _animator->SetBool("Moving", false);
    // This frame goes from Walk to Idle and no further; the trigger, still waiting, moves Idle to
    // Dispense in the next one.
    Step(0.25);
    EXPECT_TRUE(State().IsName("Idle"));
    Step(0.25);
    EXPECT_TRUE(State().IsName("Dispense"));

    // Shows that a reset trigger is gone: with Moving false the first frame leads from Walk to
    // Idle, and in the second a trigger still set would lead on to Dispense.
    _animator->Play("Walk");
    _animator->SetTrigger("Spawn");
    _animator->ResetTrigger("Spawn");
    _animator->SetBool("Moving", false);
    Frames(2, 0.25);
    EXPECT_TRUE(State().IsName("Idle"));
}

TEST_F(AnimatorTest, PlayTakesEffectAtOnceAndKeepsTheTimeOfTheCurrentState) {
    Step(0.25);
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.25f);
    // Without a time argument, playing the current state leaves it at 0.25; the explicit 0 below
    // restarts it.
    _animator->Play("Idle");
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.25f);
    _animator->Play("Idle", 0, 0.0f);
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.0f);

    _animator->SetSpeed(2.0f);
    // Moving has to hold, or the step below would take Walk back to Idle.
    _animator->SetBool("Moving", true);
    _animator->Play(Animator::StringToHash("Walk"));
    EXPECT_TRUE(State().IsName("Walk"));
    // 0.25 s at speed 2 is 0.5 s of a 1 s state.
    Step(0.25);
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);

    _animator->Play("Run");
    EXPECT_TRUE(State().IsName("Walk"));
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "State 'Run' could not be found"));
}

TEST_F(AnimatorTest, ParametersAnswerByNameAndByHash) {
    _animator->SetFloat(Animator::StringToHash("Speed"), 2.5f);
    EXPECT_FLOAT_EQ(_animator->GetFloat("Speed"), 2.5f);
    _animator->SetInteger("Count", 3);
    EXPECT_EQ(_animator->GetInteger(Animator::StringToHash("Count")), 3);

    _animator->SetFloat("Missing", 1.0f);
    _animator->SetBool("Speed", true); // a float, not a bool
    EXPECT_FLOAT_EQ(_animator->GetFloat("Missing"), 0.0f);
    EXPECT_FLOAT_EQ(_animator->GetFloat("Speed"), 2.5f);
    // One warning each for setting Missing, setting Speed as a bool and reading Missing; reading
    // Speed as a float adds none.
    EXPECT_EQ(log().Count(LogLevel::Warning), 3);
}

TEST_F(AnimatorTest, TimeFollowsTheUpdateMode) {
    // A time scale of 0 stops the animator in its initial mode, while UnscaledTime still counts
    // the full 0.25 s.
    SetTimeScale(0.0f);
    Step(0.25);
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.0f);
    _animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Step(0.25);
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, ReEnablingStartsOverUnlessTheStateIsKept) {
    _animator->SetBool("Moving", true);
    Step(0.25);
    _animator->SetEnabled(false);
    _animator->SetEnabled(true);
    EXPECT_TRUE(State().IsName("Idle"));
    EXPECT_FALSE(_animator->GetBool("Moving"));

    _animator->SetKeepAnimatorStateOnDisable(true);
    // No frame may pass before the check: Moving was reset to false above, so an update would take
    // Walk back to Idle.
    _animator->Play("Walk");
    _animator->SetEnabled(false);
    _animator->SetEnabled(true);
    EXPECT_TRUE(State().IsName("Walk"));
}

TEST_F(AnimatorTest, LayersOutOfRangeAnswerWithoutAState) {
    // An index past the last layer gives an info with hash 0, while a negative index throws.
    EXPECT_EQ(_animator->GetCurrentAnimatorStateInfo(1).shortNameHash, 0);
    EXPECT_FALSE(_animator->GetCurrentAnimatorStateInfo(1).IsName(""));
    EXPECT_THROW(_animator->GetCurrentAnimatorStateInfo(-1), ArgumentOutOfRangeError);
    EXPECT_EQ(_animator->GetLayerIndex("Base Layer"), 0);
    EXPECT_EQ(_animator->GetLayerIndex("Upper"), -1);
}

TEST(AnimatorGraphTest, ValidateNamesTheFirstFault) {
    struct Case {
        const char* name;
        void (*spoil)(AnimatorGraph&);
        // A part of the expected message; Validate may put more text around it.
        const char* fault;
    };
    // Both duplicate cases also leave transitions that name the lost Walk or Moving, yet the
    // duplicate is the fault expected in the message.
    const Case cases[] = {
        {"unknown target", [](AnimatorGraph& g) { g.layers[0].transitions[0].to = "Run"; },
         "transition 0 goes to unknown state 'Run'"},
        {"unknown parameter", [](AnimatorGraph& g) { g.layers[0].transitions[0].conditions[0].parameter = "Go"; },
         "names unknown parameter 'Go'"},
        {"trigger with IfNot", [](AnimatorGraph& g) { g.layers[0].transitions[0].conditions[0].mode = Mode::IfNot; },
         "does not fit parameter 'Spawn'"},
        {"no condition nor exit time", [](AnimatorGraph& g) { g.layers[0].transitions[1].exitTime = -1.0f; },
         "transition 1 needs a condition or an exit time"},
        {"zero length", [](AnimatorGraph& g) { g.layers[0].states[1].length = 0.0f; },
         "state 'Dispense' needs a finite length above 0"},
        {"duplicate state", [](AnimatorGraph& g) { g.layers[0].states[2].name = "Idle"; },
         "state 'Idle' appears twice"},
        {"duplicate parameter", [](AnimatorGraph& g) { g.parameters[1].name = "Spawn"; },
         "parameter 'Spawn' appears twice"},
        {"unknown default", [](AnimatorGraph& g) { g.layers[0].defaultState = "Sleep"; },
         "default state 'Sleep' is not one of its states"},
    };
    // The unspoiled graph must pass, or a fault below could come from the graph itself instead of
    // the change made to it.
    EXPECT_FALSE(DispenserGraph().Validate().has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorGraph graph = DispenserGraph();
        c.spoil(graph);
        const auto fault = graph.Validate();
        ASSERT_TRUE(fault.has_value());
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
}

TEST_F(AnimatorTest, SetGraphRejectsABadGraphAndKeepsTheOldOne) {
    AnimatorGraph bad = DispenserGraph();
    bad.layers[0].transitions[0].to = "Run";
    try {
        _animator->SetGraph(bad);
        // Reached when SetGraph returns normally; without it a missing error would go unnoticed.
        ADD_FAILURE() << "no error for a bad graph";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.ParamName(), "graph");
    }
    // In the rejected graph this trigger leads to Run, so reaching Dispense proves that the
    // earlier graph still drives the animator.
    _animator->SetTrigger("Spawn");
    Step(0.25);
    EXPECT_TRUE(State().IsName("Dispense"));
}

} // namespace
} // namespace engine

/*
 * Checks how value components move, clamp, loop and report, by recording what their events emit.
 * The usual path is that Make builds a component on an inactive object, setters and listeners are
 * attached, Wake switches the object on, and Step, Frames or Run advance time. Listeners append to
 * values and flags, which start empty because the test framework builds a new fixture for each
 * test. It matters whether a listener is added before or after Wake, since waking can itself raise
 * events.
 */
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "toolkit/scene/scene_test_fixture.h"
#include "toolkit/scene/values/value_movers.h"

#include <vector>

namespace {

using engine::Ref;
using engine::SceneObject;
using Kestrov::Utilities::MoveToValueByCurve;
using Kestrov::Utilities::MoveTowardValue;
using Kestrov::Utilities::RangedMoveTowardValue;
using Kestrov::Utilities::ValueLerp;
using Kestrov::Utilities::WeightedValues;

class ValueMoversTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    // A component of type T on an inactive object, so a test configures it before it wakes.
    template <class T>
    Ref<T> Make() {
        const Ref<SceneObject> object = SceneObject::Create("Mover");
        object->SetActive(false);
        return object->template AddComponent<T>();
    }
    static void Wake(const engine::Component& component) { component.sceneObject().SetActive(true); }
    std::vector<float> values;
    std::vector<bool> flags;
};

TEST_F(ValueMoversTest, CurveProgressRunsZeroToOneInSixtyFramesThenLoops) {
    const auto mover = Make<MoveToValueByCurve>();
    // The multiplier 2 separates the two readings: CurrentValue runs 0 to 1 while the evaluated
    // curve runs 0 to 2.
    mover->SetCurve(engine::MinMaxCurve(2.0f, engine::AnimationCurve::Linear(0, 0, 1, 1)));
    mover->SetLoop(true);
    mover->OnEvaluateCurve().AddListener([this](float v) { values.push_back(v); });
    mover->OnMoving().OnEvent.AddListener([this](bool v) { flags.push_back(v); });
    Wake(*mover);
    ASSERT_EQ(values.size(), 1u); // the enable emits once
    EXPECT_EQ(values[0], 0.0f);
    int frames = 0;
    while (mover->CurrentValue() < 1.0f && frames < 100) {
        Step(1.0 / 60.0);
        ++frames;
    }
    // One second at 1/60 per frame is 60 frames; the tolerance of one allows for rounding in the
    // summed steps.
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(static_cast<int>(values.size()), frames + 1);
    EXPECT_FLOAT_EQ(values.back(), 2.0f); // curve(1) x multiplier
    EXPECT_FALSE(flags.back());
    EXPECT_TRUE(flags[flags.size() - 2]);
    Step(1.0 / 60.0); // the loop puts it back without an event
    EXPECT_EQ(mover->CurrentValue(), 0.0f);
    EXPECT_EQ(static_cast<int>(values.size()), frames + 1);
    Step(1.0 / 60.0);
    EXPECT_GT(mover->CurrentValue(), 0.0f);
}

TEST_F(ValueMoversTest, CurveIsStoredWithTheComponent) {
    const Ref<SceneObject> templ = SceneObject::CreateTemplate("Fader");
    const auto mover = templ->AddComponent<MoveToValueByCurve>();
    mover->SetCurve(engine::MinMaxCurve(3.0f, engine::AnimationCurve::EaseInOut(0, 0, 1, 1)));
    const Ref<SceneObject> copy = engine::Instantiate(templ);
    EXPECT_EQ(copy->GetComponent<MoveToValueByCurve>()->Curve(), mover->Curve());
}

TEST_F(ValueMoversTest, CurveStepsAreCappedPerFrameAndCanFreeze) {
    struct Case {
        float customDelta;
        int maxUpdates;
        float expected;
    };
    // One frame of 0.05 s holds five steps of 0.01, but the limit of 3 stops at 0.03 and a limit
    // of 0 gives none. A custom delta of 0 also freezes progress, while a negative one falls back
    // to the frame's own 0.05.
    for (const Case c : {Case{0.01f, 3, 0.03f}, Case{0.01f, 0, 0.0f}, Case{0.0f, 1, 0.0f}, Case{-5.0f, 1, 0.05f}}) {
        SCOPED_TRACE(c.customDelta);
        const auto mover = Make<MoveToValueByCurve>();
        mover->SetCustomDeltaTime(c.customDelta);
        mover->SetMaxUpdatesPerFrame(c.maxUpdates);
        Wake(*mover);
        Step(0.05);
        EXPECT_NEAR(mover->CurrentValue(), c.expected, 1e-6f);
    }
}

TEST_F(ValueMoversTest, MoveTowardMovesOncePerWholeCustomStep) {
    const auto mover = Make<MoveTowardValue>();
    mover->SetTargetValue(10.0f);
    mover->SetSpeed(2.0f);
    // A step adds 2 x 0.1 = 0.2 and needs two frames of 0.05, so four frames give exactly two
    // events.
    mover->SetCustomDeltaTime(0.1f);
    mover->OnMoveToward().AddListener([this](float v) { values.push_back(v); });
    Wake(*mover);
    Frames(4, 0.05);
    EXPECT_EQ(values, (std::vector<float>{0.2f, 0.4f}));
    mover->SetCustomDeltaTime(0.0f);
    Frames(4, 0.05);
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(ValueMoversTest, MoveTowardReportsMovingOnlyOnChange) {
    const auto mover = Make<MoveTowardValue>();
    mover->SetTargetValue(0.1f);
    mover->SetSpeed(10.0f);
    mover->OnMoved().OnEvent.AddListener([this](bool v) { flags.push_back(v); });
    Wake(*mover);
    EXPECT_EQ(flags, (std::vector<bool>{true, true}));
    Frames(3);
    EXPECT_FLOAT_EQ(mover->CurrentValue(), 0.1f);
    // Three frames ran but arrival added a single false, so frames at rest report nothing.
    EXPECT_EQ(flags, (std::vector<bool>{true, true, false}));
}

TEST_F(ValueMoversTest, RangedValueLoopsSilentlyAndRaisesBeforeStoring) {
    const auto mover = Make<RangedMoveTowardValue>();
    std::vector<float> seenBefore;
    // Reading CurrentValue inside the listener catches the value held before the move: the event
    // carries 1/60 while the component still says 0.
    mover->OnValueMoved().AddListener([&, m = mover](float v) {
        values.push_back(v);
        seenBefore.push_back(m->CurrentValue());
    });
    Wake(*mover);
    // Drops whatever waking raised, so index 0 below is the first real step.
    values.clear();
    seenBefore.clear();
    Frames(62, 1.0 / 60.0); // sixty-odd steps of 1/60 reach 1 (float sums fall just short at 60)
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values[0], 1.0f / 60.0f, 1e-6f);
    EXPECT_EQ(seenBefore[0], 0.0f);
    EXPECT_FLOAT_EQ(*std::max_element(values.begin(), values.end()), 1.0f);
    EXPECT_LT(mover->CurrentValue(), 0.1f); // jumped back to 0 after reaching 1
}

TEST_F(ValueMoversTest, RangedValuePingPongsAndSweepsBackwardRanges) {
    const auto mover = Make<RangedMoveTowardValue>();
    mover->SetPingPong(true);
    mover->SetSpeed(30.0f); // half the range per step at 60 steps a second
    mover->SetValueRange({0.0f, 1.0f});
    Wake(*mover);
    mover->OnValueMoved().AddListener([this](float v) { values.push_back(v); });
    Frames(5, 1.0 / 60.0);
    // The value turns at both ends without repeating them: 1 is followed by 0.5, and so is 0.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f, 0.5f}));

    const auto backward = Make<RangedMoveTowardValue>();
    backward->SetValueRange({1.0f, 0.0f});
    backward->SetLoop(false);
    // Resetting on enable starts at the range's first bound, 1, even though it is the larger; half
    // a second then brings the value down to 0.5.
    backward->SetResetValueOnEnable(true);
    Wake(*backward);
    EXPECT_EQ(backward->CurrentValue(), 1.0f);
    Frames(30, 1.0 / 60.0);
    EXPECT_NEAR(backward->CurrentValue(), 0.5f, 1e-4f);
}

TEST_F(ValueMoversTest, LerpClampsAndMirrors) {
    const auto lerp = Make<ValueLerp>();
    Wake(*lerp);
    lerp->SetCurrentRange({10.0f, 20.0f});
    lerp->OnValueChanged().AddListener([this](float v) { values.push_back(v); });
    // Both listeners share one vector, so the expected list also fixes their order: 10 + 0.25 x 10
    // = 12.5 first, then its mirror 20 - 2.5 = 17.5.
    lerp->OnValueChangedInverse().AddListener([this](float v) { values.push_back(v); });
    lerp->SetCurrentValue(0.25f);
    EXPECT_EQ(values, (std::vector<float>{12.5f, 17.5f}));
    lerp->SetCurrentValue(1.5f);
    EXPECT_EQ(lerp->CurrentValue(), 1.0f);
    values.clear();
    // The clamp has already left the value at 1, so setting 1 again is no change and raises
    // neither event.
    lerp->SetCurrentValue(1.0f);
    EXPECT_TRUE(values.empty());
}

TEST_F(ValueMoversTest, WeightedEntriesAimSnapAndAverage) {
    const auto weighted = Make<WeightedValues>();
    WeightedValues::ValueData ranged;
    ranged.SetName("Heat");
    ranged.SetMinValue(10.0f);
    ranged.SetMaxValue(20.0f);
    ranged.SetMoveToValueSpeed(100.0f);
    WeightedValues::ValueData snap;
    snap.SetName("Light");
    weighted->listValues = {ranged, snap};
    weighted->Validate(); // moves Heat's value into [10, 20]
    weighted->OnTotalWeightedValue.AddListener([this](float v) { values.push_back(v); });
    Wake(*weighted);
    EXPECT_EQ(values, std::vector<float>{0.0f});
    weighted->SetNormalizedValueAs("Heat", 0.5f);
    weighted->SetNormalizedValueAs_1("Light");
    weighted->SetNormalizedValueAs("Nobody", 1.0f);
    EXPECT_FLOAT_EQ(weighted->listValues[0].TargetValue(), 15.0f);
    Step();
    EXPECT_FLOAT_EQ(weighted->listValues[1].CurrentValue(), 1.0f);  // snapped at once
    EXPECT_FLOAT_EQ(weighted->listValues[0].CurrentValue(), 12.0f); // 100 per second for 0.02 s
    Run(0.2);
    EXPECT_FLOAT_EQ(weighted->listValues[0].NormalizedValue(), 0.5f);
    // The total averages normalized values, not raw ones: (0.5 + 1.0) / 2 = 0.75, although Heat
    // itself stands at 15.
    EXPECT_FLOAT_EQ(values.back(), 0.75f);
    // Writing the current value also moves the target, held to the maximum: 99 becomes 20.
    weighted->listValues[0].SetCurrentValue(99.0f);
    EXPECT_FLOAT_EQ(weighted->listValues[0].TargetValue(), 20.0f);
}

TEST_F(ValueMoversTest, EmptyWeightedListRaisesNothing) {
    const auto weighted = Make<WeightedValues>();
    weighted->OnTotalWeightedValue.AddListener([this](float v) { values.push_back(v); });
    // With no entries there is no average to report, on waking or on later frames.
    Wake(*weighted);
    Frames(3);
    EXPECT_TRUE(values.empty());
}

} // namespace

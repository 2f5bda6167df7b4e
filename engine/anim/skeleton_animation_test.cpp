/*
 * Runs a SkeletonAnimation inside a test world and reads its tracks back after a known number of
 * frames. MakeSkeleton prepares the component with a 1 s wave and a 0.5 s idle, so that each test
 * differs in the start animation and in what it does next.
 */
#include "engine/anim/skeleton_animation.h"

#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class SkeletonAnimationTest : public testing::WorldFixture {
protected:
    // Made inactive so that its settings are in place before it awakes.
    Ref<SkeletonAnimation> MakeSkeleton(const std::string& startAnimation) {
        _object = SceneObject::Create("Cashier");
        _object->SetActive(false);
        Ref<SkeletonAnimation> skeleton = _object->AddComponent<SkeletonAnimation>();
        skeleton->SetAnimations({{"wave", 1.0f}, {"idle", 0.5f}});
        skeleton->SetAnimationName(startAnimation);
        skeleton->SetLoop(true);
        // Activation is what lets Awake run, and it starts the animation with the name and loop
        // flag set above.
        _object->SetActive(true);
        return skeleton;
    }

    Ref<SceneObject> _object;
};

TEST_F(SkeletonAnimationTest, FrameLoopAdvancesTheSequenceWithScaledTime) {
    Ref<SkeletonAnimation> skeleton = MakeSkeleton("idle");
    AnimationState& state = skeleton->animationState();
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "idle");
    EXPECT_TRUE(state.GetCurrent(0)->loop());

    // Removes the idle started by Awake, so that the sequence below begins on an empty track.
    state.ClearTracks();
    state.SetAnimation(0, "wave", false);
    state.AddAnimation(0, "idle", true, 0.5f); // 0.5 s after the 1 s wave ends
    // The change is due at 1 + 0.5 = 1.5 s. Five frames reach 1.25 s, still in wave; the sixth
    // reaches 1.5 s exactly, and idle begins at track time 0.
    Frames(5, 0.25);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "wave");
    Frames(1, 0.25);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "idle");
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime(), 0.0f);

    SetTimeScale(0.0f);
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime(), 0.0f);
    skeleton->SetUnscaledTime(true);
    skeleton->SetTimeScale(2.0f);
    // Unscaled time ignores the world's scale of 0, but the component's own factor still applies:
    // 0.125 s x 2 = 0.25 s.
    Frames(1, 0.125);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime(), 0.25f);
}

TEST_F(SkeletonAnimationTest, UnknownStartAnimationIsLoggedAndLeavesTheTrackEmpty) {
    Ref<SkeletonAnimation> skeleton = MakeSkeleton("dance");
    EXPECT_EQ(skeleton->animationState().GetCurrent(0), nullptr);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Animation not found: dance"));
}

TEST_F(SkeletonAnimationTest, IsFoundThroughItsAnimationStateRole) {
    MakeSkeleton("idle");
    // The lookup names the role and not the component class, so it depends on SkeletonAnimation
    // deriving from AnimationStateComponent.
    Ref<AnimationStateComponent> role = _object->GetComponent<AnimationStateComponent>();
    ASSERT_TRUE(role.IsAlive());
    EXPECT_EQ(role->animationState().GetCurrent(0)->animationName(), "idle");
}

} // namespace
} // namespace engine

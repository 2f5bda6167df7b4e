/*
 * Runs the scene-related utilities, and SkeletonPlayAnimationSequence, inside an engine world
 * where a test moves time on with Step() or Run(). That makes deferred work visible: a test can
 * look at a child after it is detached but before it is destroyed, or at a track before and after
 * a delay runs out. Random positions are checked by seeding the generator, repeating the draws by
 * hand and comparing. The sequence tests build on the same fixture and add a skeleton with three
 * known animations.
 */
#include "engine/anim/anim_types.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/base/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/ui_types.h"
#include "foundation/value_wrapper_types.h"
#include "game/core/common/utils.h"
#include "game/core/components/skeleton_play_animation_sequence.h"
#include "game/core/game_core_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont {
namespace {

using engine::Ref;
using engine::SceneObject;

class UtilsWorldTest : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        engine::RegisterUiTypes(registry);
        engine::RegisterAnimTypes(registry);
        Kestrov::EngineExtension::RegisterValueWrapperTypes(registry);
        RegisterGameCoreTypes(registry);
    }
};

TEST_F(UtilsWorldTest, DestroyChildrenEmptiesTheParentAtOnce) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    std::vector<Ref<SceneObject>> children;
    for (const char* name : {"A", "B", "C"})
        children.push_back(SceneObject::Create(name, parent->transform()));

    Utils::DestroyChildren(parent->transform());
    EXPECT_EQ(parent->transform().childCount(), 0);
    // Destruction itself waits for the end of the frame.
    for (const Ref<SceneObject>& child : children)
        EXPECT_TRUE(child.IsAlive());
    Step();
    for (const Ref<SceneObject>& child : children)
        EXPECT_FALSE(child.IsAlive());
    EXPECT_TRUE(parent.IsAlive());

    const Ref<SceneObject> other = SceneObject::Create("Other");
    const Ref<SceneObject> child = SceneObject::Create("Child", other->transform());
    // This goes through the scene object overload, which forwards to the transform one; both must
    // ignore the unset Refs below.
    Utils::DestroyChildren(other);
    EXPECT_EQ(other->transform().childCount(), 0);
    EXPECT_NO_THROW(Utils::DestroyChildren(Ref<SceneObject>()));
    EXPECT_NO_THROW(Utils::DestroyChildren(Ref<engine::Transform>()));
    Step();
    EXPECT_FALSE(child.IsAlive());
}

TEST_F(UtilsWorldTest, RandomPositionSpreadsHalfTheScaleAroundTheTransform) {
    const Ref<SceneObject> object = SceneObject::Create("Spot");
    object->transform().SetPosition(engine::Vector3(1, 2, 3));
    object->transform().SetLocalScale(engine::Vector3(4, 2, 5));

    // Seed 42 is used twice: first to make the expected draws by hand, x before y, then for the
    // call itself. Equal generator states afterwards show that the call consumed the same two
    // draws.
    engine::Random::InitState(42);
    const float r1 = engine::Random::Range(-4.0f, 4.0f);
    const float r2 = engine::Random::Range(-2.0f, 2.0f);
    const engine::Random::State afterTwoDraws = engine::Random::GetState();

    engine::Random::InitState(42);
    const engine::Vector3 spot = Utils::GetRandomPosBasedOnTransform(object->transform());
    EXPECT_EQ(engine::Random::GetState(), afterTwoDraws);
    EXPECT_FLOAT_EQ(spot.x, 1 + r1 / 2);
    EXPECT_FLOAT_EQ(spot.y, 2 + r2 / 2);
    // z has no random part: 3 + 5 = 8.
    EXPECT_FLOAT_EQ(spot.z, 8);
    for (int i = 0; i < 200; ++i) {
        const engine::Vector3 p = Utils::GetRandomPosBasedOnTransform(object->transform());
        // x is 1 plus or minus 4 / 2, giving -1 to 3, and y is 2 plus or minus 2 / 2, giving 1 to
        // 3.
        ASSERT_GE(p.x, -1.0f);
        ASSERT_LE(p.x, 3.0f);
        ASSERT_GE(p.y, 1.0f);
        ASSERT_LE(p.y, 3.0f);
    }
    EXPECT_THROW(Utils::GetRandomPosBasedOnTransform(Ref<engine::Transform>()), engine::MissingReferenceError);
}

TEST_F(UtilsWorldTest, SetTextWritesTheValuesText) {
    const Ref<SceneObject> object = SceneObject::Create("Label");
    const Ref<engine::Text> text = object->AddComponent<engine::Text>();
    const Ref<engine::RichText> rich = SceneObject::Create("Rich")->AddComponent<engine::RichText>();
    Utils::ExSetText(text, 12);
    EXPECT_EQ(text->text(), "12");
    Utils::ExSetText(text, engine::Value());
    EXPECT_EQ(text->text(), "");
    Utils::SetText(rich, std::string("Hello"));
    EXPECT_EQ(rich->text(), "Hello");
    EXPECT_NO_THROW(Utils::ExSetText(Ref<engine::Text>(), 1));
    EXPECT_NO_THROW(Utils::SetText(Ref<engine::RichText>(), 1));
}

TEST_F(UtilsWorldTest, PlayingAnimationTestsOnlyNonEmptyNames) {
    engine::AnimatorStateInfo idle;
    // IsName() can match on the short name hash alone, so no running animator is needed. Idle
    // comes last in withIdle to show that the search goes on past the empty and the non-matching
    // name.
    idle.shortNameHash = engine::Animator::StringToHash("Idle");
    const std::vector<std::string> withIdle = {"", "Run", "Idle"};
    const std::vector<std::string> runOnly = {"Run"};
    const std::vector<std::string> emptyName = {""};
    EXPECT_TRUE(Utils::IsPlayingAnyAnimation(idle, &withIdle));
    EXPECT_FALSE(Utils::IsPlayingAnyAnimation(idle, &runOnly));
    EXPECT_FALSE(Utils::IsPlayingAnyAnimation(idle, nullptr));
    // An empty state has the hash of the empty name; empty names never match.
    EXPECT_FALSE(Utils::IsPlayingAnyAnimation(engine::AnimatorStateInfo(), &emptyName));
    EXPECT_FALSE(Utils::IsPlayingAnimation(Ref<engine::Animator>(), &withIdle, 0));
}

class SequenceTest : public UtilsWorldTest {
protected:
    void SetUp() override {
        UtilsWorldTest::SetUp();
        _object = SceneObject::Create("Skeleton");
        _skeleton = _object->AddComponent<engine::SkeletonAnimation>();
        _skeleton->SetAnimations({{"Idle", 1.0f}, {"Walk", 2.0f}, {"Wave", 0.5f}});
        _sequence = _object->AddComponent<SkeletonPlayAnimationSequence>();
    }
    engine::AnimationState& State() { return _skeleton->animationState(); }

    Ref<SceneObject> _object;
    Ref<engine::SkeletonAnimation> _skeleton;
    Ref<SkeletonPlayAnimationSequence> _sequence;
};

TEST_F(SequenceTest, EnablingSetsTheFirstEntryAndQueuesTheRest) {
    // Each entry gives a name, track, loop flag and delay. The entries without a name must be
    // skipped: the first must not take track 0 from Idle, and the 9-second delay must not hold
    // back Walk.
    _sequence->ListAnimations() = {{"", 0, false, 0.0f},
                                   {"Idle", 0, false, 0.0f},
                                   {"", 0, false, 9.0f},
                                   {"Walk", 0, true, 0.25f},
                                   {"Wave", 1, false, 0.5f}};
    _sequence->Validate();
    ASSERT_TRUE(_sequence->Animator().IsAlive());
    // The list does not use track 2, so this animation must be gone once the sequence restarts.
    State().SetAnimation(2, "Wave", true);

    // The list was filled after the component was added, so it is turned off and on to start the
    // sequence with these entries.
    _sequence->SetEnabled(false);
    _sequence->SetEnabled(true);
    ASSERT_NE(State().GetCurrent(0), nullptr);
    EXPECT_EQ(State().GetCurrent(0)->animationName(), "Idle");
    ASSERT_NE(State().GetCurrent(0)->next(), nullptr);
    EXPECT_EQ(State().GetCurrent(0)->next()->animationName(), "Walk");
    EXPECT_TRUE(State().GetCurrent(0)->next()->loop());
    // Nothing plays on track 1, so its entry is current and waits its delay.
    ASSERT_NE(State().GetCurrent(1), nullptr);
    EXPECT_EQ(State().GetCurrent(1)->animationName(), "Wave");
    EXPECT_FLOAT_EQ(State().GetCurrent(1)->delay(), 0.5f);
    EXPECT_EQ(State().GetCurrent(2), nullptr);

    // Walk starts a quarter second after Idle ends.
    Run(1.1);
    // Idle lasts 1 second and Walk waits 0.25 more, so Walk is due at 1.25: at 1.1 Idle is still
    // current, and at 1.1 + 0.3 = 1.4 Walk has taken over.
    EXPECT_EQ(State().GetCurrent(0)->animationName(), "Idle");
    Run(0.3);
    EXPECT_EQ(State().GetCurrent(0)->animationName(), "Walk");

    // The one-shot replaces the looping Walk at once, on track 0 and without a loop.
    _sequence->PlayAnimationOneShot("Wave");
    EXPECT_EQ(State().GetCurrent(0)->animationName(), "Wave");
    EXPECT_FALSE(State().GetCurrent(0)->loop());
}

TEST_F(SequenceTest, NothingHappensWithoutAnAnimationState) {
    _sequence->ListAnimations() = {{"Idle", 0, false, 0.0f}};
    // Validate() is not called here, whereas the test above calls it before expecting a live
    // Animator(). Both calls must then leave track 0 empty without throwing.
    EXPECT_NO_THROW(_sequence->PlaySequence());
    EXPECT_NO_THROW(_sequence->PlayAnimationOneShot("Idle"));
    EXPECT_EQ(State().GetCurrent(0), nullptr);
}

} // namespace
} // namespace Velmont

/*
 * Exercises the weak object handle over the life of its target: unset, alive, marked for
 * destruction, dead, and after the world has ended. The tests build real objects in a fixture
 * world, hold them through handles of several types, and check that these agree on identity and
 * liveness. The small component types below provide an interface and a two-level class chain to
 * cast across.
 */
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

// Does not derive from Object, so a Ref to it built from a pointer has to find the engine object
// by dynamic_cast.
struct IPriced {
    virtual ~IPriced() = default;
    virtual int Price() const = 0;
};

class Tag : public Behaviour, public IPriced {
public:
    int Price() const override { return 7; }
};

// Adds nothing to Tag, but gives the casts a more derived class to accept or refuse.
class SaleTag final : public Tag {};

class RefTest : public testing::WorldFixture {};

TEST_F(RefTest, AnUnsetRefIsNeitherSetNorAliveAndThrowsOnAccess) {
    Ref<Tag> none;
    EXPECT_FALSE(none.IsSet());
    EXPECT_FALSE(none.IsAlive());
    EXPECT_FALSE(static_cast<bool>(none));
    EXPECT_EQ(none.TryGet(), nullptr);
    EXPECT_EQ(none.InstanceId(), 0u);
    // Access throws before Price is called, so no null pointer is dereferenced.
    EXPECT_THROW(none->Price(), MissingReferenceError);
    EXPECT_TRUE(none == Ref<SceneObject>()) << "unset Refs are equal";
}

TEST_F(RefTest, ADestroyedComponentReadsDeadButKeepsItsIdentityAndType) {
    Ref<SceneObject> object = SceneObject::Create("Shelf");
    Ref<SaleTag> tag = object->AddComponent<SaleTag>();
    const Ref<IPriced> priced = object->GetComponent<IPriced>();
    // The implicit upcast shares the control block, so this handle must die together with the
    // other two.
    const Ref<Behaviour> asBehaviour = tag;
    ASSERT_TRUE(priced.IsAlive());
    EXPECT_EQ(priced->Price(), 7);
    EXPECT_TRUE(priced == tag) << "equality by control block across Ref types";
    const std::uint32_t id = tag.InstanceId();

    Object::Destroy(tag);
    EXPECT_TRUE(tag.IsAlive()) << "destroy waits for the end of the frame";
    // Advances the frame, which carries out the deferred destruction.
    Step();

    for (bool alive : {tag.IsAlive(), priced.IsAlive(), asBehaviour.IsAlive()})
        EXPECT_FALSE(alive);
    EXPECT_TRUE(tag.IsSet());
    EXPECT_THROW(tag->Price(), MissingReferenceError);
    EXPECT_THROW(priced->Price(), MissingReferenceError);
    // The id lives in the control block, which the remaining handles keep after the component is
    // gone.
    EXPECT_EQ(tag.InstanceId(), id);
    EXPECT_FALSE(object->GetComponent<Tag>().IsSet());

    // Type tests and casts still answer, through the class the object was made as.
    EXPECT_TRUE(asBehaviour.Is<IPriced>());
    EXPECT_TRUE(asBehaviour.Is<SaleTag>());
    EXPECT_FALSE(asBehaviour.Is<Transform>());
    // For a dead target As consults the recorded type and returns a handle with the block but no
    // object: set, yet not alive. A refused cast gives an unset handle instead, as the Transform
    // case shows.
    const Ref<Tag> down = asBehaviour.As<Tag>();
    EXPECT_TRUE(down.IsSet());
    EXPECT_FALSE(down.IsAlive());
    EXPECT_FALSE(asBehaviour.As<Transform>().IsSet());
    // A cast between unrelated types works on a dead handle too, and the result is equal because
    // it carries the same block.
    EXPECT_TRUE(priced.As<Behaviour>() == tag);
}

TEST_F(RefTest, CastsOfLiveObjectsFollowTheObjectsClass) {
    Ref<SceneObject> object = SceneObject::Create();
    Ref<Component> tag = object->AddComponent<Tag>();
    EXPECT_TRUE(tag.As<IPriced>().IsAlive());
    EXPECT_TRUE(tag.As<Tag>().IsAlive());
    // The object was made as a Tag, so the cast down to the derived class is refused.
    EXPECT_FALSE(tag.As<SaleTag>().IsSet());
    EXPECT_FALSE(Ref<Component>(&object->transform()).As<IPriced>().IsSet());
    EXPECT_EQ(Object::FindByInstanceId(tag.InstanceId()), tag);
}

TEST_F(RefTest, InstanceIdsAreNeverReused) {
    std::set<std::uint32_t> seen;
    for (int round = 0; round < 3; ++round) {
        Ref<SceneObject> object = SceneObject::Create();
        // Insertion reports false for a duplicate, so the three rounds demand six different ids.
        // Destroying the object in each round gives a reused id the chance to show up.
        EXPECT_TRUE(seen.insert(object.InstanceId()).second);
        EXPECT_TRUE(seen.insert(object->transform().GetInstanceId()).second);
        Object::DestroyImmediate(object);
        EXPECT_FALSE(Object::FindByInstanceId(*seen.rbegin()).IsSet());
    }
}

TEST_F(RefTest, DestroyingTheWorldKillsEveryRef) {
    Ref<SceneObject> object = SceneObject::Create();
    Ref<Transform> transform = &object->transform();
    EndWorld();
    EXPECT_FALSE(object.IsAlive());
    EXPECT_FALSE(transform.IsAlive());
    // The type still answers because the handle's control block outlives the world's objects.
    EXPECT_TRUE(transform.Is<Transform>());
}

} // namespace
} // namespace engine

#include "engine/physics2d/physics2d.h"

#include "engine/math/quaternion.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/edge_collider2d.h"
#include "engine/physics2d/physics2d_test_support.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/scene/transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::vector<std::string> Names(const std::vector<Ref<Collider2D>>& colliders) {
    std::vector<std::string> names;
    for (const Ref<Collider2D>& c : colliders)
        names.push_back(c->name());
    return names;
}

template <class T>
Ref<T> Place(const char* name, float x, float y, int layer = 0) {
    const Ref<SceneObject> object = SceneObject::Create(name);
    object->transform().SetPosition(Vector3(x, y, 0.0f));
    object->SetLayer(layer);
    return object->AddComponent<T>();
}

// Made in the order B, C, A, D, so instance ids run B < C < A < D whatever the positions:
//   A circle r 0.5 at (0, 0); B unit box at (1.2, 0) on layer 8 (x from 0.7 to 1.7);
//   C unit box at (5, 0) on the Ignore Raycast layer 2; D trigger circle r 0.25 at (0.6, 0.6).
class Physics2DQueryTest : public testing::Physics2DFixture {
protected:
    void SetUp() override {
        Physics2DFixture::SetUp();
        Place<BoxCollider2D>("B", 1.2f, 0.0f, 8);
        Place<BoxCollider2D>("C", 5.0f, 0.0f, 2);
        Place<CircleCollider2D>("A", 0.0f, 0.0f);
        const Ref<CircleCollider2D> d = Place<CircleCollider2D>("D", 0.6f, 0.6f);
        d->SetRadius(0.25f);
        d->SetIsTrigger(true);
    }
};

TEST_F(Physics2DQueryTest, OverlapCircleAllFiltersByLayerAndTriggersInIdOrder) {
    struct Case {
        const char* name;
        Vector2 point;
        float radius;
        int mask;
        bool hitTriggers;
        std::vector<std::string> expected;
    };
    const int allButLayer8 = Physics2D::kDefaultRaycastLayers & ~(1 << 8);
    const std::vector<Case> cases = {
        // x from 0.45 to 0.75: into A (reaches 0.5) and B (from 0.7).
        {"two hits by id", {0.6f, 0.0f}, 0.15f, Physics2D::kDefaultRaycastLayers, true, {"B", "A"}},
        {"layer 8 masked out", {0.6f, 0.0f}, 0.15f, allButLayer8, true, {"A"}},
        {"layer 8 only", {0.6f, 0.0f}, 0.15f, 1 << 8, true, {"B"}},
        // 0.255 from D's centre (radii add to 0.35), 0.652 from A's (0.6 needed), 0.15 from B's side.
        {"trigger counts", {0.55f, 0.35f}, 0.1f, Physics2D::kDefaultRaycastLayers, true, {"D"}},
        {"triggers ignored", {0.55f, 0.35f}, 0.1f, Physics2D::kDefaultRaycastLayers, false, {}},
        {"ignore-raycast layer skipped by default", {5.0f, 0.0f}, 0.1f, Physics2D::kDefaultRaycastLayers, true, {}},
        {"all layers", {5.0f, 0.0f}, 0.1f, Physics2D::kAllLayers, true, {"C"}},
        // Exactly touching A's outline (and 0.1 short of B).
        {"touching counts", {0.0f, 0.6f}, 0.1f, Physics2D::kAllLayers, true, {"A"}},
        {"zero radius inside", {1.6f, 0.4f}, 0.0f, Physics2D::kAllLayers, true, {"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics2D::SetQueriesHitTriggers(c.hitTriggers);
        EXPECT_THAT(Names(Physics2D::OverlapCircleAll(c.point, c.radius, c.mask)), ElementsAreArray(c.expected));
        const Ref<Collider2D> first = Physics2D::OverlapCircle(c.point, c.radius, c.mask);
        EXPECT_EQ(first.IsSet() ? first->name() : std::string(), c.expected.empty() ? std::string() : c.expected[0]);
    }
}

TEST_F(Physics2DQueryTest, QueriesSeeTheTransformsAsTheyAreNow) {
    const Ref<SceneObject> a = SceneObject::Find("A");
    a->transform().SetPosition(Vector3(10.0f, 10.0f, 0.0f));
    EXPECT_THAT(Names(Physics2D::OverlapCircleAll({0.6f, 0.0f}, 0.15f)), ElementsAre("B"));
    a->SetActive(false);
    EXPECT_THAT(Names(Physics2D::OverlapCircleAll({10.0f, 10.0f}, 1.0f)), IsEmpty());
}

TEST_F(Physics2DQueryTest, OverlapPointAndBox) {
    EXPECT_EQ(Physics2D::OverlapPoint({1.7f, 0.0f})->name(), "B"); // on the edge
    EXPECT_FALSE(Physics2D::OverlapPoint({0.65f, 0.0f}).IsSet());  // between A and B
    // x from 1.2 to 4.8: B and C (with all layers).
    EXPECT_THAT(Names(Physics2D::OverlapBoxAll({3.0f, 0.0f}, {3.6f, 0.2f}, 0.0f, Physics2D::kAllLayers)),
                ElementsAre("B", "C"));
    // Turned upright the same box spans x 2.9 to 3.1 only.
    EXPECT_THAT(Names(Physics2D::OverlapBoxAll({3.0f, 0.0f}, {3.6f, 0.2f}, 90.0f, Physics2D::kAllLayers)), IsEmpty());
    EXPECT_THROW(Physics2D::OverlapCircleAll({0.0f, 0.0f}, -1.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(Physics2D::OverlapBox({0.0f, 0.0f}, {-1.0f, 1.0f}, 0.0f), ArgumentOutOfRangeError);
}

TEST_F(Physics2DQueryTest, ColliderBoundsFollowScaleRotationAndOffset) {
    const Ref<BoxCollider2D> box = SceneObject::Find("B")->GetComponent<BoxCollider2D>();
    Transform& t = box->transform();
    t.SetPosition(Vector3(1.0f, 2.0f, 7.0f));
    t.SetLocalScale(Vector3(2.0f, 1.0f, 1.0f));
    t.SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    box->SetOffset({0.5f, 0.0f}); // scaled to 1 along the local x, which points up
    const Bounds bounds = box->bounds();
    EXPECT_NEAR(bounds.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.center.y, 3.0f, 1e-5f);
    EXPECT_EQ(bounds.center.z, 7.0f);
    EXPECT_NEAR(bounds.size().x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.size().y, 2.0f, 1e-5f);
    EXPECT_TRUE(box->OverlapPoint({1.0f, 3.9f}));
    EXPECT_FALSE(box->OverlapPoint({1.6f, 3.0f}));
    box->SetEnabled(false);
    EXPECT_EQ(box->bounds().size().x, 0.0f);
    EXPECT_FALSE(box->OverlapPoint({1.0f, 3.0f}));
}

TEST_F(Physics2DQueryTest, ConcavePolygonAndEdge) {
    // An L: the unit square at (1, 1)-(2, 2) is cut out.
    const Ref<PolygonCollider2D> l = Place<PolygonCollider2D>("L", 10.0f, 0.0f);
    l->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_TRUE(l->OverlapPoint({10.5f, 1.5f}));
    EXPECT_TRUE(l->OverlapPoint({11.5f, 0.5f}));
    EXPECT_FALSE(l->OverlapPoint({11.5f, 1.5f}));

    const Ref<EdgeCollider2D> edge = Place<EdgeCollider2D>("Edge", 20.0f, 0.0f);
    edge->SetPoints({{-1, 0}, {1, 0}, {1, 1}});
    EXPECT_THAT(Names(Physics2D::OverlapCircleAll({20.0f, 0.05f}, 0.1f)), ElementsAre("Edge"));
    EXPECT_THAT(Names(Physics2D::OverlapCircleAll({20.0f, 0.2f}, 0.1f)), IsEmpty());
    EXPECT_THAT(Names(Physics2D::OverlapCircleAll({21.05f, 0.5f}, 0.1f)), ElementsAre("Edge"));
}

TEST(Physics2DSettingsTest, QueriesWithoutAWorldFindNothing) {
    EXPECT_FALSE(Physics2D::OverlapCircle({0.0f, 0.0f}, 1.0f).IsSet());
    EXPECT_EQ(Physics2D::gravity().y, Physics2D::kDefaultGravityY);
}

} // namespace
} // namespace engine

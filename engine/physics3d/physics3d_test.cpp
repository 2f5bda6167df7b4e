/*
 * Checks the spatial queries and collider bounds against hand-computed geometry. Each test places
 * scene objects, adds colliders and queries straight away, with no physics step in between, so it
 * also relies on queries syncing transforms themselves. Expected distances follow from the default
 * sizes: a unit box, a sphere of radius 0.5 and a capsule of height 2 and radius 0.5.
 */
#include "engine/math/quaternion.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/physics3d_test_support.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

class QueryTest : public testing::Physics3DFixture {
protected:
    static Ref<SceneObject> Place(const char* name, const Vector3& position, int layer = 0) {
        Ref<SceneObject> object = SceneObject::Create(name);
        object->transform().SetPosition(position);
        object->SetLayer(layer);
        return object;
    }
    // Reduces colliders to names while keeping their order, so that comparing the lists also
    // checks the ordering of the results.
    static std::vector<std::string> Names(const std::vector<Ref<Collider>>& colliders) {
        std::vector<std::string> names;
        for (const Ref<Collider>& c : colliders)
            names.push_back(c->name());
        return names;
    }
};

TEST_F(QueryTest, RaycastHitsTheNearestColliderWithItsPointNormalAndDistance) {
    Place("Far", Vector3(0, 0, 10))->AddComponent<BoxCollider>();
    Place("Ball", Vector3(0, 0, 5))->AddComponent<SphereCollider>()->SetRadius(1.0f);
    // The direction has length 2 on purpose: the distance must still come out in world units. The
    // ball at z = 5 with radius 1 is met at z = 4, so 4 and not 2.
    const std::optional<RaycastHit> hit = Physics3D::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 2));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), "Ball");
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_NEAR((hit->point - Vector3(0, 0, 4)).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR((hit->normal - Vector3(0, 0, -1)).magnitude(), 0.0f, 1e-3f);

    // A slanted hit on the sphere: the normal is the radius through the point.
    const std::optional<RaycastHit> side = Physics3D::Raycast(Vector3(0, 0.6f, 0), Vector3(0, 0, 1));
    // At height 0.6 the half chord is sqrt(1 - 0.36) = 0.8, so the ray enters the ball at z = 4.2.
    ASSERT_TRUE(side.has_value());
    const float depth = std::sqrt(1.0f - 0.36f); // the sphere's half chord at height 0.6
    EXPECT_NEAR(side->distance, 5.0f - depth, 1e-3f);
    EXPECT_NEAR((side->normal - Vector3(0, 0.6f, -depth)).magnitude(), 0.0f, 1e-3f);

    const std::vector<RaycastHit> all = Physics3D::RaycastAll(Vector3(0, 0, 0), Vector3(0, 0, 1));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->name(), "Ball");
    EXPECT_EQ(all[1].collider->name(), "Far");
    // The unit box at z = 10 has its near face at 9.5.
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);

    // The ball's surface is at 4, so a reach of 3.9 stops just short of it. The next ray points
    // away from both colliders.
    EXPECT_FALSE(Physics3D::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 3.9f).has_value());
    EXPECT_FALSE(Physics3D::Raycast(Vector3(0, 0, 0), Vector3(0, 0, -1)).has_value());
}

TEST_F(QueryTest, RaycastRespectsTheLayerMaskAndTheTriggerSetting) {
    Place("Glass", Vector3(0, 0, 2), 4)->AddComponent<BoxCollider>();
    Place("Ghost", Vector3(0, 0, 3), 0)->AddComponent<BoxCollider>()->SetIsTrigger(true);
    Place("Wall", Vector3(0, 0, 6), 0)->AddComponent<BoxCollider>();
    Place("Hidden", Vector3(0, 0, 1), 2)->AddComponent<BoxCollider>(); // the ignore-raycast layer
    struct Case {
        int mask;
        bool hitTriggers;
        const char* first;
    };
    // Along the ray the order is Hidden (z = 1, layer 2), Glass (2, layer 4), Ghost (3, a trigger)
    // and Wall (6). Each row removes or restores one candidate: clearing bit 4 drops Glass and
    // exposes Ghost, and turning triggers off then exposes Wall. The default mask leaves out layer
    // 2, so only kAllLayers reaches Hidden.
    const Case cases[] = {{Physics3D::kDefaultRaycastLayers, true, "Glass"},
                          {Physics3D::kDefaultRaycastLayers & ~(1 << 4), true, "Ghost"},
                          {Physics3D::kDefaultRaycastLayers & ~(1 << 4), false, "Wall"},
                          {Physics3D::kAllLayers, true, "Hidden"},
                          {1 << 4, true, "Glass"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Physics3D::SetQueriesHitTriggers(c.hitTriggers);
        const std::optional<RaycastHit> hit =
            Physics3D::Raycast(Vector3(0, 0, -5), Vector3(0, 0, 1), Physics3D::kInfinity, c.mask);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->name(), c.first);
    }
    // No object is on layer 7, so this mask selects nothing.
    EXPECT_FALSE(Physics3D::Raycast(Vector3(0, 0, -5), Vector3(0, 0, 1), Physics3D::kInfinity, 1 << 7).has_value());
    EXPECT_THROW(Physics3D::Raycast(Vector3(NAN, 0, 0), Vector3(0, 0, 1)), ArgumentOutOfRangeError);
    EXPECT_THROW(Physics3D::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), -1.0f), ArgumentOutOfRangeError);
}

TEST_F(QueryTest, RaycastSeesColliderMovesAndBodyChildrenWithoutAStep) {
    Ref<SceneObject> cart = Place("Cart", Vector3(0, 0, 0));
    cart->AddComponent<Rigidbody>();
    Ref<SceneObject> basket = SceneObject::Create("Basket", cart->transform());
    basket->transform().SetLocalPosition(Vector3(0, 0, 3));
    basket->AddComponent<BoxCollider>();
    const std::optional<RaycastHit> hit = Physics3D::Raycast(Vector3(0, 0, -5), Vector3(0, 0, 1));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), "Basket");
    // The basket's centre is at z = 3 and its near face at 2.5, which is 7.5 from the origin at
    // -5. Moving the cart by 10 carries the child's face to 12.5, hence 17.5 below.
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    cart->transform().SetPosition(Vector3(0, 0, 10));
    EXPECT_NEAR(Physics3D::Raycast(Vector3(0, 0, -5), Vector3(0, 0, 1))->distance, 17.5f, 1e-3f);
}

TEST_F(QueryTest, OverlapsFindCollidersInInstanceOrderWithTheMask) {
    Place("A", Vector3(0, 0, 0))->AddComponent<SphereCollider>();
    Place("B", Vector3(1.2f, 0, 0), 3)->AddComponent<BoxCollider>();
    Ref<CapsuleCollider> capsule = Place("C", Vector3(0, 0, 3))->AddComponent<CapsuleCollider>();
    capsule->SetDirection(2); // along z: its cap reaches z = 2
    // The probe spans x from 0.2 to 0.8. A reaches out to 0.5 and B begins at 1.2 - 0.5 = 0.7, so
    // it touches both.
    EXPECT_EQ(Names(Physics3D::OverlapSphere(Vector3(0.5f, 0, 0), 0.3f)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Names(Physics3D::OverlapSphere(Vector3(0.5f, 0, 0), 0.3f, ~(1 << 3))), (std::vector<std::string>{"A"}));
    // The probe reaches z = 1.8 + 0.25 = 2.05, just past the cap at 2. From 1.6 it reaches only
    // 1.85 and misses.
    EXPECT_EQ(Names(Physics3D::OverlapSphere(Vector3(0, 0, 1.8f), 0.25f)), (std::vector<std::string>{"C"}));
    EXPECT_TRUE(Physics3D::OverlapSphere(Vector3(0, 0, 1.6f), 0.25f).empty());
    // A thin box along z reaches from A (to z = 0.5) to C's cap (from z = 2); turned to lie along x,
    // it reaches neither.
    EXPECT_EQ(Names(Physics3D::OverlapBox(Vector3(0, 0, 1.2f), Vector3(0.1f, 0.1f, 0.85f))),
              (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(
        Names(Physics3D::OverlapBox(Vector3(0, 0, 1.2f), Vector3(0.1f, 0.1f, 0.85f), Quaternion::Euler(0, 90, 0))),
        (std::vector<std::string>{}));
    EXPECT_THROW(Physics3D::OverlapSphere(Vector3(0, 0, 0), -1.0f), ArgumentOutOfRangeError);
}

TEST_F(QueryTest, BoundsFollowTheTransform) {
    Ref<SceneObject> crate = Place("Crate", Vector3(1, 2, 3));
    crate->transform().SetLocalScale(Vector3(2, 2, 2));
    Ref<BoxCollider> box = crate->AddComponent<BoxCollider>();
    EXPECT_EQ(box->bounds().center, Vector3(1, 2, 3));
    EXPECT_EQ(box->bounds().extents, Vector3(1, 1, 1));
    crate->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    // Half extents of 1 turned by 45 degrees about y reach cos 45 + sin 45 = sqrt(2) along x.
    EXPECT_NEAR(box->bounds().extents.x, std::sqrt(2.0f), 1e-4f);
    Ref<SphereCollider> sphere = crate->AddComponent<SphereCollider>();
    // The radius 0.5 doubles with the scale, and the rotation does not change a sphere's bounds.
    EXPECT_NEAR(sphere->bounds().extents.y, 1.0f, 1e-6f);
    // A capsule of height 2 along x: the caps reach 1 out along x (scaled by 2), the radius 0.5 across.
    Ref<CapsuleCollider> capsule = Place("Pill", Vector3(0, 0, 0))->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    EXPECT_NEAR(capsule->bounds().extents.x, 1.0f, 1e-6f);
    EXPECT_NEAR(capsule->bounds().extents.y, 0.5f, 1e-6f);
    EXPECT_THROW(box->SetSize(Vector3(-1, 1, 1)), ArgumentOutOfRangeError);
    EXPECT_THROW(capsule->SetDirection(3), ArgumentOutOfRangeError);
}

} // namespace
} // namespace engine

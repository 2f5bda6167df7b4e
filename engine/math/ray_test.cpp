/*
 * Checks that constructors and setters store a unit or zero direction, and that GetPoint therefore
 * measures real distance from the origin.
 */
#include "engine/math/ray.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RayTest, DirectionIsNormalisedAndATinyOneBecomesZero) {
    struct Case {
        const char* name;
        Vector3 direction;
        Vector3 expected;
    };
    const Case cases[] = {
        {"3-4-0 triangle", {3, 4, 0}, {0.6f, 0.8f, 0}},
        {"already unit", {0, 0, -1}, {0, 0, -1}},
        {"magnitude 1e-5 is too short", {1e-5f, 0, 0}, {0, 0, 0}},
        {"zero", {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ray ray({1, 2, 3}, c.direction);
        EXPECT_TRUE(ray.direction() == c.expected);
        EXPECT_TRUE(ray.origin().ExactlyEquals({1, 2, 3}));
        // Starts from a default ray so that the setter's normalising is tested apart from the
        // constructor's.
        Ray written;
        written.SetDirection(c.direction);
        EXPECT_TRUE(written.direction() == c.expected);
    }
}

TEST(RayTest, GetPointWalksAlongTheUnitDirection) {
    // The direction of length 10 is stored as (0, 1, 0), so a distance of 2.5 moves 2.5 units, not
    // 25.
    const Ray ray({1, 0, 0}, {0, 10, 0});
    EXPECT_TRUE(ray.GetPoint(2.5f) == Vector3(1, 2.5f, 0));
    const Ray2D ray2({1, 1}, {-6, 8});
    EXPECT_TRUE(ray2.direction() == Vector2(-0.6f, 0.8f));
    // From (1, 1), five units along (-0.6, 0.8) add (-3, 4).
    EXPECT_TRUE(ray2.GetPoint(5) == Vector2(-2, 5));
    EXPECT_TRUE(Ray2D({0, 0}, {0, 0}).direction().ExactlyEquals(Vector2::zero));
}

} // namespace
} // namespace engine

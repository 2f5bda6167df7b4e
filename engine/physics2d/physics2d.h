#pragma once
// Physics2D: the 2D physics settings and overlap queries.
//
// Choices:
// - The settings (gravity, iterations, queriesHitTriggers, the layer contact matrix) are process-wide,
//   reset for tests with the other statics (engine::StaticResets, "engine.physics2d").
// - Queries bring every collider up to date with its transform first, then test exact outlines (see
//   collider2d.h). Results are ordered by the colliders' instance ids, so they repeat from run to run;
//   the single-result forms give the first of that order. A layer mask selects the colliders whose
//   scene object's layer bit is set; triggers count while queriesHitTriggers is true.
// - Without a current world, or before any collider took part, queries find nothing.
// - ArgumentOutOfRangeError names the parameter for a non-finite point, size or angle and for a
//   negative radius or size.

#include "engine/math/vector2.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {

class Collider2D;

class Physics2D {
public:
    Physics2D() = delete;

    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr int kAllLayers = ~0;
    static constexpr float kDefaultGravityY = -9.81f;

    static Vector2 gravity();
    static void SetGravity(const Vector2& value);
    static int velocityIterations();
    static void SetVelocityIterations(int value);
    static int positionIterations();
    static void SetPositionIterations(int value);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // The layer contact matrix: colliders on two ignoring layers get no contacts (trigger or solid).
    // ArgumentOutOfRangeError("layer1") / ("layer2") outside 0..31.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Moves every body and collider whose transform changed to where the transform says.
    static void SyncTransforms();

    static Ref<Collider2D> OverlapPoint(const Vector2& point, int layerMask = kDefaultRaycastLayers);
    static std::vector<Ref<Collider2D>> OverlapPointAll(const Vector2& point, int layerMask = kDefaultRaycastLayers);
    static Ref<Collider2D> OverlapCircle(const Vector2& point, float radius, int layerMask = kDefaultRaycastLayers);
    static std::vector<Ref<Collider2D>> OverlapCircleAll(const Vector2& point, float radius,
                                                         int layerMask = kDefaultRaycastLayers);
    // A box of `size` centred on `point`, turned by `angle` degrees.
    static Ref<Collider2D> OverlapBox(const Vector2& point, const Vector2& size, float angle,
                                      int layerMask = kDefaultRaycastLayers);
    static std::vector<Ref<Collider2D>> OverlapBoxAll(const Vector2& point, const Vector2& size, float angle,
                                                      int layerMask = kDefaultRaycastLayers);

    static void ResetForTesting();
};

} // namespace engine

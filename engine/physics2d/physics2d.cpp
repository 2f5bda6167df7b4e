/*
 * Keeps the process-wide 2D settings and turns the public overlap calls into shape queries on the
 * current physics world. Setters check their value, then write through WritableSettings, which
 * sees to the test reset first; getters read the same static directly. An overlap call checks its
 * arguments before it looks for a world, so bad input throws even when there is none. It then
 * builds a Box2D shape with a transform, and the hits that come back sorted are wrapped as
 * references.
 */
#include "engine/physics2d/physics2d.h"

#include "engine/base/error.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_testing.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/runtime/static_reset.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

namespace {

struct Settings {
    Vector2 gravity{0.0f, Physics2D::kDefaultGravityY};
    // The original's defaults.
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    std::array<std::uint32_t, 32> ignoredLayers{}; // bit j of row i: layers i and j do not touch
};

// A function-local static, built on first use, so a call from another static's initialiser still
// finds the defaults in place.
Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

void RegisterReset() {
    if (!StaticResets::Contains("engine.physics2d"))
        StaticResets::Add("engine.physics2d", [] { Physics2D::ResetForTesting(); });
}

// Every setter goes through here, so a changed setting has its reset entry even if
// RegisterPhysics2DTypes has not run.
Settings& WritableSettings() {
    RegisterReset();
    return CurrentSettings();
}

void CheckPoint(const Vector2& point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        throw ArgumentOutOfRangeError("point");
}

std::vector<Ref<Collider2D>> ToRefs(const std::vector<Collider2D*>& colliders) {
    std::vector<Ref<Collider2D>> refs;
    refs.reserve(colliders.size());
    for (Collider2D* collider : colliders)
        refs.emplace_back(collider);
    return refs;
}

// An empty list gives an unset reference. The list is sorted by instance id, so the front is the
// lowest id and not the nearest collider.
Ref<Collider2D> First(const std::vector<Collider2D*>& colliders) {
    return colliders.empty() ? Ref<Collider2D>() : Ref<Collider2D>(colliders.front());
}

std::vector<Collider2D*> CircleHits(const Vector2& point, float radius, int layerMask) {
    CheckPoint(point);
    if (!std::isfinite(radius) || radius < 0.0f)
        throw ArgumentOutOfRangeError("radius");
    // TryCurrent does not create a world: a query leaves no physics world behind.
    detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent();
    if (world == nullptr)
        return {};
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf;
    xf.Set(b2Vec2(point.x, point.y), 0.0f);
    return world->Query(circle, xf, layerMask);
}

std::vector<Collider2D*> BoxHits(const Vector2& point, const Vector2& size, float angle, int layerMask) {
    CheckPoint(point);
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0.0f || size.y < 0.0f)
        throw ArgumentOutOfRangeError("size");
    if (!std::isfinite(angle))
        throw ArgumentOutOfRangeError("angle");
    detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent();
    if (world == nullptr)
        return {};
    // Box2D boxes are given by half extents, measured from the centre.
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    b2Transform xf;
    xf.Set(b2Vec2(point.x, point.y), angle * (std::numbers::pi_v<float> / 180.0f));
    if (hx < b2_linearSlop || hy < b2_linearSlop) {
        // Too thin for a Box2D polygon: a segment (or a point) covers the same ground.
        b2EdgeShape edge;
        // For a size of 3.6 by 0.004, hy is 0.002, under the slop of 0.005, so the segment runs
        // from (-1.8, -0.002) to (1.8, 0.002). A zero size gives two equal ends, which is a point.
        edge.SetTwoSided(b2Vec2(-hx, -hy), b2Vec2(hx, hy));
        edge.m_radius = b2_polygonRadius; // taken off again as the skin
        return world->Query(edge, xf, layerMask);
    }
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    return world->Query(box, xf, layerMask);
}

} // namespace

Vector2 Physics2D::gravity() {
    return CurrentSettings().gravity;
}

void Physics2D::SetGravity(const Vector2& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        throw ArgumentOutOfRangeError("value");
    WritableSettings().gravity = value;
}

int Physics2D::velocityIterations() {
    return CurrentSettings().velocityIterations;
}

void Physics2D::SetVelocityIterations(int value) {
    // At least one iteration is required; zero and negative counts throw and leave the setting as
    // it was.
    if (value < 1)
        throw ArgumentOutOfRangeError("value");
    WritableSettings().velocityIterations = value;
}

int Physics2D::positionIterations() {
    return CurrentSettings().positionIterations;
}

void Physics2D::SetPositionIterations(int value) {
    if (value < 1)
        throw ArgumentOutOfRangeError("value");
    WritableSettings().positionIterations = value;
}

bool Physics2D::queriesHitTriggers() {
    return CurrentSettings().queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool value) {
    WritableSettings().queriesHitTriggers = value;
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31)
        throw ArgumentOutOfRangeError("layer1");
    if (layer2 < 0 || layer2 > 31)
        throw ArgumentOutOfRangeError("layer2");
    // The matrix is kept symmetric by writing both rows. Ignoring layers 3 and 5 sets bit 5 in row
    // 3 and bit 3 in row 5; with ignore false the same two bits are cleared. For two equal layers
    // both writes hit the same bit.
    auto& rows = WritableSettings().ignoredLayers;
    const std::uint32_t bit1 = 1u << layer1;
    const std::uint32_t bit2 = 1u << layer2;
    rows[static_cast<std::size_t>(layer1)] =
        ignore ? rows[static_cast<std::size_t>(layer1)] | bit2 : rows[static_cast<std::size_t>(layer1)] & ~bit2;
    rows[static_cast<std::size_t>(layer2)] =
        ignore ? rows[static_cast<std::size_t>(layer2)] | bit1 : rows[static_cast<std::size_t>(layer2)] & ~bit1;
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31)
        throw ArgumentOutOfRangeError("layer1");
    if (layer2 < 0 || layer2 > 31)
        throw ArgumentOutOfRangeError("layer2");
    // One row is enough to read because IgnoreLayerCollision keeps both halves equal.
    return (CurrentSettings().ignoredLayers[static_cast<std::size_t>(layer1)] >> layer2) & 1u;
}

void Physics2D::SyncTransforms() {
    // Without a world there is nothing to move, and none is made for it.
    if (detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent())
        world->Sync();
}

Ref<Collider2D> Physics2D::OverlapPoint(const Vector2& point, int layerMask) {
    CheckPoint(point);
    detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent();
    return world != nullptr ? First(world->QueryPoint(b2Vec2(point.x, point.y), layerMask)) : Ref<Collider2D>();
}

std::vector<Ref<Collider2D>> Physics2D::OverlapPointAll(const Vector2& point, int layerMask) {
    CheckPoint(point);
    detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent();
    return world != nullptr ? ToRefs(world->QueryPoint(b2Vec2(point.x, point.y), layerMask))
                            : std::vector<Ref<Collider2D>>();
}

Ref<Collider2D> Physics2D::OverlapCircle(const Vector2& point, float radius, int layerMask) {
    // The single form does the full query and sorting too, so it costs as much as the All form.
    return First(CircleHits(point, radius, layerMask));
}

std::vector<Ref<Collider2D>> Physics2D::OverlapCircleAll(const Vector2& point, float radius, int layerMask) {
    return ToRefs(CircleHits(point, radius, layerMask));
}

Ref<Collider2D> Physics2D::OverlapBox(const Vector2& point, const Vector2& size, float angle, int layerMask) {
    return First(BoxHits(point, size, angle, layerMask));
}

std::vector<Ref<Collider2D>> Physics2D::OverlapBoxAll(const Vector2& point, const Vector2& size, float angle,
                                                      int layerMask) {
    return ToRefs(BoxHits(point, size, angle, layerMask));
}

void Physics2D::ResetForTesting() {
    // Assigned through CurrentSettings, so running the reset does not touch the reset registry. It
    // also clears the whole layer matrix.
    CurrentSettings() = Settings{};
}

namespace testing {

void BeginContact2D(Collider2D& a, Collider2D& b) {
    // A missing world counts as neither collider taking part and gives the same error as
    // InjectBegin does for an unregistered one.
    detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent();
    if (world == nullptr)
        throw InvalidOperationError("Both colliders must take part (enabled and active) to begin a contact.");
    world->InjectBegin(a, b);
}

void EndContact2D(Collider2D& a, Collider2D& b) {
    // Ending is lenient where beginning is strict: no world means no contact to end.
    if (detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent())
        world->InjectEnd(a, b);
}

} // namespace testing

} // namespace engine

#pragma once
// Per-component vector arithmetic, conversions and distance tests, in 3D and 2D forms alike.
//
// Choices:
// - Float arithmetic follows the stated order (ScaleReverse is lhs x (1 / rhs), not lhs / rhs), so a
//   zero component gives an infinite one, or NaN for 0 x infinity.
// - Float-to-integer conversions saturate (NaN gives 0) instead of reaching undefined behaviour;
//   RoundToVector2Int rounds halves to the even neighbour.
// - IsReachedPosition clamps the distance with the original's max (a NaN distance counts as 0). Its
//   object form takes components and scene objects; any other live object answers false.

#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector_int.h"
#include "engine/scene/object.h"

namespace Kestrov::EngineExtension::VectorUtilities {

// (1/x, 1/y, 1/z).
engine::Vector3 Reverse(const engine::Vector3& v);
engine::Vector2 Reverse(const engine::Vector2& v);
// lhs x (1/rhs), per component.
engine::Vector3 ScaleReverse(const engine::Vector3& lhs, const engine::Vector3& rhs);
engine::Vector2 ScaleReverse(const engine::Vector2& lhs, const engine::Vector2& rhs);

// Origin startPoint, direction (endPoint - startPoint) normalised (zero when it is 1e-5 long or less).
engine::Ray LineToRay(const engine::Vector3& startPoint, const engine::Vector3& endPoint);
engine::Ray2D LineToRay(const engine::Vector2& startPoint, const engine::Vector2& endPoint);

// -1, 0 or 1 as the squared distance is below, equal to or above distance squared.
int VectorDistanceCompare(const engine::Vector3& vec1, const engine::Vector3& vec2, float distance);
int VectorDistanceCompare(const engine::Vector2& vec1, const engine::Vector2& vec2, float distance);

// Squared distance <= max(distance, 0) squared.
bool IsReachedPosition(const engine::Vector3& lhs, const engine::Vector3& rhs, float distance);
bool IsReachedPosition(const engine::Vector2& lhs, const engine::Vector2& rhs, float distance);
// The same with the world position of a live component's or scene object's transform; false otherwise.
bool IsReachedPosition(engine::detail::ObjectArg obj, const engine::Vector3& pos, float distance);

// Per component: `to` when within maxDelta, else maxDelta from `from` towards it (a difference of 0
// counting as positive).
engine::Vector3 MoveElementTowards(const engine::Vector3& from, const engine::Vector3& to, float maxDelta);
engine::Vector2 MoveElementTowards(const engine::Vector2& from, const engine::Vector2& to, float maxDelta);

engine::Vector3 ToVector3(const engine::Vector3Int& value);
engine::Vector2 ToVector2(const engine::Vector2Int& value);
// Each component truncated towards zero.
engine::Vector3Int ToVector3Int(const engine::Vector3& value);
engine::Vector2Int FloorToVector2Int(const engine::Vector2& value);
engine::Vector2Int CeilToVector2Int(const engine::Vector2& value);
// Halves to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
engine::Vector2Int RoundToVector2Int(const engine::Vector2& value);

} // namespace Kestrov::EngineExtension::VectorUtilities

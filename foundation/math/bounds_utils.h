#pragma once
// Boxes through a transform, and their volume.
//
// Choice: only the two corners center - extents and center + extents go through the transform, as
// the original does, so a rotated box is not the tight box around all eight corners.

#include "engine/math/bounds.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace Kestrov::EngineExtension::BoundsUtils {

// (2 extent.x)(2 extent.y)(2 extent.z).
float CalculateVolume(const engine::Bounds& b);
// The box between the two corners taken from local to world space; b unchanged when t is not live.
engine::Bounds TransformBounds(const engine::Ref<engine::Transform>& t, const engine::Bounds& b);
// The same from world to local space.
engine::Bounds InverseTransformBounds(const engine::Ref<engine::Transform>& t, const engine::Bounds& b);

} // namespace Kestrov::EngineExtension::BoundsUtils

#pragma once
// Rectangles through a transform.
//
// Choice: only the corners (xMin, yMin, 0) and (xMax, yMax, 0) go through the transform, as the
// original does; the result spans their per-component minimum to maximum in x and y.

#include "engine/math/rect.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace Kestrov::EngineExtension::RectUtils {

// The rectangle between the two corners taken from local to world space; r unchanged when t is not live.
engine::Rect TransformRect(const engine::Ref<engine::Transform>& t, const engine::Rect& r);
// The same from world to local space.
engine::Rect InverseTransformRect(const engine::Ref<engine::Transform>& t, const engine::Rect& r);

} // namespace Kestrov::EngineExtension::RectUtils

#pragma once
// CanvasRenderer: the per-object draw state of a UI element, here its own alpha and the alpha it
// inherits from the canvas groups above it.
//
// Choices:
// - GetInheritedAlpha is the own alpha times the alpha of every canvas group on the object and its
//   ancestors (enabled groups only), stopping after a group that ignores its parent groups.
// - The own alpha is not stored (the original sets it at run time); it starts at 1.

#include "engine/reflect/fwd.h"
#include "engine/scene/component.h"

namespace engine {

class CanvasRenderer : public Component {
public:
    static void Reflect(TypeBuilder<CanvasRenderer>& type);

    float GetAlpha() const noexcept { return _alpha; }
    void SetAlpha(float value) noexcept { _alpha = value; }
    float GetInheritedAlpha() const;

private:
    float _alpha = 1.0f;
};

} // namespace engine

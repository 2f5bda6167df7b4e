#pragma once
// ScrollRectAutoScrollSelected: scrolls a scroll view so that the selected control inside its content
// comes into view. A selected object without a UI rectangle is left alone.

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <array>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

namespace Kestrov::Utilities::Ui {

class ScrollRectAutoScrollSelected : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ScrollRectAutoScrollSelected>& type);

    const engine::Ref<engine::ScrollRect>& CurrentScrollRect() const noexcept { return _currentScrollRect; }
    void SetCurrentScrollRect(engine::Ref<engine::ScrollRect> value);
    const engine::Ref<engine::SceneObject>& LastSelectedGO() const noexcept { return _lastSelectedGO; }
    void SetLastSelectedGO(engine::Ref<engine::SceneObject> value);

    void AutoScroll();
    // The rectangle's local corners scaled by its world scale, boxed, and moved by its world position.
    engine::Bounds ToBounds(const engine::RectTransform& rect);

protected:
    void Update() override;
    void OnDisable() override { SetLastSelectedGO({}); }
    void OnValidate() override;

private:
    engine::Ref<engine::ScrollRect> _currentScrollRect;
    engine::Ref<engine::SceneObject> _lastSelectedGO;
    std::array<engine::Vector3, 4> bufferCorner;
};

} // namespace Kestrov::Utilities::Ui

/*
 * Watches the event system's selection and moves the scrollbars of one scroll view when the
 * selected item sticks out of the viewport. Update passes the selection to SetLastSelectedGO,
 * which calls AutoScroll only on a change; SetCurrentScrollRect does the same for a new view.
 * AutoScroll reads the selection afresh from the event system, compares boxes made by ToBounds,
 * and sets scrollbar values rather than moving the content itself.
 */
#include "toolkit/ui/selection/scroll_rect_auto_scroll_selected.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/ui/widgets/scrollbar.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities::Ui {

using engine::Bounds;
using engine::Ref;
using engine::Vector3;

void ScrollRectAutoScrollSelected::Reflect(engine::TypeBuilder<ScrollRectAutoScrollSelected>& type) {
    type.Base<engine::Behaviour>()
        .Field("_currentScrollRect", &ScrollRectAutoScrollSelected::_currentScrollRect)
        .Method("AutoScroll", &ScrollRectAutoScrollSelected::AutoScroll);
}

void ScrollRectAutoScrollSelected::SetCurrentScrollRect(Ref<engine::ScrollRect> value) {
    if (value == _currentScrollRect)
        return;
    _currentScrollRect = std::move(value);
    AutoScroll();
}

void ScrollRectAutoScrollSelected::SetLastSelectedGO(Ref<engine::SceneObject> value) {
    if (value == _lastSelectedGO)
        return;
    _lastSelectedGO = std::move(value);
    AutoScroll();
}

// Polling is cheap because an unchanged selection returns early in the setter. It also leaves the
// user free to scroll away from the selected item without being pulled back each frame.
void ScrollRectAutoScrollSelected::Update() {
    engine::EventSystem* events = engine::EventSystem::current();
    SetLastSelectedGO(events ? events->currentSelectedGameObject() : Ref<engine::SceneObject>());
}

Bounds ScrollRectAutoScrollSelected::ToBounds(const engine::RectTransform& rect) {
    bufferCorner = rect.GetLocalCorners();
    const Vector3 scale = rect.lossyScale();
    // The box starts as a point at the first scaled corner. Starting from an empty box at the
    // origin would stretch it to include the origin whenever the rectangle lies elsewhere.
    Bounds box(Vector3(bufferCorner[0].x * scale.x, bufferCorner[0].y * scale.y, bufferCorner[0].z * scale.z),
               Vector3::zero);
    for (const Vector3& corner : bufferCorner)
        box.Encapsulate(Vector3(corner.x * scale.x, corner.y * scale.y, corner.z * scale.z));
    box.center = box.center + rect.position();
    return box;
}

void ScrollRectAutoScrollSelected::AutoScroll() {
    engine::ScrollRect* scroll = _currentScrollRect.TryGet();
    if (scroll == nullptr || !scroll->isActiveAndEnabled() || !scroll->content().IsAlive() ||
        !scroll->viewport().IsAlive())
        return;
    engine::EventSystem* events = engine::EventSystem::current();
    if (events == nullptr)
        return;
    const Ref<engine::SceneObject> selected = events->currentSelectedGameObject();
    if (!selected.IsAlive() || !selected->ActiveInHierarchy() || !selected->transform().IsChildOf(*scroll->content()))
        return;
    const Ref<engine::RectTransform> item = selected->GetComponent<engine::RectTransform>();
    if (!item.IsAlive())
        return;
    const Bounds v = ToBounds(*scroll->viewport());
    const Bounds c = ToBounds(*scroll->content());
    const Bounds i = ToBounds(*item);

    if (scroll->verticalScrollbar().IsAlive() && scroll->vertical() &&
        (i.max().y > v.max().y || i.min().y < v.min().y)) {
        // Extents are half sizes, so t is the distance from the content's top to the item's centre
        // as a share of the full height. A content 1000 high centred on 0 with an item centred on
        // 250 gives (500 - 250) / 1000 = 0.25, and the bar gets 0.75, since 1 is the top.
        const float t = std::fabs((c.center.y + c.extents.y) - i.center.y) / (2.0f * c.extents.y);
        scroll->verticalScrollbar()->SetValue(1.0f - std::min(t, 1.0f));
    }
    if (scroll->horizontalScrollbar().IsAlive() && scroll->horizontal() &&
        (i.max().x > v.max().x || i.min().x < v.min().x)) {
        // Measured from the left edge, where the bar's value is 0, so the share is used without
        // the inversion of the vertical case.
        const float t = std::fabs((c.center.x - c.extents.x) - i.center.x) / (2.0f * c.extents.x);
        scroll->horizontalScrollbar()->SetValue(std::clamp(t, 0.0f, 1.0f));
    }
}

// Outside play mode, fills a missing reference with the scroll view on the same object. The field
// is assigned directly, so no scrolling is triggered, and a live reference is kept.
void ScrollRectAutoScrollSelected::OnValidate() {
    if (!engine::PlayMode::IsPlaying() && !_currentScrollRect.IsAlive())
        _currentScrollRect = GetComponent<engine::ScrollRect>();
}

} // namespace Kestrov::Utilities::Ui

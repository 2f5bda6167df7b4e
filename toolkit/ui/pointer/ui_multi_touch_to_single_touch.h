/*
 * Declares a component driven by engine callbacks, with settings, listener events and read-only
 * state as its public part. The pointer handlers write the records, the drag data and the
 * once-per-frame set. Update then removes queued records and resets the flags, and LateUpdate
 * empties the set.
 */
#pragma once
// UIMultiTouchToSingleTouch: on a UI graphic, turns the pointer events of exactly TouchCount pointers
// into one logical pointer at their mean position, with a pinch value during drags.
//
// Choices:
// - Pointer records are shared between the map (keyed -1 for every mouse button) and the list in
//   creation order, so a record updated through one is the same in the other.
// - Records of released pointers are dropped in the next Update, which in our frame loop runs after
//   that frame's pointer events.

#include "engine/math/vector2.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/events/event_handlers.h"
#include "foundation/events/typed_events.h"
#include "toolkit/ui/pointer/drag_events.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace engine {
class Selectable;
}

namespace Kestrov::Utilities::Ui {

class UIMultiTouchToSingleTouch : public engine::Behaviour,
                                  public engine::IPointerClickHandler,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerEnterHandler,
                                  public engine::IPointerExitHandler,
                                  public engine::IPointerUpHandler,
                                  public engine::IBeginDragHandler,
                                  public engine::IDragHandler,
                                  public engine::IEndDragHandler,
                                  public engine::IDropHandler {
public:
    // The kind of the last event a record received. InvokeEvent leaves records at None out of the
    // count and the mean.
    enum class PointerState {
        None = 0,
        Click = 1,
        Enter = 2,
        Exit = 3,
        Down = 4,
        Up = 5,
        BeginDrag = 6,
        Drag = 7,
        EndDrag = 8,
        Drop = 9
    };

    // One tracked pointer with its current and previous position; InvokeEvent needs both for the
    // pinch and the previous mean.
    class PointerData {
    public:
        int id = 0;
        PointerState state = PointerState::None;
        const engine::Vector2& position() const noexcept { return pos; }
        // Keeps the replaced position: after calls with 4 and then 7, lastPosition is 4. After the
        // first call it is still the default, not a place the pointer has been.
        void SetPosition(const engine::Vector2& value) {
            lastPosition = pos;
            pos = value;
        }
        engine::Vector2 lastPosition;

    private:
        engine::Vector2 pos;
    };

    static void Reflect(engine::TypeBuilder<UIMultiTouchToSingleTouch>& type);

    bool blockEvent() const noexcept { return _blockEvent; }
    void SetBlockEvent(bool value) { _blockEvent = value; }
    bool AllowOutOfBoundsDrag() const noexcept { return _allowOutOfBoundDrag; }
    void SetAllowOutOfBoundsDrag(bool value) { _allowOutOfBoundDrag = value; }
    bool DragCancelClick() const noexcept { return _dragCancelClick; }
    void SetDragCancelClick(bool value) { _dragCancelClick = value; }
    int TouchCount();
    // Values below 2 become 1, so 0 and -5 both ask for one pointer. Unlike OnValidate, this keeps
    // the existing records.
    void SetTouchCount(int value) { touchCount = value < 2 ? 1 : value; }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDrop(engine::PointerEventData& eventData) override;

    // Stored in this order after the settings.
    engine::Ref<engine::Selectable> controllingSelectable;
    Vector2Event onMouseClick;
    Vector2Event onMouseDown;
    Vector2Event onMouseUp;
    Vector2Event onMouseEnter;
    Vector2Event onMouseExit;
    Vector2Event onBeginDrag;
    // Raised once a drag ends, with the final mean; onMouseDragContinuos is the one raised during
    // moves.
    Vector2Event onMouseDrag;
    // Previous and current mean at the end of a drag; the event below passes the same pair during
    // it.
    DragEvent onMouseDragStartEnd;
    DragEvent onMouseDragStartEndContinuos;
    Vector2Event onMouseDragContinuos;
    Vector2Event onEndDrag;
    // Carries the mean and what DragBuffer holds at the moment of the drop.
    DropEvent onDrop;
    // Pinch in position units, positive when the pointers spread and negative when they close in.
    FloatEvent onMeanDistance;
    FloatEvent onMeanDistanceNormalizedVertical;
    FloatEvent onMeanDistanceNormalizedHorizontal;

    // Read-only views for tests and derived components.
    int PointerCount() const { return static_cast<int>(dictPointerData.size()); }
    // Looks the id up as given, without folding negative ids together, so the mouse is found under
    // -1.
    bool ContainPointer(int id) const { return dictPointerData.contains(id); }
    bool IsTrackingDisabled() const noexcept { return disableTracking; }
    const DragProperties& DragData() const noexcept { return pointerDragData; }

    static bool IsAnyMouse();

protected:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnValidate() override;

    // Follows the one pointer that began the drag, not the mean of all.
    DragProperties pointerDragData;

private:
    std::shared_ptr<PointerData> GetPointer(int id, bool autoCreate);
    std::shared_ptr<PointerData> FindPointerData(const std::function<bool(const PointerData&)>& predicate) const;
    void RemovePointer(int id);
    void UpdatePointerData(PointerState state, const engine::PointerEventData& eventData);
    void InvokeEvent(PointerState state, const engine::PointerEventData& eventData);
    bool ShouldInvoke(const engine::PointerEventData& eventData) const;
    void DoBlockEvent(engine::PointerEventData& eventData) const;
    void ClearAll();
    void Handle(PointerState state, engine::PointerEventData& eventData);

    bool _blockEvent = false;
    bool _allowOutOfBoundDrag = false;
    int touchCount = 1;
    bool _dragCancelClick = true;

    // While set, ShouldInvoke refuses every event. Set by too many pointers, or by an Exit without
    // out-of-bounds drags.
    bool disableTracking = false;
    // Set when a counted pointer drags while _dragCancelClick is on, and kept across frames so
    // that a late Click is still suppressed.
    bool cancelClick = false;
    std::map<int, std::shared_ptr<PointerData>> dictPointerData;
    std::vector<std::shared_ptr<PointerData>> listPointerData;
    // May hold an id twice, as after Up and Click, or an id without a record; removing an absent
    // id does nothing.
    std::vector<int> listWillDestroyPointerData;
    // Keyed by the raw pointer id, so two mouse buttons are limited separately although they share
    // one record.
    std::set<std::pair<int, PointerState>> invokedEvent;
};

} // namespace Kestrov::Utilities::Ui

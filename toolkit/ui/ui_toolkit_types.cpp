#include "toolkit/ui/ui_toolkit_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime/static_reset.h"
#include "toolkit/ui/pointer/custom_event_trigger.h"
#include "toolkit/ui/pointer/drag_buffer.h"
#include "toolkit/ui/pointer/ui_buffer.h"
#include "toolkit/ui/pointer/ui_multi_touch_to_single_touch.h"
#include "toolkit/ui/pointer/ui_pointer_event_forwarder.h"
#include "toolkit/ui/pointer/ui_pointer_event_receiver.h"

namespace Kestrov {

void RegisterUiToolkitTypes(engine::TypeRegistry& registry) {
    using namespace Utilities::Ui;
    engine::StaticResets::Add("Kestrov.Ui.DragBuffer", [] { DragBuffer::ResetForTesting(); });
    registry.Register<DragBuffer>("DragBuffer");
    registry.Register<UIMultiTouchToSingleTouch>("UIMultiTouchToSingleTouch");
    registry.Register<UIPointerEventReceiver>("UIPointerEventReceiver");
    registry.Register<SimpleGesture::TwoFingerTracking>("TwoFingerTracking");
    registry.Register<UIPointerTracker>("UIPointerTracker");
    registry.Register<::UIPointerEventForwarder>("UIPointerEventForwarder");
    registry.Register<CustomEventTrigger>("CustomEventTrigger");
    registry.Register<UIBuffer>("UIBuffer");
}

} // namespace Kestrov

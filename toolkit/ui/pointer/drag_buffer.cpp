/*
 * Fills the drag slot that all components of this type share, and lets go of an object once it is
 * destroyed.
 */
#include "toolkit/ui/pointer/drag_buffer.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

namespace Kestrov::Utilities::Ui {

void DragBuffer::Reflect(engine::TypeBuilder<DragBuffer>& type) {
    type.Base<engine::Behaviour>().Method("SetBuffer", &DragBuffer::SetBuffer);
}

void DragBuffer::SetBuffer(engine::Ref<engine::Object> o) {
    objectBuffer = std::move(o);
}

void DragBuffer::Update() {
    // A destroyed object still counts as set, so both tests are needed.
    if (objectBuffer.IsSet() && !objectBuffer.IsAlive())
        objectBuffer = {};
}

} // namespace Kestrov::Utilities::Ui

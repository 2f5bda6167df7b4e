/*
 * Registers the component's name field and its SetBuffer method for reflection; the buffered value
 * itself is not registered.
 */
#include "toolkit/ui/pointer/ui_buffer.h"

#include "engine/reflect/type_builder.h"

namespace Kestrov::Utilities::Ui {

void UIBuffer::Reflect(engine::TypeBuilder<UIBuffer>& type) {
    type.Base<engine::Behaviour>().Field("bufferName", &UIBuffer::bufferName).Method("SetBuffer", &UIBuffer::SetBuffer);
}

} // namespace Kestrov::Utilities::Ui

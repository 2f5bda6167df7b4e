#pragma once
// DragBuffer: one process-wide slot holding the object being dragged, written by scene events through
// SetBuffer on any DragBuffer component and read by the drop handlers. Each active DragBuffer empties
// the slot once the object in it has been destroyed.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace Kestrov::Utilities::Ui {

class DragBuffer : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<DragBuffer>& type);

    // The slot's content as stored (a destroyed object reads dead until the next frame's check).
    static engine::Ref<engine::Object> ObjectBuffer() { return objectBuffer; }
    void SetBuffer(engine::Ref<engine::Object> o);

    static void ResetForTesting() { objectBuffer = {}; }

protected:
    void Update() override;

private:
    static inline engine::Ref<engine::Object> objectBuffer;
};

} // namespace Kestrov::Utilities::Ui

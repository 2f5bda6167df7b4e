#pragma once
// Four boolean events raised by one call, stored inline in the component that holds the group. The
// group keeps no state: the same value raised twice raises everything twice.

#include "engine/reflect/fwd.h"
#include "foundation/events/typed_events.h"

namespace Kestrov::Utilities {

class BoolEventsGroup {
public:
    static void Reflect(engine::TypeBuilder<BoolEventsGroup>& type);

    // Raises OnTrue (with true) or OnFalse (with false), then OnEvent with value, then
    // OnEventReverse with !value.
    void Invoke(bool value);

    // Stored in this order.
    BoolEvent OnTrue;
    BoolEvent OnFalse;
    BoolEvent OnEvent;
    BoolEvent OnEventReverse;
};

} // namespace Kestrov::Utilities

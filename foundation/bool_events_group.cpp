/*
 * Raises OnTrue or OnFalse first, then OnEvent with the value and OnEventReverse with its
 * negation.
 */
#include "foundation/bool_events_group.h"

namespace Kestrov::Utilities {

void BoolEventsGroup::Invoke(bool value) {
    if (value)
        OnTrue.Invoke(true);
    else
        OnFalse.Invoke(false);
    OnEvent.Invoke(value);
    OnEventReverse.Invoke(!value);
}

} // namespace Kestrov::Utilities

/*
 * Lists the group's four events for reflection and raises three of them in each call.
 */
#include "foundation/events/bool_events_group.h"

#include "engine/reflect/type_builder.h"

namespace Kestrov::Utilities {

void BoolEventsGroup::Reflect(engine::TypeBuilder<BoolEventsGroup>& type) {
    type.Field("OnTrue", &BoolEventsGroup::OnTrue)
        .Field("OnFalse", &BoolEventsGroup::OnFalse)
        .Field("OnEvent", &BoolEventsGroup::OnEvent)
        .Field("OnEventReverse", &BoolEventsGroup::OnEventReverse);
}

void BoolEventsGroup::Invoke(bool value) {
    if (value)
        OnTrue.Invoke(true);
    else
        OnFalse.Invoke(false);
    // Comes after the one-sided event, so Invoke(false) gives OnFalse(false), OnEvent(false),
    // OnEventReverse(true).
    OnEvent.Invoke(value);
    OnEventReverse.Invoke(!value);
}

} // namespace Kestrov::Utilities

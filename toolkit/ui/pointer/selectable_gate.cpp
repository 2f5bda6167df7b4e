/*
 * Reads the reference once and tests the selectable behind it; a null result, from an unset or
 * dead reference, blocks nothing.
 */
#include "toolkit/ui/pointer/selectable_gate.h"

#include "engine/ui/widgets/selectable.h"

namespace Kestrov::Utilities::Ui {

bool SelectableBlocksEvents(const engine::Ref<engine::Selectable>& controllingSelectable) {
    const engine::Selectable* selectable = controllingSelectable.TryGet();
    return selectable != nullptr && (!selectable->enabled() || !selectable->IsInteractable());
}

} // namespace Kestrov::Utilities::Ui

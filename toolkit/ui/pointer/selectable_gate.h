#pragma once
// The shared test of the pointer components: a set, live controlling selectable that is disabled or
// not interactable (its own flag, or a canvas group above it) holds the events back.

#include "engine/scene/ref.h"

namespace engine {
class Selectable;
}

namespace Kestrov::Utilities::Ui {

bool SelectableBlocksEvents(const engine::Ref<engine::Selectable>& controllingSelectable);

} // namespace Kestrov::Utilities::Ui

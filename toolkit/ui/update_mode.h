#pragma once
// UpdateMode: which clock a toolkit component follows, stored as the engine's animation update mode
// was in the original scenes: Normal 0 (scaled frame time), AnimatePhysics 1 (the fixed physics step),
// UnscaledTime 2 (real frame time). The engine's AnimatorUpdateMode has no physics mode, so the
// toolkit keeps its own with the stored values.

#include "engine/reflect/enum_info.h"

namespace Kestrov::Utilities {

ENGINE_ENUM(UpdateMode, Normal, AnimatePhysics, UnscaledTime)

} // namespace Kestrov::Utilities

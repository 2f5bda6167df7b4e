#pragma once
// SoundType: which volume a player follows and which of the hub's players it forwards to.

#include "engine/reflect/enum_info.h"

namespace Velmont {

ENGINE_ENUM(SoundType, None = 0, SFX = 1, Music = 2)

} // namespace Velmont

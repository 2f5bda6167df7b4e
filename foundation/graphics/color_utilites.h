#pragma once
// Colour to 32-bit colour by the library's own rule, which differs from the engine's conversion
// (clamped and rounded): each channel times 255 (in float), truncated towards zero, its low 8 bits
// kept. So 1.0 gives 255, 0.999 gives 254, and a channel outside [0, 1] wraps: 1.2 gives 50 (306 mod
// 256), -0.01 gives 254 (-2 mod 256). NaN gives 0; a product beyond the 32-bit range saturates before
// its low bits are taken, where a raw cast would be undefined.

#include "engine/math/color.h"

namespace Kestrov::EngineExtension::ColorUtilites {

engine::Color32 ToColor32(const engine::Color& color);

} // namespace Kestrov::EngineExtension::ColorUtilites

/*
 * Converts each channel on its own, alpha included, by the same wrapping rule.
 */
#include "foundation/graphics/color_utilites.h"

#include "engine/base/numeric.h"

#include <cstdint>

namespace Kestrov::EngineExtension::ColorUtilites {

namespace {

std::uint8_t ToByte(float channel) {
    const std::int32_t truncated = engine::SaturatingCast<std::int32_t>(channel * 255.0f);
    // Going through unsigned gives negatives a defined bit pattern: -2 becomes 0xFFFFFFFE, low
    // byte 254.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(truncated) & 0xFFu);
}

} // namespace

engine::Color32 ToColor32(const engine::Color& color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

} // namespace Kestrov::EngineExtension::ColorUtilites

/*
 * Scales one NextDouble draw to a range and raises the index error that the list form of
 * RandomInSet reports.
 */
#include "foundation/random/system_random_extension.h"

namespace Kestrov::CoreExtension::SystemRandomExtension {

// With min above max the factor is negative, so results run from min down towards max.
double NextDoubleRange(engine::StandardRandom& rnd, double min, double max) {
    return (max - min) * rnd.NextDouble() + min;
}

float NextFloatRange(engine::StandardRandom& rnd, float min, float max) {
    // The draw is narrowed to float before scaling, so 0.99999999 becomes 1.0f, and the range 0 to
    // 10 then gives 10.
    return (max - min) * static_cast<float>(rnd.NextDouble()) + min;
}

namespace detail {

void ThrowListIndexError() {
    throw engine::ArgumentOutOfRangeError(
        "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
}

} // namespace detail

} // namespace Kestrov::CoreExtension::SystemRandomExtension

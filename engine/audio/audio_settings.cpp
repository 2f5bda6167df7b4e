/*
 * Answers the audio clock from Time, so no sound device is consulted.
 */
#include "engine/audio/audio_settings.h"

#include "engine/runtime/time.h"

namespace engine {

double AudioSettings::dspTime() noexcept {
    return Time::realtimeSinceStartupAsDouble();
}

} // namespace engine

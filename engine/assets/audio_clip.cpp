/*
 * Checks the figures that describe a sound and derives its length from them.
 */
#include "engine/assets/audio_clip.h"

#include "engine/base/error.h"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency)
    : Object(std::move(name)), _samples(lengthSamples), _channels(channels), _frequency(frequency) {
    if (lengthSamples < 0)
        throw ArgumentOutOfRangeError("lengthSamples");
    if (channels < 1 || channels > 8)
        throw ArgumentOutOfRangeError("channels");
    // The lower bound also keeps length() from dividing by zero.
    if (frequency < 1 || frequency > 768000)
        throw ArgumentOutOfRangeError("frequency");
}

float AudioClip::length() const noexcept {
    // Divides in double because a float cannot hold every sample count above 16777216; 66150
    // samples at 44100 give 1.5.
    return static_cast<float>(static_cast<double>(_samples) / static_cast<double>(_frequency));
}

} // namespace engine

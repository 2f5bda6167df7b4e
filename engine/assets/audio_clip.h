#pragma once
// AudioClip: what the audio module needs to know of a sound, without its samples: length, channels
// and sample rate, and the file it came from (the desktop backend plays that file).

#include "engine/scene/object.h"

#include <filesystem>
#include <string>

namespace engine {

class AudioClip : public Object {
public:
    // ArgumentOutOfRangeError("lengthSamples") when negative, ("channels") unless 1..8,
    // ("frequency") unless 1..768000.
    AudioClip(std::string name, int lengthSamples, int channels, int frequency);

    // Seconds: samples per channel / frequency.
    float length() const noexcept;
    int samples() const noexcept { return _samples; }
    int channels() const noexcept { return _channels; }
    int frequency() const noexcept { return _frequency; }
    // Empty for a clip made in code.
    const std::filesystem::path& sourcePath() const noexcept { return _sourcePath; }
    void SetSourcePath(std::filesystem::path path) { _sourcePath = std::move(path); }

private:
    int _samples;
    int _channels;
    int _frequency;
    std::filesystem::path _sourcePath;
};

} // namespace engine

#pragma once
// AudioSettings: what code reads of the audio system as a whole. dspTime is the audio output's sample
// clock in seconds: it runs in real time, whatever the time scale. Headless and on the desktop alike
// it follows the frame clock's real time since start-up, so tests step it with the frames they choose.

namespace engine {

class AudioSettings {
public:
    static double dspTime() noexcept;
};

} // namespace engine

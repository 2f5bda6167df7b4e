#pragma once
// Forward declarations of engine/audio.

namespace engine {

class AudioSource;
class AudioBackend;
class NullAudioBackend;
class RecordingAudioBackend;
class Audio;
struct AudioRecord;
struct AudioVoiceState;
class AudioSettings;

} // namespace engine

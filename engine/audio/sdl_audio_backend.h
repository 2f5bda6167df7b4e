#pragma once
// The desktop audio backend through SDL2_mixer. SDL stays in the .cpp.
//
// Choices:
// - The device opens at 44.1 kHz stereo with 32 mixing channels; a source's main voice and each of
//   its one-shots take a free channel. When all are busy a one-shot is dropped (logged once per run),
//   as a phone drops voices past its limit.
// - A clip's file (AudioClip::sourcePath) becomes a mixer chunk on its first play and is kept, by
//   the clip's instance id, until the backend closes. A clip without a file, or one the mixer cannot
//   read, stays silent (logged once).
// - SetLoop on a playing voice takes effect at its next Play (the mixer fixes the loop count when a
//   chunk starts).

#include <memory>

namespace engine {

class AudioBackend;

// Opens the default sound device. Null, after logging why, when SDL's audio or the device cannot be
// opened (for example on a machine without sound).
std::unique_ptr<AudioBackend> OpenSdlAudioBackend();

} // namespace engine

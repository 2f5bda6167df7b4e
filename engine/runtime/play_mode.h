#pragma once
// Whether the application is playing, as components ask before doing what only makes sense in play
// (registering with run-time registries, searching their scene object again on a miss).
//
// Choices:
// - There is no editor: a run always plays. Tests switch play off to exercise the edit-time paths
//   that the editor's validation takes outside play mode; the static resets switch it back on.
// - Main thread only, like the components that ask.

namespace engine {

class PlayMode {
public:
    static bool IsPlaying() noexcept;
    static void SetPlayingForTesting(bool playing);
};

} // namespace engine

#pragma once
// PlayMode: whether the application is playing, as opposed to being edited. There is no editor, so a
// running application always plays; tests switch it off to run the editor-only steps of validation
// ("outside play mode, fill a missing reference from the own scene object").

namespace engine {

class PlayMode {
public:
    static bool IsPlaying() noexcept;
    // Registers its reset with StaticResets, so the next test plays again.
    static void SetPlayingForTesting(bool playing);
    static void ResetForTesting() noexcept;
};

} // namespace engine

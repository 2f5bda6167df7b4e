/*
 * Switches the entries of a graph on and off through the index in their Playable handle, and
 * passes the frame time to the behaviour of each one that is playing. Play and Pause ignore a
 * handle outside the list, and IsPlaying answers false for it.
 */
#include "engine/anim/playable.h"

namespace engine {

void PlayableGraph::Play(Playable playable) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (playable.index >= 0 && playable.index < static_cast<int>(_entries.size()))
        _entries[static_cast<std::size_t>(playable.index)].playing = true;
}

void PlayableGraph::Pause(Playable playable) {
    if (playable.index >= 0 && playable.index < static_cast<int>(_entries.size()))
        _entries[static_cast<std::size_t>(playable.index)].playing = false;
}

bool PlayableGraph::IsPlaying(Playable playable) const {
    return playable.index >= 0 && playable.index < static_cast<int>(_entries.size()) &&
           _entries[static_cast<std::size_t>(playable.index)].playing;
}

void PlayableGraph::Evaluate(float deltaTime) {
    const FrameData info{deltaTime};
    // By index: a behaviour may create further playables while preparing.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].playing)
            _entries[i].behaviour->PrepareFrame(info);
    }
}

} // namespace engine

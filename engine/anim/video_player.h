#pragma once
// VideoPlayer: a video source on a scene object and the events its playback raises (started, prepare
// completed, seek completed, loop point reached, frame dropped, frame ready with the frame index, error
// with a message). Headless there is no decoder: playback state is data, and the backend (or a test)
// reports what the decoder did through the Notify functions, which raise the matching event.

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <string>

namespace engine {

class VideoPlayer : public Behaviour {
public:
    using PlayerEvent = Event<Ref<VideoPlayer>>;
    VideoPlayer();
    ~VideoPlayer() override;
    static void Reflect(TypeBuilder<VideoPlayer>& type);

    const std::string& url() const noexcept { return _url; }
    void SetUrl(std::string value) { _url = std::move(value); }
    bool isPlaying() const noexcept { return _playing; }
    void Play();
    void Stop() { _playing = false; }

    PlayerEvent& started() noexcept { return _started; }
    PlayerEvent& prepareCompleted() noexcept { return _prepareCompleted; }
    PlayerEvent& seekCompleted() noexcept { return _seekCompleted; }
    PlayerEvent& loopPointReached() noexcept { return _loopPointReached; }
    PlayerEvent& frameDropped() noexcept { return _frameDropped; }
    Event<Ref<VideoPlayer>, std::int64_t>& frameReady() noexcept { return _frameReady; }
    Event<Ref<VideoPlayer>, std::string>& errorReceived() noexcept { return _errorReceived; }

    void NotifyPrepared() { _prepareCompleted.Invoke(Ref<VideoPlayer>(this)); }
    void NotifySeekCompleted() { _seekCompleted.Invoke(Ref<VideoPlayer>(this)); }
    void NotifyLoopPointReached() { _loopPointReached.Invoke(Ref<VideoPlayer>(this)); }
    void NotifyFrameDropped() { _frameDropped.Invoke(Ref<VideoPlayer>(this)); }
    void NotifyFrameReady(std::int64_t frame) { _frameReady.Invoke(Ref<VideoPlayer>(this), frame); }
    void NotifyError(std::string message) { _errorReceived.Invoke(Ref<VideoPlayer>(this), std::move(message)); }

private:
    std::string _url;
    bool _playing = false;
    PlayerEvent _started;
    PlayerEvent _prepareCompleted;
    PlayerEvent _seekCompleted;
    PlayerEvent _loopPointReached;
    PlayerEvent _frameDropped;
    Event<Ref<VideoPlayer>, std::int64_t> _frameReady;
    Event<Ref<VideoPlayer>, std::string> _errorReceived;
};

} // namespace engine

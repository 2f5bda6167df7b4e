/*
 * Passes on what one referenced video player reports as scene events, to which listeners are added
 * through the accessors. RegisterEvents is given the player to attach to, while DeregisterEvents
 * takes no argument and works from what the receiver itself holds. Frames and errors each have two
 * events, one that passes the player along with the value and one for listeners that want the
 * value alone.
 */
#pragma once
// A video player's playback callbacks as events. Its handlers are attached to the player while the
// receiver is enabled (and the application plays); setting the player again re-attaches them, so they
// are never attached twice.

#include "engine/anim/video_player.h"
#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/typed_events.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrov::Utilities::EngineCompEx {

class VideoPlayerEventReceiver : public engine::Behaviour {
public:
    // The base's template arguments fix what a listener receives: here the player alone, in the
    // next two types also a 64-bit number or a string.
    class VideoPlayerEvent : public engine::SceneEvent<engine::Ref<engine::VideoPlayer>> {};
    class VideoPlayerFrameEvent : public engine::SceneEvent<engine::Ref<engine::VideoPlayer>, std::int64_t> {};
    class VideoPlayerErrorEvent : public engine::SceneEvent<engine::Ref<engine::VideoPlayer>, std::string> {};

    static void Reflect(engine::TypeBuilder<VideoPlayerEventReceiver>& type);

    const engine::Ref<engine::VideoPlayer>& videoPlayer() const noexcept { return _videoPlayer; }
    void SetVideoPlayer(const engine::Ref<engine::VideoPlayer>& player);

    // A non-const reference, so listeners are added to the receiver's own event and not to a copy.
    VideoPlayerEvent& OnStarted() noexcept { return _OnStarted; }
    VideoPlayerFrameEvent& OnFrameReady() noexcept { return _OnFrameReady; }
    LongEvent& OnFrameReadyFrameOnly() noexcept { return _OnFrameReadyFrameOnly; }
    VideoPlayerEvent& OnPrepared() noexcept { return _OnPrepared; }
    VideoPlayerEvent& OnFrameDropped() noexcept { return _OnFrameDropped; }
    VideoPlayerEvent& OnSeek() noexcept { return _OnSeek; }
    VideoPlayerEvent& OnLoopReached() noexcept { return _OnLoopReached; }
    VideoPlayerErrorEvent& OnError() noexcept { return _OnError; }
    StringEvent& OnErrorMessage() noexcept { return _OnErrorMessage; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

private:
    void RegisterEvents(const engine::Ref<engine::VideoPlayer>& player);
    void DeregisterEvents();

    engine::Ref<engine::VideoPlayer> _videoPlayer;
    VideoPlayerEvent _OnStarted;
    VideoPlayerFrameEvent _OnFrameReady;
    LongEvent _OnFrameReadyFrameOnly;
    VideoPlayerEvent _OnPrepared;
    VideoPlayerEvent _OnFrameDropped;
    VideoPlayerEvent _OnSeek;
    VideoPlayerEvent _OnLoopReached;
    VideoPlayerErrorEvent _OnError;
    StringEvent _OnErrorMessage;
    // The handlers now on the player, kept in one list so that they can be dropped together.
    std::vector<engine::Subscription> _attached;
};

} // namespace Kestrov::Utilities::EngineCompEx

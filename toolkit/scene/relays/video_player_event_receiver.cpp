/*
 * Passes a video player's callbacks on as events of the receiver. Setting a player, directly or by
 * enabling the receiver, drops the old subscriptions and makes new ones while playing; disabling
 * drops them. The handlers reach the receiver through a tested reference, so they do nothing once
 * it is gone.
 */
#include "toolkit/scene/relays/video_player_event_receiver.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"

namespace Kestrov::Utilities::EngineCompEx {

using Receiver = VideoPlayerEventReceiver;
using engine::Ref;
using engine::VideoPlayer;

void Receiver::Reflect(engine::TypeBuilder<Receiver>& type) {
    type.Base<engine::Behaviour>()
        .Field("_videoPlayer", &Receiver::_videoPlayer)
        .Field("_OnStarted", &Receiver::_OnStarted)
        .Field("_OnFrameReady", &Receiver::_OnFrameReady)
        .Field("_OnFrameReadyFrameOnly", &Receiver::_OnFrameReadyFrameOnly)
        .Field("_OnPrepared", &Receiver::_OnPrepared)
        .Field("_OnFrameDropped", &Receiver::_OnFrameDropped)
        .Field("_OnSeek", &Receiver::_OnSeek)
        .Field("_OnLoopReached", &Receiver::_OnLoopReached)
        .Field("_OnError", &Receiver::_OnError)
        .Field("_OnErrorMessage", &Receiver::_OnErrorMessage);
}

void Receiver::SetVideoPlayer(const Ref<VideoPlayer>& player) {
    const bool playing = engine::PlayMode::IsPlaying();
    // Detaching must come before attaching, or setting the same player twice would relay its
    // callbacks twice. Outside play the player is just stored, and enabling in play attaches it.
    if (playing)
        DeregisterEvents();
    _videoPlayer = player;
    if (playing)
        RegisterEvents(player);
}

void Receiver::RegisterEvents(const Ref<VideoPlayer>& player) {
    VideoPlayer* target = player.TryGet();
    if (target == nullptr)
        return;
    const Ref<Receiver> self(this);
    // Builds a handler from a pointer to one of the event members, serving the callbacks that
    // carry nothing but the player.
    const auto relay = [self](VideoPlayerEvent Receiver::*event) {
        return [self, event](Ref<VideoPlayer> p) {
            if (self)
                ((*self).*event).Invoke(p);
        };
    };
    // Errors and ready frames need handlers of their own, because one callback feeds two events:
    // the full one first, then the one without the player.
    _attached.push_back(target->errorReceived().Subscribe([self](Ref<VideoPlayer> p, std::string message) {
        if (!self)
            return;
        self->_OnError.Invoke(p, message);
        self->_OnErrorMessage.Invoke(message);
    }));
    _attached.push_back(target->frameDropped().Subscribe(relay(&Receiver::_OnFrameDropped)));
    _attached.push_back(target->frameReady().Subscribe([self](Ref<VideoPlayer> p, std::int64_t frame) {
        if (!self)
            return;
        self->_OnFrameReady.Invoke(p, frame);
        self->_OnFrameReadyFrameOnly.Invoke(frame);
    }));
    _attached.push_back(target->loopPointReached().Subscribe(relay(&Receiver::_OnLoopReached)));
    _attached.push_back(target->prepareCompleted().Subscribe(relay(&Receiver::_OnPrepared)));
    _attached.push_back(target->seekCompleted().Subscribe(relay(&Receiver::_OnSeek)));
    _attached.push_back(target->started().Subscribe(relay(&Receiver::_OnStarted)));
}

void Receiver::DeregisterEvents() {
    _attached.clear();
}

void Receiver::OnEnable() {
    // Setting the stored player again runs the same detach and attach path; with no player set,
    // nothing is attached.
    SetVideoPlayer(_videoPlayer);
}

void Receiver::OnDisable() {
    DeregisterEvents();
}

void Receiver::OnValidate() {
    // Looks on the same object only when no player is set, so an explicit choice is kept.
    if (!_videoPlayer)
        _videoPlayer = GetComponent<VideoPlayer>();
}

} // namespace Kestrov::Utilities::EngineCompEx

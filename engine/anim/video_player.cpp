#include "engine/anim/video_player.h"

#include "engine/reflect/type_builder.h"

namespace engine {

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& type) {
    type.Base<Behaviour>().Field("_url", &VideoPlayer::_url);
}

// Starting raises started at once: there is no preparation to wait for headless.
void VideoPlayer::Play() {
    if (_playing)
        return;
    _playing = true;
    _started.Invoke(Ref<VideoPlayer>(this));
}

} // namespace engine

/*
 * Plays named animations on numbered tracks. SetAnimation replaces what a track plays,
 * AddAnimation links an entry behind the last one, and Update moves each current entry's time
 * forward, following those links. While tracks change, events are only recorded in _pending; Drain
 * calls the listeners once the tracks are consistent again. That is why the calls that change a
 * current entry end with Drain, and why a listener can call back into the state.
 */
#include "engine/anim/animation_state.h"

#include "engine/base/error.h"
#include "engine/reflect/type_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void SkeletonAnimationClip::Reflect(TypeBuilder<SkeletonAnimationClip>& type) {
    type.Field("name", &SkeletonAnimationClip::name).Field("duration", &SkeletonAnimationClip::duration);
}

// With a duration of 0.5, a looping entry at track time 1.25 gives 0.25, and at exactly 1.0 it
// gives 0. A zero duration returns early, so fmod does not divide by it.
float TrackEntry::animationTime() const noexcept {
    if (_duration <= 0.0f) return 0.0f;
    if (_loop) return std::fmod(_trackTime, _duration);
    return std::min(_trackTime, _duration);
}

AnimationState::AnimationState(std::vector<SkeletonAnimationClip> animations) : _animations(std::move(animations)) {}

void AnimationState::SetAnimations(std::vector<SkeletonAnimationClip> animations) {
    _animations = std::move(animations);
}

bool AnimationState::HasAnimation(std::string_view name) const noexcept {
    return std::any_of(_animations.begin(), _animations.end(),
                       [&](const SkeletonAnimationClip& clip) { return clip.name == name; });
}

void AnimationState::CheckTrack(int trackIndex) const {
    if (trackIndex < 0) throw ArgumentOutOfRangeError("trackIndex");
}

// Takes the first clip of that name. It throws before the callers touch a track, so a bad name
// leaves what is playing unchanged.
std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int trackIndex, std::string_view animationName,
                                                      bool loop) const {
    for (const SkeletonAnimationClip& clip : _animations) {
        if (clip.name != animationName) continue;
        auto entry = std::make_shared<TrackEntry>();
        entry->_trackIndex = trackIndex;
        entry->_name = clip.name;
        // Bad durations from data play as zero-length animations rather than stall a track.
        entry->_duration = std::isfinite(clip.duration) && clip.duration > 0.0f ? clip.duration : 0.0f;
        entry->_loop = loop;
        return entry;
    }
    throw ArgumentError("Animation not found: " + std::string(animationName), "animationName");
}

void AnimationState::Queue(EventKind kind, const std::shared_ptr<TrackEntry>& entry) {
    _pending.push_back({kind, entry});
}

void AnimationState::Drain() {
    // A call made from a listener stops here; its events are already in _pending, and the outer
    // loop raises them.
    if (_draining) return;
    _draining = true;
    // The guard also runs when a listener throws. Otherwise _draining would stay true and no later
    // event would be raised; events still waiting at that point are dropped.
    struct Guard {
        AnimationState& state;
        ~Guard() {
            state._pending.clear();
            state._draining = false;
        }
    } guard{*this};
    // Listeners may change the state and so queue more; index, since the list grows.
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        // A copy, because a listener may grow the list and move its elements; the shared pointer
        // in it also keeps the entry alive through both calls.
        const Pending pending = _pending[i];
        TrackEntry& entry = *pending.entry;
        switch (pending.kind) {
        case EventKind::Start:
            Start.Invoke(entry);
            entry.Start.Invoke(entry);
            break;
        case EventKind::Complete:
            Complete.Invoke(entry);
            entry.Complete.Invoke(entry);
            break;
        case EventKind::End:
            End.Invoke(entry);
            entry.End.Invoke(entry);
            break;
        }
    }
}

void AnimationState::EndTrack(Track& track) {
    std::shared_ptr<TrackEntry> entry = std::exchange(track.current, nullptr);
    if (!entry) return;
    entry->_status = TrackEntry::Status::Ended;
    Queue(EventKind::End, entry);
    // Queued entries never started, so they end without events.
    for (auto queued = entry->_next; queued; queued = queued->_next) queued->_status = TrackEntry::Status::Ended;
}

void AnimationState::MakeCurrent(Track& track, std::shared_ptr<TrackEntry> entry) {
    entry->_status = TrackEntry::Status::Current;
    track.current = entry;
    Queue(EventKind::Start, entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
    CheckTrack(trackIndex);
    std::shared_ptr<TrackEntry> entry = MakeEntry(trackIndex, animationName, loop);
    Track& track = _tracks[trackIndex];
    EndTrack(track);
    MakeCurrent(track, entry);
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int trackIndex, std::string_view animationName, bool loop,
                                                         float delay) {
    CheckTrack(trackIndex);
    if (!std::isfinite(delay)) throw ArgumentOutOfRangeError("delay");
    std::shared_ptr<TrackEntry> entry = MakeEntry(trackIndex, animationName, loop);
    Track& track = _tracks[trackIndex];
    if (!track.current) {
        entry->_delay = std::max(delay, 0.0f);
        MakeCurrent(track, entry);
        Drain();
        return entry;
    }
    TrackEntry* last = track.current.get();
    while (last->_next) last = last->_next.get();
    float end = last->_duration;
    if (last->IsCurrent() && last->_loop && last->_duration > 0.0f) {
        // Rounds the played time up to whole loops: 0.75 s of a 0.5 s loop is 1.5 loops, so ceil
        // gives 2 and the end is 1.0 s. The max gives a loop still at time 0 one full pass.
        end = last->_duration * std::max(1.0f, std::ceil(last->_trackTime / last->_duration));
    }
    // This can lie before the time already played, as when a one-shot finished a while ago; the
    // next update then switches.
    entry->_startAt = std::max(end + delay, 0.0f);
    last->_next = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    CheckTrack(trackIndex);
    const auto it = _tracks.find(trackIndex);
    return it == _tracks.end() ? nullptr : it->second.current;
}

void AnimationState::ClearTrack(int trackIndex) {
    CheckTrack(trackIndex);
    const auto it = _tracks.find(trackIndex);
    if (it == _tracks.end()) return;
    EndTrack(it->second);
    // Erased before Drain, so a listener finds the track empty and may start a new entry on it.
    _tracks.erase(it);
    Drain();
}

void AnimationState::ClearTracks() {
    for (auto& [index, track] : _tracks) EndTrack(track);
    _tracks.clear();
    Drain();
}

void AnimationState::SetTimeScale(float value) {
    if (!std::isfinite(value)) throw ArgumentOutOfRangeError("value");
    _timeScale = value;
}

void AnimationState::Update(float deltaTime) {
    if (!std::isfinite(deltaTime)) throw ArgumentOutOfRangeError("deltaTime");
    const float scaled = std::max(deltaTime * _timeScale, 0.0f);
    for (auto& [index, track] : _tracks) AdvanceTrack(track, scaled);
    Drain();
}

void AnimationState::AdvanceTrack(Track& track, float deltaTime) {
    std::shared_ptr<TrackEntry> entry = track.current;
    if (!entry) return;
    float remaining = deltaTime;
    if (entry->_delay > 0.0f) {
        // With a delay of 0.5 s, an update of 0.25 leaves 0.25 to wait; a following one of 0.5
        // uses that up and plays 0.25.
        const float used = std::min(entry->_delay, remaining);
        entry->_delay -= used;
        remaining -= used;
        if (entry->_delay > 0.0f) return;
    }
    const auto completes = [](const TrackEntry& e, float before) {
        const float d = e._duration;
        if (d <= 0.0f) return !e._completedOnce;
        // Going from 0.25 to 1.25 s in a 0.5 s loop raises the loop count from 0 to 2, which still
        // gives one Complete.
        if (e._loop) return std::floor(e._trackTime / d) > std::floor(before / d);
        return before < d && e._trackTime >= d;
    };
    for (;;) {
        const float before = entry->_trackTime;
        const std::shared_ptr<TrackEntry> next = entry->_next;
        const bool switches = next && before + remaining >= next->_startAt;
        // From time 0 with a switch at 1.5, an update of 2.0 plays 1.5 here and hands on 0.5. An
        // overdue switch takes a step of 0 and hands on everything.
        const float step = switches ? std::max(next->_startAt - before, 0.0f) : remaining;
        entry->_trackTime = before + step;
        if (completes(*entry, before)) {
            entry->_completedOnce = true;
            Queue(EventKind::Complete, entry);
        }
        if (!switches) return;
        remaining -= step;
        entry->_status = TrackEntry::Status::Ended;
        Queue(EventKind::End, entry);
        MakeCurrent(track, next);
        entry = next;
    }
}

} // namespace engine

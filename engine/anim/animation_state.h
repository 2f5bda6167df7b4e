#pragma once
// AnimationState: the tracks of a skeletal 2D animation. Each track plays one entry at a time and
// queues the entries added behind it; SkeletonAnimation advances it with the frame's time.
//
// Choices:
// - Entries are shared: the state and its callers both hold them, so an entry that ended can still
//   be read. An entry is current, queued or ended.
// - An entry added with AddAnimation starts `delay` seconds after the entry before it ends: a
//   one-shot ends at its duration, a looping entry at the end of the loop it is in when the new entry
//   is added (at the first loop's end when it is itself still queued). A negative delay starts that
//   much earlier, but never before the entry before it starts. Added to an empty track, the entry
//   becomes current at once and its time starts after `delay`.
// - A frame that passes a switch point carries the rest of its time into the next entry.
// - Complete fires when an entry's time reaches its duration (for a looping entry, at each loop's
//   end; at most once per update); a zero-length animation completes on its first update. A one-shot
//   that completed with nothing queued stays current, holding its last pose, as the runtime does.
// - Events (Start, Complete, End) are queued while the state changes and raised when the call that
//   made them returns, state-wide first, then on the entry. A listener may change the state; what
//   that raises follows in the same drain.
// - Track indices are 0 or more (ArgumentOutOfRangeError("trackIndex")); an animation name the
//   skeleton lacks is ArgumentError("animationName"); a delay or time that is not finite is
//   ArgumentOutOfRangeError.

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One animation of a skeleton: its name and its length in seconds.
struct SkeletonAnimationClip {
    std::string name;
    float duration = 0.0f;

    static void Reflect(TypeBuilder<SkeletonAnimationClip>& type);
};

class TrackEntry {
public:
    int trackIndex() const noexcept { return _trackIndex; }
    const std::string& animationName() const noexcept { return _name; }
    float duration() const noexcept { return _duration; }
    bool loop() const noexcept { return _loop; }
    void SetLoop(bool value) noexcept { _loop = value; }
    // Seconds still to wait before the entry's time runs (current entries added to an empty track).
    float delay() const noexcept { return _delay; }
    // Seconds this entry has played.
    float trackTime() const noexcept { return _trackTime; }
    // The time within the animation: wraps for a looping entry, holds at the duration for a one-shot.
    float animationTime() const noexcept;
    bool IsComplete() const noexcept { return _trackTime >= _duration; }
    bool IsCurrent() const noexcept { return _status == Status::Current; }
    bool IsEnded() const noexcept { return _status == Status::Ended; }
    // The entry queued behind this one, if any.
    std::shared_ptr<TrackEntry> next() const { return _next; }

    Event<TrackEntry&> Start;
    Event<TrackEntry&> Complete;
    Event<TrackEntry&> End;

private:
    friend class AnimationState;
    enum class Status { Queued, Current, Ended };

    int _trackIndex = 0;
    std::string _name;
    float _duration = 0.0f;
    bool _loop = false;
    float _delay = 0.0f;
    float _trackTime = 0.0f;
    // Queued: the previous entry's track time at which this one takes over.
    float _startAt = 0.0f;
    bool _completedOnce = false;
    Status _status = Status::Queued;
    std::shared_ptr<TrackEntry> _next;
};

class AnimationState {
public:
    AnimationState() = default;
    explicit AnimationState(std::vector<SkeletonAnimationClip> animations);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // The skeleton's animations; entries already made keep their names and durations.
    void SetAnimations(std::vector<SkeletonAnimationClip> animations);
    const std::vector<SkeletonAnimationClip>& animations() const noexcept { return _animations; }
    bool HasAnimation(std::string_view name) const noexcept;

    // Replaces what plays on the track (and what was queued there); the new entry starts at once.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    // Queues behind the last entry of the track (see the header comment for `delay`).
    std::shared_ptr<TrackEntry> AddAnimation(int trackIndex, std::string_view animationName, bool loop, float delay);
    // The current entry of the track, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
    void ClearTrack(int trackIndex);
    void ClearTracks();

    // Advances every track by `deltaTime` x timeScale seconds (negative counts as 0).
    void Update(float deltaTime);
    float timeScale() const noexcept { return _timeScale; }
    void SetTimeScale(float value);

    Event<TrackEntry&> Start;
    Event<TrackEntry&> Complete;
    Event<TrackEntry&> End;

private:
    enum class EventKind { Start, Complete, End };
    struct Pending {
        EventKind kind;
        std::shared_ptr<TrackEntry> entry;
    };
    struct Track {
        std::shared_ptr<TrackEntry> current;
    };

    std::shared_ptr<TrackEntry> MakeEntry(int trackIndex, std::string_view animationName, bool loop) const;
    void CheckTrack(int trackIndex) const;
    void EndTrack(Track& track);
    void MakeCurrent(Track& track, std::shared_ptr<TrackEntry> entry);
    void AdvanceTrack(Track& track, float deltaTime);
    void Queue(EventKind kind, const std::shared_ptr<TrackEntry>& entry);
    void Drain();

    std::vector<SkeletonAnimationClip> _animations;
    std::map<int, Track> _tracks;
    std::vector<Pending> _pending;
    float _timeScale = 1.0f;
    bool _draining = false;
};

} // namespace engine

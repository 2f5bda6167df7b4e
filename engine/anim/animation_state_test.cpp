/*
 * Exercises AnimationState with three short clips, moving time by hand through Update and checking
 * which entry is current, how far it has played and which events were raised. The fixture listens
 * on the state itself, so one log holds the events of all tracks in the order they were raised.
 * Clip lengths and steps are binary fractions, so the switch points are hit exactly.
 */
#include "engine/anim/animation_state.h"

#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// The framework builds a new fixture for each test, so the state and the log start fresh.
class AnimationStateTest : public ::testing::Test {
protected:
    AnimationStateTest() : _state({{"intro", 1.0f}, {"idle", 0.5f}, {"outro", 0.25f}}) {
        _state.Start.AddListener([this](TrackEntry& e) { _events.push_back("Start " + e.animationName()); });
        _state.Complete.AddListener([this](TrackEntry& e) { _events.push_back("Complete " + e.animationName()); });
        _state.End.AddListener([this](TrackEntry& e) { _events.push_back("End " + e.animationName()); });
    }

    std::string CurrentName(int track = 0) const {
        auto entry = _state.GetCurrent(track);
        return entry ? entry->animationName() : std::string();
    }

    AnimationState _state;
    std::vector<std::string> _events;
};

// intro (1 s, once), then idle (0.5 s, looping) 0.5 s after intro ends, then outro 0.25 s after the
// end of idle's first loop.
TEST_F(AnimationStateTest, QueuedEntriesStartTheirDelayAfterThePreviousOneEnds) {
    _state.SetAnimation(0, "intro", false);
    _state.AddAnimation(0, "idle", true, 0.5f);
    _state.AddAnimation(0, "outro", false, 0.25f);
    struct Step {
        float dt;
        const char* current;
        float trackTime;
    };
    // idle takes over at 1.0 + 0.5 = 1.5 s of intro, and outro at 0.5 + 0.25 = 0.75 s of idle. The
    // third step therefore ends 0.25 s into idle, and the fourth lands exactly on outro's start.
    const Step steps[] = {
        {1.0f, "intro", 1.0f},  {0.25f, "intro", 1.25f}, {0.5f, "idle", 0.25f},
        {0.5f, "outro", 0.0f},  {0.25f, "outro", 0.25f}, {1.0f, "outro", 1.25f},
    };
    float elapsed = 0.0f;
    for (const Step& step : steps) {
        elapsed += step.dt;
        SCOPED_TRACE(elapsed);
        _state.Update(step.dt);
        EXPECT_EQ(CurrentName(), step.current);
        EXPECT_FLOAT_EQ(_state.GetCurrent(0)->trackTime(), step.trackTime);
    }
    // outro plays on to 1.25 s but, being a one-shot, completes once.
    const std::vector<std::string> expected = {"Start intro", "Complete intro", "End intro",     "Start idle",
                                               "Complete idle", "End idle",     "Start outro", "Complete outro"};
    EXPECT_EQ(_events, expected);
}

TEST_F(AnimationStateTest, OneLongFrameCarriesItsTimeIntoTheNextEntry) {
    _state.SetAnimation(0, "intro", false);
    auto idle = _state.AddAnimation(0, "idle", true, 0.5f);
    // intro uses 1.5 s up to the switch point, which leaves 0.5 s for idle.
    _state.Update(2.0f);
    EXPECT_EQ(_state.GetCurrent(0), idle);
    EXPECT_FLOAT_EQ(idle->trackTime(), 0.5f);
}

TEST_F(AnimationStateTest, AddedBehindALoopItStartsAtTheEndOfTheRunningLoop) {
    _state.SetAnimation(0, "idle", true);
    _state.Update(0.75f); // in idle's second loop
    // The running loop ends at 1.0 s, so outro starts there. The updates reach 0.875 s, still in
    // idle, and then 1.125 s, which is 0.125 s into outro.
    auto outro = _state.AddAnimation(0, "outro", false, 0.0f);
    _state.Update(0.125f);
    EXPECT_EQ(CurrentName(), "idle");
    _state.Update(0.25f);
    EXPECT_EQ(_state.GetCurrent(0), outro);
    EXPECT_FLOAT_EQ(outro->trackTime(), 0.125f);
}

TEST_F(AnimationStateTest, AddedToAnEmptyTrackItIsCurrentAndWaitsItsDelay) {
    auto idle = _state.AddAnimation(1, "idle", true, 0.5f);
    EXPECT_EQ(_state.GetCurrent(1), idle);
    EXPECT_EQ(_state.GetCurrent(0), nullptr);
    _state.Update(0.25f);
    EXPECT_FLOAT_EQ(idle->trackTime(), 0.0f);
    // Only 0.25 s of the delay is left, so the other 0.25 s plays.
    _state.Update(0.5f);
    EXPECT_FLOAT_EQ(idle->trackTime(), 0.25f);
}

TEST_F(AnimationStateTest, SetAnimationAndClearTracksEndWhatPlaysAndDropTheQueue) {
    auto intro = _state.SetAnimation(0, "intro", false);
    auto queued = _state.AddAnimation(0, "idle", true, 0.0f);
    auto outro = _state.SetAnimation(0, "outro", false);
    EXPECT_TRUE(intro->IsEnded());
    EXPECT_TRUE(queued->IsEnded());
    EXPECT_TRUE(outro->IsCurrent());
    _state.Update(5.0f);
    EXPECT_EQ(_state.GetCurrent(0), outro); // a finished one-shot holds its last pose

    _state.ClearTracks();
    EXPECT_EQ(_state.GetCurrent(0), nullptr);
    EXPECT_TRUE(outro->IsEnded());
    // idle appears nowhere in the list, because it was dropped from the queue before it started.
    const std::vector<std::string> expected = {"Start intro", "End intro", "Start outro", "Complete outro",
                                               "End outro"};
    EXPECT_EQ(_events, expected);
}

TEST_F(AnimationStateTest, ListenerMaySetTheNextAnimationOnCompletion) {
    auto intro = _state.SetAnimation(0, "intro", false);
    intro->Complete.AddListener([this](TrackEntry&) { _state.SetAnimation(0, "idle", true); });
    _state.Update(1.0f);
    // The listener runs after the update has moved the tracks, so idle has not played any time
    // yet.
    EXPECT_EQ(CurrentName(), "idle");
    EXPECT_FLOAT_EQ(_state.GetCurrent(0)->trackTime(), 0.0f);
}

TEST_F(AnimationStateTest, BadArgumentsChangeNothing) {
    _state.SetAnimation(0, "intro", false);
    EXPECT_THROW(_state.SetAnimation(-1, "intro", false), ArgumentOutOfRangeError);
    try {
        _state.SetAnimation(0, "missing", false);
        ADD_FAILURE() << "no error for a missing animation";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.ParamName(), "animationName");
    }
    EXPECT_THROW(_state.AddAnimation(0, "idle", true, std::numeric_limits<float>::infinity()),
                 ArgumentOutOfRangeError);
    // Name and delay are checked before the track is touched, so intro plays on with nothing
    // queued behind it.
    EXPECT_EQ(CurrentName(), "intro");
    EXPECT_EQ(_state.GetCurrent(0)->next(), nullptr);
}

} // namespace
} // namespace engine

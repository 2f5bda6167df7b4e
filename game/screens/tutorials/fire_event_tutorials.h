#pragma once
// The fire event's hint steps: FireExtinguishTutorial moves the hand from a visible extinguisher to
// a visible fire, half a real second apart; ScrollScreenTutorial swings the hand across the view
// while no such pair is in sight, to show that the view scrolls. FireEventHints owns one of each
// for an event; InstallFireEventHints gives every fire event created afterwards its own.
//
// Choices:
// - Without a main camera the scroll hint waits a frame before it looks again.
// - The routines never touch their step after starting: the event owns the steps and may be
//   destroyed while the idle-hint runner still resumes a routine.

#include "game/screens/tutorials/tutorial_actions.h"
#include "game/store_day/events/fire_event.h"

namespace Velmont::Stockvale {

class FireExtinguishTutorial : public TutorialActions {
public:
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
};

class ScrollScreenTutorial : public TutorialActions {
public:
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
};

class FireEventHints : public IFireEventHints {
public:
    TutorialActions* FireExtinguishTutorial() override { return &_extinguish; }
    TutorialActions* ScrollScreenTutorial() override { return &_scroll; }

private:
    Stockvale::FireExtinguishTutorial _extinguish;
    Stockvale::ScrollScreenTutorial _scroll;
};

void InstallFireEventHints();

} // namespace Velmont::Stockvale

#pragma once
// The game manager's static state that game-state code built before the manager reads: the one
// player record of the run and whether the progress and settings have been loaded. The game manager
// owns this state (its GlobalPlayerData and IsInitialized read it here) and is the only writer of
// the flag; everything else reads.
//
// Choices:
// - The record is created on first use and stays the same object for the whole run: loading lays
//   data over it, so references to it never dangle.
// - ResetForTesting (also registered with engine::StaticResets on first use) gives the record its
//   creation defaults again, in place, and clears the flag.

namespace Velmont {
class PlayerData;
}

namespace Velmont::Stockvale {

class GameManagerGlobals {
public:
    GameManagerGlobals() = delete;

    static PlayerData& GlobalPlayerData();
    static bool IsInitialized();
    // For the game manager's initialisation (and tests).
    static void SetInitialized(bool value);

    static void ResetForTesting();
};

} // namespace Velmont::Stockvale

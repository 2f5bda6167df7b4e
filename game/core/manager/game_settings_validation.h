#pragma once
// The settings asset's repair pass on a player record (GameSettings.ValidatePlayerData), run after
// every load: null shelves dropped, one shelf of level 1 when none is left, the default record's
// goods records added where the player has none of those goods, the default shelves' goods placed
// when nothing stands on a shelf, stored dates out of the calendar clamped into it (a warning each),
// and the offline-reward claim time set when missing.
//
// Choice (fixed fault): a missing goods record is added as a deep copy of the default record's
// one. Adding the default's object itself made the player's record and the asset share it, so play
// (levels, stock, power-ups) rewrote the configured defaults, and every later load, version step and
// repair handed those changed defaults on. Nothing relied on the sharing.

namespace Velmont {
class PlayerData;
}

namespace Velmont::Stockvale {

class GameSettings;

// Nothing for a null record.
void ValidatePlayerData(const GameSettings& settings, PlayerData* record);

} // namespace Velmont::Stockvale

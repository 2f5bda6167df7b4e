/*
 * Hands out one fixed list of strings by constant reference. The list is built on the first call
 * and shared by later callers, who can compare names, count and order position by position.
 * Nothing here reads or writes a save, so the list has to be edited by hand whenever the stored
 * keys change.
 */
#pragma once
// The save file's top-level keys in the order the file format fixes; shared by the record's and the
// file's tests so that both check against one list.

#include <string>
#include <vector>

namespace Velmont::testdata {

// Being inline, the function can be included by several test files and still refers to one list in
// the whole program. The reference stays valid until the program ends, so a caller may keep it or
// iterators into it.
inline const std::vector<std::string>& SaveFileTopLevelKeys() {
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialisation. Positions carry meaning: "_playerDataVersion" is index 0 and
    // "_doubleDiceCount" index 28, and a key inserted between them shifts the ones after it.
    static const std::vector<std::string> keys = {"_playerDataVersion",
                                                  "_playTime",
                                                  "_sessionCount",
                                                  "_tutorialLevel",
                                                  "_currentPlayerLevel",
                                                  "_listItemsData",
                                                  "_listShelfs",
                                                  "_timeLostALife",
                                                  "_latestProfits",
                                                  "_listBasicResource",
                                                  "_metaProgression",
                                                  "_isLanguageChosen",
                                                  "_currentLanguage",
                                                  "_timeUntilNoInfiniteLives",
                                                  "_timeUntilNoInfiniteVacuum",
                                                  "_timeUntilNoInfiniteFreezeCount",
                                                  "_timeUntilNoInfiniteHammerCount",
                                                  "_lastClaimOfflineReward",
                                                  "_listUnlockedStuffs",
                                                  "_listUnlockedTutorial",
                                                  "_currentSeason",
                                                  "_listBattlePassSeasons",
                                                  "_unlockBattlePassTutorial",
                                                  "_unlockMetaTutorial",
                                                  "_unclaimedUpgradeHouseCount",
                                                  "_currentMetaLevel",
                                                  "_currentMetaScene",
                                                  "_listUnlockedMetaPart",
                                                  "_doubleDiceCount"};
    return keys;
}

} // namespace Velmont::testdata

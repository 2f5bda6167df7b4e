#pragma once
// Enumerations shared by the game's subsystems, stored as their integer values (saved data and scene
// data hold the numbers, so the values below never change).

#include "engine/reflect/enum_info.h"

namespace engine {
class TypeRegistry;
}

namespace Velmont {

// State of the current level.
ENGINE_ENUM(GameState, NotStarted = 0, Started = 1, Paused = 2, Win = 3, Lose = 4, Finished = 5, Interrupted = 6)

// Keys of the saved resource amounts. Coin is the game's money.
ENGINE_ENUM(PlayerDataResources, None = 0, Coin = 1, LivesCount = 2, TimeUntilNextLife = 3, FreezeCount = 4,
            HammerCount = 5, SolverCount = 6, CurrentLevel = 7, InfiniteLivesMinutes = 8, LivesTime = 9,
            MetaCurrency = 10, BattlePassCurrency = 11, Streak = 12, BattlePassLevel = 13,
            BattlePassCurrencyOverMaxCurrency = 14, OfflineCoinProfit = 15, StageProfit = 16, StageTimePlayed = 17)

ENGINE_ENUM(PaymentType, None = 0, Bill = 1, Card = 2)
ENGINE_ENUM(BagType, None = 0, Plastic = 1, PaperBag = 2)
ENGINE_ENUM(CharacterMood, None = 0, Happy = 1, Sad = 2)
ENGINE_ENUM(ItemPowerUpType, None = 0, ItemOfTheDay = 1, DoublePrice = 2)
ENGINE_ENUM(ElementStatus, Normal = 0, Highlighted = 1, Available = 2, NotAvailable = 3)
ENGINE_ENUM(NeedsState, None = 0, Done = 1, Failed = 2)
// Flags: a need's kind; combinations are stored as their integer.
ENGINE_ENUM(CustomerNeedsType, None = 0, OutOfStockItem = 1, OverpricedItem = 2, BuyingAdditionalItem = 4, BagType = 8)
// Stored in the save record; the game does not run a language choice.
ENGINE_ENUM(GameLanguage, English = 0, Chinese = 1, Japanese = 2, German = 3)

constexpr CustomerNeedsType operator|(CustomerNeedsType a, CustomerNeedsType b) noexcept {
    return static_cast<CustomerNeedsType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CustomerNeedsType operator&(CustomerNeedsType a, CustomerNeedsType b) noexcept {
    return static_cast<CustomerNeedsType>(static_cast<int>(a) & static_cast<int>(b));
}

// Registers the enumerations above under their own names.
void RegisterGameEnums(engine::TypeRegistry& registry);

} // namespace Velmont

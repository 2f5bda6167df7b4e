// The save record (PlayerData) read from any text the way the game loads a save: the settings' default
// record first, the file laid over it (a failure is the game's "cannot load" path), then the settings'
// repair pass. A save that loads must also write and load again to the same record, and the record's
// accessors must answer on it.

#include "engine/base/date_time.h"
#include "game/core/config/game_settings.h"
#include "game/core/manager/game_settings_validation.h"
#include "game/core/save/player_data.h"
#include "game/core/save/player_data_utils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_game_types.h"

namespace {

using Velmont::PlayerData;
using Velmont::Stockvale::GameSettings;

std::unique_ptr<GameSettings> g_settings;

void ReadEverything(PlayerData& record) {
    (void)record.TimeLostALife();
    (void)record.TimeUntilNoInifiniteLives();
    (void)record.TimeUntilNoInifiniteVacuum();
    (void)record.TimeUntilNoInfiniteFreezeCount();
    (void)record.TimeUntilNoInfiniteHammerCount();
    (void)record.LastClaimOfflineReward();
    (void)record.FinalPlayerLevel();
    (void)record.LivesCount();
    (void)record.MetaCurrency();
    (void)record.BattlePassCurrency();
    (void)record.ItemsCount();
    (void)record.ListAllItems();
    (void)record.AverageItemLevels();
    (void)record.ItemTypeHasStockCount();
    (void)Velmont::PlayerDataUtils::TimeUntilNextLives(&record, 1800.0);
    (void)Velmont::PlayerDataUtils::GetLifeRecoverCount(&record, 1800.0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tillstorm_fuzz::RegisterGameTypes();
    g_settings = tillstorm_fuzz::MakeAsset<GameSettings>(tillstorm_fuzz::ShippedAssetFile("config/GameSettings.json"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlayerData record;
    g_settings->DefaultPlayerData().CopyTo(&record);
    try {
        record.FromJson(text);
    } catch (const std::exception&) {
        return 0; // the game logs it, keeps the file aside and starts from the defaults
    }
    Velmont::Stockvale::ValidatePlayerData(*g_settings, &record);

    const std::string saved = record.ToJson();
    PlayerData reloaded;
    try {
        reloaded.FromJson(saved);
    } catch (const std::exception&) {
        std::abort(); // a save we wrote ourselves no longer loads
    }
    if (reloaded.ToJson() != saved)
        std::abort();
    ReadEverything(record);
    return 0;
}

#pragma once
// Test fixture of the game manager's economy and demand rules: the configuration assets' world, a
// clock standing still at kNowTicks in UTC, a settings asset and goods catalogue owned by the test,
// a manager using them, and a new save record for every test. Also the engine generator's draws,
// set one at a time.

#include "engine/base/clock.h"
#include "engine/base/date_time.h"
#include "engine/base/random.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/serial/record_json.h"
#include "game/core/config/config_test_fixture.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data_utils.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velmont::Stockvale::testing {

// 2024-01-15 12:00:00, local = UTC.
inline constexpr std::int64_t kRulesNowTicks = 638'409'168'000'000'000;

// The engine generator's next raw draw becomes `raw`: with s0 = 0 an xorshift128 step gives
// s3 ^ (s3 >> 19), and s3 = raw ^ (raw >> 19) inverts that.
inline void SetNextRawDraw(std::uint32_t raw) {
    engine::Random::SetState({0u, 0x9E3779B9u, 0x7F4A7C15u, raw ^ (raw >> 19)});
}

// A raw draw whose Value() is k / (2^23 - 1).
constexpr std::uint32_t ValueStep(std::uint32_t k) {
    return k << 9;
}

class GameManagerRulesTest : public Velmont::testing::ConfigAssetTest {
protected:
    void SetUp() override {
        ConfigAssetTest::SetUp();
        _zone = std::make_unique<engine::ScopedTimeZoneForTesting>("UTC0");
        engine::Clock::SetForTesting(kRulesNowTicks);
        _settings = engine::Object::New<GameSettings>();
        _catalogue = engine::Object::New<GoodsItemAssetDatabase>();
        _settings->SetItemRenderDatabase(engine::Ref<GoodsItemAssetDatabase>(_catalogue.get()));
        _manager = engine::SceneObject::Create("Manager")->AddComponent<GameManager>();
        _manager->SetGameSettingsAsset(engine::Ref<GameSettings>(_settings.get()));
        // Whatever the manager's start-up laid over the record, each test starts from a new one.
        Record() = PlayerData();
    }

    void TearDown() override {
        ConfigAssetTest::TearDown();
        _zone.reset();
    }

    static PlayerData& Record() { return GameManager::GlobalPlayerData(); }

    void OverlaySettings(const std::string& json) {
        engine::ReadRecordJsonOverlay(engine::TypeRegistry::Global().Get<GameSettings>(), _settings.get(), json);
    }
    void RemoveSettings() { _manager->SetGameSettingsAsset(engine::Ref<GameSettings>()); }

    static void SetFinalLevel(std::int32_t level) {
        Record().SetTutorialLevel(0);
        Record().SetCurrentPlayerLevel(level);
    }
    static double Coins() {
        return PlayerDataUtils::GetResourceAsDouble(&Record(), PlayerDataResources::Coin).value_or(-1.0);
    }

    std::unique_ptr<GameSettings> _settings;
    std::unique_ptr<GoodsItemAssetDatabase> _catalogue;
    engine::Ref<GameManager> _manager;

private:
    std::unique_ptr<engine::ScopedTimeZoneForTesting> _zone;
};

} // namespace Velmont::Stockvale::testing

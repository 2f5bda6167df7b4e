#pragma once
// Test fixture of the game manager: a fresh world with every type of the game's libraries
// registered, a content folder with one locale (so the localisation tables become ready), a data
// folder of its own as the save folder, a clock standing still, and a settings asset owned by the
// test whose default record holds two goods on one shelf.

#include "engine/scene/ref.h"
#include "engine/testing/world_fixture.h"
#include "game/core/common/game_enums.h"
#include "game/core/config/game_settings.h"
#include "game/core/manager/game_level_hooks.h"
#include "game/core/manager/game_manager.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Velmont::Stockvale::testing {

// A level controller double: raises the state-changed event as a level does.
class FakeLevel : public engine::Behaviour, public IGameLevel {
public:
    GameState CurrentGameState() const override { return _state; }
    std::int32_t CustomerBuyerCount() const override { return 0; }
    void StopGame() override;
    // Changes the state and raises the event (level, previous, new).
    void SetState(GameState state);
    int StopCount() const noexcept { return _stops; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GameState _state = GameState::NotStarted;
    int _stops = 0;
};

class GameManagerTest : public engine::testing::WorldFixture {
protected:
    // 2024-01-15 12:00:00 UTC.
    static constexpr std::int64_t kNowTicks = 638'409'168'000'000'000;

    void SetUp() override;
    void TearDown() override;
    void RegisterTypes(engine::TypeRegistry& registry) override;

    GameSettings& Settings() { return *_settings; }
    engine::Ref<GameSettings> SettingsRef() { return engine::Ref<GameSettings>(_settings.get()); }
    // A level database set on the settings asset (made on first use).
    Stockvale::GameLevelConfigDatabase& LevelDatabase();

    // A manager on a new scene object, enabled with the settings asset already set (as scene data
    // would give it).
    engine::Ref<GameManager> AddManager(const std::string& name = "GameManager");
    // AddManager, then frames until the initialisation has finished.
    engine::Ref<GameManager> AddManagerAndInitialize();
    // Frames (at most ~10 s) until the condition holds; false when it never did.
    template <class Condition>
    bool StepUntil(Condition condition, double dt = kDefaultDt) {
        for (int frame = 0; frame < 1000; ++frame) {
            if (condition())
                return true;
            Step(dt);
        }
        return condition();
    }

    std::filesystem::path SaveFolder() const { return dataFolder() / "data"; }
    std::filesystem::path SavePath() const { return SaveFolder() / "TillstormSave"; }
    std::filesystem::path SettingsPath() const { return SaveFolder() / "TillstormSettings"; }
    void WriteSave(const std::string& text) const;
    void WriteSettings(const std::string& text) const;
    std::optional<std::string> ReadSave() const;
    std::optional<std::string> ReadSettings() const;

private:
    std::unique_ptr<GameSettings> _settings;
    std::unique_ptr<Stockvale::GameLevelConfigDatabase> _levels;
};

} // namespace Velmont::Stockvale::testing

/*
 * Gives each test a world with known culture, time, content and save paths, and offers helpers
 * that create a manager and exchange save files with it. SetUp creates the settings object that
 * the manager and level database helpers depend on, so they work only after it. The level double
 * never touches the fixture: it publishes itself and its state changes through the static
 * GameLevelHooks. The fixture owns the settings and the database, while the world sees them
 * through Ref handles, which fixes the order of teardown.
 */
#include "game/core/manager/game_manager_test_fixture.h"

#include "engine/assets/content_root.h"
#include "engine/audio/audio_types.h"
#include "engine/base/clock.h"
#include "engine/base/culture.h"
#include "engine/base/file_io.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/serial/record_json.h"
#include "engine/services/data_folder.h"
#include "engine/services/localization.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "game/core/config/game_level_config_database.h"
#include "game/core/game_core_types.h"

namespace Velmont::Stockvale::testing {

// Every call is counted, but only a started level changes state. Two calls on a started level give
// a stop count of 2 and a single Started to Interrupted event.
void FakeLevel::StopGame() {
    ++_stops;
    if (_state == GameState::Started)
        SetState(GameState::Interrupted);
}

// The new state is stored before the event goes out, so a listener that asks the level for its
// state sees the new one. Setting the current state again still raises the event, with equal
// previous and new values.
void FakeLevel::SetState(GameState state) {
    const GameState from = _state;
    _state = state;
    GameLevelHooks::OnGameStateChanged.Invoke(engine::Ref<IGameLevel>(this), from, state);
}

void FakeLevel::OnEnable() {
    GameLevelHooks::SetInstance(engine::Ref<IGameLevel>(this));
}

void FakeLevel::OnDisable() {
    GameLevelHooks::SetInstance({});
}

void GameManagerTest::SetUp() {
    WorldFixture::SetUp();
    engine::Culture::SetCurrentForTesting(engine::Culture::Invariant());
    engine::Clock::SetForTesting(kNowTicks);
    const std::filesystem::path content = dataFolder() / "content";
    // The folder must exist before the locale file is written into it.
    engine::CreateDirectories(content / "localization");
    engine::WriteWholeFileAtomic(content / "localization" / "locales.json",
                                 R"({"default": "en", "locales": [{"code": "en", "name": "English"}]})");
    engine::ContentRoot::SetPath(content);
    // This only sets the path; the folder itself is made by the first WriteSave or WriteSettings.
    engine::DataFolder::SetPathForTesting(SaveFolder());
    GameSettings::Init();

    _settings = engine::Object::New<GameSettings>();
    // Both goods appear in the goods list and on the shelf, so the defaults can supply a missing
    // goods record as well as fill empty shelves.
    engine::ReadRecordJsonOverlay(engine::TypeRegistry::Global().Get<GameSettings>(), _settings.get(), R"({
        "_defaultPlayerData": {
            "_playerDataVersion": 2,
            "_listItemsData": [
                {"_item": {"_itemType": "milk", "_itemLevel": 1}, "_level": 1},
                {"_item": {"_itemType": "bread", "_itemLevel": 1}, "_level": 1}],
            "_listShelfs": [{"_level": 2, "_items": [
                {"_itemType": "milk", "_itemLevel": 1}, {"_itemType": "bread", "_itemLevel": 1}]}]
        }
    })");
}

// The world ends first, because its objects may still hold references to the settings. The
// settings then go before the level database they refer to.
void GameManagerTest::TearDown() {
    EndWorld();
    _settings.reset();
    _levels.reset();
    engine::ContentRoot::ResetForTesting();
    engine::DataFolder::ResetForTesting();
    WorldFixture::TearDown();
}

void GameManagerTest::RegisterTypes(engine::TypeRegistry& registry) {
    WorldFixture::RegisterTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAudioTypes(registry);
    engine::RegisterLocalizationTypes(registry);
    Kestrov::RegisterFoundationTypes(registry);
    RegisterGameCoreTypes(registry);
}

Stockvale::GameLevelConfigDatabase& GameManagerTest::LevelDatabase() {
    if (_levels == nullptr) {
        _levels = engine::Object::New<Stockvale::GameLevelConfigDatabase>();
        _settings->SetGameLevelConfigDatabase(engine::Ref<Stockvale::GameLevelConfigDatabase>(_levels.get()));
    }
    return *_levels;
}

engine::Ref<GameManager> GameManagerTest::AddManager(const std::string& name) {
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create(name);
    // Kept inactive so that the manager is not enabled before its settings are set.
    object->SetActive(false);
    engine::Ref<GameManager> manager = object->AddComponent<GameManager>();
    manager->SetGameSettingsAsset(SettingsRef());
    object->SetActive(true);
    return manager;
}

engine::Ref<GameManager> GameManagerTest::AddManagerAndInitialize() {
    engine::Ref<GameManager> manager = AddManager();
    // Both flags are tested, so a manager that is initialised but still busy does not end the
    // wait. A timeout records a test failure and the manager is still returned.
    EXPECT_TRUE(StepUntil([] { return GameManager::IsInitialized() && !GameManager::IsInitializing(); }));
    return manager;
}

// The text is written as given, so a test can also store a malformed save.
void GameManagerTest::WriteSave(const std::string& text) const {
    engine::CreateDirectories(SaveFolder());
    engine::WriteWholeFileAtomic(SavePath(), text);
}

void GameManagerTest::WriteSettings(const std::string& text) const {
    engine::CreateDirectories(SaveFolder());
    engine::WriteWholeFileAtomic(SettingsPath(), text);
}

std::optional<std::string> GameManagerTest::ReadSave() const {
    return engine::ReadWholeFile(SavePath());
}

std::optional<std::string> GameManagerTest::ReadSettings() const {
    return engine::ReadWholeFile(SettingsPath());
}

} // namespace Velmont::Stockvale::testing

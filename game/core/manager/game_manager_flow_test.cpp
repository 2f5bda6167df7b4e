// Start-up, scene flow, the per-frame work, the level end, the save moments and the tutorial
// bookkeeping of the game manager, in a world with scenes built in code.

#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/serial/record_json.h"
#include "engine/services/localization.h"
#include "game/core/audio/audio_manager.h"
#include "game/core/config/game_level_config_database.h"
#include "game/core/config/level_reward.h"
#include "game/core/manager/game_manager.h"
#include "game/core/manager/game_manager_hooks.h"
#include "game/core/manager/game_manager_test_fixture.h"
#include "game/core/manager/preloader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Velmont::Stockvale {
namespace {

using Json = nlohmann::ordered_json;
using testing::FakeLevel;

// Stands in for the settings panel. A test flips `shown` directly and the manager reads it through
// `GameManagerHooks`, so no real panel is needed.
class FakePanel : public engine::Behaviour, public ISettingsPanel {
public:
    bool IsShown() const override { return shown; }
    bool shown = false;
};

// Stands in for the tutorial hint. An empty `scale` means that no hint asks for a time scale,
// which is different from a hint that asks for 0.
class FakeRunner : public engine::Behaviour, public ITutorialTimeScale {
public:
    std::optional<float> TargetTimeScale() const override { return scale; }
    std::optional<float> scale;
};

// Keeps the identifiers in the order they arrive, so a test can tell "was reported as shown" apart
// from "really reached the queue".
class FakeQueue : public engine::Behaviour, public IPictureTutorialQueue {
public:
    void ShowTutorial(std::string_view guid) override { shown.emplace_back(guid); }
    std::vector<std::string> shown;
};

// Creates a scene object with a single component and returns the component, through which the
// object can still be reached.
template <class T>
engine::Ref<T> AddObjectWith(const std::string& name) {
    return engine::SceneObject::Create(name)->AddComponent<T>();
}

class GameManagerFlowTest : public testing::GameManagerTest {
protected:
    // The base set-up runs first, then the listener notes every scene load by name. Start-up loads
    // are noted too, so a test that counts its own loads clears `loads` first.
    void SetUp() override {
        GameManagerTest::SetUp();
        engine::SceneManager::sceneLoaded.AddListener(
            [this](engine::Scene scene, engine::LoadSceneMode) { loads.push_back(scene.name()); });
    }

    // The build list: "Boot" (preloader and manager), then the named scenes, each with a manager;
    // "Gameplay" also holds a level double.
    void AddScenes(const std::vector<std::string>& names = {"Main Menu", "Gameplay"}) {
        // The builders run later, at each scene load, when this function has long returned. They
        // therefore hold their own copy of the settings reference.
        const engine::Ref<GameSettings> settings = SettingsRef();
        // Captures `this` so that `preloaderWait` is read when the scene is built, not when it is
        // registered. One registration can then serve several waits.
        engine::SceneManager::AddSceneBuilder("Boot", [this, settings](engine::Scene) {
            engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("Boot");
            object->AddComponent<Preloader>()->SetWaitTime(preloaderWait);
            object->AddComponent<GameManager>()->SetGameSettingsAsset(settings);
        });
        for (const std::string& name : names) {
            // `name` is captured by value because the list it comes from may be a temporary
            // default argument that is gone when the builder runs.
            engine::SceneManager::AddSceneBuilder(name, [name, settings](engine::Scene) {
                engine::SceneObject::Create(name + " Manager")
                    ->AddComponent<GameManager>()
                    ->SetGameSettingsAsset(settings);
                // Only the store day has a level, so `Level()` has a double to return just while
                // that scene is in use.
                if (name == "Gameplay")
                    engine::SceneObject::Create("Level")->AddComponent<FakeLevel>();
            });
        }
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
    // Looks the double up through the hook on each call. A reload destroys the old level, so a
    // reference kept from before it must not be used for the new day.
    static engine::Ref<FakeLevel> Level() { return GameLevelHooks::Instance().As<FakeLevel>(); }

    // Changes the live settings record in place, so a test names just the fields it needs. Call it
    // before the step that reads them.
    void OverlaySettings(const std::string& json) {
        engine::ReadRecordJsonOverlay(engine::TypeRegistry::Global().Get<GameSettings>(), &Settings(), json);
    }

    // The lines of the manager's loading, in order.
    std::vector<std::string> LoadingLines() {
        std::vector<std::string> lines;
        for (const engine::LogEntry& entry : log().Entries()) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test. It accepts the tag with or without a space after it.
            if (entry.text.rfind("[GameManager]", 0) == 0)
                lines.push_back(entry.text);
        }
        return lines;
    }

    // Takes effect at the next load of "Boot"; changing it does nothing to a preloader that has
    // already been built.
    float preloaderWait = Preloader::kDefaultWaitTime;
    std::vector<std::string> loads;
};

// --- Start-up ---

TEST_F(GameManagerFlowTest, FirstStartLoadsDefaultsWaitsSixSecondsThenOpensTheStoreDay) {
    AddScenes();
    engine::SceneManager::LoadScene("Boot");
    // Checked without stepping a frame: both files are looked for within the scene load itself.
    // The texts are compared exactly, including the space that only the first one has after the
    // tag.
    EXPECT_EQ(LoadingLines(), (std::vector<std::string>{"[GameManager] No Game Data to load",
                                                        "[GameManager]No Settings Data to load"}));
    EXPECT_TRUE(GameManager::IsInitialized());
    EXPECT_TRUE(GameManager::IsInitializing()) << "the localisation tables are not ready in the same frame";

    // The two runs bracket the wait: 5.9 s is still short of six seconds, and 5.9 + 0.2 = 6.1 s is
    // past it.
    Run(5.9);
    EXPECT_FALSE(GameManager::IsInitializing());
    EXPECT_FALSE(GameManager::IsLoadingScene()) << "the preloader waits six seconds of real time";
    EXPECT_EQ(ActiveScene(), "Boot");
    Run(0.2);
    EXPECT_TRUE(GameManager::IsLoadingScene());

    ASSERT_TRUE(StepUntil([] { return !GameManager::IsLoadingScene(); }));
    EXPECT_EQ(ActiveScene(), "Gameplay") << "tutorial level 0: the menu is not open yet";
    EXPECT_EQ(loads, (std::vector<std::string>{"Boot", "Gameplay"}));
    EXPECT_FALSE(engine::FileExists(SavePath())) << "nothing is written before the first day ends";
    EXPECT_FALSE(engine::FileExists(SettingsPath()));
}

TEST_F(GameManagerFlowTest, StartUpOpensTheMainMenuWhenThePlayerMayReturnThere) {
    // The settings and both files must be in place before "Boot" loads, because that load reads
    // them at once.
    OverlaySettings(R"({"_backToMenuAtLevel": 1})");
    WriteSave(R"({"_playerDataVersion": 2, "_tutorialLevel": 2})");
    WriteSettings(R"({"_musicVolume": 0.5})");
    preloaderWait = 0.0f;
    AddScenes();
    engine::SceneManager::LoadScene("Boot");
    EXPECT_EQ(LoadingLines(),
              (std::vector<std::string>{"[GameManager]Loaded Game Data", "[GameManager]Loaded Settings Data"}));
    // Both conditions are needed. The loading flag is also false before the load begins, so
    // waiting for it alone would end while "Boot" is still active.
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Main Menu" && !GameManager::IsLoadingScene(); }));
    EXPECT_EQ(GameManager::GlobalPlayerData().TutorialLevel(), 2);
}

TEST_F(GameManagerFlowTest, PreloaderWaitsItsWaitTimeInRealSecondsANegativeOneAsZero) {
    struct Case {
        float wait;
        double expectedStart; // real seconds after the scene became active
    };
    // The negative wait is expected to start the load at 0 s, like a wait of zero, and not to be
    // refused.
    const Case cases[] = {{2.0f, 2.0}, {-3.0f, 0.0}, {0.5f, 0.5}};
    AddScenes();
    GameManager::SetTargetTimeScale(0.0f); // scaled time stands still; the wait must not
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        preloaderWait = c.wait;
        engine::SceneManager::LoadScene("Boot");
        // Taken after the load call returns, so the measured span begins with the new preloader
        // already built.
        const double start = engine::Time::realtimeSinceStartupAsDouble();
        ASSERT_TRUE(StepUntil([] { return GameManager::IsLoadingScene(); }));
        // The routine runs in the frame whose real clock first reaches the wait (plus the first frame).
        EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble() - start, c.expectedStart, 2.5 * kDefaultDt);
        // The load must be over before the next case. Otherwise the next wait for
        // `IsLoadingScene()` would be met by this load and measure nothing.
        ASSERT_TRUE(StepUntil([] { return !GameManager::IsLoadingScene(); }));
    }
}

TEST_F(GameManagerFlowTest, InitialisationWaitsForAManagerAndLoadsBeforeTheTablesAreReady) {
    // Starts the initialisation without waiting for its result. With no manager present it has no
    // settings to work from, so it stays pending over the following frames.
    GameManager::Initialize().Forget();
    Frames(5);
    EXPECT_TRUE(GameManager::IsInitializing());
    EXPECT_FALSE(GameManager::IsInitialized());
    EXPECT_TRUE(LoadingLines().empty());

    AddManager();
    Step();
    // Two separate flags: `IsInitialized()` turns true once the data is loaded, while
    // `IsInitializing()` stays true until the localisation tables are ready as well.
    EXPECT_TRUE(GameManager::IsInitialized());
    // One line for the game data and one for the settings make two. Four would mean that the new
    // manager had loaded a second time beside the waiting initialisation.
    EXPECT_EQ(LoadingLines().size(), 2u) << "loaded once, by the waiting initialisation";
    ASSERT_TRUE(StepUntil([] { return !GameManager::IsInitializing(); }));
    EXPECT_TRUE(engine::Localization::IsInitialized());

    GameManager::Initialize().Forget();
    EXPECT_FALSE(GameManager::IsInitializing()) << "initialised already: nothing to do";
    EXPECT_EQ(LoadingLines().size(), 2u);
}

// A save name that leads out of the save folder is reported as an error, on loading and on saving
// alike, but the game still starts with usable data.
TEST_F(GameManagerFlowTest, RefusedSaveNameIsAnUnreadableSaveNotAFailedStart) {
    OverlaySettings(R"({"_saveFileName": "../outside"})");
    AddManager();
    ASSERT_TRUE(StepUntil([] { return !GameManager::IsInitializing(); }));
    EXPECT_TRUE(GameManager::IsInitialized());
    // Exactly one error: the bad name concerns the save file only, and the settings still load
    // without complaint.
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Failed to load game: "));
    // Drops the loading error, so that the next check can only be met by the saving one.
    log().Clear();
    GameManager::SaveGame();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Failed to save game: "));
    // This is where "../outside" would end up if it were simply joined to the save folder.
    EXPECT_FALSE(std::filesystem::exists(SaveFolder().parent_path() / "outside"));
}

// --- Scene flow ---

TEST_F(GameManagerFlowTest, SceneLoadReportsProgressAndSwitchesOneSecondAfterItIsReady) {
    AddScenes();
    engine::SceneManager::LoadScene("Main Menu");
    ASSERT_TRUE(StepUntil([] { return !GameManager::IsInitializing(); }));
    // Held across the switch so that the test can see when the old scene's objects are destroyed.
    const engine::Ref<engine::SceneObject> menuManager = engine::SceneObject::Find("Main Menu Manager");

    GameManager::StartGame(true).Forget();
    EXPECT_TRUE(GameManager::IsLoadingScene());
    EXPECT_EQ(GameManager::LoadingProgress(), 0.0f);
    std::vector<float> seen;
    double readyAt = -1.0;
    // The limit of 500 frames ends the loop if the load never finishes; the checks after it then
    // fail instead of the test hanging.
    while (GameManager::IsLoadingScene() && seen.size() < 500) {
        Step();
        seen.push_back(GameManager::LoadingProgress());
        // Notes the first frame that reports full progress. The one-second delay is measured from
        // here, and -1 stands for "not seen yet".
        if (readyAt < 0.0 && GameManager::LoadingProgress() == 1.0f)
            readyAt = engine::Time::realtimeSinceStartupAsDouble();
        if (ActiveScene() != "Gameplay") {
            EXPECT_TRUE(menuManager.IsAlive()) << "the old scene stays until activation";
        } else {
            EXPECT_GE(engine::Time::realtimeSinceStartupAsDouble() - readyAt, 1.0);
        }
    }
    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_FALSE(menuManager.IsAlive());
    // Without this, a load that never reported full progress would leave -1 in place and the
    // timing below would compare against a meaningless start.
    ASSERT_GT(readyAt, 0.0);
    // Values from 0.9 up to just under 1 must not be reported: progress goes from below 0.9
    // straight to 1 when the scene is ready.
    for (float progress : seen)
        EXPECT_TRUE(progress < 0.9f || progress == 1.0f) << progress;
    // Polled every 100 ms after the switch is allowed: the end comes within a few frames of 1 s.
    EXPECT_LE(engine::Time::realtimeSinceStartupAsDouble() - readyAt, 1.0 + 0.1 + 3 * kDefaultDt);
}

TEST_F(GameManagerFlowTest, TwoStartGameCallsInOneFrameStartOneLoadAndStopTheDayTwice) {
    AddScenes();
    engine::SceneManager::LoadScene("Gameplay");
    ASSERT_TRUE(StepUntil([] { return !GameManager::IsInitializing(); }));
    const engine::Ref<FakeLevel> level = Level();
    // Only a day in progress can be interrupted, so the level is started before the calls that
    // should stop it.
    level->SetState(GameState::Started);
    loads.clear();

    GameManager::StartGame(true).Forget();
    GameManager::StartGame(true).Forget();
    // Read before any frame has passed: each call stops the day at once, even though the second
    // one finds a load under way and starts no other.
    EXPECT_EQ(level->StopCount(), 2);
    EXPECT_EQ(level->CurrentGameState(), GameState::Interrupted);
    ASSERT_TRUE(StepUntil([] { return !GameManager::IsLoadingScene(); }));
    EXPECT_EQ(loads, (std::vector<std::string>{"Gameplay"}));
}

TEST_F(GameManagerFlowTest, RestartReloadsTheActiveStoreDayOnlyWhenForced) {
    struct Case {
        bool forced;
        bool reloaded;
    };
    const Case cases[] = {{false, false}, {true, true}};
    AddScenes();
    engine::SceneManager::LoadScene("Gameplay");
    ASSERT_TRUE(StepUntil([] { return !GameManager::IsInitializing(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forced);
        // Fetched again for each case, and the stops are counted from the current number, because
        // the unforced case leaves the same level alive for the next one.
        const engine::Ref<FakeLevel> level = Level();
        const int stops = level->StopCount();
        loads.clear();
        GameManager::RestartGame(c.forced).Forget();
        EXPECT_EQ(level->StopCount(), stops + 1) << "the day is stopped either way";
        // In the unforced case no load starts, so this returns at once and the checks below see
        // the untouched scene.
        ASSERT_TRUE(StepUntil([] { return !GameManager::IsLoadingScene(); }));
        EXPECT_EQ(loads.size(), c.reloaded ? 1u : 0u);
        EXPECT_EQ(level.IsAlive(), !c.reloaded);
    }
}

TEST_F(GameManagerFlowTest, NextDayGoesThroughTheMainMenuOnceItIsOpen) {
    struct Case {
        const char* overlay;
        const char* next;
    };
    // Only the threshold differs between the cases. At 7 the menu is still closed and the next day
    // opens directly; at 1 the same call leads to the menu.
    const Case cases[] = {{R"({"_backToMenuAtLevel": 7})", "Gameplay"}, {R"({"_backToMenuAtLevel": 1})", "Main Menu"}};
    AddScenes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        OverlaySettings(c.overlay);
        // Each case begins on the store day again, since the previous one may have ended in
        // another scene. The load made here is cleared from `loads` before the call under test.
        engine::SceneManager::LoadScene("Gameplay");
        ASSERT_TRUE(StepUntil([] { return !GameManager::IsInitializing(); }));
        loads.clear();
        GameManager::StartGame(true).Forget();
        ASSERT_TRUE(StepUntil([] { return !GameManager::IsLoadingScene(); }));
        EXPECT_EQ(loads, (std::vector<std::string>{c.next}));
    }
}

TEST_F(GameManagerFlowTest, SceneNotInTheBuildListIsASilentNoOp) {
    // Opens the menu to the player, so that stopping the game aims for "Main Menu", the scene left
    // out of the list below.
    OverlaySettings(R"({"_backToMenuAtLevel": 1})");
    AddScenes({"Gameplay"});
    engine::SceneManager::LoadScene("Gameplay");
    ASSERT_TRUE(StepUntil([] { return !GameManager::IsInitializing(); }));
    loads.clear();
    log().Clear();
    GameManager::StopGame().Forget();
    EXPECT_FALSE(GameManager::IsLoadingScene());
    // Gives a load that starts late the chance to show up before the list is checked.
    Frames(10);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

// --- Every frame ---

TEST_F(GameManagerFlowTest, TimeScaleIsZeroWhileTheSettingsPanelIsShownElseTheTutorialsOrTheManagers) {
    AddManagerAndInitialize();
    const engine::Ref<FakePanel> panel = AddObjectWith<FakePanel>("Settings Panel");
    const engine::Ref<FakeRunner> runner = AddObjectWith<FakeRunner>("Hint Runner");
    struct Case {
        const char* name;
        bool hooked;
        bool shown;
        std::optional<float> runnerScale;
        float managerScale;
        float expected;
    };
    // Order matters: hooks are set from the first hooked case on and are not removed between
    // cases, so the unhooked cases come first. The rows show the priority: a visible panel gives
    // 0, else the hint's 0.5 wins over the manager's 0.25, else the manager's own value holds.
    const Case cases[] = {
        {"no hooks", false, true, 0.5f, 1.0f, 1.0f},
        {"manager's own scale", false, false, std::nullopt, 0.25f, 0.25f},
        {"panel hidden, no hint", true, false, std::nullopt, 0.25f, 0.25f},
        {"hint asks 0.5", true, false, 0.5f, 0.25f, 0.5f},
        {"panel opens during the hint", true, true, 0.5f, 0.25f, 0.0f},
        {"panel closes", true, false, 0.5f, 0.25f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hooked) {
            GameManagerHooks::SetSettingsPanel([panel] { return engine::Ref<ISettingsPanel>(panel); });
            GameManagerHooks::SetTutorialTimeScale([runner] { return engine::Ref<ITutorialTimeScale>(runner); });
        }
        panel->shown = c.shown;
        runner->scale = c.runnerScale;
        GameManager::SetTargetTimeScale(c.managerScale);
        // The scale reaches the engine in the per-frame work, so one frame must pass after the
        // inputs change.
        Step();
        EXPECT_EQ(engine::Time::timeScale(), c.expected);
    }
    EXPECT_THROW(GameManager::SetTargetTimeScale(-1.0f), engine::ArgumentOutOfRangeError);
}

TEST_F(GameManagerFlowTest, EveryFrameAddsRealTimeToPlayTimeAndPushesTheVolumes) {
    WriteSettings(R"({"_sfxVolume": 0.5, "_musicVolume": 0.25})");
    AddManagerAndInitialize();
    GameManager::SetTargetTimeScale(0.0f); // play time counts real time
    const double before = GameManager::GlobalPlayerData().PlayTime();
    Frames(10, 0.05);
    // The frame time is a float, and 0.05f is about 7.5e-10 above 0.05. Over ten frames that adds
    // up to 7.5e-9, far beyond the tolerance of 1e-12, so the expected value is built from the
    // float.
    EXPECT_NEAR(GameManager::GlobalPlayerData().PlayTime() - before, 10 * static_cast<double>(0.05f), 1e-12);
    EXPECT_EQ(AudioManager::MusicVolume(), 0.25f);
    // The effects volume is scaled by 0.72 on its way to the audio manager, so a setting of 0.5
    // arrives as 0.36. The music volume arrives unchanged.
    EXPECT_EQ(AudioManager::SFXVolume(), 0.5f * 0.72f);
}

// --- The level end ---

TEST_F(GameManagerFlowTest, FinishedDaysRaiseTheTutorialThenTheRegularLevelAndApplyTheirReward) {
    Stockvale::GameLevelConfigDatabase& levels = LevelDatabase();
    auto reward = [](std::int32_t level, const char* goods) {
        LevelReward row;
        row.LevelID = level;
        row.ListUnlockItems().push_back(GoodsItem(goods, 1));
        return row;
    };
    // Both lists have a row for each level from 0 to 6, with goods named after list and row. The
    // unlocked name therefore shows which row was applied, and a wrong list or an offset of one is
    // caught.
    for (std::int32_t level = 0; level <= 6; ++level) {
        levels.ListTutorialRewards().push_back(reward(level, ("tutorial" + std::to_string(level)).c_str()));
        levels.ListRewards().push_back(reward(level, ("level" + std::to_string(level)).c_str()));
    }
    AddManagerAndInitialize();
    const engine::Ref<FakeLevel> level = AddObjectWith<FakeLevel>("Level");

    struct Day {
        std::int32_t tutorialLevel;
        std::int32_t currentLevel;
        const char* reward;
    };
    // Tutorial map count 5: the day just finished is keyed by the count of days now completed.
    const Day days[] = {{1, 0, "tutorial1"}, {2, 0, "tutorial2"}, {3, 0, "tutorial3"},
                        {4, 0, "tutorial4"}, {5, 0, "level5"},    {5, 1, "level6"}};
    std::vector<std::string> unlocked;
    for (const Day& day : days) {
        SCOPED_TRACE(day.reward);
        // Each day has to pass through `Started` again, because a change from `Finished` to
        // `Finished` does not count as another day.
        level->SetState(GameState::Started);
        level->SetState(GameState::Finished);
        const PlayerData& record = GameManager::GlobalPlayerData();
        EXPECT_EQ(record.TutorialLevel(), day.tutorialLevel);
        EXPECT_EQ(record.CurrentPlayerLevel(), day.currentLevel);
        unlocked.push_back(day.reward);
        std::vector<std::string> have;
        for (const GoodsItem& goods : record.ListAllItems()) {
            // Milk and bread belong to the player from the beginning and are not rewards. They are
            // also the 2 in the item count of the file below.
            if (goods.ItemType() != "milk" && goods.ItemType() != "bread")
                have.push_back(goods.ItemType());
        }
        EXPECT_EQ(have, unlocked);
        // No frame is stepped in between: the file is written during the change to `Finished`,
        // with the level and the reward already in it.
        const Json file = Json::parse(ReadSave().value());
        EXPECT_EQ(file["_tutorialLevel"], day.tutorialLevel);
        EXPECT_EQ(file["_currentPlayerLevel"], day.currentLevel);
        EXPECT_EQ(file["_listItemsData"].size(), 2 + unlocked.size());
    }
}

TEST_F(GameManagerFlowTest, OnlyAFinishedOrWonDayRaisesTheLevelAndSaves) {
    struct Case {
        GameState from;
        GameState to;
        bool raises;
    };
    const Case cases[] = {
        {GameState::Started, GameState::Lose, false},      {GameState::Started, GameState::Interrupted, false},
        {GameState::Finished, GameState::Finished, false}, {GameState::NotStarted, GameState::Started, false},
        {GameState::Paused, GameState::Win, true},
    };
    AddManagerAndInitialize();
    const engine::Ref<FakeLevel> level = AddObjectWith<FakeLevel>("Level");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(static_cast<int>(c.to)));
        // Removing the file and resetting the level make each case stand alone: a file that exists
        // afterwards was written by this case, and a raised level reads 1.
        std::filesystem::remove(SavePath());
        GameManager::GlobalPlayerData().SetTutorialLevel(0);
        // Raises the event directly, so any pair of states can be tried, including a change to the
        // same state, whatever state the double is in.
        GameLevelHooks::OnGameStateChanged.Invoke(engine::Ref<IGameLevel>(level), c.from, c.to);
        EXPECT_EQ(GameManager::GlobalPlayerData().TutorialLevel(), c.raises ? 1 : 0);
        EXPECT_EQ(engine::FileExists(SavePath()), c.raises);
    }
}

// --- Save moments ---

TEST_F(GameManagerFlowTest, LosingFocusSavesBothFilesOutsideARunningDay) {
    struct Case {
        const char* name;
        GameState levelState;
        bool hasFocus;
        bool saved;
    };
    const Case cases[] = {
        {"on the main menu", GameState::NotStarted, false, true},
        {"in the middle of a day", GameState::Started, false, false},
        {"paused in a day", GameState::Paused, false, false},
        {"after the day", GameState::Finished, false, true},
        {"gaining focus", GameState::NotStarted, true, false},
    };
    AddManagerAndInitialize();
    const engine::Ref<FakeLevel> level = AddObjectWith<FakeLevel>("Level");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the files are removed, because reaching `Finished` saves by itself. In the
        // other order the "after the day" case would pass on the file left by the day's end.
        level->SetState(c.levelState);
        std::filesystem::remove(SavePath());
        std::filesystem::remove(SettingsPath());
        world().SetApplicationFocus(c.hasFocus);
        EXPECT_EQ(engine::FileExists(SavePath()), c.saved);
        EXPECT_EQ(engine::FileExists(SettingsPath()), c.saved);
    }
}

TEST_F(GameManagerFlowTest, QuittingSavesBothFilesOutsideARunningDay) {
    AddManagerAndInitialize();
    // Both values are changed in memory only, so finding them in the files shows that quitting
    // wrote the current data.
    GameManager::GlobalPlayerData().SetTutorialLevel(3);
    GameManager::GlobalSettingsData().SetMusicVolume(0.0f);
    log().Clear();
    world().Quit();
    EXPECT_EQ(Json::parse(ReadSave().value())["_tutorialLevel"], 3);
    EXPECT_EQ(Json::parse(ReadSettings().value())["_musicVolume"], 0);
}

TEST_F(GameManagerFlowTest, QuittingInTheMiddleOfADaySavesNothing) {
    AddManagerAndInitialize();
    // A started level is all it takes to hold the save back; compare the test above, where no
    // level exists.
    AddObjectWith<FakeLevel>("Level")->SetState(GameState::Started);
    world().Quit();
    EXPECT_FALSE(engine::FileExists(SavePath()));
    EXPECT_FALSE(engine::FileExists(SettingsPath()));
}

TEST_F(GameManagerFlowTest, SettingsInUseSurviveTheSceneChangeToTheNextManager) {
    WriteSettings(R"({"_sfxVolume": 0.5, "_musicVolume": 0.0})");
    AddScenes();
    engine::SceneManager::LoadScene("Main Menu");
    ASSERT_TRUE(StepUntil([] { return !GameManager::IsInitializing(); }));
    // The file still holds 0.0. Reading 0.3 in the next scene therefore proves that the new
    // manager took over the settings in use and did not read the file again.
    GameManager::GlobalSettingsData().SetMusicVolume(0.3f); // changed on the menu, not saved yet

    GameManager::StartGame(true).Forget();
    ASSERT_TRUE(StepUntil([] { return !GameManager::IsLoadingScene(); }));
    // Makes sure the checks below are answered by the new scene's manager and not by the one from
    // the menu.
    ASSERT_EQ(GameManager::Instance()->sceneObject().name(), "Gameplay Manager");
    EXPECT_EQ(GameManager::GlobalSettingsData().MusicVolume(), 0.3f);
    EXPECT_EQ(GameManager::GlobalSettingsData().SFXVolume(), 0.5f);
    Step();
    EXPECT_EQ(AudioManager::MusicVolume(), 0.3f);

    world().SetApplicationFocus(false);
    const Json file = Json::parse(ReadSettings().value());
    // JSON numbers are read as doubles, and the double 0.3 differs from 0.3f. Converting to float
    // first makes the exact comparison valid.
    EXPECT_EQ(file["_musicVolume"].get<float>(), 0.3f);
    EXPECT_EQ(file["_sfxVolume"].get<float>(), 0.5f);
}

// --- Tutorial bookkeeping ---

TEST_F(GameManagerFlowTest, ShowTutorialQueuesEachIdentifierOnceUnlessForced) {
    AddManagerAndInitialize();
    const std::string guid = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    // The identifier is recorded even though nothing can display it, which is why the unforced
    // call below returns false after the queue has been added.
    EXPECT_TRUE(GameManager::ShowTutorial(guid)) << "no queue: still shown";
    const engine::Ref<FakeQueue> queue = AddObjectWith<FakeQueue>("Tutorials");
    GameManagerHooks::SetPictureTutorialQueue([queue] { return engine::Ref<IPictureTutorialQueue>(queue); });

    EXPECT_FALSE(GameManager::ShowTutorial(""));
    EXPECT_FALSE(GameManager::ShowTutorial(guid));
    EXPECT_TRUE(GameManager::ShowTutorial(guid, true));
    const std::string other = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"; // letter case counts
    EXPECT_TRUE(GameManager::ShowTutorial(other));
    // The first `guid` here comes from the forced call, as the earlier one had no queue to go to.
    // Forcing shows it again but does not record it twice, so both lists end up equal.
    EXPECT_EQ(queue->shown, (std::vector<std::string>{guid, other}));
    EXPECT_EQ(GameManager::GlobalPlayerData().ListUnlockedTutorial(), (std::vector<std::string>{guid, other}));
    EXPECT_FALSE(engine::FileExists(SavePath())) << "nothing is saved";
}

} // namespace
} // namespace Velmont::Stockvale

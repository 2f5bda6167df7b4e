/*
 * Drives the manager frame by frame against templates and settings rows that the fixture builds,
 * from queueing through loading and display to closing. Both of its events are recorded in
 * vectors, so the tests check the order and number of calls as well as the final state. The cases
 * cover a full run of three screens, a queue that outlives a scene load, and tutorials that have
 * nothing to show.
 */
#include "engine/assets/asset_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/config/tutorial_info.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/screens_test_fixture.h"
#include "game/screens/tutorials/tutorial_ui_manager.h"
#include "game/store_day/level/store_day_screen_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;

constexpr const char* kThreeScreens = "0a1b2c3d-0000-4000-8000-000000000001";
constexpr const char* kNoScreens = "0a1b2c3d-0000-4000-8000-000000000002";
constexpr const char* kBrokenFirst = "0a1b2c3d-0000-4000-8000-000000000003";

// The rows and templates are in place before a test creates a manager, because the manager looks
// them up only when it takes an identifier.
class TutorialUIManagerTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        for (const char* key : {"tutorials/one", "tutorials/two", "tutorials/three"}) {
            // The key is captured by value because the builder can run after the loop variable is
            // gone; the pointer stays valid since it points to a string literal.
            engine::AssetStore::Main().AddTemplate(key, [key] {
                Ref<engine::SceneObject> root = engine::SceneObject::CreateTemplate(std::string("Screen ") + key);
                // A scale other than 1 makes it visible whether the shown instance keeps its
                // template's scale.
                root->transform().SetLocalScale(engine::Vector3(2, 2, 2));
                return root;
            });
        }
        AddRow(kThreeScreens, {"tutorials/one", "tutorials/two", "tutorials/three"});
        AddRow(kNoScreens, {});
        // No template is added under "tutorials/none", so the first screen of this row fails to
        // load and the second has to take its place.
        AddRow(kBrokenFirst, {"tutorials/none", "tutorials/two"});
    }
    void AddRow(const std::string& guid, const std::vector<std::string>& screens) {
        TutorialInfo row;
        row.SetGUID(guid);
        for (const std::string& key : screens)
            row.ListTutorialObject().emplace_back(key);
        Settings().ListTutorials().push_back(row);
    }
    Ref<TutorialUIManager> MakeManager(float displayTime) {
        Ref<engine::SceneObject> object = engine::SceneObject::Create("Tutorials");
        // The object stays inactive while it is wired, so enabling and Start happen with the
        // display time, backdrop and listeners already set, and the first event is recorded too.
        object->SetActive(false);
        Ref<TutorialUIManager> manager = object->AddComponent<TutorialUIManager>();
        manager->SetDestroyAssetTimeOut(displayTime);
        Ref<engine::SceneObject> backdrop = engine::SceneObject::Create("Backdrop");
        manager->SetUITutorialControl(backdrop->AddComponent<UIBase>());
        manager->OnAllowToClick().OnEvent.AddListener([this](bool value) { allow.push_back(value); });
        manager->OnTutorialShown().OnEvent.AddListener([this](bool value) { shown.push_back(value); });
        object->SetActive(true);
        return manager;
    }
    // Gives an empty string when no screen is up, so a comparison fails instead of dereferencing a
    // dead reference.
    static std::string ShownName(const TutorialUIManager& manager) {
        return manager.CurrentTutorialObject().IsAlive() ? manager.CurrentTutorialObject()->sceneObject().name() : "";
    }

    // Event values in the order they arrive. They pile up over the whole test unless cleared, so a
    // test clears them where it wants to see one phase alone.
    std::vector<bool> allow;
    std::vector<bool> shown;
};

TEST_F(TutorialUIManagerTest, ScreensShowInTurnAndCloseOnlyAfterTheirDisplayTime) {
    AddManagerAndInitialize();
    SetTimeScale(0.0f); // display times run on real time
    const Ref<TutorialUIManager> manager = MakeManager(1.0f);
    Step();
    // Start raises this single false before any tutorial is queued.
    EXPECT_EQ(allow, (std::vector<bool>{false}));
    allow.clear();

    TutorialUIManager::ShowTutorial(kThreeScreens);
    TutorialUIManager::ShowTutorial(kThreeScreens);
    EXPECT_EQ(TutorialUIManager::ListWillDisplayTutorials().size(), 1u) << "queued once";
    EXPECT_FALSE(TutorialUIManager::IsShowingTutorial()) << "waiting in the queue does not count";

    Step();
    EXPECT_TRUE(TutorialUIManager::IsShowingTutorial()) << "from the frame the screens are taken, also while loading";
    EXPECT_TRUE(StoreDayScreenHooks::IsShowingPictureTutorial());
    EXPECT_TRUE(manager->UITutorialControl()->IsShown());
    std::vector<std::string> seen;
    // Each round begins without a live screen and ends with a close, so the wait at the top proves
    // that the manager moves on by itself.
    for (int screen = 0; screen < 3; ++screen) {
        ASSERT_TRUE(StepUntil([&] { return manager->CurrentTutorialObject().IsAlive(); }));
        seen.push_back(ShownName(*manager));
        EXPECT_EQ(manager->CurrentTutorialObject()->parent(), &manager->transform());
        EXPECT_EQ(manager->CurrentTutorialObject()->localScale(), engine::Vector3(2, 2, 2));
        // The one entry is the false raised by the showing; the permission has to wait for the
        // countdown.
        EXPECT_EQ(allow, (std::vector<bool>{false}));
        // Half a second is short of the 1 second display time, so the close is refused. The 0.6
        // seconds run below bring the total to 1.1, past the limit.
        Run(0.5);
        manager->DestroyTutorial();
        EXPECT_TRUE(manager->CurrentTutorialObject().IsAlive()) << "closing before the display time does nothing";
        Run(0.6);
        EXPECT_EQ(allow, (std::vector<bool>{false, true}));
        allow.clear();
        manager->DestroyTutorial();
        EXPECT_FALSE(manager->CurrentTutorialObject().IsAlive());
        // Closing raises its own false. It is cleared afterwards so that the next round's check
        // sees only the false of the next showing.
        EXPECT_EQ(allow, (std::vector<bool>{false}));
        allow.clear();
        // After screens 0 and 1 there are references left, which keeps the manager busy; after
        // screen 2 the list is empty and no screen is alive.
        EXPECT_EQ(TutorialUIManager::IsShowingTutorial(), screen < 2);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Screen tutorials/one(Clone)", "Screen tutorials/two(Clone)",
                                              "Screen tutorials/three(Clone)"}));
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false}));
    // The backdrop is switched in Update, so it needs one more frame after the last close.
    Step();
    EXPECT_FALSE(manager->UITutorialControl()->IsShown());

    // Queued again after it was taken: shown again.
    TutorialUIManager::ShowTutorial(kThreeScreens);
    ASSERT_TRUE(StepUntil([&] { return manager->CurrentTutorialObject().IsAlive(); }));
    EXPECT_EQ(ShownName(*manager), "Screen tutorials/one(Clone)");
}

// A tutorial recorded as seen while no manager is in the scene is not lost: it waits in the queue,
// through a scene load, and the next scene's manager shows it.
TEST_F(TutorialUIManagerTest, SeenWithoutAManagerIsShownByTheNextScenesManager) {
    AddManagerAndInitialize();
    // The test means something only if no manager is there to drain the queue.
    ASSERT_FALSE(TutorialUIManager::Instance());
    // The game manager records the tutorial as shown and queues it through the hook, which needs
    // no manager in the scene.
    EXPECT_TRUE(GameManager::ShowTutorial(kThreeScreens));
    EXPECT_TRUE(GameManager::HasTutorialShown(kThreeScreens));
    Frames(5);
    EXPECT_EQ(TutorialUIManager::ListWillDisplayTutorials(), (std::vector<std::string>{kThreeScreens}));

    engine::SceneManager::AddSceneBuilder("Next", [this](engine::Scene) { AddManager(); }); // each scene has its own
    engine::SceneManager::LoadScene("Next");
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "Next"; }));
    // The queue is static, so the load leaves it alone, and the new scene has no tutorial manager
    // yet.
    EXPECT_EQ(TutorialUIManager::ListWillDisplayTutorials(), (std::vector<std::string>{kThreeScreens}));
    const Ref<TutorialUIManager> manager = MakeManager(0.0f);
    ASSERT_TRUE(StepUntil([&] { return manager->CurrentTutorialObject().IsAlive(); }));
    EXPECT_EQ(ShownName(*manager), "Screen tutorials/one(Clone)");
    // The game manager refuses because the identifier is recorded as shown; the queue itself keeps
    // no such record and would take it again.
    EXPECT_FALSE(GameManager::ShowTutorial(kThreeScreens)) << "seen once";
}

TEST_F(TutorialUIManagerTest, EmptyOrBrokenTutorialsDoNotHoldTheGameAndNoDisplayTimeAllowsTheCloseAtOnce) {
    AddManagerAndInitialize();
    // Queued by the game manager while no manager is in the scene.
    EXPECT_TRUE(GameManager::ShowTutorial(kNoScreens));
    EXPECT_EQ(TutorialUIManager::ListWillDisplayTutorials(), (std::vector<std::string>{kNoScreens}));
    const Ref<TutorialUIManager> manager = MakeManager(0.0f);
    // One frame uses up the identifier, and with no screens behind it the manager never becomes
    // busy.
    Step();
    EXPECT_TRUE(TutorialUIManager::ListWillDisplayTutorials().empty());
    EXPECT_FALSE(TutorialUIManager::IsShowingTutorial());
    // Drops what Start raised, so the comparison below holds only the events of the screen that
    // shows.
    allow.clear();

    // The first screen's template does not exist: skipped, the second shows.
    TutorialUIManager::ShowTutorial(kBrokenFirst);
    ASSERT_TRUE(StepUntil([&] { return manager->CurrentTutorialObject().IsAlive(); }));
    EXPECT_EQ(ShownName(*manager), "Screen tutorials/two(Clone)");
    // The false comes from the showing and the true follows at once, as the countdown starts at 0.
    // The skipped screen adds no entry, because a failed load raises no event.
    EXPECT_EQ(allow, (std::vector<bool>{false, true})) << "the close is allowed from the first frame";
    // Needs no waiting: with a display time of 0 the countdown does not block the close.
    manager->DestroyTutorial();
    EXPECT_FALSE(TutorialUIManager::IsShowingTutorial());

    TutorialUIManager::ShowTutorial("ffffffff-0000-4000-8000-000000000000");
    Step();
    EXPECT_TRUE(TutorialUIManager::ListWillDisplayTutorials().empty()) << "an identifier without a row is dropped";
    EXPECT_FALSE(TutorialUIManager::IsShowingTutorial());
}

} // namespace
} // namespace Velmont::Stockvale::testing

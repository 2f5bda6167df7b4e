/*
 * Loads small builder-made scenes and checks when each stage of a load becomes visible. Probe
 * components write their callbacks to one global list, and the tests compare it, the operation's
 * state and the active scene after stepping frames by hand. Async requests need a Step to move on,
 * while LoadScene, called here outside a frame, has finished when it returns.
 */
#include "engine/runtime/load_hooks.h"
#include "engine/runtime/task.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Global because the builders create the probes and the tests never hold them; SetUp clears it for
// each test.
std::vector<std::string> g_events;

class Probe : public Behaviour {
protected:
    // Recorded so that a validation call during a load would appear as an extra entry and fail the
    // comparison.
    void OnValidate() override { g_events.push_back(name() + ".OnValidate"); }
    void Awake() override {
        // True in Gameplay only if both roots already exist when the first one awakes. A scene
        // with one root logs a plain ".Awake".
        const bool whole = SceneManager::GetActiveScene().rootCount() == 2;
        g_events.push_back(name() + ".Awake" + (whole ? " (scene complete)" : ""));
    }
    void Start() override { g_events.push_back(name() + ".Start"); }
    void OnDestroy() override { g_events.push_back(name() + ".OnDestroy"); }
};

class SceneManagerTest : public testing::WorldFixture {
protected:
    // The order fixes the build indices: Main Menu is 0 and Gameplay is 1. Adding the same names
    // for each test works only if the build list was emptied in between, since duplicates throw.
    void SetUp() override {
        WorldFixture::SetUp();
        g_events.clear();
        SceneManager::AddSceneBuilder("Main Menu", [](Scene) { SceneObject::Create("Menu"); });
        SceneManager::AddSceneBuilder("Gameplay", [](Scene) {
            SceneObject::Create("First")->AddComponent<Probe>();
            SceneObject::Create("Second")->AddComponent<Probe>();
        });
    }
};

TEST_F(SceneManagerTest, AnAsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    Ref<SceneObject> old = SceneObject::Create("Old");
    old->AddComponent<Probe>();
    Ref<SceneObject> kept = SceneObject::Create("Kept");
    Object::DontDestroyOnLoad(kept);
    int completed = 0;
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded.AddListener([&](Scene scene, LoadSceneMode) { loaded.push_back(scene.name()); });

    AsyncOperation op = SceneManager::LoadSceneAsync("Gameplay");
    ASSERT_TRUE(op.IsSet());
    // Set before the first Step; otherwise that Step would read and activate the scene in one go.
    op.SetAllowSceneActivation(false);
    op.completed().AddListener([&](const AsyncOperation&) { ++completed; });
    EXPECT_EQ(op.progress(), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    // Further frames change nothing while the load is held: the old scene lives on and no object
    // of the new one exists.
    Frames(3);
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    EXPECT_FALSE(op.isDone());
    EXPECT_TRUE(old.IsAlive());
    EXPECT_FALSE(SceneObject::Find("First").IsSet());

    op.SetAllowSceneActivation(true);
    // Drops what the old probe logged while the load was held, so the list below covers only the
    // activation frame.
    g_events.clear();
    Step();
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(old.IsAlive()) << "the old scene is unloaded";
    EXPECT_TRUE(kept.IsAlive()) << "objects kept across loads survive";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Gameplay");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Gameplay"}));
    // The old object's OnDestroy; then the new scene: awoken once all of it exists and started before
    // the frame's LateUpdate. The editor's validation hook has no place in play.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Old.OnDestroy", "First.Awake (scene complete)",
                                                  "Second.Awake (scene complete)", "First.Start", "Second.Start"}));
}

TEST_F(SceneManagerTest, AnUnknownSceneIsLoggedAndChangesNothing) {
    const Scene before = SceneManager::GetActiveScene();
    AsyncOperation op = SceneManager::LoadSceneAsync("Bonus Level");
    EXPECT_FALSE(op.IsSet());
    // The build list has two entries, so 7 is out of range. Both overloads fail the same way, with
    // an unset operation and nothing queued.
    EXPECT_FALSE(SceneManager::LoadSceneAsync(7).IsSet());
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene(), before);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Bonus Level"));
}

TEST_F(SceneManagerTest, ASecondRequestWaitsForTheFirst) {
    AsyncOperation first = SceneManager::LoadSceneAsync("Main Menu");
    AsyncOperation second = SceneManager::LoadSceneAsync("Gameplay");
    // Both requests date from the same frame, yet one Step finishes only the first: Advance
    // activates one load and then stamps the next with the current frame, which holds it until the
    // following Step.
    Step();
    EXPECT_TRUE(first.isDone());
    EXPECT_EQ(second.progress(), 0.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main Menu");
    Step();
    EXPECT_TRUE(second.isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Gameplay");
    EXPECT_FALSE(SceneObject::Find("Menu").IsSet());
    // Main Menu was unloaded by the second load, and the scene for kept objects is not counted, so
    // one remains.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, LoadHooksRunAroundTheFirstLoadOnly) {
    std::vector<std::string> hooks;
    // The name after "before: " is blank because the untitled starting scene is still active when
    // this hook runs.
    LoadHooks::Register(LoadStage::BeforeFirstScene,
                        [&] { hooks.push_back("before: " + SceneManager::GetActiveScene().name()); });
    LoadHooks::Register(LoadStage::AfterFirstScene, [&] {
        hooks.push_back("after: " + SceneManager::GetActiveScene().name() + ", " + std::to_string(g_events.size()));
    });
    SceneManager::LoadScene("Gameplay");
    // A second load must add nothing, so the list keeps its two entries.
    SceneManager::LoadScene("Main Menu");
    // After activation (two Awakes), before any Start.
    EXPECT_EQ(hooks, (std::vector<std::string>{"before: ", "after: Gameplay, 2"}));
}

// The task suspends at co_await with the load queued, and one Step both finishes the load and
// resumes it. The name is read after the await, so "Main Menu" shows that the task resumed with
// the new scene already active.
TEST_F(SceneManagerTest, ATaskAwaitingALoadResumesOnceItIsDone) {
    auto flow = []() -> Task<std::string> {
        AsyncOperation op = SceneManager::LoadSceneAsync("Main Menu");
        co_await op;
        co_return SceneManager::GetActiveScene().name();
    };
    Task<std::string> task = flow();
    EXPECT_FALSE(task.IsDone());
    Step();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "Main Menu");
}

TEST_F(SceneManagerTest, ScenesAreFoundByNameAndIndex) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneManager::GetBuildIndex("Gameplay"), 1);
    // The rejected duplicate leaves the list as it was, so the indices used below still hold.
    EXPECT_THROW(SceneManager::AddSceneBuilder("Gameplay", [](Scene) {}), ArgumentError);
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::GetSceneByName("Main Menu"), SceneManager::GetActiveScene());
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(0), SceneManager::GetActiveScene());
    // Gameplay is in the build list but not loaded; this lookup covers live scenes only.
    EXPECT_FALSE(SceneManager::GetSceneByName("Gameplay").IsValid());
    EXPECT_EQ(SceneManager::GetSceneAt(0).name(), "Main Menu");
    // Keeps only a handle, so it does not hold the scene alive through the next load.
    const Scene menu = SceneManager::GetActiveScene();
    EXPECT_EQ(menu.rootCount(), 1);
    SceneManager::LoadScene("Gameplay");
    EXPECT_FALSE(menu.IsValid()) << "a handle to an unloaded scene reads invalid";
}

} // namespace
} // namespace engine

/*
 * Tests the spawners, the delayed activation and the log helper against a live test scene. The
 * fixture builds one template, one orientor and one spawner with clearly different positions and
 * scales, so that an expected value shows which object it was taken from. Tests fill the entry
 * lists directly, trigger a spawn, and then read the scene, the pool or the captured log. Step
 * advances the frame where Start or a waiting routine has to run.
 */
#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/services/application.h"
#include "toolkit/scene/pooling/object_pooling.h"
#include "toolkit/scene/scene_test_fixture.h"
#include "toolkit/scene/spawn/debug_log_helper.h"
#include "toolkit/scene/spawn/manager_spawner.h"
#include "toolkit/scene/spawn/scene_object_operations.h"
#include "toolkit/scene/spawn/scene_object_spawner.h"

#include <string>
#include <vector>

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using Kestrov::Utilities::DebugLogHelper;
using Kestrov::Utilities::ManagerSpawner;
using Kestrov::Utilities::SceneObjectOperations;
using Kestrov::Utilities::SceneObjectSpawner;
using Data = SceneObjectSpawner::SpawningData;
using SpawnOn = ManagerSpawner::SpawnOn;

// Shared scene for the tests: template "Crate" with local position (1, 2, 3) and scale 2, and an
// orientor at x = 10 with scale 3.
class SpawnersTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, since the objects below are created in its scene.
        SceneToolkitFixture::SetUp();
        templ = SceneObject::CreateTemplate("Crate");
        templ->transform().SetLocalPosition({1, 2, 3});
        templ->transform().SetLocalScale({2, 2, 2});
        orientor = SceneObject::Create("Orientor");
        orientor->transform().SetPosition({10, 0, 0});
        orientor->transform().SetLocalScale({3, 3, 3});
        spawner = SceneObject::Create("Spawner")->AddComponent<SceneObjectSpawner>();
    }
    void TearDown() override {
        // The batch-mode test changes the command line through the static Application, so that
        // state is reset before the base fixture is torn down.
        engine::Application::ResetForTesting();
        SceneToolkitFixture::TearDown();
    }
    // Appends an entry that has the template and orientor but no placement flags. The returned
    // reference is valid only until the next call, because push_back may reallocate the list.
    Data& AddEntry(const std::string& name) {
        Data entry;
        entry.name = name;
        entry.target = templ;
        entry.orientorTransform = &orientor->transform();
        spawner->SpawningDataList().push_back(entry);
        return spawner->SpawningDataList().back();
    }
    // Counts only root objects of the spawner's scene, so a clone placed under a parent is not
    // included. Being static, it finds the scene through the object named "Spawner".
    static int CountNamed(const std::string& name) {
        int count = 0;
        for (const auto& root : engine::SceneObject::Find("Spawner")->scene().GetRootSceneObjects())
            count += root->name() == name;
        return count;
    }
    // Leaves the other settings at their defaults, so the references are cleared after the spawn
    // unless a test turns that off.
    ManagerSpawner::SpawnOptions Option(SpawnOn on) {
        ManagerSpawner::SpawnOptions option;
        option.templ = templ;
        option.spawnOn = on;
        return option;
    }

    Ref<SceneObject> templ;
    Ref<SceneObject> orientor;
    Ref<SceneObjectSpawner> spawner;
};

TEST_F(SpawnersTest, NamedEntriesSpawnTogetherAndMissingTemplatesAreSkipped) {
    AddEntry("Wave");
    AddEntry("Other");
    // This entry matches by name but has no template, so SpawnEntry returns early and the loop
    // goes on to the fourth entry.
    AddEntry("Wave").target = nullptr;
    AddEntry("Wave");
    spawner->SpawnSceneObject(std::string("Wave"));
    spawner->SpawnSceneObject(std::string(""));
    // Three entries are named "Wave" and one of them has no template, which leaves two clones. The
    // empty name adds none.
    EXPECT_EQ(CountNamed("Crate(Clone)"), 2);
}

TEST_F(SpawnersTest, PlainSpawnPlacesInTheParentsSpaceAndResetScaleUsesTheTemplate) {
    Data& entry = AddEntry("A");
    // The parent comes from orientorTransform, as no parentOverride is set.
    entry.parentToOrientor = true;
    entry.scaleOverride = &orientor->transform(); // ignored by ResetScale
    spawner->SpawnSceneObject(std::string("A"));
    ASSERT_EQ(orientor->transform().childCount(), 1);
    const engine::Transform& child = orientor->transform().GetChild(0);
    // The template's values are kept as local ones. Under the unrotated orientor at x = 10 with
    // scale 3, the child therefore stands at world (13, 6, 9).
    EXPECT_EQ(child.localPosition(), Vector3(1, 2, 3));
    // A scale of 3 here would mean that the override had been used in spite of ResetScale.
    EXPECT_EQ(child.localScale(), Vector3(2, 2, 2));
}

TEST_F(SpawnersTest, PositionRotationAndScaleComeFromTheirOverrides) {
    const Ref<SceneObject> marker = SceneObject::Create("Marker");
    // The marker differs from the orientor in position, rotation and scale, so the results cannot
    // be confused.
    marker->transform().SetPosition({0, 5, 0});
    marker->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    marker->transform().SetLocalScale({4, 4, 4});
    Data& entry = AddEntry("A");
    // No positionOverride is set, so the position falls back to the orientor while rotation and
    // scale come from the marker.
    entry.copyOrientorPosition = true;
    entry.copyOrientorRotation = true;
    entry.rotationOverride = &marker->transform();
    entry.scalingMode = Data::ScalingMode::MatchLocalScale;
    entry.scaleOverride = &marker->transform();
    spawner->SpawnSceneObject(std::string("A"));
    const Ref<SceneObject> spawned = SceneObject::Find("Crate(Clone)");
    ASSERT_TRUE(spawned.IsAlive());
    EXPECT_EQ(spawned->transform().position(), Vector3(10, 0, 0));
    // Rotations are compared by the angle between them, with a small tolerance for float rounding.
    EXPECT_LT(engine::Quaternion::Angle(spawned->transform().rotation(), marker->transform().rotation()), 0.01f);
    EXPECT_EQ(spawned->transform().localScale(), Vector3(4, 4, 4));
}

TEST_F(SpawnersTest, PooledSpawnKeepsWorldPlacementAndAppliesPoolSize) {
    const auto pool = Kestrov::Pooling::ObjectPooling::Instance();
    // Puts one known instance in the pool at a recognisable place, so that the spawn below hands
    // back this object and not a new one.
    const Ref<SceneObject> stored = pool->Spawn(templ);
    stored->transform().SetPosition({7, 7, 7});
    pool->Store(templ, stored);
    Data& entry = AddEntry("P");
    entry.pooled = true;
    entry.poolSize = 5;
    entry.parentToOrientor = true;
    entry.scalingMode = Data::ScalingMode::MatchLocalScale;
    // With no orientor, the parent can come only from parentOverride. The scale has no source
    // either, so MatchLocalScale leaves it unchanged.
    entry.orientorTransform = nullptr;
    entry.parentOverride = &orientor->transform();
    spawner->SpawnSceneObject(std::string("P"));
    EXPECT_EQ(stored->transform().parent(), &orientor->transform());
    // The world position survives the new parent. A plain spawn would have kept the local position
    // instead.
    EXPECT_EQ(stored->transform().position(), Vector3(7, 7, 7));
    EXPECT_EQ(pool->GetPoolCapacility(templ), 5);
}

TEST_F(SpawnersTest, InactiveSpawnerSpawnsOnlyByPassingEntries) {
    AddEntry("A");
    AddEntry("A").byPassComponentEnableState = true;
    // Disabling the component is enough for isActiveAndEnabled to fail; the scene object itself
    // stays active.
    spawner->SetEnabled(false);
    spawner->SpawnSceneObject(std::string("A"));
    spawner->SpawnSceneObject(templ);
    // Only the entry with the bypass flag spawns. The first entry and the direct template call are
    // both held back.
    EXPECT_EQ(CountNamed("Crate(Clone)"), 1);
}

TEST_F(SpawnersTest, ManagerSpawnerFiresEachMomentOnceAndKeepsCustomEntries) {
    const Ref<SceneObject> host = SceneObject::Create("Managers");
    // An inactive host delays Awake and OnEnable, which leaves time to fill the list before they
    // look at it.
    host->SetActive(false);
    const Ref<ManagerSpawner> manager = host->AddComponent<ManagerSpawner>();
    std::vector<std::string> moments;
    for (SpawnOn on : {SpawnOn::Awake, SpawnOn::OnEnable, SpawnOn::Start, SpawnOn::Custom}) {
        ManagerSpawner::SpawnOptions option = Option(on);
        // With the references kept, only the removal in Start can explain why nothing fires a
        // second time.
        option.clearReferencesAfterSpawn = false;
        option.onSpawned.AddListener(
            [&moments, on](const Ref<SceneObject>&) { moments.push_back(std::to_string(static_cast<int>(on))); });
        manager->listSpawnable().push_back(std::move(option));
    }
    // Activation runs Awake and OnEnable, giving "0" and "1"; the Step after it runs Start, giving
    // "2".
    host->SetActive(true);
    Step();
    EXPECT_EQ(moments, (std::vector<std::string>{"0", "1", "2"}));
    ASSERT_EQ(manager->listSpawnable().size(), 1u);
    // OnEnable runs again here, but its entry was removed by Start, so no second "1" is recorded.
    // The explicit DoSpawn then adds "3".
    host->SetActive(false);
    host->SetActive(true);
    manager->DoSpawn();
    EXPECT_EQ(moments, (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(SpawnersTest, PersistentTemplatesHaveOneLiveInstancePerProcess) {
    const auto first = SceneObject::Create("M1")->AddComponent<ManagerSpawner>();
    const auto second = SceneObject::Create("M2")->AddComponent<ManagerSpawner>();
    int spawned = 0;
    for (const auto& manager : {first, second}) {
        ManagerSpawner::SpawnOptions option = Option(SpawnOn::Custom);
        option.persitent = true;
        option.attachToThis = true;
        // The second manager spawns twice in this test, so its entry must still have its template
        // and listener after the first call.
        option.clearReferencesAfterSpawn = false;
        option.onSpawned.AddListener([&](const Ref<SceneObject>&) { ++spawned; });
        manager->listSpawnable().push_back(std::move(option));
    }
    first->DoSpawn();
    second->DoSpawn();
    // The second call finds the live instance in the shared map, so its listener is not invoked
    // and the count stays at 1.
    EXPECT_EQ(spawned, 1);
    const Ref<SceneObject> instance = ManagerSpawner::PersistentInstanceOf(templ);
    ASSERT_TRUE(instance.IsAlive());
    // The parent is still the first manager: attachToThis acts only on an instance that the call
    // itself created.
    EXPECT_EQ(instance->transform().parent(), &first->transform());
    // The instance has to be gone at once, because the next DoSpawn runs in the same frame and
    // tests whether it is alive.
    engine::Object::DestroyImmediate(instance);
    second->DoSpawn();
    EXPECT_EQ(spawned, 2);
}

TEST_F(SpawnersTest, BatchModeSkipsEntriesButStillClearsTheirReferences) {
    // The first argument stands for the program name, as in main; the flag is the second.
    const char* argv[] = {"game", "-batchmode"};
    engine::Application::SetCommandLine(2, argv);
    const auto manager = SceneObject::Create("M")->AddComponent<ManagerSpawner>();
    ManagerSpawner::SpawnOptions skipped = Option(SpawnOn::Custom);
    // The other entry keeps the default of true, so exactly one of the two spawns.
    skipped.spawnInBatchMode = false;
    manager->listSpawnable().push_back(std::move(skipped));
    manager->listSpawnable().push_back(Option(SpawnOn::Custom));
    manager->DoSpawn();
    EXPECT_EQ(CountNamed("Crate(Clone)"), 1);
    // The skipped entry loses its template too, so a later DoSpawn could not spawn it even outside
    // batch mode.
    EXPECT_FALSE(manager->listSpawnable()[0].templ.IsSet());
    EXPECT_FALSE(manager->listSpawnable()[1].templ.IsSet());
}

TEST_F(SpawnersTest, ValidationMakesKeptEntriesPersistent) {
    const auto manager = SceneObject::Create("M")->AddComponent<ManagerSpawner>();
    ManagerSpawner::SpawnOptions option = Option(SpawnOn::Custom);
    // persitent is left off on purpose, so that validation has to turn it on.
    option.keepAcrossScenes = true;
    option.entryName.name = "Audio";
    manager->listSpawnable().push_back(std::move(option));
    manager->Validate();
    EXPECT_TRUE(manager->listSpawnable()[0].persitent);
    // The hash is made from the name during validation, so it must equal the animator's own hash
    // of the same text.
    EXPECT_EQ(manager->listSpawnable()[0].entryName.nameHash, engine::Animator::StringToHash("Audio"));
}

TEST_F(SpawnersTest, SetActiveNextFrameWaitsOneFrame) {
    const auto operations = SceneObject::Create("Ops")->AddComponent<SceneObjectOperations>();
    const Ref<SceneObject> child = SceneObject::Create("Child", operations->transform());
    operations->SetSceneObjectActiveNextFrame(false);
    // Nothing has changed right after the call, because the routine is still waiting for the next
    // frame.
    EXPECT_TRUE(operations->sceneObject().ActiveSelf());
    Step();
    EXPECT_FALSE(operations->sceneObject().ActiveSelf());
}

TEST_F(SpawnersTest, DebugLogPutsTheValueWhereThePlaceholderStands) {
    const auto helper = SceneObject::Create("Log")->AddComponent<DebugLogHelper>();
    // The explicit std::string matters: a bare literal would choose the bool overload, since
    // pointer to bool is a standard conversion and ranks above a user-defined one. No format is
    // set yet, so the text is logged as it is.
    helper->DebugLog(std::string("plain"));
    helper->SetFormat("Score: {0}");
    helper->DebugLog(12);
    // The bool overload writes "True" rather than 1.
    helper->DebugLog(true);
    helper->DebugLog(Ref<engine::Object>(orientor));
    helper->DebugLogWarning(std::string("careful"));
    EXPECT_TRUE(log().ContainsLine("plain"));
    EXPECT_TRUE(log().ContainsLine("Score: 12"));
    EXPECT_TRUE(log().ContainsLine("Score: True"));
    EXPECT_TRUE(log().ContainsLine("Score: Orientor"));
    EXPECT_TRUE(log().ContainsLine("Score: careful"));
    // Only DebugLogWarning logs at this level; the DebugLog calls above must not add to the count.
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
}

} // namespace

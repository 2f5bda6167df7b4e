#include "engine/base/file_io.h"
#include "engine/base/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine::testing {
namespace {

class WorldFixtureTest : public WorldFixture {};

TEST_F(WorldFixtureTest, TheDataFolderIsFreshAndWritable) {
    ASSERT_TRUE(std::filesystem::is_directory(dataFolder()));
    EXPECT_TRUE(std::filesystem::is_empty(dataFolder()));
    EXPECT_TRUE(dataFolder().string().starts_with(std::filesystem::temp_directory_path().string()));
    WriteWholeFileAtomic(dataFolder() / "save.json", "{}");
    EXPECT_TRUE(FileExists(dataFolder() / "save.json"));
}

TEST_F(WorldFixtureTest, RunStepsUntilTheRealTimeHasPassed) {
    Run(0.1, 0.03); // 0.03 three times, then 0.01
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.1f, 1e-6f);
    SetTimeScale(0.5f);
    Step(0.02);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
}

TEST_F(WorldFixtureTest, ResetStaticsRestoresEngineStateAndRunsRegisteredResets) {
    int resets = 0;
    AddStaticReset("world-fixture-test", [&resets] { ++resets; });
    Random::InitState(42);
    const float seeded = Random::Value();
    ResetStatics();
    EXPECT_EQ(resets, 1);
    Random::InitState(Random::kDefaultSeed);
    const float fresh = Random::Value();
    ResetStatics();
    EXPECT_EQ(Random::Value(), fresh) << "the random state is back at its start";
    EXPECT_NE(seeded, fresh);
    AddStaticReset("world-fixture-test", [] {}); // leave nothing that points into this test
}

TEST_F(WorldFixtureTest, TheWorldIsFreshInEveryTest) {
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    SceneObject::Create("Leftover");
}

TEST_F(WorldFixtureTest, AndStaysFresh) {
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

} // namespace
} // namespace engine::testing

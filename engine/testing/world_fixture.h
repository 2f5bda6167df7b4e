#pragma once
// GoogleTest fixtures for engine tests: a fresh world per test, frame stepping with chosen times,
// log capture, a temporary data folder and a reset of every static registry.
//
//     class ShelfTest : public engine::testing::WorldFixture {};
//     TEST_F(ShelfTest, RestocksAfterASecond) {
//         auto shelf = engine::SceneObject::Create("Shelf")->AddComponent<Shelf>();
//         Run(1.0);
//         EXPECT_EQ(shelf->Count(), 3);
//     }
//
// Choices:
// - Statics are reset before the world is made and again after it ends: Signals, the global type
//   registry (then RegisterTypes fills it again), the wall clock, the engine random state, the
//   current culture, the log's sinks, the scene build list, the load-time hooks, and every reset
//   registered with engine::StaticResets (later layers add theirs there, or through AddStaticReset).
// - RegisterTypes registers the engine's own types; a derived fixture overrides it to add its own
//   (calling the base first).
// - The data folder is a fresh folder under the system's temporary folder, removed after the test.
// - Queued file writes run at once in the test's thread, so a test may list the folder right after a save.
// - The log capture starts before the world exists and stays until it has ended, so messages from
//   teardown callbacks are captured too.

#include "engine/base/log.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class TypeRegistry;
}

namespace engine::testing {

// Resets every static registry the engine knows, then every registered reset.
void ResetStatics();
// Registers a reset (see engine::StaticResets); idempotent by name.
void AddStaticReset(const std::string& name, std::function<void()> reset);
// The engine's own types, as a test main or fixture registers them.
void RegisterEngineTypes(TypeRegistry& registry);

class WorldFixture : public ::testing::Test {
public:
    static constexpr double kDefaultDt = 0.02;

protected:
    WorldFixture();
    ~WorldFixture() override;

    void SetUp() override;
    void TearDown() override;
    virtual void RegisterTypes(TypeRegistry& registry);

    engine::World& world() { return *_world; }
    // One frame of `realDt` real seconds.
    void Step(double realDt = kDefaultDt);
    // Frames of `dt` until `seconds` of real time have passed (the last frame may be shorter).
    void Run(double seconds, double dt = kDefaultDt);
    // Steps `count` frames of `dt`.
    void Frames(int count, double dt = kDefaultDt);
    void SetTimeScale(float scale);
    LogCapture& log() { return *_log; }
    const std::filesystem::path& dataFolder() const { return _dataFolder; }
    // Ends the world early (its objects' OnDisable/OnDestroy run now); TearDown copes.
    void EndWorld();

private:
    std::unique_ptr<LogCapture> _log;
    std::unique_ptr<engine::World> _world;
    std::filesystem::path _dataFolder;
};

} // namespace engine::testing

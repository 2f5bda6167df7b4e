#include "engine/testing/world_fixture.h"

#include "engine/base/clock.h"
#include "engine/base/culture.h"
#include "engine/base/event.h"
#include "engine/base/file_io.h"
#include "engine/base/random.h"
#include "engine/reflect/reflect_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/load_hooks.h"
#include "engine/runtime/static_reset.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_types.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <system_error>

namespace engine::testing {

void ResetStatics() {
    engine::detail::ResetAllSignalsForTesting();
    TypeRegistry::Global().ResetForTesting();
    Clock::ResetForTesting();
    Random::ResetForTesting();
    Culture::ResetCurrent();
    Log::ResetForTesting();
    SceneManager::ResetForTesting();
    LoadHooks::ResetForTesting();
    StaticResets::RunAll();
}

void AddStaticReset(const std::string& name, std::function<void()> reset) {
    StaticResets::Add(name, std::move(reset));
}

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterReflectTypes(registry);
    RegisterSceneTypes(registry);
}

namespace {
std::filesystem::path MakeDataFolder() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path folder = base / ("engine-test-" + std::to_string(stamp) + "-" +
                                               std::to_string(counter.fetch_add(1)) + "-" + std::to_string(attempt));
        std::error_code error;
        if (std::filesystem::create_directory(folder, error))
            return folder;
        if (attempt > 100)
            throw std::filesystem::filesystem_error("cannot make a test data folder", folder, error);
    }
}
} // namespace

WorldFixture::WorldFixture() = default;
WorldFixture::~WorldFixture() = default;

void WorldFixture::SetUp() {
    ResetStatics();
    // A test reads the folder right after a save: queued writes run at once, in the test's own thread.
    detail::SetQueuedWritesInlineForTesting(true);
    _log = std::make_unique<LogCapture>();
    RegisterTypes(TypeRegistry::Global());
    _dataFolder = MakeDataFolder();
    _world = std::make_unique<engine::World>();
}

void WorldFixture::TearDown() {
    EndWorld();
    detail::SetQueuedWritesInlineForTesting(false);
    ResetStatics();
    _log.reset();
    std::error_code ignored;
    if (!_dataFolder.empty())
        std::filesystem::remove_all(_dataFolder, ignored);
}

void WorldFixture::RegisterTypes(TypeRegistry& registry) {
    RegisterEngineTypes(registry);
}

void WorldFixture::Step(double realDt) {
    _world->Step(realDt);
}

void WorldFixture::Run(double seconds, double dt) {
    if (!(dt > 0.0))
        throw ArgumentOutOfRangeError("dt");
    double left = seconds;
    // Tolerance for the sum of dts not landing exactly on `seconds`.
    while (left > dt * 1e-9) {
        const double frame = left < dt ? left : dt;
        _world->Step(frame);
        left -= frame;
    }
}

void WorldFixture::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i)
        _world->Step(dt);
}

void WorldFixture::SetTimeScale(float scale) {
    _world->clock().SetTimeScale(scale);
}

void WorldFixture::EndWorld() {
    _world.reset();
}

} // namespace engine::testing

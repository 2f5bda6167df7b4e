/*
 * Gives each test a fresh world, a captured log, registered types and a data folder of its own,
 * and takes them down again with the static state reset on both sides. Time moves only when a test
 * steps frames, directly or through Run, Tap and Drag. Pointer helpers turn one gesture into mouse
 * or touch events according to the chosen device and send them to the recording input backend.
 * Touch positions are remembered per finger, because lifting a finger must report where it was.
 */
#include "engine/testing/world_fixture.h"

#include "engine/base/clock.h"
#include "engine/base/culture.h"
#include "engine/base/event.h"
#include "engine/base/file_io.h"
#include "engine/base/random.h"
#include "engine/input/input.h"
#include "engine/input/input_types.h"
#include "engine/input/recording_input_backend.h"
#include "engine/reflect/reflect_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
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

// This empties the type registry and resets the log, so types are registered and the log capture
// is made after it. RunAll covers modules that registered a reset by name and need no line here.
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
    RegisterInputTypes(registry);
}

namespace {
// The clock stamp keeps processes apart and the counter keeps fixtures within one process apart.
// An existing folder makes create_directory return false without an error, so the loop goes on
// with a new name; after a run of failures it throws rather than loop forever.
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

// Types are registered before the world is made, so the world never exists with an empty registry.
void WorldFixture::SetUp() {
    ResetStatics();
    // A test reads the folder right after a save: queued writes run at once, in the test's own thread.
    detail::SetQueuedWritesInlineForTesting(true);
    _log = std::make_unique<LogCapture>();
    RegisterTypes(TypeRegistry::Global());
    _dataFolder = MakeDataFolder();
    _world = std::make_unique<engine::World>();
}

// The world goes first, while the types, statics and log capture it may use during destruction are
// still there. The folder goes last and a failed removal is ignored. Its path is empty when SetUp
// stopped before making it.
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
    // Written as a negation so that NaN is refused too; a zero or negative dt would never use up
    // the time.
    if (!(dt > 0.0))
        throw ArgumentOutOfRangeError("dt");
    double left = seconds;
    // Tolerance for the sum of dts not landing exactly on `seconds`.
    while (left > dt * 1e-9) {
        // The last frame is cut to what is left, so the total matches: 0.05 seconds at a dt of
        // 0.02 runs frames of 0.02, 0.02 and about 0.01. Zero or negative seconds run none.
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

// May be called by a test and again by TearDown, as resetting an empty pointer does nothing. Step,
// Run, Frames and SetTimeScale need the world and must not follow it.
void WorldFixture::EndWorld() {
    _world.reset();
}

RecordingInputBackend& WorldFixture::input() {
    return Input::Recording();
}

// A finger not seen before is added with a default position, so this never fails.
Vector2& WorldFixture::FingerPosition(int finger) {
    for (auto& [id, position] : _fingers) {
        if (id == finger)
            return position;
    }
    return _fingers.emplace_back(finger, Vector2()).second;
}

void WorldFixture::Press(const Vector2& screenPoint) {
    if (_pointerDevice == PointerDevice::Touch) {
        TouchDown(0, screenPoint);
        return;
    }
    // The move comes first so that the button goes down at the new point and not at the previous
    // one.
    input().MouseMove(screenPoint);
    input().MouseDown(0);
}

void WorldFixture::Move(const Vector2& screenPoint) {
    if (_pointerDevice == PointerDevice::Touch) {
        TouchMove(0, screenPoint);
        return;
    }
    input().MouseMove(screenPoint);
}

void WorldFixture::Release() {
    if (_pointerDevice == PointerDevice::Touch) {
        // No point is passed: the finger lifts where the last Press or Move left it.
        TouchUp(0);
        return;
    }
    input().MouseUp(0);
}

void WorldFixture::Tap(const Vector2& screenPoint) {
    Press(screenPoint);
    // Press and release get a frame each, so code that polls once per frame sees the pointer held
    // in between.
    Step();
    Release();
    Step();
}

// Takes moveFrames + 2 frames: one for the press, one for each move and one for the release. From
// x = 0 to x = 100 in 4 moves, the pointer visits 25, 50, 75 and 100.
void WorldFixture::Drag(const Vector2& from, const Vector2& to, int moveFrames) {
    if (moveFrames < 1)
        throw ArgumentOutOfRangeError("moveFrames");
    Press(from);
    Step();
    for (int i = 1; i <= moveFrames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        // The last move uses the target itself, so rounding in the interpolation cannot leave the
        // drag slightly short.
        Move(i == moveFrames ? to : Vector2::LerpUnclamped(from, to, t));
        Step();
    }
    Release();
    Step();
}

void WorldFixture::Press(const Camera& camera, const Vector3& worldPoint) {
    Press(Vector2(camera.WorldToScreenPoint(worldPoint)));
}

void WorldFixture::Move(const Camera& camera, const Vector3& worldPoint) {
    Move(Vector2(camera.WorldToScreenPoint(worldPoint)));
}

void WorldFixture::Tap(const Camera& camera, const Vector3& worldPoint) {
    Tap(Vector2(camera.WorldToScreenPoint(worldPoint)));
}

void WorldFixture::Drag(const Camera& camera, const Vector3& from, const Vector3& to, int moveFrames) {
    // Both ends are projected before the first frame. The path is therefore a straight line on the
    // screen, and a camera that moves during the drag does not bend it.
    Drag(Vector2(camera.WorldToScreenPoint(from)), Vector2(camera.WorldToScreenPoint(to)), moveFrames);
}

void WorldFixture::TouchDown(int finger, const Vector2& screenPoint) {
    FingerPosition(finger) = screenPoint;
    input().TouchDown(finger, screenPoint);
}

void WorldFixture::TouchMove(int finger, const Vector2& screenPoint) {
    FingerPosition(finger) = screenPoint;
    input().TouchMove(finger, screenPoint);
}

void WorldFixture::TouchUp(int finger) {
    // Reports the position stored by the last TouchDown or TouchMove. The entry is kept
    // afterwards, and the next TouchDown of that finger overwrites it.
    input().TouchUp(finger, FingerPosition(finger));
}

void WorldFixture::TouchCancel(int finger) {
    input().TouchCancel(finger);
}

// Runs no frame, unlike Tap and Drag; the test steps the world itself between pressing and
// releasing.
void WorldFixture::PressKey(KeyCode key) {
    input().KeyDown(key);
}

void WorldFixture::ReleaseKey(KeyCode key) {
    input().KeyUp(key);
}

} // namespace engine::testing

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
// - Input is injected through the recording input backend and lands in the next frame. The pointer
//   helpers act as finger 0 by default (SetPointerDevice(Mouse) makes them the primary mouse
//   button); Press/Move/Release only inject, Tap and Drag also step their frames. The camera forms
//   take a world point to the camera's screen point first.

#include "engine/base/log.h"
#include "engine/input/key_code.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class RecordingInputBackend;
class TypeRegistry;
} // namespace engine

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

    // Pointer injection (see the header comment).
    enum class PointerDevice { Touch, Mouse };
    void SetPointerDevice(PointerDevice device) noexcept { _pointerDevice = device; }
    void Press(const Vector2& screenPoint);
    void Move(const Vector2& screenPoint);
    // Where the pointer last was.
    void Release();
    // Press, a frame, release, a frame.
    void Tap(const Vector2& screenPoint);
    // Press at `from`, a frame; `moveFrames` moves in even steps to `to`, a frame each; release, a frame.
    void Drag(const Vector2& from, const Vector2& to, int moveFrames = 4);
    void Press(const Camera& camera, const Vector3& worldPoint);
    void Move(const Camera& camera, const Vector3& worldPoint);
    void Tap(const Camera& camera, const Vector3& worldPoint);
    void Drag(const Camera& camera, const Vector3& from, const Vector3& to, int moveFrames = 4);
    // Fingers one by one, for multi-touch.
    void TouchDown(int finger, const Vector2& screenPoint);
    void TouchMove(int finger, const Vector2& screenPoint);
    // Where the finger last was.
    void TouchUp(int finger);
    void TouchCancel(int finger);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    RecordingInputBackend& input();

private:
    PointerDevice _pointerDevice = PointerDevice::Touch;
    std::vector<std::pair<int, Vector2>> _fingers;
    Vector2& FingerPosition(int finger);

    std::unique_ptr<LogCapture> _log;
    std::unique_ptr<engine::World> _world;
    std::filesystem::path _dataFolder;
};

} // namespace engine::testing

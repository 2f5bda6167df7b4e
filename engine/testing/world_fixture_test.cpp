/*
 * Exercises the world fixture through itself: its data folder, its frame stepping, its static
 * resets and its injected pointer, touch and key input. The pointer tests add an orthographic
 * camera and a behaviour that records the pointer once per Update, then compare the whole
 * recording with an expected list. Two neighbouring tests work as a pair, one leaving an object in
 * its scene and the next checking that none is there.
 */
#include "engine/base/file_io.h"
#include "engine/base/random.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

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
    // The shortened last frame makes the total 0.1; four full frames would give 0.12.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.1f, 1e-6f);
    SetTimeScale(0.5f);
    // The step is given in real seconds, so at half scale 0.02 becomes a delta of 0.01.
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
    // The first value of the default seed is the reference. Drawing it also moves the generator
    // on, so the second reset has something to undo.
    const float fresh = Random::Value();
    ResetStatics();
    EXPECT_EQ(Random::Value(), fresh) << "the random state is back at its start";
    EXPECT_NE(seeded, fresh);
    // The fixture resets statics again after its world ends, when the local counter captured by
    // reference above no longer exists.
    AddStaticReset("world-fixture-test", [] {}); // leave nothing that points into this test
}

TEST_F(WorldFixtureTest, TheWorldIsFreshInEveryTest) {
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    // Still in the scene when the test ends, so the next test fails if a world outlives its test.
    SceneObject::Create("Leftover");
}

TEST_F(WorldFixtureTest, AndStaysFresh) {
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

// Keeps what the pointer showed in each frame's Update.
class PointerLog : public Behaviour {
public:
    struct Entry {
        bool wentDown, held, wentUp;
        Vector2 position;
        // Lets whole recordings be compared with one EXPECT_EQ, positions included.
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> frames;

protected:
    void Update() override {
        const PointerState& p = Input::pointer();
        frames.push_back({p.wentDown, p.held, p.wentUp, p.position});
    }
};

class PointerInjectionTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Screen::SetResolution(1000, 500);
        Ref<SceneObject> object = SceneObject::Create("Camera");
        object->transform().SetPosition({0, 0, -10});
        _camera = object->AddComponent<Camera>();
        _camera->SetOrthographic(true); // size 5, aspect 2: x in [-10, 10], y in [-5, 5]
        _log = SceneObject::Create("Log")->AddComponent<PointerLog>();
    }

    Ref<Camera> _camera;
    // Hides the private _log of the base; log() still returns the fixture's captured log.
    Ref<PointerLog> _log;
};

using Entry = PointerLog::Entry;

TEST_F(PointerInjectionTest, TapAndDragAtWorldPointsPressAtTheirScreenPoints) {
    for (PointerDevice device : {PointerDevice::Touch, PointerDevice::Mouse}) {
        SCOPED_TRACE(device == PointerDevice::Touch ? "touch" : "mouse");
        // The recorder lives through both passes, so the touch entries must go before the mouse
        // pass.
        _log->frames.clear();
        SetPointerDevice(device);
        Tap(*_camera, {2, 1, 0});
        Drag(*_camera, {0, 0, 0}, {4, -2, 0}, 2);
        // The view is 20 by 10 units on 1000 by 500 pixels, so a unit is 50 pixels and world (2,
        // 1) lands at (500 + 100, 250 + 50) = (600, 300). The drag's two moves reach (2, -1) and
        // (4, -2).
        const std::vector<Entry> expected = {
            {true, true, false, {600, 300}},  {false, false, true, {600, 300}}, // tap
            {true, true, false, {500, 250}},  {false, true, false, {600, 200}}, // drag: press, halfway
            {false, true, false, {700, 150}}, {false, false, true, {700, 150}}, // at the end, release
        };
        EXPECT_EQ(_log->frames, expected);
    }
}

TEST_F(PointerInjectionTest, FingersAreInjectedOneByOne) {
    TouchDown(0, {10, 10});
    TouchDown(1, {90, 40});
    Step();
    TouchMove(1, {80, 40});
    // A lifted finger is still counted in the frame that reports it as Ended, and drops out of the
    // count in the frame after.
    TouchUp(0);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 10));
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(-10, 0));
    PressKey(KeyCode::Escape);
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // A drag with no move frames is refused, not treated as a jump.
    EXPECT_THROW(Drag({0, 0}, {1, 1}, 0), ArgumentOutOfRangeError);
}

} // namespace
} // namespace engine::testing

/*
 * Drives a tracker on a walker through simulated frames and physics steps and checks its events,
 * queries and registry answers. The fixture hooks up listeners that append to vectors; a test
 * moves the walker along x, steps the world and compares the vectors with the expected sequence.
 * Two tests look trackers up from a second thread while the main thread frees components, one with
 * a fixed hand-over and one as a free-running race.
 */
#include "foundation/scene/motion_tracker.h"

#include "engine/math/vector3.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace Kestrov::Utilities {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

// Runs a hook while it is being freed, after the engine has let go of it.
class Doomed : public engine::Component {
public:
    ~Doomed() override {
        // Calling an empty std::function throws, so the hook is optional. It runs in the
        // destructor's body, before the members and the base are destroyed.
        if (whileFreed)
            whileFreed();
    }
    std::function<void()> whileFreed;
};

class MotionTrackerTest : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        engine::RegisterUiTypes(registry);
        RegisterFoundationTypes(registry);
    }

    // A walker at the origin with a tracker whose events are recorded.
    void SetUp() override {
        WorldFixture::SetUp();
        walker = SceneObject::Create("Walker");
        tracker = walker->AddComponent<MotionTracker>();
        tracker->onPositionChanged.AddListener([this](Vector3 v) { positions.push_back(v); });
        tracker->onVelocityChanged.AddListener([this](Vector3 v) { velocities.push_back(v); });
        tracker->onFixedPositionChanged.AddListener([this](Vector3 v) { fixedPositions.push_back(v); });
        tracker->onFixedVelocityChanged.AddListener([this](Vector3 v) { fixedVelocities.push_back(v); });
        tracker->OnMoved().OnEvent.AddListener([this](bool moved) { movedEvents.push_back(moved); });
    }

    void MoveTo(float x) { walker->transform().SetPosition({x, 0.0f, 0.0f}); }

    Ref<SceneObject> walker;
    Ref<MotionTracker> tracker;
    std::vector<Vector3> positions, velocities, fixedPositions, fixedVelocities;
    std::vector<bool> movedEvents;
};

TEST_F(MotionTrackerTest, SlowDriftBuildsUpUntilItPassesTheThreshold) {
    // 0.004 a frame against 0.01: 0.004 and 0.008 stay below, 0.012 is reported in one step.
    struct Frame {
        float x;
        bool moved;
        float travel;
    };
    // Each row is measured from the last report: 0.008 squared is 0.000064, under the limit of
    // 0.0001, while 0.012 squared is 0.000144 and passes. The fourth row is then 0.016 - 0.012 =
    // 0.004, so it counts as still.
    const Frame frames[] = {{0.004f, false, 0.0f}, {0.008f, false, 0.0f}, {0.012f, true, 0.012f}, {0.016f, false, 0.0f}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.x);
        MoveTo(f.x);
        Step();
        EXPECT_EQ(tracker->IsMoved(), f.moved);
        EXPECT_NEAR(tracker->TravelVector().x, f.travel, 1e-6f);
    }
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_NEAR(positions[0].x, 0.012f, 1e-6f);
    EXPECT_EQ(movedEvents, (std::vector<bool>{false, false, true, false}));
    EXPECT_NEAR(tracker->TravelVectorImmediate().x, 0.0f, 1e-6f) << "0.004 since the report";
    // No Step follows, so the query has to read the transform itself: 0.03 - 0.012 = 0.018.
    MoveTo(0.03f);
    EXPECT_NEAR(tracker->TravelVectorImmediate().x, 0.018f, 1e-6f);
}

TEST_F(MotionTrackerTest, StoppingReportsAZeroVelocityOnceWhileMovedIsRaisedEveryFrame) {
    MoveTo(1.0f);
    Frames(4); // moves on the first, still on the next three
    EXPECT_EQ(positions, (std::vector<Vector3>{{1.0f, 0.0f, 0.0f}}));
    // The travel goes 0, 1, 0, 0, 0: its two changes raise the event, the repeated zeros do not.
    EXPECT_EQ(velocities, (std::vector<Vector3>{{1.0f, 0.0f, 0.0f}, Vector3::zero}));
    EXPECT_EQ(movedEvents, (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(tracker->IsMoved());
}

TEST_F(MotionTrackerTest, PhysicsStepsKeepTheirOwnStateAndLeaveMovedAlone) {
    MoveTo(1.0f);
    Step(0.05); // two physics steps of 0.02, then the frame
    EXPECT_EQ(fixedPositions, (std::vector<Vector3>{{1.0f, 0.0f, 0.0f}}));
    EXPECT_EQ(fixedVelocities, (std::vector<Vector3>{{1.0f, 0.0f, 0.0f}, Vector3::zero}));
    // The second physics step finds 1 - 1 = 0 and clears the fixed travel, while the frame still
    // measures 1 from its own baseline of 0.
    EXPECT_EQ(tracker->FixedTravelVector(), Vector3::zero);
    EXPECT_EQ(tracker->TravelVector(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(movedEvents, (std::vector<bool>{true})) << "raised by the frame only";
}

TEST_F(MotionTrackerTest, PredictionsScaleTheTravelByTheFrameTime) {
    MoveTo(1.0f);
    Step(0.02);
    EXPECT_EQ(tracker->PredictedNextFramePosition(), Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(tracker->GetPredictedPosition(0.01f), Vector3(1.5f, 0.0f, 0.0f));
    MoveTo(1.5f);
    EXPECT_EQ(tracker->GetPredictedPosition(0.04f, true), Vector3(2.5f, 0.0f, 0.0f)) << "1.5 + 0.5 x 0.04 / 0.02";

    // The move to 1.5 was not followed by a frame, so the baseline is still 1. At a time scale of
    // 0 the frame still runs, but with a frame time of 0, which turns the divisor into 1.
    SetTimeScale(0.0f);
    MoveTo(3.0f);
    Step(0.02);
    EXPECT_EQ(tracker->TravelVector(), Vector3(2.0f, 0.0f, 0.0f)) << "against the last report at 1";
    EXPECT_EQ(tracker->PredictedNextFramePosition(), Vector3(3.0f, 0.0f, 0.0f)) << "travel x 0 / 1";
    EXPECT_EQ(tracker->GetPredictedPosition(2.0f), Vector3(7.0f, 0.0f, 0.0f)) << "3 + 2 x 2 / 1";
}

TEST_F(MotionTrackerTest, RegistryFollowsEnablingAndAnswersForEveryLiveComponent) {
    // The badge is no tracker itself; its look-up goes through the scene object it sits on.
    const Ref<engine::Image> badge = walker->AddComponent<engine::Image>();
    EXPECT_EQ(MotionTracker::GetMotionTracker(walker), tracker);
    EXPECT_EQ(MotionTracker::GetMotionTracker(badge), tracker);
    EXPECT_EQ(MotionTracker::GetMotionTracker(&walker->transform()), tracker);
    EXPECT_FALSE(walker->AddComponent<MotionTracker>().IsSet()) << "one per scene object";

    tracker->SetEnabled(false);
    EXPECT_FALSE(MotionTracker::GetMotionTracker(walker).IsSet());
    EXPECT_FALSE(MotionTracker::GetMotionTracker(badge).IsSet());
    tracker->SetEnabled(true);
    EXPECT_EQ(MotionTracker::GetMotionTracker(badge), tracker);

    // The walker's entry is still in place, so the unset answer comes from the badge having no
    // live owner any more.
    engine::Object::DestroyImmediate(badge);
    EXPECT_FALSE(MotionTracker::GetMotionTracker(badge).IsSet()) << "a destroyed component";
    // Deactivating the scene object disables the tracker with it, which takes its entry out.
    walker->SetActive(false);
    EXPECT_FALSE(MotionTracker::GetMotionTracker(walker).IsSet());
    EXPECT_FALSE(MotionTracker::GetMotionTracker(SceneObject::Create("Other")).IsSet());
}

TEST_F(MotionTrackerTest, AnotherThreadNeverFindsAComponentThatIsBeingFreed) {
    const Ref<Doomed> doomed = walker->AddComponent<Doomed>();
    const Ref<engine::Component> asComponent = doomed;
    // Shows that the look-up works while the component lives, so the unset answer at the end is
    // due to the freeing.
    ASSERT_EQ(MotionTracker::GetMotionTracker(asComponent), tracker);

    std::promise<void> freeing;
    std::promise<Ref<MotionTracker>> answer;
    std::thread looker([&] {
        freeing.get_future().wait();
        answer.set_value(MotionTracker::GetMotionTracker(asComponent));
    });
    std::future<Ref<MotionTracker>> found = answer.get_future();
    // The destructor holds up the main thread until the answer is in. This would deadlock if
    // components were freed with the registry lock held, because the look-up needs that lock.
    doomed->whileFreed = [&] {
        freeing.set_value();
        found.wait(); // the look-up runs while the component's memory is being released
    };
    engine::Object::DestroyImmediate(doomed);
    looker.join();
    EXPECT_FALSE(found.get().IsSet());
}

TEST_F(MotionTrackerTest, LookUpsFromAnotherThreadRaceComponentsComingAndGoing) {
    std::mutex slotMutex;
    Ref<engine::Component> slot;
    bool slotOnWalker = false;
    std::atomic<bool> stop{false};
    std::atomic<int> strayAnswers{0};
    std::thread looker([&] {
        while (!stop.load()) {
            Ref<engine::Component> component;
            bool onWalker = false;
            {
                // The two values are copied as a pair under the lock, which is then let go so that
                // the look-up can overlap the destruction.
                const std::lock_guard lock(slotMutex);
                component = slot;
                onWalker = slotOnWalker;
            }
            const Ref<MotionTracker> answer = MotionTracker::GetMotionTracker(component);
            // Unset is acceptable at any moment, since the component may be gone or the slot still
            // empty. A set answer has to be the walker's tracker, and for a component that sat on
            // the walker.
            if (answer.IsSet() && (!onWalker || answer != tracker))
                ++strayAnswers;
        }
    });
    // Even rounds put the badge on the walker and destroy the badge alone. Odd ones use a fresh
    // scene object: round 1 destroys it whole, round 3 the badge alone, and so on in fours.
    for (int round = 0; round < 200; ++round) {
        const Ref<SceneObject> owner = round % 2 == 0 ? walker : SceneObject::Create("Passer-by");
        const Ref<engine::Image> badge = owner->AddComponent<engine::Image>();
        {
            const std::lock_guard lock(slotMutex);
            slot = badge;
            slotOnWalker = round % 2 == 0;
        }
        if (round % 4 == 1) {
            engine::Object::DestroyImmediate(owner); // the component goes with its scene object
        } else {
            engine::Object::DestroyImmediate(badge);
        }
    }
    stop.store(true);
    looker.join();
    EXPECT_EQ(strayAnswers.load(), 0);
    // The looker has ended, so slot is read without the mutex. The last round is 199, and 199 % 4
    // = 3, so its badge was destroyed by itself.
    EXPECT_FALSE(MotionTracker::GetMotionTracker(slot).IsSet());
}

TEST_F(MotionTrackerTest, AGoneTargetFallsBackToTheOwnTransform) {
    const Ref<SceneObject> cart = SceneObject::Create("Cart");
    walker->transform().SetPosition({5.0f, 0.0f, 0.0f});
    tracker->SetTargetTransform(&cart->transform());
    tracker->SetEnabled(false);
    tracker->SetEnabled(true); // starts from the cart at the origin
    // The baseline is the cart's 0 and the fallback stands at 5, so the switch shows up as a
    // travel of 5 - 0.
    engine::Object::DestroyImmediate(cart);
    Step();
    EXPECT_EQ(tracker->TargetTransform(), Ref<engine::Transform>(&walker->transform()));
    EXPECT_EQ(tracker->TravelVector(), Vector3(5.0f, 0.0f, 0.0f));
}

} // namespace
} // namespace Kestrov::Utilities

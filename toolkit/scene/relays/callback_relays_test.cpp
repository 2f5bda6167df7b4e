/*
 * Drives the relay components through a test scene and checks which events reach their listeners,
 * how often and in what order. A test attaches listeners that append to the fixture's shared log
 * or to local vectors, advances the scene by steps, seconds or simulated input, then compares what
 * was recorded. Listeners go on before the action under test, since an event raised earlier would
 * leave no trace. The last test needs no scene and exercises the value-keyed event table directly.
 */
#include "engine/anim/video_player.h"
#include "engine/input/recording_input_backend.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/camera_rendering.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "toolkit/scene/relays/behaviour_event_receiver.h"
#include "toolkit/scene/relays/collider_event_sender.h"
#include "toolkit/scene/relays/enumerable_events.h"
#include "toolkit/scene/relays/input_event_receiver.h"
#include "toolkit/scene/relays/renderer_event_receiver.h"
#include "toolkit/scene/relays/video_player_event_receiver.h"
#include "toolkit/scene/scene_test_fixture.h"

#include <string>
#include <vector>

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using Kestrov::Utilities::BehaviourAdvancedEventReceiver;
using Kestrov::Utilities::BehaviourEventReceiver;
using Kestrov::Utilities::ColliderEventSender;
using Kestrov::Utilities::EnumerableEvents;
using Kestrov::Utilities::InputEventReceiver;
using Kestrov::Utilities::InputManagerEventReceiver;
using Kestrov::Utilities::RendererEventReceiver;
using Kestrov::Utilities::EngineCompEx::VideoPlayerEventReceiver;

// The template's constructor is protected, so even a test needs a concrete subclass to create a
// table.
class IntEvents : public EnumerableEvents<int> {};

class CallbackRelaysTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    // The returned listener holds its own copy of the text but writes through the fixture pointer,
    // so it must not outlive the running test.
    std::function<void()> Note(std::string text) {
        return [this, text] { seen.push_back(text); };
    }
    std::vector<std::string> seen;
};

TEST_F(CallbackRelaysTest, LifeCycleMomentsAreRelayed) {
    const Ref<SceneObject> object = SceneObject::Create("Relay");
    // Deactivating the object before adding the relay holds back awake and enable until the
    // listeners are attached; otherwise both would have passed unheard.
    object->SetActive(false);
    const auto relay = object->AddComponent<BehaviourEventReceiver>();
    relay->onAwake.AddListener(Note("awake"));
    relay->onEnable.AddListener(Note("enable"));
    relay->onStart.AddListener(Note("start"));
    relay->onUpdate.AddListener(Note("update"));
    relay->onLateUpdate.AddListener(Note("late"));
    relay->onDisable.AddListener(Note("disable"));
    relay->onDestroy.AddListener(Note("destroy"));
    relay->onTransformParentChanged.AddListener(Note("parent"));
    object->SetActive(true);
    // One step yields start, update and late, in that order; awake and enable have already come
    // from the activation above.
    Step();
    object->transform().SetParent(&SceneObject::Create("Parent")->transform());
    engine::Object::DestroyImmediate(object);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"awake", "enable", "start", "update", "late", "parent", "disable", "destroy"}));
}

TEST_F(CallbackRelaysTest, ThreeDContactsOfTheBallAreRelayedAsTheyBeginAndEnd) {
    using engine::Vector3;
    const Ref<SceneObject> zone = SceneObject::Create("Zone");
    zone->transform().SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    zone->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    const Ref<SceneObject> floor = SceneObject::Create("Floor");
    // The floor is one unit high and centred at -0.5, so its top face lies at y = 0, below the
    // zone the ball must cross first.
    floor->transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10.0f, 1.0f, 10.0f));
    const Ref<SceneObject> ball = SceneObject::Create("Ball");
    ball->transform().SetPosition(Vector3(0.0f, 4.0f, 0.0f));
    ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<engine::Rigidbody>();
    const auto sender = ball->AddComponent<ColliderEventSender>();
    // The named listener and its generic twin write different texts, so the log also proves that
    // the event with the contact comes before the one without.
    sender->onTriggerEnter.AddListener([this](Ref<engine::Collider> c) { seen.push_back("enter " + c->name()); });
    sender->onTriggerEnterGeneric.AddListener(Note("entered"));
    sender->onTriggerExit.AddListener([this](Ref<engine::Collider> c) { seen.push_back("exit " + c->name()); });
    sender->onTriggerExitGeneric.AddListener(Note("left"));
    sender->onCollisionEnter.AddListener(
        [this](const engine::Collision& c) { seen.push_back("hit " + c.collider()->name()); });
    sender->onCollisionEnterGeneric.AddListener(Note("hit"));
    sender->onCollisionExit.AddListener(
        [this](const engine::Collision& c) { seen.push_back("off " + c.collider()->name()); });
    sender->onCollisionExitGeneric.AddListener(Note("off"));

    for (int i = 0; i < 150; ++i) // through the zone onto the floor, where it rests
        Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"enter Zone", "entered", "exit Zone", "left", "hit Floor", "hit"}));
    seen.clear();
    // No step follows this call: switching the collider off must report the end of the contact at
    // once, while the ball is still resting there.
    floor->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"off Floor", "off"}));
}

TEST_F(CallbackRelaysTest, AdvancedEntriesWaitInTurnAndDisableEntriesFireAtOnce) {
    const Ref<SceneObject> object = SceneObject::Create("Advanced");
    object->SetActive(false);
    const auto relay = object->AddComponent<BehaviourAdvancedEventReceiver>();
    using A = BehaviourAdvancedEventReceiver;
    // The literals decay to character pointers in the tuples, so all three have one type and can
    // share a braced list despite their different lengths.
    for (const auto& [type, wait, seconds, name] :
         {std::tuple{A::EventType::OnEnable, A::WaitType::EndOfSeconds, 1.0f, "first"},
          std::tuple{A::EventType::OnEnable, A::WaitType::EndOfSeconds, 2.0f, "second"},
          std::tuple{A::EventType::OnDisable, A::WaitType::EndOfSeconds, 5.0f, "off"}}) {
        A::EventConfiguration entry;
        entry.eventType = type;
        entry.waitType = wait;
        entry.waitSeconds = seconds;
        entry.OnEvent.AddListener(Note(name));
        relay->ListEvents().push_back(std::move(entry));
    }
    object->SetActive(true);
    // The waits add up instead of running side by side: the first entry is due at 1 s and the
    // second 2 s later, at 3 s. The checks fall at 1.05 s, 2.95 s and 3.15 s. Parallel waits would
    // have raised the second at 2 s and failed the middle check.
    Run(1.05);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    Run(1.9);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    Run(0.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    // The entry asks for 5 s, yet it must be heard with no further time run, because disable
    // entries ignore their wait.
    relay->SetEnabled(false);
    EXPECT_EQ(seen.back(), "off");
}

TEST_F(CallbackRelaysTest, RendererVisibilityIsReportedOnceAFrameInItsFinalState) {
    const auto camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    const Ref<SceneObject> object = SceneObject::Create("Mesh");
    object->transform().SetPosition({0, 0, 10});
    object->SetActive(false);
    object->AddComponent<engine::MeshRenderer>();
    const auto relay = object->AddComponent<RendererEventReceiver>();
    relay->onBecameVisible.AddListener(Note("visible"));
    relay->onBecameInvisible.AddListener(Note("invisible"));
    relay->onWillRenderObject.AddListener(Note("will render"));
    object->SetActive(true);
    EXPECT_EQ(seen, std::vector<std::string>{"invisible"}); // the enable reports the state it finds
    seen.clear();
    Step(); // drawn at the end of the frame: reported in the next late step
    EXPECT_EQ(seen, std::vector<std::string>{"will render"});
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"will render", "visible", "will render"}));
    seen.clear();
    // Moving out of view and back with a render after each move flips the visibility twice within
    // one frame. The first render adds no entry as the mesh is out of view, the second adds "will
    // render", and the step then reports "visible" just once before drawing again.
    object->transform().SetPosition({100, 0, 10});
    engine::CameraRendering::RenderAll();
    object->transform().SetPosition({0, 0, 10});
    engine::CameraRendering::RenderAll();
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"will render", "visible", "will render"}));
    (void)camera;
}

TEST_F(CallbackRelaysTest, ClickWithoutMovementIsNoDrag) {
    const auto relay = SceneObject::Create("Input")->AddComponent<InputEventReceiver>();
    std::vector<Vector2> clicks, drags;
    relay->onMouseClick.AddListener([&](Vector2 p) { clicks.push_back(p); });
    relay->onMouseDrag.AddListener([&](Vector2 d) { drags.push_back(d); });
    SetPointerDevice(PointerDevice::Mouse);
    // Press and release share one position, so the drag amount is (0, 0) and no drag is raised.
    // The clicks are checked before the real drag below, whose press counts as a click too.
    Tap({40, 50});
    EXPECT_EQ(clicks, std::vector<Vector2>{Vector2(40, 50)});
    EXPECT_TRUE(drags.empty());
    // From (10, 10) to (30, 10) the reported drag is end minus start, (20, 0).
    Drag({10, 10}, {30, 10}, 2);
    EXPECT_EQ(drags, std::vector<Vector2>{Vector2(20, 0)});
}

TEST_F(CallbackRelaysTest, ScrollReportsOnceMoreWithZeroWhenTheWheelStops) {
    const auto relay = SceneObject::Create("Input")->AddComponent<InputEventReceiver>();
    relay->scrollMultiplier = 2.0f;
    std::vector<float> scrolls;
    relay->onMouseScroll.AddListener([&](float v) { scrolls.push_back(v); });
    // One wheel movement gives two reports: the scaled amount, then a single zero on the first
    // idle frame. The remaining idle frames stay silent, which is why the count is exactly 2.
    input().Scroll({0, 1});
    Step();
    Frames(3);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_GT(scrolls[0], 0.0f);
    EXPECT_EQ(scrolls[1], 0.0f);
}

TEST_F(CallbackRelaysTest, UnknownInputButtonIsDiscardedWithOneError) {
    const auto relay = SceneObject::Create("Buttons")->AddComponent<InputManagerEventReceiver>();
    relay->listButton.resize(2);
    // The unknown name comes first on purpose of the check: its failure must not keep the valid
    // entry after it from being polled.
    relay->listButton[0].name = "Nonexistent";
    relay->listButton[1].name = "Horizontal";
    int axisReports = 0;
    relay->listButton[1].onAxis.AddListener([&](float) { ++axisReports; });
    // Three frames give one error, since the faulty entry is skipped after the first, but three
    // axis reports, since the axis event is raised every frame even at zero.
    Frames(3);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log().ContainsLine("[InputManagerEventReceiver]Button \"Nonexistent\" does not exist. This Button "
                                   "will be discarded from being check..."));
    EXPECT_EQ(axisReports, 3);
    log().Clear();
}

TEST_F(CallbackRelaysTest, VideoCallbacksAreRelayedOnceEvenWhenThePlayerIsSetAgain) {
    const Ref<SceneObject> object = SceneObject::Create("Video");
    const auto player = object->AddComponent<engine::VideoPlayer>();
    const auto relay = object->AddComponent<VideoPlayerEventReceiver>();
    relay->SetVideoPlayer(player);
    // Setting the same player again must replace the subscriptions; if they piled up, "started",
    // frame 7 and "codec" would each be recorded twice.
    relay->SetVideoPlayer(player);
    std::vector<std::int64_t> frames;
    std::vector<std::string> errors;
    relay->OnStarted().AddListener([this](auto) { seen.push_back("started"); });
    relay->OnFrameReadyFrameOnly().AddListener([&](std::int64_t f) { frames.push_back(f); });
    relay->OnErrorMessage().AddListener([&](std::string m) { errors.push_back(m); });
    player->Play();
    player->NotifyFrameReady(7);
    player->NotifyError("codec");
    EXPECT_EQ(seen, std::vector<std::string>{"started"});
    EXPECT_EQ(frames, std::vector<std::int64_t>{7});
    EXPECT_EQ(errors, std::vector<std::string>{"codec"});
    relay->SetEnabled(false);
    // Frame 8 arrives after the relay was disabled and has dropped its subscriptions, so the count
    // stays at 1.
    player->NotifyFrameReady(8);
    EXPECT_EQ(frames.size(), 1u);
}

TEST_F(CallbackRelaysTest, EnumerableEventsByValue) {
    IntEvents events;
    std::vector<int> heard;
    events.AddListener(3, [&](int v) { heard.push_back(v); });
    ASSERT_EQ(events.listEvents.size(), 1u);
    // Adds a second entry for the value 3 directly, as AddListener would have reused the first
    // one. Invoke(3) then runs both in list order, giving 3 and 30, while Invoke(4) matches
    // nothing.
    events.listEvents.push_back({3, {}});
    events.listEvents.back().AddListener([&](int v) { heard.push_back(v * 10); });
    events.Invoke(3);
    events.Invoke(4);
    EXPECT_EQ(heard, (std::vector<int>{3, 30}));
    // Clears the listeners of both entries with the value 3; the entries themselves stay in the
    // list.
    events.RemoveAllListeners(3);
    events.Invoke(3);
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace

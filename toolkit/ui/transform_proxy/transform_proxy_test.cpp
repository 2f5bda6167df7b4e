/*
 * Checks the tracker and receiver proxies in a small scene per test: a tracker publishes a
 * transform under a name, and a receiver listing that tracker as a parent copies from it. Step()
 * moves the world on by a frame, and receivers copy once in each, so the checks on copied values
 * come after it. Distinct coordinates show which source a value came from. Changes to parent lists
 * and key notifications are checked without a Step, because they take effect during the call
 * itself.
 */
#include "engine/base/error.h"
#include "engine/scene/scene_object.h"
#include "toolkit/ui/transform_proxy/transform_proxy_receiver.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace Kestrov::Utilities::TransformProxy {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using Details = TransformProxyReceiver::TrackingDetails;
using Mode = TransformProxyReceiver::AutoFindParentMode;

class TransformProxyTest : public Ui::testing::UiToolkitFixture {
protected:
    // The last test tells the main thread from a worker, so Init must run on the thread that runs
    // the tests. It is the same call that RegisterUiToolkitLoadHooks queues for the application.
    void SetUp() override {
        UiToolkitFixture::SetUp();
        TrackingInfo::Init(); // the load hook: this thread is the main thread
    }

    // A null parent gives an object with no parent, which is how the helpers below build proxies
    // that can't find each other through the hierarchy.
    static Ref<SceneObject> Host(const char* name, Transform* parent) {
        return parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
    }
    // A tracker publishing `name` for a new child transform at `position`.
    static Ref<TransformProxyTracker> MakeTracker(const std::string& name, const Vector3& position,
                                                  Transform* parent = nullptr) {
        Ref<SceneObject> host = Host("Tracker", parent);
        Ref<TransformProxyTracker> tracker = host->AddComponent<TransformProxyTracker>();
        // The published transform is a child of the tracker's host, so tests can move or scale it
        // without touching the host.
        Ref<SceneObject> target = SceneObject::Create(name + "Target", host->transform());
        target->transform().SetPosition(position);
        tracker->CreateTrackingInfo(name, &target->transform());
        return tracker;
    }
    // A receiver whose own transform follows `name` in world position.
    static Ref<TransformProxyReceiver> MakeReceiver(const std::string& name, Mode mode, Transform* parent = nullptr) {
        Ref<SceneObject> host = Host("Receiver", parent);
        Ref<TransformProxyReceiver> receiver = host->AddComponent<TransformProxyReceiver>();
        receiver->SetAutoFindParent(mode);
        // The tracking modes live in TrackingDetails, while CreateTrackingInfo returns the base
        // type, hence the cast. The name must not be empty: CreateTrackingInfo would then give
        // none, and the next line uses the result unchecked. Modes start at None, so position is
        // the one thing copied.
        auto details = std::dynamic_pointer_cast<Details>(receiver->CreateTrackingInfo(name, &host->transform()));
        details->positionTracking = TrackingMode::World;
        return receiver;
    }
};

// Of the three "hand" entries, one has no target, First is taken and Second then replaces it.
// First still answers to "foot", since one transform may be published under two names.
TEST_F(TransformProxyTest, RebuildSkipsNamelessEntriesAndKeepsTheLastOfADuplicateName) {
    Ref<SceneObject> host = SceneObject::Create("Rig");
    Ref<TransformProxyTracker> tracker = host->AddComponent<TransformProxyTracker>();
    Ref<SceneObject> nameless = SceneObject::Create("Nameless", host->transform());
    Ref<SceneObject> first = SceneObject::Create("First", host->transform());
    Ref<SceneObject> second = SceneObject::Create("Second", host->transform());
    auto& list = tracker->listTrackingTransform;
    list.push_back(std::make_shared<TrackingInfo>("", &nameless->transform()));
    list.push_back(std::make_shared<TrackingInfo>("hand", nullptr)); // no target: skipped silently
    list.push_back(std::make_shared<TrackingInfo>("hand", &first->transform()));
    list.push_back(std::make_shared<TrackingInfo>("hand", &second->transform()));
    list.push_back(std::make_shared<TrackingInfo>("foot", &first->transform()));
    // The entries were pushed straight into the list, so lookups by name depend on this rebuild.
    tracker->RebuildDictionary();

    EXPECT_EQ(tracker->GetTransform("hand"), Ref<Transform>(&second->transform()));
    EXPECT_EQ(tracker->GetTransform("foot"), Ref<Transform>(&first->transform()));
    // An entry without a name is reported by its transform's object name, whereas a duplicate is
    // reported by the shared binding name.
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning,
                               "[TransformProxyTracker] Detected a transform without binding name (Nameless). This "
                               "transform will be discarded..."));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning,
                               "[TransformProxyTracker] Detected more than 2 transform sharing the same hash (hand). "
                               "Replacing old one. Consider rechecking binding name, or use different binding name to "
                               "avoid hash collision"));
}

TEST_F(TransformProxyTest, GetPositionOfAnUnknownNameNamesIt) {
    Ref<TransformProxyTracker> tracker = MakeTracker("hand", {1, 2, 3});
    Step(); // caches stamped 0 read as fresh before the first frame
    EXPECT_EQ(tracker->GetPosition("hand"), Vector3(1, 2, 3));
    // The exception is caught by hand because its text is checked too: it has to contain the name
    // that was asked for.
    try {
        tracker->GetPosition("foot");
        FAIL();
    } catch (const engine::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Cannot find tracking transform. Name: foot");
    }
    // Starting from nines shows that a failed lookup overwrites the output with zero instead of
    // leaving it alone.
    Vector3 v(9, 9, 9);
    EXPECT_FALSE(tracker->TryGetPosition("foot", v));
    EXPECT_EQ(v, Vector3::zero);
}

// The x coordinate names the parent used: 1 would mean the destroyed one, 2 the disabled one, and
// 3 the first that qualifies.
TEST_F(TransformProxyTest, ReceiverCopiesFromTheFirstLiveEnabledParent) {
    Ref<TransformProxyTracker> destroyed = MakeTracker("hand", {1, 0, 0});
    Ref<TransformProxyTracker> disabled = MakeTracker("hand", {2, 0, 0});
    Ref<TransformProxyTracker> valid = MakeTracker("hand", {3, 0, 0});
    Ref<TransformProxyReceiver> receiver = MakeReceiver("hand", Mode::Custom);
    receiver->listParent = {destroyed, disabled, valid};
    engine::Object::DestroyImmediate(&destroyed->sceneObject());
    disabled->SetEnabled(false);
    Step();
    EXPECT_EQ(receiver->transform().position(), Vector3(3, 0, 0));
}

// Only a is moved to x = 5, and b stays at its default position. Applying a asks b, b asks a, and
// a's entry already carries this frame's stamp, so b takes 5 and a gets the same 5 back. Without
// the stamp the two would call each other endlessly.
TEST_F(TransformProxyTest, ReceiversFollowingEachOtherApplyOncePerFrame) {
    Ref<TransformProxyReceiver> a = MakeReceiver("hand", Mode::FromGlobalKey);
    Ref<TransformProxyReceiver> b = MakeReceiver("hand", Mode::FromGlobalKey);
    a->transform().SetPosition({5, 0, 0});
    a->SetConfiguredGlobalKey("rig");
    b->SetConfiguredGlobalKey("rig");
    // Both configured keys are set before either receiver is switched off and on, so the enable
    // handling runs with its key in place.
    a->SetEnabled(false);
    a->SetEnabled(true);
    b->SetEnabled(false);
    b->SetEnabled(true);
    Step(); // each finds the other; the calls end at the entries already updated
    // Each list holds exactly the other receiver, so a receiver sharing the key does not list
    // itself.
    EXPECT_EQ(a->listParent, (std::vector<TransformProxyBase::ProxyRef>{b}));
    EXPECT_EQ(b->listParent, (std::vector<TransformProxyBase::ProxyRef>{a}));
    // a applied first (asking b, which applied from a's cache): both sit where a was.
    EXPECT_EQ(b->transform().position(), Vector3(5, 0, 0));
    EXPECT_EQ(a->transform().position(), Vector3(5, 0, 0));
}

TEST_F(TransformProxyTest, FromParentsGainsAndLosesProxiesEnabledAboveIt) {
    Ref<SceneObject> root = SceneObject::Create("Root");
    Ref<SceneObject> arm = SceneObject::Create("Arm", root->transform());
    Ref<TransformProxyReceiver> receiver = MakeReceiver("hand", Mode::FromParents, &arm->transform());
    Step();
    EXPECT_TRUE(receiver->listParent.empty());
    Ref<TransformProxyTracker> tracker = MakeTracker("hand", {4, 0, 0}, &root->transform()); // a sibling of Arm
    // No Step comes between creating the tracker and this check: enabling a proxy updates the
    // receiver's list at once, and disabling it below does too.
    ASSERT_EQ(receiver->listParent.size(), 1u);
    Step();
    EXPECT_EQ(receiver->transform().position(), Vector3(4, 0, 0));
    tracker->SetEnabled(false);
    EXPECT_TRUE(receiver->listParent.empty());

    // A proxy enabled later on a root object waits for the next search.
    Ref<TransformProxyTracker> onRoot = root->AddComponent<TransformProxyTracker>();
    EXPECT_TRUE(receiver->listParent.empty());
    // Passing true drops the previous parents before searching, so the list holds only what this
    // search finds.
    receiver->FindParent(true);
    EXPECT_EQ(receiver->listParent, (std::vector<TransformProxyBase::ProxyRef>{onRoot}));
}

TEST_F(TransformProxyTest, OnlyLocalScaleIsCopied) {
    Ref<TransformProxyTracker> tracker = MakeTracker("hand", {});
    tracker->GetTransform("hand")->SetLocalScale({2, 2, 2});
    for (TrackingMode mode : {TrackingMode::World, TrackingMode::Local}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // A new receiver for each mode starts at scale one, so the result of one pass can't leak
        // into the other.
        Ref<TransformProxyReceiver> receiver = MakeReceiver("hand", Mode::Custom);
        auto details = receiver->trackingTransforms[0];
        // MakeReceiver turned on world position, which is switched off here to leave scale as the
        // only thing copied.
        details->positionTracking = TrackingMode::None;
        details->scaleTracking = mode;
        receiver->AddParent(tracker);
        Step();
        // World leaves the scale at one, because it is not copied in that mode. Local takes the
        // source's 2.
        EXPECT_EQ(receiver->transform().localScale(), mode == TrackingMode::Local ? Vector3(2, 2, 2) : Vector3::one);
    }
}

// Counts key-change callbacks. The override doesn't call the tracker's version, so the counter is
// its only effect.
class KeyProbe : public TransformProxyTracker {
public:
    int notified = 0;

protected:
    void TransformProxy_OnKeyProxyChanged() override { ++notified; }
};

TEST_F(TransformProxyTest, SettingTheSameKeySendsNoNotifications) {
    Ref<KeyProbe> listener = SceneObject::Create("Listener")->AddComponent<KeyProbe>();
    Ref<TransformProxyTracker> other = MakeTracker("hand", {});
    listener->SetGlobalKey(std::string("rig"));
    // Setting the listener's own key may already have counted, so the counter restarts before the
    // other proxy joins.
    listener->notified = 0;
    other->SetGlobalKey(std::string("rig")); // joins: the listener hears it
    EXPECT_EQ(listener->notified, 1);
    other->SetGlobalKey(std::string("rig"));
    EXPECT_EQ(listener->notified, 1);
    // Setting the key twice must not enter the proxy twice: listener and other make two.
    EXPECT_EQ(TransformProxyBase::GetProxies("rig").size(), 2u);
    other->SetEnabled(false); // leaves
    EXPECT_EQ(listener->notified, 2);
    EXPECT_EQ(TransformProxyBase::GetProxy(&listener->sceneObject()), TransformProxyBase::ProxyRef(listener));
}

TEST_F(TransformProxyTest, WorkerThreadReadsTheCacheFilledThisFrame) {
    Ref<TransformProxyTracker> tracker = MakeTracker("hand", {7, 0, 0});
    Step();
    auto info = tracker->GetTrackingInfo("hand");
    // This read has to come before the worker starts, as it fills the cache the worker then sees.
    // The move to 8 follows in the same frame, so the worker still gets 7, and 8 appears after the
    // next Step.
    EXPECT_EQ(info->position(), Vector3(7, 0, 0)); // cached on the main thread
    tracker->GetTransform("hand")->SetPosition({8, 0, 0});
    Vector3 seen;
    std::thread worker([&] { seen = info->position(); });
    // The join makes the worker's write to the captured variable visible before it is checked.
    worker.join();
    EXPECT_EQ(seen, Vector3(7, 0, 0));
    Step();
    EXPECT_EQ(info->position(), Vector3(8, 0, 0));
}

} // namespace
} // namespace Kestrov::Utilities::TransformProxy

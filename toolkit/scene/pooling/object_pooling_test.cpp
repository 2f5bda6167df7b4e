/*
 * Exercises the object pool through its public calls, from making the host and spawning copies to
 * storing them, capacity limits, clearing and the timed clean-up pass. The fixture supplies a
 * template carrying a Probe and the live host, and Watch turns marker events into strings so that
 * their order and number can be compared. Most checks follow straight after a call; Step or Run
 * comes first where a destruction or the clean-up routine needs the scene to advance.
 */
#include "engine/scene/scene_object.h"
#include "toolkit/scene/pooling/object_pooling.h"
#include "toolkit/scene/scene_test_fixture.h"

#include <string>
#include <vector>

namespace {

using engine::Ref;
using engine::SceneObject;
using Kestrov::Pooling::ObjectPooling;
using Kestrov::Pooling::ObjectPoolingInstance;
using Kestrov::testing::Probe;

class ObjectPoolingTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    void SetUp() override {
        SceneToolkitFixture::SetUp();
        templ = SceneObject::CreateTemplate("Bullet");
        templ->AddComponent<Probe>();
        // Asking for the host is enough to have one, so HasInstance() already holds when a test
        // body starts.
        pool = ObjectPooling::Instance();
    }
    // Records the marker events of an instance as "spawned", "stored", "failed".
    void Watch(const Ref<ObjectPoolingInstance>& marker) {
        marker->OnInstanceSpawned().AddListener([this](auto) { events.push_back("spawned"); });
        marker->OnInstanceStored().AddListener([this](auto) { events.push_back("stored"); });
        marker->OnInstanceFailedToStore().AddListener([this](auto) { events.push_back("failed"); });
    }

    Ref<SceneObject> templ;
    Ref<ObjectPooling> pool;
    // Grows across all watched markers, so a test clears it before counting the events of another
    // instance.
    std::vector<std::string> events;
};

TEST_F(ObjectPoolingTest, HostIsMadeOnDemandAndANewerHostReplacesTheOlder) {
    EXPECT_TRUE(ObjectPooling::HasInstance());
    EXPECT_EQ(pool->name(), "Object Pooling");
    EXPECT_EQ(ObjectPooling::Instance(), pool);
    // Adding the component is all it takes to replace the host: Instance() answers with the new
    // one at once, while the old one is checked only after a Step.
    const Ref<ObjectPooling> second = SceneObject::Create("Other")->AddComponent<ObjectPooling>();
    EXPECT_EQ(ObjectPooling::Instance(), second);
    Step();
    EXPECT_FALSE(pool.IsAlive());
    EXPECT_TRUE(second.IsAlive());
}

// Covers both kinds of missing template, a Ref that was never set and one whose object has been
// destroyed. Store refuses the destroyed one too.
TEST_F(ObjectPoolingTest, SpawnFromMissingTemplateGivesNothing) {
    EXPECT_FALSE(pool->Spawn(Ref<SceneObject>()).IsSet());
    const Ref<SceneObject> gone = SceneObject::Create("Gone");
    engine::Object::DestroyImmediate(gone);
    EXPECT_FALSE(pool->Spawn(gone).IsSet());
    EXPECT_FALSE(pool->Store(gone, templ));
}

// The pool works on scene objects even when given a component: the marker's template is the scene
// object that owns the Probe, while the caller gets back the Probe of the copy.
TEST_F(ObjectPoolingTest, SpawnFromComponentSetsTemplateSceneObjectAndReturnsComponent) {
    const Ref<Probe> probeTemplate = templ->GetComponent<Probe>();
    const Ref<Probe> spawned = pool->Spawn(probeTemplate, true);
    ASSERT_TRUE(spawned.IsAlive());
    EXPECT_NE(spawned, probeTemplate);
    const Ref<ObjectPoolingInstance> marker = spawned->GetComponent<ObjectPoolingInstance>();
    ASSERT_TRUE(marker.IsAlive());
    EXPECT_EQ(marker->ReferencedTemplate(), templ);
    EXPECT_EQ(ObjectPoolingInstance::GetInstanceOn(spawned), marker);
}

TEST_F(ObjectPoolingTest, StoredInstancesComeBackInOrderAndNoMarkerIsAddedToThem) {
    const Ref<SceneObject> a = pool->Spawn(templ); // no marker asked for
    const Ref<SceneObject> b = pool->Spawn(templ);
    EXPECT_FALSE(a->GetComponent<ObjectPoolingInstance>().IsSet());
    EXPECT_TRUE(pool->Store(templ, a));
    EXPECT_TRUE(pool->Store(templ, b));
    EXPECT_EQ(pool->StorageCount(templ), 2);
    // The marker request counts only when a new copy is made. This call takes a from the queue, so
    // a still has no marker afterwards.
    EXPECT_EQ(pool->Spawn(templ, true), a);
    EXPECT_FALSE(a->GetComponent<ObjectPoolingInstance>().IsSet());
    EXPECT_EQ(pool->Spawn(templ), b);
}

// Store does not look for duplicates. One instance stored twice is handed out twice, so two
// callers could hold the same object; storing once per spawn is up to the caller.
TEST_F(ObjectPoolingTest, StoringTwiceQueuesTwice) {
    const Ref<SceneObject> a = pool->Spawn(templ);
    pool->Store(templ, a);
    pool->Store(templ, a);
    EXPECT_EQ(pool->Spawn(templ), a);
    EXPECT_EQ(pool->Spawn(templ), a);
}

TEST_F(ObjectPoolingTest, QueueHoldsCapacityPlusOne) {
    struct Case {
        int capacity;
        int accepted;
    };
    // With capacity 3 the stores see 0, 1, 2 and 3 queued entries and pass, which makes four; the
    // fifth sees 4 and is refused. With capacity 0 the first store still passes, as it sees an
    // empty queue.
    for (const Case c : {Case{50, 51}, Case{0, 1}, Case{3, 4}}) {
        SCOPED_TRACE(c.capacity);
        // Clearing comes before the spawn, which then makes a fresh copy with a marker, and lets
        // the next Store build a new pool that takes the default capacity set below.
        pool->ClearPool(templ);
        const Ref<SceneObject> instance = pool->Spawn(templ, true);
        // Drops the events of the previous case, which would otherwise add to the "stored" count.
        events.clear();
        Watch(instance->GetComponent<ObjectPoolingInstance>());
        ObjectPooling::SetDefaultPoolCapacility(c.capacity);
        for (int i = 0; i < c.accepted; ++i)
            EXPECT_TRUE(pool->Store(templ, instance));
        EXPECT_FALSE(pool->Store(templ, instance));
        EXPECT_EQ(pool->StorageCount(templ), c.accepted);
        EXPECT_EQ(events.back(), "failed");
        EXPECT_EQ(std::count(events.begin(), events.end(), "stored"), c.accepted);
    }
}

// Setting a capacity does not create a pool: the 3 is lost, and the pool made by the later Store
// starts at 50. Negative values are clamped to 0, for one pool and for the default alike.
TEST_F(ObjectPoolingTest, CapacityAppliesOnlyToAnExistingPool) {
    pool->SetPoolCapacility(templ, 3);
    // A template without a pool reads as capacity 0, the same value as a pool whose capacity is 0.
    EXPECT_EQ(pool->GetPoolCapacility(templ), 0);
    const Ref<SceneObject> a = pool->Spawn(templ);
    pool->Store(templ, a);
    EXPECT_EQ(pool->GetPoolCapacility(templ), 50);
    pool->SetPoolCapacility(templ, -4);
    EXPECT_EQ(pool->GetPoolCapacility(templ), 0);
    ObjectPooling::SetDefaultPoolCapacility(-1);
    EXPECT_EQ(ObjectPooling::DefaultPoolCapacility(), 0);
}

TEST_F(ObjectPoolingTest, SpawnMeetingOnlyDestroyedEntriesMakesANewInstanceAndDropsThePool) {
    const Ref<SceneObject> a = pool->Spawn(templ);
    pool->Store(templ, a);
    // A capacity other than 0 lets the last check tell a dropped pool, which reads 0, from one
    // that was only emptied, which would still read 7.
    pool->SetPoolCapacility(templ, 7);
    engine::Object::DestroyImmediate(a);
    EXPECT_EQ(pool->StorageCount(templ), 1); // kept until a spawn or a clean-up pass meets it
    const Ref<SceneObject> fresh = pool->Spawn(templ);
    EXPECT_TRUE(fresh.IsAlive());
    EXPECT_NE(fresh, a);
    EXPECT_EQ(pool->StorageCount(templ), 0);
    EXPECT_EQ(pool->GetPoolCapacility(templ), 0);
}

TEST_F(ObjectPoolingTest, MarkerStoresItselfOrIsDestroyed) {
    const Ref<SceneObject> spawned = pool->Spawn(templ, true);
    const Ref<ObjectPoolingInstance> marker = spawned->GetComponent<ObjectPoolingInstance>();
    Watch(marker);
    // This marker knows its template, so it goes into the queue and the destroy branch is not
    // taken.
    marker->StoreOrDestroyThisInstance();
    EXPECT_EQ(pool->StorageCount(templ), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"stored"}));

    // Never spawned from the pool: refused without an event, and destroyed.
    const Ref<SceneObject> loose = SceneObject::Create("Loose");
    const Ref<ObjectPoolingInstance> looseMarker = loose->AddComponent<ObjectPoolingInstance>();
    // Removes the "stored" event of the first marker, so that the empty list at the end speaks for
    // the loose one alone.
    events.clear();
    Watch(looseMarker);
    EXPECT_FALSE(pool->TryStore(loose));
    looseMarker->StoreOrDestroyThisInstance();
    Step();
    EXPECT_FALSE(loose.IsAlive());
    EXPECT_TRUE(events.empty());
}

TEST_F(ObjectPoolingTest, MarkerRegistryFollowsWakeAndDestroy) {
    std::vector<Ref<ObjectPoolingInstance>> registered, deregistered;
    ObjectPoolingInstance::OnInstanceRegistered.AddListener([&](auto m) { registered.push_back(m); });
    ObjectPoolingInstance::OnInstanceDeregistered.AddListener([&](auto m) { deregistered.push_back(m); });
    const Ref<SceneObject> inactive = SceneObject::Create("Sleeping");
    // Deactivating before the marker is added keeps it from waking, and registration waits for the
    // wake.
    inactive->SetActive(false);
    const Ref<ObjectPoolingInstance> marker = inactive->AddComponent<ObjectPoolingInstance>();
    EXPECT_TRUE(registered.empty());
    EXPECT_EQ(ObjectPoolingInstance::GetInstanceOn(inactive), marker); // found on the inactive object
    inactive->SetActive(true);
    EXPECT_EQ(registered, std::vector<Ref<ObjectPoolingInstance>>{marker});
    engine::Object::DestroyImmediate(inactive);
    EXPECT_EQ(deregistered, std::vector<Ref<ObjectPoolingInstance>>{marker});
}

// Instance a is cleared through the per-template overload with destruction, b through the overload
// for all pools without it. Both leave the queue, but only a dies.
TEST_F(ObjectPoolingTest, ClearPoolDestroysOrReleasesStoredInstances) {
    const Ref<SceneObject> a = pool->Spawn(templ);
    const Ref<SceneObject> b = pool->Spawn(templ);
    pool->Store(templ, a);
    pool->ClearPool(templ, true);
    pool->Store(templ, b);
    pool->ClearPool(false);
    Step();
    EXPECT_FALSE(a.IsAlive());
    EXPECT_TRUE(b.IsAlive());
    EXPECT_EQ(pool->StorageCount(templ), 0);
}

TEST_F(ObjectPoolingTest, CleanUpPassDropsDestroyedEntriesAndPoolsOfDestroyedTemplates) {
    const Ref<SceneObject> sceneTemplate = SceneObject::Create("Crate");
    const Ref<SceneObject> a = pool->Spawn(sceneTemplate);
    const Ref<SceneObject> b = pool->Spawn(sceneTemplate);
    const Ref<SceneObject> c = pool->Spawn(templ);
    pool->Store(sceneTemplate, a);
    pool->Store(sceneTemplate, b);
    pool->Store(templ, c);
    // Destroyed while queued, before any Step, so that the first pass finds a dead entry to drop.
    engine::Object::DestroyImmediate(a);
    Step(); // the first pass compacts at once
    EXPECT_TRUE(pool->IsCleaningUp());
    EXPECT_EQ(pool->StorageCount(sceneTemplate), 1);
    EXPECT_EQ(pool->PoolCount(), 2);
    // Destroyed while the pass is waiting, so the second half of that same pass finds the dead
    // template.
    engine::Object::DestroyImmediate(sceneTemplate);
    Run(5.1); // the pass ends after 5 s of real time, dropping the destroyed template's pool
    EXPECT_EQ(pool->PoolCount(), 1);
    EXPECT_EQ(pool->StorageCount(templ), 1);
    EXPECT_TRUE(b.IsAlive()); // entries of a dropped pool are not destroyed
}

} // namespace

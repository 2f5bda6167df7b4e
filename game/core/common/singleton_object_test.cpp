/*
 * Checks the shared list behind SingletonObject with a small behaviour that counts the list from
 * inside its own hooks. The tests create, disable, re-enable and destroy instances and then look
 * at what the lookups return, which covers the order of enabling, removal from the list, filtering
 * by derived type and the copy that ForEach walks. The expected counts and first entries assume
 * that the list is empty when a test starts.
 */
#include "game/core/common/singleton_object.h"

#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "game/core/ui/panel_world_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont {
namespace {

class Npc : public SingletonObject<Npc> {
public:
    std::string label;
    // What the list held when the hook ran.
    std::vector<int> seenCounts;

protected:
    void OnEnableEvent() override { seenCounts.push_back(Count()); }
    void OnDisableEvent() override { seenCounts.push_back(Count()); }

private:
    static int Count() {
        return static_cast<int>(FindAll([](const engine::Ref<Npc>&) { return true; }).size());
    }
};

// Derives from Npc, so T stays Npc and its instances join the same list as plain ones.
class GuardNpc : public Npc {};

class SingletonObjectTest : public testing::PanelWorldTest {
protected:
    template <class T = Npc>
    engine::Ref<T> Make(const std::string& label) {
        // AddComponent already enables the behaviour, so OnEnableEvent runs before the label is
        // set.
        engine::Ref<T> npc = engine::SceneObject::Create(label)->AddComponent<T>();
        npc->label = label;
        return npc;
    }
};

TEST_F(SingletonObjectTest, InstanceIsTheFirstEnabledAndFollowsEnabling) {
    EXPECT_FALSE(Npc::Instance().IsSet()) << "no instance before any is enabled";
    engine::Ref<Npc> first = Make("first");
    engine::Ref<Npc> second = Make("second");
    EXPECT_EQ(Npc::Instance(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Npc::Instance(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Npc::Instance(), second) << "re-enabling appends: the order is the order of enabling";

    // The hooks run after joining and after leaving the list.
    EXPECT_EQ(first->seenCounts, (std::vector<int>{1, 1, 2}));
}

TEST_F(SingletonObjectTest, DestroyedInstanceLeavesTheList) {
    engine::Ref<Npc> first = Make("first");
    engine::Ref<Npc> second = Make("second");
    engine::Object::Destroy(first->sceneObject());
    Step();
    EXPECT_FALSE(first.IsAlive());
    EXPECT_EQ(Npc::Instance(), second);
    // Deactivating the scene object disables its behaviour, so second leaves the list without
    // being destroyed.
    second->sceneObject().SetActive(false);
    EXPECT_FALSE(Npc::Instance().IsSet());
}

TEST_F(SingletonObjectTest, TypedLookupsFindDerivedInstances) {
    engine::Ref<Npc> plain = Make("plain");
    engine::Ref<GuardNpc> guardA = Make<GuardNpc>("guardA");
    engine::Ref<GuardNpc> guardB = Make<GuardNpc>("guardB");

    EXPECT_EQ(Npc::GetInstance<GuardNpc>(), guardA);
    EXPECT_EQ(Npc::GetInstance(), plain);
    EXPECT_EQ(Npc::Find<GuardNpc>([](const engine::Ref<GuardNpc>& npc) { return npc->label == "guardB"; }), guardB);
    EXPECT_EQ(Npc::Find([](const engine::Ref<Npc>& npc) { return npc->label == "guardA"; }), guardA);
    EXPECT_FALSE(Npc::Find([](const engine::Ref<Npc>& npc) { return npc->label == "nobody"; }).IsSet());
    EXPECT_EQ(Npc::Find<GuardNpc>(nullptr), guardA) << "without a match, the first live instance of the type";

    // Starting with guardB in the vector shows that FindAll neither clears it nor skips
    // duplicates.
    std::vector<engine::Ref<GuardNpc>> guards{guardB};
    Npc::FindAll<GuardNpc>([](const engine::Ref<GuardNpc>&) { return true; }, guards);
    EXPECT_EQ(guards, (std::vector<engine::Ref<GuardNpc>>{guardB, guardA, guardB})) << "appends, in list order";
    Npc::FindAll<GuardNpc>(nullptr, guards);
    EXPECT_EQ(guards.size(), 3u);
}

TEST_F(SingletonObjectTest, ForEachVisitsEveryInstanceListedAtTheCall) {
    engine::Ref<Npc> a = Make("a");
    engine::Ref<Npc> b = Make("b");
    engine::Ref<Npc> c = Make("c");
    std::vector<std::string> visited;
    Npc::ForEach([&](const engine::Ref<Npc>& npc) {
        visited.push_back(npc->label);
        // Disabling the others and enabling a new one must not change this walk.
        if (npc == a) {
            // b and c leave the live list here but are still visited, as the walk uses its copy;
            // late joins the live list but is not in that copy.
            b->SetEnabled(false);
            c->SetEnabled(false);
            Make("late");
        }
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Npc::FindAll([](const engine::Ref<Npc>&) { return true; }).size(), 2u) << "a and late";
}

} // namespace
} // namespace Velmont

/*
 * Checks which events the gates publish, and in what order, by recording each one as a short
 * string in a shared log. A helper builds a gate on an inactive object, attaches the recording
 * listeners and then activates it, so the result published on enable is captured too. Tests empty
 * the log before the step they examine and compare what that step added.
 */
#include "engine/scene/scene_object.h"
#include "toolkit/ui/logic/logic_gate_data.h"
#include "toolkit/ui/logic/logic_gate_group.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kestrov::Utilities::LogicGate {
namespace {

using engine::Ref;
using engine::SceneObject;
using Gate = LogicGateData::Gate;

class LogicGateTest : public Ui::testing::UiToolkitFixture {
protected:
    // A gate component on an inactive object (so tests configure it before its first enabling).
    template <class T>
    Ref<T> Make(std::vector<std::string> keys, bool activate = true) {
        Ref<SceneObject> host = SceneObject::Create("Gate");
        host->SetActive(false);
        Ref<T> gate = host->AddComponent<T>();
        for (std::string& key : keys) {
            auto g = std::make_shared<Gate>();
            g->key = std::move(key);
            gate->Gates().push_back(g);
        }
        // Listeners go on before activation; otherwise the events of the first enable would be
        // missed.
        Watch(*gate);
        if (activate)
            host->SetActive(true);
        return gate;
    }
    void Watch(LogicGateData& gate) {
        gate.OnTrue().AddListener([this](bool v) { log.push_back(std::string("true:") + (v ? "1" : "0")); });
        gate.OnFalse().AddListener([this](bool v) { log.push_back(std::string("false:") + (v ? "1" : "0")); });
        gate.OnLogicGateEvaluation().AddListener([this](bool v) { log.push_back(v ? "eval:1" : "eval:0"); });
        gate.OnLogicGateEvaluationInverse().AddListener([this](bool v) { log.push_back(v ? "inv:1" : "inv:0"); });
    }
    // Leaves the log empty, so each call returns only what was recorded since the previous one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

TEST_F(LogicGateTest, EmptyGatesPublishTheirIdentityOnEnable) {
    // With no inputs, AND is true and OR is false; the first enable publishes either one.
    Make<LogicGateAnd>({});
    EXPECT_EQ(Take(), (std::vector<std::string>{"true:1", "eval:1", "inv:0"}));
    Make<LogicGateOr>({});
    EXPECT_EQ(Take(), (std::vector<std::string>{"false:0", "eval:0", "inv:1"}));
}

TEST_F(LogicGateTest, OnlyChangedResultsArePublishedUnlessForced) {
    Ref<LogicGateAnd> gate = Make<LogicGateAnd>({"a", "b"});
    // Discards the events published on enable.
    Take();
    gate->SetGateIndex(0, true); // b still false: the result stays false
    gate->SetGateIndex(0, true);
    EXPECT_TRUE(Take().empty());
    // Forcing repeats the unchanged false result.
    gate->InvokeEvent(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"false:0", "eval:0", "inv:1"}));
    gate->SetGateKey("b", true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"true:1", "eval:1", "inv:0"}));
    // An empty key and an index beyond the two gates are both ignored.
    gate->SetGateKey("", false);
    gate->SetGateIndex(5, false);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LogicGateTest, InverseGatesCountTheirNegation) {
    Ref<LogicGateOr> gate = Make<LogicGateOr>({"a"}, false);
    // The stored value stays false and counts as true once inverted, so the OR is true on its
    // first evaluation.
    gate->Gates()[0]->SetIsInverse(true);
    gate->sceneObject().SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"true:1", "eval:1", "inv:0"}));
}

TEST_F(LogicGateTest, DisabledGateStoresButPublishesOnTheNextEnable) {
    Ref<LogicGateAnd> gate = Make<LogicGateAnd>({"a"});
    Take();
    gate->SetEnabled(false);
    gate->SetGateIndex(0, true);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(gate->Gates()[0]->value());
    // The value stored while disabled now makes the AND true, and the enable publishes it.
    gate->SetEnabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"true:1", "eval:1", "inv:0"}));
}

TEST_F(LogicGateTest, RepeatedKeysReachOnlyTheFirstGateButAllAreEvaluated) {
    Ref<LogicGateAnd> gate = Make<LogicGateAnd>({"k", "k"});
    Take();
    gate->SetGateKey("k", true);
    EXPECT_TRUE(gate->Gates()[0]->value());
    EXPECT_FALSE(gate->Gates()[1]->value());
    EXPECT_TRUE(Take().empty());
    gate->SetAllGateTrue(); // only the keyed gate, and nothing published
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(gate->Gates()[1]->value());
    // The second "k" can be reached by index only; setting it completes the AND.
    gate->SetGateIndex(1, true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"true:1", "eval:1", "inv:0"}));
}

TEST_F(LogicGateTest, GroupFansOutAndDropsItselfOnValidation) {
    Ref<LogicGateAnd> a = Make<LogicGateAnd>({"x"});
    Ref<LogicGateOr> b = Make<LogicGateOr>({"x"});
    Take();
    Ref<LogicGateGroup> group = SceneObject::Create("Group")->AddComponent<LogicGateGroup>();
    // The group is placed between the two gates, so validation has to remove it and keep both
    // neighbours.
    group->MutableGates() = {a, group, b};
    group->Validate();
    ASSERT_EQ(group->listGate().size(), 2u);
    group->SetGateKeyTrue("x");
    // One keyed call turns both gates from false to true; the three events of the first member
    // precede those of the second.
    EXPECT_EQ(Take(), (std::vector<std::string>{"true:1", "eval:1", "inv:0", "true:1", "eval:1", "inv:0"}));
    std::vector<std::string> keys;
    group->GetAllParameter(keys);
    // Both members report "x" into the same vector, which keeps it once.
    EXPECT_EQ(keys, (std::vector<std::string>{"x"}));
}

} // namespace
} // namespace Kestrov::Utilities::LogicGate

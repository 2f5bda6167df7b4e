/*
 * Checks the bool switch, the group and the float switch through the events they raise. The first
 * fixture logs events as text, so a test can compare which were raised and in what order. The
 * second keeps the last weight of each case and steps frames by hand to follow the cross-fade.
 * Expected values are worked out from the index, the speed and the frame time.
 */
#include "engine/scene/scene_object.h"
#include "toolkit/ui/statements/switch_statement.h"
#include "toolkit/ui/statements/switch_statement_float.h"
#include "toolkit/ui/statements/switch_statement_group.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Kestrov::Utilities::ProgrammingStatement {
namespace {

using engine::Ref;
using engine::SceneObject;

class SwitchStatementTest : public Ui::testing::UiToolkitFixture {
protected:
    // A bool switch with cases A, B, C whose events are logged as "<case>:<on|off>".
    Ref<SwitchStatement> MakeBool(const std::string& name = "Switch") {
        Ref<SwitchStatement> s = SceneObject::Create(name)->AddComponent<SwitchStatement>();
        for (const char* caseName : {"A", "B", "C"}) {
            SwitchStatement::SwitchCase c;
            c.name = caseName;
            s->listCases.push_back(std::move(c));
        }
        // Named before Watch is called, because Watch copies the name into its listeners.
        s->defaultCase.name = "Default";
        Watch(s->defaultCase);
        for (auto& c : s->listCases)
            Watch(c);
        s->OnValueChanged().AddListener([this](int i) { log.push_back("value:" + std::to_string(i)); });
        s->OnValueChangedString().AddListener([this](std::string n) { log.push_back("name:" + n); });
        return s;
    }
    void Watch(SwitchStatement::SwitchCase& c) {
        const std::string name = c.name;
        c.onSwitched.AddListener([this, name](bool) { log.push_back(name + ":on"); });
        c.onUnswitched.AddListener([this, name](bool) { log.push_back(name + ":off"); });
    }
    // Empties the log as it returns it, so each check sees just the events since the previous one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

TEST_F(SwitchStatementTest, SelectingACaseSwitchesTheOthersOffAndRaisesTheValueOnce) {
    Ref<SwitchStatement> s = MakeBool();
    s->SwitchToIndex(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"value:1", "name:B", "A:off", "C:off", "B:on", "Default:off"}));
    // Selecting the same index again repeats the case events but raises no value or name event.
    s->SwitchToIndex(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:off", "C:off", "B:on", "Default:off"}));
    // Three cases end at index 2, so 3 is out of range and nothing is raised.
    s->SwitchToIndex(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SwitchStatementTest, UnknownNamesAndTheFirstDefaultSelectTheDefault) {
    Ref<SwitchStatement> s = MakeBool();
    // The value event on this first call shows that a new bool switch does not count the default
    // as already selected.
    s->SwitchToDefault();
    EXPECT_EQ(Take(), (std::vector<std::string>{"value:-1", "name:Default", "A:off", "B:off", "C:off", "Default:on"}));
    s->SwitchToName("B");
    // Drops the events of selecting B, which only moves the selection away from the default.
    Take();
    s->SwitchToName("Nope");
    EXPECT_EQ(Take(), (std::vector<std::string>{"value:-1", "name:Default", "A:off", "B:off", "C:off", "Default:on"}));
}

TEST_F(SwitchStatementTest, WithoutAutoSwitchOffOnlyTheSelectedCaseIsTold) {
    Ref<SwitchStatement> s = MakeBool();
    // With this off, neither the other cases nor the default receive an off event.
    s->SetAutoSwitchOff(false);
    s->SwitchToIndex(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"value:2", "name:C", "C:on"}));
}

TEST_F(SwitchStatementTest, FloatIndicesConvertAsTheOriginal) {
    struct Case {
        float in;
        int round, floor, ceil;
    };
    // Halves tell the conversions apart: 2.5 rounds to the even 2 and 3.5 to the even 4.
    // Truncation takes -2.5 to -2, where a true floor would give -3.
    const Case cases[] = {{2.5f, 2, 2, 3}, {3.5f, 4, 3, 4}, {-2.5f, -2, -2, -2}, {-0.5f, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(SwitchStatementBase::ToIndex(std::nearbyint(c.in)), c.round);
        EXPECT_EQ(SwitchStatementBase::ToIndex(std::trunc(c.in)), c.floor);
        EXPECT_EQ(SwitchStatementBase::ToIndex(std::ceil(c.in)), c.ceil);
    }
    // Infinity has no int32 value; the smallest int32 is negative and therefore ends up at the
    // default.
    EXPECT_EQ(SwitchStatementBase::ToIndex(std::numeric_limits<float>::infinity()),
              std::numeric_limits<std::int32_t>::min());

    // The first log entry is the value event, which is raised when the index changes. The calls
    // below select 2, 0 and -1 in turn, so each of them raises one.
    Ref<SwitchStatement> s = MakeBool();
    s->SwitchToIndex_Round(2.5f);
    EXPECT_EQ(Take()[0], "value:2");
    s->SwitchToIndex_Floor(-0.5f);
    EXPECT_EQ(Take()[0], "value:0");
    s->SwitchToIndex_Ceil(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Take()[0], "value:-1");
}

TEST_F(SwitchStatementTest, GroupsThatReachEachOtherStopAfterTheirTimeToLive) {
    Ref<SwitchStatement> leaf = MakeBool("Leaf");
    Ref<SwitchStatementGroup> a = SceneObject::Create("A")->AddComponent<SwitchStatementGroup>();
    Ref<SwitchStatementGroup> b = SceneObject::Create("B")->AddComponent<SwitchStatementGroup>();
    // B stands before the leaf, so the whole cycle runs before A reaches the leaf directly.
    a->listSwitchStatements = {b, leaf};
    b->listSwitchStatements = {a};
    a->SetTimeToLive(4); // A(4) -> leaf(3), B(3) -> A(2) -> leaf(1), B(1) -> A(0) stops
    a->SwitchToIndex(0);
    const std::vector<std::string> raised = Take();
    // The leaf is reached with TTL 1 and then with TTL 3. The second call repeats the case events
    // although the index is the same, hence two.
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "A:on"), 2);

    std::vector<std::string> names;
    // No TTL limits this call. B leads back to A, which is already listing and adds nothing, so
    // the leaf's names appear once.
    a->GetAllCasesName(names);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SwitchStatementTest, GroupValidationReplacesItselfWithASiblingSwitch) {
    Ref<SceneObject> host = SceneObject::Create("Host");
    Ref<SwitchStatementGroup> group = host->AddComponent<SwitchStatementGroup>();
    // The group refers to itself and is the only switch on its host, so validation has no
    // replacement and empties the entry.
    group->listSwitchStatements = {group};
    group->Validate();
    EXPECT_FALSE(group->listSwitchStatements[0].IsSet());
    Ref<SwitchStatement> sibling = host->AddComponent<SwitchStatement>();
    // Set again because the first validation emptied it; now the sibling can take its place.
    group->listSwitchStatements = {group};
    group->Validate();
    EXPECT_EQ(group->listSwitchStatements[0], Ref<SwitchStatementBase>(sibling));
}

class SwitchStatementFloatTest : public Ui::testing::UiToolkitFixture {
protected:
    void SetUp() override {
        // The base fixture is set up before the scene object is created.
        UiToolkitFixture::SetUp();
        s = SceneObject::Create("Fader")->AddComponent<SwitchStatementFloat>();
        for (int i = 0; i < 4; ++i) {
            s->listCases.emplace_back();
            s->listCases.back().onSwitchValue.AddListener([this, i](float w) { weights[i] = w; });
        }
        s->OnValueChangedNormalized().AddListener([this](float v) { normalized = v; });
    }
    Ref<SwitchStatementFloat> s;
    // -1 lies outside 0..1, so a case that was never told its weight cannot pass for one that was
    // set to 0.
    float weights[4] = {-1, -1, -1, -1};
    float normalized = -1;
};

TEST_F(SwitchStatementFloatTest, WithoutSpeedTheSelectedCaseGetsOneAtOnce) {
    // No frame is stepped: without a speed the weights are sent inside this call.
    s->SwitchToIndex(2);
    EXPECT_EQ(weights[0], 0.0f);
    EXPECT_EQ(weights[2], 1.0f);
    EXPECT_EQ(weights[3], 0.0f);
}

TEST_F(SwitchStatementFloatTest, TravellingCrossFadesNeighbouringCases) {
    s->SwitchToIndex(0);
    // Without this frame the position would still be at its starting -2 and would travel from
    // there.
    Step(1.0 / 60.0); // speed 0: the moving position jumps to the index
    s->SetTravelingSpeed(2.0f);
    s->SwitchToIndex(1);
    // Speed 2 over 1/60 s moves the position by 1/30, and that much weight passes from case 0 to
    // case 1.
    Step(1.0 / 60.0);
    EXPECT_NEAR(weights[0], 1.0f - 1.0f / 30.0f, 1e-5f);
    EXPECT_NEAR(weights[1], 1.0f / 30.0f, 1e-5f);
    // Thirty more steps make 31/30 in total, enough to cover the distance of 1. The last step
    // lands exactly, which allows the exact comparisons below.
    Frames(30, 1.0 / 60.0);
    EXPECT_EQ(weights[1], 1.0f);
    EXPECT_EQ(weights[0], 0.0f);
    EXPECT_FLOAT_EQ(normalized, 1.0f / 3.0f);
}

TEST_F(SwitchStatementFloatTest, MaxDistanceClampsTheMovingPositionFirst) {
    s->SwitchToIndex(0);
    Step(0.1);
    s->SetTravelingSpeed(1.0f);
    s->SetMaxDistanceFromLastValue(0.5f);
    s->SwitchToIndex(3);
    Step(0.1);
    // The position is lifted from 0 to 3 - 0.5 = 2.5 and then moves by 0.1. Stepping before
    // clamping would end at 2.5.
    EXPECT_NEAR(s->MovingPosition(), 2.6f, 1e-5f);
    // The distance left to case 3 is 0.4, which leaves a weight of 0.6.
    EXPECT_NEAR(weights[3], 0.6f, 1e-5f);
}

} // namespace
} // namespace Kestrov::Utilities::ProgrammingStatement

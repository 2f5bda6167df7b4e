/*
 * Exercises the hook registry through its public calls: order, the single pass per stage, late and
 * nested registration, failures and name rules. The registry is static and so shared by all tests
 * in the process, which is why the fixture clears it on both sides of each one. Hooks report by
 * appending to `ran`, whose contents then show both order and count.
 */
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/runtime/load_hooks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

class LoadHooksTest : public ::testing::Test {
protected:
    void SetUp() override { LoadHooks::ResetForTesting(); }
    // Hooks capture the fixture by reference, so they must be dropped before it is destroyed.
    void TearDown() override { LoadHooks::ResetForTesting(); }
    std::vector<std::string> ran;
};

TEST_F(LoadHooksTest, EachStageRunsOnceInOrderOfRegistration) {
    // Registered first but for the later stage, to show that the order holds within a stage, not
    // across them.
    LoadHooks::Register(LoadStage::AfterFirstScene, [&] { ran.push_back("after"); });
    LoadHooks::Register(LoadStage::BeforeFirstScene, [&] { ran.push_back("before 1"); });
    LoadHooks::Register(LoadStage::BeforeFirstScene, [&] { ran.push_back("before 2"); });
    LoadHooks::Run(LoadStage::BeforeFirstScene);
    // The second run must add nothing to `ran`.
    LoadHooks::Run(LoadStage::BeforeFirstScene);
    EXPECT_EQ(ran, (std::vector<std::string>{"before 1", "before 2"}));
    EXPECT_TRUE(LoadHooks::HasRun(LoadStage::BeforeFirstScene));
    EXPECT_FALSE(LoadHooks::HasRun(LoadStage::AfterFirstScene));
    LoadHooks::Run(LoadStage::AfterFirstScene);
    EXPECT_EQ(ran.back(), "after");
}

TEST_F(LoadHooksTest, LateAndNestedRegistrationsRunOnce) {
    LoadHooks::Register(LoadStage::BeforeFirstScene, [&] {
        ran.push_back("outer");
        // Registered while the stage's loop is running: it is only appended, and the loop reaches
        // it after "outer" returns.
        LoadHooks::Register(LoadStage::BeforeFirstScene, [&] { ran.push_back("nested"); });
    });
    LoadHooks::Run(LoadStage::BeforeFirstScene);
    // The pass is over, so this one runs inside `Register`, with no further `Run`.
    LoadHooks::Register(LoadStage::BeforeFirstScene, [&] { ran.push_back("late"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "nested", "late"}));
}

TEST_F(LoadHooksTest, AFailingHookIsLoggedAndTheOthersStillRun) {
    // Captures log output so that the error can be checked below.
    LogCapture log;
    LoadHooks::Register(
        LoadStage::AfterFirstScene, [] { throw std::runtime_error("broken"); }, "Broken");
    LoadHooks::Register(LoadStage::AfterFirstScene, [&] { ran.push_back("next"); });
    LoadHooks::Run(LoadStage::AfterFirstScene);
    EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken"));
}

TEST_F(LoadHooksTest, ANameRegistersOncePerStage) {
    LoadHooks::Register(
        LoadStage::BeforeFirstScene, [] {}, "Dispatcher");
    EXPECT_THROW(LoadHooks::Register(
                     LoadStage::BeforeFirstScene, [] {}, "Dispatcher"),
                 ArgumentError);
    // Names are compared within one stage, so the other stage accepts the same one.
    EXPECT_NO_THROW(LoadHooks::Register(
        LoadStage::AfterFirstScene, [] {}, "Dispatcher"));
    EXPECT_THROW(LoadHooks::Register(LoadStage::AfterFirstScene, {}), ArgumentNullError);
}

} // namespace
} // namespace engine

/*
 * Checks that a delegate hands back the name, target and target type it was built with and
 * forwards its calls, and that an empty one throws.
 */
#include "engine/base/delegate.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(DelegateTest, CarriesNameAndTargetAndCallsThrough) {
    auto target = std::make_shared<const int>(7);
    engine::Delegate<int(int)> bound("Add", target, "Counter", [](int v) { return v + 1; });
    EXPECT_EQ(bound.MethodName(), "Add");
    EXPECT_TRUE(bound.HasTarget());
    EXPECT_EQ(bound.Target(), target);
    EXPECT_EQ(bound.TargetTypeName(), "Counter");
    EXPECT_TRUE(static_cast<bool>(bound));
    EXPECT_EQ(bound(41), 42);

    // The two-argument constructor leaves the target null, which is how a free callable is told
    // apart.
    engine::Delegate<void(const std::string&)> free("Print", [](const std::string&) {});
    EXPECT_FALSE(free.HasTarget());
}

TEST(DelegateTest, CallingAnEmptyDelegateThrows) {
    engine::Delegate<void()> empty;
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_THROW(empty(), engine::InvalidOperationError);
}

} // namespace

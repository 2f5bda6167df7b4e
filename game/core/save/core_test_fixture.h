#pragma once
// Test fixture of game_core's plain records (no world): every static reset before and after each test
// (engine::testing::ResetStatics), the global type registry filled with the engine's, the foundation's
// and this library's types, and a clock standing still at kNowTicks on a UTC local zone.

#include "engine/base/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace Velmont::testing {

class GameCoreTest : public ::testing::Test {
protected:
    // 2024-01-15 12:00:00 UTC.
    static constexpr std::int64_t kNowTicks = 638'409'168'000'000'000;

    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<engine::ScopedTimeZoneForTesting> _zone;
};

} // namespace Velmont::testing

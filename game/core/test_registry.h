#pragma once
// Test fixture of game_core: the global type registry filled with the engine's, the foundation's and
// this library's types; a fixed clock on a UTC local zone; the engine random state, the culture,
// every static event and the log's sinks reset before and after each test.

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

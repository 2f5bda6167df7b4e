/*
 * Puts the shared statics, clock, time zone and type registry into a known state before each test
 * and clears them afterwards.
 */
#include "game/core/save/core_test_fixture.h"

#include "engine/reflect/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "foundation/value_wrapper_types.h"
#include "game/core/game_core_types.h"

namespace Velmont::testing {

void GameCoreTest::SetUp() {
    // Comes first, so that nothing a previous test left mixes with the setup below.
    engine::testing::ResetStatics();
    _zone = std::make_unique<engine::ScopedTimeZoneForTesting>("UTC0");
    engine::Clock::SetForTesting(kNowTicks);
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::testing::RegisterEngineTypes(registry);
    Kestrov::EngineExtension::RegisterValueWrapperTypes(registry);
    RegisterGameCoreTypes(registry);
}

void GameCoreTest::TearDown() {
    engine::testing::ResetStatics();
    _zone.reset();
}

} // namespace Velmont::testing

/*
 * Brings the process-wide engine state to a known condition around each test. The same reset runs
 * at both ends; set-up then fixes the time zone and the clock and fills the type registry.
 */
#include "game/core/test_registry.h"

#include "engine/base/culture.h"
#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/reflect/reflect_types.h"
#include "engine/reflect/type_registry.h"
#include "foundation/value_wrapper_types.h"
#include "game/core/game_core_types.h"

namespace Velmont::testing {

namespace {

void ResetStatics() {
    engine::TypeRegistry::Global().ResetForTesting();
    engine::detail::ResetAllSignalsForTesting();
    engine::Clock::ResetForTesting();
    engine::Culture::ResetCurrent();
    engine::Random::ResetForTesting();
    engine::Log::ResetForTesting();
}

} // namespace

void GameCoreTest::SetUp() {
    // Has to come first, because it also clears the clock and the registry that the lines below
    // set up.
    ResetStatics();
    _zone = std::make_unique<engine::ScopedTimeZoneForTesting>("UTC0");
    engine::Clock::SetForTesting(kNowTicks);
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterReflectTypes(registry);
    Kestrov::EngineExtension::RegisterValueWrapperTypes(registry);
    RegisterGameCoreTypes(registry);
}

void GameCoreTest::TearDown() {
    ResetStatics();
    _zone.reset();
}

} // namespace Velmont::testing

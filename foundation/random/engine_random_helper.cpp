/*
 * Seeds the engine's random generator for the length of a scope, putting the earlier state back at
 * its end, and supplies one shared pool of reusable index lists.
 */
#include "foundation/random/engine_random_helper.h"

namespace Kestrov::EngineExtension::detail {

// With a seed of 0 or less the generator is neither reseeded nor restored, so its sequence simply
// continues.
SeededScope::SeededScope(std::int32_t seed) : _saved(engine::Random::GetState()), _restore(seed > 0) {
    if (_restore)
        engine::Random::InitState(seed);
}

SeededScope::~SeededScope() {
    if (_restore)
        engine::Random::SetState(_saved);
}

Utilities::ResourcesPool<std::unique_ptr<IndexList>>& RandomIndices() {
    // Never destroyed: picks may still run from other static destructors at exit.
    static auto* pool = new Utilities::ResourcesPool<std::unique_ptr<IndexList>>(
        [] { return std::make_unique<IndexList>(); },
        [](std::unique_ptr<IndexList> list) {
            list->clear();
            return list;
        });
    return *pool;
}

} // namespace Kestrov::EngineExtension::detail

#include "engine/base/name_hash.h"

// NameHash is constexpr so that hashes of fixed names can be compile-time constants.
static_assert(engine::NameHash("") == 0);
static_assert(engine::NameHash("a") == 0xE40C292Cu);

#pragma once
// Private to engine/scene: the per-world state of the scene manager (its queue of loads).

#include "engine/runtime/async_operation.h"

#include <cstdint>
#include <deque>

namespace engine {

class World;

namespace detail {

struct SceneManagerState {
    struct PendingLoad {
        int buildIndex = -1;
        AsyncOperation operation;
        std::uint64_t startFrame = 0; // the load step of a later frame takes it up
        bool read = false;            // progress has reached 0.9
    };

    std::deque<PendingLoad> queue;

    // The load step: takes the front load as far as it can go. With `immediate`, ignores the frame
    // gating (synchronous LoadScene outside a frame).
    void Advance(World& world, bool immediate = false);
    void Activate(World& world, PendingLoad& load);
};

} // namespace detail
} // namespace engine

#pragma once
// PendingOperations: completions of asynchronous engine operations (asset loads, localised lookups)
// that must not happen in the frame that asked for them, as the original's loads never complete
// synchronously.
//
// Choices:
// - An action posted in frame N runs at the earliest in the task step (phase 4) of frame N + 1,
//   driven by one internal task of the current world; tasks awaiting the operation then resume in
//   the dispatcher pump of that same frame.
// - Without a world (a unit test of a module alone), actions wait until CompleteAllNow(), or until
//   a later Post made while a world runs starts the pump.
// - When a world ends with actions pending, they stay queued for the next world (its first frame
//   counts as later); ResetForTesting drops them unrun.
// - An action that throws is logged as an error; the others still run.
// - Main thread only.

#include <functional>

namespace engine {

class PendingOperations {
public:
    // ArgumentNullError("action") for an empty action.
    static void Post(std::function<void()> action);
    static int Count() noexcept;
    // Runs every pending action now, including those they post (for tests and tools).
    static void CompleteAllNow();
    static void ResetForTesting();
};

} // namespace engine

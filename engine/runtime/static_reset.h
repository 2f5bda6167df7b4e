#pragma once
// A registration point for the resets of static state (registries, caches, singletons' statics), so
// engine/testing can put every layer back to its start-up state between tests. It sits this low so
// that any library above may register without depending on engine/testing.
//
// Registration is explicit and idempotent by name: a library registers its reset from its own
// set-up function or on first use of its static state, never from a static initialiser.

#include <functional>
#include <string>

namespace engine {

class StaticResets {
public:
    // Adds (or replaces) the reset registered under `name`; resets run in order of first registration.
    static void Add(const std::string& name, std::function<void()> reset);
    static bool Contains(const std::string& name);
    // Runs every registered reset. A reset may register further resets; they run in the same call.
    static void RunAll();
};

} // namespace engine

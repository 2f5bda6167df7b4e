/*
 * Keeps one list of hooks per load stage in static storage and runs each list in a single pass.
 * Registration and running work together through two flags: `ran` says the pass has begun,
 * `running` that its loop is still going. From these, `Register` decides whether to leave a hook
 * to the loop or call it itself.
 */
#include "engine/runtime/load_hooks.h"

#include "engine/base/error.h"
#include "engine/base/log.h"

#include <exception>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct Hook {
    std::string name;
    std::function<void()> call;
};
struct Stage {
    std::vector<Hook> hooks;
    bool ran = false;
    bool running = false;
};

Stage& StageOf(LoadStage stage) {
    // Built on first use, so hooks may be registered during static initialisation of other files.
    static Stage stages[2];
    return stages[stage == LoadStage::BeforeFirstScene ? 0 : 1];
}

// Swallows whatever the hook throws, so neither the loop in `Run` nor a late `Register` is cut
// short.
void RunHook(const Hook& hook) {
    try {
        hook.call();
    } catch (const std::exception& e) {
        Log::Error("[LoadHooks] Exception in load hook " + (hook.name.empty() ? std::string("(unnamed)") : hook.name) +
                   ": " + e.what());
    } catch (...) {
        Log::Error("[LoadHooks] Exception in load hook " + (hook.name.empty() ? std::string("(unnamed)") : hook.name));
    }
}
} // namespace

void LoadHooks::Register(LoadStage stage, std::function<void()> hook, std::string name) {
    if (!hook)
        throw ArgumentNullError("hook");
    // Unnamed hooks skip this check and may repeat.
    if (!name.empty() && Contains(stage, name))
        throw ArgumentError("A load hook of that name is registered.", "name");
    Stage& s = StageOf(stage);
    s.hooks.push_back({std::move(name), std::move(hook)});
    // While the stage runs, its loop picks the new hook up.
    if (s.ran && !s.running)
        RunHook(Hook(s.hooks.back()));
}

bool LoadHooks::Contains(LoadStage stage, const std::string& name) {
    for (const Hook& hook : StageOf(stage).hooks) {
        if (hook.name == name)
            return true;
    }
    return false;
}

void LoadHooks::Run(LoadStage stage) {
    Stage& s = StageOf(stage);
    if (s.ran)
        return;
    // Set before the loop, so a hook that calls `Run` for its own stage returns at once instead of
    // starting a second pass.
    s.ran = true;
    s.running = true;
    // By index, on a copy: a hook may register another, which then runs in this pass.
    for (std::size_t i = 0; i < s.hooks.size(); ++i) {
        // A nested registration may reallocate the vector, which would destroy the function during
        // its own call if it were not copied.
        const Hook hook = s.hooks[i];
        RunHook(hook);
    }
    s.running = false;
}

bool LoadHooks::HasRun(LoadStage stage) {
    return StageOf(stage).ran;
}

void LoadHooks::ResetForTesting() {
    for (LoadStage stage : {LoadStage::BeforeFirstScene, LoadStage::AfterFirstScene}) {
        StageOf(stage) = Stage();
    }
}

} // namespace engine

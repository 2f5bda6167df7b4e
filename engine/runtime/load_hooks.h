#pragma once
// Load-time hooks: functions registered to run once, either before the first scene is loaded or
// after it has loaded (its objects awake and enabled, before their Start). The scene manager runs
// both stages around the first scene load of the run; an application without scenes, or a test,
// may run them itself.
//
// Choices:
// - Hooks run in order of registration. A hook registered after its stage has run is run at once,
//   so a library set up late still gets its start-up work.
// - A hook that throws is logged as an error; the others still run.
// - A non-empty name may be registered once per stage (ArgumentError otherwise): registering twice
//   is a mistake that would double the start-up work, so it is made visible.

#include <functional>
#include <string>

namespace engine {

enum class LoadStage { BeforeFirstScene, AfterFirstScene };

class LoadHooks {
public:
    static void Register(LoadStage stage, std::function<void()> hook, std::string name = {});
    static bool Contains(LoadStage stage, const std::string& name);
    // Runs the stage's hooks once; later calls do nothing.
    static void Run(LoadStage stage);
    static bool HasRun(LoadStage stage);
    // Forgets every hook and marks both stages as not run.
    static void ResetForTesting();
};

} // namespace engine

// tillstorm [--desktop] [--data-dir <path>] [--frames N] [--seconds S]: the game (options in
// engine/services/command_line.h).
//
// Starts the platform services and audio (headless unless --desktop), registers every type, builds
// the scene list, loads the first scene (which runs the load-time hooks) and steps the world with
// real frame times at about 60 frames a second until interrupted (SIGINT, SIGTERM, SIGHUP) or until
// the given number of frames or seconds has run. It then quits the world, so the quit callbacks run
// and the progress is saved. Log lines go to stderr and to "tillstorm.log" in the data folder.
// The data folder is locked for the run; exit codes: 0 done, 1 the final save failed (or the start
// failed), 2 bad usage, 3 the data folder is in use by another run.
//
// --desktop opens the window (engine/backend/sdl) and quits when it is closed. For the desktop test,
// $TILLSTORM_DESKTOP_SCRIPT names a script of mouse events and screenshots (desktop_script.h); the
// screenshots go to $TILLSTORM_SCREENSHOT_DIR (else "screenshots" in the data folder).

#include "app/game_scenes.h"
#include "engine/audio/audio.h"
#include "engine/backend/sdl/desktop.h"
#include "engine/backend/sdl/desktop_script.h"
#include "engine/backend/sdl/png_picture.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/physics3d/physics3d_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/services/application.h"
#include "engine/services/command_line.h"
#include "engine/services/data_folder.h"
#include "engine/services/services.h"
#include "game/core/config/game_settings.h"
#include "game/core/manager/game_manager.h"
#include "toolkit/binding/binding_types.h"
#include "toolkit/data/data_types.h"
#include "toolkit/scene/scene_types.h"
#include "toolkit/ui/ui_toolkit_types.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr double kFramePeriod = 1.0 / 60.0;
// Exit codes besides 0: the final save failed, bad usage, the data folder is in use.
constexpr int kExitSaveFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFolderInUse = 3;

volatile std::sig_atomic_t g_interrupted = 0;

void OnSignal(int) {
    g_interrupted = 1;
}

void RegisterAllTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    Velmont::Stockvale::App::RegisterProgramTypes(registry);
    // The utility library's components, so that scene data can name them (3D physics before the
    // toolkits that hold its colliders, binding before the UI toolkit, whose fields use its types).
    engine::RegisterPhysics3DTypes(registry);
    Kestrov::RegisterDataTypes(registry);
    Kestrov::RegisterBindingTypes(registry);
    Kestrov::RegisterSceneToolkitTypes(registry);
    Kestrov::RegisterUiToolkitTypes(registry);
}

int Run(const engine::CommandLineOptions& options) {
    const std::filesystem::path folder = engine::DataFolder::Path();
    // Before anything is written there: a second run on the folder would overwrite this one's progress.
    const engine::DataFolderLock lock = engine::DataFolderLock::Take(folder);
    if (lock.status() == engine::DataFolderLock::Status::HeldElsewhere) {
        std::cerr << "tillstorm: another Tillstorm is running on the data folder " << folder.string()
                  << "; quit it first, or pass another --data-dir.\n";
        return kExitFolderInUse;
    }
    // First, so the log file also holds what starting the backends reports.
    try {
        engine::Log::AddFileSink(engine::DataFolder::File("tillstorm.log"));
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("[Tillstorm] No log file: ") + error.what());
    }
    const bool writable = engine::DataFolder::IsWritable(folder);
    if (!writable) {
        engine::Log::Warning("[Tillstorm] The data folder " + folder.string() +
                             " cannot be written: progress cannot be saved in this run.");
    }
    engine::Services::Start(options.desktop ? engine::ServicesMode::Desktop : engine::ServicesMode::Headless);
    engine::Audio::Start(options.desktop ? engine::AudioMode::Desktop : engine::AudioMode::Headless);
    engine::Log::Info("[Tillstorm] Starting " + std::string(engine::Application::ProductName()) + " " +
                      std::string(engine::Application::Version()) + " (services " +
                      std::string(engine::ServicesModeName(engine::Services::Mode())) + ", audio " +
                      std::string(engine::AudioModeName(engine::Audio::Mode())) + ", data folder " +
                      engine::DataFolder::Path().string() + ")");

    // PNG content reads the same headless and in the window (decoding needs no display).
    engine::InstallPngDecoder();
    RegisterAllTypes();
    Velmont::Stockvale::App::RegisterGameScenes();
    // The save folder is set before the first scene (the scene manager runs the hooks).
    Velmont::Stockvale::GameSettings::RegisterLoadHook();
    // After the first scene: the main-thread dispatcher learns the main thread, the worker pool sizes
    // itself to the processors.
    Kestrov::RegisterDataLoadHooks();
    // Before the first scene: the transform proxies learn the main thread.
    Kestrov::RegisterUiToolkitLoadHooks();

    std::signal(SIGINT, &OnSignal);
    std::signal(SIGTERM, &OnSignal);
    // The terminal closed: quit and save as for SIGTERM, unless started to outlive it (nohup).
    if (std::signal(SIGHUP, &OnSignal) == SIG_IGN)
        std::signal(SIGHUP, SIG_IGN);

    std::int64_t frames = 0;
    {
        engine::World world;
        const engine::Subscription sceneLog =
            engine::SceneManager::activeSceneChanged.Subscribe([](engine::Scene, engine::Scene scene) {
                engine::Log::Info("[Tillstorm] Scene \"" + scene.name() + "\" is active");
            });
        std::unique_ptr<engine::SdlDesktop> desktop;
        if (options.desktop) {
            desktop = engine::SdlDesktop::Open(world);
            if (const char* script = std::getenv("TILLSTORM_DESKTOP_SCRIPT"); script != nullptr && *script != '\0') {
                const char* shots = std::getenv("TILLSTORM_SCREENSHOT_DIR");
                desktop->SetScript(engine::DesktopScript::ReadFile(script),
                                   shots != nullptr && *shots != '\0' ? std::filesystem::path(shots)
                                                                      : engine::DataFolder::File("screenshots"));
            }
        }
        engine::SceneManager::LoadScene(Velmont::Stockvale::App::kPreloaderScene);

        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        Clock::time_point next = start;
        while (g_interrupted == 0 && !(desktop && desktop->quitRequested())) {
            const Clock::time_point now = Clock::now();
            const double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            world.Step(dt > 0.0 ? dt : 0.0);
            ++frames;
            if (options.frames && frames >= *options.frames)
                break;
            if (options.seconds && std::chrono::duration<double>(Clock::now() - start).count() >= *options.seconds)
                break;
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFramePeriod));
            if (next < Clock::now())
                next = Clock::now(); // a slow frame: no catching up in a burst
            std::this_thread::sleep_until(next);
        }
        engine::Log::Info("[Tillstorm] Quitting after " + std::to_string(frames) + " frames" +
                          (g_interrupted != 0 ? " (interrupted)" : "") +
                          (desktop && desktop->quitRequested() ? " (window closed)" : ""));
        world.Quit();
    }
    if (Velmont::Stockvale::GameManager::FinalSaveFailed()) {
        engine::Log::Error("[Tillstorm] Stopped; the progress of this run could not be saved");
        return kExitSaveFailed;
    }
    engine::Log::Info("[Tillstorm] Stopped");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        engine::Application::SetCommandLine(argc, argv);
        const engine::CommandLineOptions options =
            engine::CommandLine::Parse(engine::Application::GetCommandLineArgs());
        if (options.help) {
            std::cout << engine::CommandLine::Usage();
            return 0;
        }
        return Run(options);
    } catch (const engine::ArgumentError& error) {
        std::cerr << "tillstorm: " << error.what() << "\n" << engine::CommandLine::Usage();
        return kExitUsage;
    } catch (const std::exception& error) {
        std::cerr << "tillstorm: " << error.what() << "\n";
        return 1;
    }
}

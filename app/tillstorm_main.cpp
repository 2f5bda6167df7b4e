// tillstorm [--desktop] [--data-dir <path>] [--frames N] [--seconds S]: the game.
//
// Starts the platform services and audio (headless unless --desktop), registers every type, builds
// the scene list, loads the first scene (which runs the load-time hooks) and steps the world with
// real frame times at about 60 frames a second until interrupted (SIGINT, SIGTERM) or until the
// given number of frames or seconds has run. It then quits the world, so the quit callbacks run and
// the progress is saved. Log lines go to stderr and to "tillstorm.log" in the data folder.

#include "app/game_scenes.h"
#include "engine/anim/anim_types.h"
#include "engine/assets/asset_types.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_types.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/reflect/reflect_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_types.h"
#include "engine/scene/world.h"
#include "engine/services/application.h"
#include "engine/services/data_folder.h"
#include "engine/services/localization.h"
#include "engine/services/services.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "game/core/game_core_types.h"
#include "game/core/game_settings.h"
#include "toolkit/data/data_types.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr std::string_view kUsage = "usage: tillstorm [--desktop] [--data-dir <path>] [--frames N] [--seconds S]\n"
                                    "  --desktop          desktop services and sound device (default: headless)\n"
                                    "  --data-dir <path>  folder of the save, settings and log files\n"
                                    "  --frames N         quit after N frames\n"
                                    "  --seconds S        quit after S seconds of real time\n"
                                    "Without --frames or --seconds the game runs until interrupted (Ctrl+C).\n";
constexpr double kFramePeriod = 1.0 / 60.0;

volatile std::sig_atomic_t g_interrupted = 0;

void OnSignal(int) {
    g_interrupted = 1;
}

struct Options {
    bool desktop = false;
    bool help = false;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
};

// Throws engine::ArgumentError naming the option for a bad or missing value.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> std::string {
            if (i + 1 >= argc)
                throw engine::ArgumentError(std::string(name) + " needs a value", std::string(name));
            return argv[++i];
        };
        if (arg == "--desktop") {
            options.desktop = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == engine::DataFolder::kCommandLineOption) {
            value(arg); // the data folder reads it from the command line itself
        } else if (arg.rfind(std::string(engine::DataFolder::kCommandLineOption) + "=", 0) == 0) {
            // likewise
        } else if (arg == "--frames") {
            const std::string text = value(arg);
            std::size_t used = 0;
            long long frames = 0;
            try {
                frames = std::stoll(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != text.size() || frames <= 0)
                throw engine::ArgumentError("--frames takes a positive whole number, got '" + text + "'", "--frames");
            options.frames = frames;
        } else if (arg == "--seconds") {
            const std::string text = value(arg);
            std::size_t used = 0;
            double seconds = 0.0;
            try {
                seconds = std::stod(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != text.size() || !std::isfinite(seconds) || seconds <= 0.0)
                throw engine::ArgumentError("--seconds takes a positive number, got '" + text + "'", "--seconds");
            options.seconds = seconds;
        } else {
            throw engine::ArgumentError("unknown option '" + std::string(arg) + "'", "args");
        }
    }
    return options;
}

void RegisterAllTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterReflectTypes(registry);
    engine::RegisterSceneTypes(registry);
    engine::RegisterAssetTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterAnimTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAudioTypes(registry);
    engine::RegisterLocalizationTypes(registry);
    Kestrov::RegisterFoundationTypes(registry);
    Kestrov::RegisterDataTypes(registry);
    Velmont::RegisterGameCoreTypes(registry);
}

int Run(const Options& options) {
    // First, so the log file also holds what starting the backends reports.
    try {
        engine::Log::AddFileSink(engine::DataFolder::File("tillstorm.log"));
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("[Tillstorm] No log file: ") + error.what());
    }
    engine::Services::Start(options.desktop ? engine::ServicesMode::Desktop : engine::ServicesMode::Headless);
    engine::Audio::Start(options.desktop ? engine::AudioMode::Desktop : engine::AudioMode::Headless);
    engine::Log::Info("[Tillstorm] Starting " + std::string(engine::Application::ProductName()) + " " +
                      std::string(engine::Application::Version()) + " (services " +
                      std::string(engine::ServicesModeName(engine::Services::Mode())) + ", audio " +
                      std::string(engine::AudioModeName(engine::Audio::Mode())) + ", data folder " +
                      engine::DataFolder::Path().string() + ")");

    RegisterAllTypes();
    Velmont::Stockvale::App::RegisterGameScenes();
    // The save folder is set before the first scene (the scene manager runs the hooks).
    Velmont::Stockvale::GameSettings::RegisterLoadHook();
    // After the first scene: the main-thread dispatcher learns the main thread, the worker pool sizes
    // itself to the processors.
    Kestrov::RegisterDataLoadHooks();

    std::signal(SIGINT, &OnSignal);
    std::signal(SIGTERM, &OnSignal);

    std::int64_t frames = 0;
    {
        engine::World world;
        const engine::Subscription sceneLog =
            engine::SceneManager::activeSceneChanged.Subscribe([](engine::Scene, engine::Scene scene) {
                engine::Log::Info("[Tillstorm] Scene \"" + scene.name() + "\" is active");
            });
        engine::SceneManager::LoadScene(Velmont::Stockvale::App::kPreloaderScene);

        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        Clock::time_point next = start;
        while (g_interrupted == 0) {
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
                          (g_interrupted != 0 ? " (interrupted)" : ""));
        world.Quit();
    }
    engine::Log::Info("[Tillstorm] Stopped");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        engine::Application::SetCommandLine(argc, argv);
        const Options options = ParseOptions(argc, argv);
        if (options.help) {
            std::cout << kUsage;
            return 0;
        }
        return Run(options);
    } catch (const engine::ArgumentError& error) {
        std::cerr << "tillstorm: " << error.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "tillstorm: " << error.what() << "\n";
        return 1;
    }
}

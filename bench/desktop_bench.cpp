// The desktop window's frame at 1280 x 720 against the headless frame of the same world.
//
// The world is a busy day of the game itself: the "Gameplay" scene of the content (the checkout
// station with its art, the level, the HUD on its canvas) on the fifth day, timed, with its shelves
// stocked, and the scripted player of the day tests serving the queue through the items' own
// operations (scan, pack, bag, payment, change panel, receipt), so customers, goods, bags and
// panels come and go as in play. WindowFrame first plays headless frames of that day (no drawing)
// and times them, then opens the window on the same world and times the frames that draw and show
// as the player plays on (picture tutorials are closed by their operation). Counters: "headless_us"
// and "window_us" per frame, "window_vs_headless" their ratio, "quads" drawn per window frame,
// "window_frames" timed. Needs a display: run it under `xvfb-run -a` where there is none (the figure
// is then of Xvfb's software drawing).

#include "app/game_scenes.h"
#include "app/store_day_player.h"
#include "engine/assets/content_root.h"
#include "engine/backend/sdl/desktop.h"
#include "engine/backend/sdl/png_picture.h"
#include "engine/base/file_io.h"
#include "engine/input/screen.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/services/data_folder.h"
#include "game/core/common/goods_item.h"
#include "game/core/config/game_settings.h"
#include "game/core/manager/game_manager.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/screens/tutorials/tutorial_ui_manager.h"
#include "game/store_day/level/game_level.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#ifndef TILLSTORM_CONTENT_FOLDER
#error "TILLSTORM_CONTENT_FOLDER must name content/"
#endif

namespace {

namespace App = Velmont::Stockvale::App;
using Velmont::GameState;
using Velmont::Stockvale::GameLevel;
using Velmont::Stockvale::GameManager;
using Clock = std::chrono::steady_clock;

constexpr double kDt = App::StoreDayPlayer::kDt;
// Game seconds of play before the timing starts (the queue fills), and the headless frames timed.
constexpr double kWarmUpSeconds = 20.0;
constexpr int kHeadlessFrames = 600;

// Closes the picture tutorial that shows, if any (the level waits while one shows); whether one did.
bool CloseTutorial() {
    using Velmont::Stockvale::TutorialUIManager;
    const engine::Ref<TutorialUIManager> tutorials = TutorialUIManager::Instance();
    if (!tutorials || !TutorialUIManager::IsShowingTutorial())
        return false;
    tutorials->DestroyTutorial();
    return true;
}

// Frames stepped and the time they took.
struct FrameClock {
    engine::World* world = nullptr;
    const engine::SdlDesktop* desktop = nullptr; // to count the quads drawn
    std::int64_t frames = 0;
    std::int64_t quads = 0;
    Clock::duration spent{};
    void Step(double dt) {
        const Clock::time_point start = Clock::now();
        world->Step(dt);
        spent += Clock::now() - start;
        ++frames;
        if (desktop != nullptr)
            quads += desktop->lastQuadCount();
    }
    double MeanSeconds() const {
        return frames > 0 ? std::chrono::duration<double>(spent).count() / static_cast<double>(frames) : 0.0;
    }
};

void WindowFrame(benchmark::State& state) {
    char folderTemplate[] = "/tmp/tillstorm_desktop_bench_XXXXXX";
    const char* made = ::mkdtemp(folderTemplate);
    if (made == nullptr) {
        state.SkipWithError("cannot make a data folder");
        return;
    }
    const std::filesystem::path folder = made;
    engine::DataFolder::SetPathForTesting(folder);
    // The fifth day: timed, with the cash register, both bag types and the trash can.
    engine::WriteWholeFileAtomic(folder / "TillstormSave", R"({"_playerDataVersion": 2, "_tutorialLevel": 4})");
    engine::InstallPngDecoder();
    engine::ContentRoot::SetPath(TILLSTORM_CONTENT_FOLDER);
    engine::Screen::SetResolution(1280, 720);
    App::RegisterProgramTypes(engine::TypeRegistry::Global());
    Velmont::Stockvale::GameSettings::RegisterLoadHook();
    App::RegisterGameScenes();

    {
        engine::World world;
        FrameClock clock{&world};
        App::OperationsHand hand([&clock](double dt) { clock.Step(dt); });
        engine::SceneManager::LoadScene(std::string(GameManager::kGameplayScene));
        engine::Ref<GameLevel> level;
        for (int i = 0; i < 2000 && !(level && level->CurrentGameState() == GameState::Started); ++i) {
            CloseTutorial();
            world.Step(kDt);
            level = GameLevel::Instance();
        }
        if (!level || level->CurrentGameState() != GameState::Started) {
            state.SkipWithError("the day did not start");
            return;
        }
        // As in the day tests: the idle hints (they slow the clock while they explain) stay off.
        if (const engine::Ref<Velmont::Stockvale::TutorialObject> hints =
                Velmont::Stockvale::TutorialObject::Instance())
            hints->SetEnabled(false);
        for (const char* goods : {"milk", "bread"})
            GameManager::ReturnItemToStock(Velmont::GoodsItem(goods, 1), 40);
        App::StoreDayPlayer player(hand, level, Velmont::Stockvale::GameplayUI::Instance());
        const auto play = [&player, &hand] {
            if (CloseTutorial())
                hand.Step(kDt);
            else
                player.Step();
        };
        while (clock.frames * kDt < kWarmUpSeconds)
            play();

        clock = FrameClock{&world};
        while (clock.frames < kHeadlessFrames)
            play();
        const double headless = clock.MeanSeconds();

        std::unique_ptr<engine::SdlDesktop> desktop;
        try {
            engine::DesktopOptions options;
            options.takeInput = false; // the player's hand is the items' operations, as in the frames above
            desktop = engine::SdlDesktop::Open(world, options);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        for (int i = 0; i < 10; ++i)
            world.Step(kDt);

        clock = FrameClock{&world, desktop.get()};
        for (auto _ : state)
            play();
        const double window = clock.MeanSeconds();
        state.counters["headless_us"] = headless * 1e6;
        state.counters["window_us"] = window * 1e6;
        state.counters["window_vs_headless"] = window / headless;
        state.counters["window_frames"] = static_cast<double>(clock.frames);
        state.counters["quads"] = static_cast<double>(clock.quads) / static_cast<double>(clock.frames);
        state.counters["customers_done"] = level ? level->StageStatistics().CustomersDoneCount : 0;
        desktop.reset();
        world.Quit();
    }
    engine::DataFolder::ResetForTesting();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
// One run of fixed length: the day is set up once (types register once a process).
BENCHMARK(WindowFrame)->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace

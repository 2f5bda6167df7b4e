// The desktop window's frame at 1280 x 720 against the headless frame of the same world.
//
// The world is a busy day at the counter: the Gameplay scene's checkout station with its pictures,
// 60 goods on the counter (sprite renderers with the placeholder art) and a HUD overlay of 24
// images and 12 texts. WindowFrame first times headless frames of that world (no drawing), then
// opens the window on it and times frames that draw and show. Counters: "headless_us" and
// "window_us" per frame, "window_vs_headless" their ratio. Needs a display: run it under
// `xvfb-run -a` where there is none (the figure is then of Xvfb's software drawing).

#include "engine/assets/asset_store.h"
#include "engine/assets/content_root.h"
#include "engine/assets/sprite.h"
#include "engine/backend/sdl/desktop.h"
#include "engine/backend/sdl/png_picture.h"
#include "engine/input/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/checkout_station_art.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#ifndef TILLSTORM_CONTENT_FOLDER
#error "TILLSTORM_CONTENT_FOLDER must name content/"
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60.0;
constexpr int kGoods = 60;
constexpr int kHudImages = 24;
constexpr int kHudTexts = 12;
constexpr int kHeadlessFrames = 300;

engine::Ref<engine::SceneObject> MakeRect(engine::Transform& parent, float x, float y, float w, float h) {
    const engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("Widget", parent);
    const engine::Ref<engine::RectTransform> rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(engine::Vector2::zero);
    rect->SetAnchorMax(engine::Vector2::zero);
    rect->SetPivot(engine::Vector2::zero);
    rect->SetSizeDelta(engine::Vector2(w, h));
    rect->SetAnchoredPosition(engine::Vector2(x, y));
    return object;
}

void BuildBusyDay() {
    Velmont::Stockvale::AddCheckoutStationArt(Velmont::Stockvale::BuildCheckoutStation());
    const char* goods[] = {"milk", "bread", "juice", "toy_car", "apple", "carrot", "plastic_bag", "paper_bag"};
    for (int i = 0; i < kGoods; ++i) {
        const engine::Ref<engine::SceneObject> item = engine::SceneObject::Create("Goods");
        item->transform().SetPosition(
            engine::Vector3(-6.0f + 0.2f * static_cast<float>(i), -2.0f + 0.05f * (i % 20), 0.0f));
        const engine::Ref<engine::SpriteRenderer> renderer = item->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(
            engine::AssetStore::Main().Load<engine::Sprite>(std::string("sprites/art/") + goods[i % 8] + ".png"));
        renderer->SetSortingOrder(i);
    }
    const engine::Ref<engine::SceneObject> canvas = engine::SceneObject::Create("HUD");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    const engine::Ref<engine::Sprite> panel = engine::AssetStore::Main().Load<engine::Sprite>("sprites/art/panel.png");
    for (int i = 0; i < kHudImages; ++i) {
        const engine::Ref<engine::SceneObject> image =
            MakeRect(canvas->transform(), 10.0f + 52.0f * static_cast<float>(i), 650.0f, 48.0f, 48.0f);
        image->AddComponent<engine::Image>()->SetSprite(panel);
    }
    for (int i = 0; i < kHudTexts; ++i) {
        const engine::Ref<engine::SceneObject> label =
            MakeRect(canvas->transform(), 10.0f + 100.0f * static_cast<float>(i), 10.0f, 96.0f, 40.0f);
        const engine::Ref<engine::Text> text = label->AddComponent<engine::Text>();
        text->SetText("$" + std::to_string(12 + i) + ".50");
        text->SetFontSize(20.0f);
    }
}

void WindowFrame(benchmark::State& state) {
    engine::InstallPngDecoder();
    engine::ContentRoot::SetPath(TILLSTORM_CONTENT_FOLDER);
    engine::Screen::SetResolution(1280, 720);
    engine::World world;
    BuildBusyDay();
    for (int i = 0; i < 10; ++i)
        world.Step(kDt);

    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kHeadlessFrames; ++i)
        world.Step(kDt);
    const double headless = std::chrono::duration<double>(Clock::now() - start).count() / kHeadlessFrames;

    std::unique_ptr<engine::SdlDesktop> desktop;
    try {
        engine::DesktopOptions options;
        options.takeInput = false; // the world's input stays the headless one, as in the frames above
        desktop = engine::SdlDesktop::Open(world, options);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    for (int i = 0; i < 10; ++i)
        world.Step(kDt);

    double window = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const Clock::time_point frameStart = Clock::now();
        world.Step(kDt);
        window += std::chrono::duration<double>(Clock::now() - frameStart).count();
        ++frames;
    }
    window /= static_cast<double>(frames);
    state.counters["headless_us"] = headless * 1e6;
    state.counters["window_us"] = window * 1e6;
    state.counters["window_vs_headless"] = window / headless;
    state.counters["quads"] = desktop->lastQuadCount();
    desktop.reset();
}
BENCHMARK(WindowFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

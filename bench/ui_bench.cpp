// The UI's per-frame costs on a canvas of 500 widgets (a 20 x 25 grid of 40 x 40 px buttons on a
// screen-space overlay of 1080 x 1920).
//
// - PointerPass: one event-system pass for one pointer moving between two buttons: the raycast over
//   the canvas (including the walk that gathers the canvas's graphics, once per pass), enter/exit and
//   the handler calls. Counter "vs_linear_scan": its time over that of the baseline.
// - RaycastWarm: RaycastAll alone with the pass's graphics gathered (a second pointer in one pass).
// - Baseline: a linear scan of the same 500 rectangles, topmost first, for the first that holds the
//   point (what a hand-written hit test without hierarchy, groups or masks would do).
// - Layout500: the layout pass over 500 widgets: a vertical group of 50 rows, each a horizontal group
//   of 9 children (50 + 450), with padding, spacing and force-expand. Counter "vs_plain_arrays": its
//   time over that of the same row/column arithmetic into a plain array of rectangles.

#include "engine/input/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/graphic_raycaster.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/widgets/button.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kColumns = 20;
constexpr int kRows = 25;
constexpr float kCell = 40.0f;
constexpr float kNoPhysics = 1000.0f;

engine::Ref<engine::SceneObject> MakeRect(engine::Transform& parent, const engine::Rect& pixels) {
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("Widget", parent);
    engine::Ref<engine::RectTransform> rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(engine::Vector2::zero);
    rect->SetAnchorMax(engine::Vector2::zero);
    rect->SetPivot(engine::Vector2::zero);
    rect->SetSizeDelta(pixels.size());
    rect->SetAnchoredPosition(pixels.position());
    return object;
}

engine::Ref<engine::SceneObject> MakeCanvas() {
    engine::Ref<engine::SceneObject> root = engine::SceneObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::GraphicRaycaster>();
    return root;
}

std::vector<engine::Rect> GridRects() {
    std::vector<engine::Rect> rects;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x)
            rects.emplace_back(20.0f + static_cast<float>(x) * 50.0f, 20.0f + static_cast<float>(y) * 50.0f, kCell,
                               kCell);
    }
    return rects;
}

// ns per hit test of the linear scan.
double BaselineScanNs(const std::vector<engine::Rect>& rects, const engine::Vector2 points[2]) {
    constexpr int kTimes = 200'000;
    int found = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kTimes; ++i) {
        const engine::Vector2 point = points[i & 1];
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
            if (it->Contains(point)) {
                found += static_cast<int>(it - rects.rbegin());
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kTimes;
}

struct DispatchScene {
    engine::World world;
    engine::Ref<engine::EventSystem> events;
    std::vector<engine::Rect> rects = GridRects();
    // Two buttons near the bottom of the drawing order: the scan (topmost first) goes far.
    engine::Vector2 points[2] = {{30.0f, 30.0f}, {80.0f, 30.0f}};

    DispatchScene() {
        world.clock().SetFixedDeltaTime(kNoPhysics);
        engine::Screen::SetResolution(1080, 1920);
        events = engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::Ref<engine::SceneObject> canvas = MakeCanvas();
        for (const engine::Rect& r : rects) {
            engine::Ref<engine::SceneObject> widget = MakeRect(canvas->transform(), r);
            widget->AddComponent<engine::Image>();
            widget->AddComponent<engine::Button>();
        }
        events->SetPointerSource([](std::vector<engine::PointerInput>&) {});
        world.Step(0.016);
    }
};

void BM_PointerPassThrough500Widgets(benchmark::State& state) {
    DispatchScene scene;
    std::vector<engine::PointerInput> pointer(1);
    pointer[0].pointerId = -1;
    double ours = 0.0;
    long long n = 0;
    for (auto _ : state) {
        pointer[0].position = scene.points[n & 1];
        const auto start = Clock::now();
        scene.events->ProcessPointers(pointer);
        ours += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        ++n;
    }
    state.counters["vs_linear_scan"] = (ours / static_cast<double>(n)) / BaselineScanNs(scene.rects, scene.points);
}

void BM_RaycastWarm500Widgets(benchmark::State& state) {
    DispatchScene scene;
    std::vector<engine::PointerInput> pointer(1);
    pointer[0].position = scene.points[0];
    scene.events->ProcessPointers(pointer); // gathers the graphics
    engine::PointerEventData data(scene.events.TryGet());
    std::vector<engine::RaycastResult> results;
    double ours = 0.0;
    long long n = 0;
    for (auto _ : state) {
        data.position = scene.points[n & 1];
        const auto start = Clock::now();
        scene.events->RaycastAll(data, results);
        ours += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        benchmark::DoNotOptimize(results.data());
        ++n;
    }
    state.counters["vs_linear_scan"] = (ours / static_cast<double>(n)) / BaselineScanNs(scene.rects, scene.points);
}

void BM_LinearScan500Rects(benchmark::State& state) {
    const std::vector<engine::Rect> rects = GridRects();
    const engine::Vector2 points[2] = {{30.0f, 30.0f}, {80.0f, 30.0f}};
    long long n = 0;
    for (auto _ : state) {
        const engine::Vector2 point = points[n++ & 1];
        const engine::Rect* hit = nullptr;
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
            if (it->Contains(point)) {
                hit = &*it;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
}

constexpr int kLayoutRows = 50;
constexpr int kLayoutColumns = 9;

// The same arithmetic as the groups for this scene (preferred 40 x 30 per child, force-expand in the
// row, rows of preferred height), into plain rectangles.
double PlainLayoutNs(float width) {
    constexpr int kTimes = 20'000;
    std::vector<engine::Rect> out(kLayoutRows * (kLayoutColumns + 1));
    const auto start = Clock::now();
    for (int t = 0; t < kTimes; ++t) {
        const float rowWidth = width - 20.0f;
        const float preferred = 10.0f + kLayoutColumns * 40.0f + (kLayoutColumns - 1) * 4.0f;
        const float extra = (rowWidth - preferred) / kLayoutColumns;
        std::size_t k = 0;
        for (int r = 0; r < kLayoutRows; ++r) {
            const float top = 10.0f + static_cast<float>(r) * (40.0f + 2.0f);
            out[k++] = engine::Rect(10.0f, top, rowWidth, 40.0f);
            float x = 5.0f;
            for (int c = 0; c < kLayoutColumns; ++c) {
                out[k++] = engine::Rect(x, 5.0f, 40.0f + extra, 30.0f);
                x += 40.0f + extra + 4.0f;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kTimes;
}

void BM_Layout500Widgets(benchmark::State& state) {
    engine::World world;
    world.clock().SetFixedDeltaTime(kNoPhysics);
    engine::Screen::SetResolution(1080, 1920);
    engine::Ref<engine::SceneObject> canvas = MakeCanvas();
    engine::Ref<engine::SceneObject> list = MakeRect(canvas->transform(), engine::Rect(0, 0, 1080, 1920));
    engine::Ref<engine::VerticalLayoutGroup> column = list->AddComponent<engine::VerticalLayoutGroup>();
    column->SetPadding(engine::RectOffset{10, 10, 10, 10});
    column->SetSpacing(2);
    column->SetChildForceExpandHeight(false);
    for (int r = 0; r < kLayoutRows; ++r) {
        engine::Ref<engine::SceneObject> row = MakeRect(list->transform(), engine::Rect(0, 0, 100, 40));
        engine::Ref<engine::HorizontalLayoutGroup> group = row->AddComponent<engine::HorizontalLayoutGroup>();
        group->SetPadding(engine::RectOffset{5, 5, 5, 5});
        group->SetSpacing(4);
        for (int c = 0; c < kLayoutColumns; ++c) {
            engine::Ref<engine::LayoutElement> element =
                MakeRect(row->transform(), engine::Rect(0, 0, 10, 10))->AddComponent<engine::LayoutElement>();
            element->SetPreferredWidth(40);
            element->SetPreferredHeight(30);
        }
    }
    engine::Canvas::ForceUpdateCanvases();
    double ours = 0.0;
    long long n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine::Canvas::ForceUpdateCanvases();
        ours += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        ++n;
    }
    state.SetItemsProcessed(state.iterations() * kLayoutRows * (kLayoutColumns + 1));
    state.counters["vs_plain_arrays"] = (ours / static_cast<double>(n)) / PlainLayoutNs(1080.0f);
}

BENCHMARK(BM_PointerPassThrough500Widgets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastWarm500Widgets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinearScan500Rects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Layout500Widgets)->Unit(benchmark::kMicrosecond);

} // namespace

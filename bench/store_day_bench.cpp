// A busy store day headless: the "Gameplay" scene's checkout station and level on a timed day, with
// 8 customers queued (the first at the cash register, the others in line) and 40 goods in play (the
// customers' carts, the belt and loose goods on the counter), stepped frame by frame at 60 frames a
// second. The baseline is an empty frame of the same world: station, level and game manager, no
// customers and no goods. The label gives the busy frame's cost as a ratio of the empty one.

#include "engine/anim/anim_types.h"
#include "engine/assets/asset_store.h"
#include "engine/audio/audio_types.h"
#include "engine/base/file_io.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/services/data_folder.h"
#include "engine/services/localization.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "game/core/config/game_settings.h"
#include "game/core/game_core_types.h"
#include "game/core/manager/game_manager.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/store_day_level.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/store_day_types.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Velmont::Stockvale;
using engine::Ref;

constexpr double kFrame = 1.0 / 60.0;
constexpr std::size_t kCustomers = 8;
constexpr std::size_t kGoods = 40;

// One world with the day set up; busy: customers and goods brought in, then spawning stopped.
class Day {
public:
    explicit Day(bool busy) {
        engine::testing::ResetStatics();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::testing::RegisterEngineTypes(registry);
        engine::RegisterAnimTypes(registry);
        engine::RegisterUiTypes(registry);
        engine::RegisterAudioTypes(registry);
        engine::RegisterLocalizationTypes(registry);
        Kestrov::RegisterFoundationTypes(registry);
        Velmont::RegisterGameCoreTypes(registry);
        Velmont::RegisterStoreDayTypes(registry);
        _folder = std::filesystem::temp_directory_path() / "tillstorm-store-day-bench";
        std::filesystem::remove_all(_folder);
        engine::CreateDirectories(_folder);
        engine::DataFolder::SetPathForTesting(_folder);
        engine::WriteWholeFileAtomic(_folder / "TillstormSave", R"({"_playerDataVersion": 2, "_tutorialLevel": 4})");
        GameSettings::Init();
        _world = std::make_unique<engine::World>();

        const Ref<engine::SceneObject> managerObject = engine::SceneObject::Create("Game Manager");
        managerObject->SetActive(false);
        managerObject->AddComponent<GameManager>()->SetGameSettingsAsset(
            engine::AssetStore::Main().Load<GameSettings>("config/GameSettings.json"));
        managerObject->SetActive(true);
        _day = BuildStoreDayLevel(BuildCheckoutStation());
        for (int i = 0; i < 2000 && !_day.level->IsGameInitialized(); ++i)
            _world->Step(0.05);
        GameLevel& level = *_day.level;
        for (const char* goods : {"milk", "bread"})
            GameManager::ReturnItemToStock(Velmont::GoodsItem(goods, 1), 100);
        if (!busy)
            level.ListCustomerTemplates().clear();
        level.StartGame();
        if (busy) {
            for (int i = 0; i < 20000 && Buyers() < kCustomers; ++i)
                _world->Step(0.05);
            level.ListCustomerTemplates().clear();
            std::size_t goods = DraggableItem::FindAll<DraggableGoods>().size();
            for (std::size_t i = goods; i < kGoods; ++i) {
                const Ref<DraggableGoods> loose = engine::Instantiate(level.GoodsItemTemplate());
                loose->SetItem(Velmont::GoodsItem("milk", 1));
                loose->transform().SetPosition(engine::Vector3(-6.0f + 0.35f * static_cast<float>(i % 20),
                                                               -3.0f - 0.4f * static_cast<float>(i / 20), 0.0f));
            }
            _world->Step(kFrame);
        }
    }
    ~Day() {
        _world.reset();
        engine::DataFolder::ResetForTesting();
        engine::testing::ResetStatics();
        std::filesystem::remove_all(_folder);
    }
    std::size_t Buyers() const { return static_cast<std::size_t>(_day.level->CustomerBuyerCount()); }
    std::size_t Goods() const { return DraggableItem::FindAll<DraggableGoods>().size(); }
    void Frame() { _world->Step(kFrame); }

private:
    std::filesystem::path _folder;
    std::unique_ptr<engine::World> _world;
    StoreDayLevel _day;
};

// Seconds per frame of `day` over `frames` frames.
double TimeFrames(Day& day, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        day.Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

double EmptyFrameSeconds() {
    static const double seconds = [] {
        Day empty(false);
        TimeFrames(empty, 200); // warm-up
        return TimeFrames(empty, 2000);
    }();
    return seconds;
}

void BM_EmptyDayFrame(benchmark::State& state) {
    Day day(false);
    for (auto _ : state)
        day.Frame();
    state.counters["us_per_frame"] = TimeFrames(day, 500) * 1e6;
}
BENCHMARK(BM_EmptyDayFrame);

void BM_BusyDayFrame(benchmark::State& state) {
    const double empty = EmptyFrameSeconds();
    Day day(true);
    state.counters["customers"] = static_cast<double>(day.Buyers());
    state.counters["goods"] = static_cast<double>(day.Goods());
    for (auto _ : state)
        day.Frame();
    const double busy = TimeFrames(day, 500);
    state.counters["us_per_frame"] = busy * 1e6;
    state.SetLabel("busy/empty frame = " + std::to_string(busy / empty));
}
BENCHMARK(BM_BusyDayFrame);

} // namespace

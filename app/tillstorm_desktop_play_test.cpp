// The game played in its desktop window by the mouse alone. The test runs the game's scenes in its
// own world with the SDL window open on it, and its hand is SDL's mouse: each frame it looks at the
// live world (the goods on the belt, the customer's cart and payment, the change panel's buttons,
// the bags, the HUD's panels), turns their world points (through the main camera) and UI rects
// (through the canvas) into window pixels, and pushes mouse events into SDL's own event queue, which
// the window's input backend reads as a player's. Screenshots of the named moments are read back
// and checked, and stay in the build folder for people to look at: the counter with a customer, the
// end-of-day panel and the change panel of the first two days; the main menu, its inventory and the
// inventory opened from a day's HUD. Needs a display: without one (CI outside xvfb-run) it skips,
// saying so.

#include "app/game_scenes.h"
#include "app/store_day_player.h"
#include "engine/assets/picture_file.h"
#include "engine/backend/sdl/desktop.h"
#include "engine/backend/sdl/desktop_script.h"
#include "engine/backend/sdl/png_picture.h"
#include "engine/base/file_io.h"
#include "engine/input/screen.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/time.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/services/data_folder.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/graphics/cutout_mask.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/widgets/button.h"
#include "game/core/config/game_settings.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/cashier_game_ui.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_card.h"
#include "game/screens/inventory/inventory_ui_item_info.h"
#include "game/screens/menu/main_menu_ui.h"
#include "game/screens/panels/loading_ui.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/screens/tutorials/tutorial_ui_manager.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/drag/item_mover.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/minigames/mini_game_templates.h"
#include "game/store_day/minigames/sort_game.h"
#include "game/store_day/minigames/ui_repair_scale_puzzle.h"
#include "game/store_day/minigames/standalone_mini_game_event.h"
#include "game/store_day/minigames/ui_electronic_puzzle.h"
#include "game/store_day/station/checkout_station.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifndef TILLSTORM_SCREENSHOT_FOLDER
#error "TILLSTORM_SCREENSHOT_FOLDER must name the build folder's screenshot folder for these tests"
#endif

namespace Velmont::Stockvale::App {
namespace {

namespace fs = std::filesystem;
namespace L = CheckoutStationLayout;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

constexpr double kDt = StoreDayPlayer::kDt;

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb& x, const Rgb& y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
};
// A window pixel, from the top-left as SDL counts.
struct Pixel {
    int x, y;
};

// A rect of the window in pixels from the top-left.
struct PixelRect {
    int left, top, right, bottom;
    Pixel centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

template <typename T>
Ref<T> FindInActiveScene() {
    for (const Ref<engine::SceneObject>& root : engine::SceneManager::GetActiveScene().GetRootSceneObjects()) {
        if (const Ref<T> found = root->GetComponentInChildren<T>(true))
            return found;
    }
    return {};
}

bool IsShown(const engine::Component& component) {
    const Ref<UIBase> base = UIBase::Find(Ref<engine::SceneObject>(&component.sceneObject()));
    return base && base->IsShown() && component.sceneObject().ActiveInHierarchy();
}

class TillstormDesktopPlayTest : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterGameTypes(registry);
    }
    void SetUp() override {
        WorldFixture::SetUp();
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "No display: the desktop game's tests run under xvfb-run (DISPLAY is not set).";
        _shots =
            fs::path(TILLSTORM_SCREENSHOT_FOLDER) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::error_code ignored;
        fs::remove_all(_shots, ignored);
        fs::create_directories(_shots);
        engine::DataFolder::SetPathForTesting(dataFolder() / "data");
        engine::InstallPngDecoder();
        GameSettings::RegisterLoadHook();
        RegisterGameScenes();
        _desktop = engine::SdlDesktop::Open(world()); // 1280 x 720, the mouse as the pointer
    }
    void TearDown() override {
        EndWorld();
        _desktop.reset();
        engine::DataFolder::ResetForTesting();
        WorldFixture::TearDown();
    }

    // Saved progress at that tutorial level and player level after it (the next day is their sum
    // + 1), with those coins, in the settings' save file of the data folder.
    void WriteSave(int tutorialLevel, int coins, int playerLevel = 0) {
        engine::CreateDirectories(dataFolder() / "data");
        engine::WriteWholeFileAtomic(dataFolder() / "data" / std::string(GameSettings::kDefaultSaveFileName),
                                     R"({"_playerDataVersion": 2, "_tutorialLevel": )" + std::to_string(tutorialLevel) +
                                         R"(, "_currentPlayerLevel": )" + std::to_string(playerLevel) +
                                         R"(, "_listBasicResource": [{"_key": 1, "_value": )" + std::to_string(coins) +
                                         "}]}");
    }
    // Starts the game as the program does: the preloader, which loads the next scene by itself.
    void StartGame() { engine::SceneManager::LoadScene(std::string(kPreloaderScene)); }
    // Steps frames until `done`, or fails after `maxSeconds` of frames.
    void WaitFor(const std::function<bool()>& done, double maxSeconds, const std::string& what) {
        for (double t = 0.0; t < maxSeconds && !done(); t += kDt)
            Step(kDt);
        ASSERT_TRUE(done()) << "waited " << maxSeconds << " s for " << what;
    }
    void WaitForScene(std::string_view name) {
        WaitFor([name] { return engine::SceneManager::GetActiveScene().name() == name; }, 60.0,
                "the scene " + std::string(name));
    }

    // --- The mouse, through SDL's queue ---
    static Pixel ToWindow(const Vector2& screen) {
        return {static_cast<int>(std::lround(screen.x)),
                engine::Screen::height() - 1 - static_cast<int>(std::lround(screen.y))};
    }
    static bool InWindow(const Pixel& at) {
        return at.x >= 0 && at.y >= 0 && at.x < engine::Screen::width() && at.y < engine::Screen::height();
    }
    static Pixel WorldToWindow(const Vector3& point) {
        const Ref<engine::Camera> camera = engine::Camera::main();
        const Vector3 screen = camera->WorldToScreenPoint(point);
        return ToWindow(Vector2(screen.x, screen.y));
    }
    // A screen-overlay widget's rect in window pixels.
    static PixelRect WindowRectOf(const engine::Component& widget) {
        const std::array<Vector3, 4> corners = widget.GetComponent<engine::RectTransform>()->GetWorldCorners();
        const Pixel a = ToWindow(Vector2(corners[0].x, corners[0].y));
        const Pixel b = ToWindow(Vector2(corners[2].x, corners[2].y));
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    void MouseMove(const Pixel& at) { _desktop->PushMouseMove(at.x, at.y); }
    void MouseDown(const Pixel& at) { _desktop->PushMouseButton(at.x, at.y, true); }
    void MouseUp(const Pixel& at) { _desktop->PushMouseButton(at.x, at.y, false); }
    void Click(const Pixel& at) {
        MouseMove(at);
        Step(kDt);
        MouseDown(at);
        Step(kDt);
        MouseUp(at);
        Step(kDt);
    }
    void ClickWidget(const engine::Component& widget) { Click(WindowRectOf(widget).centre()); }
    // A press, moves through the points and a release, a frame each (and a few over the last point).
    void MouseDrag(const std::vector<Pixel>& points, int settleFrames = 0) {
        MouseMove(points.front());
        Step(kDt);
        MouseDown(points.front());
        Step(kDt);
        for (std::size_t i = 1; i < points.size(); ++i) {
            MouseMove(points[i]);
            Step(kDt);
        }
        for (int i = 0; i < settleFrames; ++i)
            Step(kDt);
        MouseUp(points.back());
        Step(kDt);
    }

    // Goods stacked on the belt: the press takes the one on top, which is as good as the one the
    // player looked at when both need the same move.
    static bool ServesTheSameMove(const Ref<DraggableItem>& picked, const Ref<DraggableItem>& meant) {
        if (picked == meant)
            return true;
        if (!picked || !meant)
            return false;
        const Ref<DraggableGoods> a = picked->sceneObject().GetComponent<DraggableGoods>();
        const Ref<DraggableGoods> b = meant->sceneObject().GetComponent<DraggableGoods>();
        return a && b && a->IsSpoil() == b->IsSpoil() && a->IsMarkedForPrice() == b->IsMarkedForPrice();
    }

    class MouseHand final : public StoreDayHand {
    public:
        explicit MouseHand(TillstormDesktopPlayTest& test) : _test(test) {}
        void Step(double dt) override { _test.Step(dt); }
        void Carry(const Ref<DraggableItem>& item, const std::function<Vector3()>& target,
                   double holdSeconds) override {
            // The item may be riding the belt: pressed where it is in this frame.
            const Vector3 start = item->transform().position();
            _test.MouseMove(WorldToWindow(start));
            _test.MouseDown(WorldToWindow(start));
            Step(kDt);
            EXPECT_TRUE(ServesTheSameMove(ItemMover::Instance()->CurrentItem(), item))
                << "picked by the mouse: " << item->sceneObject().name();
            for (int i = 1; i <= 4; ++i) {
                _test.MouseMove(WorldToWindow(Vector3::Lerp(start, target(), static_cast<float>(i) / 4.0f)));
                Step(kDt);
            }
            for (double held = 0.0; held < holdSeconds - 1e-9; held += kDt) {
                _test.MouseMove(WorldToWindow(target()));
                Step(kDt);
            }
            _test.MouseUp(WorldToWindow(target()));
            Step(kDt);
        }
        void TapBagSlot(const Vector3& point) override {
            _test.MouseMove(WorldToWindow(point));
            _test.MouseDown(WorldToWindow(point));
            Step(kDt);
            _test.MouseUp(WorldToWindow(point));
            Step(kDt);
        }
        void PressPanelButton(const Ref<CashierGameUI>& panel, const std::string& name,
                              const std::function<void()>&) override {
            engine::Transform* button = panel->transform().Find(name);
            ASSERT_NE(button, nullptr) << name;
            const Pixel at = WindowRectOf(*button->GetComponent<engine::Button>()).centre();
            _test.MouseMove(at);
            _test.MouseDown(at);
            Step(kDt);
            _test.MouseUp(at);
            Step(kDt);
            Step(kDt);
        }

    private:
        TillstormDesktopPlayTest& _test;
    };

    // --- Screenshots ---
    // The next frame as drawn, saved as <name>.png and read back.
    engine::PictureData Shoot(const std::string& name) {
        std::ostringstream script;
        script << (world().clock().frameCount() + 1) << " shot " << name << "\n";
        _desktop->SetScript(engine::DesktopScript::Parse(script.str()), _shots);
        Step(kDt);
        std::ifstream file(_shots / (name + ".png"), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        engine::PictureData shot = engine::DecodePng(bytes.str());
        EXPECT_EQ(shot.width, engine::Screen::width()) << name;
        EXPECT_EQ(shot.height, engine::Screen::height()) << name;
        return shot;
    }
    static Rgb At(const engine::PictureData& shot, const Pixel& at) {
        const std::size_t i = (static_cast<std::size_t>(at.y) * shot.width + at.x) * 4;
        return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
    }
    // The share of points along a rect's four edges where the pixel a few pixels inside differs from
    // the one a few pixels outside: near 1 when something is drawn exactly over that rect.
    static double EdgeContrast(const engine::PictureData& shot, const PixelRect& rect) {
        constexpr int kIn = 3;
        int counted = 0;
        int differ = 0;
        const auto compare = [&](const Pixel& inside, const Pixel& outside) {
            if (outside.x < 0 || outside.y < 0 || outside.x >= shot.width || outside.y >= shot.height)
                return;
            ++counted;
            differ += At(shot, inside) == At(shot, outside) ? 0 : 1;
        };
        for (int x = rect.left + kIn; x < rect.right - kIn; x += 4) {
            compare({x, rect.top + kIn}, {x, rect.top - kIn});
            compare({x, rect.bottom - kIn}, {x, rect.bottom + kIn});
        }
        for (int y = rect.top + kIn; y < rect.bottom - kIn; y += 4) {
            compare({rect.left + kIn, y}, {rect.left - kIn, y});
            compare({rect.right - kIn, y}, {rect.right + kIn, y});
        }
        return counted > 0 ? static_cast<double>(differ) / counted : 0.0;
    }

    // --- The day ---
    void OpenDay() {
        WaitForScene(GameManager::kGameplayScene);
        WaitFor(
            [this] {
                _level = GameLevel::Instance();
                return _level && _level->IsGameInitialized();
            },
            60.0, "the level's set-up");
        _hud = GameplayUI::Instance();
        ASSERT_TRUE(_hud.IsAlive()) << "the scene holds the HUD";
        // As in the headless day tests: the idle hints, which slow the clock and lay a tap-to-continue
        // layer over the day while they explain, stay off; the scripted player never idles anyway.
        if (const Ref<TutorialObject> hints = TutorialObject::Instance())
            hints->SetEnabled(false);
        _player.emplace(_hand, _level, _hud);
    }
    // Closes the picture tutorial and the goal panel when they show, until the day runs without the
    // loading overlay (shown while the game manager loads a scene; it takes the pointer).
    void WaitForTheDayToStart() {
        WaitFor(
            [this] {
                if (!CloseTutorial())
                    ClickShownPanelButtons({_hud->GoalUI()});
                return _level->CurrentGameState() == GameState::Started && !TutorialUIManager::IsShowingTutorial() &&
                       !GameManager::IsLoadingScene();
            },
            60.0, "the day to start");
    }
    // Continues past the reward, new-goods and goal panels until the end-of-day panel shows, and
    // waits for its inner panel, which appears after a delay.
    void WaitForTheEndOfDayPanel() {
        const Ref<UIBase> finished = _hud->FinishedPanel();
        WaitFor(
            [this, finished] {
                ClickShownPanelButtons({_hud->RewardUI(), _hud->AvailableUI(), _hud->GoalUI()});
                return IsShown(*finished);
            },
            30.0, "the end-of-day panel");
        Run(3.0, kDt);
    }
    // Clicks the close button of the picture tutorial that shows; whether one showed.
    bool CloseTutorial() {
        if (!TutorialUIManager::IsShowingTutorial())
            return false;
        const Ref<TutorialUIManager> tutorials = TutorialUIManager::Instance();
        const engine::Transform* close = tutorials ? tutorials->transform().Find("Close") : nullptr;
        if (close == nullptr) {
            ADD_FAILURE() << "a picture tutorial shows without its close button";
            return false;
        }
        ClickWidget(*close->GetComponent<engine::Button>());
        return true;
    }
    // The scripted player serves the queue (a picture tutorial that shows is closed first) until the
    // day ends or `stop` says so.
    void PlayDay(const std::function<bool()>& stop) {
        const double until = engine::Time::timeAsDouble() + 600.0;
        while (_level->CurrentGameState() == GameState::Started && engine::Time::timeAsDouble() < until &&
               !HasFailure() && !stop()) {
            if (!CloseTutorial())
                _player->Step();
        }
    }
    // Clicks the first button of the first shown panel of the list; whether it did.
    bool ClickShownPanelButtons(std::initializer_list<Ref<UIBase>> panels) {
        for (const Ref<UIBase>& panel : panels) {
            if (!panel || !IsShown(*panel))
                continue;
            if (const Ref<engine::Button> button = panel->sceneObject().GetComponentInChildren<engine::Button>()) {
                ClickWidget(*button);
                return true;
            }
        }
        return false;
    }

    fs::path _shots;
    std::unique_ptr<engine::SdlDesktop> _desktop;
    MouseHand _hand{*this};
    Ref<GameLevel> _level;
    Ref<GameplayUI> _hud;
    std::optional<StoreDayPlayer> _player;
};

bool IsClear(const Rgb& c) {
    return c == Rgb{0, 0, 0}; // the main camera's background, and the window's clear colour
}

TEST_F(TillstormDesktopPlayTest, TheFirstDaysPlayByMouseFromTheCounterToTheEndOfDayPanel) {
    StartGame(); // no save: the first day opens at once
    ASSERT_NO_FATAL_FAILURE(OpenDay());
    ASSERT_EQ(_level->CurrentGameLevel(), 1);
    ASSERT_NO_FATAL_FAILURE(WaitForTheDayToStart());

    // The first customer at the counter, with goods on the belt to pick up.
    Ref<DraggableGoods> goods;
    ASSERT_NO_FATAL_FAILURE(WaitFor(
        [this, &goods] {
            for (const Ref<DraggableGoods>& each : DraggableItem::FindAll<DraggableGoods>()) {
                if (each->Draggable() && InWindow(WorldToWindow(each->transform().position())))
                    goods = each;
            }
            const Ref<Customer> customer = _level->CurrentCustomer();
            return customer && InWindow(WorldToWindow(customer->transform().position())) && goods;
        },
        60.0, "a customer at the counter"));
    const Ref<Customer> customer = _level->CurrentCustomer();
    const engine::PictureData counter = Shoot("counter_with_customer");
    EXPECT_FALSE(IsClear(At(counter, WorldToWindow(Vector3(5.5f, -2.5f, 0.0f))))) << "the counter";
    EXPECT_FALSE(IsClear(At(counter, WorldToWindow(L::kScanner)))) << "the scanner";
    EXPECT_FALSE(IsClear(At(counter, WorldToWindow(customer->transform().position())))) << "the customer";
    // The goods' own picture, not the belt or counter beneath it.
    const Pixel onGoods = WorldToWindow(goods->transform().position());
    EXPECT_NE(At(counter, onGoods), At(counter, {onGoods.x + 80, onGoods.y}));

    PlayDay([] { return false; });
    ASSERT_EQ(_level->CurrentGameState(), GameState::Finished);
    EXPECT_GE(_player->sold, 1);
    EXPECT_EQ(_level->StageStatistics().CustomersDoneCount, _level->CustomersCount().value_or(-1));

    // The end-of-day panel, where its layout puts it.
    const Ref<UIBase> finished = _hud->FinishedPanel();
    ASSERT_NO_FATAL_FAILURE(WaitForTheEndOfDayPanel());
    const engine::PictureData endOfDay = Shoot("end_of_day");
    EXPECT_GT(EdgeContrast(endOfDay, WindowRectOf(*finished)), 0.9) << "the end-of-day panel is drawn on its rect";
    const Ref<engine::Button> nextDay = finished->sceneObject().GetComponentInChildren<engine::Button>();
    ASSERT_TRUE(nextDay);
    EXPECT_FALSE(IsClear(At(endOfDay, WindowRectOf(*nextDay).centre()))) << "the next-day button";

    // The next day, by the panel's button: the cash register opens, and with it the change panel.
    ClickWidget(*nextDay);
    _level = {};
    ASSERT_NO_FATAL_FAILURE(WaitFor(
        [] {
            const Ref<GameLevel> level = GameLevel::Instance();
            return level && level->IsGameInitialized() && level->CurrentGameLevel() == 2;
        },
        60.0, "the second day"));
    ASSERT_NO_FATAL_FAILURE(OpenDay());
    ASSERT_NO_FATAL_FAILURE(WaitForTheDayToStart());
    const Ref<CashierGameUI> cash = _hud->PanelBillCashier();
    PlayDay([cash] { return StoreDayPlayer::IsShown(cash); });
    ASSERT_TRUE(StoreDayPlayer::IsShown(cash)) << "a cash payment opens the change panel";
    const engine::PictureData changePanel = Shoot("change_panel");
    EXPECT_GT(EdgeContrast(changePanel, WindowRectOf(*cash)), 0.9) << "the change panel is drawn on its rect";
    for (const char* name : {"Money 1", "Money 20", "Submit"}) {
        const engine::Transform* button = cash->transform().Find(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GT(EdgeContrast(changePanel, WindowRectOf(*button->GetComponent<engine::Button>())), 0.9) << name;
    }
    PlayDay([] { return false; });
    EXPECT_EQ(_level->CurrentGameState(), GameState::Finished);
    // Every buyer paid cash at the register, got change from the panel and a receipt, all by mouse.
    const int buyers = _level->CustomersCount().value_or(-1);
    EXPECT_EQ(_level->StageStatistics().CustomersDoneCount, buyers);
    EXPECT_EQ(_player->payments, buyers);
    EXPECT_EQ(_player->settled, buyers);
    EXPECT_EQ(_player->changes, buyers);
    EXPECT_EQ(_player->receipts, buyers);
    EXPECT_TRUE(_player->panelsHidAfterSubmit);
    EXPECT_EQ(_level->StageStatistics().WrongBagCount, 0);
}

TEST_F(TillstormDesktopPlayTest, TheMainMenuLeadsIntoTheInventoryAndADayBackToTheMenu) {
    // The training days are over: the game opens on the main menu, for the first time; coins enough
    // for the upgrade the walkthrough leads to.
    WriteSave(5, 1000);
    StartGame();
    ASSERT_NO_FATAL_FAILURE(WaitForScene(GameManager::kMainMenuScene));
    Run(1.0, kDt);
    const Ref<MainMenuUI> menu = FindInActiveScene<MainMenuUI>();
    ASSERT_TRUE(menu);
    const Ref<engine::SceneObject> menuRoot(&menu->sceneObject());
    const auto button = [&menuRoot](const char* name) {
        const engine::Transform* found = menuRoot->transform().Find(name);
        return found != nullptr ? found->GetComponent<engine::Button>() : Ref<engine::Button>();
    };
    const Ref<engine::Button> play = button("Play");
    const Ref<engine::Button> inventoryButton = button("Inventory");
    ASSERT_TRUE(play && inventoryButton);

    const engine::PictureData mainMenu = Shoot("main_menu");
    EXPECT_GT(EdgeContrast(mainMenu, WindowRectOf(*play)), 0.9) << "the play button on its rect";
    EXPECT_GT(EdgeContrast(mainMenu, WindowRectOf(*inventoryButton)), 0.9) << "the inventory button on its rect";

    // The first visit's walkthrough: the hole in the overlay over the inventory button, then over an
    // upgrade; the player follows it, clicking where the hole is.
    const Ref<UIBase> overlay = menu->TutorialUI();
    const Ref<InventoryUI> inventory = menu->InventoryUI();
    ASSERT_TRUE(overlay && inventory);
    ASSERT_TRUE(IsShown(*overlay)) << "the first visit walks the player into the inventory";
    const Ref<engine::RectTransform> hole = menu->FocusMaskObject()->GetComponent<engine::RectTransform>();
    ClickWidget(*hole);
    Run(1.0, kDt);
    ASSERT_TRUE(IsShown(*inventory)) << "the click through the hole opened the inventory";

    const engine::PictureData inventoryShot = Shoot("inventory");
    for (const Ref<InventoryUI_Card>& card : inventory->ListCards()) {
        if (card && card->sceneObject().ActiveInHierarchy()) {
            EXPECT_GT(EdgeContrast(inventoryShot, WindowRectOf(*card)), 0.9) << "a card on its rect";
            break;
        }
    }

    for (int i = 0; i < 6 && IsShown(*overlay); ++i) {
        ClickWidget(*hole);
        Run(0.5, kDt);
    }
    EXPECT_FALSE(IsShown(*overlay)) << "the walkthrough ended on the player's clicks";

    // Out of the inventory, and on to the next day.
    ASSERT_TRUE(inventory->ButtonClose());
    ClickWidget(*inventory->ButtonClose());
    Run(0.5, kDt);
    EXPECT_FALSE(IsShown(*inventory));
    ClickWidget(*play);
    ASSERT_NO_FATAL_FAILURE(OpenDay());
    EXPECT_EQ(_level->CurrentGameLevel(), 6);
    ASSERT_NO_FATAL_FAILURE(WaitForTheDayToStart());

    // The shelves are empty after the training days: restocked by mouse through the HUD's storage
    // button, ten of each goods the inventory lets the player restock.
    ASSERT_TRUE(_hud->ButtonInGameStorage());
    ClickWidget(*_hud->ButtonInGameStorage());
    Run(0.5, kDt);
    const Ref<InventoryUI> storage = _hud->InventoryUI();
    ASSERT_TRUE(storage && IsShown(*storage)) << "the storage button opens the inventory";
    int restocked = 0;
    for (const Ref<InventoryUI_Card>& card : storage->ListCards()) {
        const Ref<engine::Button> plus = card ? card->ButtonIncreaseStock() : Ref<engine::Button>();
        if (!plus || !plus->sceneObject().ActiveInHierarchy() || !plus->IsInteractable())
            continue;
        for (int i = 0; i < 10; ++i)
            ClickWidget(*plus);
        ++restocked;
    }
    EXPECT_GT(restocked, 0);
    EXPECT_GT(storage->TotalRestockCost(), 0.0);
    const engine::PictureData storageShot = Shoot("inventory_in_day");
    EXPECT_GT(EdgeContrast(storageShot, WindowRectOf(*storage->ButtonRestock())), 0.9) << "the restock button";
    ClickWidget(*storage->ButtonRestock());
    Run(0.5, kDt);
    ClickWidget(*storage->ButtonClose());
    Run(0.5, kDt);
    EXPECT_FALSE(IsShown(*storage));

    // The sixth day served by mouse until its timer runs out, then home from the end-of-day panel.
    PlayDay([] { return false; });
    ASSERT_EQ(_level->CurrentGameState(), GameState::Finished);
    EXPECT_GE(_level->StageStatistics().CustomersDoneCount, 1)
        << "goods sold " << _player->sold << ", goods not found " << _level->StageStatistics().ProductNotFoundCount;
    EXPECT_EQ(_player->settled, _player->payments) << "every payment settled on its panel";
    const Ref<UIBase> finished = _hud->FinishedPanel();
    ASSERT_NO_FATAL_FAILURE(WaitForTheEndOfDayPanel());
    const engine::Transform* home = finished->transform().Find("Home");
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->sceneObject().ActiveInHierarchy()) << "after the training days the way home is open";
    ClickWidget(*home->GetComponent<engine::Button>());
    ASSERT_NO_FATAL_FAILURE(WaitForScene(GameManager::kMainMenuScene));
}

TEST_F(TillstormDesktopPlayTest, TheScaleWiringAndSortMiniGamesPlayByMouseOnTheFifteenthDay) {
    // Saved after the fourteenth day: the game opens on the main menu, and play starts day 15.
    WriteSave(5, 1000, 9);
    StartGame();
    ASSERT_NO_FATAL_FAILURE(WaitForScene(GameManager::kMainMenuScene));
    Run(1.0, kDt);
    const Ref<MainMenuUI> menu = FindInActiveScene<MainMenuUI>();
    ASSERT_TRUE(menu);
    if (IsShown(*menu->TutorialUI())) // the first visit's walkthrough, not this test's concern
        menu->TutorialUI()->SetIsShown(false);
    const engine::Transform* play = menu->transform().Find("Play");
    ASSERT_NE(play, nullptr);
    ClickWidget(*play->GetComponent<engine::Button>());
    ASSERT_NO_FATAL_FAILURE(OpenDay());
    ASSERT_EQ(_level->CurrentGameLevel(), 15);
    ASSERT_NO_FATAL_FAILURE(WaitForTheDayToStart());

    // The scale repair: its button over the scale, then the dial won by mouse, each tap while the
    // needle is on a green arc.
    if (GameLevelEvent::Instance())
        engine::Object::Destroy(GameLevelEvent::Instance()->sceneObject());
    Step(kDt);
    _level->SpawnRandomEvent(BuildScaleEventTemplate());
    Step(kDt);
    const Ref<ScaleMiniGameEvent> scaleEvent = GameLevelEvent::Instance().As<ScaleMiniGameEvent>();
    ASSERT_TRUE(scaleEvent && scaleEvent->TriggerUI());
    ClickWidget(*scaleEvent->TriggerUI());
    ASSERT_TRUE(scaleEvent->Started()) << "the click on the repair button opened the dial";
    Run(0.5, kDt);
    UIRepairScalePuzzle& dial = *scaleEvent->CurrentGame();
    const engine::Transform* card = dial.transform().Find("Card");
    ASSERT_NE(card, nullptr);
    const PixelRect cardRect = WindowRectOf(*card->GetComponent<engine::RectTransform>());
    const engine::PictureData dialShot = Shoot("scale_dial");
    EXPECT_GT(EdgeContrast(dialShot, cardRect), 0.9) << "the dial's card is drawn on its rect";
    for (const Ref<UIArcRadial>& arc : dial.UiArcRadials()) {
        if (!arc->IsSafeZone())
            continue;
        const Rgb green = At(dialShot, WindowRectOf(*arc->highlightVisualIMG).centre());
        EXPECT_TRUE(green.g > 150 && green.g > green.r + 60 && green.g > green.b + 60) << "a safe arc drawn green";
    }
    // The tap lands one frame after the move that precedes it (see Click); keep a few degrees
    // inside the arc's tolerance for the turn of that frame.
    const auto safeNextFrame = [&dial] {
        const float next = UIRepairScalePuzzle::GetObjectRotation(*dial.Pointer) +
                           dial.moveDirection * dial.PointerSpeed() * static_cast<float>(kDt);
        for (const Ref<UIArcRadial>& arc : dial.UiArcRadials())
            if (arc->IsSafeZone() && UIRepairScalePuzzle::IsAngleInArc(next, arc.TryGet(), dial.AngleGain() - 3.0f))
                return true;
        return false;
    };
    for (int frame = 0; frame < 1200 && !dial.IsGameWon(); ++frame) {
        if (safeNextFrame())
            Click(cardRect.centre());
        else
            Step(kDt);
    }
    ASSERT_TRUE(dial.IsGameWon()) << dial.CurrentGameCount() << " of " << dial.GameCount() << " rounds by mouse";
    ASSERT_NO_FATAL_FAILURE(WaitFor([] { return !GameLevelEvent::Instance(); }, 5.0, "the scale event's end"));

    // The broken machine: the repair button over the machine, clicked where the camera shows it.
    _level->SpawnRandomEvent(BuildBrokenMachineEventTemplate());
    Step(kDt);
    const Ref<BrokenMachineMiniGameEvent> machineEvent = GameLevelEvent::Instance().As<BrokenMachineMiniGameEvent>();
    ASSERT_TRUE(machineEvent && machineEvent->Receiver() && machineEvent->ClickablePosition());
    const Pixel repair = WorldToWindow(machineEvent->ClickablePosition()->position());
    ASSERT_TRUE(InWindow(repair));
    const engine::PictureData broken = Shoot("broken_machine");
    EXPECT_EQ(At(broken, repair), (Rgb{255, 200, 60})) << "the repair button's picture over the machine";
    EXPECT_FALSE(IsClear(At(broken, WorldToWindow(machineEvent->Receiver()->transform().position()))))
        << "the broken machine's picture";
    Click(repair);
    ASSERT_TRUE(machineEvent->Started()) << "the click on the repair button opened the wiring";
    Run(0.5, kDt);
    UIElectronicPuzzle& puzzle = *machineEvent->CurrentGame();
    const auto cell = [&puzzle](int row, int column) -> const UIElectronicCell& {
        return *puzzle.uiElectronicCells[static_cast<std::size_t>(row * puzzle.columns + column)];
    };
    const auto cellPixel = [&cell](int row, int column) { return WindowRectOf(cell(row, column)).centre(); };
    const engine::Transform* redLamp = puzzle.transform().Find("Lamp R");
    ASSERT_NE(redLamp, nullptr);
    const Pixel lamp = WindowRectOf(*redLamp->GetComponent<engine::RectTransform>()).centre();

    const engine::PictureData grid = Shoot("wiring_grid");
    EXPECT_GT(EdgeContrast(grid, WindowRectOf(puzzle)), 0.9) << "the grid is drawn on its rect";
    const Rgb redTerminal = At(grid, cellPixel(0, 0));
    EXPECT_GT(redTerminal.r, 180) << "the red terminal";
    EXPECT_LT(redTerminal.g, 100);
    const Rgb wireCell = At(grid, cellPixel(1, 0));
    const Rgb unlit = At(grid, lamp);

    // The red circuit by mouse: the wire shows in red through the cells, and the red lamp lights.
    MouseDrag({cellPixel(0, 0), cellPixel(1, 0), cellPixel(2, 0), cellPixel(3, 0), cellPixel(4, 0)});
    const engine::PictureData wired = Shoot("wiring_red_done");
    EXPECT_NE(At(wired, cellPixel(1, 0)), wireCell) << "the wire through the cell";
    EXPECT_GT(At(wired, cellPixel(1, 0)).r, 180);
    EXPECT_NE(At(wired, lamp), unlit) << "the red lamp is lit";
    EXPECT_GT(At(wired, lamp).r, 180);
    MouseDrag({cellPixel(0, 4), cellPixel(1, 4), cellPixel(2, 4), cellPixel(3, 4), cellPixel(4, 4)});
    MouseDrag({cellPixel(1, 2), cellPixel(2, 2), cellPixel(2, 3), cellPixel(3, 3)});
    MouseDrag({cellPixel(3, 1), cellPixel(4, 1), cellPixel(4, 2)});
    ASSERT_TRUE(puzzle.CheckGameComplete()) << "the wiring solved by mouse";
    Step(kDt);
    EXPECT_FALSE(machineEvent->Receiver()->IsBroken());
    const engine::PictureData repaired = Shoot("wiring_repaired");
    const engine::Transform* tick = machineEvent->DoneUI()->transform().Find("Tick");
    ASSERT_NE(tick, nullptr);
    const PixelRect tickRect = WindowRectOf(*tick->GetComponent<engine::RectTransform>());
    const Rgb ticked = At(repaired, {(3 * tickRect.left + tickRect.right) / 4, (tickRect.top + tickRect.bottom) / 2});
    EXPECT_TRUE(ticked.g > 180 && ticked.r < 160) << "the done state's green tick";
    ASSERT_NO_FATAL_FAILURE(WaitFor([] { return !GameLevelEvent::Instance(); }, 5.0, "the event's end"));

    // The sort board: the HUD's button to the sort area, then the board a second after the camera.
    _level->SpawnRandomEvent(BuildSortEventTemplate(L::kSortArea));
    Step(kDt);
    const Ref<SortMiniGameEvent> sortEvent = GameLevelEvent::Instance().As<SortMiniGameEvent>();
    ASSERT_TRUE(sortEvent && sortEvent->CurrentGame());
    ClickWidget(*_hud->ButtonToSortArea());
    EXPECT_FALSE(_level->IsInPlayArea());
    const Ref<engine::Camera> camera = engine::Camera::main();
    ASSERT_NO_FATAL_FAILURE(WaitFor(
        [&camera] {
            const Vector3 at = camera->transform().position();
            return std::fabs(at.x - L::kSortArea.x) < 0.05f && std::fabs(at.y - L::kSortArea.y) < 0.05f;
        },
        10.0, "the camera at the sort area"));
    ASSERT_NO_FATAL_FAILURE(
        WaitFor([&sortEvent] { return sortEvent->MiniGameUIParent()->IsShown(); }, 3.0, "the board to open"));
    SortGameLevel& board = *sortEvent->CurrentGame();
    const Ref<ItemReceiver_SortItemSlot> from = board.ListSlots()[0]->ListSlots()[1];
    const Ref<ItemReceiver_SortItemSlot> free = board.ListTemporarySlots()[0]->ListSlots()[0];
    const Ref<Draggable_SortItem> milk = from->StoringItem();
    ASSERT_TRUE(milk && milk->ItemSpriteRenderer() && !free->StoringItem());
    const Pixel onMilk = WorldToWindow(milk->ItemSpriteRenderer()->bounds().center);
    const Pixel freeSlot = WorldToWindow(free->transform().position());
    const engine::PictureData sortShot = Shoot("sort_board");
    EXPECT_FALSE(IsClear(At(sortShot, WorldToWindow(board.transform().position())))) << "the board";
    EXPECT_EQ(At(sortShot, onMilk), (Rgb{245, 245, 250})) << "the milk's catalogue picture";
    const Rgb emptySlot = At(sortShot, freeSlot);

    MouseDrag({WorldToWindow(milk->transform().position()), freeSlot}, 3);
    EXPECT_EQ(free->StoringItem(), milk) << "the milk dragged by mouse onto the free slot";
    EXPECT_FALSE(from->StoringItem().IsSet());
    const engine::PictureData moved = Shoot("sort_milk_moved");
    EXPECT_NE(At(moved, freeSlot), emptySlot) << "the milk drawn on its new slot";

    // Sorted by mouse: the bread up, the milk down; the done state, then back to the counter.
    const Ref<ItemReceiver_SortItemSlot> middle = board.ListSlots()[1]->ListSlots()[1];
    MouseDrag(
        {WorldToWindow(middle->StoringItem()->transform().position()), WorldToWindow(from->transform().position())}, 3);
    MouseDrag({WorldToWindow(milk->transform().position()), WorldToWindow(middle->transform().position())}, 3);
    ASSERT_TRUE(board.IsCompleted()) << "the board sorted by mouse";
    ASSERT_NO_FATAL_FAILURE(
        WaitFor([&sortEvent] { return sortEvent->DoneUI()->IsShown(); }, 2.0, "the sort's done state"));
    const engine::PictureData sorted = Shoot("sort_done");
    const engine::Transform* sortTick = sortEvent->DoneUI()->transform().Find("Tick");
    ASSERT_NE(sortTick, nullptr);
    const PixelRect sortTickRect = WindowRectOf(*sortTick->GetComponent<engine::RectTransform>());
    const Rgb sortTicked =
        At(sorted, {(3 * sortTickRect.left + sortTickRect.right) / 4, (sortTickRect.top + sortTickRect.bottom) / 2});
    EXPECT_TRUE(sortTicked.g > 180 && sortTicked.r < 160) << "the done state's green tick";
    ASSERT_NO_FATAL_FAILURE(WaitFor([this] { return !GameLevelEvent::Instance() && _level->IsInPlayArea(); }, 5.0,
                                    "the camera back at the counter"));
}

} // namespace
} // namespace Velmont::Stockvale::App

// The mini-games' templates as the desktop window needs them, with the shipped pictures in a
// 1280 x 720 screen: every picture has its sprite and a rect inside the screens' column (or, in the
// world, inside the gameplay camera's view), and the player's pointer plays them: a drag over the
// wiring grid in screen pixels, through the UI's event system, lays the wires and lights the lamps,
// and a sort item dragged onto a free slot moves there.

#include "engine/assets/asset_store.h"
#include "engine/assets/content_root.h"
#include "engine/assets/picture_file.h"
#include "engine/backend/sdl/png_picture.h"
#include "engine/input/screen.h"
#include "engine/math/rect.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "game/core/config/game_settings.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/store_day/camera/camera_area.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/minigames/mini_game_templates.h"
#include "game/store_day/minigames/mini_game_test_fixture.h"
#include "game/store_day/minigames/sort_game.h"
#include "game/store_day/minigames/standalone_mini_game_event.h"
#include "game/store_day/minigames/ui_electronic_puzzle.h"
#include "game/store_day/station/checkout_station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#ifndef TILLSTORM_SHIPPED_CONTENT_DIR
#error "TILLSTORM_SHIPPED_CONTENT_DIR must name the repository's content folder"
#endif

namespace Velmont::Stockvale::testing {
namespace {

namespace fs = std::filesystem;
using engine::Rect;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kSlack = 0.01f;

bool Inside(const Rect& outer, const Rect& inner) {
    return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// A rect's corners in the world (for a screen-overlay canvas: in screen pixels).
Rect WorldRectOf(const engine::Component& widget) {
    const std::array<Vector3, 4> c = widget.GetComponent<engine::RectTransform>()->GetWorldCorners();
    return Rect::MinMaxRect(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                            std::max(c[0].y, c[2].y));
}

std::string PathOf(const SceneObject& object) {
    return object.Parent() != nullptr ? PathOf(*object.Parent()) + "/" + object.name() : object.name();
}

class MiniGameArtTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        // The shipped pictures and goods catalogue, in the fixture's own content folder.
        const fs::path shipped(TILLSTORM_SHIPPED_CONTENT_DIR);
        const fs::path content = engine::ContentRoot::Path();
        fs::copy(shipped / "sprites", content / "sprites", fs::copy_options::recursive);
        fs::create_directories(content / "config");
        for (const char* file : {"GoodsCatalogue.json", "GoodsCatalogue.csv"})
            fs::copy_file(shipped / "config" / file, content / "config" / file);
        engine::InstallPngDecoder();
        engine::AssetStore::ResetForTesting();
        Settings().SetItemRenderDatabase(
            engine::AssetStore::Main().Load<GoodsItemAssetDatabase>("config/GoodsCatalogue.json"));
        engine::Screen::SetResolution(kWidth, kHeight);
    }
    void TearDown() override {
        MiniGameTest::TearDown();
        engine::SetPngDecoder(nullptr);
        engine::AssetStore::ResetForTesting();
    }

    // The screens' column: as high as the screen, 1080 / 1920 of that wide, centred.
    static Rect Column() {
        const float width =
            static_cast<float>(kHeight) * MiniGameContent::kLayoutSize.x / MiniGameContent::kLayoutSize.y;
        return Rect((static_cast<float>(kWidth) - width) * 0.5f, 0.0f, width, static_cast<float>(kHeight));
    }
    // The world the main camera shows.
    static Rect View() {
        const engine::Camera& camera = *engine::Camera::main();
        const Vector3 centre = camera.transform().position();
        const float half = camera.orthographicSize();
        return Rect(centre.x - half * camera.aspect(), centre.y - half, 2.0f * half * camera.aspect(), 2.0f * half);
    }
    // Every picture of the event's screen-overlay canvases but the dimming backdrop (a flat colour):
    // a sprite of the shipped art on a rect of some size inside the column.
    static void ExpectColumnPictures(const GameLevelEvent& event, int atLeast) {
        int pictures = 0;
        for (const Ref<engine::Image>& image : event.sceneObject().GetComponentsInChildren<engine::Image>(true)) {
            const engine::Canvas* canvas = image->sceneObject().GetComponentInParent<engine::Canvas>(true).TryGet();
            if (canvas == nullptr || canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay ||
                image->sceneObject().name() == "Mini Game Panel")
                continue;
            SCOPED_TRACE(PathOf(image->sceneObject()));
            EXPECT_TRUE(image->sprite().IsAlive());
            const Rect rect = WorldRectOf(*image);
            EXPECT_GT(rect.width, 1.0f);
            EXPECT_GT(rect.height, 1.0f);
            EXPECT_TRUE(Inside(Column(), rect))
                << rect.x << ", " << rect.y << " " << rect.width << " x " << rect.height;
            ++pictures;
        }
        EXPECT_GE(pictures, atLeast);
    }
    // The screen pixel of a world point, through the main camera.
    static Vector2 OnScreen(const Vector3& world) { return Vector2(engine::Camera::main()->WorldToScreenPoint(world)); }
    static UIElectronicCell& CellAt(UIElectronicPuzzle& puzzle, int row, int column) {
        return *puzzle.uiElectronicCells[static_cast<std::size_t>(row * puzzle.columns + column)];
    }
    static bool Shows(const Ref<engine::Image>& image) {
        return image.IsAlive() && image->enabled() && image->sceneObject().ActiveInHierarchy();
    }
    static bool LampLit(UIElectronicPuzzle& puzzle, char colour) {
        const engine::Transform* lit = puzzle.transform().Find(std::string("Lamp ") + colour + "/Lit");
        return lit != nullptr && lit->sceneObject().ActiveInHierarchy();
    }

    // A broken-machine event opened by a tap on its trigger button, where the camera shows it.
    Ref<BrokenMachineMiniGameEvent> OpenBrokenMachine(GameLevel& level) {
        level.SpawnRandomEvent(BuildBrokenMachineEventTemplate());
        Step();
        const Ref<BrokenMachineMiniGameEvent> event = Live<BrokenMachineMiniGameEvent>();
        if (!event || !event->Receiver() || !event->ClickablePosition()) {
            ADD_FAILURE() << "the event broke no machine";
            return event;
        }
        const Ref<engine::Image> button = event->ClickablePosition()->GetComponent<engine::Image>();
        EXPECT_TRUE(button && button->sprite().IsAlive()) << "the repair button's picture";
        const Vector3 machine = event->Receiver()->transform().position();
        const Rect onScreen = Rect::MinMaxRect(0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight));
        for (const Vector3& corner : button->GetComponent<engine::RectTransform>()->GetWorldCorners())
            EXPECT_TRUE(onScreen.Contains(OnScreen(corner))) << "the button is in the camera's view";
        const Rect world = WorldRectOf(*button);
        EXPECT_GT(world.width, 0.5f);
        EXPECT_NEAR(world.center().x, machine.x, 1e-4f) << "below the machine";
        EXPECT_LT(world.yMax(), machine.y);
        Tap(OnScreen(event->ClickablePosition()->position()));
        Step();
        EXPECT_TRUE(event->Started()) << "the tap on the trigger opened the puzzle";
        EXPECT_FALSE(event->TriggerUI()->IsShown());
        return event;
    }
    // A sort event with the camera in the sort area and the board ready for play.
    Ref<SortMiniGameEvent> OpenSort(GameLevel& level) {
        level.SpawnRandomEvent(BuildSortEventTemplate(_station.sortArea->transform().position()));
        Step();
        level.HandleRandomAction();
        Run(7.0); // the camera pans the 30 units at its switch speed; the board opens a second in
        return Live<SortMiniGameEvent>();
    }
};

TEST_F(MiniGameArtTest, EveryPictureOfTheScaleAndWiringScreensIsOnItsRectInTheColumn) {
    GameLevel& level = StartRunningDay();
    level.SpawnRandomEvent(BuildScaleEventTemplate());
    Step();
    ASSERT_TRUE(Live<ScaleMiniGameEvent>());
    level.HandleRandomAction();
    Step();
    // The trigger, card, 12 arcs, needle and hub, and the done panel's plate and tick.
    ExpectColumnPictures(*Live<ScaleMiniGameEvent>(), 18);
    engine::Object::Destroy(Live<ScaleMiniGameEvent>()->sceneObject());
    Step();

    const Ref<BrokenMachineMiniGameEvent> event = OpenBrokenMachine(level);
    ASSERT_TRUE(event && event->CurrentGame());
    UIElectronicPuzzle& puzzle = *event->CurrentGame();
    // 25 cells with their four wires, joint, completed ring and hover mark, 8 terminals, 4 lamps
    // lit and unlit, the board, the card and the done panel's plate and tick.
    ExpectColumnPictures(*event, 25 * 8 + 8 + 8 + 4);
    for (const Ref<UIElectronicCell>& cell : puzzle.uiElectronicCells) {
        SCOPED_TRACE(cell->sceneObject().name());
        ASSERT_TRUE(cell->hoverVisual && cell->connectedVisual && cell->completedVisual);
        for (const Ref<engine::Image>& wire : cell->wireConnectedVisuals)
            EXPECT_TRUE(wire && wire->sprite());
        // The wires and marks cover their cell: the layout is the cell's.
        EXPECT_TRUE(Inside(WorldRectOf(*cell), WorldRectOf(*cell->completedVisual)));
        EXPECT_FALSE(Shows(cell->connectedVisual) || Shows(cell->completedVisual)) << "nothing laid yet";
    }
    // Distinct pictures for the four directions, a lamp per colour of the layout.
    std::vector<const engine::Sprite*> wires;
    for (const Ref<engine::Image>& wire : puzzle.uiElectronicCells.front()->wireConnectedVisuals)
        wires.push_back(wire->sprite().TryGet());
    std::sort(wires.begin(), wires.end());
    EXPECT_EQ(std::unique(wires.begin(), wires.end()), wires.end());
    for (char colour : {'R', 'G', 'B', 'Y'}) {
        EXPECT_NE(puzzle.transform().Find(std::string("Lamp ") + colour), nullptr) << colour;
        EXPECT_FALSE(LampLit(puzzle, colour)) << colour;
    }
}

TEST_F(MiniGameArtTest, ADragOverTheGridInScreenPixelsLaysTheWiresLightsTheLampsAndRepairsTheMachine) {
    GameLevel& level = StartRunningDay();
    const Ref<BrokenMachineMiniGameEvent> event = OpenBrokenMachine(level);
    ASSERT_TRUE(event && event->CurrentGame());
    UIElectronicPuzzle& puzzle = *event->CurrentGame();
    const engine::Color red = CellAt(puzzle, 0, 0).CircuitColorID();

    // Down the left column from the red terminal: each step shows the wire out of the cell left
    // and the wire into the cell entered, in red.
    Press(CentreOf(CellAt(puzzle, 0, 0)));
    Step();
    Move(CentreOf(CellAt(puzzle, 1, 0)));
    Step();
    UIElectronicCell& start = CellAt(puzzle, 0, 0);
    UIElectronicCell& second = CellAt(puzzle, 1, 0);
    EXPECT_TRUE(Shows(start.wireConnectedVisuals[3])) << "down, out of the terminal";
    EXPECT_TRUE(Shows(second.wireConnectedVisuals[1])) << "up, into the next cell";
    EXPECT_TRUE(Shows(second.connectedVisual));
    EXPECT_EQ(second.wireConnectedVisuals[1]->color(), red);
    for (int d : {0, 1, 2})
        EXPECT_FALSE(Shows(start.wireConnectedVisuals[static_cast<std::size_t>(d)])) << d;
    for (int row = 2; row <= 4; ++row) {
        Move(CentreOf(CellAt(puzzle, row, 0)));
        Step();
    }
    Release();
    Step();
    EXPECT_TRUE(Shows(start.completedVisual) && Shows(CellAt(puzzle, 4, 0).completedVisual));
    EXPECT_EQ(CellAt(puzzle, 4, 0).completedVisual->color(), red);
    EXPECT_TRUE(Shows(CellAt(puzzle, 2, 0).wireConnectedVisuals[1]) &&
                Shows(CellAt(puzzle, 2, 0).wireConnectedVisuals[3]));
    EXPECT_TRUE(LampLit(puzzle, 'R'));
    EXPECT_FALSE(LampLit(puzzle, 'G'));
    EXPECT_FALSE(puzzle.CheckGameComplete());

    SolveWiring(puzzle); // by the same screen-pixel drags; the finished red path is laid again
    for (char colour : {'R', 'G', 'B', 'Y'})
        EXPECT_TRUE(LampLit(puzzle, colour)) << colour;
    ASSERT_TRUE(puzzle.CheckGameComplete());
    Step();
    EXPECT_FALSE(event->Receiver()->IsBroken());
    EXPECT_TRUE(event->DoneUI()->IsShown()) << "the done state shows";
}

TEST_F(MiniGameArtTest, TheSortBoardIsDrawnWhereTheCameraLooksWithTheGoodsCataloguePictures) {
    GameLevel& level = StartRunningDay();
    const Ref<SortMiniGameEvent> event = OpenSort(level);
    ASSERT_TRUE(event && event->CurrentGame());
    ASSERT_TRUE(event->Started() && event->MiniGameUIParent()->IsShown());
    SortGameLevel& board = *event->CurrentGame();
    const Rect view = View();
    EXPECT_TRUE(view.Contains(Vector2(board.transform().position())))
        << board.transform().position().x << "," << board.transform().position().y << " in " << view.x << "," << view.y
        << " " << view.width << "x" << view.height;

    int items = 0;
    for (const Ref<engine::SpriteRenderer>& renderer :
         board.sceneObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
        SCOPED_TRACE(PathOf(renderer->sceneObject()));
        ASSERT_TRUE(renderer->sprite().IsAlive());
        const engine::Bounds bounds = renderer->bounds();
        EXPECT_GT(bounds.extents.x, 0.05f);
        EXPECT_TRUE(Inside(view, Rect::MinMaxRect(bounds.min().x, bounds.min().y, bounds.max().x, bounds.max().y)));
        if (const Ref<Draggable_SortItem> item = renderer->sceneObject().GetComponentInParent<Draggable_SortItem>()) {
            EXPECT_EQ(renderer->sprite(), GameManager::GetSpriteForItem(item->Item())) << "the catalogue's picture";
            ++items;
        }
    }
    EXPECT_EQ(items, 6);

    // Nothing of the counter lies on the board, and the board's slots are far from the counter's.
    const Vector3 centre = board.transform().position();
    for (const Ref<engine::Collider2D>& collider :
         engine::Physics2D::OverlapBoxAll(Vector2(centre), MiniGameContent::Sort::kBoardSize, 0.0f))
        EXPECT_TRUE(collider->transform().IsChildOf(board.transform())) << PathOf(collider->sceneObject());

    // The trigger (hidden as the event starts) and the done panel have their pictures in the column.
    ExpectColumnPictures(*event, 3);
}

TEST_F(MiniGameArtTest, ASortItemDraggedByThePointerOntoAFreeSlotMovesThere) {
    GameLevel& level = StartRunningDay();
    const Ref<SortMiniGameEvent> event = OpenSort(level);
    ASSERT_TRUE(event && event->CurrentGame());
    SortGameLevel& board = *event->CurrentGame();
    const Ref<ItemReceiver_SortItemSlot> from = board.ListSlots()[0]->ListSlots()[1];
    const Ref<ItemReceiver_SortItemSlot> free = board.ListTemporarySlots()[0]->ListSlots()[0];
    const Ref<ItemReceiver_SortItemSlot> taken = board.ListSlots()[1]->ListSlots()[0];
    const Ref<Draggable_SortItem> milk = from->StoringItem();
    ASSERT_TRUE(milk && !free->StoringItem() && taken->StoringItem());

    const auto drag = [this](const Vector3& a, const Vector3& b) {
        Press(OnScreen(a));
        Step();
        for (int i = 1; i <= 4; ++i) {
            Move(OnScreen(Vector3::Lerp(a, b, static_cast<float>(i) / 4.0f)));
            Step();
        }
        Frames(3); // the trigger contacts settle over the slot
        Release();
        Step();
    };
    drag(milk->transform().position(), free->transform().position());
    EXPECT_EQ(free->StoringItem(), milk);
    EXPECT_FALSE(from->StoringItem().IsSet());
    EXPECT_EQ(milk->transform().position(), free->transform().position());

    // Onto a slot that holds an item, it goes back where it came from.
    drag(milk->transform().position(), taken->transform().position());
    EXPECT_NE(taken->StoringItem(), milk);
    EXPECT_EQ(milk->transform().position(), free->transform().position());
    EXPECT_EQ(free->StoringItem(), milk);
}

} // namespace
} // namespace Velmont::Stockvale::testing

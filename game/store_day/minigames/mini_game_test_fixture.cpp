/*
 * Starts a day and plays its mini-games for the tests. The dial and wiring helpers go through
 * simulated pointer input, while the sort helpers call an item's pick-up and put-down directly.
 * Every helper advances the fixture's frames between actions, so the game handles one action
 * before the next arrives. The solving helpers return no result, so callers check the outcome
 * themselves.
 */
#include "game/store_day/minigames/mini_game_test_fixture.h"

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/events/event_system.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/minigames/sort_game.h"
#include "game/store_day/minigames/ui_electronic_puzzle.h"
#include "game/store_day/minigames/ui_repair_scale_puzzle.h"

#include <array>
#include <optional>

namespace Velmont::Stockvale::testing {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

GameLevel& MiniGameTest::StartRunningDay(std::int32_t finalLevel) {
    SetFinalLevel(finalLevel);
    StartDay();
    SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameLevel& level = *_day.level;
    // Both limits are cleared before StartGame, so the day already begins without them.
    level.SetCustomersCount(std::nullopt);
    level.SetTimePerGame(std::nullopt);
    level.StartGame();
    Step();
    return level;
}

void MiniGameTest::WinDial(UIRepairScalePuzzle& dial) {
    // Ten taps at most: a dial that is never won ends the loop instead of hanging the test.
    for (int tap = 0; tap < 10 && !dial.IsGameWon(); ++tap) {
        for (const Ref<UIArcRadial>& arc : dial.UiArcRadials()) {
            if (!arc->IsSafeZone())
                continue;
            // Halfway between the edges is farthest from both: edges at 40 and 30 degrees put the
            // needle at 35.
            const float middle = (arc->ArcLeftEdge() + arc->ArcRightEdge()) * 0.5f;
            dial.Pointer->SetLocalEulerAngles(Vector3(0.0f, 0.0f, middle));
            break;
        }
        Tap(Vector2(1.0f, 1.0f));
    }
}

Vector2 MiniGameTest::CentreOf(const UIElectronicCell& cell) {
    const std::array<Vector3, 4> corners = cell.GetComponent<engine::RectTransform>()->GetWorldCorners();
    return Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

void MiniGameTest::DragPath(UIElectronicPuzzle& puzzle, const std::vector<std::pair<int, int>>& cells) {
    const auto at = [&](std::pair<int, int> rc) {
        // Cells are stored row by row: with five columns, (3, 1) is index 3 * 5 + 1 = 16.
        return CentreOf(*puzzle.uiElectronicCells[static_cast<std::size_t>(rc.first * puzzle.columns + rc.second)]);
    };
    // The path needs at least one cell, since front() on an empty vector is undefined.
    Press(at(cells.front()));
    Step();
    for (std::size_t k = 1; k < cells.size(); ++k) {
        Move(at(cells[k]));
        Step();
    }
    Release();
    Step();
}

void MiniGameTest::SolveWiring(UIElectronicPuzzle& puzzle) {
    // The four paths share no cell, so none crosses a wire laid by another.
    DragPath(puzzle, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    DragPath(puzzle, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}});
    DragPath(puzzle, {{1, 2}, {2, 2}, {2, 3}, {3, 3}});
    DragPath(puzzle, {{3, 1}, {4, 1}, {4, 2}});
}

void MiniGameTest::MoveItem(const Ref<DraggableItem>& item, const Vector3& to) {
    item->OnItemPickUp();
    item->transform().SetPosition(to);
    Frames(2);
    item->OnItemPutDown();
    Step();
}

void MiniGameTest::SolveSortBoard(SortGameLevel& board) {
    SortGame_SlotCollection& top = *board.ListSlots()[0];
    SortGame_SlotCollection& middle = *board.ListSlots()[1];
    SortGame_SlotCollection& spare = *board.ListTemporarySlots()[0];
    // Two items swap through the spare slot, because an occupied slot does not take a second one.
    // The milk's reference is kept here, as its slot changes with each move.
    const Ref<Draggable_SortItem> milk = top.ListSlots()[1]->StoringItem();
    MoveItem(milk, spare.ListSlots()[0]->transform().position());
    MoveItem(middle.ListSlots()[1]->StoringItem(), top.ListSlots()[1]->transform().position());
    MoveItem(milk, middle.ListSlots()[1]->transform().position());
}

Ref<MapObject> MiniGameTest::MapPoint(SupportEvents events, bool inPlayArea, const Vector3& position) {
    const Ref<SceneObject> object = SceneObject::Create("Map Point");
    object->transform().SetPosition(position);
    const Ref<MapObject> point = object->AddComponent<MapObject>();
    point->SetEvents(events);
    point->SetIsInPlayArea(inPlayArea);
    return point;
}

} // namespace Velmont::Stockvale::testing

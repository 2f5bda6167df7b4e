#pragma once
// Test fixture of the mini-game events: a running day of the level fixture with the UI's event
// system, and the player's moves on each mini-game (taps on the dial, drags over the wiring grid,
// moves of the sort board's items).

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/ref.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/events/map_object.h"
#include "game/store_day/level/level_test_fixture.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Velmont::Stockvale {
class DraggableItem;
class GameLevel;
class SortGameLevel;
class UIElectronicCell;
class UIElectronicPuzzle;
class UIRepairScalePuzzle;
} // namespace Velmont::Stockvale

namespace Velmont::Stockvale::testing {

class MiniGameTest : public LevelTest {
protected:
    // A running day without customers or timer, and the UI's event system.
    GameLevel& StartRunningDay(std::int32_t finalLevel = 9);

    template <class T>
    engine::Ref<T> Live() const {
        return GameLevelEvent::Instance().As<T>();
    }

    // Taps with the pointer aimed at a safe arc until the dial is won.
    void WinDial(UIRepairScalePuzzle& dial);
    // A screen-overlay cell's middle in screen pixels.
    static engine::Vector2 CentreOf(const UIElectronicCell& cell);
    // Drags through the cells at (row, column) of the grid.
    void DragPath(UIElectronicPuzzle& puzzle, const std::vector<std::pair<int, int>>& cells);
    void SolveWiring(UIElectronicPuzzle& puzzle);
    // Picks the item up, moves it to the world point and puts it down once the contacts settle.
    void MoveItem(const engine::Ref<DraggableItem>& item, const engine::Vector3& to);
    void SolveSortBoard(SortGameLevel& board);
    engine::Ref<MapObject> MapPoint(SupportEvents events, bool inPlayArea, const engine::Vector3& position);
};

} // namespace Velmont::Stockvale::testing

#pragma once
// The mini-games of the default content, built as templates the way scene content holds them: the
// repair dial, the wiring puzzle (a layout of terminals by row), the sort board, the events hosting
// them and the fire event with its fire.

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

#include <string>
#include <vector>

namespace engine {
class AssetStore;
}

namespace Velmont::Stockvale {

class BrokenMachineMiniGameEvent;
class DraggableFireExtinguisher;
class FireEvent;
class ItemReceiver_Fire;
class ScaleMiniGameEvent;
class SortGameLevel;
class SortMiniGameEvent;
class UIElectronicPuzzle;
class UIRepairScalePuzzle;

namespace MiniGameContent {

// Degrees per second: a full swing across the 12-arc dial in under two seconds.
inline constexpr float kDialPointerSpeed = 70.0f;
// The screens' portrait layout, which the window's height holds in a centred column.
inline const engine::Vector2 kLayoutSize{1080.0f, 1920.0f};

// The repair dial's screen, in the layout's units from its lower-left.
namespace Dial {
inline const engine::Rect kCard{90.0f, 520.0f, 900.0f, 1000.0f};
inline const engine::Rect kTitle{110.0f, 1390.0f, 860.0f, 90.0f};
inline const engine::Vector2 kCentre{540.0f, 760.0f};
inline const engine::Rect kProgress{340.0f, 560.0f, 400.0f, 120.0f};
inline constexpr float kArcDegrees = 10.0f;
// The middle of an arc's picture from the dial's centre, and the picture's size.
inline constexpr float kArcRadius = 380.0f;
inline const engine::Vector2 kArcSize{62.0f, 220.0f};
inline const engine::Vector2 kNeedleSize{20.0f, 520.0f};
// Over the scale (world (-1, 1.5) at 192 layout units a world unit from the gameplay area's centre).
inline const engine::Rect kTrigger{228.0f, 1330.0f, 240.0f, 120.0f};
inline const engine::Color kSafeColour{0.2f, 0.8f, 0.3f, 1.0f};
inline const engine::Color kDangerColour{0.9f, 0.2f, 0.2f, 1.0f};
inline const engine::Color kNeedleColour{0.15f, 0.15f, 0.2f, 1.0f};
inline const engine::Color kBackdropColour{0.08f, 0.1f, 0.14f, 0.75f};
} // namespace Dial

// A plate with a tick and a caption, over the screens' column while a mini-game shows its done state.
namespace Done {
inline const engine::Rect kPlate{190.0f, 780.0f, 700.0f, 420.0f};
inline const engine::Rect kTick{440.0f, 960.0f, 200.0f, 200.0f};
inline const engine::Rect kCaption{210.0f, 820.0f, 660.0f, 110.0f};
} // namespace Done

// Side of a wiring cell in canvas units.
inline constexpr float kWiringCellSize = 140.0f;

// The wiring puzzle's screen, in the layout's units from its lower-left: the grid hangs from
// kGridTop, centred, with its lamps in a row above it.
namespace Wiring {
inline const engine::Rect kCard{90.0f, 420.0f, 900.0f, 1180.0f};
inline const engine::Rect kTitle{110.0f, 1480.0f, 860.0f, 90.0f};
inline constexpr float kGridTop = 1260.0f;
inline constexpr float kLampGap = 70.0f;
inline constexpr float kLampSize = 110.0f;
inline constexpr float kLampSpacing = 180.0f;
// Inside a cell: the terminal's disc and the path's joint.
inline constexpr float kTerminalInset = 24.0f;
inline constexpr float kJointInset = 42.0f;
// The repair button, in world units on a canvas at the broken machine: below it, clear of the
// HUD's warning over the cash register at the top of the view.
inline const engine::Vector2 kTriggerSize{1.4f, 0.7f};
inline const engine::Vector2 kTriggerOffset{0.0f, -0.9f};
} // namespace Wiring

// The sort board in world units about the sort area's centre: shelves one above another, their
// slots one unit apart, on a backdrop.
namespace Sort {
inline constexpr float kShelfSpacing = 1.5f;
inline const engine::Vector2 kBoardSize{4.2f, 5.0f};
inline const engine::Vector2 kPlankSize{3.4f, 0.25f};
inline constexpr float kPlankDrop = 0.45f;
inline constexpr float kSlotSize = 0.8f;
inline constexpr float kItemSize = 0.4f;
// The goods' catalogue pictures are drawn this much larger, standing on the item's foot.
inline constexpr float kPictureScale = 1.6f;
inline constexpr float kFootDrop = 0.35f;
inline constexpr int kBoardOrder = -30;
inline constexpr int kPlankOrder = -25;
inline constexpr int kSlotOrder = -20;
// The trigger, in the layout's units: above the HUD's button to the sort area.
inline const engine::Rect kTrigger{840.0f, 1120.0f, 220.0f, 110.0f};
// Where that button shows over the checkout area, in world units from the area's centre (192
// layout units a world unit), for the hints to point at.
inline const engine::Vector3 kHudButtonPoint{2.5f, 0.2f, 0.0f};
} // namespace Sort

// Five rows of five: '.' a wire cell, 'R', 'G', 'B' or 'Y' a terminal of that colour.
const std::vector<std::string>& WiringLayout();
const std::vector<std::string>& EasyWiringLayout();

} // namespace MiniGameContent

engine::Ref<UIRepairScalePuzzle> BuildRepairScalePuzzleTemplate();
// A grid of the layout's size (rows of equal length), row 0 at the top, with a lamp per colour.
engine::Ref<UIElectronicPuzzle> BuildElectronicPuzzleTemplate(const std::vector<std::string>& layout);
// Three shelves of three slots, one unit apart, holding bread and milk out of order, centred on the
// board's position.
engine::Ref<SortGameLevel> BuildSortGameTemplate();

engine::Ref<ScaleMiniGameEvent> BuildScaleEventTemplate();
engine::Ref<BrokenMachineMiniGameEvent> BuildBrokenMachineEventTemplate();
// The board is placed at `boardPosition` (the sort area).
engine::Ref<SortMiniGameEvent> BuildSortEventTemplate(const engine::Vector3& boardPosition);
engine::Ref<ItemReceiver_Fire> BuildFireTemplate();
engine::Ref<FireEvent> BuildFireEventTemplate(bool inPlayArea);
// An extinguisher at `position` (not a template: it stands at the counter all day).
engine::Ref<DraggableFireExtinguisher> BuildFireExtinguisher(const engine::Vector3& position);

// The content keys of the random-event templates, which the level database's events name.
namespace EventTemplateKeys {
inline constexpr const char* kFire = "templates/events/fire";
inline constexpr const char* kScale = "templates/events/scale";
inline constexpr const char* kBrokenMachine = "templates/events/broken_machine";
inline constexpr const char* kSort = "templates/events/sort";
} // namespace EventTemplateKeys

// Registers every random-event template under its key (the fire in the checkout area, the sort board
// in the station's sort area).
void AddEventTemplates(engine::AssetStore& store);

} // namespace Velmont::Stockvale

#pragma once
// The checkout station of the default content, built the way scene data would build it: the
// conveyor belt with its start area and its stop and full sensors, the scale, the price-tag scanner,
// the trash can, the bag holder and the bag slots with their dispensing animations and a plastic
// and a paper bag template, the main camera with its camera control, and the item mover. The
// "Gameplay" scene's builder calls BuildCheckoutStation.
//
// Layout (world units): the belt runs down at x = -3 between y = 1 and y = -1 and carries goods
// into the stop sensor at its lower end; its inner circle (radius 1.2) spans the whole belt, so the
// goods ride freely until they reach the sensor. Every receiver is a trigger area without a body;
// items bring the bodies.
//
// Content values that differ from the code's defaults, and why:
// - the belt's inner circle radius 1.2 (default 0.2): the belt is 2 units long and goods must ride
//   its whole length;
// - the bag's inner circle radius 0.5 (default 0.2): the bag's opening is a unit wide.

#include "engine/math/vector3.h"
#include "engine/scene/ref.h"
#include "game/core/common/game_enums.h"

namespace Velmont::Stockvale {

class BagSlots;
class CameraArea;
class CameraControl;
class DraggableBag;
class ItemReceiver_BagHolder;
class ItemReceiver_ConveyorBelt;
class ItemReceiver_PriceTagScanner;
class ItemReceiver_Scale;
class ItemReceiver_TrashCan;
class ItemMover;

struct CheckoutStation {
    engine::Ref<ItemReceiver_ConveyorBelt> belt;
    engine::Ref<ItemReceiver_Scale> scale;
    engine::Ref<ItemReceiver_PriceTagScanner> scanner;
    engine::Ref<ItemReceiver_TrashCan> trashCan;
    engine::Ref<ItemReceiver_BagHolder> bagHolder;
    engine::Ref<BagSlots> bagSlots;
    engine::Ref<CameraArea> gameplayArea;
    engine::Ref<CameraArea> sortArea;
    engine::Ref<CameraControl> cameraControl;
    engine::Ref<ItemMover> itemMover;
};

namespace CheckoutStationLayout {
inline constexpr float kBeltX = -3.0f;
inline const engine::Vector3 kScale{-1.0f, 1.5f, 0.0f};
inline const engine::Vector3 kScanner{-1.0f, -0.5f, 0.0f};
inline const engine::Vector3 kTrashCan{-5.0f, -2.0f, 0.0f};
inline const engine::Vector3 kBagHolder{1.5f, 0.0f, 0.0f};
inline const engine::Vector3 kBagSlots{4.0f, 0.0f, 0.0f};
inline const engine::Vector3 kPlasticSlot{3.5f, 0.0f, 0.0f};
inline const engine::Vector3 kPaperSlot{4.5f, 0.0f, 0.0f};
// Camera areas: the checkout around the station, the sort area beside it; the main camera is
// orthographic with a half-height of 5 at a 16:9 aspect.
inline const engine::Vector3 kGameplayArea{0.0f, 0.0f, 0.0f};
inline const engine::Vector3 kGameplayAreaHalfSize{10.0f, 6.0f, 0.0f};
inline const engine::Vector3 kSortArea{30.0f, 0.0f, 0.0f};
inline const engine::Vector3 kSortAreaHalfSize{10.0f, 6.0f, 0.0f};
inline constexpr float kCameraSize = 5.0f;
inline constexpr float kCameraAspect = 16.0f / 9.0f;
// Animator states of the dispenser; each plays for half a second.
inline constexpr const char* kSpawnBagState = "SpawnBag";
inline constexpr const char* kSpawnPaperBagState = "SpawnPaperBag";
} // namespace CheckoutStationLayout

// A bag template (outside every scene): the bag receiver and its handle on one object, a trigger
// area and a skin child.
engine::Ref<DraggableBag> BuildBagTemplate(BagType type);

// Builds the station in the active scene (or the scene being built).
CheckoutStation BuildCheckoutStation();

} // namespace Velmont::Stockvale

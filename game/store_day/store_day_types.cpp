/*
 * Fills an engine type registry with the types of the store day, each under a text name: items and
 * their receivers, characters, the level, the camera, events and mini-games. One function does it
 * all, running straight down a list. It first makes sure the foundation and core types are present
 * by looking up one type of each group, then adds its own entries. Classes go in through Register,
 * enums through RegisterEnum and one configuration type through RegisterAssetType. The registry is
 * the only state touched.
 */
#include "game/store_day/store_day_types.h"

#include "engine/assets/asset_types.h"
#include "engine/reflect/type_registry.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/foundation_types.h"
#include "game/core/common/goods_item.h"
#include "game/core/game_core_types.h"
#include "game/store_day/camera/camera_area.h"
#include "game/store_day/camera/camera_control.h"
#include "game/store_day/customers/character.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/item_receiver_customer.h"
#include "game/store_day/customers/npc.h"
#include "game/store_day/drag/dragable_item_outline.h"
#include "game/store_day/drag/draggable_item.h"
#include "game/store_day/drag/item_drag_receiver.h"
#include "game/store_day/drag/item_mover.h"
#include "game/store_day/drag/item_trigger.h"
#include "game/store_day/drag/outline_data.h"
#include "game/store_day/drag/sprite_outline.h"
#include "game/store_day/events/fire_event.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/events/map_object.h"
#include "game/store_day/items/draggable_auto_return.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_misc.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/stage_statistics.h"
#include "game/store_day/minigames/sort_game.h"
#include "game/store_day/minigames/standalone_mini_game_event.h"
#include "game/store_day/minigames/ui_electronic_puzzle.h"
#include "game/store_day/minigames/ui_repair_scale_puzzle.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_conveyor_belt.h"
#include "game/store_day/station/item_receiver_item_holder.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"
#include "game/store_day/station/item_receiver_trash_can.h"

namespace Velmont {

// The two lookups guard only the prerequisites. The store day's own entries are added on each call
// without a lookup first.
void RegisterStoreDayTypes(engine::TypeRegistry& registry) {
    using namespace Stockvale;
    // One type stands for the whole foundation set here. If BoolEventsGroup is found, the rest of
    // the set is taken as registered too, so adding this type alone beforehand would make the step
    // skip the others.
    if (registry.Find<Kestrov::Utilities::BoolEventsGroup>() == nullptr)
        Kestrov::RegisterFoundationTypes(registry);
    // GoodsItem plays the same part for the core types. This check comes second, so the foundation
    // types have been dealt with before RegisterGameCoreTypes runs.
    if (registry.Find<GoodsItem>() == nullptr)
        RegisterGameCoreTypes(registry);

    // The name strings are written by hand and repeat the C++ identifier without its namespace,
    // except for the three dotted names below. Renaming a type in C++ therefore leaves its
    // registered name as it was until the string is changed too.
    registry.RegisterEnum<ItemPhysicsType>("ItemPhysicsType");
    registry.Register<OutlineData>("OutlineData");
    registry.Register<OutlineDataGroup>("OutlineDataGroup");
    registry.Register<ItemReceiverPointerData>("ItemReceiverPointerData");
    registry.Register<SpriteOutline>("SpriteOutline");
    registry.Register<DraggableItem>("DraggableItem");
    registry.Register<ItemDragReceiver>("ItemDragReceiver");
    // The spelling with one g is that of the C++ class, unlike DraggableItem above, so a text
    // search for one form misses the other.
    registry.Register<DragableItemOutline>("DragableItemOutline");
    registry.Register<ItemTrigger>("ItemTrigger");

    registry.Register<DraggableGoods>("DraggableGoods");
    registry.Register<DraggableBag>("DraggableBag");
    // A nested type is named by the outer type, a dot and its own name, where C++ has a double
    // colon. The string keeps the identifier's spelling, Pyament, so the two still match.
    registry.Register<DraggablePayment::PyamentTypeEvents>("DraggablePayment.PyamentTypeEvents");
    registry.Register<DraggablePayment>("DraggablePayment");
    registry.Register<DraggableMisc>("DraggableMisc");
    registry.Register<DraggableAutoReturn>("DraggableAutoReturn");

    registry.Register<ItemReceiver_ItemHolder>("ItemReceiver_ItemHolder");
    registry.Register<ItemReceiver_ConveyorBelt>("ItemReceiver_ConveyorBelt");
    registry.Register<ItemReceiver_Scale>("ItemReceiver_Scale");
    registry.Register<ItemReceiver_PriceTagScanner>("ItemReceiver_PriceTagScanner");
    registry.Register<ItemReceiver_TrashCan>("ItemReceiver_TrashCan");

    // In C++ this enum is ItemReceiver_BagState, outside the class, yet it is registered as if
    // nested in ItemReceiver_Bag. The string can't be derived from the identifier by the rule the
    // other entries follow.
    registry.RegisterEnum<ItemReceiver_BagState>("ItemReceiver_Bag.BagState");
    registry.Register<ItemReceiver_Bag>("ItemReceiver_Bag");
    registry.Register<ItemReceiver_BagHolder>("ItemReceiver_BagHolder");
    // Nested in C++ as well as in its name, and entered just before its outer type, like the
    // payment pair above.
    registry.Register<BagSlots::BagTypeInfo>("BagSlots.BagTypeInfo");
    registry.Register<BagSlots>("BagSlots");

    registry.Register<AnimationInfo>("AnimationInfo");
    registry.Register<CharacterAnimationsCollection>("CharacterAnimationsCollection");
    registry.Register<Character>("Character");
    registry.Register<Customer>("Customer");
    registry.Register<NPC>("NPC");
    registry.Register<NotificationWorker>("NotificationWorker");
    registry.Register<ItemReceiver_Cashier>("ItemReceiver_Cashier");
    registry.Register<ItemReceiver_Customer>("ItemReceiver_Customer");
    registry.Register<StageStatistics>("StageStatistics");
    registry.Register<GameLevel>("GameLevel");

    registry.Register<CameraArea>("CameraArea");
    registry.Register<CameraControl>("CameraControl");

    registry.Register<ItemMover>("ItemMover");
    registry.Register<GameLevelEvent>("GameLevelEvent");
    registry.Register<EventSpawning>("EventSpawning");
    registry.RegisterEnum<SupportEvents>("SupportEvents");
    registry.Register<MapObject>("MapObject");

    registry.RegisterEnum<ScaleArcState>("ScaleArcState");
    // The one entry made through a free function, which takes the registry as an argument instead
    // of being called on it.
    engine::RegisterAssetType<RepairScaleLevelConfig>(registry, "RepairScaleLevelConfig");
    registry.Register<UIArcRadial>("UIArcRadial");
    registry.Register<UIRepairScalePuzzle>("UIRepairScalePuzzle");
    registry.RegisterEnum<ElectronicCellType>("ElectronicCellType");
    registry.Register<UIElectronicLight>("UIElectronicLight");
    registry.Register<UIElectronicCell>("UIElectronicCell");
    registry.Register<UIElectronicPuzzle>("UIElectronicPuzzle");
    registry.Register<Draggable_SortItem>("Draggable_SortItem");
    registry.Register<ItemReceiver_SortItemSlot>("ItemReceiver_SortItemSlot");
    registry.Register<SortGame_SlotCollection>("SortGame_SlotCollection");
    registry.Register<SortGameLevel>("SortGameLevel");
    registry.Register<SortMiniGameEvent>("SortMiniGameEvent");
    registry.Register<ScaleMiniGameEvent>("ScaleMiniGameEvent");
    registry.Register<BrokenMachineMiniGameEvent>("BrokenMachineMiniGameEvent");
    registry.Register<ItemReceiver_Fire>("ItemReceiver_Fire");
    registry.Register<DraggableFireExtinguisher>("DraggableFireExtinguisher");
    registry.Register<FireEvent>("FireEvent");
}

} // namespace Velmont

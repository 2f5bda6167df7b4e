#pragma once
// The level of the default content's "Gameplay" scene, built the way scene data would build it on
// top of the checkout station: the level controller with its customer points, the cash register
// with its change and receipt templates, and the templates of customers, cart goods and payments.
// The "Gameplay" scene's builder calls BuildStoreDayLevel after BuildCheckoutStation.
//
// Layout (world units): customers come down a line at x = -3 above the counter, unload at the
// belt's upper end, step right to the cash register point and leave to the right. Every receiver is
// a trigger area; items bring the bodies.
//
// Content values that differ from the code's defaults, and why:
// - customers walk at 4 units per second (default 1): the line is 10 units long, and a customer
//   walking a unit a second would keep the player waiting for seconds at each step.

#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

namespace Velmont::Stockvale {

struct CheckoutStation;
class Customer;
class DraggableGoods;
class DraggableMisc;
class DraggablePayment;
class GameLevel;
class ItemReceiver_Cashier;

namespace StoreDayLevelLayout {
inline const engine::Vector3 kCustomerStart{-3.0f, 12.0f, 0.0f};
inline const engine::Vector3 kCustomerWait{-3.0f, 6.0f, 0.0f};
inline const engine::Vector3 kCustomerCheckout{-3.0f, 3.5f, 0.0f};
inline const engine::Vector3 kCustomerCashier{1.5f, 3.5f, 0.0f};
inline const engine::Vector3 kCustomerFinish{9.0f, 3.5f, 0.0f};
inline const engine::Vector3 kCashier{0.0f, 2.6f, 0.0f};
inline constexpr float kCustomerSpeed = 4.0f;
// Items draw above the station's pieces and the customers.
inline constexpr int kItemSortingOrder = 10;
// Animator states of a customer; each loops for a second.
inline constexpr const char* kIdleState = "Idle";
inline constexpr const char* kWalkState = "Walk";
inline constexpr const char* kWalkVerticalState = "WalkVertical";
} // namespace StoreDayLevelLayout

struct StoreDayLevel {
    engine::Ref<GameLevel> level;
    engine::Ref<ItemReceiver_Cashier> cashier;
};

// Templates (outside every scene).
engine::Ref<Customer> BuildCustomerTemplate();
engine::Ref<DraggableGoods> BuildGoodsTemplate();
engine::Ref<DraggablePayment> BuildPaymentTemplate();
engine::Ref<DraggableMisc> BuildReceiptTemplate();

// Builds the level in the active scene (or the scene being built), wired to the station.
StoreDayLevel BuildStoreDayLevel(const CheckoutStation& station);

} // namespace Velmont::Stockvale

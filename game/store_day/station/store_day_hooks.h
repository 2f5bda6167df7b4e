#pragma once
// What the checkout reads of parts of the store day built on top of it: the cash register's bill,
// to which the scanner adds the profit of scanned goods, and the customer whose bag need points the
// tutorial at a bag slot. The later parts implement the small interfaces on their components and
// set a provider that gives the current instance; until then the answers are "none": no cash
// register (a scan leaves the bill alone), no customer.
//
// Choices (as GameManagerHooks):
// - Providers, not stored instances, so the answer follows the later part's own instance lookup.
// - A provider gives a Ref, so a destroyed instance counts as none.
// - Reset between tests through engine::StaticResets.
//
// The level controller that hosts the bag return is GameLevelHooks::Instance() (game_core).

#include "engine/scene/ref.h"
#include "game/core/common/customer_needs.h"

#include <functional>
#include <vector>

namespace Velmont::Stockvale {

// The cash register (ItemReceiver_Cashier.CashierInstance).
class ICashRegisterBill {
public:
    virtual ~ICashRegisterBill() = default;
    virtual double CurrentBill() const = 0;
    virtual void SetCurrentBill(double value) = 0;
};

// A customer, as the bag slots ask for its needs.
class ICustomerNeedsSource {
public:
    virtual ~ICustomerNeedsSource() = default;
    // The customer's additional needs, in order.
    virtual std::vector<CustomerNeeds> ListAdditionalNeeds() const = 0;
};

// Marks the customer's receiver (ItemReceiver_Customer): a bag held by one is carried at the
// reduced skin scale. Until it exists no receiver is one.
class ICustomerReceiver {
public:
    virtual ~ICustomerReceiver() = default;
};

class StoreDayHooks {
public:
    template <class T>
    using Provider = std::function<engine::Ref<T>()>;

    StoreDayHooks() = delete;

    // An empty provider takes the hook back to "not provided".
    static void SetCashRegister(Provider<ICashRegisterBill> provider);
    // The current cash register; unset when not provided or gone.
    static engine::Ref<ICashRegisterBill> CashRegister();

    static void ResetForTesting();
};

} // namespace Velmont::Stockvale

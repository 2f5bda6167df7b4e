// The customer half of the level controller: spawning, carts, the queue and the checkout, finishing
// served customers, removal at the exit and the refill after a restock.

#include "engine/base/random.h"
#include "engine/runtime/time.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "foundation/math/vector_utilities.h"
#include "foundation/random/engine_random_helper.h"
#include "game/core/common/utils.h"
#include "game/core/config/game_settings.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data_utils.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/item_receiver_customer.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_conveyor_belt.h"

#include <algorithm>
#include <limits>

namespace Velmont::Stockvale {

namespace {

// World units between neighbours in line. Spawning and queueing both use it, so a new buyer
// appears at the same spacing the line keeps afterwards.
constexpr float kLineSpacing = 2.0f;
// Applied to the cashier's current bill when a payment is created: a bill of 20 gives a payment of
// 30.
constexpr double kPaymentPriceFactor = 1.5;
// Upper share of a customer's items that may be spoiled. The product is cut down to a whole
// number: 3 items allow 1, 5 allow 2, and 2 items give 0.8, so none.
constexpr float kSpoiledShare = 0.4f;
constexpr float kExitReachedDistance = 0.01f;
// Taken from a full satisfaction of 1 for each out-of-stock or overpriced need.
constexpr float kSatisfactionPerMissedNeed = 0.15f;

// Tells whether the cart still has something to unload. A missing cart counts as unloaded, as do
// items that are not goods and goods already marked for price, so a true result also proves that
// the cart is not null.
bool HasUnmarkedGoods(const ItemReceiver_Customer* cart) {
    if (cart == nullptr)
        return false;
    for (const engine::Ref<DraggableItem>& item : cart->ListStoringItems()) {
        const engine::Ref<DraggableGoods> goods = item.As<DraggableGoods>();
        if (goods.IsAlive() && !goods->IsMarkedForPrice())
            return true;
    }
    return false;
}

} // namespace

void GameLevel::SpawnStep() {
    // An interval that was never set is zero or less. It becomes 0.1 seconds, so the first
    // customer comes almost at once and the configured interval applies from then on.
    if (customerSpawner.fixedDeltaTime() <= 0.0f)
        customerSpawner.SetFixedDeltaTime(0.1f);
    // However many intervals one long frame covers, a single customer is tried. The interval is
    // read again each time, so a changed spawn rate takes effect after the next attempt.
    if (customerSpawner.ProgressAndGetUpdateCount(engine::Time::deltaTime()) > 0) {
        customerSpawner.SetFixedDeltaTime(GameManager::GetCustomerSpawnInterval(this));
        DoSpawnNewCustomer();
    }
}

// Rolls once for a browser or a buyer. An empty result means nobody came this time, and the next
// attempt waits for another full interval.
engine::Ref<Customer> GameLevel::DoSpawnNewCustomer() {
    const float r = engine::Random::Value();
    const std::optional<std::int32_t> count = _customersCount.Value();
    // A customer-count day with nothing in stock would draw only browsers and never end.
    const bool nothingInStock = count.has_value() && GameManager::AssortmentScore() <= 0.0f;
    if (r <= GameManager::GetBrowserChance(this) && !nothingInStock) {
        // Browsers come only while no buyer is counted. The roll is then spent: it does not turn
        // into a buyer.
        if (CustomerBuyerCount() > 0)
            return {};
        return SpawnNewCustomer(_listCustomerTemplates, false);
    }
    // Buyers present and buyers already served share the day's quota. With a count of 3, one
    // served and two present make 3, so no further buyer is created.
    if (count.has_value() && CustomerBuyerCount() + _stageStatistics.CustomersDoneCount >= *count)
        return {};
    return SpawnNewCustomer(_listCustomerTemplates, true);
}

// Creates a customer from a random template and appends it to the queue. An empty or dead choice
// gives an empty result and leaves the queue unchanged.
engine::Ref<Customer> GameLevel::SpawnNewCustomer(const std::vector<engine::Ref<Customer>>& templates, bool isBuyer) {
    const engine::Ref<Customer> chosen = Kestrov::EngineExtension::EngineRandomHelper::RandomInSet(&templates, 0);
    if (!chosen.IsAlive())
        return {};
    const engine::Ref<Customer> customer = engine::Instantiate(chosen);
    customer->SetIndex(NextCustomerIndex());
    _customersQueue.push_back(customer);
    // The cart stays closed to bags and payments until ProgressCurrentCustomer finds it unloaded.
    if (ItemReceiver_Customer* cart = customer->CartAndWallet().TryGet())
        cart->SetAllowDropBagAndCash(false);

    const engine::Vector3 start = CustomerStartPos()->position();
    // A buyer starts as far back as its place in line: index 3 while customer 1 is served gives 2
    // * 2 = 4 units above the start. The index must be set before this. Browsers use the start
    // itself.
    customer->SetTargetPosition(
        isBuyer ? start + engine::Vector3::up * (kLineSpacing * static_cast<float>(customer->Index() - customerIndex))
                : start);
    customer->MoveToPositionNow();
    customer->SetIsBrowser(!isBuyer);
    customer->SetSatisfactionTime(GameManager::GetCustomerSatistfactionTime(this));
    // Has to come before SpawnItemsForCustomer, which reads the item list, and before
    // CalculateCustomerSatisfaction, which reads the needs.
    GameManager::GenerateGoodsItemFromCustomer(customer.TryGet(), 0);
    if (isBuyer) {
        if (GameManager::HasMultipleBags()) {
            CustomerNeeds need;
            need.type = CustomerNeedsType::BagType;
            need.bagType = static_cast<BagType>(engine::Random::Range(1, 3));
            customer->AddCustomerNeeds(need);
        }
        SpawnItemsForCustomer(customer);
    }
    CalculateCustomerSatisfaction(customer);
    return customer;
}

// Puts a goods object in the cart for each listed item, marks some as spoiled and takes those off
// the list. What remains is what the bag must contain at the checkout.
void GameLevel::SpawnItemsForCustomer(const engine::Ref<Customer>& customer) {
    if (!customer.IsAlive() || !customer->CartAndWallet().IsAlive() || !_goodsItemTemplate.IsAlive())
        return;
    const std::vector<GoodsItem> items = customer->ListItems();
    const std::size_t n = items.size();
    std::vector<bool> spoiled(n, false);
    bool anySpoiled = false;
    if (n >= 2) {
        const std::size_t limit = static_cast<std::size_t>(static_cast<float>(n) * kSpoiledShare);
        std::size_t chosen = 0;
        // Goes in list order and stops at the limit, so the earliest affected items are spoiled
        // and later ones arrive in good condition even if their kind is spoiled in this level.
        for (std::size_t i = 0; i < n && chosen < limit; ++i) {
            if (GameManager::IsItemSpoiledInThisLevel(items[i])) {
                spoiled[i] = true;
                ++chosen;
                anySpoiled = true;
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (const engine::Ref<DraggableGoods> goods = SpawnItemToCustomer(customer, items[i]))
            goods->SetIsSpoil(spoiled[i]);
    }
    if (!anySpoiled)
        return;
    std::vector<GoodsItem>& expected = customer->ListItems();
    for (const engine::Ref<DraggableItem>& item : customer->CartAndWallet()->ListStoringItems()) {
        const engine::Ref<DraggableGoods> goods = item.As<DraggableGoods>();
        if (!goods.IsAlive() || !goods->IsSpoil())
            continue;
        // Removes one matching entry per spoiled object, not all equal ones. For milk, milk, bread
        // with one spoiled milk, the list becomes milk, bread, and the bag check expects two
        // items.
        const auto found = std::find(expected.begin(), expected.end(), goods->Item());
        if (found != expected.end())
            expected.erase(found);
    }
}

// Creates one goods object and stores it in the cart. Without a live cart the object is still
// created and returned. The caller decides about spoilage and the expected list.
engine::Ref<DraggableGoods> GameLevel::SpawnItemToCustomer(const engine::Ref<Customer>& customer,
                                                           const GoodsItem& item) {
    if (!customer.IsAlive() || item.ItemType().empty() || !_goodsItemTemplate.IsAlive())
        return {};
    const engine::Ref<ItemReceiver_Customer> cart = customer->CartAndWallet();
    const engine::Ref<DraggableGoods> goods = engine::Instantiate(_goodsItemTemplate);
    goods->SetItem(item);
    goods->Setup();
    if (cart.IsAlive()) {
        cart->AddItem(goods);
        goods->transform().SetPosition(cart->ItemHolderPosition()->position());
    }
    return goods;
}

void GameLevel::CalculateCustomerSatisfaction(const engine::Ref<Customer>& customer) {
    if (!customer.IsAlive())
        return;
    // Starts again from 1, so any satisfaction lost earlier is forgotten. Two out-of-stock needs
    // and one overpriced need leave 1 - 0.45 = 0.55.
    customer->SetCurrentSatisfaction(1.0f);
    for (const CustomerNeeds& need : customer->AdditionalNeeds()) {
        if (need.type == CustomerNeedsType::OutOfStockItem || need.type == CustomerNeedsType::OverpricedItem)
            customer->SetCurrentSatisfaction(customer->CurrentSatisfaction() - kSatisfactionPerMissedNeed);
    }
}

// Turns out-of-stock needs into goods in the cart, one unit per need. A need that stock cannot
// meet stays in the list and can be tried at the next restock.
void GameLevel::RefillMissingItem(const engine::Ref<Customer>& customer) {
    if (!customer.IsAlive())
        return;
    std::vector<CustomerNeeds>& needs = customer->AdditionalNeeds();
    for (std::size_t i = 0; i < needs.size();) {
        // The type test must come first: the second test already takes a unit from stock, which
        // must not happen for other kinds of need.
        if (needs[i].type != CustomerNeedsType::OutOfStockItem ||
            GameManager::TryTakeItemFromStock(needs[i].item, 1) <= 0) {
            ++i;
            continue;
        }
        const GoodsItem item = needs[i].item;
        if (const engine::Ref<DraggableGoods> goods = SpawnItemToCustomer(customer, item)) {
            const bool spoiled = GameManager::IsItemSpoiledInThisLevel(item);
            goods->SetIsSpoil(spoiled);
            // As at spawning, a spoiled item goes into the cart but not onto the expected list, so
            // it does not raise the number of items the bag needs.
            if (!spoiled)
                customer->ListItems().push_back(item);
        }
        // The index is not advanced here, because the next need has just moved into this place.
        needs.erase(needs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GameLevel::GameManager_OnRestock(double amount) {
    (void)amount;
    // Starts behind the customer being served and goes up by index until no live customer has that
    // number. Those nearest the checkout therefore get first claim on the new stock.
    for (std::int32_t i = customerIndex + 1;; ++i) {
        engine::Ref<Customer> found;
        for (const engine::Ref<Customer>& customer : _customersQueue) {
            if (customer.IsAlive() && customer->Index() == i) {
                found = customer;
                break;
            }
        }
        if (!found)
            break;
        RefillMissingItem(found);
    }
    CalculateCustomerSatisfaction(NextCustomer());
}

// Keeps the line moving when the customer being served disappears without being finished. If
// customer 2 is gone and 3 and 5 remain, 3 becomes current. With nobody later, the index stays and
// waits for the customer yet to be spawned.
void GameLevel::SkipGoneCurrentCustomer() {
    if (CurrentCustomer())
        return;
    std::int32_t next = std::numeric_limits<std::int32_t>::max();
    for (const engine::Ref<Customer>& customer : _customersQueue) {
        if (customer.IsAlive() && customer->Index() > customerIndex)
            next = std::min(next, customer->Index());
    }
    // Only a customer spawned after the current one proves the current one existed and is gone.
    if (next != std::numeric_limits<std::int32_t>::max())
        customerIndex = next;
}

// Gives each live customer its target for this pass and returns whether the current one is at the
// register stage. Places are worked out afresh on each call, so removals need no bookkeeping.
bool GameLevel::ProgressQueue() {
    SkipGoneCurrentCustomer();
    bool ready = false;
    std::int32_t currentPosition = -1;
    for (std::size_t i = 0; i < _customersQueue.size(); ++i) {
        if (_customersQueue[i].IsAlive() && _customersQueue[i]->Index() == customerIndex) {
            currentPosition = static_cast<std::int32_t>(i);
            break;
        }
    }
    const engine::Vector3 finish = CustomerFinishPos()->position();
    const engine::Vector3 wait = CustomerWaitPos()->position();
    // A snapshot: finishing a customer moves customerIndex, not the list.
    const std::vector<engine::Ref<Customer>> queue = _customersQueue;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Customer* customer = queue[i].TryGet();
        if (customer == nullptr)
            continue;
        engine::Vector3 target;
        // Compared with the live index. When a customer is finished, the next one in the list can
        // match in the same pass and head for the checkout without waiting a frame.
        if (customer->Index() == customerIndex) {
            ProgressCurrentCustomer(*customer, target, ready);
        } else if (customer->IsDone()) {
            target = finish;
        } else {
            // The cast keeps the subtraction signed, as the current position may be -1. With the
            // current customer in slot 0, slot 1 stands at the waiting point and slot 2 is 2 units
            // behind.
            target = wait + engine::Vector3::up *
                                (kLineSpacing * static_cast<float>(static_cast<std::int32_t>(i) - currentPosition - 1));
        }
        customer->SetTargetPosition(target);
    }
    return ready;
}

// Moves the current customer through unloading, the bag check, payment and leaving. It runs on
// each pass and judges the stage from the state of cart, bag and customer, so no separate stage is
// stored.
void GameLevel::ProgressCurrentCustomer(Customer& customer, engine::Vector3& target, bool& ready) {
    target = CustomerCheckoutPos()->position();
    // Looks at goods anywhere in play, not just this customer's. Spoiled goods that cannot be
    // dragged are ignored.
    const bool spoiledLeft = DraggableItem::Find<DraggableGoods>([](const engine::Ref<DraggableGoods>& goods) {
                                 return goods.IsAlive() && goods->IsSpoil() && goods->Draggable();
                             }).IsSet();
    if (!customer.IsDone() || spoiledLeft) {
        ItemReceiver_Customer* cart = customer.CartAndWallet().TryGet();
        if (!HasUnmarkedGoods(cart)) {
            if (cart != nullptr)
                cart->SetAllowDropBagAndCash(true);
            target = CustomerCashierPos()->position();
            ready = true;
            const engine::Ref<ItemReceiver_BagHolder> holder = ItemDragReceiver::Find<ItemReceiver_BagHolder>();
            engine::Ref<DraggableBag> handle;
            if (holder) {
                for (const engine::Ref<DraggableItem>& item : holder->ListStoringItems()) {
                    // The loop can end with a dead or empty handle, which is why it is tested
                    // again before its bag is looked up.
                    if ((handle = item.As<DraggableBag>()).IsAlive())
                        break;
                }
            }
            const engine::Ref<ItemReceiver_Bag> bag =
                handle.IsAlive() ? handle->ParentBag().As<ItemReceiver_Bag>() : engine::Ref<ItemReceiver_Bag>();
            // The item count is compared as well, so a bag with valid but too few items does not
            // pass. Closing the bag below makes this test fail on later passes, so income and
            // payment come once.
            if (bag.IsAlive() && bag->IsBagOpenned() && bag->IsAllItemsValid() &&
                bag->ListStoringItems().size() == customer.ListItems().size()) {
                for (const GoodsItem& item : customer.ListItems())
                    AddIncome(GameManager::GetItemProfit(item));
                bag->CloseBag();
                const engine::Ref<GameSettings> settings = GameManager::GlobalGameSettings();
                // Before the register level the payment is settled at once: player level 0 with a
                // register level of 2 gives 1 < 2. Missing settings lead to a real payment.
                if (settings && GameManager::GlobalPlayerData().FinalPlayerLevel() + 1 < settings->CasherAtLevel())
                    customer.SetDonePayment(true);
                else
                    SpawnPayment(customer);
            }
        } else if (Kestrov::EngineExtension::VectorUtilities::IsReachedPosition(
                       customer.transform().position(), CustomerCheckoutPos()->position(), _customerReachedDistance) &&
                   _conveyorBelt.IsAlive() && !_conveyorBelt->HasItemBlocked()) {
            // One item leaves per pass, taken from the end of the cart, and only while the belt
            // reports no blocked item.
            if (const engine::Ref<DraggableItem> item = cart->RemoveLastItem()) {
                item->SetDraggable(true);
                engine::Vector3 place = Utils::GetRandomPosBasedOnTransform(_conveyorBelt->ItemStartPos());
                place.z = 0.0f;
                item->transform().SetPosition(place);
                _conveyorBelt->AddItem(item);
            }
        }
        return;
    }
    // The customer is done but stays at the register while a worker is summoned. Nothing is
    // counted yet, and ready stays false.
    if (IsWorkerSummoned()) {
        target = CustomerCashierPos()->position();
        return;
    }
    FinishCustomer(customer);
    target = CustomerFinishPos()->position();
}

// Places an unfinished payment at the customer's output point. A cashier that refuses bills forces
// a card; one that takes both leaves it to an even draw, as does a missing cashier, whose bill
// counts as 0.
void GameLevel::SpawnPayment(Customer& customer) {
    if (!_paymentTemplate.IsAlive())
        return;
    const engine::Ref<DraggablePayment> payment =
        engine::Instantiate(_paymentTemplate, customer.PaymentOutput()->position(), engine::Quaternion::identity);
    const float r = engine::Random::Value();
    PaymentType type;
    if (const ItemReceiver_Cashier* cashier = _cashier.TryGet()) {
        if (!cashier->AllowBill())
            type = PaymentType::Card;
        else
            type = cashier->AllowCard() && r >= 0.5f ? PaymentType::Card : PaymentType::Bill;
    } else {
        type = r >= 0.5f ? PaymentType::Card : PaymentType::Bill;
    }
    payment->SetPaymentType(type);
    const double bill = _cashier.IsAlive() ? _cashier->CurrentBill() : 0.0;
    payment->SetPrice(bill * kPaymentPriceFactor);
    payment->SetIsFinished(false);
}

// Books the results of a customer who is leaving. Browsers add to the failed-need counts but not
// to served customers, tips or moods.
void GameLevel::FinishCustomer(Customer& customer) {
    if (!customer.IsBrowser())
        ++_stageStatistics.CustomersDoneCount;
    for (const CustomerNeeds& need : customer.AdditionalNeeds()) {
        if (need.state != NeedsState::Failed)
            continue;
        if (need.type == CustomerNeedsType::OverpricedItem)
            ++_stageStatistics.ProductTooExpensiveCount;
        else if (need.type == CustomerNeedsType::OutOfStockItem)
            ++_stageStatistics.ProductNotFoundCount;
    }
    if (!customer.IsBrowser()) {
        const double tips = customer.AddTips();
        _stageStatistics.TipsCollected += tips;
        _stageStatistics.ListCustomerMoods().push_back(customer.CurrentSatisfaction());
        PlayerDataUtils::AddResourceOrCreate(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin, tips);
    }
    // A finished customer takes no more bags or payments: they belong to the next one.
    if (ItemReceiver_Customer* cart = customer.CartAndWallet().TryGet())
        cart->SetAllowDropBagAndCash(false);
    // Moving the index makes the next customer current and keeps this one from being booked twice.
    // If that number is already gone, SkipGoneCurrentCustomer moves on.
    ++customerIndex;
}

void GameLevel::RemoveDepartedCustomers() {
    const engine::Vector3 finish = CustomerFinishPos()->position();
    for (const engine::Ref<Customer>& customer : _customersQueue) {
        if (customer.IsAlive() && customer->IsDone() &&
            Kestrov::EngineExtension::VectorUtilities::IsReachedPosition(customer->transform().position(), finish,
                                                                         kExitReachedDistance))
            engine::Object::Destroy(customer->sceneObject());
    }
    // Also drops customers destroyed elsewhere. Until then a dead entry still takes up a slot when
    // waiting places are worked out.
    std::erase_if(_customersQueue, [](const engine::Ref<Customer>& customer) { return !customer.IsAlive(); });
}

} // namespace Velmont::Stockvale

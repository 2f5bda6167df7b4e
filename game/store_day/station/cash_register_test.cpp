/*
 * Follows a payment from the cash register to the customer's cart and wallet. An unfinished
 * payment dropped on the register is processed over time, or first waits for a HUD panel to settle
 * it; the register then clears the bill, prints a receipt and yields change or a finished card.
 * The customer's receiver takes finished payments, receipts and bags, and updates the customer's
 * needs, satisfaction and mood. Each test gets its own register and customer, and a recorder
 * collects the register's progress values.
 */
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/item_receiver_customer.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_misc.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/store_day_level.h"
#include "game/store_day/level/store_day_screen_hooks.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector3;

// A HUD that keeps the panel's callback until the test settles it.
class HeldPanels : public engine::Behaviour, public ICashierPanels {
public:
    // Holds one callback at a time: a second panel would replace the first. It is empty until a
    // panel has been shown, and calling an empty std::function throws.
    std::function<void(bool)> pending;
    int bills = 0;
    int cards = 0;
    void ShowBillCashier(std::function<void(bool)> done) override {
        ++bills;
        pending = std::move(done);
    }
    void ShowCardCashier(std::function<void(bool)> done) override {
        ++cards;
        pending = std::move(done);
    }
};

// Builds the register with its templates and a customer who may receive things. The register
// stands at (0, 2, 0), and expected positions in the tests are derived from that.
class CashRegisterTest : public StoreDayTest {
protected:
    void SetUp() override {
        StoreDayTest::SetUp();
        _cashier = MakeReceiver<ItemReceiver_Cashier>("Cash Register", Vector3(0.0f, 2.0f, 0.0f));
        _cashier->SetPaymentTemplate(BuildPaymentTemplate());
        _cashier->SetMiscItemTemplate(BuildReceiptTemplate());
        // A child of the register, so the local offset (-1, 0, 0) set below puts receipts at (-1,
        // 2, 0) in the world.
        _cashier->SetReceiptPosition(Ref<engine::Transform>(
            engine::SceneObject::Create("Receipt Position", _cashier->transform())->transform()));
        _cashier->ReceiptPosition()->SetLocalPosition(Vector3(-1.0f, 0.0f, 0.0f));
        _customer = engine::Instantiate(BuildCustomerTemplate());
        // The customer's receiver refuses even a finished payment while this is off, so it is
        // opened for all tests here.
        _customer->CartAndWallet()->SetAllowDropBagAndCash(true);
        _progress.clear();
        _progressToken = _cashier->OnProcessingProgress().Subscribe([this](float p) { _progress.push_back(p); });
    }
    // Ends the subscription before the base class takes the world down, so progress raised during
    // that time no longer reaches this fixture.
    void TearDown() override {
        _progressToken.Reset();
        StoreDayTest::TearDown();
    }
    // The finished flag decides where a payment belongs: the register takes unfinished ones, the
    // customer finished ones.
    Ref<DraggablePayment> Payment(PaymentType type, double price, bool finished = false) {
        const Ref<DraggablePayment> payment = MakeItem<DraggablePayment>("Payment", Vector3(0.5f, 2.0f, 0.0f));
        payment->SetPaymentType(type);
        payment->SetPrice(price);
        payment->SetIsFinished(finished);
        return payment;
    }
    // Searches the whole world, so it counts every receipt that exists, including those from an
    // earlier payment in the same test.
    static std::vector<Ref<DraggableMisc>> Receipts() { return DraggableItem::FindAll<DraggableMisc>(); }
    // The change lying on the register.
    std::vector<Ref<DraggablePayment>> Change() const {
        std::vector<Ref<DraggablePayment>> change;
        // Filters by type, since the register's storage is a list of general items. The cast
        // yields null for anything that is not a payment, and such items are skipped.
        for (const Ref<DraggableItem>& item : _cashier->ListStoringItems())
            if (const Ref<DraggablePayment> payment = item.As<DraggablePayment>())
                change.push_back(payment);
        return change;
    }
    // Returns the bag receiver, while the customer is handed its DraggableFeature. Each call
    // advances the world by one frame.
    Ref<ItemReceiver_Bag> ClosedBag(BagType type) {
        const Ref<DraggableBag> handle = engine::Instantiate(BuildBagTemplate(type));
        Step();
        const Ref<ItemReceiver_Bag> bag = handle->ParentBag().As<ItemReceiver_Bag>();
        bag->CloseBag();
        return bag;
    }

    Ref<ItemReceiver_Cashier> _cashier;
    Ref<Customer> _customer;
    std::vector<float> _progress;
    engine::Subscription _progressToken;
};

// Needs no world, because the text comes from a static function.
TEST(CashRegisterBillTest, ShowsTheBillRoundedToWholeCoins) {
    struct Case {
        double bill;
        const char* text;
    };
    // Halves round up: 12.5 gives 13 and 0.5 gives 1, where rounding to even would give 12 and 0.
    // Whether there is any text depends on the unrounded amount, so 0.2 still shows "$0" while
    // zero and negative bills show nothing.
    const Case cases[] = {{12.5, "$13"}, {12.49, "$12"}, {0.5, "$1"},      {0.2, "$0"},
                          {0.0, ""},     {-3.0, ""},     {1234.0, "$1234"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bill);
        EXPECT_EQ(ItemReceiver_Cashier::BillDisplayText(c.bill), c.text);
    }
}

TEST_F(CashRegisterTest, CashGivesHalfTheBillAsChangeAfterTheProcessingTime) {
    _cashier->SetCurrentBill(20.0);
    const Ref<DraggablePayment> cash = Payment(PaymentType::Bill, 30.0);
    _cashier->DropAndAddItem(cash);
    Step();
    // The cash object is gone one frame after the drop, long before the change appears.
    EXPECT_FALSE(cash.IsAlive());
    // After 1.5 s the bill is untouched and no change lies there; another 0.6 s brings both. The
    // bill is cleared when processing ends, not when the cash is dropped.
    Run(1.5, 0.1);
    EXPECT_TRUE(Change().empty());
    EXPECT_DOUBLE_EQ(_cashier->CurrentBill(), 20.0);
    Run(0.6, 0.1);
    const std::vector<Ref<DraggablePayment>> change = Change();
    ASSERT_EQ(change.size(), 1u);
    // For a bill of 20 paid with 30 the change is 10, which is half the bill and also the excess
    // paid.
    EXPECT_DOUBLE_EQ(change[0]->Price(), 10.0);
    EXPECT_TRUE(change[0]->IsFinished());
    EXPECT_EQ(change[0]->HoldingReceiver(), _cashier);
    EXPECT_DOUBLE_EQ(_cashier->CurrentBill(), 0.0);
    const std::vector<Ref<DraggableMisc>> receipts = Receipts();
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_EQ(receipts[0]->Type(), DraggableMiscType::Receipt);
    EXPECT_EQ(receipts[0]->transform().position(), Vector3(-1.0f, 2.0f, 0.0f));
    Step();
    ASSERT_FALSE(_progress.empty());
    EXPECT_FLOAT_EQ(_progress.back(), 0.0f); // reset a frame after the change came
    // Progress has to reach exactly 1 at some point before it falls back to 0.
    EXPECT_TRUE(std::find(_progress.begin(), _progress.end(), 1.0f) != _progress.end());
}

TEST_F(CashRegisterTest, CashThatDoesNotExceedTheBillGivesNoChangeButStillAReceipt) {
    const Ref<DraggablePayment> cash = Payment(PaymentType::Bill, 0.0); // a customer whose goods were all missing
    // No bill was set and the payment is 0, so it does not exceed the bill and the drop settles it
    // on the spot.
    _cashier->DropAndAddItem(cash);
    EXPECT_EQ(Receipts().size(), 1u); // at once, without processing time
    Run(3.0, 0.1);
    EXPECT_TRUE(Change().empty());
    EXPECT_DOUBLE_EQ(_cashier->CurrentBill(), 0.0);
    // Still one receipt after 3 s, so no delayed processing follows and prints another.
    EXPECT_EQ(Receipts().size(), 1u);
}

TEST_F(CashRegisterTest, ACardIsFinishedWhereItWasDroppedAndStopsWithTheRegister) {
    _cashier->SetCurrentBill(8.0);
    const Ref<DraggablePayment> card = Payment(PaymentType::Card, 12.0);
    const Vector3 dropped = card->transform().position();
    _cashier->DropAndAddItem(card);
    EXPECT_TRUE(_cashier->ListStoringItems().empty()); // lies where it was dropped, not stored
    Run(2.1, 0.1);
    EXPECT_TRUE(card->IsFinished());
    EXPECT_EQ(card->transform().position(), dropped);
    EXPECT_DOUBLE_EQ(_cashier->CurrentBill(), 0.0);
    EXPECT_EQ(Receipts().size(), 1u);
    Step(); // the processing ends a frame after the card is done

    _cashier->SetCurrentBill(5.0);
    // Dropped only after the frame above, so that it starts a processing run of its own.
    const Ref<DraggablePayment> second = Payment(PaymentType::Card, 7.5);
    _cashier->DropAndAddItem(second);
    Run(1.0, 0.1);
    // Disabling the register about halfway drops the running payment, and enabling it again does
    // not resume it. The card stays unfinished, the bill stays at 5, and the one receipt is from
    // the first card.
    _cashier->SetEnabled(false);
    _cashier->SetEnabled(true);
    Run(2.0, 0.1);
    EXPECT_FALSE(second->IsFinished());
    EXPECT_DOUBLE_EQ(_cashier->CurrentBill(), 5.0);
    EXPECT_EQ(Receipts().size(), 1u);
}

TEST_F(CashRegisterTest, TheHudSettlesThePaymentBeforeProcessingStarts) {
    const Ref<HeldPanels> hud = engine::SceneObject::Create("HUD")->AddComponent<HeldPanels>();
    StoreDayScreenHooks::SetCashierPanels([hud] { return Ref<ICashierPanels>(hud); });
    _cashier->SetCurrentBill(4.0);
    _cashier->DropAndAddItem(Payment(PaymentType::Bill, 6.0));
    EXPECT_EQ(hud->bills, 1);
    // 3 s is longer than the whole processing time, so the missing change shows that the clock has
    // not started while the panel is open.
    Run(3.0, 0.1);
    EXPECT_TRUE(Change().empty());
    hud->pending(true);
    // The processing time counts from the callback, not from the drop. A bill of 4 paid with 6
    // then gives change of 2.
    Run(2.1, 0.1);
    ASSERT_EQ(Change().size(), 1u);
    EXPECT_DOUBLE_EQ(Change()[0]->Price(), 2.0);
}

TEST_F(CashRegisterTest, EachReceiverTakesOnlyWhatBelongsThere) {
    const Ref<ItemReceiver_Customer> cart = _customer->CartAndWallet();
    const Ref<DraggablePayment> unfinished = Payment(PaymentType::Card, 3.0);
    const Ref<DraggablePayment> finished = Payment(PaymentType::Card, 3.0, true);
    const Ref<DraggableGoods> goods = MakeItem<DraggableGoods>("Goods");
    EXPECT_TRUE(_cashier->CanDropItem(unfinished));
    EXPECT_FALSE(_cashier->CanDropItem(finished));
    // The register refuses the hover for a payment that it would accept as a drop, so the two
    // questions have separate answers.
    EXPECT_FALSE(_cashier->CanHoverItem(unfinished));
    EXPECT_FALSE(cart->CanDropItem(unfinished));
    EXPECT_TRUE(cart->CanDropItem(finished));
    EXPECT_FALSE(cart->CanDropItem(goods));
    // The same finished card is refused once the gate is closed, so the gate comes on top of the
    // type and state checks.
    cart->SetAllowDropBagAndCash(false);
    EXPECT_FALSE(cart->CanDropItem(finished));
}

TEST_F(CashRegisterTest, TheCustomerRecordsPaymentReceiptAndBag) {
    Step(); // the customer's first frame: it expects a receipt while a register exists
    const Ref<ItemReceiver_Customer> cart = _customer->CartAndWallet();
    ASSERT_EQ(_customer->MiscItems(), DraggableMiscType::Receipt);
    int cards = 0;
    // The token is kept in a local because the subscription lasts only as long as it does.
    const engine::Subscription cardToken = cart->OnCardReceive().Subscribe([&cards] { ++cards; });

    const Ref<DraggablePayment> card = Payment(PaymentType::Card, 3.0, true);
    cart->DropAndAddItem(card);
    Step();
    EXPECT_TRUE(_customer->DonePayment());
    EXPECT_FALSE(card.IsAlive());
    EXPECT_EQ(cards, 1);
    EXPECT_EQ(_customer->CurrentMood(), CharacterMood::Happy);

    const Ref<DraggableMisc> receipt = MakeItem<DraggableMisc>("Receipt");
    receipt->SetType(DraggableMiscType::Receipt);
    ASSERT_TRUE(cart->CanDropItem(receipt));
    cart->DropAndAddItem(receipt);
    EXPECT_EQ(_customer->ReceivedMiscItems(), DraggableMiscType::Receipt);
    const Ref<DraggableMisc> second = MakeItem<DraggableMisc>("Second Receipt");
    second->SetType(DraggableMiscType::Receipt);
    // One receipt has been recorded, so the customer no longer expects another.
    EXPECT_FALSE(cart->CanDropItem(second));

    // Asks for plastic while the customer will be given paper. The bag is accepted all the same,
    // but the need fails.
    _customer->AddCustomerNeeds(CustomerNeeds{NeedsState::None, CustomerNeedsType::BagType, {}, BagType::Plastic});
    // Starts above zero so that the fall caused by the wrong bag can be seen: 0.8 ends at 0.
    _customer->SetCurrentSatisfaction(0.8f);
    const Ref<ItemReceiver_Bag> paper = ClosedBag(BagType::PaperBag);
    ASSERT_TRUE(cart->CanDropItem(paper->DraggableFeature()));
    cart->DropAndAddItem(paper->DraggableFeature());
    EXPECT_TRUE(_customer->ReceivedItems());
    EXPECT_TRUE(paper->IsGivenToCustomer());
    EXPECT_EQ(_customer->AdditionalNeeds()[0].state, NeedsState::Failed);
    EXPECT_FLOAT_EQ(_customer->CurrentSatisfaction(), 0.0f);
    EXPECT_EQ(_customer->CurrentMood(), CharacterMood::Sad);
    EXPECT_FALSE(paper->DraggableFeature()->Draggable());
    // Payment, receipt and bag are all recorded by now. A failed need does not keep the customer
    // from being done.
    EXPECT_TRUE(_customer->IsDone());
    // A mood is shown only for a while; 2.1 s later it is back to None.
    Run(2.1, 0.1);
    EXPECT_EQ(_customer->CurrentMood(), CharacterMood::None);
}

TEST_F(CashRegisterTest, ABagOfTheWantedTypeMarksTheNeedDone) {
    _customer->AddCustomerNeeds(CustomerNeeds{NeedsState::None, CustomerNeedsType::BagType, {}, BagType::PaperBag});
    const Ref<ItemReceiver_Bag> paper = ClosedBag(BagType::PaperBag);
    // Neither a payment nor a receipt is given first: the bag's need is judged on its own at the
    // moment of the drop.
    _customer->CartAndWallet()->DropAndAddItem(paper->DraggableFeature());
    EXPECT_EQ(_customer->AdditionalNeeds()[0].state, NeedsState::Done);
    EXPECT_FLOAT_EQ(_customer->CurrentSatisfaction(), 1.0f);
    EXPECT_EQ(_customer->CurrentMood(), CharacterMood::Happy);
}

} // namespace
} // namespace Velmont::Stockvale::testing

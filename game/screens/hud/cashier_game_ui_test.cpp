/*
 * Runs the cash and card register panels inside a built gameplay HUD, with a real register
 * component supplying the bill. The fixture creates the register first, then the HUD, and counts
 * the register's too-much-change event. Tests set a bill, open a panel through the HUD, enter an
 * amount by calls or by taps, submit, and then compare callbacks, coins and visibility. Several
 * callbacks add 1 for true and 100 for false, so one total shows both how often and with what they
 * ran.
 */
#include "engine/base/culture.h"
#include "engine/math/color.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data_utils.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/cashier_game_ui.h"
#include "game/screens/hud/gameplay_hud_builder.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/hud/money_display.h"
#include "game/screens/screens_test_fixture.h"
#include "game/store_day/station/item_receiver_cashier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;

class CashierGameUITest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        AddManagerAndInitialize();
        cashier = engine::SceneObject::Create("Cashier")->AddComponent<ItemReceiver_Cashier>();
        cashier->OnReturnTooMuchChanges().AddListener([this] { ++tooMuch; });
        built = BuildGameplayHud(Canvas());
        // One frame lets the panels run Start, which connects the denomination buttons to
        // AddMoney.
        Step();
    }
    static void SetCoins(double coins) {
        PlayerDataUtils::SetResourceOrCreate(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin, coins);
    }
    static double Coins() {
        return PlayerDataUtils::GetResourceAsDouble(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin)
            .value_or(0.0);
    }
    Ref<CashierGameUI> Bill() { return built.hud->PanelBillCashier(); }
    Ref<CashierGameUI> Card() { return built.hud->PanelCardCashier(); }
    // The lookup result is dereferenced unchecked, so the object passed in must carry a registered
    // UIBase.
    static bool Shown(const CashierGameUI& panel) {
        return UIBase::Find(engine::Ref<engine::SceneObject>(&panel.sceneObject()))->IsShown();
    }

    Ref<ItemReceiver_Cashier> cashier;
    GameplayHud built;
    int tooMuch = 0;
};

TEST_F(CashierGameUITest, HudAsksChangeOfTheBillTimesOnePointTwoToCents) {
    struct Case {
        double bill;
        double cash;
    };
    // 3.99 x 1.2 with the widened single 0.2 is 4.788000011891127 before the rounding.
    const Case cases[] = {{10.0, 12.0}, {3.99, 4.79}, {7.35, 8.82}, {0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bill);
        EXPECT_DOUBLE_EQ(GameplayUI::CustomerCashFor(c.bill), c.cash);
    }
}

TEST_F(CashierGameUITest, CashChangeIsCheckedInCentsAndOverPaidChangeCostsTheDifference) {
    // The HUD asks the customer for 7.35 x 1.2 = 8.82, which leaves 1.47 of change due throughout
    // this test.
    cashier->SetCurrentBill(7.35);
    int done = 0;
    built.hud->ShowBillCashier([&](bool ok) { done += ok ? 1 : 100; });
    ASSERT_TRUE(Shown(*Bill()));
    EXPECT_DOUBLE_EQ(Bill()->CustomerMoney(), 8.82);
    // Texts are redrawn every 0.1 s, so 0.2 s is long enough for the new amounts to show.
    Run(0.2);
    EXPECT_EQ(Bill()->TextChanges()->text(), "1.47");

    struct Case {
        const char* name;
        std::vector<double> given;
        std::optional<double> over;
        double coins;
        bool accepted;
    };
    // Against 147 cents due: 1 + 0.25 + 0.1 + 0.1 is 145, so 2 short; 1 + 0.5 is 3 over; 2 is 53
    // over. In the third case 0.02 coins cannot pay the 0.03 excess.
    const Case cases[] = {
        {"nothing given", {}, std::nullopt, 100, false},
        {"short by 2 cents", {1, 0.25, 0.1, 0.1}, -0.02, 100, false},
        {"3 cents over without the coins", {1, 0.5}, 0.03, 0.02, false},
        {"3 cents over", {1, 0.5}, 0.03, 100, true},
        {"53 cents over", {2}, 0.53, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCoins(c.coins);
        // A refused submit keeps what was given, so leftovers of the previous case have to go
        // first.
        Bill()->ClearChanges();
        for (const double value : c.given)
            Bill()->AddMoney(value);
        ASSERT_EQ(Bill()->OverChanges().has_value(), c.over.has_value());
        if (c.over)
            EXPECT_NEAR(*Bill()->OverChanges(), *c.over, 1e-12);
        EXPECT_FALSE(Bill()->IsCorrect());
        EXPECT_EQ(Bill()->CanReturnChanges(), c.accepted);
        const int before = tooMuch;
        Bill()->SubmitChange();
        if (c.accepted) {
            EXPECT_NEAR(Coins(), c.coins - *c.over, 1e-9);
            EXPECT_EQ(tooMuch, before + 1);
            EXPECT_TRUE(Bill()->MoneyChangesCount().empty());
            // The accepted submit used up the callback, so the panel is opened again for the next
            // case. The last round leaves one callback waiting for the exact payment below.
            built.hud->ShowBillCashier([&](bool ok) { done += ok ? 1 : 100; });
        } else {
            EXPECT_EQ(Coins(), c.coins);
            EXPECT_EQ(tooMuch, before);
        }
    }
    // Two accepted cases, each calling back with true; a single false would have added 100.
    EXPECT_EQ(done, 2);

    // The exact change by taps on the denomination buttons: the panel closes and calls back once.
    done = 0;
    // With no coins at all, the submit can pass only because the change is exact and costs
    // nothing.
    SetCoins(0);
    Bill()->ClearChanges();
    // 1 + 0.25 + 0.1 + 0.1 + 0.01 + 0.01 makes the 1.47 due. The binary sum may be slightly off,
    // which the comparison in cents absorbs.
    for (const char* value : {"1", "0.25", "0.1", "0.1", "0.01", "0.01"})
        TapOn(*built.denominations.at(value));
    Run(0.2);
    EXPECT_TRUE(Bill()->IsCorrect());
    EXPECT_EQ(Bill()->TextGiving()->color(), engine::Color::green);
    TapOn(*built.billSubmitButton);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Shown(*Bill()));
    EXPECT_EQ(Coins(), 0.0);
    // Still the two overpaid cases from the loop; exact change does not raise the event.
    EXPECT_EQ(tooMuch, 2);
}

TEST_F(CashierGameUITest, OpeningThePanelAgainBeforeASubmitSettlesThePaymentOnce) {
    cashier->SetCurrentBill(10.0);
    int calls = 0;
    built.hud->ShowBillCashier([&](bool) { ++calls; });
    built.hud->ShowBillCashier([&](bool) { ++calls; });
    EXPECT_EQ(Bill()->OneTimeOnDoneCount(), 2u) << "the register's callback and the lock release, once";
    // A bill of 10 brings 12 from the customer, so 2 is the exact change and the submit goes
    // through.
    Bill()->AddMoney(2);
    Bill()->SubmitChange();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Bill()->OneTimeOnDoneCount(), 0u);
}

TEST_F(CashierGameUITest, CardAmountIsTypedOnTheKeypadAndNeverReadAsAnotherNumber) {
    cashier->SetCurrentBill(12.5);
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {{"12.5", true},  {"12.50", true},  {"12,5", true}, {"12.49", false},
                          {"12.6", false}, {"1.2.5", false}, {"", false}};
    // The empty name selects the invariant culture. German writes "," for decimals and "." for
    // groups, so a culture-bound parse would treat "12.5" differently.
    for (const char* culture : {"", "de-DE"}) {
        SCOPED_TRACE(culture);
        engine::Culture::SetCurrentForTesting(*culture ? engine::Culture::Get(culture) : engine::Culture::Invariant());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            Card()->SetCurrentDigitalMoneyChanges(c.typed);
            EXPECT_EQ(Card()->IsCorrect(), c.accepted);
            // Card mode has no notion of overpaid change, whatever was typed.
            EXPECT_FALSE(Card()->OverChanges().has_value());
        }
    }
    // The culture is set through a static call and outlives this test's objects, so it is put back
    // for whatever runs next.
    engine::Culture::SetCurrentForTesting(engine::Culture::Invariant());

    // The keypad by taps: "." first gives "0.", five characters at most, delete on empty does nothing.
    Card()->SetCurrentDigitalMoneyChanges("");
    TapOn(*built.keys.at("delete"));
    EXPECT_EQ(Card()->CurrentDigitalMoneyChanges(), "");
    built.hud->ShowCardCashier([](bool) {});
    // "." becomes "0.", then 5, 1 and 2 fill the five places; 3 and 4 are dropped.
    for (const char* key : {".", "5", "1", "2", "3", "4"})
        TapOn(*built.keys.at(key));
    EXPECT_EQ(Card()->CurrentDigitalMoneyChanges(), "0.512");
    // Five deletes for the five characters, so the next entry starts from an empty text.
    for (int i = 0; i < 5; ++i)
        TapOn(*built.keys.at("delete"));
    for (const char* key : {"1", "2", ".", "5"})
        TapOn(*built.keys.at(key));
    int done = 0;
    // Joins the callback passed when the panel was opened; a submit runs every waiting callback,
    // and this one must run once with true.
    Card()->AddOneTimeOnDone([&](bool ok) { done += ok ? 1 : 100; });
    TapOn(*built.cardSubmitButton);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Card()->CurrentDigitalMoneyChanges(), "");
    EXPECT_FALSE(Shown(*Card()));
}

TEST_F(CashierGameUITest, MoneyDisplayShowsCoinsInCents) {
    struct Case {
        double value;
        std::int32_t shown;
    };
    // Fractions of a coin appear as cents, 0.25 as 25, while whole values keep their number, 5.0
    // as 5.
    const Case cases[] = {{0.25, 25}, {0.01, 1}, {5.0, 5}, {20.0, 20}};
    Ref<MoneyDisplay> money = engine::SceneObject::Create("Money")->AddComponent<MoneyDisplay>();
    for (const Case& c : cases) {
        money->SetCurrentDisplayCoinValue(c.value);
        EXPECT_EQ(money->AssetDisplayCoinValue(), c.shown) << c.value;
    }
    // The label is read only after a frame has run, on a display that the HUD built itself.
    Step();
    EXPECT_EQ(built.denominations.at("0.25")->sceneObject().GetComponent<MoneyDisplay>()->TextCoin()->text(), "25");
    EXPECT_FALSE(money->ChooseSprite()) << "no payment row in the catalogue";
}

} // namespace
} // namespace Velmont::Stockvale::testing

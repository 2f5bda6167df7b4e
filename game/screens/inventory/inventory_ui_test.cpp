/*
 * Drives the inventory screen through real frames, taps and drags, and checks both the widgets and
 * the save record behind them. The fixture prepares goods and default player data, and Open then
 * initialises the manager and builds the screen, so changes to the defaults belong before Open.
 * After that the tests change coins and stock directly in the player's record and step a frame to
 * let the screen catch up. Cards are looked up by goods or by page and slot, and expected prices
 * come from the manager, so the tests hold no price of their own.
 */
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/inventory_shelf.h"
#include "game/core/save/item_batch.h"
#include "game/core/save/item_data.h"
#include "game/core/save/player_data_utils.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/inventory/inventory_screen_builder.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_card.h"
#include "game/screens/inventory/inventory_ui_item_info.h"
#include "game/screens/inventory/inventory_ui_item_power_up_display.h"
#include "game/screens/inventory/inventory_ui_shelf.h"
#include "game/screens/screens_test_fixture.h"
#include "game/store_day/level/game_level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;

// Looks at the object's own switch only; a hidden ancestor makes no difference.
bool Active(const engine::Component& c) {
    return c.sceneObject().ActiveSelf();
}

// Six goods: milk, bread and jam unlocked (milk and bread on shelf 0 of two slots, jam on shelf 1
// of one slot); eggs locked but priced at the first level; cheese and tea locked above it.
class InventoryTest : public ScreensTest {
protected:
    // The rows are deliberately not in display order: tea, with the highest level, is added before
    // eggs and cheese, so a list that merely kept the row order would fail the sorting test.
    void SetUp() override {
        ScreensTest::SetUp();
        milk = AddGoodsRow("milk");
        bread = AddGoodsRow("bread");
        tea = AddGoodsRow("tea", 5);
        eggs = AddGoodsRow("eggs");
        jam = AddGoodsRow("jam");
        cheese = AddGoodsRow("cheese", 3);
        PlayerData& defaults = Settings().DefaultPlayerData();
        // Jam is unlocked here and placed on a second shelf of level 1, which makes that shelf
        // full: one slot, one item. The drag test relies on this.
        defaults.UnlockItemAndAddStock(jam, nullptr);
        defaults.ListShelfs().push_back(std::make_shared<InventoryShelf>(1));
        defaults.ListShelfs().back()->Items().push_back(jam);
        // Plenty of coins, so that purchases succeed unless a test lowers the sum with SetCoins.
        PlayerDataUtils::SetResourceOrCreate(&defaults, PlayerDataResources::Coin, 100000.0);
    }

    // The cards appear some frames after the build, hence the wait for all six goods; the further
    // Step gives the screen one frame with the complete list. ASSERT_TRUE leaves only this
    // function when it fails, not the test that called it.
    void Open() {
        AddManagerAndInitialize();
        built = BuildInventoryScreen(Canvas(), true);
        ASSERT_TRUE(StepUntil([this] { return built.screen->ListCards().size() == 6; }));
        Step();
    }

    // A record without a coin entry counts as 0 coins.
    static double Coins() {
        return PlayerDataUtils::GetResourceAsDouble(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin)
            .value_or(0.0);
    }
    static void SetCoins(double coins) {
        PlayerDataUtils::SetResourceOrCreate(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin, coins);
    }
    // Searches the list of goods, not the shelf slots, by what each card shows at the moment.
    // Tests call it again instead of keeping an index, since unlocking goods sorts the list anew.
    // The result is an empty reference if no card shows the goods.
    Ref<InventoryUI_Card> CardOf(const GoodsItem& goods) {
        for (const Ref<InventoryUI_Card>& card : built.screen->ListCards())
            if (card->DisplayingItem() == goods)
                return card;
        return {};
    }
    // Both lookups use at(), so a missing page or slot throws and fails the test instead of
    // reading out of range.
    Ref<InventoryUI_Card> Slot(int page, int slot) {
        return built.screen->ListShelves().at(page)->ListCards().at(slot);
    }
    // Frames until the pager rests on `page`.
    void ScrollTo(int page) {
        // One second is ample: at 5 units a second the pager crosses its whole range of 0 to 1 in
        // 0.2 s.
        built.screen->SetTargetShelfIndex(page);
        Run(1.0);
    }

    GoodsItem milk, bread, tea, eggs, jam, cheese;
    // Filled by Open, or by the test itself when it needs a running day.
    InventoryScreen built;
};

TEST_F(InventoryTest, CardsListUnlockedGoodsFirstThenLockedByLevelAndShowTheirState) {
    Open();
    std::vector<std::string> order;
    for (const Ref<InventoryUI_Card>& card : built.screen->ListCards())
        order.push_back(card->DisplayingItem().ItemType());
    ASSERT_EQ(order.size(), 6u);
    // The first three places belong to milk, bread and jam, whose order among themselves is not
    // checked. The locked goods follow by level: eggs at the first, cheese at 3, tea at 5.
    EXPECT_EQ((std::vector<std::string>(order.begin() + 3, order.end())),
              (std::vector<std::string>{"eggs", "cheese", "tea"}));
    // The layout follows the order of siblings, so the objects must be in the same order as the
    // list.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(built.screen->ListCards()[i]->transform().GetSiblingIndex(), i);

    // One row for each state a card can have here. Goods above the player's level keep their
    // unlock button but show the level needed in place of a price.
    struct Case {
        const char* name;
        GoodsItem goods;
        bool lockImage;
        std::string requirement;
        bool unlockButton;
        bool unlockCostArea;
        bool upgradeButton;
    };
    const Case cases[] = {
        {"unlocked", milk, false, "", false, false, true},
        {"priced at the player's level", eggs, false, "", true, true, false},
        {"unlock level above the player's", cheese, true, "Level 3", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<InventoryUI_Card> card = CardOf(c.goods);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->TextItemName()->text(), c.goods.ItemType());
        EXPECT_EQ(Active(*card->UnlockImage()), c.lockImage);
        EXPECT_EQ(card->TextUnlockRequirement()->text(), c.requirement);
        EXPECT_EQ(Active(*card->ButtonUnlockItem()), c.unlockButton);
        // Checked through the hierarchy, unlike the others, so the area also counts as hidden when
        // one of its ancestors is switched off.
        EXPECT_EQ(card->UnlockCostArea()->sceneObject().ActiveInHierarchy(), c.unlockCostArea);
        EXPECT_EQ(Active(*card->ButtonUpgradeItem()), c.upgradeButton);
        EXPECT_EQ(Active(*card->ButtonShowItemInfo()), c.upgradeButton);
    }
    EXPECT_EQ(CardOf(cheese)->TextUnlockPrice()->text(), "");
    EXPECT_EQ(CardOf(eggs)->TextUnlockPrice()->text(),
              Utils::NumberToStringFilter(*GameManager::GetUnlockCost(eggs), &GameManager::CurrentCulture()));
    // Two-digit stock counts.
    GameManager::GlobalPlayerData().RestockItem(milk, 5, std::nullopt);
    // The stock was changed in the record behind the card's back, so the card is told to read it
    // again before its text is compared.
    CardOf(milk)->DisplayItemInfo();
    const std::string max = std::to_string(GameManager::GetMaxStockCount(milk));
    // Both numbers are padded to two digits: a maximum of 8 gives "05/08", a maximum of 12 gives
    // "05/12".
    EXPECT_EQ(CardOf(milk)->TextStock()->text(), "05/" + (max.size() < 2 ? "0" + max : max));
    // Milk lies on shelf 0 and so carries the mark; eggs lie on no shelf.
    EXPECT_TRUE(Active(*CardOf(milk)->ImageEquipped()));
    EXPECT_FALSE(Active(*CardOf(eggs)->ImageEquipped()));
}

TEST_F(InventoryTest, PagesFollowTheShelvesAndThePagerSnapsToThePageNearest) {
    Open();
    // Two saved shelves and the page that sells the next one make three.
    ASSERT_EQ(built.screen->ListShelves().size(), 3u);
    EXPECT_FALSE(Active(*built.screen->ListShelves()[0]->ButtonUnlockShelf()));
    EXPECT_FALSE(Active(*built.screen->ListShelves()[1]->ButtonUnlockShelf()));
    EXPECT_TRUE(Active(*built.screen->ListShelves()[2]->ButtonUnlockShelf()));
    EXPECT_EQ(Slot(0, 1)->DisplayingItem(), bread);
    EXPECT_EQ(Slot(1, 0)->DisplayingItem(), jam);
    EXPECT_EQ(Slot(1, 0)->SlotID(), ShelfSlotID(1, 0));
    // Shelf 1 holds jam alone, so the page gives its second card the empty item.
    EXPECT_FALSE(Slot(1, 1)->DisplayingItem().IsValid());

    struct Case {
        float position;
        int page;
    };
    // Half-way positions round to the even page.
    const Case cases[] = {{0.0f, 0}, {0.25f, 0}, {0.5f, 1}, {0.75f, 2}, {1.0f, 2}};
    // Three pages are two steps apart from end to end, so the position times 2 is the page before
    // rounding: 0.25 gives 0.5 and goes to page 0, 0.75 gives 1.5 and goes to page 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        built.pager->SetHorizontalNormalizedPosition(c.position);
        // With -1 there is no target, and the next frame has to choose one from the pager's
        // position.
        built.screen->SetTargetShelfIndex(-1);
        Step();
        EXPECT_EQ(built.screen->TargetShelfIndex(), c.page);
        Run(1.0);
        // Divided as a float: page 1 rests at 0.5, where whole numbers would give 0.
        EXPECT_FLOAT_EQ(built.pager->horizontalNormalizedPosition(), c.page / 2.0f);
        EXPECT_EQ(built.screen->ButtonPreviousShelf()->interactable(), c.page > 0);
        EXPECT_EQ(built.screen->ButtonNextShelf()->interactable(), c.page < 2);
    }
    // The pager buttons by taps; moving at 5 units a second, half the range takes 0.1 s.
    ScrollTo(0);
    TapOn(*built.screen->ButtonNextShelf());
    EXPECT_EQ(built.screen->TargetShelfIndex(), 1);
    Run(0.5);
    EXPECT_FLOAT_EQ(built.pager->horizontalNormalizedPosition(), 0.5f);
    built.screen->SetTargetShelfIndex(7);
    Step();
    EXPECT_EQ(built.screen->TargetShelfIndex(), 2) << "bounded by the shelves";

    // Buying a shelf adds a page.
    const double price = GameManager::GetShelfUnlockCost();
    // Read before the tap, so that the difference shows what the purchase took.
    const double before = Coins();
    // The button has to be on screen before it can be tapped.
    ScrollTo(2);
    TapOn(*built.screen->ListShelves()[2]->ButtonUnlockShelf());
    EXPECT_EQ(GameManager::GlobalPlayerData().ListShelfs().size(), 3u);
    EXPECT_DOUBLE_EQ(Coins(), before - price);
    // Three saved shelves now make four pages. Page 2 has a shelf of its own, so its button is
    // gone and page 3 is the one that sells.
    EXPECT_EQ(built.screen->ListShelves().size(), 4u);
    EXPECT_FALSE(Active(*built.screen->ListShelves()[2]->ButtonUnlockShelf()));
}

TEST_F(InventoryTest, SteppersAreClampedByRoomAndCoinsAndFollowEveryCoinChange) {
    Open();
    const Ref<InventoryUI_Card> card = CardOf(milk);
    const std::int32_t max = GameManager::GetMaxStockCount(milk);
    // Leaves room for exactly two units, so the last three of the five taps must have no effect.
    GameManager::GlobalPlayerData().RestockItem(milk, max - 2, std::nullopt);
    for (int i = 0; i < 5; ++i)
        TapOn(*card->ButtonIncreaseStock());
    EXPECT_EQ(card->RestockingCount(), 2);
    EXPECT_EQ(card->TextRestock()->text(), "2");
    TapOn(*card->ButtonDecreaseStock());
    TapOn(*card->ButtonDecreaseStock());
    EXPECT_EQ(card->RestockingCount(), 0);
    EXPECT_FALSE(card->ButtonDecreaseStock()->interactable());

    // Coins for exactly three units in all: the plus buttons go off once the chosen total and one
    // more unit exceed them, on every card.
    const double unit = GameManager::GetRestockCost(bread, 1);
    // A unit price of 0 would make every sum affordable, and different prices for jam and bread
    // would break the count in units below.
    ASSERT_GT(unit, 0.0);
    ASSERT_DOUBLE_EQ(GameManager::GetRestockCost(jam, 1), unit);
    SetCoins(3 * unit);
    Step();
    const Ref<InventoryUI_Card> other = CardOf(jam);
    TapOn(*CardOf(bread)->ButtonIncreaseStock());
    TapOn(*CardOf(bread)->ButtonIncreaseStock());
    // Two units are chosen and one more makes three, which the coins just cover. After the third
    // tap one more would make four, so the plus buttons go off, while the three already chosen can
    // still be bought.
    EXPECT_TRUE(CardOf(bread)->ButtonIncreaseStock()->interactable());
    TapOn(*CardOf(bread)->ButtonIncreaseStock());
    EXPECT_EQ(CardOf(bread)->RestockingCount(), 3);
    EXPECT_FALSE(CardOf(bread)->ButtonIncreaseStock()->interactable());
    EXPECT_FALSE(other->ButtonIncreaseStock()->interactable()) << "the other cards follow the total";
    EXPECT_TRUE(built.screen->ButtonRestock()->interactable());
    EXPECT_EQ(built.screen->TotalRestockCost(), 3 * unit);

    // A coin change on an existing ledger key raises no resource event; the screen still follows.
    SetCoins(10 * unit);
    Step();
    // Three chosen and one more make four units, well within ten.
    EXPECT_TRUE(CardOf(bread)->ButtonIncreaseStock()->interactable());
    EXPECT_TRUE(other->ButtonIncreaseStock()->interactable());
    SetCoins(2 * unit);
    Step();
    // The chosen total of three units now exceeds the two in hand, so the purchase itself is
    // blocked. The counts stay as chosen.
    EXPECT_FALSE(built.screen->ButtonRestock()->interactable());
    EXPECT_FALSE(other->ButtonIncreaseStock()->interactable());

    // Typed counts are held to the room left for milk, which is still 2: "7" becomes "2", "1"
    // stays, and text that is no number becomes "0".
    EXPECT_EQ(InventoryUI_Card::ValidateStockCount("7", milk), "2");
    EXPECT_EQ(InventoryUI_Card::ValidateStockCount("1", milk), "1");
    EXPECT_EQ(InventoryUI_Card::ValidateStockCount("x1", milk), "0");
}

TEST_F(InventoryTest, RestockAllChargesTheChosenCountsAndAddsToTheDaysRestockCost) {
    // Used in place of Open, because the restock cost is booked in the statistics of a running
    // day's level.
    StartDay();
    built = BuildInventoryScreen(Canvas(), true);
    ASSERT_TRUE(StepUntil([this] { return built.screen->ListCards().size() == 6; }));
    const double unit = GameManager::GetRestockCost(milk, 1);
    SetCoins(100 * unit);
    // The day may have costs and stock already, so the checks below compare against these values.
    const double restockBefore = _day.level->StageStatistics().RestockCost;
    const std::int32_t milkBefore = GameManager::GetStockCount(milk);
    const std::int32_t jamBefore = GameManager::GetStockCount(jam);
    CardOf(milk)->IncreaseStock(5);
    CardOf(jam)->IncreaseStock(2);
    Step();
    TapOn(*built.screen->ButtonRestock());
    EXPECT_EQ(GameManager::GetStockCount(milk), milkBefore + 5);
    EXPECT_EQ(GameManager::GetStockCount(jam), jamBefore + 2);
    EXPECT_EQ(GameManager::GetStockCount(bread), 0);
    // Five units of milk and two of jam at the same unit price make seven, which leaves 93 of 100.
    EXPECT_DOUBLE_EQ(Coins(), 93 * unit);
    EXPECT_DOUBLE_EQ(_day.level->StageStatistics().RestockCost, restockBefore + 7 * unit);
    // The purchase clears the chosen counts, so a second tap would not buy the same goods again.
    EXPECT_EQ(CardOf(milk)->RestockingCount(), 0);
    EXPECT_EQ(built.screen->TotalRestockCost(), 0.0);
}

TEST_F(InventoryTest, UnlockingAGoodsOrTheShelfsNextSlotChargesSavesAndRefreshes) {
    Open();
    const std::optional<double> price = GameManager::GetUnlockCost(eggs);
    ASSERT_TRUE(price.has_value());
    const double before = Coins();
    TapOn(*CardOf(eggs)->ButtonUnlockItem());
    EXPECT_TRUE(GameManager::IsItemUnlocked(eggs));
    EXPECT_DOUBLE_EQ(Coins(), before - *price);
    // The save is read back from storage, which shows that the purchase was written at once and
    // not just kept in memory.
    ASSERT_TRUE(ReadSave().has_value());
    EXPECT_NE(ReadSave()->find("eggs"), std::string::npos);
    EXPECT_FALSE(Active(*CardOf(eggs)->ButtonUnlockItem()));
    EXPECT_EQ(built.screen->ListCards()[3]->DisplayingItem(), eggs) << "resorted among the unlocked goods";

    // Shelf 1 has one slot: slot 1 is the next to buy, slot 2 is not yet.
    ScrollTo(1);
    // Slots are sold strictly in order. The button of a later slot is there but cannot be pressed
    // until the one before it is bought.
    EXPECT_TRUE(Slot(1, 1)->ButtonUnlockItem()->interactable());
    EXPECT_FALSE(Slot(1, 2)->ButtonUnlockItem()->interactable());
    EXPECT_EQ(Slot(1, 1)->TextUnlockPrice()->text(),
              Utils::NumberToStringFilter(GameManager::GetShelfSlotUnlockCost(ShelfSlotID(1, 1)),
                                          &GameManager::CurrentCulture()));
    TapOn(*Slot(1, 1)->ButtonUnlockItem());
    // The level is the number of open slots: it goes from 1 to 2, slot 1 loses its button and slot
    // 2 becomes the next for sale.
    EXPECT_EQ(GameManager::GetShelfAt(1)->Level(), 2);
    EXPECT_FALSE(Active(*Slot(1, 1)->ButtonUnlockItem()));
    EXPECT_TRUE(Slot(1, 2)->ButtonUnlockItem()->interactable());
}

TEST_F(InventoryTest, AHeldCardDropsOntoASlotAndAQuickDragScrollsThePager) {
    Open();
    ScrollTo(1);
    const Ref<InventoryUI_Card> source = CardOf(milk);
    // Both points are taken after the pager has come to rest on page 1; taken earlier, the slot's
    // point would be off.
    const engine::Vector2 from = CentreOf(*source->TextItemName());
    const engine::Vector2 onto = CentreOf(*Slot(1, 0)->TextItemName());

    // Held for the hold time, then dragged onto jam's slot on shelf 1. The save record decides: a
    // full shelf takes nothing; with a free slot milk replaces jam there and leaves shelf 0.
    auto holdAndDrop = [&] {
        Press(from);
        Run(0.6);
        // A small move after the hold starts the drag. From here on a copy follows the pointer,
        // and the source card stays in the list.
        Move(from + engine::Vector2(40, -40));
        Step();
        const Ref<InventoryUI_Card> copy = built.screen->CurrentDraggingCard();
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->sceneObject().name(), "Dragging card");
        EXPECT_EQ(copy->DisplayingItem(), milk);
        Move(onto);
        Step();
        EXPECT_NEAR(copy->transform().position().x, onto.x, 0.01f);
        Release();
        // The copy is removed by the frame after the release, whether or not the shelf took the
        // goods.
        Step();
        EXPECT_FALSE(built.screen->CurrentDraggingCard());
    };
    // Shelf 1 has one slot and jam is in it, so the drop is refused and both shelves stay as they
    // were.
    holdAndDrop();
    EXPECT_EQ(GameManager::GetShelfAt(1)->Items(), (std::vector<GoodsItem>{jam}));
    EXPECT_EQ(GameManager::GetShelfAt(0)->Items(), (std::vector<GoodsItem>{milk, bread}));
    EXPECT_EQ(Slot(1, 0)->DisplayingItem(), jam);

    // UnlockSpaces puts the level at 1, which it already is; level 2 then gives the free slot that
    // the second drop needs.
    built.screen->ListShelves()[1]->UnlockSpaces();
    GameManager::GetShelfAt(1)->SetLevel(2);
    holdAndDrop();
    EXPECT_EQ(GameManager::GetShelfAt(1)->Items(), (std::vector<GoodsItem>{milk}));
    EXPECT_EQ(GameManager::GetShelfAt(0)->Items(), (std::vector<GoodsItem>{bread}));
    EXPECT_EQ(Slot(1, 0)->DisplayingItem(), milk);

    // A drag that begins before the hold time moves the pager instead and leaves no copy.
    const float position = built.pager->horizontalNormalizedPosition();
    const engine::Vector2 slot = CentreOf(*Slot(1, 0)->TextItemName());
    Press(slot);
    Step();
    // The first move starts the drag and the longer second one carries the pager along. Dragging
    // to the left brings in later pages, so the position rises.
    Move(slot + engine::Vector2(-100, 0));
    Step();
    Move(slot + engine::Vector2(-400, 0));
    Step();
    EXPECT_TRUE(built.screen->IsShelvesDragging());
    EXPECT_GT(built.pager->horizontalNormalizedPosition(), position);
    EXPECT_FALSE(built.screen->CurrentDraggingCard());
    Release();
    Step();
    EXPECT_FALSE(built.screen->IsShelvesDragging());
    EXPECT_EQ(GameManager::GetShelfAt(1)->Items(), (std::vector<GoodsItem>{milk}));
}

TEST_F(InventoryTest, DetailsPanelListsExpiringBatchesAndPowerUpRowsTellTheirState) {
    Open();
    PlayerData& record = GameManager::GlobalPlayerData();
    // Expiry days are counted in player levels, so the current level serves as today.
    const std::int32_t today = record.FinalPlayerLevel();
    // The batches are entered out of order on purpose, with one that has no expiry day among them.
    record.RestockItem(milk, 2, today + 3);
    record.RestockItem(milk, 1, std::nullopt);
    record.RestockItem(milk, 4, today + 1);
    record.RestockItem(milk, 3, today + 2);
    record.RestockItem(milk, 5, today + 4);
    TapOn(*CardOf(milk)->ButtonShowItemInfo());
    EXPECT_TRUE(built.itemInfoPanel->IsShown());
    EXPECT_EQ(built.itemInfo->DisplayingItem(), milk);
    Step();
    // The batch without a day is skipped; three lines at most.
    EXPECT_EQ(InventoryUI_ItemInfo::ExpirationText(milk, "{0}:{1}"), "2:3\n4:1\n3:2");
    EXPECT_EQ(InventoryUI_ItemInfo::ExpirationText(milk, "{0}:{9}"), "") << "failing formats are skipped";
    // A batch expiring today is not listed.
    GameManager::GetGoodsItemSavedData(milk)->Batches().insert(
        GameManager::GetGoodsItemSavedData(milk)->Batches().begin(), std::make_shared<ItemBatch>(6, today));
    // The new batch stands first, so if it were listed it would lead the text and push "3:2" out.
    EXPECT_EQ(InventoryUI_ItemInfo::ExpirationText(milk, "{0}:{1}"), "2:3\n4:1\n3:2");
    EXPECT_EQ(built.itemInfo->TextStockCount()->text(), std::to_string(GameManager::GetStockCount(milk)) + "/" +
                                                            std::to_string(GameManager::GetMaxStockCount(milk)));

    // Item of the day active: the double-price row is neither available nor active.
    std::shared_ptr<ItemData> saved = GameManager::GetGoodsItemSavedData(milk);
    // The end lies an hour ahead, so the power-up stays active for the whole test.
    saved->SetPowerUp(ItemPowerUpType::ItemOfTheDay,
                      (engine::DateTime::Now() + engine::TimeSpan::FromHours(1)).Ticks());
    std::vector<bool> available, active;
    // Picks the row by its type, so the order of the rows does not matter; an empty reference
    // fails the assertion below.
    const Ref<InventoryUI_ItemPowerUpDisplay> doublePrice = [&] {
        for (const Ref<InventoryUI_ItemPowerUpDisplay>& row : built.itemInfo->ListPowerUpDisplays())
            if (row->PowerUpType() == ItemPowerUpType::DoublePrice)
                return row;
        return Ref<InventoryUI_ItemPowerUpDisplay>();
    }();
    ASSERT_TRUE(doublePrice);
    // The listeners collect the values that the row reports while frames run. The last one is the
    // row's present state, and that is what counts.
    doublePrice->OnPowerUpAvailableForPurchase().OnEvent.AddListener([&](bool v) { available.push_back(v); });
    doublePrice->OnPowerUpActive().OnEvent.AddListener([&](bool v) { active.push_back(v); });
    Run(0.5);
    ASSERT_FALSE(available.empty());
    EXPECT_FALSE(available.back());
    EXPECT_FALSE(active.back());
}

} // namespace
} // namespace Velmont::Stockvale::testing

/*
 * Builds the inventory screen in code: the pager of shelf pages, the grid for cards, the buttons
 * and the details panel. BuildInventoryScreen creates the InventoryUI component first, because the
 * page template and the details panel both store a reference to it. BuildInventoryCard is the
 * shared piece, used for the two card templates, the slots of a page and the restock card of the
 * details. Buttons are wired by target object and method name, so each component is added before
 * the buttons that call it. The finished parts come back in one InventoryScreen value.
 */
#include "game/screens/inventory/inventory_screen_builder.h"

#include "engine/math/color.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/mask.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_card.h"
#include "game/screens/inventory/inventory_ui_item_info.h"
#include "game/screens/inventory/inventory_ui_item_power_up_display.h"
#include "game/screens/inventory/inventory_ui_shelf.h"
#include "game/screens/screen_builder.h"

#include <string>

namespace Velmont::Stockvale {

using engine::Rect;
using namespace ScreenBuilder;
using namespace InventoryScreenLayout;

// Horizontal positions and most widths derive from the width given, so one layout serves wide
// cards and narrow slots; vertical positions are fixed. The card is returned with its widgets
// assigned but with no item set here.
engine::Ref<InventoryUI_Card> BuildInventoryCard(engine::Transform& parent, float width) {
    engine::Ref<engine::SceneObject> root = Area(parent, "Card", Rect(0, 0, width, kCardHeight), true);
    // Dark, so the card's light texts read on it.
    root->GetComponent<engine::Image>()->SetColor(engine::Color(0.2f, 0.27f, 0.36f, 1.0f));
    engine::Transform& at = root->transform();
    engine::Ref<InventoryUI_Card> card = root->AddComponent<InventoryUI_Card>();
    // The buttons below name their methods as strings on this target. The compiler does not check
    // them, so renaming a method of InventoryUI_Card means changing its string here too.
    const engine::Ref<engine::Object> target = card;
    const float w = width;
    card->SetInputGroup(root->AddComponent<engine::CanvasGroup>());
    card->SetTextItemName(Text(at, "Name", Rect(0, 290, w, 30)));
    // The offset of 50 is half the picture's width and centres it: at a width of 200 it spans 50
    // to 150. The lock takes the same rectangle and so covers the picture.
    card->SetImageItem(Area(at, "Picture", Rect(w / 2 - 50, 190, 100, 100), true)->GetComponent<engine::Image>());
    card->SetUnlockImage(Area(at, "Lock", Rect(w / 2 - 50, 190, 100, 100), true)->GetComponent<engine::Image>());
    card->SetImageEquipped(Area(at, "Equipped", Rect(w - 30, 290, 30, 30), true)->GetComponent<engine::Image>());
    // This row is split into a third for the label, a sixth for the level and half for the profit:
    // at a width of 240 the parts start at 0, 80 and 120.
    card->SetTextLabelItemLevel(Text(at, "LevelLabel", Rect(0, 160, w / 3, 30)));
    card->TextLabelItemLevel()->SetText("Lv");
    card->SetTextItemLevel(Text(at, "Level", Rect(w / 3, 160, w / 6, 30)));
    // The profit text is a child of this area, so hiding the area that the card holds hides the
    // text with it.
    engine::Ref<engine::SceneObject> profit = Area(at, "Profit", Rect(w / 2, 160, w / 2, 30));
    card->SetTransformProfit(engine::Ref<engine::Transform>(&profit->transform()));
    card->SetTextProfit(Text(profit->transform(), "ProfitText", Rect(0, 0, w / 2, 30)));
    card->SetTextStock(Text(at, "Stock", Rect(0, 130, w / 2, 30)));
    card->SetButtonItem(Button(at, "Place", Rect(w / 2, 130, w / 2, 30), target, "OnItemClick"));
    card->SetButtonShowItemInfo(Button(at, "Info", Rect(w - 40, 190, 40, 40), target, "ShowItemInfo"));
    card->SetTextUnlockRequirement(Text(at, "Requirement", Rect(0, 100, w, 30)));
    // Minus and plus call the same method and differ in the argument, -1 or 1. The row has four
    // equal quarters: minus, count, plus and cost.
    card->SetButtonDecreaseStock(
        Button(at, "Minus", Rect(0, 60, w / 4, 40), target, "IncreaseStock", engine::Value(-1)));
    card->SetTextRestock(Text(at, "Restock", Rect(w / 4, 60, w / 4, 40)));
    card->SetButtonIncreaseStock(
        Button(at, "Plus", Rect(w / 2, 60, w / 4, 40), target, "IncreaseStock", engine::Value(1)));
    card->SetTextRestockCost(Text(at, "RestockCost", Rect(3 * w / 4, 60, w / 4, 40)));
    // The unlock price sits on the unlock button and hides with it.
    const engine::Ref<engine::Button> unlock = Button(at, "Unlock", Rect(0, 0, w, 55), target, "UnlockItem");
    card->SetButtonUnlockItem(unlock);
    engine::Ref<engine::SceneObject> unlockArea = Area(unlock->transform(), "UnlockCost", Rect(0, 0, w, 55));
    card->SetUnlockCostArea(engine::Ref<engine::Transform>(&unlockArea->transform()));
    card->SetTextUnlockPrice(Text(unlockArea->transform(), "UnlockPrice", Rect(0, 0, w, 55)));
    // It takes the same rectangle as the unlock button, so the two would overlap if both were
    // shown.
    engine::Ref<engine::Button> upgrade = Button(at, "Upgrade", Rect(0, 0, w, 55), target, "UpgradeItem");
    card->SetButtonUpgradeItem(upgrade);
    // And opens the details: the menu's first-visit walkthrough lets only this button through its
    // overlay, then waits for the details panel and its upgrade button.
    upgrade->onClick().AddPersistentCall(Call(target, "ShowItemInfo"));
    card->SetTextUpgradePrice(Text(upgrade->transform(), "UpgradePrice", Rect(0, 0, w, 55)));
    engine::Ref<engine::SceneObject> mark = Area(at, "CanUpgrade", Rect(w - 20, 35, 20, 20), true);
    card->SetTransformCanUpgradeItem(engine::Ref<engine::Transform>(&mark->transform()));
    return card;
}

namespace {

// Makes one shelf page with its card slots and an unlock button. The screen must already exist, as
// the page keeps a reference to it.
engine::Ref<InventoryUI_Shelf> BuildPage(engine::Transform& parent, const engine::Ref<InventoryUI>& screen) {
    engine::Ref<engine::SceneObject> root = Area(parent, "Page", Rect(0, 0, kPageWidth, 400));
    engine::Ref<engine::LayoutElement> element = root->AddComponent<engine::LayoutElement>();
    // The row that holds the pages sizes itself from the preferred widths of its children, so this
    // is what gives a page its full width there.
    element->SetPreferredWidth(kPageWidth);
    engine::Ref<InventoryUI_Shelf> page = root->AddComponent<InventoryUI_Shelf>();
    // Cards are added to the list from left to right, so a slot's index in ListCards matches both
    // its place and the number in its name.
    for (int i = 0; i < kSlotsPerPage; ++i) {
        engine::Ref<InventoryUI_Card> slot = BuildInventoryCard(root->transform(), kSlotWidth);
        slot->sceneObject().SetName("Slot " + std::to_string(i));
        // Slots start 15 from the edge with gaps of 5: slot 0 is at 15 and slot 1 at kSlotWidth +
        // 20.
        slot->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            engine::Vector2(15.0f + i * (kSlotWidth + 5.0f), 40.0f));
        page->ListCards().push_back(slot);
    }
    // The target is the page and not the screen, so a click unlocks the shelf that the button
    // belongs to.
    const engine::Ref<engine::Button> unlock =
        Button(root->transform(), "UnlockShelf", Rect(390, 150, 300, 100), page, "UnlockShelf");
    page->SetButtonUnlockShelf(unlock);
    page->SetTextShelfPrice(Text(unlock->transform(), "ShelfPrice", Rect(0, 0, 300, 100)));
    page->SetParentInventoryUI(screen);
    return page;
}

// Makes the panel with the details of one item, hidden at first. It holds a complete inventory
// card for restocking and one row for each kind of power-up.
engine::Ref<InventoryUI_ItemInfo> BuildDetails(engine::Transform& parent, const engine::Ref<InventoryUI>& screen) {
    engine::Ref<engine::SceneObject> root = Area(parent, "Details", Rect(90, 500, 900, 900), true);
    engine::Transform& at = root->transform();
    engine::Ref<InventoryUI_ItemInfo> info = root->AddComponent<InventoryUI_ItemInfo>();
    Panel(root, false);
    info->SetParentUI(screen);
    // The two placeholders are filled in when the text is formatted: 3 and 2 would read "3 expire
    // in 2 days".
    info->StringItemExpired().SetDefaultText("{0} expire in {1} days");
    info->SetImageItem(Area(at, "Picture", Rect(350, 650, 200, 200), true)->GetComponent<engine::Image>());
    info->SetTextName(Text(at, "Name", Rect(0, 600, 900, 50)));
    info->SetTextLevel(Text(at, "Level", Rect(0, 550, 450, 50)));
    info->SetTextProfit(Text(at, "Profit", Rect(450, 550, 450, 50)));
    info->SetTextStockCount(Text(at, "Stock", Rect(0, 500, 450, 50)));
    info->SetTextExpiration(Text(at, "Expiration", Rect(0, 350, 900, 150)));
    const engine::Ref<engine::Button> upgrade = Button(at, "Upgrade", Rect(0, 250, 450, 80), info, "UpgradeItem");
    info->SetButtonUpgrade(upgrade);
    info->SetTextUpgradeCost(Text(upgrade->transform(), "UpgradeCost", Rect(0, 0, 450, 80)));
    // A whole card is reused here for its minus and plus buttons and its restock count, then
    // renamed and moved into place.
    engine::Ref<InventoryUI_Card> stepper = BuildInventoryCard(at, kCardWidth);
    stepper->sceneObject().SetName("RestockCard");
    stepper->GetComponent<engine::RectTransform>()->SetAnchoredPosition(engine::Vector2(650, 200));
    info->SetRestockCard(stepper);
    // The restock button calls DoRestock on the card and not on the panel, because the amount is
    // stepped on the card.
    const engine::Ref<engine::Button> restock = Button(at, "Restock", Rect(450, 250, 200, 80), stepper, "DoRestock");
    info->SetButtonRestock(restock);
    info->SetTextRestockCost(Text(restock->transform(), "RestockCost", Rect(0, 0, 200, 80)));
    const ItemPowerUpType kinds[] = {ItemPowerUpType::ItemOfTheDay, ItemPowerUpType::DoublePrice};
    // The bound must match the length of kinds. Rows are 90 apart and 80 high, which leaves a gap
    // of 10: the first is at 100 and the second at 10.
    for (int i = 0; i < 2; ++i) {
        engine::Ref<engine::SceneObject> row = Area(at, "PowerUp", Rect(0, 100.0f - i * 90.0f, 600, 80), true);
        engine::Ref<InventoryUI_ItemPowerUpDisplay> display = row->AddComponent<InventoryUI_ItemPowerUpDisplay>();
        display->SetPowerUpType(kinds[i]);
        // The parts fill the row of 600 without gaps: name to 250, time left to 400, picture to
        // 480 and the buy button to 600.
        display->SetTextName(Text(row->transform(), "Name", Rect(0, 0, 250, 80)));
        display->SetTextTimeLeft(Text(row->transform(), "TimeLeft", Rect(250, 0, 150, 80)));
        display->SetImagePowerUp(
            Area(row->transform(), "Picture", Rect(400, 0, 80, 80), true)->GetComponent<engine::Image>());
        // Each buy button targets the display of its own row, which already knows its power-up
        // type.
        const engine::Ref<engine::Button> buy =
            Button(row->transform(), "Buy", Rect(480, 0, 120, 80), display, "PurchasePowerUp");
        display->SetTextCost(Text(buy->transform(), "Cost", Rect(0, 0, 120, 80)));
        info->ListPowerUpDisplays().push_back(display);
    }
    // SetIsShown is called on the UIBase of the panel root, not on the info component, so that is
    // what has to be looked up as the target.
    Button(at, "Close", Rect(800, 800, 100, 100), UIBase::Find(root), "SetIsShown", engine::Value(false));
    return info;
}

} // namespace

// The canvas becomes the parent of the whole screen, and shown decides whether its panel starts
// visible. The details panel starts hidden either way.
InventoryScreen BuildInventoryScreen(engine::Transform& canvas, bool shown) {
    InventoryScreen built;
    engine::Ref<engine::SceneObject> root = Fill(canvas, "Inventory", true);
    engine::Transform& at = root->transform();
    built.screen = root->AddComponent<InventoryUI>();
    built.panel = Panel(root, shown);
    const engine::Ref<engine::Object> screen = built.screen;

    // Templates stand aside, off the screen.
    engine::Ref<engine::SceneObject> templates = Area(at, "Templates", Rect(-4000, 0, 1080, 400));
    // The list template has the card width and the equip template the slot width, so an equipped
    // card has the same width as a slot on a page.
    built.screen->SetCardTemplate(BuildInventoryCard(templates->transform(), kCardWidth));
    built.screen->SetEquipCardTemplate(BuildInventoryCard(templates->transform(), kSlotWidth));
    built.screen->SetShelfTransformTemplate(BuildPage(templates->transform(), built.screen));

    // The pager is exactly one page wide, so a single page fills the view at a time.
    engine::Ref<engine::SceneObject> pager = Area(at, "Shelves", Rect(0, 1400, kPageWidth, 400), true);
    built.pager = pager->AddComponent<engine::ScrollRect>();
    built.pager->SetHorizontal(true);
    built.pager->SetVertical(false);
    // The pager is its own viewport, so the content moves within its rectangle.
    built.pager->SetViewport(pager->GetComponent<engine::RectTransform>());
    // Only the page in view shows, and only it takes hits.
    pager->AddComponent<engine::RectMask2D>();
    // The pager snaps to a page only while the player is not dragging it.
    engine::Ref<engine::EventTrigger> trigger = pager->AddComponent<engine::EventTrigger>();
    // One loop registers both events with the same method: the start of a drag passes true and its
    // end passes false. Without the second, the screen would go on taking the shelves as dragged.
    for (const auto& [kind, dragging] :
         {std::pair(engine::EventTriggerType::BeginDrag, true), std::pair(engine::EventTriggerType::EndDrag, false)}) {
        // A new entry is made on each pass, since it is moved into the trigger's list at the end.
        engine::EventTriggerEntry entry;
        entry.eventID = kind;
        entry.callback.AddPersistentCall(Call(screen, "SetIsShelvesDragging", engine::Value(dragging)));
        trigger->triggers().push_back(std::move(entry));
    }
    engine::Ref<engine::SceneObject> pages = Area(pager->transform(), "Pages", Rect(0, 0, kPageWidth, 400));
    // Pages keep their preferred width and are not stretched to share out spare room. The fitter
    // on the next line then widens the content with the number of pages, which gives the pager
    // something to scroll.
    pages->AddComponent<engine::HorizontalLayoutGroup>()->SetChildForceExpandWidth(false);
    pages->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(engine::FitMode::PreferredSize);
    built.pager->SetContent(pages->GetComponent<engine::RectTransform>());
    built.screen->SetScrollShelves(built.pager);
    // The screen gets the row inside the pager as the parent for shelves, not the pager itself, so
    // that pages added there are laid out and scrolled.
    built.screen->SetShelvesParent(engine::Ref<engine::Transform>(&pages->transform()));
    built.screen->SetButtonPreviousShelf(Button(at, "PreviousShelf", Rect(0, 1810, 150, 100), screen, "PreviousShelf"));
    built.screen->SetButtonNextShelf(Button(at, "NextShelf", Rect(930, 1810, 150, 100), screen, "NextShelf"));

    engine::Ref<engine::SceneObject> cards = Area(at, "Cards", Rect(0, 180, 1080, 1200));
    engine::Ref<engine::GridLayoutGroup> grid = cards->AddComponent<engine::GridLayoutGroup>();
    // The grid sets the size of its children, so the cell has to match the size the card template
    // was laid out for.
    grid->SetCellSize(engine::Vector2(kCardWidth, kCardHeight));
    grid->SetSpacing(engine::Vector2(15, 15));
    built.screen->SetCardParent(engine::Ref<engine::Transform>(&cards->transform()));

    built.screen->SetTextTotalRestockCost(Text(at, "TotalRestockCost", Rect(200, 40, 300, 100)));
    built.screen->SetButtonRestock(Button(at, "RestockAll", Rect(550, 40, 300, 100), screen, "DoRestock"));
    // The close button hides the screen's panel directly. It is both returned to the caller and
    // given to the screen.
    built.closeButton = Button(at, "Close", Rect(900, 40, 150, 100), built.panel, "SetIsShown", engine::Value(false));
    built.screen->SetButtonClose(built.closeButton);
    built.itemInfo = BuildDetails(at, built.screen);
    // The details panel is looked up from its scene object because BuildDetails returns the info
    // component and not the panel.
    built.itemInfoPanel = UIBase::Find(engine::Ref<engine::SceneObject>(&built.itemInfo->sceneObject()));
    built.screen->SetItemInfoUI(built.itemInfo);
    return built;
}

} // namespace Velmont::Stockvale

/*
 * Keeps the inventory screen in step with the saved game, which GameManager and its player record
 * hold. Start waits for GameManager, then builds the cards; from then on changes are written to
 * the save first and drawn afterwards through RefreshInventory and RefreshShelves. Update does the
 * frame work: it moves the dragged copy, steers the pager, sets the buttons and polls the coins. A
 * drag spans two calls from cards: DoDragCard from the card being held, then StopDragCard from the
 * card it is dropped on. The pager's state is _targetShelfIndex, where a negative value means that
 * no page is chosen yet.
 */
#include "game/screens/inventory/inventory_ui.h"

#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "foundation/routines/routine_utils.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data_utils.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/inventory/inventory_ui_card.h"
#include "game/screens/inventory/inventory_ui_item_info.h"
#include "game/screens/inventory/inventory_ui_shelf.h"
#include "game/screens/screen_elements.h"
#include "game/store_day/level/game_level.h"

#include <algorithm>
#include <cmath>

namespace Velmont::Stockvale {

using namespace ScreenElements;

InventoryUI::InventoryUI() = default;
InventoryUI::~InventoryUI() = default;

// The subscription and the polled balance are not registered here; OnEnableEvent and PollBalance
// set them up again at run time.
void InventoryUI::Reflect(engine::TypeBuilder<InventoryUI>& type) {
    type.Base<engine::Behaviour>()
        .Field("_cardTemplate", &InventoryUI::_cardTemplate)
        .Field("_equipCardTemplate", &InventoryUI::_equipCardTemplate)
        .Field("_itemInfoUI", &InventoryUI::_itemInfoUI)
        .Field("_cardParent", &InventoryUI::_cardParent)
        .Field("_shelfTransformTemplate", &InventoryUI::_shelfTransformTemplate)
        .Field("_shelvesParent", &InventoryUI::_shelvesParent)
        .Field("_scrollShelves", &InventoryUI::_scrollShelves)
        .Field("_buttonNextShelf", &InventoryUI::_buttonNextShelf)
        .Field("_buttonPreviousShelf", &InventoryUI::_buttonPreviousShelf)
        .Field("_textTotalRestockCost", &InventoryUI::_textTotalRestockCost)
        .Field("_buttonRestock", &InventoryUI::_buttonRestock)
        .Field("_buttonClose", &InventoryUI::_buttonClose)
        .Field("_showLockedItem", &InventoryUI::_showLockedItem)
        .Field("_scrollShelvesReturnVelocity", &InventoryUI::_scrollShelvesReturnVelocity)
        .Field("_scrollShelvesVelocityThreshold", &InventoryUI::_scrollShelvesVelocityThreshold)
        .Field("_tutorialGUID", &InventoryUI::_tutorialGUID)
        .Field("_listCards", &InventoryUI::_listCards)
        .Field("_listShelves", &InventoryUI::_listShelves)
        .Field("_currentDraggingCard", &InventoryUI::_currentDraggingCard)
        .Field("_targetShelfIndex", &InventoryUI::_targetShelfIndex)
        .Field("_isShelvesDragging", &InventoryUI::_isShelvesDragging)
        .Method("Refresh", &InventoryUI::Refresh)
        .Method("RefreshInventory", &InventoryUI::RefreshInventory)
        .Method("RefreshShelves", &InventoryUI::RefreshShelves)
        .Method("PopulateInventory", &InventoryUI::PopulateInventory)
        .Method("ValidateInventory", &InventoryUI::ValidateInventory)
        .Method("NextShelf", &InventoryUI::NextShelf)
        .Method("PreviousShelf", &InventoryUI::PreviousShelf)
        .Method("UnlockShelf", &InventoryUI::UnlockShelf)
        .Method("DoRestock", &InventoryUI::DoRestock)
        .Method("ShowTutorial", &InventoryUI::ShowTutorial)
        .Method("SetIsShelvesDragging", &InventoryUI::SetIsShelvesDragging);
}

engine::Ref<InventoryUI_Card> InventoryUI::CurrentDraggingCard() const {
    return _currentDraggingCard.IsAlive() ? _currentDraggingCard : engine::Ref<InventoryUI_Card>();
}

// The target is dropped at both ends of a drag. While the drag lasts, UpdatePager returns early,
// so the target stays at -1 and Update keeps both pager buttons off; after release, UpdatePager
// picks a page from wherever the pager was left.
void InventoryUI::SetIsShelvesDragging(bool value) noexcept {
    _isShelvesDragging = value;
    _targetShelfIndex = -1;
}

bool InventoryUI::IsShown() const {
    const engine::Ref<UIBase> panel = UIBase::Find(engine::Ref<engine::SceneObject>(&sceneObject()));
    return panel.IsAlive() && panel->IsShown();
}

// The hook gets a function rather than a reference, so the instance is looked up at each call. The
// resource event is shared by all player records, hence the address test: a change in a record
// other than the global one must not redraw this screen. The handler holds a Ref and checks it, as
// the screen may be gone when the event fires.
void InventoryUI::OnEnableEvent() {
    StoreDayScreenHooks::SetInventoryScreen([] { return engine::Ref<IInventoryScreen>(InventoryUI::Instance()); });
    const engine::Ref<InventoryUI> self(this);
    _resourceChanged = PlayerData::OnResourceChanged.Subscribe([self](PlayerData& record, PlayerDataResources) {
        if (self.IsAlive() && &record == &GameManager::GlobalPlayerData()) {
            self->RefreshInventory();
            self->RefreshShelves();
        }
    });
}

// Overwriting the handle gives up the listener; OnEnableEvent subscribes afresh.
void InventoryUI::OnDisableEvent() {
    _resourceChanged = engine::Subscription();
}

// The order inside the callback matters. The save is validated before cards read it, the cards
// must exist before RefreshInventory can sort them, and the cards' first draw in PopulateInventory
// happens without a parent, so RefreshInventory has to draw them again.
void InventoryUI::Start() {
    _isShelvesDragging = false;
    _targetShelfIndex = -1;
    const engine::Ref<InventoryUI> self(this);
    StartRoutine(Kestrov::EngineExtension::RoutineUtils::WaitUntil([] { return GameManager::IsInitialized(); },
                                                                   [self] {
                                                                       if (!self.IsAlive())
                                                                           return;
                                                                       self->ValidateInventory();
                                                                       self->PopulateInventory();
                                                                       self->RefreshInventory();
                                                                       self->RefreshShelves();
                                                                   }));
}

void InventoryUI::Refresh() {
    RefreshInventory();
    RefreshShelves();
}

void InventoryUI::ValidateInventory() {
    GameManager::ValidatePlayerData();
}

void InventoryUI::PopulateInventory() {
    if (!_cardTemplate.IsAlive() || !_cardParent.IsAlive())
        return;
    // Counting down keeps the remaining indices valid even if a destroyed child leaves its parent
    // at once.
    for (int i = _cardParent->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(engine::Ref<engine::SceneObject>(&_cardParent->GetChild(i).sceneObject()));
    const engine::Ref<GameSettings> settings = GameManager::GlobalGameSettings();
    if (!settings.IsAlive() || !settings->ItemRenderDatabase().IsAlive())
        return;
    const engine::Ref<InventoryUI> self(this);
    for (const GameManager::GoodsItemInfo& row : settings->ItemRenderDatabase()->ListGoodsItemDisplayInfo()) {
        // With _showLockedItem off, goods that are locked at this moment get no card; a later
        // unlock shows up only after another PopulateInventory, because RefreshInventory adds no
        // cards.
        if (!_showLockedItem && !GameManager::IsItemUnlocked(row.Item()))
            continue;
        engine::Ref<InventoryUI_Card> card = engine::Instantiate(_cardTemplate, _cardParent.TryGet());
        engine::Transform& placed = card->transform();
        placed.SetLocalPosition(engine::Vector3::zero);
        placed.SetLocalRotation(engine::Quaternion::identity);
        placed.SetLocalScale(engine::Vector3::one);
        card->SetDisplayingItem(row.Item());
        // Drawn before the parent is set, so this pass counts the chosen restock total as 0 when
        // it decides on the increase button.
        card->DisplayItemInfo();
        card->SetParentInventoryUI(self);
        _listCards.push_back(std::move(card));
    }
}

// Negative puts a first. Two unlocked goods compare equal, and two locked ones by the difference
// of their levels: level 3 against level 7 gives -4, so level 3 comes first. An unlocked item
// beats a locked one whatever the levels are.
std::int32_t InventoryUI::CompareCards(const GoodsItem& a, const GoodsItem& b) {
    const bool aUnlocked = GameManager::IsItemUnlocked(a);
    const bool bUnlocked = GameManager::IsItemUnlocked(b);
    if (aUnlocked != bUnlocked)
        return aUnlocked ? -10 : 10;
    if (aUnlocked)
        return 0;
    return GameManager::GetGoodsItemLevelRequirement(a) - GameManager::GetGoodsItemLevelRequirement(b);
}

void InventoryUI::RefreshInventory() {
    // Dead cards must go before the sort, as the comparison and the loop below use the references
    // unchecked.
    std::erase_if(_listCards, [](const engine::Ref<InventoryUI_Card>& card) { return !card.IsAlive(); });
    std::sort(_listCards.begin(), _listCards.end(),
              [](const engine::Ref<InventoryUI_Card>& a, const engine::Ref<InventoryUI_Card>& b) {
                  return CompareCards(a->DisplayingItem(), b->DisplayingItem()) < 0;
              });
    for (std::size_t i = 0; i < _listCards.size(); ++i) {
        // The position in the list becomes the sibling index, which carries the sorted order over
        // to the cards' parent.
        _listCards[i]->transform().SetSiblingIndex(static_cast<int>(i));
        _listCards[i]->DisplayItemInfo();
    }
}

// Adds missing pages and redraws the live ones. Pages are not removed here, so a page's position
// in _listShelves stays its shelf index, which StopDragCard relies on.
void InventoryUI::RefreshShelves() {
    const std::int32_t shelves = static_cast<std::int32_t>(GameManager::GlobalPlayerData().ListShelfs().size());
    const engine::Ref<InventoryUI> self(this);
    if (_shelfTransformTemplate.IsAlive()) {
        // One page more than there are shelves. With 3 shelves and no pages this gives 4; after a
        // fourth shelf is bought it gives 4 - 4 + 1 = 1, and the page that offered the purchase
        // now shows the new shelf. A negative result skips the loop.
        const std::int32_t missing = shelves - static_cast<std::int32_t>(_listShelves.size()) + 1;
        for (std::int32_t n = 0; n < missing; ++n) {
            engine::Ref<InventoryUI_Shelf> page = engine::Instantiate(_shelfTransformTemplate);
            page->SetParentInventoryUI(self);
            engine::Transform& placed = page->transform();
            placed.SetParent(_shelvesParent.TryGet(), false);
            placed.SetLocalPosition(engine::Vector3::zero);
            placed.SetLocalRotation(engine::Quaternion::identity);
            placed.SetLocalScale(_shelfTransformTemplate->transform().localScale());
            _listShelves.push_back(std::move(page));
        }
    }
    for (std::size_t i = 0; i < _listShelves.size(); ++i) {
        // A destroyed page is skipped but keeps its place, so the pages after it keep their shelf
        // index.
        if (!_listShelves[i].IsAlive())
            continue;
        _listShelves[i]->SetCurrentDisplayingShelfIndex(static_cast<std::int32_t>(i));
        _listShelves[i]->DisplayShelfInfo();
    }
}

// The refresh also runs when the purchase fails; the shelf count is then unchanged and the pages
// are simply redrawn.
void InventoryUI::UnlockShelf() {
    GameManager::UnlockShelf();
    RefreshShelves();
}

// Sums what the chosen counts would cost. Asking a card for its cost also clamps its stored count,
// so this call can change cards although it is const. The dragged copy and the slot cards are not
// in _listCards and add nothing.
double InventoryUI::TotalRestockCost() const {
    double total = 0.0;
    for (const engine::Ref<InventoryUI_Card>& card : _listCards) {
        if (card.IsAlive())
            total += card->RestockingCost();
    }
    return total;
}

// Buys the chosen count of each live card and adds the sum to the day's statistics if a level is
// running; without one, the restock still happens.
void InventoryUI::DoRestock() {
    double spent = 0.0;
    // Works on a copy of the list, because Restock raises events, and a handler that calls
    // RefreshInventory would erase from and sort _listCards in the middle of the loop.
    const std::vector<engine::Ref<InventoryUI_Card>> cards = _listCards;
    for (const engine::Ref<InventoryUI_Card>& card : cards) {
        if (card.IsAlive())
            spent += card->Restock();
    }
    if (const engine::Ref<GameLevel> level = GameLevel::Instance())
        level->StageStatistics().RestockCost += spent;
    RefreshInventory();
    RefreshShelves();
}

// The goods are set before the panel is shown, so it opens on the right item.
void InventoryUI::ShowItemDetailsInfo(const GoodsItem& goods) {
    if (!_itemInfoUI.IsAlive())
        return;
    _itemInfoUI->SetDisplayingItem(goods);
    if (const engine::Ref<UIBase> panel = UIBase::Find(engine::Ref<engine::SceneObject>(&_itemInfoUI->sceneObject())))
        panel->SetIsShown(true);
}

void InventoryUI::ShowTutorial() {
    if (!_tutorialGUID.empty())
        GameManager::ShowTutorial(_tutorialGUID, false);
}

// Starts a drag by making a separate copy that follows the pointer; the card itself stays in the
// grid. Nothing happens while another copy is alive.
void InventoryUI::DoDragCard(const engine::Ref<InventoryUI_Card>& card) {
    if (!card.IsAlive() || CurrentDraggingCard() || !_cardTemplate.IsAlive())
        return;
    // A card that sits in a shelf slot can't be dragged; slots only receive goods.
    for (const engine::Ref<InventoryUI_Shelf>& page : _listShelves) {
        if (page.IsAlive() &&
            std::find(page->ListCards().begin(), page->ListCards().end(), card) != page->ListCards().end())
            return;
    }
    engine::Ref<InventoryUI_Card> copy = engine::Instantiate(_cardTemplate);
    copy->sceneObject().SetName(kDraggingCardName);
    copy->SetDisplayingItem(card->DisplayingItem());
    // The copy lies under the pointer, so it must let raycasts through, or it would hide the slot
    // card that should get the drop.
    if (copy->InputGroup().IsAlive()) {
        copy->InputGroup()->SetInteractable(false);
        copy->InputGroup()->SetBlocksRaycasts(false);
    }
    // Disabled so that its own Update doesn't run; DisplayItemInfo below is called directly and
    // still fills it in.
    copy->SetEnabled(false);
    copy->transform().SetParent(&transform(), false);
    copy->DisplayItemInfo();
    _currentDraggingCard = std::move(copy);
}

// Here card is the one dropped on, not the one dragged. The goods are read from the copy before it
// is destroyed, and the copy goes away whether or not the drop succeeds. A target outside the
// shelf pages changes nothing. For the third slot of the second page the call is EquipItem(goods,
// 1, 2).
void InventoryUI::StopDragCard(const engine::Ref<InventoryUI_Card>& card) {
    GoodsItem goods;
    if (const engine::Ref<InventoryUI_Card> copy = CurrentDraggingCard()) {
        goods = copy->DisplayingItem();
        engine::Object::Destroy(engine::Ref<engine::SceneObject>(&copy->sceneObject()));
    }
    _currentDraggingCard = {};
    if (!card.IsAlive() || !goods.IsValid())
        return;
    for (std::size_t page = 0; page < _listShelves.size(); ++page) {
        if (!_listShelves[page].IsAlive())
            continue;
        const std::vector<engine::Ref<InventoryUI_Card>>& slots = _listShelves[page]->ListCards();
        const auto found = std::find(slots.begin(), slots.end(), card);
        if (found == slots.end())
            continue;
        const auto slot = static_cast<std::int32_t>(found - slots.begin());
        if (GameManager::GlobalPlayerData().EquipItem(goods, static_cast<std::int32_t>(page), slot))
            RefreshShelves();
        return;
    }
}

// Glides the pager to the target page. For c shelves the pages are 0 to c, spread evenly over the
// normalized positions 0 to 1, so page i lies at i / c.
void InventoryUI::UpdatePager() {
    if (!_scrollShelves.IsAlive() || _isShelvesDragging)
        return;
    // Stops the scroll rect's own motion, which would otherwise work against the steering below.
    _scrollShelves->SetVelocity(engine::Vector2::zero);
    float p = _scrollShelves->horizontalNormalizedPosition();
    const auto c = static_cast<std::int32_t>(GameManager::GlobalPlayerData().ListShelfs().size());
    // A negative target takes the nearest page: with 3 shelves and p = 0.4, 1.2 rounds to page 1.
    // In the default rounding mode a tie goes to the even page. PreviousShelf from page 0 also
    // ends up here, and NextShelf past the end is cut back to c.
    if (_targetShelfIndex < 0)
        _targetShelfIndex = std::clamp(static_cast<std::int32_t>(std::nearbyint(static_cast<double>(p) * c)), 0, c);
    else
        _targetShelfIndex = std::min(_targetShelfIndex, c);
    // With no shelves there is a single page; the test avoids dividing by zero and p is written
    // back unchanged.
    if (c > 0) {
        const float goal = static_cast<float>(_targetShelfIndex) / static_cast<float>(c);
        // The speed is in normalized range per second. At 5 and a frame of 0.016 s the step is
        // 0.08: from 0.9 towards 0.333 the pager moves to 0.82, while from 0.4 the gap of 0.067 is
        // within a step and it lands exactly, without swinging around the goal.
        const float step = _scrollShelvesReturnVelocity * engine::Time::unscaledDeltaTime();
        p = std::abs(goal - p) <= step ? goal : p + (goal > p ? step : -step);
    }
    _scrollShelves->SetHorizontalNormalizedPosition(p);
}

void InventoryUI::PollBalance() {
    const double coins =
        PlayerDataUtils::GetResourceAsDouble(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin).value_or(0.0);
    const std::pair<double, double> now(coins, TotalRestockCost());
    // The first poll has nothing to compare with and only records the pair.
    if (_polledBalance && *_polledBalance != now)
        RefreshInventory();
    _polledBalance = now;
}

void InventoryUI::Update() {
    if (const engine::Ref<InventoryUI_Card> copy = CurrentDraggingCard()) {
        const engine::Vector2 pointer = engine::Input::pointer().position;
        copy->transform().SetPosition(engine::Vector3(pointer.x, pointer.y, 0.0f));
    }
    // Runs before the buttons are set, so they follow the target chosen in this frame.
    UpdatePager();
    const auto c = static_cast<std::int32_t>(GameManager::GlobalPlayerData().ListShelfs().size());
    SetInteractable(_buttonPreviousShelf, _targetShelfIndex > 0);
    SetInteractable(_buttonNextShelf, _targetShelfIndex >= 0 && _targetShelfIndex < c);
    const double total = TotalRestockCost();
    SetText(_textTotalRestockCost, Utils::NumberToStringFilter(total, &GameManager::CurrentCulture()));
    // The restock button is left as it was while the screen is hidden.
    if (_buttonRestock.IsAlive() && IsShown())
        _buttonRestock->SetInteractable(GameManager::EnoughResource(PlayerDataResources::Coin, total));
    if (GameManager::IsInitialized())
        PollBalance();
}

} // namespace Velmont::Stockvale

/*
 * Holds the amounts entered at a register panel, judges them and settles an accepted submit.
 * Buttons wired in Start and the reflected methods only change the list of given values or the
 * typed text; Update polls at a fixed step and Refresh redraws the texts from that state. The
 * verdict is stored nowhere: IsCorrect, OverChanges and CanReturnChanges work it out on each call
 * from the entries and the register's present bill. SubmitChange must therefore read the overpaid
 * amount before it clears the entries.
 */
#include "game/screens/hud/cashier_game_ui.h"

#include "engine/base/culture.h"
#include "engine/base/number_parse.h"
#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "foundation/scene/reference_mapper.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data_utils.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/money_display.h"
#include "game/store_day/station/item_receiver_cashier.h"

#include <algorithm>
#include <cmath>

namespace Velmont::Stockvale {

namespace {

// Display follows the current culture, while ParseTypedAmount reads with the invariant one, so
// this text is not meant to be parsed back.
std::string NumberText(double amount) {
    return Utils::NumberToStringFilter(amount, &engine::Culture::Current());
}

} // namespace

CashierGameUI::CashierGameUI() = default;
CashierGameUI::~CashierGameUI() = default;

// The strings are the names reflection knows, and they need not match the members:
// "_MoneySlotTemplate" maps to _moneySlotTemplate. The given values, the updater and the one-time
// callbacks are not listed.
void CashierGameUI::Reflect(engine::TypeBuilder<CashierGameUI>& type) {
    type.Base<engine::Behaviour>()
        .Field("_moneyDisplayTemplate", &CashierGameUI::_moneyDisplayTemplate)
        .Field("_MoneySlotTemplate", &CashierGameUI::_moneySlotTemplate)
        .Field("_textMoneyReceived", &CashierGameUI::_textMoneyReceived)
        .Field("_textBill", &CashierGameUI::_textBill)
        .Field("_textChanges", &CashierGameUI::_textChanges)
        .Field("_textGiving", &CashierGameUI::_textGiving)
        .Field("_moneySlotParent", &CashierGameUI::_moneySlotParent)
        .Field("_listMoneyDisplay", &CashierGameUI::_listMoneyDisplay)
        .Field("_coinValueStart", &CashierGameUI::_coinValueStart)
        .Field("_isDigital", &CashierGameUI::_isDigital)
        .Field("_onProcessChangesResult", &CashierGameUI::_onProcessChangesResult)
        .Field("_customerMoney", &CashierGameUI::_customerMoney)
        .Field("_listMoneySlots", &CashierGameUI::_listMoneySlots)
        .Field("_listSpawnedMoneyDisplay", &CashierGameUI::_listSpawnedMoneyDisplay)
        .Field("_currentDigitalMoneyChanges", &CashierGameUI::_currentDigitalMoneyChanges)
        .Method("AddMoney", &CashierGameUI::AddMoney)
        .Method("RemoveMoney", &CashierGameUI::RemoveMoney)
        .Method("UndoChanges", &CashierGameUI::UndoChanges)
        .Method("ClearChanges", &CashierGameUI::ClearChanges)
        .Method("AppendDigitalChanges", &CashierGameUI::AppendDigitalChanges)
        .Method("DeleteLastDigitalChanges", &CashierGameUI::DeleteLastDigitalChanges)
        .Method("SubmitChange", &CashierGameUI::SubmitChange);
}

// Ids count up from 1 and are not reset by a submit, so an old id cannot remove a later callback.
int CashierGameUI::AddOneTimeOnDone(DoneCallback callback) {
    const int id = _nextCallbackId++;
    _oneTimeOnDone.emplace_back(id, std::move(callback));
    return id;
}

void CashierGameUI::RemoveOneTimeOnDone(int id) {
    std::erase_if(_oneTimeOnDone, [id](const auto& entry) { return entry.first == id; });
}

// Makes amounts comparable as whole numbers: 8.82 - 7.35 is only near 1.47 in binary, but becomes
// 147. A half goes to the even side, so 0.125 gives 12.
double CashierGameUI::ToCents(double amount) {
    return std::nearbyint(amount * 100.0); // the default rounding mode: halves to even
}

double CashierGameUI::ParseTypedAmount(std::string_view text) {
    std::string plain;
    int separators = 0;
    int digits = 0;
    for (const char c : text) {
        // Both separators become "." so that the invariant parse below reads "12,5" as 12.5.
        // Signs, spaces and exponents end in the last branch and give 0.
        if (c == '.' || c == ',') {
            ++separators;
            plain.push_back('.');
        } else if (c >= '0' && c <= '9') {
            ++digits;
            plain.push_back(c);
        } else {
            return 0.0;
        }
    }
    double value = 0.0;
    // The digit count rejects an empty text and a lone separator; the separator count rejects
    // "1.2.5".
    if (separators > 1 || digits == 0 || !engine::TryParseDouble(plain, engine::Culture::Invariant(), value))
        return 0.0;
    return value;
}

bool CashierGameUI::HasCashier() const {
    return ItemReceiver_Cashier::CashierInstance().IsAlive();
}

// Without a live register the bill is 0, so callers that need a real one ask HasCashier first.
double CashierGameUI::Bill() const {
    const engine::Ref<ItemReceiver_Cashier> cashier = ItemReceiver_Cashier::CashierInstance();
    return Utils::RoundFraction(cashier ? cashier->CurrentBill() : 0.0, 2);
}

double CashierGameUI::CurrentMoneyChanges() const {
    double sum = 0.0;
    for (const double value : moneyChangesCount)
        sum += value;
    return sum;
}

std::optional<double> CashierGameUI::OverChanges() const {
    if (_isDigital || !HasCashier() || moneyChangesCount.empty())
        return std::nullopt;
    // With 8.82 received and a bill of 7.35, 147 cents are due; giving 1.45 results in (145 - 147)
    // / 100 = -0.02.
    const double expected = ToCents(_customerMoney - Bill());
    const double given = ToCents(CurrentMoneyChanges());
    // The tolerance works only on the short side; overpaying by a cent is still reported. The
    // default start value of 1 allows less than 0.001, so a missing cent counts; a value of 20
    // would allow less than 0.02 and let one missing cent pass as exact.
    if (expected >= given && std::abs(Utils::RoundFraction((expected - given) / 100.0, 2)) < _coinValueStart / 1000.0)
        return 0.0;
    return (given - expected) / 100.0;
}

bool CashierGameUI::IsCorrect() const {
    if (!HasCashier())
        return false;
    if (_isDigital) {
        if (_currentDigitalMoneyChanges.empty())
            return false;
        const double typed = ParseTypedAmount(_currentDigitalMoneyChanges);
        const double bill = Bill();
        // Card mode compares with the bill itself, not with the change. For a bill of 12.5, 12.49
        // fails the first test and 12.6 the second, as 0.1 is above the default 0.001.
        return typed >= bill && std::abs(typed - bill) < _coinValueStart / 1000.0;
    }
    const std::optional<double> over = OverChanges();
    // Exact comparison works here because OverChanges returns a literal 0 or a whole number of
    // cents divided by 100. Nothing given has no value and so is not correct, even when no change
    // is due.
    return over.has_value() && *over == 0.0;
}

bool CashierGameUI::CanReturnChanges() const {
    if (IsCorrect())
        return true;
    // In card mode this has no value, so only a correct amount passes there. In cash mode short
    // change is negative and refused, and too much passes only if the player's coins cover the
    // excess.
    const std::optional<double> over = OverChanges();
    return over.has_value() && *over > 0.0 && GameManager::EnoughResource(PlayerDataResources::Coin, *over);
}

bool CashierGameUI::RemoveMoney(double price) {
    if (std::find(moneyChangesCount.begin(), moneyChangesCount.end(), price) == moneyChangesCount.end())
        return false;
    std::erase(moneyChangesCount, price);
    return true;
}

void CashierGameUI::UndoChanges() {
    // Values stay in the order they were added, so the last one is the latest. The check matters
    // because pop_back on an empty vector is undefined.
    if (!moneyChangesCount.empty())
        moneyChangesCount.pop_back();
}

void CashierGameUI::AppendDigitalChanges(const std::string& value) {
    if (_currentDigitalMoneyChanges.empty() && (value == "." || value == ","))
        _currentDigitalMoneyChanges = "0";
    // Length is tested before appending, so the limit of five holds for one-character keys; a
    // sixth key is dropped.
    if (_currentDigitalMoneyChanges.size() <= kMaxTypedLength - 1)
        _currentDigitalMoneyChanges += value;
}

void CashierGameUI::DeleteLastDigitalChanges() {
    if (!_currentDigitalMoneyChanges.empty())
        _currentDigitalMoneyChanges.pop_back();
}

// Listeners hear the verdict either way, but a refused submit stops there and keeps the entries,
// so the player can correct them.
void CashierGameUI::SubmitChange() {
    const bool ok = CanReturnChanges();
    _onProcessChangesResult.Invoke(ok);
    if (!ok)
        return;
    // Read before the entries are cleared: afterwards OverChanges has no value and the charge
    // below would be skipped.
    const std::optional<double> over = OverChanges();
    const engine::Ref<ItemReceiver_Cashier> cashier = ItemReceiver_Cashier::CashierInstance();
    moneyChangesCount.clear();
    for (const engine::Ref<Kestrov::Utilities::ReferenceMapper>& slot : _listMoneySlots) {
        if (slot.IsAlive())
            engine::Object::Destroy(engine::Ref<engine::SceneObject>(&slot->sceneObject()));
    }
    _listMoneySlots.clear();
    for (const engine::Ref<ButtonMoneyDisplay>& money : _listSpawnedMoneyDisplay) {
        if (money.IsAlive())
            engine::Object::Destroy(engine::Ref<engine::SceneObject>(&money->sceneObject()));
    }
    _listSpawnedMoneyDisplay.clear();
    _currentDigitalMoneyChanges.clear();
    // The list is moved out before the calls, so a callback can add or remove entries without
    // disturbing this loop, and one added now waits for the next submit.
    const std::vector<std::pair<int, DoneCallback>> callbacks = std::exchange(_oneTimeOnDone, {});
    for (const auto& [id, callback] : callbacks) {
        if (callback)
            callback(true);
    }
    // Only cash mode with too much given gets here with a positive value; exact change and card
    // payments cost nothing.
    if (over && *over > 0.0) {
        PlayerDataUtils::ConsumeResource(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin, *over);
        if (cashier)
            cashier->OnReturnTooMuchChanges().Invoke();
    }
}

void CashierGameUI::Start() {
    const engine::Ref<CashierGameUI> self(this);
    for (const engine::Ref<ButtonMoneyDisplay>& money : _listMoneyDisplay) {
        if (!money.IsAlive() || !money->Button().IsAlive())
            continue;
        const engine::Ref<ButtonMoneyDisplay> entry = money;
        // The button may outlive the panel or the display, so both are checked on each tap. The
        // coin value is read at the tap, not now, and displays added to the list after Start are
        // not wired.
        money->Button()->onClick().AddListener([self, entry] {
            if (self.IsAlive() && entry.IsAlive())
                self->AddMoney(entry->CurrentDisplayCoinValue());
        });
    }
}

void CashierGameUI::Update() {
    const engine::Ref<UIBase> panel = UIBase::Find(engine::Ref<engine::SceneObject>(&sceneObject()));
    // A hidden panel returns before the updater advances; an object with no registered panel keeps
    // refreshing.
    if (panel && !panel->IsShown())
        return;
    // Unscaled time keeps the texts current while the game is paused. A long frame that covers
    // several steps still refreshes once.
    if (updater.ProgressAndGetUpdateCount(engine::Time::unscaledDeltaTime()) > 0)
        Refresh();
}

void CashierGameUI::Refresh() {
    const double bill = Bill();
    if (_textMoneyReceived.IsAlive())
        _textMoneyReceived->SetText(NumberText(_customerMoney));
    if (_textBill.IsAlive())
        _textBill->SetText(NumberText(bill));
    if (_textChanges.IsAlive())
        _textChanges->SetText(NumberText(Utils::RoundFraction(_customerMoney - bill, 2)));
    if (_textGiving.IsAlive()) {
        _textGiving->SetText(_isDigital ? _currentDigitalMoneyChanges : NumberText(CurrentMoneyChanges()));
        // Green means correct, not merely acceptable: overpaid change stays white even when the
        // submit would go through.
        _textGiving->SetColor(IsCorrect() ? engine::Color::green : engine::Color::white);
    }
}

} // namespace Velmont::Stockvale

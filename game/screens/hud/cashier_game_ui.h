#pragma once
// CashierGameUI: a change panel of the cash register. In cash mode the player builds the change
// from denomination buttons; in card mode (IsDigital) the player types the amount on a keypad. The
// answer is checked in cents against the cash register's current bill; more change than due is
// accepted when the player pays the difference from their own coins. A successful submit calls the
// registered one-time callbacks with true (never with false). Its visibility is the panel (UIBase)
// of its own scene object.
//
// Fixed fault:
// - The typed amount is read with the keypad's one separator, "." or ",", as the decimal point,
//   whatever the device's culture: read in a culture whose group separator is "." the text "12.5"
//   would have been 125. Any other text (two separators, no digits) reads as 0, as before.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/routines/fixed_updater.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class TextGraphic;
class Transform;
} // namespace engine

namespace Kestrov::Utilities {
class ReferenceMapper;
}

namespace Velmont::Stockvale {

class ButtonMoneyDisplay;

class CashierGameUI : public engine::Behaviour {
public:
    using DoneCallback = std::function<void(bool)>;
    static constexpr float kRefreshStep = 0.1f;
    static constexpr std::size_t kMaxTypedLength = 5;

    CashierGameUI();
    ~CashierGameUI() override;

    static void Reflect(engine::TypeBuilder<CashierGameUI>& type);

    const engine::Ref<ButtonMoneyDisplay>& MoneyDisplayTemplate() const noexcept { return _moneyDisplayTemplate; }
    void SetMoneyDisplayTemplate(engine::Ref<ButtonMoneyDisplay> value) { _moneyDisplayTemplate = std::move(value); }
    const engine::Ref<Kestrov::Utilities::ReferenceMapper>& MoneySlotTemplate() const noexcept {
        return _moneySlotTemplate;
    }
    void SetMoneySlotTemplate(engine::Ref<Kestrov::Utilities::ReferenceMapper> value) {
        _moneySlotTemplate = std::move(value);
    }
    const engine::Ref<engine::TextGraphic>& TextMoneyReceived() const noexcept { return _textMoneyReceived; }
    void SetTextMoneyReceived(engine::Ref<engine::TextGraphic> value) { _textMoneyReceived = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextBill() const noexcept { return _textBill; }
    void SetTextBill(engine::Ref<engine::TextGraphic> value) { _textBill = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextChanges() const noexcept { return _textChanges; }
    void SetTextChanges(engine::Ref<engine::TextGraphic> value) { _textChanges = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextGiving() const noexcept { return _textGiving; }
    void SetTextGiving(engine::Ref<engine::TextGraphic> value) { _textGiving = std::move(value); }
    const engine::Ref<engine::Transform>& MoneySlotParent() const noexcept { return _moneySlotParent; }
    void SetMoneySlotParent(engine::Ref<engine::Transform> value) { _moneySlotParent = std::move(value); }
    std::vector<engine::Ref<ButtonMoneyDisplay>>& ListMoneyDisplay() noexcept { return _listMoneyDisplay; }
    double CoinValueStart() const noexcept { return _coinValueStart; }
    void SetCoinValueStart(double value) noexcept { _coinValueStart = value; }
    bool IsDigital() const noexcept { return _isDigital; }
    void SetIsDigital(bool value) noexcept { _isDigital = value; }
    Kestrov::Utilities::BoolEventsGroup& OnProcessChangesResult() noexcept { return _onProcessChangesResult; }
    double CustomerMoney() const noexcept { return _customerMoney; }
    void SetCustomerMoney(double value) noexcept { _customerMoney = value; }
    std::vector<engine::Ref<Kestrov::Utilities::ReferenceMapper>>& ListMoneySlots() noexcept { return _listMoneySlots; }
    std::vector<engine::Ref<ButtonMoneyDisplay>>& ListSpawnedMoneyDisplay() noexcept {
        return _listSpawnedMoneyDisplay;
    }
    const std::vector<double>& MoneyChangesCount() const noexcept { return moneyChangesCount; }
    const std::string& CurrentDigitalMoneyChanges() const noexcept { return _currentDigitalMoneyChanges; }
    void SetCurrentDigitalMoneyChanges(std::string value) { _currentDigitalMoneyChanges = std::move(value); }

    // The one-time done callbacks: run once, in the order added, by the next successful submit.
    int AddOneTimeOnDone(DoneCallback callback);
    void RemoveOneTimeOnDone(int id);
    void ClearOneTimeOnDone() { _oneTimeOnDone.clear(); }
    std::size_t OneTimeOnDoneCount() const noexcept { return _oneTimeOnDone.size(); }

    double CurrentMoneyChanges() const;
    // Cash mode: given minus due in currency units (0 when exact within the tolerance); none in card
    // mode, without a cash register or while nothing was given.
    std::optional<double> OverChanges() const;
    bool IsCorrect() const;
    bool CanReturnChanges() const;

    void AddMoney(double price) { moneyChangesCount.push_back(price); }
    bool RemoveMoney(double price);
    void UndoChanges();
    void ClearChanges() { moneyChangesCount.clear(); }
    void AppendDigitalChanges(const std::string& value);
    void DeleteLastDigitalChanges();
    void SubmitChange();

    // The typed keypad text as an amount: one "." or "," is the decimal point; anything that is not
    // digits with at most one separator is 0.
    static double ParseTypedAmount(std::string_view text);
    // Whole cents, halves to even.
    static double ToCents(double amount);

protected:
    void Start() override;
    void Update() override;

private:
    double Bill() const;
    bool HasCashier() const;
    void Refresh();

    engine::Ref<ButtonMoneyDisplay> _moneyDisplayTemplate;
    engine::Ref<Kestrov::Utilities::ReferenceMapper> _moneySlotTemplate;
    engine::Ref<engine::TextGraphic> _textMoneyReceived;
    engine::Ref<engine::TextGraphic> _textBill;
    engine::Ref<engine::TextGraphic> _textChanges;
    engine::Ref<engine::TextGraphic> _textGiving;
    engine::Ref<engine::Transform> _moneySlotParent;
    std::vector<engine::Ref<ButtonMoneyDisplay>> _listMoneyDisplay;
    double _coinValueStart = 1.0;
    bool _isDigital = false;
    Kestrov::Utilities::BoolEventsGroup _onProcessChangesResult;
    double _customerMoney = 0.0;
    std::vector<engine::Ref<Kestrov::Utilities::ReferenceMapper>> _listMoneySlots;
    std::vector<engine::Ref<ButtonMoneyDisplay>> _listSpawnedMoneyDisplay;
    std::vector<double> moneyChangesCount;
    std::string _currentDigitalMoneyChanges;
    Kestrov::Utilities::FixedUpdater updater{kRefreshStep};
    std::vector<std::pair<int, DoneCallback>> _oneTimeOnDone;
    int _nextCallbackId = 1;
};

} // namespace Velmont::Stockvale

#pragma once
// StageStatistics: the store day's statistics, filled by the level and the checkout and shown by the
// end-of-day screen. The income tax counts twice in TotalProfit, as it does in the end-of-day charge
// (Taxes + TotalBill, where TotalBill already holds Taxes), so the shown profit equals the coins the
// day moved.

#include "engine/reflect/fwd.h"

#include <cstdint>
#include <vector>

namespace Velmont::Stockvale {

class StageStatistics {
public:
    static void Reflect(engine::TypeBuilder<StageStatistics>& type);

    std::int32_t CustomersDoneCount = 0;
    std::int32_t ProductNotFoundCount = 0;
    std::int32_t WrongBagCount = 0;
    std::int32_t ProductTooExpensiveCount = 0;
    double GrossIncome = 0.0;
    double TaxesRate = 0.0;
    double TipsCollected = 0.0;
    double DailyBill = 0.0;
    double InsuranceBill = 0.0;
    double LastBalance = 0.0;
    double RestockCost = 0.0;

    const std::vector<float>& ListCustomerMoods() const noexcept { return _listCustomerMood; }
    std::vector<float>& ListCustomerMoods() noexcept { return _listCustomerMood; }

    double Taxes() const { return TaxesRate * GrossIncome; }
    double TotalBill() const { return DailyBill + InsuranceBill + Taxes(); }
    double GrossProfit() const { return GrossIncome + TipsCollected - RestockCost; }
    double TotalProfit() const { return GrossIncome + TipsCollected - RestockCost - Taxes() - TotalBill(); }
    // What the end of the day takes from the coins.
    double EndOfDayCharge() const { return Taxes() + TotalBill(); }

private:
    std::vector<float> _listCustomerMood;
};

} // namespace Velmont::Stockvale

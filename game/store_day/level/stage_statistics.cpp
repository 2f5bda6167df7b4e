/*
 * Registers the day's counters, money amounts and customer moods with the engine's reflection,
 * each under a fixed name.
 */
#include "game/store_day/level/stage_statistics.h"

#include "engine/reflect/type_builder.h"

namespace Velmont::Stockvale {

// Only stored values are listed; totals are worked out when asked. With GrossIncome 100 and
// TaxesRate 0.1, Taxes() gives 10, so changing either field needs no second update.
void StageStatistics::Reflect(engine::TypeBuilder<StageStatistics>& type) {
    type.Field("CustomersDoneCount", &StageStatistics::CustomersDoneCount)
        .Field("ProductNotFoundCount", &StageStatistics::ProductNotFoundCount)
        .Field("WrongBagCount", &StageStatistics::WrongBagCount)
        .Field("ProductTooExpensiveCount", &StageStatistics::ProductTooExpensiveCount)
        .Field("GrossIncome", &StageStatistics::GrossIncome)
        .Field("TaxesRate", &StageStatistics::TaxesRate)
        .Field("TipsCollected", &StageStatistics::TipsCollected)
        .Field("DailyBill", &StageStatistics::DailyBill)
        .Field("InsuranceBill", &StageStatistics::InsuranceBill)
        .Field("LastBalance", &StageStatistics::LastBalance)
        .Field("_listCustomerMood", &StageStatistics::_listCustomerMood)
        .Field("RestockCost", &StageStatistics::RestockCost);
}

} // namespace Velmont::Stockvale

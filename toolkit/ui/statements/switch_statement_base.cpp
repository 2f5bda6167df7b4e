/*
 * Registers the switch methods for reflection and converts float values to case indices, with a
 * defined result for values that do not fit.
 */
#include "toolkit/ui/statements/switch_statement_base.h"

#include "engine/reflect/type_builder.h"

#include <limits>

namespace Kestrov::Utilities::ProgrammingStatement {

void SwitchStatementBase::Reflect(engine::TypeBuilder<SwitchStatementBase>& type) {
    using Self = SwitchStatementBase;
    // The casts pick the overloads without a TTL; the bare name of an overloaded method would be
    // ambiguous here.
    type.Base<engine::Behaviour>()
        .Method("SwitchToIndex", static_cast<void (Self::*)(std::int32_t)>(&Self::SwitchToIndex))
        .Method("SwitchToName", static_cast<void (Self::*)(const std::string&)>(&Self::SwitchToName))
        .Method("SwitchToIndex_Floor", static_cast<void (Self::*)(float)>(&Self::SwitchToIndex_Floor))
        .Method("SwitchToIndex_Round", static_cast<void (Self::*)(float)>(&Self::SwitchToIndex_Round))
        .Method("SwitchToIndex_Ceil", static_cast<void (Self::*)(float)>(&Self::SwitchToIndex_Ceil))
        .Method("SwitchToDefault", static_cast<void (Self::*)()>(&Self::SwitchToDefault));
}

std::int32_t SwitchStatementBase::ToIndex(float value) {
    constexpr double kLowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double kAbove = 2147483648.0;
    const double v = value;
    // Casting an out-of-range float to an integer is undefined in C++, so it is tested first. The
    // negated form also catches NaN, which fails both comparisons. The upper bound is exclusive:
    // 2147483648 is one above the largest index.
    if (!(v >= kLowest && v < kAbove))
        return std::numeric_limits<std::int32_t>::min();
    // The cast drops the fraction towards zero, so 2.9 gives 2 and -0.5 gives 0.
    return static_cast<std::int32_t>(v);
}

} // namespace Kestrov::Utilities::ProgrammingStatement

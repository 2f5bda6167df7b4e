#pragma once
// The comparison a numeric value filter makes (stored as a 32-bit integer; registered as "NumberOperator").

#include "engine/reflect/enum_info.h"

namespace Kestrov::Utilities {

ENGINE_ENUM(NumberOperator, Equal = 0, NotEqual = 1, Greater = 2, GreaterOrEqual = 3, Less = 4, LessOrEqual = 5,
            RangeInclusiveMinInclusiveMax = 6)

} // namespace Kestrov::Utilities

/*
 * Lists the fields of a customer's need for the reflection system, under the names that stored
 * data uses.
 */
#include "game/core/common/customer_needs.h"

#include "engine/reflect/type_builder.h"

namespace Velmont {

void CustomerNeeds::Reflect(engine::TypeBuilder<CustomerNeeds>& type) {
    type.Field("state", &CustomerNeeds::state)
        .Field("type", &CustomerNeeds::type)
        .Field("item", &CustomerNeeds::item)
        .Field("bagType", &CustomerNeeds::bagType);
}

} // namespace Velmont

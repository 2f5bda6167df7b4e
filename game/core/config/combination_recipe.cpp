/*
 * Registers the recipe's input list and output item for reflection under their own member names.
 */
#include "game/core/config/combination_recipe.h"

#include "engine/reflect/type_builder.h"

namespace Velmont {

void CombinationRecipe::Reflect(engine::TypeBuilder<CombinationRecipe>& type) {
    type.Field("_listInputs", &CombinationRecipe::_listInputs).Field("_outputItem", &CombinationRecipe::_outputItem);
}

} // namespace Velmont

#include "engine/assets/config_asset.h"

#include "engine/reflect/type_builder.h"

namespace engine {

// No stored fields of its own: the name comes from the file.
void ConfigAsset::Reflect(TypeBuilder<ConfigAsset>& type) {
    type.Base<Object>();
}

} // namespace engine

/*
 * Forwards a lookup by engine object to ReferenceMapper's static registry and keeps no state of
 * its own.
 */
#include "foundation/scene/references_mapper_utils.h"

namespace Kestrov::Utilities::ReferencesMapperUtils {

engine::Ref<ReferenceMapper> GetReferenceMapperFrom(const engine::Ref<engine::Object>& target) {
    return ReferenceMapper::GetReferenceMapper(target);
}

} // namespace Kestrov::Utilities::ReferencesMapperUtils

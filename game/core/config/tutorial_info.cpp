/*
 * Stores a tutorial row under its serialized keys and fills in an identifier and a display name
 * where the author left them empty.
 */
#include "game/core/config/tutorial_info.h"

#include "engine/base/guid.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

namespace Velmont::Stockvale {

void TutorialInfo::Reflect(engine::TypeBuilder<TutorialInfo>& type) {
    type.Field("_name", &TutorialInfo::_name)
        .Field("_atLevel", &TutorialInfo::_atLevel)
        .Field("_listTutorialSprites", &TutorialInfo::_listTutorialSprites)
        .Field("_listTutorialObject", &TutorialInfo::_listTutorialObject)
        .Field("_guid", &TutorialInfo::_guid);
}

void TutorialInfo::Validate() {
    if (_guid.empty())
        _guid = engine::Guid::NewGuid().ToString("D");
    // A negative level leaves the name empty; a name already set is kept.
    if (_name.empty() && _atLevel >= 0)
        _name = "Tutorial Level " + std::to_string(_atLevel);
}

} // namespace Velmont::Stockvale

#include "engine/ui/ui_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.RegisterEnum<ImageType>("ImageType");
    registry.RegisterEnum<TextAnchor>("TextAnchor");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Graphic>("Graphic");
    registry.Register<Image>("Image");
    registry.Register<TextGraphic>("TextGraphic");
    registry.Register<Text>("Text");
    registry.Register<RichText>("RichText");
    registry.Register<Selectable>("Selectable");
}

} // namespace engine

/*
 * Makes the UI module's enums, value types and components known to a TypeRegistry, each under a
 * fixed name. It is a single flat list that runs once per registry: enums first, then the value
 * types used as fields, then the components by area. What a type contains is not said here;
 * Selectable, Button and InputField, for example, describe their fields in their own Reflect. A
 * new UI type needs its header included above and a line in the matching group.
 */
#include "engine/ui/ui_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/events/graphic_raycaster.h"
#include "engine/ui/events/physics2d_raycaster.h"
#include "engine/ui/graphics/cutout_mask.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/canvas_renderer.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/mask.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/aspect_ratio_fitter.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/ui/widgets/scrollbar.h"
#include "engine/ui/widgets/selectable.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/toggle.h"

namespace engine {

// UiFixture calls this after the base fixture's types and the render types.
void RegisterUiTypes(TypeRegistry& registry) {
    // The string is the name the registry gets for the type. It is written out by hand, so
    // renaming the C++ type does not change it by itself.
    registry.RegisterEnum<ImageType>("ImageType");
    registry.RegisterEnum<TextAnchor>("TextAnchor");
    registry.RegisterEnum<RenderMode>("RenderMode");
    registry.RegisterEnum<ScaleMode>("ScaleMode");
    registry.RegisterEnum<ScreenMatchMode>("ScreenMatchMode");
    registry.RegisterEnum<SelectableTransition>("SelectableTransition");
    registry.RegisterEnum<SelectionState>("SelectionState");
    registry.RegisterEnum<NavigationMode>("NavigationMode");
    registry.RegisterEnum<SliderDirection>("SliderDirection");
    registry.RegisterEnum<ScrollbarDirection>("ScrollbarDirection");
    registry.RegisterEnum<MovementType>("MovementType");
    // This enum and the next two are the types of InputField's content type, line type and
    // character validation fields.
    registry.RegisterEnum<InputContentType>("InputContentType");
    registry.RegisterEnum<InputLineType>("InputLineType");
    registry.RegisterEnum<CharacterValidation>("CharacterValidation");
    registry.RegisterEnum<GridCorner>("GridCorner");
    registry.RegisterEnum<GridAxis>("GridAxis");
    registry.RegisterEnum<GridConstraint>("GridConstraint");
    registry.RegisterEnum<FitMode>("FitMode");
    registry.RegisterEnum<AspectMode>("AspectMode");
    registry.RegisterEnum<EventTriggerType>("EventTriggerType");

    registry.Register<RectOffset>("RectOffset");
    // ColorBlock, SpriteState and AnimationTriggers are held by value in Selectable and reflected
    // as its fields, so they are listed ahead of it.
    registry.Register<ColorBlock>("ColorBlock");
    registry.Register<SpriteState>("SpriteState");
    registry.Register<AnimationTriggers>("AnimationTriggers");
    registry.Register<EventTriggerEntry>("EventTriggerEntry");

    // Components start here. In this group the general Graphic and TextGraphic stand ahead of
    // Image and Text.
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasScaler>("CanvasScaler");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Graphic>("Graphic");
    registry.Register<Image>("Image");
    registry.Register<CanvasRenderer>("CanvasRenderer");
    registry.Register<TextGraphic>("TextGraphic");
    registry.Register<Text>("Text");
    registry.Register<RichText>("RichText");
    registry.Register<Mask>("Mask");
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<CutoutMask>("CutoutMask");
    registry.Register<CutoutRaycastFilter>("CutoutRaycastFilter");

    // Selectable precedes Button and InputField, which name it as their base in Reflect. Keep a
    // base above the types that build on it.
    registry.Register<Selectable>("Selectable");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<Slider>("Slider");
    registry.Register<Scrollbar>("Scrollbar");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<InputField>("InputField");

    // The layout group runs from the general to the specific, with LayoutGroup ahead of the
    // horizontal, vertical and grid ones.
    registry.Register<LayoutGroup>("LayoutGroup");
    registry.Register<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<ContentSizeFitter>("ContentSizeFitter");
    registry.Register<AspectRatioFitter>("AspectRatioFitter");
    registry.Register<LayoutElement>("LayoutElement");

    // Event handling comes last: the system itself, the trigger component and the raycasters.
    registry.Register<EventSystem>("EventSystem");
    registry.Register<EventTrigger>("EventTrigger");
    registry.Register<GraphicRaycaster>("GraphicRaycaster");
    registry.Register<Physics2DRaycaster>("Physics2DRaycaster");
}

} // namespace engine

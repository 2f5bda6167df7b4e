/*
 * Declares the UI's class and struct names without their definitions, so that a header can use
 * pointers and references to them without including theirs; code that needs members, sizes or base
 * classes must include the defining header.
 */
#pragma once
// Forward declarations of engine/ui.

namespace engine {

class AspectRatioFitter;
class BaseEventData;
class BaseRaycaster;
class Button;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class ContentSizeFitter;
class CutoutMask;
class CutoutRaycastFilter;
class EventSystem;
class EventTrigger;
class Graphic;
class GraphicRaycaster;
class GridLayoutGroup;
class HorizontalLayoutGroup;
class Image;
class InputField;
class LayoutElement;
class LayoutGroup;
class Mask;
class Physics2DRaycaster;
class PointerEventData;
class RectMask2D;
class RichText;
class ScrollRect;
class Scrollbar;
class Selectable;
class Slider;
class Text;
class TextGraphic;
class Toggle;
class ToggleGroup;
class VerticalLayoutGroup;
struct RaycastResult;
class GUI;
class GUILayout;
struct GUIStyle;
struct GUISkin;

} // namespace engine

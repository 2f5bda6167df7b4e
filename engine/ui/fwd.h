#pragma once
// Forward declarations of engine/ui.

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class TextGraphic;
class Text;
class RichText;
class Selectable;

} // namespace engine

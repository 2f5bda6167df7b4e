#pragma once
// Building blocks of the screens' layouts in the default content, made the way scene data would
// make them: rects placed in pixels from the parent's lower-left corner, texts, buttons and toggles
// whose events call a registered method of their target, and panels (UIBase with a canvas group).

#include "engine/base/value.h"
#include "engine/math/rect.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class Object;
class SceneObject;
class Slider;
class Sprite;
class TextGraphic;
class Toggle;
class Transform;
} // namespace engine

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale::ScreenBuilder {

// A child rect at `pixels` from the parent's lower-left corner, with an image when `image`.
engine::Ref<engine::SceneObject> Area(engine::Transform& parent, const std::string& name, const engine::Rect& pixels,
                                      bool image = false);
// A call of `method` on `target`: with `argument` when it is not empty, else without one.
engine::PersistentCall Call(const engine::Ref<engine::Object>& target, std::string_view method,
                            engine::Value argument = {});
// A rect filling its parent.
engine::Ref<engine::SceneObject> Fill(engine::Transform& parent, const std::string& name, bool image = false);
// A full-screen backdrop under a screen's controls (it takes no pointer hits).
engine::Ref<engine::SceneObject> Backdrop(engine::Transform& parent, const std::string& name);
engine::Ref<engine::TextGraphic> Text(engine::Transform& parent, const std::string& name, const engine::Rect& pixels);
// A button whose click calls `method` of `target` (with `argument` when it is not empty).
engine::Ref<engine::Button> Button(engine::Transform& parent, const std::string& name, const engine::Rect& pixels,
                                   const engine::Ref<engine::Object>& target = {}, std::string_view method = {},
                                   engine::Value argument = {});
// A caption filling the button (it takes no pointer hits, so the button keeps them).
engine::Ref<engine::TextGraphic> Label(const engine::Ref<engine::Button>& button, const std::string& caption);
// The placeholder picture "sprites/art/<name>.png" of the content; unset when the content has none
// (a test's own content), so layouts build the same without it.
engine::Ref<engine::Sprite> Art(const std::string& name);
// A toggle whose change passes its value to `method` of `target`.
engine::Ref<engine::Toggle> Toggle(engine::Transform& parent, const std::string& name, const engine::Rect& pixels,
                                   const engine::Ref<engine::Object>& target = {}, std::string_view method = {});
engine::Ref<engine::Slider> Slider(engine::Transform& parent, const std::string& name, const engine::Rect& pixels);
// A text line showing a data display's value (a DataDisplayBase kind), `format` around it.
template <class Display>
engine::Ref<Display> ValueLine(engine::Transform& parent, const std::string& name, const engine::Rect& pixels,
                               const std::string& format) {
    const engine::Ref<engine::TextGraphic> text = Text(parent, name, pixels);
    const engine::Ref<Display> display = text->sceneObject().template AddComponent<Display>();
    display->SetText(text->sceneObject().template GetComponent<engine::Text>());
    display->DisplayFormat().SetDefaultText(format);
    return display;
}
// A panel on the object: a canvas group and a UIBase setting its alpha, shown or hidden from the start.
engine::Ref<UIBase> Panel(const engine::Ref<engine::SceneObject>& object, bool shown);

} // namespace Velmont::Stockvale::ScreenBuilder

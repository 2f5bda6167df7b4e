#pragma once
// ObjectWithLocalizedString<T>: a StringWithLocalization that writes its looked-up text into a text
// component of type T, with one subclass per kind of text component.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/ui/string_with_localization.h"

#include <string>
#include <utility>

namespace engine {
class Text;
class RichText;
} // namespace engine

namespace Velmont {

template <class T>
class ObjectWithLocalizedString : public StringWithLocalization {
public:
    const engine::Ref<T>& TextObject() const noexcept { return _textObject; }
    void SetTextObject(engine::Ref<T> value) { _textObject = std::move(value); }

    // With a text component: waits for the lookup, then writes its result (also an empty one) when
    // the component still exists.
    virtual void ApplyStringToText() {
        if (!_textObject.IsAlive())
            return;
        WhenLookedUp([this](const std::string& text) {
            if (_textObject.IsAlive())
                SetTextToComponent(text);
        });
    }
    virtual void SetTextToComponent(const std::string& text) = 0;

protected:
    ObjectWithLocalizedString() = default;

    template <class Self>
    static void ReflectTextObject(engine::TypeBuilder<Self>& type);

    engine::Ref<T> _textObject;
};

class TextWithLocalizedString : public ObjectWithLocalizedString<engine::Text> {
public:
    static void Reflect(engine::TypeBuilder<TextWithLocalizedString>& type);
    void SetTextToComponent(const std::string& text) override;
};

class RichTextWithLocalizedString : public ObjectWithLocalizedString<engine::RichText> {
public:
    static void Reflect(engine::TypeBuilder<RichTextWithLocalizedString>& type);
    void SetTextToComponent(const std::string& text) override;
};

} // namespace Velmont

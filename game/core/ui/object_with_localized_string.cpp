/*
 * Writes localisable text into a plain or a rich text component. Both types reflect their
 * component reference through one shared template and differ in the component type that
 * SetTextToComponent writes to.
 */
#include "game/core/ui/object_with_localized_string.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/graphics/text.h"

namespace Velmont {

template <class T>
template <class Self>
void ObjectWithLocalizedString<T>::ReflectTextObject(engine::TypeBuilder<Self>& type) {
    // The extra "template" keyword is needed because the builder's type depends on Self; without
    // it the "<" would be parsed as less-than.
    type.template Base<StringWithLocalization>().Field("_textObject", &ObjectWithLocalizedString::_textObject);
}

void TextWithLocalizedString::Reflect(engine::TypeBuilder<TextWithLocalizedString>& type) {
    ReflectTextObject(type);
}

void TextWithLocalizedString::SetTextToComponent(const std::string& text) {
    // With no live component the text is dropped silently.
    if (engine::Text* component = _textObject.TryGet())
        component->SetText(text);
}

void RichTextWithLocalizedString::Reflect(engine::TypeBuilder<RichTextWithLocalizedString>& type) {
    ReflectTextObject(type);
}

void RichTextWithLocalizedString::SetTextToComponent(const std::string& text) {
    if (engine::RichText* component = _textObject.TryGet())
        component->SetText(text);
}

} // namespace Velmont

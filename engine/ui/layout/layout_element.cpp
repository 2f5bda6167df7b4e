/*
 * Registers every stored field of LayoutElement with the reflection builder, on top of what
 * Behaviour registers, and defines its constructor and destructor out of line.
 */
#include "engine/ui/layout/layout_element.h"

#include "engine/reflect/type_builder.h"

namespace engine {

LayoutElement::LayoutElement() = default;
LayoutElement::~LayoutElement() = default;

// Each name is a string kept in step with its member by hand, so a field added or renamed in the
// class needs a change here too.
void LayoutElement::Reflect(TypeBuilder<LayoutElement>& type) {
    type.Base<Behaviour>()
        .Field("_ignoreLayout", &LayoutElement::_ignoreLayout)
        .Field("_minWidth", &LayoutElement::_minWidth)
        .Field("_minHeight", &LayoutElement::_minHeight)
        .Field("_preferredWidth", &LayoutElement::_preferredWidth)
        .Field("_preferredHeight", &LayoutElement::_preferredHeight)
        .Field("_flexibleWidth", &LayoutElement::_flexibleWidth)
        .Field("_flexibleHeight", &LayoutElement::_flexibleHeight)
        .Field("_layoutPriority", &LayoutElement::_layoutPriority);
}

} // namespace engine

/*
 * Keeps hand-set sizes as plain fields that the layout code reads through the ILayoutElement
 * getters. The setters store and do nothing else, so a change takes effect at the next layout
 * pass, which recomputes the whole subtree.
 */
#pragma once
// LayoutElement: sizes a scene gives one object by hand, over what its other elements say
// (priority 1 by default). -1 means unset; ignoreLayout takes the object out of its parent's group.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/layout/layout_interfaces.h"

namespace engine {

class LayoutElement : public Behaviour, public ILayoutElement {
public:
    LayoutElement();
    ~LayoutElement() override;

    static void Reflect(TypeBuilder<LayoutElement>& type);

    bool ignoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool value) { _ignoreLayout = value; }
    // Both callbacks are empty because nothing depends on children or on the other axis: the
    // getters are as valid before a pass as after it.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return _minWidth; }
    // No setter clamps its value, so passing a negative size puts that size back to unset.
    void SetMinWidth(float value) { _minWidth = value; }
    float preferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float value) { _preferredWidth = value; }
    float flexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float value) { _flexibleWidth = value; }
    float minHeight() const override { return _minHeight; }
    void SetMinHeight(float value) { _minHeight = value; }
    float preferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float value) { _preferredHeight = value; }
    float flexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float value) { _flexibleHeight = value; }
    int layoutPriority() const override { return _layoutPriority; }
    void SetLayoutPriority(int value) { _layoutPriority = value; }

private:
    bool _ignoreLayout = false;
    // 0 is a real opinion and differs from -1: at priority 1 a 0 here outranks the size a
    // LayoutGroup (priority 0) reports on the same object.
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
    int _layoutPriority = 1;
};

} // namespace engine

#pragma once
// HorizontalLayoutGroup and VerticalLayoutGroup: children in one row or one column, on their shared
// base.
//
// Along the group's axis the children follow one another `spacing` apart: each gets a size between
// its minimum and its preferred size (lerped by how much of the difference fits), plus a share of
// the space that is still left in proportion to its flexible size. Children with no flexible size
// and space to spare are aligned as one block by childAlignment. Across the axis each child fills
// the inner size, clamped between its minimum and (when not flexible) its preferred size, aligned by
// childAlignment. childForceExpand counts every child as flexible (at least 1); without
// childControlSize the group keeps a child's own size (its sizeDelta) and only moves it.

#include "engine/reflect/fwd.h"
#include "engine/ui/layout/layout_group.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    ~HorizontalOrVerticalLayoutGroup() override;

    static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type);

    float spacing() const noexcept { return _spacing; }
    void SetSpacing(float value) { _spacing = value; }
    bool childForceExpandWidth() const noexcept { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { _childForceExpandWidth = value; }
    bool childForceExpandHeight() const noexcept { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { _childForceExpandHeight = value; }
    bool childControlWidth() const noexcept { return _childControlWidth; }
    void SetChildControlWidth(bool value) { _childControlWidth = value; }
    bool childControlHeight() const noexcept { return _childControlHeight; }
    void SetChildControlHeight(bool value) { _childControlHeight = value; }
    bool reverseArrangement() const noexcept { return _reverseArrangement; }
    void SetReverseArrangement(bool value) { _reverseArrangement = value; }

protected:
    HorizontalOrVerticalLayoutGroup();

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct ChildSizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand) const;

    float _spacing = 0.0f;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _reverseArrangement = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup();
    ~HorizontalLayoutGroup() override;
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& type);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup();
    ~VerticalLayoutGroup() override;
    static void Reflect(TypeBuilder<VerticalLayoutGroup>& type);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

} // namespace engine

#pragma once
// The layout roles: an ILayoutElement tells its minimum, preferred and flexible sizes; an
// ILayoutController sets sizes and positions. Controllers that set their own rect (fitters) are
// ILayoutSelfControllers and run before the controllers of children (layout groups) on the same object.
//
// The layout pass (LayoutRebuilder) computes, for each root: the horizontal inputs of every element,
// children before parents; the horizontal sizes, parents before children; then the same for the
// vertical axis, so heights may depend on widths (a grid's row count on its width).

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    // Values below 0 mean "no opinion".
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    // Among the elements of one object, the highest priority speaks (ties: the largest value).
    virtual int layoutPriority() const = 0;
    // Takes the object out of its parent's layout group (LayoutElement::ignoreLayout).
    virtual bool ignoreLayout() const { return false; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutSelfController : public ILayoutController {};
class ILayoutGroup : public ILayoutController {};

} // namespace engine

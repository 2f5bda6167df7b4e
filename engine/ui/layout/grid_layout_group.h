#pragma once
// GridLayoutGroup: children in cells of one size, filled row by row (or column by column) from the
// start corner. The number of columns comes from the constraint: a fixed column count, a fixed row
// count, or (flexible) as many as fit the group's width. Every child gets the cell size.

#include "engine/math/vector2.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/ui/layout/layout_group.h"

namespace engine {

ENGINE_ENUM(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight)
ENGINE_ENUM(GridAxis, Horizontal, Vertical)
ENGINE_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

class GridLayoutGroup : public LayoutGroup {
public:
    GridLayoutGroup();
    ~GridLayoutGroup() override;

    static void Reflect(TypeBuilder<GridLayoutGroup>& type);

    GridCorner startCorner() const noexcept { return _startCorner; }
    void SetStartCorner(GridCorner value) { _startCorner = value; }
    GridAxis startAxis() const noexcept { return _startAxis; }
    void SetStartAxis(GridAxis value) { _startAxis = value; }
    Vector2 cellSize() const noexcept { return _cellSize; }
    void SetCellSize(const Vector2& value) { _cellSize = value; }
    Vector2 spacing() const noexcept { return _spacing; }
    void SetSpacing(const Vector2& value) { _spacing = value; }
    GridConstraint constraint() const noexcept { return _constraint; }
    void SetConstraint(GridConstraint value) { _constraint = value; }
    int constraintCount() const noexcept { return _constraintCount; }
    // ArgumentOutOfRangeError("value") below 1.
    void SetConstraintCount(int value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    int CellsThatFit(int axis) const;

    GridCorner _startCorner = GridCorner::UpperLeft;
    GridAxis _startAxis = GridAxis::Horizontal;
    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing;
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

} // namespace engine

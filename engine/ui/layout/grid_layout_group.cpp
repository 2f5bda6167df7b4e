/*
 * Places children in a grid of equal cells. The two Calculate steps turn the child count and the
 * constraint into size requests for the group, and the two Set steps then size and place the
 * children. A flexible grid reads the group's current width to count its columns, so that width
 * must be settled before the vertical steps run. Final positions on both axes are written in
 * SetLayoutVertical.
 */
#include "engine/ui/layout/grid_layout_group.h"

#include "engine/base/error.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Number of groups of at most per items that hold count items, rounded up: 7 items in threes give
// (7 + 2) / 3 = 3. A per of zero or less gives 0 instead of a division by zero.
int CeilDiv(int count, int per) {
    return per <= 0 ? 0 : (count + per - 1) / per;
}
} // namespace

GridLayoutGroup::GridLayoutGroup() = default;
GridLayoutGroup::~GridLayoutGroup() = default;

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("_startCorner", &GridLayoutGroup::_startCorner)
        .Field("_startAxis", &GridLayoutGroup::_startAxis)
        .Field("_cellSize", &GridLayoutGroup::_cellSize)
        .Field("_spacing", &GridLayoutGroup::_spacing)
        .Field("_constraint", &GridLayoutGroup::_constraint)
        .Field("_constraintCount", &GridLayoutGroup::_constraintCount);
}

// The count is used as a divisor and as a number of lines, so it has to be at least 1.
void GridLayoutGroup::SetConstraintCount(int value) {
    if (value < 1)
        throw ArgumentOutOfRangeError("value");
    _constraintCount = value;
}

int GridLayoutGroup::CellsThatFit(int axis) const {
    const float step = _cellSize[axis] + _spacing[axis];
    if (step <= 0.0f)
        return INT_MAX;
    const float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
    const float size = rectTransform().rect().size()[axis];
    // The small slack keeps an exact fit from losing a cell to rounding.
    const float fit = std::floor((size - padding + _spacing[axis] + 0.001f) / step);
    // A group smaller than one cell still gets one. The upper test comes before the cast because
    // converting a float beyond the int range is undefined.
    return std::max(1, fit >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(fit));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base step runs before rectChildren() is read.
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    int minColumns = 1;
    int preferredColumns = 1;
    if (_constraint == GridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == GridConstraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, _constraintCount);
    } else {
        // Prefers a roughly square grid while the minimum stays at one column: 10 children give a
        // root of about 3.16, so 4 columns are preferred.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    }
    const float padding = static_cast<float>(this->padding().horizontal());
    const float step = _cellSize.x + _spacing.x;
    // Each column brings a cell and a spacing, and the spacing after the last one is taken off.
    // With cells of 100, spacing 10 and no padding, 4 columns ask for 440 - 10 = 430.
    SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - _spacing.x,
                          padding + step * static_cast<float>(preferredColumns) - _spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int rows = 1;
    if (_constraint == GridConstraint::FixedColumnCount) {
        rows = CeilDiv(count, _constraintCount);
    } else if (_constraint == GridConstraint::FixedRowCount) {
        rows = _constraintCount;
    } else {
        // This depends on the group's actual width, not on the preferred column count: 7 children
        // in a width that fits 3 columns need 3 rows.
        rows = CeilDiv(count, CellsThatFit(0));
    }
    const float space =
        static_cast<float>(padding().vertical()) + (_cellSize.y + _spacing.y) * static_cast<float>(rows) - _spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Sizes first: every cell is cellSize; positions need both axes' counts, so they wait for the
    // vertical step.
    for (RectTransform* child : rectChildren()) {
        // Only the width set here lasts. The position 0 is replaced in SetLayoutVertical, which
        // also sets the height.
        SetChildAlongAxis(*child, 0, 0.0f, _cellSize.x);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    const std::vector<RectTransform*>& children = rectChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0)
        return;
    int columns = 1;
    int rows = 1;
    if (_constraint == GridConstraint::FixedColumnCount) {
        columns = _constraintCount;
        rows = std::max(1, CeilDiv(count, columns));
    } else if (_constraint == GridConstraint::FixedRowCount) {
        rows = _constraintCount;
        columns = std::max(1, CeilDiv(count, rows));
    } else {
        columns = CellsThatFit(0);
        rows = CellsThatFit(1);
    }
    // perLine is how many children are placed along the start axis before the next line begins.
    // The used counts describe the block that gets aligned, so with 5 fixed columns and 2 children
    // filled by rows, only 2 columns count and alignment leaves no room for empty cells.
    int perLine = 0;
    int usedColumns = 0;
    int usedRows = 0;
    if (_startAxis == GridAxis::Horizontal) {
        perLine = columns;
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
    } else {
        perLine = rows;
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
    }
    // Spacing lies only between cells, so 3 columns of 100 with spacing 10 need 320. Padding is
    // not included.
    const Vector2 required(static_cast<float>(usedColumns) * _cellSize.x +
                               static_cast<float>(usedColumns - 1) * _spacing.x,
                           static_cast<float>(usedRows) * _cellSize.y + static_cast<float>(usedRows - 1) * _spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    const int corner = static_cast<int>(_startCorner);
    for (int i = 0; i < count; ++i) {
        // Filling by rows with 3 per line, child 5 gets x = 5 % 3 = 2 and y = 5 / 3 = 1. Filling
        // by columns swaps the two.
        int x = _startAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int y = _startAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        // Relies on the order of GridCorner: the odd values are the right corners, and the values
        // 2 and 3 are the lower ones. Starting at the upper right with 3 used columns turns x = 2
        // into 0. Reordering the enum would break both tests.
        if (corner % 2 == 1)
            x = usedColumns - 1 - x;
        if (corner / 2 == 1)
            y = usedRows - 1 - y;
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(x), _cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(y), _cellSize.y);
    }
}

} // namespace engine

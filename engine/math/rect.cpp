/*
 * Holds the rectangle tests that must cope with negative sizes, the conversion between points and
 * normalised coordinates, and the text form. Both ToString overloads go through FormatValue with
 * the invariant culture.
 */
#include "engine/math/rect.h"

#include "engine/base/culture.h"
#include "engine/base/number_format.h"
#include "engine/math/mathf.h"

namespace engine {
namespace {

// Works on a copy, so the caller's rectangle keeps its negative size. {15, 15, -10, -10} becomes
// {5, 5, 10, 10}.
Rect OrderMinMax(Rect rect) {
    if (rect.xMin() > rect.xMax()) {
        // Saved first because SetXMin overwrites x. With x = 15 and width = -10, SetXMin(5) leaves
        // width 0, then SetXMax(15) makes it 10.
        const float temp = rect.xMin();
        rect.SetXMin(rect.xMax());
        rect.SetXMax(temp);
    }
    if (rect.yMin() > rect.yMax()) {
        const float temp = rect.yMin();
        rect.SetYMin(rect.yMax());
        rect.SetYMax(temp);
    }
    return rect;
}

} // namespace

bool Rect::Contains(const Vector3& point, bool allowInverse) const {
    if (!allowInverse) {
        return Contains(point);
    }
    // Each axis chooses its range by the sign of its own size, so a rectangle may be inverted on
    // one axis only. The edge at x or y is included in both cases and the opposite edge is
    // excluded.
    const bool xAxis = (width < 0.0f && point.x <= xMin() && point.x > xMax()) ||
                       (width >= 0.0f && point.x >= xMin() && point.x < xMax());
    const bool yAxis = (height < 0.0f && point.y <= yMin() && point.y > yMax()) ||
                       (height >= 0.0f && point.y >= yMin() && point.y < yMax());
    return xAxis && yAxis;
}

bool Rect::Overlaps(const Rect& other) const {
    // Without reordering, a negative size puts xMax below xMin, so an overlapping inverted
    // rectangle can be reported as separate.
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) {
        return Overlaps(other);
    }
    return OrderMinMax(*this).Overlaps(OrderMinMax(other));
}

Vector2 Rect::NormalizedToPoint(const Rect& rectangle, const Vector2& normalizedRectCoordinates) {
    return {Mathf::Lerp(rectangle.x, rectangle.xMax(), normalizedRectCoordinates.x),
            Mathf::Lerp(rectangle.y, rectangle.yMax(), normalizedRectCoordinates.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rectangle, const Vector2& point) {
    return {Mathf::InverseLerp(rectangle.x, rectangle.xMax(), point.x),
            Mathf::InverseLerp(rectangle.y, rectangle.yMax(), point.y)};
}

std::string Rect::ToString() const {
    return FormatValue(*this, {}, Culture::Invariant());
}

std::string Rect::ToString(std::string_view format) const {
    return FormatValue(*this, format, Culture::Invariant());
}

std::string FormatValue(const Rect& value, std::string_view format, const Culture& culture) {
    // An empty format means two decimals; the chosen format applies to all four numbers.
    const std::string_view used = format.empty() ? std::string_view("F2") : format;
    std::string out = "(x:";
    AppendNumber(out, value.x, used, culture);
    out += ", y:";
    AppendNumber(out, value.y, used, culture);
    out += ", width:";
    AppendNumber(out, value.width, used, culture);
    out += ", height:";
    AppendNumber(out, value.height, used, culture);
    out += ")";
    return out;
}

} // namespace engine

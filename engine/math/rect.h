#pragma once
// Rect: an axis-aligned rectangle given by its position (x, y) and size (width, height). See fwd.h for the
// module-wide choices.
//
// Choices:
// - Contains(point) includes the min edges and excludes the max edges, as the original; with allowInverse a
//   rectangle of negative width or height tests the mirrored range (the max edge included, the min edge excluded).
// - Overlaps is strict on every edge: rectangles that only touch do not overlap.
// - == is exact, as the original's.
// - The setters of the derived edges keep the opposite edge where it is (SetXMin moves x and changes width).

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <string>
#include <string_view>

namespace engine {

class Culture;

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static const Rect zero;

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr void Set(float newX, float newY, float newWidth, float newHeight) {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    constexpr void SetXMin(float value) {
        const float oldXMax = xMax();
        x = value;
        width = oldXMax - x;
    }
    constexpr void SetYMin(float value) {
        const float oldYMax = yMax();
        y = value;
        height = oldYMax - y;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetPosition(const Vector2& value) {
        x = value.x;
        y = value.y;
    }
    constexpr void SetSize(const Vector2& value) {
        width = value.x;
        height = value.y;
    }
    constexpr void SetCenter(const Vector2& value) {
        x = value.x - width / 2.0f;
        y = value.y - height / 2.0f;
    }
    constexpr void SetMin(const Vector2& value) {
        SetXMin(value.x);
        SetYMin(value.y);
    }
    constexpr void SetMax(const Vector2& value) {
        SetXMax(value.x);
        SetYMax(value.y);
    }

    // [xMin, xMax) x [yMin, yMax).
    constexpr bool Contains(const Vector2& point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // z is ignored.
    constexpr bool Contains(const Vector3& point) const { return Contains(Vector2{point.x, point.y}); }
    bool Contains(const Vector3& point, bool allowInverse) const;
    bool Overlaps(const Rect& other) const;
    // With allowInverse, rectangles of negative size are first turned the right way round.
    bool Overlaps(const Rect& other, bool allowInverse) const;
    constexpr bool ExactlyEquals(const Rect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }

    // "(x:0.00, y:0.00, width:1.00, height:1.00)", invariant culture.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    // The point at normalised coordinates (0..1, clamped) inside the rectangle.
    static Vector2 NormalizedToPoint(const Rect& rectangle, const Vector2& normalizedRectCoordinates);
    // The normalised coordinates (clamped to 0..1) of the point; 0 on an axis of zero size.
    static Vector2 PointToNormalized(const Rect& rectangle, const Vector2& point);
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.ExactlyEquals(b);
}

std::string FormatValue(const Rect& value, std::string_view format, const Culture& culture);

} // namespace engine

/*
 * Enforces the size limits of textures and guards access to their optional pixels. The size is
 * fixed by the constructor, so the buffer is either empty or exactly width * height * 4 bytes, and
 * GetPixel32 relies on that.
 */
#include "engine/assets/texture.h"

#include "engine/assets/picture_file.h"
#include "engine/base/error.h"

#include <utility>

namespace engine {

Texture::Texture(std::string name, int width, int height) : Object(std::move(name)), _width(width), _height(height) {
    if (width < 1 || width > PictureData::kMaxSide)
        throw ArgumentOutOfRangeError("width");
    if (height < 1 || height > PictureData::kMaxSide)
        throw ArgumentOutOfRangeError("height");
}

Texture2D::Texture2D(int width, int height, std::string name) : Texture(std::move(name), width, height) {}

void Texture2D::SetPixelData(std::vector<std::uint8_t> rgba) {
    const std::size_t expected = static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 4;
    // An empty vector is accepted as the way to drop the pixels. A refused one leaves the old data
    // in place.
    if (!rgba.empty() && rgba.size() != expected)
        throw ArgumentError("The pixel data must hold width * height * 4 bytes.", "rgba");
    _rgba = std::move(rgba);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (x < 0 || x >= width())
        throw ArgumentOutOfRangeError("x");
    if (y < 0 || y >= height())
        throw ArgumentOutOfRangeError("y");
    if (_rgba.empty())
        return {};
    // Four bytes per pixel, row by row: in a texture 4 wide, x 1 and y 2 give (2 * 4 + 1) * 4 =
    // 36.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)) * 4;
    return {_rgba[i], _rgba[i + 1], _rgba[i + 2], _rgba[i + 3]};
}

} // namespace engine

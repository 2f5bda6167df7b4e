#pragma once
// Textures as engine assets. Texture is the base that render targets will share; Texture2D is a
// picture with optional RGBA8 pixel data (a headless content set may give a size only).
//
// Pixel data is stored bottom row first, as the original's GetPixels32 gives it; GetPixel32's y
// counts from the bottom.

#include "engine/math/color.h"
#include "engine/scene/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture : public Object {
public:
    int width() const noexcept { return _width; }
    int height() const noexcept { return _height; }

protected:
    // ArgumentOutOfRangeError("width"/"height") unless 1..16384.
    Texture(std::string name, int width, int height);

private:
    int _width;
    int _height;
};

class Texture2D : public Texture {
public:
    Texture2D(int width, int height, std::string name = {});

    bool HasPixelData() const noexcept { return !_rgba.empty(); }
    // width * height * 4 bytes, bottom row first; empty without data.
    const std::vector<std::uint8_t>& pixelData() const noexcept { return _rgba; }
    // ArgumentError("rgba") unless it holds width * height * 4 bytes (or is empty, to drop the data).
    void SetPixelData(std::vector<std::uint8_t> rgba);
    // ArgumentOutOfRangeError("x"/"y") outside the texture; clear without pixel data.
    Color32 GetPixel32(int x, int y) const;

private:
    std::vector<std::uint8_t> _rgba;
};

} // namespace engine

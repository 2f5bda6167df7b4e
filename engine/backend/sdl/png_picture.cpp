/*
 * Converts between PNG data and PictureData with SDL_image. Both directions pass through an SDL
 * surface in RGBA32, whose bytes run R, G, B, A on any machine. SDL objects are released by hand,
 * so each one is freed before the throw that follows it.
 */
#include "engine/backend/sdl/png_picture.h"

#include "engine/base/error.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

namespace engine {

PictureData DecodePng(std::string_view bytes) {
    // Reads the caller's bytes in place. SDL refuses a size of zero, so empty input ends in the
    // FormatError below.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr)
        throw FormatError(std::string("PNG: ") + SDL_GetError());
    SDL_Surface* loaded = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    if (loaded == nullptr)
        throw FormatError(std::string("PNG: ") + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr)
        throw FormatError(std::string("PNG: ") + SDL_GetError());
    PictureData picture;
    if (rgba->w > PictureData::kMaxSide || rgba->h > PictureData::kMaxSide) {
        SDL_FreeSurface(rgba);
        throw FormatError("PNG: a side is larger than " + std::to_string(PictureData::kMaxSide));
    }
    picture.width = rgba->w;
    picture.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    picture.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    // Copies row by row because a surface's pitch may be wider than its pixels, while the
    // picture's rows are packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture.rgba.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

void InstallPngDecoder() noexcept {
    // Registers a plain function, so no object has to stay alive for it.
    SetPngDecoder(&DecodePng);
}

void WritePng(const std::filesystem::path& path, const PictureData& picture) {
    // The surface borrows the picture's pixels, so rgba must hold width * height * 4 bytes and
    // outlive it. Saving only reads them, which is why the const_cast is acceptable, and freeing
    // the surface leaves them alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        throw InvalidOperationError(std::string("Cannot make the picture to write: ") + SDL_GetError());
    const int result = IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
    if (result != 0)
        throw InvalidOperationError("Cannot write " + path.string() + ": " + IMG_GetError());
}

} // namespace engine

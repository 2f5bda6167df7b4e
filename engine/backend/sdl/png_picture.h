#pragma once
// PNG pictures through SDL2_image: the decoder engine/assets uses for ".png" content, and the writer
// of screenshots. Decoding needs no window and no SDL_Init, so headless runs install it too.

#include "engine/assets/picture_file.h"

#include <filesystem>
#include <string_view>

namespace engine {

// FormatError with SDL2_image's reason when the bytes are not a PNG it can read.
PictureData DecodePng(std::string_view bytes);
// Installs DecodePng as the PNG decoder of engine/assets.
void InstallPngDecoder() noexcept;
// Writes RGBA8 pixels (top row first) as a PNG file; InvalidOperationError when it cannot.
void WritePng(const std::filesystem::path& path, const PictureData& picture);

} // namespace engine

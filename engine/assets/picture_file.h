#pragma once
// Reading and writing the picture files of the headless content: binary PPM ("P6", RGB) and PAM
// ("P7", RGB or RGB_ALPHA), 8 bits per channel (maxval 255). Both are a few lines of header over raw
// pixels, so generated content needs no image library. PNG is read by a decoder the program installs
// (SetPngDecoder: the SDL2_image one of engine/backend/sdl), so this library needs no image library;
// the decoder is a stateless function installed once at start-up and kept for the run.
//
// Rows are stored top row first, as in the files. Decoding checks every header field and the pixel
// byte count before it allocates, and throws FormatError with a message that says what is wrong.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PictureData {
    static constexpr int kMaxSide = 16384;

    int width = 0;
    int height = 0;
    // RGBA8, width * height * 4 bytes, top row first.
    std::vector<std::uint8_t> rgba;
};

using PictureDecoder = PictureData (*)(std::string_view bytes);

// PNG (with the installed decoder; FormatError without one), PPM or PAM.
PictureData DecodePicture(std::string_view bytes);
void SetPngDecoder(PictureDecoder decoder) noexcept;
bool HasPngDecoder() noexcept;
// PAM "P7" with TUPLTYPE RGB_ALPHA. ArgumentOutOfRangeError for a side outside 1..16384;
// ArgumentError("rgba") when the pixel data is not width * height * 4 bytes.
std::string EncodePam(int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace engine

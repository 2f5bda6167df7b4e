/*
 * Checks the picture codec from outside, through DecodePicture and EncodePam only. Small files
 * built in memory are decoded and compared byte for byte, malformed ones must throw FormatError,
 * and an encoded picture must decode to the pixels it was made from.
 */
#include "engine/assets/picture_file.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// Builds the pixel bytes from numbers, because a plain string literal converted to std::string
// would end at the first zero byte.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

TEST(PictureFileTest, DecodesPpmAndPamToRgbaTopRowFirst) {
    struct Case {
        const char* name;
        std::string file;
        int width;
        int height;
        std::vector<std::uint8_t> rgba;
    };
    // The three-channel cases expect an added alpha of 255, while the RGB_ALPHA case expects its
    // own alpha values, 4 and 0, unchanged.
    const Case cases[] = {
        {"P6 with a comment",
         "P6\n# made by hand\n2 1\n255\n" + Bytes({255, 0, 0, 0, 128, 255}),
         2,
         1,
         {255, 0, 0, 255, 0, 128, 255, 255}},
        {"P7 RGB_ALPHA",
         "P7\nWIDTH 1\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" +
             Bytes({1, 2, 3, 4, 250, 251, 252, 0}),
         1,
         2,
         {1, 2, 3, 4, 250, 251, 252, 0}},
        {"P7 RGB",
         "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n" + Bytes({10, 20, 30}),
         1,
         1,
         {10, 20, 30, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureData picture = DecodePicture(c.file);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.rgba, c.rgba);
    }
}

TEST(PictureFileTest, RejectsBadFilesWithAFormatError) {
    // The 16385 case carries no pixels, yet fails on its size, which is checked before the byte
    // count. In the case without ENDHDR, the four zero bytes are read as a header key and refused
    // as unknown.
    const std::string cases[] = {
        "",
        "P5\n1 1\n255\n" + Bytes({0}),                                          // grey PGM
        "P6\n2 2\n255\n" + Bytes({0, 0, 0}),                                    // pixel data too short
        "P6\n1 1\n65535\n" + Bytes({0, 0, 0, 0, 0, 0}),                         // 16-bit
        "P6\n0 1\n255\n",                                                       // empty picture
        "P6\n16385 1\n255\n",                                                   // too wide
        "P6\n1 x\n255\n" + Bytes({0, 0, 0}),                                    // not a number
        "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\n" + Bytes({0, 0, 0, 0}),   // no ENDHDR
        "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 2\nMAXVAL 255\nENDHDR\n" + Bytes({0, 0}), // grey with alpha
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file.substr(0, 12));
        EXPECT_THROW(DecodePicture(file), FormatError);
    }
}

TEST(PictureFileTest, EncodedPamReadsBack) {
    const std::vector<std::uint8_t> rgba = {9, 8, 7, 6, 5, 4, 3, 2};
    const PictureData picture = DecodePicture(EncodePam(2, 1, rgba));
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(picture.rgba, rgba);
    // A 2 by 2 picture needs 16 bytes and rgba holds 8, so the encoder refuses it.
    EXPECT_THROW(EncodePam(2, 2, rgba), ArgumentError);
}

} // namespace
} // namespace engine

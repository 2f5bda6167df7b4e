/*
 * Checks the PNG writer and decoder against each other, against broken bytes and against the
 * pictures of the content folder. The installed decoder is state shared between tests, so the
 * fixture sets it back to null after each one; the round-trip test depends on starting without a
 * decoder.
 */
#include "engine/assets/picture_file.h"
#include "engine/backend/sdl/png_picture.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#ifndef TILLSTORM_CONTENT_FOLDER
#error "TILLSTORM_CONTENT_FOLDER must name content/"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing picture shows up as a decoding
// failure in the test that reads it.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class PngPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string, and that same
        // string then holds the folder's real name.
        std::string pattern = (fs::temp_directory_path() / "tillstorm-png-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override {
        SetPngDecoder(nullptr);
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    fs::path _folder;
};

TEST_F(PngPictureTest, WrittenPicturesReadBackThroughTheInstalledDecoder) {
    // 2 x 2, top row first: opaque red, half-transparent green; blue, clear.
    const PictureData picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 0, 0, 0, 0}};
    WritePng(_folder / "p.png", picture);
    const std::string bytes = ReadAll(_folder / "p.png");

    EXPECT_THROW(DecodePicture(bytes), FormatError); // no decoder installed yet
    InstallPngDecoder();
    const PictureData back = DecodePicture(bytes);
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.height, 2);
    // Compared byte for byte, so a decoder that premultiplied alpha would fail: the green of 255
    // at alpha 128 would come back as 128.
    EXPECT_EQ(back.rgba, picture.rgba);
}

TEST_F(PngPictureTest, BrokenPngIsAFormatError) {
    const std::string truncated = std::string("\x89PNG\r\n\x1a\n", 8) + "\0\0\0\rIHDR";
    EXPECT_THROW(DecodePng(truncated), FormatError);
    EXPECT_THROW(DecodePng("not a picture"), FormatError);
}

TEST_F(PngPictureTest, EveryPlaceholderPictureDecodes) {
    int count = 0;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(TILLSTORM_CONTENT_FOLDER) / "sprites/art")) {
        SCOPED_TRACE(entry.path().string());
        const PictureData picture = DecodePng(ReadAll(entry.path()));
        EXPECT_GT(picture.width, 0);
        EXPECT_EQ(picture.rgba.size(), static_cast<std::size_t>(picture.width) * picture.height * 4);
        // Drawn with the art's dark outline colour (30, 30, 36).
        bool outlined = false;
        // The bound i + 3 keeps the four reads inside the array, and the scan stops at the first
        // matching pixel.
        for (std::size_t i = 0; i + 3 < picture.rgba.size() && !outlined; i += 4)
            outlined = picture.rgba[i] == 30 && picture.rgba[i + 1] == 30 && picture.rgba[i + 2] == 36 &&
                       picture.rgba[i + 3] == 255;
        EXPECT_TRUE(outlined);
        ++count;
    }
    // Without a minimum count, an empty folder would pass with nothing checked.
    EXPECT_GE(count, 30);
}

} // namespace
} // namespace engine

// The game in its desktop window, as a player starts it (tillstorm --desktop), driven by the window's
// test hook: a script pushes mouse events into SDL's own event queue and saves screenshots, which
// this test reads back and checks. The screenshots stay in the build folder for people to look at.
// Needs a display: without one (CI outside xvfb-run) it skips, saying so.

#include "engine/backend/sdl/png_picture.h"
#include "game/store_day/station/checkout_station.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#ifndef TILLSTORM_PROGRAM
#error "TILLSTORM_PROGRAM must name the built game"
#endif
#ifndef TILLSTORM_SCREENSHOT_FOLDER
#error "TILLSTORM_SCREENSHOT_FOLDER must name the build folder's screenshot folder"
#endif

namespace {

namespace fs = std::filesystem;
namespace L = Velmont::Stockvale::CheckoutStationLayout;

struct Rgb {
    int r, g, b;
};

class TillstormDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "No display: the desktop game's test runs under xvfb-run (DISPLAY is not set).";
        _shots = TILLSTORM_SCREENSHOT_FOLDER;
        std::error_code ignored;
        fs::remove_all(_shots, ignored);
        fs::create_directories(_shots / "data");
    }

    // Runs the game in its window with the script; the exit code.
    int Run(const std::string& script) const {
        const fs::path scriptFile = _shots / "script.txt";
        std::ofstream(scriptFile) << script;
        const fs::path log = _shots / "output.log";
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("TILLSTORM_DESKTOP_SCRIPT", scriptFile.c_str(), 1);
            ::setenv("TILLSTORM_SCREENSHOT_DIR", _shots.c_str(), 1);
            std::freopen(log.c_str(), "w", stdout);
            ::dup2(STDOUT_FILENO, STDERR_FILENO);
            const std::string data = (_shots / "data").string();
            // A cap, should the script never reach its quit.
            ::execl(TILLSTORM_PROGRAM, TILLSTORM_PROGRAM, "--desktop", "--data-dir", data.c_str(), "--frames", "3600",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    engine::PictureData Shot(const std::string& name) const {
        std::ifstream file(_shots / (name + ".png"), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return engine::DecodePng(bytes.str());
    }

    fs::path _shots;
};

// The pixel under a world point of the Gameplay scene's main camera (orthographic, half-height
// kCameraSize at the gameplay area), counted from the picture's top-left.
Rgb AtWorld(const engine::PictureData& shot, float x, float y) {
    const float perUnit = static_cast<float>(shot.height) / (2.0f * L::kCameraSize);
    const int px = static_cast<int>(static_cast<float>(shot.width) / 2.0f + (x - L::kGameplayArea.x) * perUnit);
    const int py = static_cast<int>(static_cast<float>(shot.height) / 2.0f - (y - L::kGameplayArea.y) * perUnit);
    const std::size_t i = (static_cast<std::size_t>(py) * shot.width + px) * 4;
    return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
}

bool IsClear(const Rgb& c) {
    return c.r == 0 && c.g == 0 && c.b == 0; // the main camera's background
}

TEST_F(TillstormDesktopTest, TheCheckoutStationShowsAndFollowsTheWindowSize) {
    const int code = Run("2 shot preloader\n"
                         "3 scene Gameplay\n"
                         "10 shot gameplay\n"
                         // A drag across the counter with the mouse, as a player's first try.
                         "11 move 424 330\n"
                         "12 down 424 330\n"
                         "14 move 600 400\n"
                         "16 up 600 400\n"
                         "20 resize 960 540\n"
                         "30 shot gameplay_960x540\n"
                         "31 quit\n");
    ASSERT_EQ(code, 0) << "see " << (_shots / "output.log");

    const engine::PictureData gameplay = Shot("gameplay");
    ASSERT_EQ(gameplay.width, 1280);
    ASSERT_EQ(gameplay.height, 720);
    // Every piece of the station is drawn, and the counter under and between them.
    const struct {
        const char* what;
        float x, y;
    } pieces[] = {{"belt", L::kBeltX + 0.3f, 0.2f},
                  {"scale", L::kScale.x - 0.3f, L::kScale.y - 0.3f},
                  {"scanner", L::kScanner.x - 0.3f, L::kScanner.y + 0.3f},
                  {"trash can", L::kTrashCan.x, L::kTrashCan.y - 0.3f},
                  {"bag holder", L::kBagHolder.x - 0.5f, L::kBagHolder.y + 0.5f},
                  {"bag slots", L::kBagSlots.x - 0.8f, L::kBagSlots.y - 0.3f},
                  {"counter", 5.5f, -2.5f}};
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.what);
        EXPECT_FALSE(IsClear(AtWorld(gameplay, piece.x, piece.y)));
    }
    // Above the counter the camera's background shows.
    EXPECT_TRUE(IsClear(AtWorld(gameplay, 0.0f, 4.5f)));

    const engine::PictureData resized = Shot("gameplay_960x540");
    ASSERT_EQ(resized.width, 960);
    ASSERT_EQ(resized.height, 540);
    EXPECT_FALSE(IsClear(AtWorld(resized, 5.5f, -2.5f)));
    EXPECT_FALSE(IsClear(AtWorld(resized, L::kBeltX + 0.3f, 0.2f)));
    EXPECT_TRUE(IsClear(AtWorld(resized, 0.0f, 4.5f)));
}

} // namespace

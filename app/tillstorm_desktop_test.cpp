// The game in its desktop window, as a player starts it (tillstorm --desktop), driven by the window's
// test hook: a script pushes mouse events into SDL's own event queue and saves screenshots, which
// this test reads back and checks. The screenshots stay in the build folder for people to look at.
// Needs a display: without one (CI outside xvfb-run) it skips, saying so.

#include "engine/backend/sdl/png_picture.h"
#include "game/store_day/station/checkout_station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
        // One folder a test: ctest runs them side by side, and a data folder takes one run at a time.
        _shots =
            fs::path(TILLSTORM_SCREENSHOT_FOLDER) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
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

namespace {

// The pixel under a point of the screens' 1080 x 1920 layout (from its lower-left), which the
// window's height holds in a centred column.
Rgb AtLayout(const engine::PictureData& shot, float x, float y) {
    const float scale = static_cast<float>(shot.height) / 1920.0f;
    const float left = (static_cast<float>(shot.width) - 1080.0f * scale) / 2.0f;
    const int px = static_cast<int>(left + x * scale);
    const int py = static_cast<int>(static_cast<float>(shot.height) - y * scale);
    const std::size_t i = (static_cast<std::size_t>(py) * shot.width + px) * 4;
    return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
}

// Within a few steps of 255 of the colour (r, g, b in 0..1).
bool Near(const Rgb& c, float r, float g, float b) {
    const auto close = [](int got, float want) { return std::abs(got - want * 255.0f) <= 4.0f; };
    return close(c.r, r) && close(c.g, g) && close(c.b, b);
}

int Brightness(const Rgb& c) {
    return c.r + c.g + c.b;
}

// The builders' control colour (screen_builder.cpp) and the selectable's default press tint.
constexpr float kControl[3] = {0.3f, 0.48f, 0.74f};
constexpr float kPressedTint = 0.7843137f;

} // namespace

TEST_F(TillstormDesktopTest, TheMainMenuDrawsItsScreenWithTheWalkthroughAndThePressTint) {
    // Past the five training days, so the game opens on the menu; its first visit walks the player
    // to the inventory ("Shop") button under a dimming overlay with a hole over that button.
    std::ofstream(_shots / "data" / "TillstormSave") << R"({"_playerDataVersion": 2, "_tutorialLevel": 5})";
    const int code = Run("2 shot splash\n"
                         "3 scene Main Menu\n"
                         "10 shot menu\n"
                         "11 move 640 652\n"
                         "12 down 640 652\n"
                         "14 shot menu_pressed\n"
                         "15 up 640 652\n"
                         "25 shot menu_inventory\n"
                         "26 quit\n");
    ASSERT_EQ(code, 0) << "see " << (_shots / "output.log");

    const engine::PictureData splash = Shot("splash");
    EXPECT_FALSE(IsClear(AtLayout(splash, 100.0f, 900.0f))) << "the preloader's backdrop";

    const engine::PictureData menu = Shot("menu");
    ASSERT_EQ(menu.width, 1280);
    // The Shop button (340, 100, 400 x 160) shows through the hole in its own colour; the play
    // button (340, 300) and the backdrop are dimmed, yet drawn; beside the column the window is clear.
    const Rgb shop = AtLayout(menu, 400.0f, 180.0f);
    EXPECT_TRUE(Near(shop, kControl[0], kControl[1], kControl[2])) << shop.r << " " << shop.g << " " << shop.b;
    const Rgb play = AtLayout(menu, 400.0f, 380.0f);
    EXPECT_FALSE(IsClear(play));
    EXPECT_LT(Brightness(play), Brightness(shop));
    EXPECT_FALSE(IsClear(AtLayout(menu, 100.0f, 900.0f)));
    EXPECT_TRUE(IsClear(AtLayout(menu, -200.0f, 900.0f)));
    // The coins line (0, 1770, 450 x 120) holds lighter text pixels than its backdrop somewhere.
    int lightest = 0;
    for (float x = 60.0f; x < 400.0f; x += 2.0f)
        lightest = std::max(lightest, Brightness(AtLayout(menu, x, 1830.0f)));
    EXPECT_GT(lightest, Brightness(AtLayout(menu, 20.0f, 1830.0f)) + 60) << "the coins text";

    // Held down, the button shows the press tint.
    const Rgb pressed = AtLayout(Shot("menu_pressed"), 400.0f, 180.0f);
    EXPECT_TRUE(Near(pressed, kControl[0] * kPressedTint, kControl[1] * kPressedTint, kControl[2] * kPressedTint))
        << pressed.r << " " << pressed.g << " " << pressed.b;

    // The click opens the inventory screen over the menu: its backdrop covers the play button.
    const Rgb covered = AtLayout(Shot("menu_inventory"), 400.0f, 380.0f);
    EXPECT_FALSE(Near(covered, play.r / 255.0f, play.g / 255.0f, play.b / 255.0f));
}

TEST_F(TillstormDesktopTest, ThePictureTutorialShowsOverTheFirstDayUntilClosed) {
    // The first day's tutorial has two screens; each closes by its "Got it" button (340, 300,
    // 400 x 140 of the layout) once it has shown for a second.
    const int code = Run("3 scene Gameplay\n"
                         "10 shot tutorial\n"
                         "130 move 640 581\n"
                         "131 down 640 581\n"
                         "133 up 640 581\n"
                         "140 shot tutorial_second\n"
                         "230 down 640 581\n"
                         "232 up 640 581\n"
                         "260 shot tutorial_closed\n"
                         "261 quit\n");
    ASSERT_EQ(code, 0) << "see " << (_shots / "output.log");
    // The card (900 x 1000 around the layout's (540, 1000)) in its paper colour, the button in the
    // control colour.
    const engine::PictureData tutorial = Shot("tutorial");
    EXPECT_TRUE(Near(AtLayout(tutorial, 150.0f, 1450.0f), 0.96f, 0.94f, 0.88f));
    EXPECT_TRUE(Near(AtLayout(tutorial, 360.0f, 330.0f), kControl[0], kControl[1], kControl[2]));
    EXPECT_TRUE(Near(AtLayout(Shot("tutorial_second"), 150.0f, 1450.0f), 0.96f, 0.94f, 0.88f));
    const engine::PictureData closed = Shot("tutorial_closed");
    EXPECT_FALSE(Near(AtLayout(closed, 150.0f, 1450.0f), 0.96f, 0.94f, 0.88f));
    EXPECT_FALSE(Near(AtLayout(closed, 360.0f, 330.0f), kControl[0], kControl[1], kControl[2]));
}

TEST_F(TillstormDesktopTest, TheSettingsPanelOpensOverTheDayWithItsToggles) {
    // After the first day's tutorial, the HUD's settings button (930, 1770, 150 x 150) opens the
    // panel; its close button lies at the same place.
    const int code = Run("3 scene Gameplay\n"
                         "130 down 640 581\n"
                         "132 up 640 581\n"
                         "230 down 640 581\n"
                         "232 up 640 581\n"
                         "250 shot day\n"
                         "251 move 814 28\n"
                         "252 down 814 28\n"
                         "254 up 814 28\n"
                         "260 shot settings\n"
                         "261 down 814 28\n"
                         "263 up 814 28\n"
                         "270 shot settings_closed\n"
                         "271 quit\n");
    ASSERT_EQ(code, 0) << "see " << (_shots / "output.log");
    // The music toggle (390, 1300, 300 x 100) is on (the volume starts above 0): its check mark
    // shows in the middle; around it the toggle's own colour.
    const engine::PictureData settings = Shot("settings");
    EXPECT_TRUE(Near(AtLayout(settings, 540.0f, 1350.0f), 0.95f, 0.85f, 0.3f));
    EXPECT_TRUE(Near(AtLayout(settings, 400.0f, 1310.0f), kControl[0], kControl[1], kControl[2]));
    // The panel's backdrop darkens the counter below the toggles; closed, the counter is as before.
    const Rgb before = AtLayout(Shot("day"), 100.0f, 700.0f);
    const Rgb under = AtLayout(settings, 100.0f, 700.0f);
    EXPECT_LT(Brightness(under) + 60, Brightness(before));
    const Rgb after = AtLayout(Shot("settings_closed"), 100.0f, 700.0f);
    EXPECT_TRUE(Near(after, before.r / 255.0f, before.g / 255.0f, before.b / 255.0f));
}

TEST_F(TillstormDesktopTest, AnIdlePlayerGetsAHintBubbleAtTheCounter) {
    // After the tutorial, a player who does nothing for a while is shown a hint: a bubble of text
    // on the world-space reminder canvas (and a pointing hand) near what to do next.
    const int code = Run("3 scene Gameplay\n"
                         "130 down 640 581\n"
                         "132 up 640 581\n"
                         "230 down 640 581\n"
                         "232 up 640 581\n"
                         "240 shot busy\n"
                         "1000 shot idle\n"
                         "1001 quit\n");
    ASSERT_EQ(code, 0) << "see " << (_shots / "output.log");
    // Pixels of the bubble's paper colour (hint_layout_builder.cpp).
    const auto bubble = [](const engine::PictureData& shot) {
        int count = 0;
        for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4) {
            const Rgb c{shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
            if (Near(c, 0.98f, 0.97f, 0.9f))
                ++count;
        }
        return count;
    };
    EXPECT_LT(bubble(Shot("busy")), 50);
    EXPECT_GT(bubble(Shot("idle")), 2000) << "no hint bubble after a while of idling";
}

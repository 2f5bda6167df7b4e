/*
 * Checks that a canvas scaler turns a fixed 1080 x 1920 screen into the right canvas scale for its
 * modes. One canvas and one scaler serve the whole table: a row sets mode, match rule and weight,
 * one step applies them, and the scale, the canvas rect and its world corners are then compared
 * with the row's expected factor.
 */
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

class CanvasTest : public uitest::UiFixture {};

TEST_F(CanvasTest, ScalerSizesTheOverlayToTheScreen) {
    // The default screen is 1080 x 1920 at 160 dpi; the reference 800 x 600.
    struct Case {
        const char* name;
        ScaleMode mode;
        ScreenMatchMode match;
        float weight;
        float expected;
    };
    // Width gives 1080 / 800 = 1.35 and height 1920 / 600 = 3.2. Expand takes the smaller ratio,
    // shrink the larger, and weight 0.5 their geometric mean, sqrt(1.35 * 3.2), about 2.08.
    const Case cases[] = {
        {"match width", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 1080.0f / 800},
        {"match height", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, 1920.0f / 600},
        {"halfway, in log space", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f,
         std::sqrt(1080.0f / 800 * 1920.0f / 600)},
        {"expand", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 1080.0f / 800},
        {"shrink", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, 1920.0f / 600},
        {"constant pixels", ScaleMode::ConstantPixelSize, ScreenMatchMode::Expand, 0, 2},
        {"constant physical size", ScaleMode::ConstantPhysicalSize, ScreenMatchMode::Expand, 0, 160.0f / 96},
    };
    Ref<Canvas> canvas = MakeOverlay();
    Ref<CanvasScaler> scaler = canvas->sceneObject().AddComponent<CanvasScaler>();
    scaler->SetScaleFactor(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scaler->SetUiScaleMode(c.mode);
        scaler->SetScreenMatchMode(c.match);
        scaler->SetMatchWidthOrHeight(c.weight);
        Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
        // At 1.35 the rect is 800 x about 1422 units, so size times scale gives back the screen's
        // pixels.
        const Rect rect = canvas->rectTransform()->rect();
        EXPECT_NEAR(rect.width * c.expected, 1080.0f, 1e-2f);
        EXPECT_NEAR(rect.height * c.expected, 1920.0f, 1e-2f);
        // Whatever the scale, a canvas point is where its pixel is.
        const auto corners = canvas->rectTransform()->GetWorldCorners();
        EXPECT_NEAR(corners[2].x, 1080.0f, 1e-2f);
        EXPECT_NEAR(corners[2].y, 1920.0f, 1e-2f);
    }
}

} // namespace
} // namespace engine

// Draws real frames into an SDL window and reads them back from the screenshots the test hook
// saves. Needs a display: without one (CI outside xvfb-run) every case skips, saying so.

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/backend/sdl/desktop.h"
#include "engine/backend/sdl/desktop_script.h"
#include "engine/backend/sdl/png_picture.h"
#include "engine/base/error.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/mask.h"
#include "engine/ui/graphics/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
const Color kBackground(0.0f, 0.0f, 1.0f, 1.0f);

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb& x, const Rgb& y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class DesktopTest : public testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "No display: the desktop window's tests run under xvfb-run (DISPLAY is not set).";
        DesktopOptions options;
        options.width = kWidth;
        options.height = kHeight;
        _desktop = SdlDesktop::Open(world(), options);
        _flat = Sprite::Create(Ref<Texture2D>(), Rect(0, 0, 100, 100), Vector2(0.5f, 0.5f));
    }
    void TearDown() override {
        _desktop.reset();
        WorldFixture::TearDown();
    }

    Ref<Camera> MakeCamera(bool orthographic) {
        const Ref<SceneObject> object = SceneObject::Create("Camera");
        object->transform().SetPosition(Vector3(0.0f, 0.0f, -10.0f));
        const Ref<Camera> camera = object->AddComponent<Camera>();
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(1.0f);
        camera->SetBackgroundColor(kBackground);
        return camera;
    }
    // A flat 1 x 1 unit square.
    Ref<SpriteRenderer> MakeSquare(const Vector3& position, const Color& color, int order = 0) {
        const Ref<SceneObject> object = SceneObject::Create("Square");
        object->transform().SetPosition(position);
        const Ref<SpriteRenderer> renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(Ref<Sprite>(*_flat));
        renderer->SetColor(color);
        renderer->SetSortingOrder(order);
        return renderer;
    }
    Ref<SceneObject> MakeOverlay() {
        const Ref<SceneObject> object = SceneObject::Create("Canvas");
        object->AddComponent<RectTransform>();
        object->AddComponent<Canvas>();
        return object;
    }
    // A UI child anchored at the parent's bottom-left, at (x, y) with that size, in pixels.
    Ref<SceneObject> MakeBox(Transform& parent, float x, float y, float w, float h) {
        const Ref<SceneObject> object = SceneObject::Create("Box", parent);
        const Ref<RectTransform> rect = object->AddComponent<RectTransform>();
        rect->SetAnchorMin(Vector2(0.0f, 0.0f));
        rect->SetAnchorMax(Vector2(0.0f, 0.0f));
        rect->SetPivot(Vector2(0.0f, 0.0f));
        rect->SetAnchoredPosition(Vector2(x, y));
        rect->SetSizeDelta(Vector2(w, h));
        return object;
    }

    // One frame drawn and read back; pixels are addressed from the bottom-left, as Screen does.
    void Shoot() {
        const std::filesystem::path folder = dataFolder() / "shots";
        std::ostringstream script;
        script << (world().clock().frameCount() + 1) << " shot frame\n";
        _desktop->SetScript(DesktopScript::Parse(script.str()), folder);
        Step();
        std::ifstream file(folder / "frame.png", std::ios::binary);
        ASSERT_TRUE(file) << "no screenshot";
        std::ostringstream bytes;
        bytes << file.rdbuf();
        _shot = DecodePng(bytes.str());
        ASSERT_EQ(_shot.width, Screen::width());
        ASSERT_EQ(_shot.height, Screen::height());
    }
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(_shot.height - 1 - y) * _shot.width + x) * 4;
        return {_shot.rgba[i], _shot.rgba[i + 1], _shot.rgba[i + 2]};
    }

    std::unique_ptr<SdlDesktop> _desktop;
    std::unique_ptr<Sprite> _flat;
    PictureData _shot;
};

const Rgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

TEST_F(DesktopTest, SpritesDrawBySortingOrderWithinTheCullingMask) {
    MakeCamera(true);
    // Orthographic size 1 on a 180 px high window: 90 px a unit, the origin at (160, 90).
    MakeSquare(Vector3(0.0f, 0.0f, 0.0f), Color(0.0f, 1.0f, 0.0f, 1.0f), 2);
    MakeSquare(Vector3(0.0f, 0.0f, 0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f), 1); // added later, drawn below
    const Ref<SpriteRenderer> hidden = MakeSquare(Vector3(-1.2f, 0.0f, 0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    hidden->sceneObject().SetLayer(5);
    Camera::allCameras().front()->SetCullingMask(~(1 << 5));
    ASSERT_NO_FATAL_FAILURE(Shoot());
    EXPECT_EQ(At(160, 90), kGreen);
    EXPECT_EQ(At(160 + 40, 90 + 40), kGreen); // inside the half-unit (45 px) edge
    EXPECT_EQ(At(160 + 50, 90), kBlue);       // outside it
    EXPECT_EQ(At(160 - 108, 90), kBlue);      // the culled square
}

TEST_F(DesktopTest, PerspectiveCameraShrinksWithDistance) {
    const Ref<Camera> camera = MakeCamera(false);
    camera->SetFieldOfView(90.0f); // half-height at depth d is d
    MakeSquare(Vector3(0.0f, 0.0f, 0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NO_FATAL_FAILURE(Shoot());
    // At depth 10 the half-height is 10 units over 90 px: the square's half side is 4.5 px.
    EXPECT_EQ(At(160, 90), kRed);
    EXPECT_EQ(At(160 + 3, 90 + 3), kRed);
    EXPECT_EQ(At(160 + 7, 90), kBlue);
}

TEST_F(DesktopTest, OverlayImagesClipToRectMasksAndFadeWithTheirGroups) {
    MakeCamera(true);
    const Ref<SceneObject> canvas = MakeOverlay();
    // A 100 x 100 masked panel at (10, 10); its child runs to the right beyond the mask.
    const Ref<SceneObject> panel = MakeBox(canvas->transform(), 10.0f, 10.0f, 100.0f, 100.0f);
    panel->AddComponent<RectMask2D>();
    const Ref<SceneObject> wide = MakeBox(panel->transform(), 0.0f, 0.0f, 200.0f, 50.0f);
    wide->AddComponent<Image>()->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    // A white image whose group is invisible, and a half-filled one.
    const Ref<SceneObject> faded = MakeBox(canvas->transform(), 200.0f, 10.0f, 50.0f, 50.0f);
    faded->AddComponent<Image>();
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    const Ref<SceneObject> filled = MakeBox(canvas->transform(), 200.0f, 100.0f, 100.0f, 50.0f);
    const Ref<Image> fill = filled->AddComponent<Image>();
    fill->SetType(ImageType::Filled);
    fill->SetFillAmount(0.5f);
    ASSERT_NO_FATAL_FAILURE(Shoot());
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_EQ(At(105, 20), kRed);
    EXPECT_EQ(At(115, 20), kBlue); // clipped by the mask
    EXPECT_EQ(At(20, 70), kBlue);  // inside the mask, outside the child
    EXPECT_EQ(At(220, 30), kBlue); // group alpha 0
    EXPECT_EQ(At(240, 120), kWhite);
    EXPECT_EQ(At(260, 120), kBlue); // past the fill
}

TEST_F(DesktopTest, TextDrawsInsideItsRect) {
    MakeCamera(true);
    const Ref<SceneObject> canvas = MakeOverlay();
    const Ref<SceneObject> label = MakeBox(canvas->transform(), 0.0f, 0.0f, 160.0f, 90.0f);
    const Ref<Text> text = label->AddComponent<Text>();
    text->SetText("<b>HELLO</b>");
    text->SetFontSize(40.0f);
    text->SetAlignment(TextAnchor::MiddleCenter);
    ASSERT_NO_FATAL_FAILURE(Shoot());
    int lit = 0;
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (At(x, y) == kBlue)
                continue;
            (x < 160 && y < 90 ? lit : outside) += 1;
        }
    }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(DesktopTest, PushedMouseEventsBecomeTheNextFramesPointer) {
    MakeCamera(true);
    Frames(2);                               // the window's own events of appearing (the pointer entering it) go first
    _desktop->PushMouseButton(30, 40, true); // SDL's top-left pixels
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition().x, 30.0f);
    EXPECT_EQ(Input::mousePosition().y, static_cast<float>(kHeight - 1 - 40));
    _desktop->PushMouseButton(30, 40, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(DesktopTest, PushedKeysBecomeTheNextFramesKeys) {
    MakeCamera(true);
    Frames(2);
    for (const KeyCode key : {KeyCode::A, KeyCode::Alpha7, KeyCode::Escape, KeyCode::LeftArrow, KeyCode::RightAlt}) {
        SCOPED_TRACE(static_cast<int>(key));
        _desktop->PushKey(key, true);
        Step();
        EXPECT_TRUE(Input::GetKeyDown(key));
        _desktop->PushKey(key, false);
        Step();
        EXPECT_TRUE(Input::GetKeyUp(key));
    }
    EXPECT_THROW(_desktop->PushKey(KeyCode::Mouse0, true), ArgumentOutOfRangeError);
}

TEST_F(DesktopTest, ResizingTheWindowResizesTheScreen) {
    MakeCamera(true);
    _desktop->PushResize(400, 300);
    Step();
    Step();
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 300);
}

} // namespace
} // namespace engine

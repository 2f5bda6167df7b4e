/*
 * Checks the colour components and the sprite widgets through their public calls, reading back
 * channels, raised events, log entries and shown sprites. The colour tests create their own
 * components. The animator tests share a host with an image, an animator and four sprites, which
 * each test activates itself. Run60 steps fixed frames, so the expected indices follow from the
 * default of 30 sprites per second.
 */
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "toolkit/ui/display/color_changers.h"
#include "toolkit/ui/display/sprite_widgets.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Kestrov::Utilities::Ui {
namespace {

using engine::Color;
using engine::Color32;
using engine::Ref;
using engine::SceneObject;

class ColourWidgetsTest : public testing::UiToolkitFixture {};

TEST_F(ColourWidgetsTest, ChannelsClampAndRaiseOnlyOnChange) {
    Ref<ColorChangerHelper> helper = SceneObject::Create("Tint")->AddComponent<ColorChangerHelper>();
    std::vector<Color32> raised;
    helper->onColor32Changed.AddListener([&](Color32 c) { raised.push_back(c); });
    helper->SetRed(1.7f); // already 1
    EXPECT_TRUE(raised.empty());
    // After clamping, both calls change the stored value (1 to 0.25, then 0.25 to 1), hence two
    // events.
    helper->SetRed(0.25f);
    helper->SetRed(1.7f);
    EXPECT_EQ(helper->red(), 1.0f);
    EXPECT_EQ(raised.size(), 2u);

    raised.clear();
    // A whole colour raises one event, not one for each channel. Its green byte comes back as 128
    // / 255 = 0.50196.
    helper->SetRgb32(Color32(255, 128, 0, 255));
    EXPECT_EQ(raised, (std::vector<Color32>{Color32(255, 128, 0, 255)}));
    EXPECT_NEAR(helper->green(), 0.50196f, 1e-5f);
    EXPECT_EQ(helper->blue(), 0.0f);
}

TEST_F(ColourWidgetsTest, HtmlCodesParseOrLogWhenAsked) {
    Ref<ColorChangerHelper> helper = SceneObject::Create("Tint")->AddComponent<ColorChangerHelper>();
    helper->SetHtmlColor("  #FF000080 ");
    // Hex 80 is 128, and the byte survives the trip through a float channel.
    EXPECT_EQ(helper->rgb32(), Color32(255, 0, 0, 128));
    // Logging is off by default, so the two bad codes pass silently here and are reported only
    // after SetLogError(true).
    helper->SetHtmlColor("   ");
    helper->SetHtmlColor("#12");
    EXPECT_TRUE(log().Entries().empty());
    helper->SetLogError(true);
    helper->SetHtmlColor("   ");
    helper->SetHtmlColor("#12");
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "[ColorChangerHelper] Cannot parse empty color code"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error,
                               "[ColorChangerHelper] Cannot parse color code #12: Not supported format"));
    // None of the failed codes disturbed the colour set at the start.
    EXPECT_EQ(helper->rgb32(), Color32(255, 0, 0, 128));
}

TEST_F(ColourWidgetsTest, GradientTimeClampsAndRaisesOnChange) {
    Ref<GradientColorChanger> changer = SceneObject::Create("Fade")->AddComponent<GradientColorChanger>();
    engine::Gradient blackToWhite;
    // A single alpha key is enough: the colours expected below are opaque at both ends.
    blackToWhite.SetKeys({{Color(0, 0, 0, 1), 0.0f}, {Color(1, 1, 1, 1), 1.0f}}, {{1.0f, 0.0f}});
    changer->gradient.From(blackToWhite);
    EXPECT_EQ(changer->rgb32(), Color32(0, 0, 0, 255));
    int raised = 0;
    changer->onColorChanged.AddListener([&](Color) { ++raised; });
    changer->SetEvalTime(1.5f);
    EXPECT_EQ(changer->EvalTime(), 1.0f);
    // 1.5 was stored as 1, so this call changes nothing and the count stays at 1.
    changer->SetEvalTime(1.0f);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(changer->rgb32(), Color32(255, 255, 255, 255));
    // The keys are stored with the component: a copy evaluates the same.
    const Ref<SceneObject> copy = engine::Instantiate(Ref<SceneObject>(&changer->sceneObject()));
    const Ref<GradientColorChanger> copied = copy->GetComponent<GradientColorChanger>();
    copied->SetEvalTime(0.0f);
    EXPECT_EQ(copied->rgb32(), Color32(0, 0, 0, 255));
    changer->gradient.colorKeys.resize(9); // more keys than a gradient takes: the default, with a warning
    EXPECT_EQ(changer->rgb32(), Color32(255, 255, 255, 255));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "[GradientColorChanger] Unusable gradient keys: "));
}

TEST_F(ColourWidgetsTest, GraphicAndRendererTakeTheirColours) {
    Ref<SceneObject> host = SceneObject::Create("Host");
    Ref<engine::Image> image = host->AddComponent<engine::Image>();
    Ref<engine::SpriteRenderer> renderer = host->AddComponent<engine::SpriteRenderer>();
    Ref<GraphicColorChanger> graphic = host->AddComponent<GraphicColorChanger>();
    graphic->Validate(); // takes the image, pushes (0, 0, 0, 0)
    EXPECT_EQ(image->color(), Color(0, 0, 0, 0));
    // The named colour brings its own alpha of 1, so the image turns from transparent to opaque.
    graphic->SetHtmlColor("lime");
    EXPECT_EQ(image->color(), Color(0, 1, 0, 1));
    graphic->SetHtmlColor("nonsense");
    EXPECT_EQ(image->color(), Color(0, 1, 0, 1));

    using SpriteRenderingUtilities::EngineComponent::SpriteRendererExposedUtilies;
    renderer->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    Ref<SpriteRendererExposedUtilies> alpha = host->AddComponent<SpriteRendererExposedUtilies>();
    // Validate finds the renderer on the same host; without it SetAlpha would have no target. The
    // red, green and blue set above must come through unchanged.
    alpha->Validate();
    alpha->SetAlpha(0.5f);
    EXPECT_EQ(renderer->color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
}

class SimpleImageAnimatorTest : public testing::UiToolkitFixture {
protected:
    void SetUp() override {
        UiToolkitFixture::SetUp();
        Ref<SceneObject> host = SceneObject::Create("Flipbook");
        // Inactive during setup, so a test can set options such as onDisabled before it activates
        // the host.
        host->SetActive(false);
        image = host->AddComponent<engine::Image>();
        animator = host->AddComponent<SimpleImageAnimator>();
        // The array owns the sprites and the animator's list refers to them in the same order, so
        // an index means the same sprite in both.
        for (auto& s : sprites) {
            s = engine::Object::New<engine::Sprite>();
            animator->sprite.push_back(s.get());
        }
    }
    // The index of the sprite shown after each of `frames` frames at 60 per second.
    std::vector<int> Run60(int frames) {
        std::vector<int> shown;
        for (int i = 0; i < frames; ++i) {
            Step(1.0 / 60.0);
            // -1 marks a frame in which the image shows none of the four sprites.
            int index = -1;
            for (int k = 0; k < 4; ++k)
                if (image->sprite() == Ref<engine::Sprite>(sprites[k].get()))
                    index = k;
            shown.push_back(index);
        }
        return shown;
    }

    std::unique_ptr<engine::Sprite> sprites[4];
    Ref<engine::Image> image;
    Ref<SimpleImageAnimator> animator;
};

TEST_F(SimpleImageAnimatorTest, HalfASpritePerFrameAndTheOffsetDecidesTheLoop) {
    // Progress 0, 0.5, 1, 1.5, ... shown rounded half to even: 0, 0, 1, 2, 2, 2, 3, 4 (clamped to 3).
    animator->sceneObject().SetActive(true);
    // Each frame adds 30 / 60 = 0.5. After the eighth frame progress reaches 4, the sprite count,
    // and restarts at 0 * 4 = 0, which gives the two closing zeros.
    EXPECT_EQ(Run60(10), (std::vector<int>{0, 0, 1, 2, 2, 2, 3, 3, 0, 0}));
    animator->Stop();
    // An offset of 1 restarts at 1 * 4 = 4, which is clamped to sprite 3 on every later frame, so
    // the animation holds its last sprite.
    animator->loopOffset = 1.0f;
    animator->Play();
    EXPECT_EQ(Run60(12), (std::vector<int>{0, 0, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3}));
}

TEST_F(SimpleImageAnimatorTest, PauseOnDisableResumesAtTheSameSprite) {
    animator->onDisabled = SimpleImageAnimator::PlayControl::Pause;
    animator->sceneObject().SetActive(true);
    // Three frames show progress 0, 0.5 and 1 and leave it at 1.5.
    Run60(3);
    animator->SetEnabled(false);
    const float progress = animator->IndexProgress();
    animator->SetEnabled(true);
    EXPECT_EQ(animator->IndexProgress(), progress);
    EXPECT_TRUE(animator->IsPlaying());
    // 1.5 rounds to 2. If disabling or enabling had reset progress, sprite 0 would appear instead.
    EXPECT_EQ(Run60(1), (std::vector<int>{2}));
}

} // namespace
} // namespace Kestrov::Utilities::Ui

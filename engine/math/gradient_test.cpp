/*
 * Sets keys and a mode on a Gradient, evaluates it at chosen times and compares channel by
 * channel. Each test builds its own Gradient, so no state passes between tests. Times beyond the
 * keys, and outside [0, 1], are included because the end values must hold there.
 */
#include "engine/base/error.h"
#include "engine/math/gradient.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// Failures are reported at the lines in here, so a caller that loops over cases needs a
// SCOPED_TRACE to show which one failed.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

TEST(GradientTest, ANewGradientIsOpaqueWhite) {
    const Gradient gradient;
    ExpectColor(gradient.Evaluate(0.0f), Color::white);
    ExpectColor(gradient.Evaluate(0.7f), Color::white);
    EXPECT_EQ(gradient.colorKeys().size(), 2u);
    EXPECT_EQ(gradient.mode(), GradientMode::Blend);
}

TEST(GradientTest, BlendInterpolatesColourAndAlphaSeparately) {
    Gradient gradient;
    // The alpha keys end at 0.5 while the colour keys run to 1. At 0.25 colour is a quarter of the
    // way but alpha is half way, giving 0.5; at 0.75 alpha stays at its last value, 0.
    gradient.SetKeys({GradientColorKey(Color::red, 0), GradientColorKey(Color::blue, 1)},
                     {GradientAlphaKey(1, 0), GradientAlphaKey(0, 0.5f)});
    ExpectColor(gradient.Evaluate(0.25f), Color(0.75f, 0, 0.25f, 0.5f));
    ExpectColor(gradient.Evaluate(0.75f), Color(0.25f, 0, 0.75f, 0.0f));
    ExpectColor(gradient.Evaluate(-1.0f), Color(1, 0, 0, 1));
    ExpectColor(gradient.Evaluate(2.0f), Color(0, 0, 1, 0));
}

TEST(GradientTest, BeforeTheFirstAndAfterTheLastKeyTheirValuesHold) {
    Gradient gradient;
    gradient.SetKeys({GradientColorKey(Color::green, 0.2f), GradientColorKey(Color::black, 0.8f)},
                     {GradientAlphaKey(0.5f, 0.4f)});
    ExpectColor(gradient.Evaluate(0.1f), Color(0, 1, 0, 0.5f));
    ExpectColor(gradient.Evaluate(0.5f), Color(0, 0.5f, 0, 0.5f));
    ExpectColor(gradient.Evaluate(0.9f), Color(0, 0, 0, 0.5f));
}

TEST(GradientTest, FixedModeHoldsEachKeyOverTheStretchEndingAtIt) {
    Gradient gradient;
    gradient.SetMode(GradientMode::Fixed);
    gradient.SetKeys({GradientColorKey(Color::red, 0.5f), GradientColorKey(Color::blue, 1.0f)},
                     {GradientAlphaKey(1, 0.3f), GradientAlphaKey(0.2f, 0.6f)});
    struct Case {
        float time;
        Color expected;
    };
    // At 0.5 the colour key at 0.5 still applies (red), while alpha has passed its key at 0.3 and
    // takes 0.2 from the key at 0.6.
    const Case cases[] = {
        {0.0f, {1, 0, 0, 1}},     {0.3f, {1, 0, 0, 1}},    {0.5f, {1, 0, 0, 0.2f}},
        {0.51f, {0, 0, 1, 0.2f}}, {1.0f, {0, 0, 1, 0.2f}}, {1.5f, {0, 0, 1, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ExpectColor(gradient.Evaluate(c.time), c.expected);
    }
}

TEST(GradientTest, SetKeysSortsClampsAndLimitsTheKeys) {
    Gradient gradient;
    gradient.SetKeys({GradientColorKey(Color::blue, 1.5f), GradientColorKey(Color::red, -0.5f)}, {});
    ASSERT_EQ(gradient.colorKeys().size(), 2u);
    EXPECT_EQ(gradient.colorKeys()[0].time, 0.0f);
    EXPECT_EQ(gradient.colorKeys()[1].time, 1.0f);
    ExpectColor(gradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 1)); // no alpha keys: opaque

    // The nine keys have a valid time, so only their number can cause the throw.
    const std::vector<GradientColorKey> nine(9, GradientColorKey(Color::black, 0.5f));
    try {
        gradient.SetKeys(nine, {});
        FAIL() << "no throw";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "colorKeys");
    }
    const std::vector<GradientAlphaKey> nineAlpha(9, GradientAlphaKey(0, 0.5f));
    try {
        // The empty colour list is valid, so storing it before the alpha keys are checked would
        // empty colorKeys() and break the size check at the end.
        gradient.SetKeys({}, nineAlpha);
        FAIL() << "no throw";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "alphaKeys");
    }
    EXPECT_THROW(gradient.SetColorKeys({GradientColorKey(Color::red, std::numeric_limits<float>::quiet_NaN())}),
                 ArgumentError);
    // The failed calls left the keys as they were.
    EXPECT_EQ(gradient.colorKeys().size(), 2u);
    // Exactly eight keys pass, and equal times are accepted.
    EXPECT_NO_THROW(gradient.SetKeys(std::vector<GradientColorKey>(8, GradientColorKey(Color::red, 0.1f)), {}));
}

} // namespace
} // namespace engine

/*
 * Drives the UI widgets through setters, simulated taps and drags, and typed text, then checks
 * their values and the events they raise. A base fixture supplies an overlay canvas, and two
 * fixtures built on it add a scroll view and a logged input field. Tests that depend on layout or
 * motion advance frames with Step or Frames between the input and the check. Table-driven tests
 * build a new widget for each row, so no state passes from one row to the next.
 */
#include "engine/ui/ui_test_support.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/ui/widgets/scrollbar.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/toggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace engine {
namespace {

class WidgetsTest : public uitest::UiFixture {
protected:
    // The base fixture goes first, and derived fixtures call this before they place anything under
    // _canvas.
    void SetUp() override {
        UiFixture::SetUp();
        _canvas = MakeOverlay();
    }
    Ref<Canvas> _canvas;
};

// Setters run in the order listed and every notification is recorded, so a case checks the
// intermediate values as well as the last one.
TEST_F(WidgetsTest, SliderClampsEachWriteAgainstTheBoundsOfThatMoment) {
    enum Write { Min, Max, Value, Whole };
    struct Step {
        Write what;
        float value;
    };
    struct Case {
        const char* name;
        std::vector<Step> writes;
        float expected;
        std::vector<float> notified;
    };
    // A write that leaves the value unchanged must not notify. In the first case 5 is cut to 1 and
    // notified, and raising the maximum to 8 afterwards neither brings 5 back nor notifies. Halves
    // go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4.
    const Case cases[] = {
        // The screens write minimum, value, maximum every frame: the first frame's value meets the
        // old maximum of 1; the next frame's finds the new one.
        {"value before a larger max", {{Min, 0}, {Value, 5}, {Max, 8}}, 1, {1}},
        {"the same writes next frame", {{Min, 0}, {Value, 5}, {Max, 8}, {Min, 0}, {Value, 5}, {Max, 8}}, 5, {1, 5}},
        {"max before value", {{Max, 8}, {Value, 5}}, 5, {5}},
        {"a raised min pulls the value up", {{Max, 10}, {Value, 5}, {Min, 7}}, 7, {5, 7}},
        {"a lowered max pulls it down", {{Max, 10}, {Value, 5}, {Max, 2}}, 2, {5, 2}},
        {"min above max: the lower bound wins", {{Min, 5}}, 5, {5}},
        {"whole numbers round halves to even", {{Max, 10}, {Whole, 1}, {Value, 2.5f}}, 2, {2}},
        {"switching to whole numbers rounds the value", {{Max, 10}, {Value, 3.5f}, {Whole, 1}}, 4, {3.5f, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new slider starts from the default bounds, which the cases without a Min or Max write
        // rely on.
        Ref<Slider> slider = SceneObject::Create("Slider")->AddComponent<Slider>();
        std::vector<float> notified;
        slider->onValueChanged().AddListener([&](float v) { notified.push_back(v); });
        for (const Step& step : c.writes) {
            switch (step.what) {
            case Min:
                slider->SetMinValue(step.value);
                break;
            case Max:
                slider->SetMaxValue(step.value);
                break;
            case Value:
                slider->SetValue(step.value);
                break;
            // The float stands for a flag here: nonzero turns whole numbers on.
            case Whole:
                slider->SetWholeNumbers(step.value != 0);
                break;
            }
        }
        EXPECT_EQ(slider->value(), c.expected);
        EXPECT_EQ(notified, c.notified);
    }
}

// The slider spans x from 100 to 500, so a tap at 200 lies (200 - 100) / 400 = 0.25 along it. With
// a maximum of 10 that gives 2.5, and reversing the direction gives 0.75 of the range, 7.5, for
// the same point.
TEST_F(WidgetsTest, SliderFollowsAPressAlongItsDirection) {
    Ref<SceneObject> object = MakeRect(_canvas->transform(), "Slider", Rect(100, 100, 400, 50));
    Ref<Slider> slider = object->AddComponent<Slider>();
    slider->SetMaxValue(10);
    Step();
    Tap(Vector2(200, 120)); // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    slider->SetDirection(SliderDirection::RightToLeft);
    Tap(Vector2(200, 120));
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
}

// The toggles must be active when SetGroup runs, or they would not register and toggles 0 and 1
// would both stay on.
TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
    Ref<ToggleGroup> group = SceneObject::Create("Group")->AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> toggles;
    for (int i = 0; i < 3; ++i) {
        Ref<Toggle> toggle = SceneObject::Create("Toggle" + std::to_string(i))->AddComponent<Toggle>();
        toggle->SetGroup(group);
        toggles.push_back(toggle);
    }
    // Reads the toggles anew on each call, so one lambda serves every check.
    auto states = [&] { return std::vector<bool>{toggles[0]->isOn(), toggles[1]->isOn(), toggles[2]->isOn()}; };
    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    toggles[1]->SetIsOn(false); // the last one on stays on
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    // Once switching off is allowed, the same call that was refused above leaves the whole group
    // off.
    group->SetAllowSwitchOff(true);
    toggles[1]->SetIsOn(false);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
}

// Both taps hit the same point inside the button, so a count of 1 shows that the second was
// ignored because of the interactable flag and not because it missed.
TEST_F(WidgetsTest, ButtonClicksOnlyWhileInteractable) {
    Ref<SceneObject> object = MakeRect(_canvas->transform(), "Button", Rect(100, 100, 200, 80));
    Ref<Button> button = object->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    Step();
    Tap(Vector2(150, 120));
    button->SetInteractable(false);
    Tap(Vector2(150, 120));
    EXPECT_EQ(clicks, 1);
}

// Viewport 200 x 200 at (100, 100) with a 200 x 600 content hanging from its top edge.
class ScrollRectTest : public WidgetsTest {
protected:
    // Anchors and pivot all sit at the top left corner, so an anchored position of zero puts the
    // content's top edge on the viewport's. The position is set after them because it is measured
    // from anchor to pivot. The hidden part is 600 - 200 = 400 px, the range the scrolling tests
    // count on.
    void SetUp() override {
        WidgetsTest::SetUp();
        Ref<SceneObject> view = MakeRect(_canvas->transform(), "View", Rect(100, 100, 200, 200));
        _scroll = view->AddComponent<ScrollRect>();
        _scroll->SetHorizontal(false);
        Ref<SceneObject> content = MakeRect(view->transform(), "Content", Rect(0, 0, 200, 600), false);
        _content = Ref<RectTransform>(static_cast<RectTransform*>(&content->transform()));
        _content->SetAnchorMin(Vector2(0, 1));
        _content->SetAnchorMax(Vector2(0, 1));
        _content->SetPivot(Vector2(0, 1));
        _content->SetAnchoredPosition(Vector2::zero);
        _scroll->SetContent(_content);
        Step();
    }
    // How far the content's top edge lies below the viewport's top (positive: pulled down past it).
    float TopGap() const { return -_content->anchoredPosition().y; }

    Ref<ScrollRect> _scroll;
    Ref<RectTransform> _content;
};

// Screen y grows upwards, so dragging from 250 to 100 pulls the content down.
TEST_F(ScrollRectTest, ElasticOvershootSettlesBackToTheEdge) {
    // Pulling the top down by 150 px past the edge moves the content less (rubber band).
    Drag(Vector2(200, 250), Vector2(200, 100), 3);
    const float released = TopGap();
    EXPECT_GT(released, 0.0f);
    EXPECT_LT(released, 150.0f);
    // Released, it springs back without passing the edge by more than a pixel, and comes to rest.
    float previous = released;
    for (int frame = 0; frame < 50; ++frame) {
        Step();
        // The gap may only shrink from frame to frame, apart from a small tolerance for rounding.
        EXPECT_LE(TopGap(), previous + 1e-3f);
        EXPECT_GT(TopGap(), -1.0f);
        previous = TopGap();
    }
    EXPECT_NEAR(TopGap(), 0.0f, 0.5f);
    Frames(50);
    // Compared exactly: the velocity has to reach zero, not merely become small.
    EXPECT_EQ(_scroll->velocity().y, 0.0f);
    EXPECT_NEAR(_scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
}

// The content moves up here, so the scrolled distance is the negated gap and a positive y velocity
// means it is still travelling that way.
TEST_F(ScrollRectTest, InertiaCarriesAFlingAndDecays) {
    // Upward by 90 px over 3 frames: inside the bounds (400 px can scroll).
    Drag(Vector2(200, 120), Vector2(200, 210), 3);
    const float atRelease = -TopGap();
    EXPECT_GT(_scroll->velocity().y, 0.0f);
    Frames(5);
    // No input arrives after the release, so any further travel comes from inertia alone.
    EXPECT_GT(-TopGap(), atRelease);
    Frames(300);
    EXPECT_EQ(_scroll->velocity().y, 0.0f);
    // Even a long glide must end within the 400 px range, give or take half a pixel.
    EXPECT_LE(-TopGap(), 400.0f + 0.5f);
}

// Checks the link in both directions: scrolling the view updates the bar, and setting the bar
// moves the content. Position 1 is the top, so 0.25 leaves 0.75 * 400 = 300 px above the view.
TEST_F(ScrollRectTest, NormalizedPositionMovesTheContentAndItsScrollbar) {
    Ref<SceneObject> track = MakeRect(_canvas->transform(), "Track", Rect(300, 100, 20, 200), false);
    Ref<SceneObject> handle = MakeRect(track->transform(), "Handle", Rect(0, 0, 20, 20), false);
    Ref<Scrollbar> bar = track->AddComponent<Scrollbar>();
    bar->SetDirection(ScrollbarDirection::BottomToTop);
    bar->SetHandleRect(Ref<RectTransform>(static_cast<RectTransform*>(&handle->transform())));
    _scroll->SetVerticalScrollbar(bar);
    _scroll->SetVerticalNormalizedPosition(0.25f); // 400 hidden: 300 above the view
    EXPECT_NEAR(TopGap(), -300.0f, 1e-3f);
    // The content has moved before this frame runs; the bar's value and size are checked only
    // after it.
    Step();
    EXPECT_NEAR(bar->value(), 0.25f, 1e-5f);
    // The handle's share of the track is the visible share of the content, 200 of 600.
    EXPECT_NEAR(bar->size(), 200.0f / 600.0f, 1e-5f);
    bar->SetValue(1.0f);
    EXPECT_NEAR(TopGap(), 0.0f, 1e-3f);
}

// All three events write to one list, so a test can check their order relative to each other as
// well as their text.
class InputFieldTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        _field = SceneObject::Create("Field")->AddComponent<InputField>();
        _field->onValueChanged().AddListener([this](const std::string& t) { _events.push_back("changed " + t); });
        _field->onSubmit().AddListener([this](const std::string& t) { _events.push_back("submit " + t); });
        _field->onEndEdit().AddListener([this](const std::string& t) { _events.push_back("end " + t); });
    }
    Ref<InputField> _field;
    std::vector<std::string> _events;
};

// A hook returns the character to insert, which may differ from the one typed, or 0 to refuse it.
TEST_F(InputFieldTest, TypedCharactersPassTheContentTypeTheLimitAndEveryHook) {
    auto digitsOnly = [](const std::string&, int, char32_t c) -> char32_t { return c >= U'0' && c <= U'9' ? c : 0; };
    auto upper = [](const std::string&, int, char32_t c) -> char32_t { return c >= U'a' && c <= U'z' ? c - 32 : c; };
    auto noB = [](const std::string&, int, char32_t c) -> char32_t { return c == U'B' ? 0 : c; };
    struct Case {
        const char* name;
        InputContentType type;
        // Zero means no limit.
        int limit;
        std::vector<InputField::ValidateInput> hooks;
        const char* typed;
        const char* expected;
    };
    // In the two-hook case "b" becomes "B" and is then refused; in the opposite order it would
    // pass and give "ABC". The limit of 3 keeps four bytes, because \xC3\xA9 is one character in
    // UTF-8. For integers the second minus, the point and the letter are dropped one by one while
    // the digits around them stay, giving "-125".
    const Case cases[] = {
        {"a hook refusing letters", InputContentType::Standard, 0, {digitsOnly}, "a1b2c3", "123"},
        {"a hook replacing characters", InputContentType::Standard, 0, {upper}, "ab1", "AB1"},
        // The second hook sees what the first made of the character.
        {"every hook must accept", InputContentType::Standard, 0, {upper, noB}, "abc", "AC"},
        {"the limit counts characters", InputContentType::Standard, 3, {}, "h\xC3\xA9llo", "h\xC3\xA9l"},
        {"integers: digits and a leading minus", InputContentType::IntegerNumber, 0, {}, "-1-2.5x", "-125"},
        {"decimals: one separator", InputContentType::DecimalNumber, 0, {}, "1.2.5", "1.25"},
        {"alphanumeric", InputContentType::Alphanumeric, 0, {}, "a-b c_9", "abc9"},
        {"email: one at", InputContentType::EmailAddress, 0, {}, "a@b@c..d", "a@bc.d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hooks stay attached to a field, so reusing one would let an earlier case filter a later
        // one.
        Ref<InputField> field = SceneObject::Create(c.name)->AddComponent<InputField>();
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        for (const auto& hook : c.hooks)
            field->AddValidateInput(hook);
        field->ActivateInputField();
        field->TypeText(c.typed);
        EXPECT_EQ(field->text(), c.expected);
    }
}

// AddValidateInput returns an id, and that id is what removes the hook again. The same key is
// typed before and after the removal, so only the hook can explain the difference.
TEST_F(InputFieldTest, ARefusedCharacterRaisesNoChangeAndARemovedHookNoLongerRefuses) {
    const int hook =
        _field->AddValidateInput([](const std::string&, int, char32_t c) { return c == U'x' ? U'\0' : c; });
    _field->ActivateInputField();
    _field->TypeText("x");
    EXPECT_TRUE(_events.empty());
    _field->RemoveValidateInput(hook);
    _field->TypeText("x");
    EXPECT_EQ(_events, (std::vector<std::string>{"changed x"}));
}

TEST_F(InputFieldTest, ReturnSubmitsThenEndsTheEditAndCancelRestores) {
    // Seeds the text without an event, so the log starts with the first typed character.
    _field->SetTextWithoutNotify("7");
    _field->ActivateInputField();
    // The 5 lands after the 7, so activation leaves the caret at the end. The newline is not
    // inserted: it submits and then ends the edit, in that order.
    _field->TypeText("5\n");
    EXPECT_FALSE(_field->isFocused());
    EXPECT_EQ(_events, (std::vector<std::string>{"changed 75", "submit 75", "end 75"}));
    _events.clear();
    _field->ActivateInputField();
    _field->DeleteBackward();
    // Cancel goes back to the text held at activation, "75". That counts as a change and ends the
    // edit, but raises no submit.
    _field->Cancel();
    EXPECT_EQ(_field->text(), "75");
    EXPECT_EQ(_events, (std::vector<std::string>{"changed 7", "changed 75", "end 75"}));
}

// The field is never activated, so the filter and the limit apply to text set from code too. The
// letter goes, the first four digits stay, and the newline submits nothing. The whole assignment
// raises one change event with the final text.
TEST_F(InputFieldTest, TextSetInCodeIsFilteredAndCut) {
    _field->SetContentType(InputContentType::IntegerNumber);
    _field->SetCharacterLimit(4);
    _field->SetText("12a34\n56");
    EXPECT_EQ(_field->text(), "1234");
    EXPECT_EQ(_events, (std::vector<std::string>{"changed 1234"}));
}

} // namespace
} // namespace engine

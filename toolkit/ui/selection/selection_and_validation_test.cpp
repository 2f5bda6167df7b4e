/*
 * Exercises keyboard navigation, selection restriction, automatic scrolling and input validation
 * on small scenes built in code. SelectionTest supplies an event system and helpers that create
 * buttons, press Tab and name the selected object. ValidatorTest builds on it with an inactive
 * input field and validator whose events go into a log, so a test can set its patterns first and
 * activate the object afterwards. Frames advance only through Step, which is why tests call it
 * before checking anything done in an Update.
 */
#include "engine/input/key_code.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/ui/widgets/scrollbar.h"
#include "toolkit/ui/selection/input_field_validator.h"
#include "toolkit/ui/selection/keyboard_selectable_group.h"
#include "toolkit/ui/selection/scroll_rect_auto_scroll_selected.h"
#include "toolkit/ui/selection/ui_selection_restrict.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrov::Utilities::Ui {
namespace {

using engine::Ref;
using engine::SceneObject;

class SelectionTest : public testing::UiToolkitFixture {
protected:
    void SetUp() override {
        UiToolkitFixture::SetUp();
        events = SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    Ref<engine::Button> MakeButton(const std::string& name, engine::Transform* parent = nullptr) {
        Ref<SceneObject> o = parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
        o->AddComponent<engine::RectTransform>();
        return o->AddComponent<engine::Button>();
    }
    std::string Selected() const {
        const Ref<SceneObject> s = events->currentSelectedGameObject();
        return s.IsAlive() ? s->name() : "none";
    }
    // Shift goes down before Tab so that both are held in the frame where the group's Update sees
    // the Tab press. The second Step runs a frame with the keys released, so that the next call
    // counts as a new press.
    void Tab(bool shift = false) {
        if (shift)
            PressKey(engine::KeyCode::LeftShift);
        PressKey(engine::KeyCode::Tab);
        Step();
        ReleaseKey(engine::KeyCode::Tab);
        if (shift)
            ReleaseKey(engine::KeyCode::LeftShift);
        Step();
    }

    Ref<engine::EventSystem> events;
};

// From B, index 1 steps to C; from C, index 3 wraps to A; Shift+Tab from A gives -1 and wraps to
// C. With a single control FindNextSelectable returns none, so A stays selected.
TEST_F(SelectionTest, TabWalksTheListAndWraps) {
    Ref<KeyboardSelectableGroup> group = SceneObject::Create("Form")->AddComponent<KeyboardSelectableGroup>();
    auto a = MakeButton("A"), b = MakeButton("B"), c = MakeButton("C");
    group->selectables = {a, b, c};
    Tab();
    EXPECT_EQ(Selected(), "A"); // nothing selected: the first
    b->Select();
    Tab();
    EXPECT_EQ(Selected(), "C");
    Tab();
    EXPECT_EQ(Selected(), "A");
    Tab(true);
    EXPECT_EQ(Selected(), "C");
    PressKey(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(Selected(), "none");

    group->selectables = {a};
    a->Select();
    Tab();
    EXPECT_EQ(Selected(), "A");
}

// First and Later tie on activity and priority, so the earlier activation wins, and Inactive loses
// despite its priority of 9. Once Later has priority 2, it outranks First although its activation
// is more recent.
TEST_F(SelectionTest, RestrictorRankingPrefersActiveThenPriorityThenTheEarliest) {
    auto make = [](const char* name, bool active, int priority) {
        Ref<UISelectionRestrict> r = SceneObject::Create(name)->AddComponent<UISelectionRestrict>();
        r->SetPriority(priority);
        r->SetIsActive(active);
        return r;
    };
    Ref<UISelectionRestrict> first = make("First", true, 0);
    // Advances the time between the two activations, so the tie is decided by activation time and
    // not just by the order of registration.
    Step();
    Ref<UISelectionRestrict> later = make("Later", true, 0);
    Ref<UISelectionRestrict> inactive = make("Inactive", false, 9);
    EXPECT_TRUE(UISelectionRestrict::CheckIfActive(first.TryGet()));
    later->SetPriority(2);
    // Setting the same value again would return early, so the flag has to go off and on to drop
    // the ranking cached by the first check.
    later->SetIsActive(false);
    later->SetIsActive(true); // rebuilds the ranking
    EXPECT_TRUE(UISelectionRestrict::CheckIfActive(later.TryGet()));
    EXPECT_FALSE(UISelectionRestrict::CheckIfActive(inactive.TryGet()));
}

// Covers three ways into the restore step: nothing selected and nothing remembered, a selection
// cleared after a valid one, and a live selection outside the panel. The Step after selecting
// Inside is needed, because the restrictor remembers a valid selection only when its Update runs.
TEST_F(SelectionTest, RestrictorRestoresTheLastValidSelectionOrTheFirstSelect) {
    Ref<SceneObject> panel = SceneObject::Create("Panel");
    Ref<UISelectionRestrict> restrict = panel->AddComponent<UISelectionRestrict>();
    restrict->SetIsActive(true);
    auto inside = MakeButton("Inside", &panel->transform());
    auto start = MakeButton("Start", &panel->transform());
    auto outside = MakeButton("Outside");
    restrict->SetFirstSelect(&start->sceneObject());
    Step();
    EXPECT_EQ(Selected(), "Start"); // nothing valid before: the first select
    inside->Select();
    Step();
    events->SetSelectedGameObject({}); // a click on empty space
    Step();
    EXPECT_EQ(Selected(), "Inside");
    outside->Select();
    Step();
    EXPECT_EQ(Selected(), "Inside");
}

TEST_F(SelectionTest, ScrollsTheSelectedItemIntoView) {
    Ref<SceneObject> view = SceneObject::Create("View");
    view->AddComponent<engine::RectTransform>();
    Ref<engine::ScrollRect> scroll = view->AddComponent<engine::ScrollRect>();
    auto rect = [](Ref<SceneObject> o, float w, float h, float y) {
        Ref<engine::RectTransform> r = o->AddComponent<engine::RectTransform>();
        r->SetSizeDelta({w, h});
        r->SetAnchoredPosition({0, y});
        return r;
    };
    // The viewport covers y 300 to 500, the content -500 to 500 and the item 200 to 300. The
    // item's bottom lies under the viewport's, which triggers the scroll, and its centre is a
    // quarter of the way down the content, so the bar should read 1 - 0.25.
    Ref<engine::RectTransform> viewport = rect(SceneObject::Create("Viewport", view->transform()), 100, 200, 400);
    Ref<engine::RectTransform> content = rect(SceneObject::Create("Content", view->transform()), 100, 1000, 0);
    Ref<SceneObject> item = SceneObject::Create("Item", content->transform());
    rect(item, 50, 100, 250); // centre 250 below the content's top, below the viewport
    item->AddComponent<engine::Button>();
    Ref<engine::Scrollbar> bar = SceneObject::Create("Bar")->AddComponent<engine::Scrollbar>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    scroll->SetVerticalScrollbar(bar);
    Ref<ScrollRectAutoScrollSelected> auto_ = view->AddComponent<ScrollRectAutoScrollSelected>();
    // This already runs AutoScroll, but with nothing selected it returns early. The later explicit
    // call does the work without a frame having to pass.
    auto_->SetCurrentScrollRect(scroll);
    events->SetSelectedGameObject(item);
    auto_->AutoScroll();
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
}

// Keeps the host inactive until a test activates it, so the patterns are in place before the
// validator starts work. The listeners are attached earlier still, so the log also holds what
// activation reports; tests that compare the whole log clear it first.
class ValidatorTest : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        Ref<SceneObject> host = SceneObject::Create("Pin");
        host->SetActive(false);
        host->AddComponent<engine::RectTransform>();
        field = host->AddComponent<engine::InputField>();
        validator = host->AddComponent<InputFieldValidator>();
        // Play mode is off just for the Validate call, then back on for the rest of the test.
        engine::PlayMode::SetPlayingForTesting(false);
        validator->Validate(); // the editor's step: the field on the same object
        engine::PlayMode::SetPlayingForTesting(true);
        validator->onInputValid().AddListener([this](bool v) { log.push_back(v ? "valid" : "invalid"); });
        validator->onValidInput().AddListener([this](std::string t) { log.push_back("ok:" + t); });
        validator->onInvalidInput().AddListener([this](std::string t) { log.push_back("bad:" + t); });
    }
    // Leaves the edit open, so a test that needs the end-of-edit check must call
    // DeactivateInputField itself. Later calls add to the text already there: "123" and then "4"
    // give "1234".
    void Type(const std::string& text) {
        field->ActivateInputField();
        field->TypeText(text);
    }
    Ref<engine::InputField> field;
    Ref<InputFieldValidator> validator;
    std::vector<std::string> log;
};

TEST_F(ValidatorTest, CharacterPatternRefusesOtherCharacters) {
    validator->regExValidCharacter = "[0-9]";
    validator->sceneObject().SetActive(true);
    Type("1a2");
    EXPECT_EQ(field->text(), "12");
}

// Three digits fail the four-digit pattern when the edit ends, and the bool event comes before the
// text event. Typing the fourth digit logs nothing until the edit ends again, which shows that the
// default mode does not check on each change.
TEST_F(ValidatorTest, WholeTextPatternIsCheckedWhenTheEditEnds) {
    validator->regExInputValid = "^[0-9]{4}$";
    validator->sceneObject().SetActive(true);
    log.clear(); // hooking reports the current result
    Type("123");
    field->DeactivateInputField();
    EXPECT_EQ(log, (std::vector<std::string>{"invalid", "bad:123"}));
    log.clear();
    Type("4");
    EXPECT_TRUE(log.empty());
    field->DeactivateInputField();
    EXPECT_EQ(log, (std::vector<std::string>{"valid", "ok:1234"}));
    EXPECT_TRUE(validator->IsValid());
}

// Two typed characters mean two checks: "1" fails the two-digit pattern and "12" passes, each
// logging a pair of events.
TEST_F(ValidatorTest, ValueChangedModeChecksEveryChange) {
    validator->regExInputValid = "^[0-9]{2}$";
    validator->whenToCheck = InputFieldValidator::WhenToCheck::CheckOnValueChanged;
    validator->sceneObject().SetActive(true);
    log.clear();
    Type("12");
    EXPECT_EQ(log, (std::vector<std::string>{"invalid", "bad:1", "valid", "ok:12"}));
}

// An unset whole-text pattern does not count as a match for everything: the validator is still
// invalid after the edit ends.
TEST_F(ValidatorTest, WithoutAWholeTextPatternItStaysInvalid) {
    validator->sceneObject().SetActive(true);
    Type("anything");
    field->DeactivateInputField();
    EXPECT_FALSE(validator->IsValid());
}

// The validator on the inactive object has never become valid, so the single true result shows
// that the group leaves it out.
TEST_F(ValidatorTest, GroupIgnoresInactiveValidators) {
    validator->regExInputValid = "^x$";
    validator->sceneObject().SetActive(true);
    Type("x");
    field->DeactivateInputField();
    ASSERT_TRUE(validator->IsValid());
    Ref<SceneObject> other = SceneObject::Create("Other");
    Ref<InputFieldValidator> invalid = other->AddComponent<InputFieldValidator>();
    other->SetActive(false);
    Ref<InputFieldValidatorGroup> group = SceneObject::Create("Form")->AddComponent<InputFieldValidatorGroup>();
    std::vector<bool> results;
    group->onInputValid().AddListener([&](bool v) { results.push_back(v); });
    group->_listValidator = {validator, invalid};
    // The list is filled after the group was added, so switching the group off and on makes it
    // start again with the two validators in place.
    group->SetEnabled(false);
    group->SetEnabled(true);
    EXPECT_EQ(results, (std::vector<bool>{true}));
}

} // namespace
} // namespace Kestrov::Utilities::Ui

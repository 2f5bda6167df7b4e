/*
 * Builds a dialog template and managers in code, then drives them with simulated keys, direct
 * clicks and stepped time. MakeManager gives a manager that has registered with the template, and
 * a test opens dialogs from it. Watch and Note append to one shared list of calls, so a test can
 * compare the order of end events and button actions as well as their number. The second fixture
 * follows the event system's selection to click through the demonstration.
 */
#include "engine/input/key_code.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "toolkit/ui/dialogs/modal_dialog_manager.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrov::ModalDialogSystem {
namespace {

using engine::Ref;
using engine::SceneObject;

// Tests may change templateDialog before they open a dialog, and the copy then carries the change.
class ModalDialogTest : public Utilities::Ui::testing::UiToolkitFixture {
protected:
    void SetUp() override {
        UiToolkitFixture::SetUp();
        // Dialogs select a button when they open, and Shown and ClickSelected find the current
        // dialog through this event system.
        SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // The template: title, body, three buttons with captions, an icon.
        Ref<SceneObject> root = SceneObject::CreateTemplate("Dialog");
        Ref<ModalDialog> dialog = root->AddComponent<ModalDialog>();
        auto text = [&](const char* name, engine::Transform& parent) {
            return SceneObject::Create(name, parent)->AddComponent<engine::Text>();
        };
        dialog->textTitle = text("Title", root->transform());
        dialog->textContent = text("Body", root->transform());
        // Fills two fields per call: the button is returned and its caption text is written
        // through the reference.
        auto button = [&](const char* name, Ref<engine::Text>& caption) {
            Ref<SceneObject> o = SceneObject::Create(name, root->transform());
            o->AddComponent<engine::RectTransform>();
            caption = text("Caption", o->transform());
            return o->AddComponent<engine::Button>();
        };
        dialog->buttonYes = button("Yes", dialog->textYes);
        dialog->buttonNo = button("No", dialog->textNo);
        dialog->buttonCancel = button("Cancel", dialog->textCancel);
        dialog->imageNoticeIcon = SceneObject::Create("Icon", root->transform())->AddComponent<engine::Image>();
        templateDialog = dialog;

        // Added to an active object without a template, so it wakes at once, logs the error and
        // does not register. The first test checks for exactly that.
        manager = SceneObject::Create("Dialogs")->AddComponent<ModalDialogManager>();
    }
    // Adds the template before the manager wakes (as scene data would).
    Ref<ModalDialogManager> MakeManager() {
        Ref<SceneObject> host = SceneObject::Create("Manager");
        // An inactive host holds back Awake until the template is assigned. On an active one,
        // Awake would find no template and the manager would not register.
        host->SetActive(false);
        Ref<ModalDialogManager> m = host->AddComponent<ModalDialogManager>();
        m->modalDialogTemplate = templateDialog;
        host->SetActive(true);
        return m;
    }
    // Run-time listeners belong to the copy (a clone takes only scene-data listeners).
    Ref<ModalDialog> Watch(Ref<ModalDialog> dialog) {
        dialog->onEnd.AddListener([this] { calls.push_back("end"); });
        // The loop takes each entry by reference so the listener lands in the dialog's own list.
        // With no typed entries it adds nothing.
        for (auto& entry : dialog->listDialogEndEvent)
            entry.evt.AddListener([this](DialogType) { calls.push_back("typed-end"); });
        return dialog;
    }
    // The text is captured by value, because the delegate runs long after this call has returned.
    EventDelegate Note(std::string what) {
        return EventDelegate{[this, what] { calls.push_back(what); }};
    }
    // Raises the click event directly and does not ask whether the button is interactable, so a
    // test can also click a button that has been switched off.
    static void Click(const Ref<engine::Button>& button) { button->onClick().Invoke(); }

    Ref<ModalDialog> templateDialog;
    Ref<ModalDialogManager> manager;
    std::vector<std::string> calls;
};

// The error was logged during SetUp. Of the two managers made here, the first registers silently
// and the second replaces it with a warning.
TEST_F(ModalDialogTest, ManagerWithoutATemplateLogsAndStaysOut) {
    EXPECT_TRUE(
        log().Contains(engine::LogLevel::Error, "[ModalDialogManager] Fatal error: no dialog template specified..."));
    EXPECT_FALSE(ModalDialogManager::Instance().IsSet());
    Ref<ModalDialogManager> first = MakeManager();
    EXPECT_EQ(ModalDialogManager::Instance(), first);
    Ref<ModalDialogManager> second = MakeManager();
    EXPECT_EQ(ModalDialogManager::Instance(), second);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning,
                               "[ModalDialogManager] Cannot have two dialog manager, replacing old one..."));
}

TEST_F(ModalDialogTest, PlainDialogClosesAtTheNextKeyPress) {
    Ref<ModalDialog> dialog = Watch(MakeManager()->ShowDialog("Hello"));
    ASSERT_TRUE(dialog.IsAlive());
    EXPECT_EQ(dialog->textTitle->text(), "Notice");
    EXPECT_EQ(dialog->textContent->text(), "Hello");
    EXPECT_FALSE(dialog->buttonYes->sceneObject().ActiveSelf()); // no caption: hidden
    // Frames passing without a key must not close the dialog; only the key press after them does.
    Frames(5);
    EXPECT_TRUE(dialog.IsAlive());
    PressKey(engine::KeyCode::Space);
    Step();
    EXPECT_FALSE(dialog.IsAlive());
    EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
}

// The key press shows that a timed dialog does not listen to input. At 2.9 seconds the delay of 3
// is still running; 0.2 more makes 3.1 and the dialog is gone.
TEST_F(ModalDialogTest, TimedDialogClosesAfterItsDelayWhateverIsPressed) {
    Ref<ModalDialog> dialog = MakeManager()->ShowDialog("Wait", 3.0f);
    PressKey(engine::KeyCode::Space);
    Run(2.9);
    EXPECT_TRUE(dialog.IsAlive());
    Run(0.2);
    EXPECT_FALSE(dialog.IsAlive());
}

TEST_F(ModalDialogTest, BareDialogClosesWhileAKeyIsStillHeld) {
    // The key goes down one frame before the dialog opens, so a test for a fresh press would miss
    // it. With no captions and no condition, a held key is enough to close.
    PressKey(engine::KeyCode::Space);
    Step();
    Ref<ModalDialog> dialog = MakeManager()->ShowDialogComplex(DialogType::None, "", "", "", "", "", {});
    Step();
    EXPECT_FALSE(dialog.IsAlive());
}

TEST_F(ModalDialogTest, ClickedButtonsActionRunsAtTheNextUpdateAfterTheEndEvents) {
    Ref<ModalDialog> dialog =
        Watch(MakeManager()->ShowYesNoDialog(DialogType::Question, "Sure?", Note("yes"), Note("no")));
    EXPECT_EQ(dialog->textYes->text(), "Yes");
    Click(dialog->buttonYes);
    // The end event fires inside the click itself, while the button's action waits for the next
    // update. That is why the list holds one entry here and two after Step.
    EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(dialog->buttonNo->interactable());
    Click(dialog->buttonNo); // ignored while closing
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"end", "yes"}));
    EXPECT_FALSE(dialog.IsAlive());
}

// A caption alone is enough to show a button. Clicking it closes the dialog, and with no action
// given only the end event is recorded.
TEST_F(ModalDialogTest, CaptionWithoutAnActionJustCloses) {
    Ref<ModalDialog> dialog =
        Watch(MakeManager()->ShowDialogComplex(DialogType::Information, "T", "C", "Got it", "", "", {}));
    EXPECT_TRUE(dialog->buttonYes->sceneObject().ActiveSelf());
    EXPECT_FALSE(dialog->buttonNo->sceneObject().ActiveSelf());
    Click(dialog->buttonYes);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(dialog.IsAlive());
}

TEST_F(ModalDialogTest, UnscaledDelayRunsOnWhileTimeIsFrozen) {
    // Set on the template before the dialog is opened, so that the copy starts with both values.
    templateDialog->SetDestructionDelay(2.0f);
    templateDialog->SetUpdateMode(Utilities::UpdateMode::UnscaledTime);
    Ref<ModalDialog> dialog = MakeManager()->ShowDialog("Bye", Note("ok"));
    // With the time scale at zero, scaled time stands still. The 2 seconds run in unscaled time
    // from the click: 1.9 is too early, 2.1 is past the end.
    SetTimeScale(0.0f);
    Step();
    Click(dialog->buttonYes);
    Run(1.9);
    EXPECT_TRUE(dialog.IsAlive());
    Run(0.2);
    EXPECT_FALSE(dialog.IsAlive());
}

TEST_F(ModalDialogTest, TypeSpecificEndEventsReplaceTheGenericOne) {
    ModalDialog::DialogTypeEvent warning;
    warning.value = DialogType::Warning;
    // Only Warning gets an entry of its own. The warning dialog therefore records the typed event,
    // and the information dialog, which finds no match, records the generic one.
    templateDialog->listDialogEndEvent.push_back(warning);
    Ref<ModalDialogManager> m = MakeManager();
    // The explicit std::string marks the second argument as a title, since other overloads take a
    // delegate in that place.
    Ref<ModalDialog> w = Watch(m->ShowWarningDialog("Careful", std::string("Heads up")));
    EXPECT_EQ(w->textTitle->text(), "Heads up");
    w->DestroyDialog();
    Ref<ModalDialog> info = Watch(m->ShowDialog("Info"));
    info->DestroyDialog();
    EXPECT_EQ(calls, (std::vector<std::string>{"typed-end", "end"}));
    EXPECT_EQ(m->ShowCriticalDialog("Oops")->textTitle->text(), "Critical");
}

// Requests are not queued: the second dialog opens while the first is still alive, and the two
// refs differ.
TEST_F(ModalDialogTest, TwoRequestsOpenTwoDialogs) {
    Ref<ModalDialogManager> m = MakeManager();
    Ref<ModalDialog> a = m->ShowDialog("A");
    Ref<ModalDialog> b = m->ShowDialog("B");
    EXPECT_TRUE(a.IsAlive());
    EXPECT_TRUE(b.IsAlive());
    EXPECT_NE(a, b);
}

} // namespace
} // namespace Kestrov::ModalDialogSystem

namespace Kestrov::ModalDialogSystem {
namespace {

class ModalDialogTesterTest : public ModalDialogTest {
protected:
    // The dialog whose button holds the selection (every dialog selects a button first).
    Ref<ModalDialog> Shown() {
        // The selection sits on a button below the dialog, so the search climbs to the parent.
        // With nothing selected the result is an empty ref.
        const Ref<SceneObject> selected = engine::EventSystem::current()->currentSelectedGameObject();
        return selected.IsAlive() ? selected->GetComponentInParent<ModalDialog>() : Ref<ModalDialog>();
    }
    // Needs a live selection. The Step lets the clicked action run, which opens the next dialog
    // and moves the selection to it.
    void ClickSelected() {
        const Ref<SceneObject> selected = engine::EventSystem::current()->currentSelectedGameObject();
        selected->GetComponent<engine::Button>()->onClick().Invoke();
        Step();
    }
};

TEST_F(ModalDialogTesterTest, WalksFromTheFirstDialogThroughTheQuestion) {
    // The manager has to register before the tester starts, or the tester would find none and show
    // nothing.
    MakeManager();
    SceneObject::Create("Tester")->AddComponent<Testing::ModalDialogTester>();
    Step();
    ASSERT_TRUE(Shown().IsAlive());
    EXPECT_EQ(Shown()->textContent->text(), "This is a dialog");
    // The first dialog's OK action opens the three-button question. Its Yes button is selected by
    // default, so the next click takes the warning branch.
    ClickSelected();
    EXPECT_EQ(Shown()->textContent->text(), "Click any button");
    EXPECT_EQ(Shown()->textCancel->text(), "Cancel");
    ClickSelected(); // yes
    EXPECT_EQ(Shown()->textContent->text(), "Warning");
    EXPECT_EQ(Shown()->CurrentDialogType(), DialogType::Warning);
}

} // namespace
} // namespace Kestrov::ModalDialogSystem

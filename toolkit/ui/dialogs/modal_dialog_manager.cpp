/*
 * Serves each dialog request by copying a template object and filling the copy in. The overloads
 * reduce to one call of ShowDialogComplex and differ in dialog type, captions and closing
 * condition: a key press, a time, a caller's test or none. One manager at a time is held in a
 * static ref, which Awake sets through SetInstance. The demonstration at the end reaches that
 * manager through the static ref and links its dialogs by callbacks, so each click opens the next
 * one. Its quit path shares a flag with the last dialog, which closes once the flag is set.
 */
#include "toolkit/ui/dialogs/modal_dialog_manager.h"

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Kestrov::ModalDialogSystem {

using engine::Ref;
using DialogRef = ModalDialogManager::DialogRef;

// Registers the two per-object settings. The static _instance is left out, since it belongs to the
// class and not to one object.
void ModalDialogManager::Reflect(engine::TypeBuilder<ModalDialogManager>& type) {
    type.Base<engine::Behaviour>()
        .Field("_setAsMainManager", &ModalDialogManager::_setAsMainManager)
        .Field("modalDialogTemplate", &ModalDialogManager::modalDialogTemplate);
}

// The latest caller wins. The warning needs two live, different managers, so registering the same
// one again, replacing a destroyed one or passing an empty ref is silent.
void ModalDialogManager::SetInstance(Ref<ModalDialogManager> value) {
    if (_instance.IsAlive() && value.IsAlive() && _instance != value)
        engine::Log::Warning("[ModalDialogManager] Cannot have two dialog manager, replacing old one...");
    // The assignment is unconditional, so an empty value clears the main manager.
    _instance = std::move(value);
}

// The comparison includes the moment itself: a stamp of 13.0 counts as reached at time 13.0, not
// just after it.
bool ModalDialogManager::ReachedTime(float timeStamp) {
    return timeStamp <= engine::Time::time();
}

// Registers this manager once its template is in place. The template must be assigned before this
// runs, because nothing here tries again later; such a manager can still open dialogs when called
// directly.
void ModalDialogManager::Awake() {
    const Ref<ModalDialogManager> self(this);
    // The flag is tested before the template, so a manager that is not meant to be the main one
    // may lack a template without an error at this point.
    if (_instance == self || !_setAsMainManager)
        return;
    if (modalDialogTemplate.IsAlive())
        SetInstance(self);
    else
        engine::Log::Error("[ModalDialogManager] Fatal error: no dialog template specified...");
}

// The returned delegate reads the input each time it is called, not now. It captures nothing, so
// it does not depend on the manager staying alive.
BoolDelegate ModalDialogManager::AnyKeyDown() {
    return BoolDelegate{[] { return engine::Input::anyKeyDown(); }};
}

// A delay of zero or less means no timer: the dialog then waits for a key or mouse button instead
// of closing at once.
BoolDelegate ModalDialogManager::Timed(float delay) {
    if (delay <= 0.0f)
        return AnyKeyDown();
    // The end is fixed here, before the dialog is copied, and captured by value. With time at 10
    // and a delay of 3 the end is 13, so the test fails at 12.9 and passes at 13.0.
    const float end = engine::Time::time() + delay;
    return BoolDelegate{[end] { return ReachedTime(end); }};
}

// Every Show overload ends here. The captions come in the order yes, no, cancel, and an empty one
// hides its button. The delegates are taken by value and moved on into the dialog, while the
// strings are only passed by reference.
DialogRef ModalDialogManager::ShowDialogComplex(DialogType dialogType, const std::string& title,
                                                const std::string& content, const std::string& yes,
                                                const std::string& no, const std::string& cancel,
                                                BoolDelegate destruction, EventDelegate onYes, EventDelegate onNo,
                                                EventDelegate onCancel, ButtonType firstSelected) {
    // Awake's check is not enough, since a manager without a template can still be called directly
    // and the template can be destroyed later. The caller then gets an empty ref.
    if (!modalDialogTemplate.IsAlive()) {
        engine::Log::Error("[ModalDialogManager] Fatal error: no dialog template specified...");
        return {};
    }
    // Copies the whole scene object that carries the template component, so buttons, texts and
    // icon come along. SetDialog is called on the copy alone, which keeps the template ready for
    // the next request.
    const Ref<engine::SceneObject> copy =
        engine::Instantiate(Ref<engine::SceneObject>(&modalDialogTemplate->sceneObject()));
    // If no copy was made, the result is an empty ref and SetDialog is skipped, so callers should
    // test IsAlive before using what they get.
    const DialogRef dialog = copy.IsAlive() ? copy->GetComponent<ModalDialog>() : DialogRef();
    if (dialog.IsAlive())
        dialog->SetDialog(dialogType, title, content, yes, no, cancel, std::move(destruction), std::move(onYes),
                          std::move(onNo), std::move(onCancel), firstSelected);
    return dialog;
}

// A delay of 0 makes this the same as the overload without a delay, because Timed falls back to
// AnyKeyDown.
DialogRef ModalDialogManager::ShowDialog(const std::string& content, float delay, const std::string& title) {
    return ShowDialogComplex(DialogType::Information, title, content, "", "", "", Timed(delay));
}
DialogRef ModalDialogManager::ShowDialog(const std::string& content, const std::string& title) {
    return ShowDialogComplex(DialogType::Information, title, content, "", "", "", AnyKeyDown());
}
DialogRef ModalDialogManager::ShowDialog(DialogType dialogType, const std::string& content, const std::string& title) {
    return ShowDialogComplex(dialogType, title, content, "", "", "", AnyKeyDown());
}
// No closing condition is passed, so neither a timer nor a key test is set up here; the dialog is
// left to its captioned button.
DialogRef ModalDialogManager::ShowDialog(const std::string& content, EventDelegate onOK, const std::string& okButton,
                                         const std::string& title) {
    return ShowDialogComplex(DialogType::Information, title, content, okButton, "", "", {}, std::move(onOK));
}
DialogRef ModalDialogManager::ShowDialog(DialogType dialogType, const std::string& content, EventDelegate onOK,
                                         const std::string& okButton, const std::string& title) {
    return ShowDialogComplex(dialogType, title, content, okButton, "", "", {}, std::move(onOK));
}
// Despite its name, onDestroy is not a notification. It fills the same slot as AnyKeyDown and
// Timed: a condition that closes the dialog when it returns true.
DialogRef ModalDialogManager::ShowDialog(DialogType dialogType, const std::string& content, BoolDelegate onDestroy,
                                         const std::string& title) {
    return ShowDialogComplex(dialogType, title, content, "", "", "", std::move(onDestroy));
}
DialogRef ModalDialogManager::ShowDialog(const std::string& content, BoolDelegate onDestroy, const std::string& title) {
    return ShowDialogComplex(DialogType::Information, title, content, "", "", "", std::move(onDestroy));
}
DialogRef ModalDialogManager::ShowWarningDialog(const std::string& content, float delay, const std::string& title) {
    return ShowDialogComplex(DialogType::Warning, title, content, "", "", "", Timed(delay));
}
DialogRef ModalDialogManager::ShowWarningDialog(const std::string& content, BoolDelegate onDestroy,
                                                const std::string& title) {
    return ShowDialogComplex(DialogType::Warning, title, content, "", "", "", std::move(onDestroy));
}
DialogRef ModalDialogManager::ShowWarningDialog(const std::string& content, EventDelegate onOK,
                                                const std::string& okButton, const std::string& title) {
    return ShowDialogComplex(DialogType::Warning, title, content, okButton, "", "", {}, std::move(onOK));
}
DialogRef ModalDialogManager::ShowWarningDialog(const std::string& content, const std::string& title) {
    return ShowDialogComplex(DialogType::Warning, title, content, "", "", "", AnyKeyDown());
}
DialogRef ModalDialogManager::ShowCriticalDialog(const std::string& content, float delay, const std::string& title) {
    return ShowDialogComplex(DialogType::Critical, title, content, "", "", "", Timed(delay));
}
DialogRef ModalDialogManager::ShowCriticalDialog(const std::string& content, BoolDelegate onDestroy,
                                                 const std::string& title) {
    return ShowDialogComplex(DialogType::Critical, title, content, "", "", "", std::move(onDestroy));
}
// Takes both an action for the button and a closing condition, so the dialog can end by a click or
// by the condition. With the default empty onDestroy it matches the other OK overloads.
DialogRef ModalDialogManager::ShowCriticalDialog(const std::string& content, EventDelegate onOK,
                                                 const std::string& okButton, const std::string& title,
                                                 BoolDelegate onDestroy) {
    return ShowDialogComplex(DialogType::Critical, title, content, okButton, "", "", std::move(onDestroy),
                             std::move(onOK));
}
DialogRef ModalDialogManager::ShowCriticalDialog(const std::string& content, const std::string& title) {
    return ShowDialogComplex(DialogType::Critical, title, content, "", "", "", AnyKeyDown());
}
// The empty third caption keeps the cancel button hidden, and onCancel stays at its empty default.
DialogRef ModalDialogManager::ShowYesNoDialog(DialogType dialogType, const std::string& content, EventDelegate onYes,
                                              EventDelegate onNo, const std::string& yesButton,
                                              const std::string& noButton, const std::string& title,
                                              BoolDelegate onDestroy) {
    return ShowDialogComplex(dialogType, title, content, yesButton, noButton, "", std::move(onDestroy),
                             std::move(onYes), std::move(onNo));
}
DialogRef ModalDialogManager::ShowYesNoCancelDialog(DialogType dialogType, const std::string& content,
                                                    EventDelegate onYes, EventDelegate onNo, EventDelegate onCancel,
                                                    const std::string& yesButton, const std::string& noButton,
                                                    const std::string& cancelButton, const std::string& title,
                                                    BoolDelegate onDestroy) {
    return ShowDialogComplex(dialogType, title, content, yesButton, noButton, cancelButton, std::move(onDestroy),
                             std::move(onYes), std::move(onNo), std::move(onCancel));
}

// ---- The demonstration ------------------------------------------------------------------------------

namespace Testing {

void ModalDialogTester::Reflect(engine::TypeBuilder<ModalDialogTester>& type) {
    type.Base<engine::Behaviour>()
        .Method("StartTest", &ModalDialogTester::StartTest)
        .Method("Quit", &ModalDialogTester::Quit);
}

namespace {
// Gives null when no live main manager exists. Each helper below tests for that and then shows
// nothing. The pointer is used at once and not stored, so a replaced manager is picked up at the
// next call.
ModalDialogManager* Manager() {
    return ModalDialogManager::Instance().TryGet();
}
} // namespace

void ModalDialogTester::ShowDialog(const std::string& content, EventDelegate onOK) {
    if (ModalDialogManager* m = Manager())
        m->ShowDialogComplex(DialogType::Information, "Notice", content, "OK", "", "", {}, std::move(onOK));
}

// Shows a dialog without buttons that stays until QuitRoutine sets isQuitNow.
void ModalDialogTester::ShowDialog(DialogType type, const std::string& content, EventDelegate onOK) {
    // The condition can outlive this tester, so it holds a Ref and checks it before reading the
    // flag; a bare this could dangle.
    const Ref<ModalDialogTester> self(this);
    if (ModalDialogManager* m = Manager())
        m->ShowDialogComplex(type, "Quitting", content, "", "", "",
                             BoolDelegate{[self] { return self.IsAlive() && self->isQuitNow; }}, std::move(onOK));
}

void ModalDialogTester::ShowWarning(const std::string& content, EventDelegate onOK) {
    if (ModalDialogManager* m = Manager())
        m->ShowDialogComplex(DialogType::Warning, "Warning", content, "OK", "", "", {}, std::move(onOK));
}

void ModalDialogTester::ShowCritical(const std::string& content, EventDelegate onOK) {
    if (ModalDialogManager* m = Manager())
        m->ShowDialogComplex(DialogType::Critical, "Critical", content, "OK", "", "", {}, std::move(onOK));
}

void ModalDialogTester::ShowYesNo(DialogType type, const std::string& content, EventDelegate onYes, EventDelegate onNo,
                                  ButtonType firstSelected) {
    // The last {} fills the onCancel slot so that firstSelected reaches its own parameter.
    if (ModalDialogManager* m = Manager())
        m->ShowDialogComplex(type, "Question", content, "Yes", "No", "", {}, std::move(onYes), std::move(onNo), {},
                             firstSelected);
}

void ModalDialogTester::ShowYesNoCancel(DialogType type, const std::string& content, EventDelegate onYes,
                                        EventDelegate onNo, EventDelegate onCancel) {
    if (ModalDialogManager* m = Manager())
        m->ShowDialogComplex(type, "Question", content, "Yes", "No", "Cancel", {}, std::move(onYes), std::move(onNo),
                             std::move(onCancel));
}

// Returns a delegate that starts the walk again when a button is clicked. The tester may be gone
// by then, hence the Ref and its check.
EventDelegate ModalDialogTester::Restart() {
    const Ref<ModalDialogTester> self(this);
    return EventDelegate{[self] {
        if (self.IsAlive())
            self->StartTest();
    }};
}

void ModalDialogTester::StartTest() {
    StartRoutine(TestRoutine());
}

// Sets up the whole walk as nested callbacks. The routine itself waits for no answer: it opens the
// first dialog, and from then on the clicks drive the sequence.
engine::Routine ModalDialogTester::TestRoutine() {
    const Ref<ModalDialogTester> self(this);
    ShowDialog("This is a dialog", EventDelegate{[self] {
                   if (!self.IsAlive())
                       return;
                   // Yes leads to a warning and No to a critical dialog, and the OK button of
                   // either restarts the walk. Cancel leads to the exit question.
                   self->ShowYesNoCancel(DialogType::Question, "Click any button",
                                         EventDelegate{[self] { self->ShowWarning("Warning", self->Restart()); }},
                                         EventDelegate{[self] { self->ShowCritical("Critical", self->Restart()); }},
                                         EventDelegate{[self] {
                                             // The exit question starts with No selected, so
                                             // confirming without moving the selection restarts
                                             // the walk instead of quitting.
                                             self->ShowYesNo(DialogType::Critical, "Exit?", EventDelegate{[self] {
                                                                 // Quit only starts a routine and returns, so the
                                                                 // farewell dialog still opens right after it.
                                                                 self->Quit();
                                                                 self->ShowDialog(DialogType::Accomplishment,
                                                                                  "Yes, I'm quitting", EventDelegate{});
                                                             }},
                                                             self->Restart(), ButtonType::No);
                                         }});
               }});
    // The wait makes this function a coroutine; without any co_await it would be a plain function
    // that returns no Routine. The first dialog has been requested before this point.
    co_await engine::EndOfFrame{};
}

void ModalDialogTester::Quit() {
    StartRoutine(QuitRoutine());
}

// Both waits use real time, so a time scale of zero does not hold up the exit. The flag is set
// after 5 seconds and the program is asked to quit after 7.
engine::Routine ModalDialogTester::QuitRoutine() {
    co_await engine::WaitSecondsRealtime{5.0f};
    // Must come before the second wait: the farewell dialog tests this flag, and the 2 seconds
    // that follow give it time to close on screen.
    isQuitNow = true;
    co_await engine::WaitSecondsRealtime{2.0f};
    engine::World::Current().Quit();
}

} // namespace Testing

} // namespace Kestrov::ModalDialogSystem

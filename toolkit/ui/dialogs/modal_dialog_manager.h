/*
 * Offers one family of Show calls, plus a demonstration behaviour that uses them. A caller takes
 * the main manager from Instance, picks an overload by the buttons and closing condition it needs,
 * and gets a ref to the new dialog. The template and the main-manager flag belong to each manager
 * object, while the instance ref is shared by all. Both settings have to be in place before Awake,
 * which reads them to decide on registration.
 */
#pragma once
// ModalDialogManager: placed once in a scene, it makes ModalDialog windows from its template on
// request; every request opens a new dialog at once. The main manager (Instance) is the one that
// registered last. ModalDialogTester (Kestrov::ModalDialogSystem::Testing) walks through the kinds.
//
// Choices:
// - "Any key" closing (the table's overloads) closes at the first frame in which a key or mouse button
//   goes down; timed closing compares the scaled time since start with the show time plus the delay.
// - A request on a manager without a template logs an error and gives none.

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "toolkit/ui/dialogs/modal_dialog.h"

#include <string>

namespace Kestrov::ModalDialogSystem {

// Keeps no list of the dialogs it opens. The returned DialogRef is the only handle it gives out,
// so a caller that wants to watch or close a dialog must hold on to it.
class ModalDialogManager : public engine::Behaviour {
public:
    using DialogRef = engine::Ref<ModalDialog>;

    static void Reflect(engine::TypeBuilder<ModalDialogManager>& type);

    // Can be empty before any manager registers, and can refer to a destroyed one, since this
    // class does not clear it on destruction. Test it before use.
    static engine::Ref<ModalDialogManager> Instance() { return _instance; }
    static void SetInstance(engine::Ref<ModalDialogManager> value);
    // The instance is static and so carries over from one test to the next in the same process.
    // This drops the ref and leaves the manager object alone.
    static void ResetForTesting() { _instance = {}; }
    static bool ReachedTime(float timeStamp);

    bool SetAsMainManager() const noexcept { return _setAsMainManager; }
    // Stores the flag and nothing more. Awake reads it, so a change after that neither registers
    // nor removes this manager.
    void SetSetAsMainManager(bool value) { _setAsMainManager = value; }

    // The closing condition has no default: each caller must give one or pass {} on purpose. The
    // actions may be left empty, even for a button with a caption.
    DialogRef ShowDialogComplex(DialogType dialogType, const std::string& title, const std::string& content,
                                const std::string& yes, const std::string& no, const std::string& cancel,
                                BoolDelegate destruction, EventDelegate onYes = {}, EventDelegate onNo = {},
                                EventDelegate onCancel = {}, ButtonType firstSelected = ButtonType::YesOrOK);
    DialogRef ShowDialog(const std::string& content, float delay, const std::string& title = "Notice");
    DialogRef ShowDialog(const std::string& content, const std::string& title = "Notice");
    DialogRef ShowDialog(DialogType dialogType, const std::string& content, const std::string& title = "Notice");
    DialogRef ShowDialog(const std::string& content, EventDelegate onOK, const std::string& okButton = "OK",
                         const std::string& title = "Notice");
    DialogRef ShowDialog(DialogType dialogType, const std::string& content, EventDelegate onOK,
                         const std::string& okButton = "OK", const std::string& title = "Notice");
    DialogRef ShowDialog(DialogType dialogType, const std::string& content, BoolDelegate onDestroy,
                         const std::string& title = "Notice");
    DialogRef ShowDialog(const std::string& content, BoolDelegate onDestroy, const std::string& title = "Notice");
    // The title is none (empty) by default here, not "Warning".
    DialogRef ShowWarningDialog(const std::string& content, float delay, const std::string& title = std::string());
    DialogRef ShowWarningDialog(const std::string& content, BoolDelegate onDestroy,
                                const std::string& title = "Warning");
    DialogRef ShowWarningDialog(const std::string& content, EventDelegate onOK, const std::string& okButton = "OK",
                                const std::string& title = "Warning");
    DialogRef ShowWarningDialog(const std::string& content, const std::string& title = "Warning");
    DialogRef ShowCriticalDialog(const std::string& content, float delay, const std::string& title = "Critical");
    DialogRef ShowCriticalDialog(const std::string& content, BoolDelegate onDestroy,
                                 const std::string& title = "Critical");
    DialogRef ShowCriticalDialog(const std::string& content, EventDelegate onOK, const std::string& okButton = "OK",
                                 const std::string& title = "Critical", BoolDelegate onDestroy = {});
    DialogRef ShowCriticalDialog(const std::string& content, const std::string& title = "Critical");
    DialogRef ShowYesNoDialog(DialogType dialogType, const std::string& content, EventDelegate onYes,
                              EventDelegate onNo, const std::string& yesButton = "Yes",
                              const std::string& noButton = "No", const std::string& title = "Question",
                              BoolDelegate onDestroy = {});
    DialogRef ShowYesNoCancelDialog(DialogType dialogType, const std::string& content, EventDelegate onYes,
                                    EventDelegate onNo, EventDelegate onCancel, const std::string& yesButton = "Yes",
                                    const std::string& noButton = "No", const std::string& cancelButton = "Cancel",
                                    const std::string& title = "Question", BoolDelegate onDestroy = {});

    // Checked when the manager wakes and again at each request. Its whole scene object is copied,
    // so settings changed on the template show up in dialogs opened afterwards.
    engine::Ref<ModalDialog> modalDialogTemplate;

protected:
    void Awake() override;

private:
    // The conditions made here and by Timed hold all they need, nothing or an end time, so they
    // stay valid if the manager goes away before the dialog.
    static BoolDelegate AnyKeyDown();
    static BoolDelegate Timed(float delay);

    // On by default, so a manager with a template becomes the main one unless this is switched off
    // before it wakes.
    bool _setAsMainManager = true;
    // Being inline, the static is defined here once for the program, however many sources include
    // this header.
    static inline engine::Ref<ModalDialogManager> _instance;
};

namespace Testing {

// Works through the main manager and not through a ref of its own, so a manager must have
// registered before Start for the first dialog to appear.
class ModalDialogTester : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ModalDialogTester>& type);

    void StartTest();
    void Quit();
    engine::Routine QuitRoutine();
    bool IsQuitNow() const noexcept { return isQuitNow; }

    // Unlike the manager's calls, these helpers return nothing; the dialog ref is dropped and the
    // walk goes on through the callbacks alone.
    void ShowDialog(const std::string& content, EventDelegate onOK);
    // Has no button to click. It closes on isQuitNow, where the overload above waits for its OK
    // button.
    void ShowDialog(DialogType type, const std::string& content, EventDelegate onOK);
    void ShowWarning(const std::string& content, EventDelegate onOK);
    void ShowCritical(const std::string& content, EventDelegate onOK);
    void ShowYesNo(DialogType type, const std::string& content, EventDelegate onYes, EventDelegate onNo,
                   ButtonType firstSelected = ButtonType::YesOrOK);
    void ShowYesNoCancel(DialogType type, const std::string& content, EventDelegate onYes, EventDelegate onNo,
                         EventDelegate onCancel);

protected:
    void Start() override { StartTest(); }

private:
    engine::Routine TestRoutine();
    EventDelegate Restart();

    // Links two parts that never call each other: QuitRoutine writes it, and the closing condition
    // of the farewell dialog reads it.
    bool isQuitNow = false;
};

} // namespace Testing

} // namespace Kestrov::ModalDialogSystem

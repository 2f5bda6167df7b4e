/*
 * Fills a dialog template with texts, buttons and an icon, then drives its closing frame by frame.
 * SetDialog raises the start events and wires the buttons; a click, the closing condition or
 * DestroyDialog all lead to SetIsDestroy, which raises the end events once and locks the buttons.
 * From then on Update counts the delay down and destroys the scene object. A click only stores its
 * action in chosenAction, and Update is what runs it, outside the button's own event.
 */
#include "toolkit/ui/dialogs/modal_dialog.h"

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"

#include <algorithm>
#include <exception>

namespace Kestrov::ModalDialogSystem {

using engine::Ref;

void ModalDialog::DialogTypeEvent::Reflect(engine::TypeBuilder<DialogTypeEvent>& type) {
    type.Field("name", &DialogTypeEvent::name)
        .Field("value", &DialogTypeEvent::value)
        .Field("evt", &DialogTypeEvent::evt);
}

// The closing condition, the chosen action, the closing flag and the countdown are not registered
// here: they are runtime state, set by SetDialog, clicks and Update.
void ModalDialog::Reflect(engine::TypeBuilder<ModalDialog>& type) {
    using Self = ModalDialog;
    type.Base<engine::Behaviour>()
        .Field("textTitle", &Self::textTitle)
        .Field("textContent", &Self::textContent)
        .Field("buttonYes", &Self::buttonYes)
        .Field("textYes", &Self::textYes)
        .Field("buttonNo", &Self::buttonNo)
        .Field("textNo", &Self::textNo)
        .Field("buttonCancel", &Self::buttonCancel)
        .Field("textCancel", &Self::textCancel)
        .Field("imageNoticeIcon", &Self::imageNoticeIcon)
        .Field("informativeIcon", &Self::informativeIcon)
        .Field("warningIcon", &Self::warningIcon)
        .Field("criticalIcon", &Self::criticalIcon)
        .Field("questionIcon", &Self::questionIcon)
        .Field("accomplishmentIcon", &Self::accomplishmentIcon)
        .Field("failureIcon", &Self::failureIcon)
        // Stored under their scene names; a leading double underscore is reserved in C++ identifiers.
        .Field("__destructionDelay", &Self::destructionDelay_)
        .Field("__updateMode", &Self::updateMode_)
        .Field("onStart", &Self::onStart)
        .Field("onEnd", &Self::onEnd)
        .Field("listDialogStartEvent", &Self::listDialogStartEvent)
        .Field("listDialogEndEvent", &Self::listDialogEndEvent)
        .Method("DestroyDialog", &Self::DestroyDialog)
        .Method("FinalizedAndDestroy", &Self::FinalizedAndDestroy)
        .Method("DisableAllButton", &Self::DisableAllButton);
}

// Only the change from false to true does any work, so a closing condition that stays true in
// every frame still raises the end events once. The flag is stored before the events run, so a
// listener that calls DestroyDialog returns early instead of recursing.
void ModalDialog::SetIsDestroy(bool value) {
    const bool starts = value && !isDestroy_;
    isDestroy_ = value;
    if (!starts)
        return;
    bool matched = false;
    // Every entry of the current type is invoked, duplicates included; onEnd is the fallback for a
    // type without an entry.
    for (DialogTypeEvent& entry : listDialogEndEvent) {
        if (entry.value == currentDialogType) {
            entry.evt.Invoke(currentDialogType);
            matched = true;
        }
    }
    if (!matched)
        onEnd.Invoke();
    DisableAllButton();
}

void ModalDialog::SetDialog(DialogType dialogType, const std::string& title, const std::string& content,
                            const std::string& yes, const std::string& no, const std::string& cancel,
                            BoolDelegate destruction, EventDelegate onYes, EventDelegate onNo, EventDelegate onCancel,
                            ButtonType firstSelected) {
    // Set before the start events so that listeners can read it. Those events run before the
    // texts, buttons and icon below are filled in, so listeners still find the template's content.
    currentDialogType = dialogType;
    bool matched = false;
    for (DialogTypeEvent& entry : listDialogStartEvent) {
        if (entry.value == dialogType) {
            entry.evt.Invoke(dialogType);
            matched = true;
        }
    }
    if (!matched)
        onStart.Invoke();

    BoolDelegate condition = std::move(destruction);
    // With no condition, action or caption, no button would be shown to close the dialog, so any
    // key closes it. A single caption such as "OK" is enough to turn this off, since its button
    // closes the dialog even without an action.
    if (!condition && !onYes && !onNo && !onCancel && yes.empty() && no.empty() && cancel.empty())
        condition.call = [] { return engine::Input::anyKey(); };

    const auto setText = [](const Ref<engine::Text>& text, const std::string& value) {
        if (engine::Text* t = text.TryGet())
            t->SetText(value);
    };
    setText(textTitle, title);
    setText(textContent, content);
    setText(textYes, yes);
    setText(textNo, no);
    setText(textCancel, cancel);
    destructionCondition = std::move(condition);

    SetupButton(buttonYes, yes, std::move(onYes));
    SetupButton(buttonNo, no, std::move(onNo));
    SetupButton(buttonCancel, cancel, std::move(onCancel));

    if (engine::Image* icon = imageNoticeIcon.TryGet()) {
        const Ref<engine::Sprite>* chosen = nullptr;
        switch (dialogType) {
        case DialogType::None:
            icon->SetSprite({});
            icon->SetEnabled(false);
            break;
        case DialogType::Information:
            chosen = &informativeIcon;
            break;
        case DialogType::Warning:
            chosen = &warningIcon;
            break;
        case DialogType::Critical:
            chosen = &criticalIcon;
            break;
        case DialogType::Question:
            chosen = &questionIcon;
            break;
        case DialogType::Accomplishment:
            chosen = &accomplishmentIcon;
            break;
        case DialogType::Failure:
            chosen = &failureIcon;
            break;
        default: // the special types keep the template's sprite
            icon->SetEnabled(true);
            break;
        }
        if (chosen != nullptr) {
            // A sprite that is not assigned leaves the template's own sprite in place, and the
            // icon is shown either way.
            if (chosen->IsAlive())
                icon->SetSprite(*chosen);
            icon->SetEnabled(true);
        }
    }
    // Must come after SetupButton, which decides which buttons are active; an inactive button is
    // not selected.
    SetFirstSelectedButton(firstSelected, engine::EventSystem::current());
}

// A button with an action is shown even when its caption is empty. Without an action it is shown
// only if it has a caption, and a click then just closes the dialog.
void ModalDialog::SetupButton(const Ref<engine::Button>& button, const std::string& caption, EventDelegate action) {
    engine::Button* b = button.TryGet();
    if (b == nullptr)
        return;
    // The listeners hold a Ref instead of a raw this, so a click that arrives after the dialog is
    // gone is ignored.
    const Ref<ModalDialog> self(this);
    if (action) {
        b->sceneObject().SetActive(true);
        b->onClick().AddListener([self, action]() {
            if (!self.IsAlive() || self->isDestroy_)
                return;
            // The first choice is kept, and it is stored before SetIsDestroy because that call
            // runs the end listeners at once.
            if (!self->chosenAction)
                self->chosenAction = action;
            self->SetIsDestroy(true);
        });
    } else {
        b->onClick().RemoveAllListeners();
        b->onClick().AddListener([self]() {
            if (self.IsAlive() && !self->isDestroy_)
                self->SetIsDestroy(true);
        });
        b->sceneObject().SetActive(!caption.empty());
    }
}

// Called directly, this skips the end events and the delay; the normal way to close is
// DestroyDialog.
void ModalDialog::FinalizedAndDestroy() {
    engine::Object::Destroy(&sceneObject());
}

void ModalDialog::DisableAllButton() {
    for (const Ref<engine::Button>* button : {&buttonYes, &buttonNo, &buttonCancel}) {
        if (engine::Button* b = button->TryGet())
            b->SetInteractable(false);
    }
}

// Goes by the fixed order yes, no, cancel and does not ask the event system what is selected. With
// only no and cancel active it returns no; with none active, an empty reference.
Ref<engine::Button> ModalDialog::GetFirstSelectedButton() const {
    for (const Ref<engine::Button>* button : {&buttonYes, &buttonNo, &buttonCancel}) {
        if (button->IsAlive() && (*button)->sceneObject().ActiveSelf())
            return *button;
    }
    return {};
}

// A null event system means the current one, and without that nothing happens. If the requested
// button is missing or inactive, the selection stays as it was; no other button is tried.
void ModalDialog::SetFirstSelectedButton(ButtonType buttonType, engine::EventSystem* eventSystem) {
    if (eventSystem == nullptr)
        eventSystem = engine::EventSystem::current();
    if (eventSystem == nullptr)
        return;
    const Ref<engine::Button>* button = nullptr;
    switch (buttonType) {
    case ButtonType::YesOrOK:
        button = &buttonYes;
        break;
    case ButtonType::No:
        button = &buttonNo;
        break;
    case ButtonType::Cancel:
        button = &buttonCancel;
        break;
    }
    if (button != nullptr && button->IsAlive() && (*button)->sceneObject().ActiveSelf())
        eventSystem->SetSelectedGameObject(&(*button)->sceneObject());
}

void ModalDialog::Update() {
    // Asked before the countdown, so the frame in which the condition first holds already counts
    // towards the delay.
    if (destructionCondition && destructionCondition.call())
        SetIsDestroy(true);
    if (!isDestroy_) {
        // Refilled in each frame until closing starts, so a later change of the delay has no
        // effect on a running countdown. The clamp is needed here too, as SetDestructionDelay
        // accepts negative values. With a delay of 0.5 and steps of 0.2 the countdown goes 0.3,
        // 0.1, -0.1 and the third closing frame destroys the dialog; a delay of 0 does so in the
        // first.
        destructionCountDown = std::max(destructionDelay_, 0.0f);
    } else {
        float dt = engine::Time::deltaTime();
        if (updateMode_ == UpdateMode::AnimatePhysics)
            dt = engine::Time::fixedDeltaTime();
        else if (updateMode_ == UpdateMode::UnscaledTime)
            dt = engine::Time::unscaledDeltaTime();
        destructionCountDown -= dt;
        if (destructionCountDown <= 0.0f)
            FinalizedAndDestroy();
    }
    if (chosenAction) {
        // The member is emptied before the call, so the action runs once even if it throws.
        const EventDelegate action = std::exchange(chosenAction, EventDelegate{});
        try {
            action.call();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("[ModalDialog] The button action failed: ") + error.what(), *this);
        }
    }
}

void ModalDialog::OnValidate() {
    destructionDelay_ = std::max(destructionDelay_, 0.0f);
}

} // namespace Kestrov::ModalDialogSystem

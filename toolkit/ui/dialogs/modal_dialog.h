#pragma once
// ModalDialog: one dialog window made from a template: a title, a text, an icon by dialog type and up
// to three buttons. It closes on a button click or when its closing condition holds, raises its end
// events, waits its destruction delay on the chosen clock, destroys itself, and then runs the clicked
// button's action.
//
// Choices:
// - EventDelegate and BoolDelegate are distinct wrapper types, so the manager's overloads that take a
//   button action and those that take a closing condition never clash.
// - An action that throws is logged as an error with the exception's text.

#include "engine/assets/sprite.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "toolkit/ui/update_mode.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class EventSystem;
class Image;
class Text;
} // namespace engine

namespace Kestrov::ModalDialogSystem {

using Utilities::UpdateMode;

ENGINE_ENUM(DialogType, None, Information, Warning, Critical, Question, Accomplishment, Failure, Special1, Special2,
            Special3, Special4, SPecial5)
ENGINE_ENUM(ButtonType, YesOrOK, No, Cancel)

// A button action.
struct EventDelegate {
    std::function<void()> call;
    explicit operator bool() const noexcept { return static_cast<bool>(call); }
};
// A closing condition, asked every frame.
struct BoolDelegate {
    std::function<bool()> call;
    explicit operator bool() const noexcept { return static_cast<bool>(call); }
};

class ModalDialog : public engine::Behaviour {
public:
    class DialogTypeEventInvoker : public engine::SceneEvent<DialogType> {};
    template <class E, class Ev>
    struct EnumEvent {
        std::string name;
        E value{};
        Ev evt;
    };
    struct DialogTypeEvent : EnumEvent<DialogType, DialogTypeEventInvoker> {
        static void Reflect(engine::TypeBuilder<DialogTypeEvent>& type);
    };

    static void Reflect(engine::TypeBuilder<ModalDialog>& type);

    void SetDialog(DialogType dialogType, const std::string& title, const std::string& content, const std::string& yes,
                   const std::string& no, const std::string& cancel, BoolDelegate destruction, EventDelegate onYes,
                   EventDelegate onNo, EventDelegate onCancel, ButtonType firstSelected = ButtonType::YesOrOK);
    void DestroyDialog() { SetIsDestroy(true); }
    void FinalizedAndDestroy();
    void DisableAllButton();
    engine::Ref<engine::Button> GetFirstSelectedButton() const;
    void SetFirstSelectedButton(ButtonType buttonType = ButtonType::YesOrOK,
                                engine::EventSystem* eventSystem = nullptr);

    float destructionDelay() const noexcept { return destructionDelay_; }
    void SetDestructionDelay(float value) { destructionDelay_ = value; }
    UpdateMode updateMode() const noexcept { return updateMode_; }
    void SetUpdateMode(UpdateMode value) { updateMode_ = value; }
    bool isDestroy() const noexcept { return isDestroy_; }
    // Closing starts when it turns true; false only stores the value.
    void SetIsDestroy(bool value);
    DialogType CurrentDialogType() const noexcept { return currentDialogType; }

    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textContent;
    engine::Ref<engine::Button> buttonYes;
    engine::Ref<engine::Text> textYes;
    engine::Ref<engine::Button> buttonNo;
    engine::Ref<engine::Text> textNo;
    engine::Ref<engine::Button> buttonCancel;
    engine::Ref<engine::Text> textCancel;
    engine::Ref<engine::Image> imageNoticeIcon;
    engine::Ref<engine::Sprite> informativeIcon;
    engine::Ref<engine::Sprite> warningIcon;
    engine::Ref<engine::Sprite> criticalIcon;
    engine::Ref<engine::Sprite> questionIcon;
    engine::Ref<engine::Sprite> accomplishmentIcon;
    engine::Ref<engine::Sprite> failureIcon;
    engine::SceneEvent<> onStart;
    engine::SceneEvent<> onEnd;
    std::vector<DialogTypeEvent> listDialogStartEvent;
    std::vector<DialogTypeEvent> listDialogEndEvent;

protected:
    void Update() override;
    void OnValidate() override;

private:
    void SetupButton(const engine::Ref<engine::Button>& button, const std::string& caption, EventDelegate action);

    float destructionDelay_ = 0.0f;
    UpdateMode updateMode_ = UpdateMode::Normal;
    DialogType currentDialogType = DialogType::None;
    BoolDelegate destructionCondition;
    bool isDestroy_ = false;
    float destructionCountDown = 0.0f;
    EventDelegate chosenAction;
};

} // namespace Kestrov::ModalDialogSystem

#pragma once
// InputFieldValidator: filters the characters typed into a text input field and checks its whole text
// against regular expressions (engine::Regex, searched anywhere), reporting through events.
// InputFieldValidatorGroup combines several validators.

#include "engine/base/event.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/typed_events.h"

#include <string>
#include <vector>

namespace engine {
class InputField;
}

namespace Kestrov::Utilities::Ui {

class InputFieldValidator : public engine::Behaviour {
public:
    ENGINE_NESTED_ENUM(WhenToCheck, CheckOnEndEdit, CheckOnValueChanged)

    static void Reflect(engine::TypeBuilder<InputFieldValidator>& type);

    // The field hooked now.
    const engine::Ref<engine::InputField>& inputField() const noexcept { return input; }
    // Stores the configured field and, when it differs from the hooked one, re-hooks and reports.
    void SetInputField(engine::Ref<engine::InputField> value);
    bool IsValid() const noexcept { return _isValid; }
    StringEvent& onValidInput() noexcept { return _onValidInput; }
    StringEvent& onInvalidInput() noexcept { return _onInvalidInput; }
    BoolEvent& onInputValid() noexcept { return _onInputValid; }

    // The per-character step: the character, or 0 (refused).
    char32_t OnValidateCharacter(const std::string& text, int index, char32_t character);

    std::string regExValidCharacter;
    WhenToCheck whenToCheck = WhenToCheck::CheckOnEndEdit;
    std::string regExInputValid;

protected:
    void OnEnable() override { SetInputField(_inputField); }
    void OnDisable() override;
    void OnValidate() override;

private:
    void Hook(engine::InputField& field);
    void Unhook();
    void OnEndEdit(const std::string& text);
    void OnValueChanged(const std::string& text);
    void Check(const std::string& text);
    void ValidateInputAndInvoke(const std::string& text, const std::string& pattern);
    void InvokeEvent(const engine::Ref<engine::InputField>& field);

    engine::Ref<engine::InputField> _inputField;
    StringEvent _onValidInput;
    StringEvent _onInvalidInput;
    BoolEvent _onInputValid;
    bool _isValid = false;
    engine::Ref<engine::InputField> input;
    int hookId = 0;
    engine::Subscription endEditListener;
    engine::Subscription valueChangedListener;
};

class InputFieldValidatorGroup : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<InputFieldValidatorGroup>& type);

    engine::SceneEvent<>& onValidInput() noexcept { return _onValidInput; }
    engine::SceneEvent<>& onInvalidInput() noexcept { return _onInvalidInput; }
    BoolEvent& onInputValid() noexcept { return _onInputValid; }

    void UpdateValidator();
    // The editor command "Query From Children": every validator here and below, inactive ones too.
    void QueryFromChildren();

    std::vector<engine::Ref<InputFieldValidator>> _listValidator;

protected:
    void OnEnable() override { UpdateValidator(); }
    void OnDisable() override;
    void OnValidate() override;

private:
    void Evaluate();

    engine::SceneEvent<> _onValidInput;
    engine::SceneEvent<> _onInvalidInput;
    BoolEvent _onInputValid;
    std::vector<engine::Ref<InputFieldValidator>> listValidator;
    std::vector<engine::Subscription> listeners;
};

} // namespace Kestrov::Utilities::Ui

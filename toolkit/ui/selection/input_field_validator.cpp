/*
 * Checks the text of an input field against patterns and reports the result, for one field or a
 * whole group. A validator hooks into its field when enabled: typed characters pass a filter, and
 * the text is checked on end of edit or on each change. Each result is stored before it is
 * announced, because a group answers the announcement by reading the stored results of all its
 * validators. Disabling undoes the hooks but keeps the configured field or list, so enabling can
 * set them up again.
 */
#include "toolkit/ui/selection/input_field_validator.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/regex.h"
#include "engine/base/utf8.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets/input_field.h"
#include "toolkit/ui/type_name.h"

#include <algorithm>

namespace Kestrov::Utilities::Ui {

using engine::Ref;

void InputFieldValidator::Reflect(engine::TypeBuilder<InputFieldValidator>& type) {
    using Self = InputFieldValidator;
    type.Base<engine::Behaviour>()
        .Field("_inputField", &Self::_inputField)
        .Field("regExValidCharacter", &Self::regExValidCharacter)
        .Field("whenToCheck", &Self::whenToCheck)
        .Field("regExInputValid", &Self::regExInputValid)
        .Field("_onValidInput", &Self::_onValidInput)
        .Field("_onInvalidInput", &Self::_onInvalidInput)
        .Field("_onInputValid", &Self::_onInputValid);
}

void InputFieldValidator::Hook(engine::InputField& field) {
    // The field may outlive this component, so the callbacks hold a reference and test it on each
    // call. Once the validator is gone, characters pass unchanged.
    const Ref<InputFieldValidator> self(this);
    hookId = field.AddValidateInput([self](const std::string& text, int index, char32_t c) -> char32_t {
        return self.IsAlive() ? self->OnValidateCharacter(text, index, c) : c;
    });
    endEditListener = field.onEndEdit().Subscribe([self](std::string text) {
        if (self.IsAlive())
            self->OnEndEdit(text);
    });
    valueChangedListener = field.onValueChanged().Subscribe([self](std::string text) {
        if (self.IsAlive())
            self->OnValueChanged(text);
    });
    input = &field;
}

void InputFieldValidator::Unhook() {
    // The field may have been destroyed first, in which case there is no hook left to remove.
    if (engine::InputField* field = input.TryGet())
        field->RemoveValidateInput(hookId);
    endEditListener.Reset();
    valueChangedListener.Reset();
    hookId = 0;
    // Emptying this matters for enabling again: SetInputField returns early when the configured
    // field equals the hooked one.
    input = {};
}

void InputFieldValidator::SetInputField(Ref<engine::InputField> value) {
    _inputField = value;
    // The same field again is neither hooked twice nor reported again.
    if (value == input)
        return;
    Unhook();
    if (!value.IsAlive()) {
        // Without a field nothing is announced; only the stored result changes.
        _isValid = false;
        return;
    }
    Hook(*value);
    if (!regExInputValid.empty())
        Check(value->text());
    InvokeEvent(input);
}

void InputFieldValidator::OnDisable() {
    Unhook();
}

void InputFieldValidator::OnValidate() {
    // While playing, a changed field is hooked at once. Otherwise an empty slot is just filled
    // from the component's own object, without hooking.
    if (engine::PlayMode::IsPlaying())
        SetInputField(_inputField);
    else if (!_inputField.IsAlive())
        _inputField = GetComponent<engine::InputField>();
}

char32_t InputFieldValidator::OnValidateCharacter(const std::string&, int, char32_t character) {
    // With no pattern every character is accepted.
    if (regExValidCharacter.empty())
        return character;
    // The pattern sees this one character as UTF-8, never its neighbours: [0-9] lets 7 through and
    // turns a into 0, which refuses it.
    std::string one;
    engine::AppendUtf8(one, character);
    try {
        return engine::Regex::IsMatch(one, regExValidCharacter) ? character : U'\0';
    } catch (const engine::Error& error) {
        engine::Log::Error("[" + ShortTypeName(*this) + "] Character validation errors: " + error.what(), *this);
        // A pattern that raises an error refuses the character rather than letting it in
        // unchecked.
        return U'\0';
    }
}

void InputFieldValidator::Check(const std::string& text) {
    try {
        // If matching throws, the result is not assigned, so the previous one stands and the
        // events are not raised from here.
        ValidateInputAndInvoke(text, regExInputValid);
    } catch (const engine::Error& error) {
        engine::Log::Error("[" + ShortTypeName(*this) + "] Input validation errors: " + error.what(), *this);
    }
}

void InputFieldValidator::OnEndEdit(const std::string& text) {
    // Both listeners are subscribed whatever whenToCheck says, and the mode is read on each call,
    // so changing it needs no new hook.
    if (whenToCheck == WhenToCheck::CheckOnEndEdit && !regExInputValid.empty())
        Check(text);
}

void InputFieldValidator::OnValueChanged(const std::string& text) {
    if (whenToCheck == WhenToCheck::CheckOnValueChanged && !regExInputValid.empty())
        Check(text);
}

void InputFieldValidator::ValidateInputAndInvoke(const std::string& text, const std::string& pattern) {
    // Matches anywhere in the text: [0-9]+ accepts ab12, while ^[0-9]+$ refuses it. Must be set
    // before InvokeEvent, whose listeners may read IsValid.
    _isValid = engine::Regex::IsMatch(text, pattern);
    InvokeEvent(input);
}

void InputFieldValidator::InvokeEvent(const Ref<engine::InputField>& field) {
    if (!field.IsAlive())
        return;
    // The plain result goes out before the event that carries the text.
    _onInputValid.Invoke(_isValid);
    if (_isValid)
        _onValidInput.Invoke(field->text());
    else
        _onInvalidInput.Invoke(field->text());
}

// ---- InputFieldValidatorGroup -----------------------------------------------------------------------

void InputFieldValidatorGroup::Reflect(engine::TypeBuilder<InputFieldValidatorGroup>& type) {
    using Self = InputFieldValidatorGroup;
    type.Base<engine::Behaviour>()
        .Field("_listValidator", &Self::_listValidator)
        .Field("_onValidInput", &Self::_onValidInput)
        .Field("_onInvalidInput", &Self::_onInvalidInput)
        .Field("_onInputValid", &Self::_onInputValid)
        .Method("QueryFromChildren", &Self::QueryFromChildren);
}

void InputFieldValidatorGroup::UpdateValidator() {
    // Old subscriptions go first, so calling this again does not make one validator trigger
    // several evaluations.
    listeners.clear();
    // Works on a copy, so later edits of _listValidator count only after the next UpdateValidator.
    listValidator = _listValidator;
    const Ref<InputFieldValidatorGroup> self(this);
    for (const Ref<InputFieldValidator>& validator : listValidator) {
        if (validator.IsAlive())
            listeners.push_back(validator->onInputValid().Subscribe([self](bool) {
                // The reported value is ignored, because the group's result depends on all its
                // validators and is worked out afresh.
                if (self.IsAlive())
                    self->Evaluate();
            }));
    }
    Evaluate();
}

void InputFieldValidatorGroup::Evaluate() {
    // Only a living, enabled validator with an invalid result can fail the group. One valid and
    // one invalid give false; disable the invalid one and the next evaluation gives true, as does
    // an empty list.
    const bool valid = std::none_of(listValidator.begin(), listValidator.end(), [](const Ref<InputFieldValidator>& v) {
        return v.IsAlive() && v->isActiveAndEnabled() && !v->IsValid();
    });
    _onInputValid.Invoke(valid);
    if (valid)
        _onValidInput.Invoke();
    else
        _onInvalidInput.Invoke();
}

void InputFieldValidatorGroup::QueryFromChildren() {
    // Fills only the configured list; the new validators are not listened to until UpdateValidator
    // runs.
    _listValidator = GetComponentsInChildren<InputFieldValidator>(true);
}

void InputFieldValidatorGroup::OnDisable() {
    // _listValidator is kept, and OnEnable rebuilds both lists from it.
    listeners.clear();
    listValidator.clear();
}

void InputFieldValidatorGroup::OnValidate() {
    if (engine::PlayMode::IsPlaying())
        UpdateValidator();
}

} // namespace Kestrov::Utilities::Ui

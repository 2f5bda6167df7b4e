#pragma once
// InputField: an editable single- or multi-line text with a content type, a character limit and
// per-character validation hooks, raising value-changed, submit and end-edit events.
//
// Choices:
// - Texts are UTF-8; positions and the character limit count code points.
// - A typed character goes through, in order: read-only (refused), the character limit (refused when
//   full), the content type's own rule (characterValidation), then every validation hook in order of
//   adding, each of which may replace the character or refuse it by returning 0. It is inserted at
//   the caret only when all accept; then onValueChanged is raised with the whole text.
// - The keyboard reaches the field through TypeText / DeleteBackward / Submit / Cancel while it is
//   focused (they do nothing when it is not): a text-input backend or a test calls them, and the
//   field itself reads the frame's keys (letters, digits, space, Backspace, Return, Escape) when the
//   event system sends it update-selected.
// - Return in a single-line (or multi-line submit) field submits: onSubmit, then the edit ends
//   (onEndEdit). Cancel restores the text the edit began with and ends the edit. Losing the selection
//   ends the edit; selecting or pressing the field begins one (caret at the end).
// - SetText in code drops newlines for a single line, keeps only what the content type's rule and
//   the hooks accept, cuts to the limit, and raises onValueChanged when the text changed.
// - Content types set the validation: IntegerNumber and Pin take digits and a leading '-';
//   DecimalNumber adds one '.' or ','; Alphanumeric ASCII letters and digits; Name letters, single
//   spaces between words and single apostrophes; EmailAddress the characters of an address with one
//   '@' and no "..". Standard, Autocorrected and Password take anything; Custom keeps the validation
//   set by hand.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/widgets/selectable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Graphic;
class Text;

ENGINE_ENUM(InputContentType, Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress,
            Password, Pin, Custom)
ENGINE_ENUM(InputLineType, SingleLine, MultiLineSubmit, MultiLineNewline)
ENGINE_ENUM(CharacterValidation, None, Integer, Decimal, Alphanumeric, Name, EmailAddress)

class InputFieldEvent : public SceneEvent<std::string> {};

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   public IUpdateSelectedHandler {
public:
    // (text so far, index where the character goes, the character) -> the character to insert, or 0.
    using ValidateInput = std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)>;

    InputField();
    ~InputField() override;

    static void Reflect(TypeBuilder<InputField>& type);

    const std::string& text() const noexcept { return _text; }
    void SetText(std::string_view value) { SetTextInternal(value, true); }
    void SetTextWithoutNotify(std::string_view value) { SetTextInternal(value, false); }
    const Ref<Text>& textComponent() const noexcept { return _textComponent; }
    void SetTextComponent(Ref<Text> value);
    const Ref<Graphic>& placeholder() const noexcept { return _placeholder; }
    void SetPlaceholder(Ref<Graphic> value) { _placeholder = std::move(value); }
    InputContentType contentType() const noexcept { return _contentType; }
    void SetContentType(InputContentType value);
    InputLineType lineType() const noexcept { return _lineType; }
    void SetLineType(InputLineType value) { _lineType = value; }
    CharacterValidation characterValidation() const noexcept { return _characterValidation; }
    // Makes the content type Custom.
    void SetCharacterValidation(CharacterValidation value);
    int characterLimit() const noexcept { return _characterLimit; }
    // 0 or less: no limit. Cuts the current text when it is longer.
    void SetCharacterLimit(int value);
    bool readOnly() const noexcept { return _readOnly; }
    void SetReadOnly(bool value) { _readOnly = value; }
    bool multiLine() const noexcept { return _lineType != InputLineType::SingleLine; }

    InputFieldEvent& onValueChanged() noexcept { return _onValueChanged; }
    InputFieldEvent& onSubmit() noexcept { return _onSubmit; }
    InputFieldEvent& onEndEdit() noexcept { return _onEndEdit; }

    // Adds a per-character hook; the id removes it.
    int AddValidateInput(ValidateInput hook);
    bool RemoveValidateInput(int id);

    bool isFocused() const noexcept { return _focused; }
    // In code points, 0..length.
    int caretPosition() const noexcept { return _caret; }
    void SetCaretPosition(int value);
    void ActivateInputField();
    void DeactivateInputField();

    // Keyboard input while focused (see the header comment).
    void TypeText(std::string_view utf8);
    void DeleteBackward();
    void Submit();
    void Cancel();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    // The content type's rule for one character; 0 refuses it.
    char32_t ValidateByType(const std::u32string& text, int pos, char32_t ch) const;
    // The whole chain for one character at pos; 0 refuses it.
    char32_t Validate(const std::u32string& text, int pos, char32_t ch) const;
    void SetTextInternal(std::string_view value, bool notify);
    void ShowText();

    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    InputContentType _contentType = InputContentType::Standard;
    InputLineType _lineType = InputLineType::SingleLine;
    CharacterValidation _characterValidation = CharacterValidation::None;
    int _characterLimit = 0;
    bool _readOnly = false;
    std::string _text;
    InputFieldEvent _onValueChanged;
    InputFieldEvent _onSubmit;
    InputFieldEvent _onEndEdit;

    struct Hook {
        int id;
        ValidateInput validate;
    };
    std::vector<Hook> _hooks;
    int _nextHookId = 1;
    bool _focused = false;
    int _caret = 0;
    std::string _textAtActivation;
};

} // namespace engine

/*
 * Edits a line or block of text from key presses and reports each change. The text is stored as
 * UTF-8, but the caret, the limit and the validation count code points, so edits go through Decode
 * and Encode. Focus frames an edit: ActivateInputField remembers the text, TypeText and
 * DeleteBackward work only while focused, and Submit, Cancel, a deselect or a disable ends it
 * through DeactivateInputField. New characters pass Validate, which applies the type's rule and
 * then the hooks. Listeners run after the text and its display are updated.
 */
#include "engine/ui/widgets/input_field.h"

#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/text.h"

#include <algorithm>

namespace engine {

namespace {

// UTF-8 to code points; a malformed byte is read as the code point of its value.
std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        // Without a matching lead pattern below, the byte stands for itself. For C3 A9 the lead
        // gives 3, and 3 * 64 + 41 is 233, the code point of é.
        char32_t code = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            extra = 3;
            code = lead & 0x07u;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            extra = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            extra = 1;
            code = lead & 0x1Fu;
        }
        // Covers plain ASCII, stray bytes and a sequence cut off by the end of the text. Only one
        // byte is consumed, so decoding picks up again at the next.
        if (extra == 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(lead);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // The partly built code is thrown away and only the lead byte is used; the bytes after it
        // are decoded on their own.
        if (!valid) {
            out.push_back(lead);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The inverse of Decode for well-formed text. A malformed byte does not come back as it was: FF is
// read as code point 255 and written as C3 BF.
std::string Encode(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
// Letters beyond ASCII are taken as letters: names are written in many scripts.
bool IsLetter(char32_t c) {
    // U+00C0 is À, the first of the accented Latin letters; everything from there up is accepted.
    return IsAsciiLetter(c) || c >= 0xC0;
}

} // namespace

InputField::InputField() = default;
InputField::~InputField() = default;

// Focus, caret, the remembered text and the hooks are run-time state and are not reflected.
void InputField::Reflect(TypeBuilder<InputField>& type) {
    type.Base<Selectable>()
        .Field("_textComponent", &InputField::_textComponent)
        .Field("_placeholder", &InputField::_placeholder)
        .Field("_contentType", &InputField::_contentType)
        .Field("_lineType", &InputField::_lineType)
        .Field("_characterValidation", &InputField::_characterValidation)
        .Field("_characterLimit", &InputField::_characterLimit)
        .Field("_readOnly", &InputField::_readOnly)
        .Field("_text", &InputField::_text)
        .Field("_onValueChanged", &InputField::_onValueChanged)
        .Field("_onSubmit", &InputField::_onSubmit)
        .Field("_onEndEdit", &InputField::_onEndEdit);
}

void InputField::SetTextComponent(Ref<Text> value) {
    _textComponent = std::move(value);
    // Fills the new component at once, so it does not wait for the next edit.
    ShowText();
}

// Sets the validation, and for most types the line type, that go with the content type. Standard,
// Autocorrected and Password leave the line type alone, and Custom leaves both. Text already held
// is not filtered again.
void InputField::SetContentType(InputContentType value) {
    _contentType = value;
    switch (value) {
    case InputContentType::Standard:
    case InputContentType::Autocorrected:
    case InputContentType::Password:
        _characterValidation = CharacterValidation::None;
        break;
    case InputContentType::IntegerNumber:
    case InputContentType::Pin:
        _characterValidation = CharacterValidation::Integer;
        _lineType = InputLineType::SingleLine;
        break;
    case InputContentType::DecimalNumber:
        _characterValidation = CharacterValidation::Decimal;
        _lineType = InputLineType::SingleLine;
        break;
    case InputContentType::Alphanumeric:
        _characterValidation = CharacterValidation::Alphanumeric;
        _lineType = InputLineType::SingleLine;
        break;
    case InputContentType::Name:
        _characterValidation = CharacterValidation::Name;
        _lineType = InputLineType::SingleLine;
        break;
    case InputContentType::EmailAddress:
        _characterValidation = CharacterValidation::EmailAddress;
        _lineType = InputLineType::SingleLine;
        break;
    case InputContentType::Custom:
        break;
    }
}

void InputField::SetCharacterValidation(CharacterValidation value) {
    _characterValidation = value;
    // A hand-picked rule no longer matches a preset, so the type becomes Custom. Call this after
    // SetContentType, which would otherwise overwrite the rule.
    _contentType = InputContentType::Custom;
}

void InputField::SetCharacterLimit(int value) {
    // Zero means no limit, and negative values are taken as zero. A limit of 3 on "hello" cuts it
    // to "hel" and notifies the listeners.
    _characterLimit = std::max(0, value);
    if (_characterLimit > 0) {
        std::u32string text = Decode(_text);
        if (static_cast<int>(text.size()) > _characterLimit) {
            text.resize(static_cast<std::size_t>(_characterLimit));
            SetTextInternal(Encode(text), true);
        }
    }
}

int InputField::AddValidateInput(ValidateInput hook) {
    // An empty hook still uses up an id but is not stored, so removing that id later returns
    // false.
    const int id = _nextHookId++;
    if (hook)
        _hooks.push_back({id, std::move(hook)});
    return id;
}

bool InputField::RemoveValidateInput(int id) {
    const auto it = std::find_if(_hooks.begin(), _hooks.end(), [id](const Hook& h) { return h.id == id; });
    if (it == _hooks.end())
        return false;
    _hooks.erase(it);
    return true;
}

// Returns the character to insert, or 0 to refuse it. The text is the one before the insertion,
// and pos, from 0 to its length, is where the character would go.
char32_t InputField::ValidateByType(const std::u32string& text, int pos, char32_t ch) const {
    const char32_t before = pos > 0 ? text[static_cast<std::size_t>(pos - 1)] : U'\0';
    const bool hasMinus = !text.empty() && text.front() == U'-';
    switch (_characterValidation) {
    case CharacterValidation::None:
        return ch;
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal:
        // Nothing may go in front of a leading minus: "-5" takes no character at position 0.
        if (hasMinus && pos == 0)
            return 0;
        if (IsDigit(ch))
            return ch;
        if (ch == U'-' && pos == 0)
            return ch;
        // One separator in all, point or comma: "1.5" refuses a further comma as well as a further
        // point.
        if (_characterValidation == CharacterValidation::Decimal && (ch == U'.' || ch == U',') &&
            text.find(U'.') == std::u32string::npos && text.find(U',') == std::u32string::npos)
            return ch;
        return 0;
    case CharacterValidation::Alphanumeric:
        return IsDigit(ch) || IsAsciiLetter(ch) ? ch : 0;
    case CharacterValidation::Name:
        if (IsLetter(ch))
            return ch;
        // A space must follow a character that is neither a space nor an apostrophe, so a name
        // can't start with one or hold two in a row.
        if (ch == U' ')
            return pos > 0 && before != U' ' && before != U'\'' ? ch : 0;
        // One apostrophe per text: "O'Brien" passes, a second one anywhere is refused.
        if (ch == U'\'')
            return pos > 0 && before != U' ' && before != U'\'' && text.find(U'\'') == std::u32string::npos ? ch : 0;
        return 0;
    case CharacterValidation::EmailAddress: {
        static constexpr std::u32string_view kSymbols = U"!#$%&'*+-/=?^_`{|}~";
        if (IsDigit(ch) || IsAsciiLetter(ch) || kSymbols.find(ch) != std::u32string_view::npos)
            return ch;
        if (ch == U'@')
            return text.find(U'@') == std::u32string::npos ? ch : 0;
        // A dot can't come first or touch another dot on either side. In "a.b" it is refused at
        // position 1, where the next character is a dot, and at position 2, where the previous one
        // is.
        if (ch == U'.')
            return pos > 0 && before != U'.' &&
                           (pos >= static_cast<int>(text.size()) || text[static_cast<std::size_t>(pos)] != U'.')
                       ? ch
                       : 0;
        return 0;
    }
    }
    return 0;
}

char32_t InputField::Validate(const std::u32string& text, int pos, char32_t ch) const {
    ch = ValidateByType(text, pos, ch);
    // The hooks see only characters that passed the type's rule, and what they return is not
    // checked against that rule again.
    if (ch == 0 || _hooks.empty())
        return ch;
    const std::string utf8 = Encode(text);
    // A snapshot: a hook may add or remove hooks.
    const std::vector<Hook> hooks = _hooks;
    for (const Hook& hook : hooks) {
        // Each hook gets the result of the one before it, so their order matters. The text is
        // UTF-8 but pos counts code points: after "é" it is 1, not 2.
        ch = hook.validate(utf8, pos, ch);
        if (ch == 0)
            return 0;
    }
    return ch;
}

// Rebuilds the value as if it were typed at the end, character by character, so each one is judged
// against what was kept so far. Under Integer "1-2a" becomes "12": the minus is not at the start
// and the letter is no digit.
void InputField::SetTextInternal(std::string_view value, bool notify) {
    const std::u32string input = Decode(value);
    std::u32string kept;
    const bool filter = _characterValidation != CharacterValidation::None || !_hooks.empty();
    for (const char32_t c : input) {
        // The limit counts kept characters, not read ones: under Integer with a limit of 3,
        // "a1b2c3" still gives "123".
        if (_characterLimit > 0 && static_cast<int>(kept.size()) >= _characterLimit)
            break;
        if (!multiLine() && (c == U'\n' || c == U'\r'))
            continue;
        const char32_t accepted = filter ? Validate(kept, static_cast<int>(kept.size()), c) : c;
        if (accepted != 0)
            kept.push_back(accepted);
    }
    std::string next = Encode(kept);
    _caret = std::min(_caret, static_cast<int>(kept.size()));
    // An unchanged result ends here, without a redraw or an event.
    if (next == _text)
        return;
    _text = std::move(next);
    ShowText();
    if (notify)
        _onValueChanged.Invoke(_text);
}

void InputField::ShowText() {
    // The mask has one star per code point, not per byte: "é1" is three bytes and shows two stars.
    // The stored text is untouched.
    if (Text* text = _textComponent.TryGet())
        text->SetText(_contentType == InputContentType::Password || _contentType == InputContentType::Pin
                          ? std::string(Decode(_text).size(), '*')
                          : _text);
    // The placeholder shows only while the text is empty.
    if (Graphic* placeholder = _placeholder.TryGet())
        placeholder->SetEnabled(_text.empty());
}

void InputField::SetCaretPosition(int value) {
    // Position 0 is before the first character, and the length is after the last.
    _caret = std::clamp(value, 0, static_cast<int>(Decode(_text).size()));
}

void InputField::ActivateInputField() {
    // Returning when already focused matters: a second click in the field must not replace the
    // text that Cancel goes back to.
    if (_focused || !isActiveAndEnabled() || !IsInteractable())
        return;
    _focused = true;
    _textAtActivation = _text;
    _caret = static_cast<int>(Decode(_text).size());
}

void InputField::DeactivateInputField() {
    if (!_focused)
        return;
    // Cleared before the event, so a listener that ends the edit again finds it ended and
    // onEndEdit fires once.
    _focused = false;
    _onEndEdit.Invoke(_text);
}

void InputField::TypeText(std::string_view utf8) {
    if (!_focused || _readOnly)
        return;
    // A listener called at the end of a turn may destroy the field or end the edit. This reference
    // lets the next turn find out before it touches any member.
    const Ref<InputField> self(this);
    for (const char32_t c : Decode(utf8)) {
        if (!self.IsAlive() || !_focused)
            return;
        if (c == U'\n' || c == U'\r') {
            // Outside MultiLineNewline a line break submits and the rest is dropped: "ab\ncd"
            // types "ab" and submits.
            if (_lineType != InputLineType::MultiLineNewline) {
                Submit();
                return;
            }
        }
        // Decoded anew for each character, since a listener may have changed the text after the
        // previous one.
        std::u32string text = Decode(_text);
        // Goes on instead of stopping, so a line break further along can still submit a full
        // field.
        if (_characterLimit > 0 && static_cast<int>(text.size()) >= _characterLimit)
            continue;
        _caret = std::clamp(_caret, 0, static_cast<int>(text.size()));
        const char32_t accepted = Validate(text, _caret, c);
        if (accepted == 0)
            continue;
        // With "ac" and the caret at 1, typing b gives "abc" and moves the caret to 2. Each
        // accepted character raises its own change event.
        text.insert(text.begin() + _caret, accepted);
        ++_caret;
        _text = Encode(text);
        ShowText();
        _onValueChanged.Invoke(_text);
    }
}

void InputField::DeleteBackward() {
    if (!_focused || _readOnly || _caret <= 0)
        return;
    std::u32string text = Decode(_text);
    _caret = std::min(_caret, static_cast<int>(text.size()));
    // Removes a whole code point: in "né" with the caret at 2 both bytes of é go, and the caret
    // moves to 1.
    text.erase(text.begin() + (_caret - 1));
    --_caret;
    _text = Encode(text);
    ShowText();
    _onValueChanged.Invoke(_text);
}

void InputField::Submit() {
    if (!_focused)
        return;
    // onSubmit comes before onEndEdit. If its listener already ended the edit, the call below does
    // nothing.
    _onSubmit.Invoke(_text);
    DeactivateInputField();
}

void InputField::Cancel() {
    if (!_focused)
        return;
    // The old text is put back before the edit ends, so onEndEdit reports the restored text and
    // not the abandoned one.
    SetTextInternal(_textAtActivation, true);
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left)
        ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    // A submit only opens the field; while it is focused, Return is handled in OnUpdateSelected.
    if (!_focused)
        ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!_focused)
        return;
    // The keys of this frame are the field's: the event system sends them no further.
    eventData.Use();
    if (Input::GetKeyDown(KeyCode::Return)) {
        // The line break goes through TypeText, so the limit and the validation apply to it too.
        if (_lineType == InputLineType::MultiLineNewline)
            TypeText("\n");
        else
            Submit();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Cancel();
        return;
    }
    // Does not return: characters typed in the same frame are inserted after the deletion.
    if (Input::GetKeyDown(KeyCode::Backspace))
        DeleteBackward();
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    std::string typed;
    // Relies on the codes from A to Z being consecutive: with shift, the key two after A gives C.
    // Keys pressed in the same frame come out in alphabetical order, letters before digits, and
    // shift does not affect the digits.
    for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k) {
        if (Input::GetKeyDown(static_cast<KeyCode>(k)))
            typed.push_back(static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A))));
    }
    for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k) {
        if (Input::GetKeyDown(static_cast<KeyCode>(k)))
            typed.push_back(static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
    }
    if (Input::GetKeyDown(KeyCode::Space))
        typed.push_back(' ');
    if (!typed.empty())
        TypeText(typed);
}

void InputField::OnSelect(BaseEventData& eventData) {
    // The base records the selection first; the field then opens for editing without a click.
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    // The reverse of OnSelect: the edit ends, and its listeners run, while the control still
    // counts as selected.
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnDisable() {
    // Ends an open edit, so disabling the field still raises onEndEdit, and then lets the base
    // clear its flags.
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace engine

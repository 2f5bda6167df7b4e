#pragma once
// UI texts: the plain text (Text) and the rich text (RichText), two component types on one base, as
// scene data names them apart.
//
// Choices:
// - Both hold the text, font size, alignment and a rich-text flag (on by default); colour comes from
//   Graphic. Font assets arrive with drawing.
// - GetParsedText() is the text as shown: with the rich-text flag on, markup tags are removed
//   (StripRichTextTags); with it off, the text as it is.
// - StripRichTextTags removes only tags it knows (b, i, u, s, color, size, material, quad, sprite,
//   font, alpha, mark, sup, sub, link, align, style, lowercase, uppercase, smallcaps, allcaps, nobr,
//   cspace, mspace, voffset, indent, line-height, line-indent, margin, pos, rotate, width, space,
//   gradient, page, and colour shorthands "<#rrggbb>"), with or without a value or attributes, opening
//   or closing, case-insensitive. "<br>" becomes a line break; text inside <noparse>...</noparse> is
//   kept as written. Anything else in angle brackets is text.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/ui/graphics/graphic.h"

#include <string>
#include <string_view>

namespace engine {

ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight)

std::string StripRichTextTags(std::string_view text);

class TextGraphic : public Graphic {
public:
    ~TextGraphic() override;

    static void Reflect(TypeBuilder<TextGraphic>& type);

    const std::string& text() const noexcept { return _text; }
    // Virtual so that a derived text can follow changes (the toolkit's TextWithEvents).
    virtual void SetText(std::string value) { _text = std::move(value); }
    float fontSize() const noexcept { return _fontSize; }
    // ArgumentOutOfRangeError("value") unless finite and 0 or more.
    void SetFontSize(float value);
    TextAnchor alignment() const noexcept { return _alignment; }
    void SetAlignment(TextAnchor value) { _alignment = value; }
    bool richText() const noexcept { return _richText; }
    void SetRichText(bool value) { _richText = value; }

    std::string GetParsedText() const;

protected:
    explicit TextGraphic(float defaultFontSize);

private:
    std::string _text;
    float _fontSize;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
};

class Text : public TextGraphic {
public:
    static constexpr float kDefaultFontSize = 14.0f;
    Text();
    static void Reflect(TypeBuilder<Text>& type);
};

class RichText : public TextGraphic {
public:
    static constexpr float kDefaultFontSize = 36.0f;
    RichText();
    static void Reflect(TypeBuilder<RichText>& type);
};

} // namespace engine

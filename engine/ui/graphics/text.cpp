/*
 * Turns marked-up text into the text a reader sees, and holds the settings that both text
 * components share. StripRichTextTags scans from left to right, takes what lies between an opening
 * bracket and the next closing one, and lets Classify choose whether to drop it, turn it into a
 * line break, start a literal stretch or keep it. GetParsedText repeats that scan on each call
 * while the rich-text flag is on, so there is no cached result to refresh when the text changes.
 */
#include "engine/ui/graphics/text.h"

#include "engine/base/error.h"
#include "engine/reflect/type_builder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

constexpr std::array<std::string_view, 37> kTagNames = {
    "b",      "i",       "u",         "s",         "color",     "size",    "material", "quad",    "sprite",
    "font",   "alpha",   "mark",      "sup",       "sub",       "link",    "align",    "style",   "lowercase",
    "uppercase", "smallcaps", "allcaps", "nobr",    "cspace",    "mspace",  "voffset",  "indent",  "line-height",
    "line-indent", "margin", "pos",    "rotate",    "width",     "space",   "gradient", "page",    "br",
    "noparse"};

// The casts matter because std::tolower is undefined for negative values other than EOF, and bytes
// above 127 are negative where char is signed.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsKnownName(std::string_view name) {
    return std::any_of(kTagNames.begin(), kTagNames.end(), [&](std::string_view known) {
        return EqualsIgnoreCase(known, name);
    });
}

// Takes the digits without the '#'. The length test also refuses an empty string, which all_of
// alone would accept.
bool IsHexColour(std::string_view digits) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// None means the brackets are ordinary text. The other kinds are removed from the output and
// differ in what they leave behind or switch on.
enum class TagKind { None, Plain, LineBreak, NoParse };

// What the text between '<' and '>' is.
TagKind Classify(std::string_view inner) {
    if (inner.empty()) return TagKind::None;
    const bool closing = inner.front() == '/';
    std::string_view body = closing ? inner.substr(1) : inner;
    if (body.empty()) return TagKind::None;
    if (!closing && body.front() == '#') return IsHexColour(body.substr(1)) ? TagKind::Plain : TagKind::None;
    // The name ends at the first '=' or space, so size=120% gives size. In "1 < 2 and 3 > 2" the
    // inner text starts with a space, which gives an empty name that matches no known tag. With
    // neither character, end is npos and substr takes the whole body.
    const std::size_t end = body.find_first_of("= ");
    const std::string_view name = body.substr(0, end);
    // A closing tag carries no value.
    if (closing && end != std::string_view::npos) return TagKind::None;
    if (!IsKnownName(name)) return TagKind::None;
    if (EqualsIgnoreCase(name, "br")) return closing ? TagKind::None : TagKind::LineBreak;
    // A closing noparse that reaches this point has no literal stretch to end, so it is simply
    // dropped.
    if (EqualsIgnoreCase(name, "noparse")) return closing ? TagKind::Plain : TagKind::NoParse;
    return TagKind::Plain;
}

} // namespace

std::string StripRichTextTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool noParse = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const std::size_t close = c == '<' ? text.find('>', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += c;
            ++i;
            continue;
        }
        const std::string_view inner = text.substr(i + 1, close - i - 1);
        // Inside a literal stretch Classify is bypassed: only a bare closing noparse counts, and
        // even a br tag stays as written.
        const TagKind kind = noParse ? (EqualsIgnoreCase(inner, "/noparse") ? TagKind::Plain : TagKind::None)
                                     : Classify(inner);
        if (kind == TagKind::None) {
            // Not a tag: the '<' is text, and scanning goes on after it (a tag may follow inside).
            out += c;
            ++i;
            continue;
        }
        if (kind == TagKind::LineBreak) out += '\n';
        if (kind == TagKind::NoParse) noParse = true;
        // While noParse is set, Plain can only come from the closing noparse, so this ends the
        // stretch. The opening tag has the kind NoParse and does not cancel itself here.
        if (noParse && kind == TagKind::Plain) noParse = false;
        i = close + 1;
    }
    return out;
}

TextGraphic::TextGraphic(float defaultFontSize) : _fontSize(defaultFontSize) {}
TextGraphic::~TextGraphic() = default;

void TextGraphic::Reflect(TypeBuilder<TextGraphic>& type) {
    type.Base<Graphic>()
        .Field("_text", &TextGraphic::_text)
        .Field("_fontSize", &TextGraphic::_fontSize)
        .Field("_alignment", &TextGraphic::_alignment)
        .Field("_richText", &TextGraphic::_richText);
}

void TextGraphic::SetFontSize(float value) {
    // NaN compares false with 0, so the isfinite test has to catch it.
    if (!std::isfinite(value) || value < 0.0f) throw ArgumentOutOfRangeError("value");
    _fontSize = value;
}

std::string TextGraphic::GetParsedText() const { return _richText ? StripRichTextTags(_text) : _text; }

Text::Text() : TextGraphic(kDefaultFontSize) {}
void Text::Reflect(TypeBuilder<Text>& type) { type.Base<TextGraphic>(); }

RichText::RichText() : TextGraphic(kDefaultFontSize) {}
void RichText::Reflect(TypeBuilder<RichText>& type) { type.Base<TextGraphic>(); }

} // namespace engine

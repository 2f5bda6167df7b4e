/*
 * Checks the text helpers mostly through tables of inputs and expected results, with non-ASCII
 * texts written as UTF-8 bytes. There is no fixture: a test that sets the current culture resets
 * it itself, and since EXPECT checks carry on after a failure, a failed one does not skip that
 * reset.
 */
#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "foundation/text/string_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace SU = Kestrov::CoreExtension::StringUtils;

TEST(StringUtilsTest, EmptinessAndWhiteSpaceTests) {
    struct Case {
        const char* text;
        bool nullOrEmpty;
        bool nullOrWhiteSpace;
    };
    // The row of control characters covers U+0009 to U+000D completely. The two flags differ only
    // for texts that hold nothing but white space.
    const Case cases[] = {
        {nullptr, true, true},
        {"", true, true},
        {" ", false, true},
        {"\t\r\n\v\f", false, true},
        {"\xC2\xA0\xE3\x80\x80", false, true}, // U+00A0, U+3000
        {"\xE2\x80\x8B", false, false},        // U+200B zero-width space is no white space
        {" a ", false, false},
    };
    for (const Case& c : cases) {
        // The null row has no text to show, so the trace gives it a name.
        SCOPED_TRACE(c.text == nullptr ? "(missing)" : c.text);
        EXPECT_EQ(SU::IsNullOrEmpty(c.text), c.nullOrEmpty);
        EXPECT_EQ(SU::IsNullOrEmptyWhiteSpace(c.text), c.nullOrWhiteSpace);
        // A std::string may not be built from null, so the null row skips these overloads; the
        // null string pointer is tested after the loop.
        if (c.text != nullptr) {
            const std::string text(c.text);
            // The address selects the pointer overload, while the string itself converts to
            // std::string_view on the next line.
            EXPECT_EQ(SU::IsNullOrEmpty(&text), c.nullOrEmpty);
            EXPECT_EQ(SU::IsNullOrEmptyWhiteSpace(text), c.nullOrWhiteSpace);
        }
    }
    const std::string* missing = nullptr;
    EXPECT_TRUE(SU::IsNullOrEmpty(missing));
    EXPECT_TRUE(SU::IsNullOrEmptyWhiteSpace(missing));
}

struct Throwing {
    bool operator==(const Throwing&) const = default;
};
// Runs while a Throwing is being formatted. Its error is not the engine::FormatError that
// StringFormat catches, so it must reach the caller.
std::string FormatValue(const Throwing&, std::string_view, const engine::Culture&) {
    throw engine::InvalidOperationError("not formattable");
}

TEST(StringUtilsTest, StringFormatReturnsTheFormatOnFormatErrorsOnly) {
    engine::Culture::SetCurrentForTesting(engine::Culture::Invariant());
    EXPECT_EQ(SU::StringFormat("{0} apples", 5), "5 apples");
    // Index 1 has no argument here, and the next format never closes its brace. Both are format
    // errors, so the format comes back whole.
    EXPECT_EQ(SU::StringFormat("only {1}", 5), "only {1}");
    EXPECT_EQ(SU::StringFormat("open {0", 5), "open {0");
    EXPECT_EQ(SU::StringFormat(""), "");

    const std::string* missing = nullptr;
    // A missing format gives an empty optional, which is distinct from the empty text that an
    // empty format gives.
    EXPECT_FALSE(SU::StringFormat(missing, 5).has_value());
    const std::string format = "{0}!";
    EXPECT_EQ(SU::StringFormat(&format, "hi"), "hi!");

    EXPECT_THROW(SU::StringFormat("{0}", Throwing{}), engine::InvalidOperationError);
    engine::Culture::ResetCurrent();
}

TEST(StringUtilsTest, FirstLetterToUpperCase) {
    EXPECT_EQ(SU::FirstLetterToUpperCase("coins"), "Coins");
    // Only the first code point changes; the same letter at the end keeps its lower case.
    EXPECT_EQ(SU::FirstLetterToUpperCase("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9"); // été -> Été
    EXPECT_EQ(SU::FirstLetterToUpperCase("\xD0\xB1\xD0\xB0"), "\xD0\x91\xD0\xB0");   // ба -> Ба
    EXPECT_EQ(SU::FirstLetterToUpperCase("1st"), "1st");
    EXPECT_EQ(SU::FirstLetterToUpperCase("x"), "X");
    struct Case {
        const char* text;
        const char* expected;
    };
    // The rows take in sequences of two, three and four bytes, so each multi-byte length in Decode
    // is used.
    const Case beyondLatinAndCyrillic[] = {
        {"\xC3\xA9tude", "\xC3\x89tude"},         // étude -> Étude
        {"\xC7\x86ungla", "\xC7\x84ungla"},       // ǆ -> Ǆ: the upper case, not the title case ǅ
        {"\xC3\x9Fo", "\xC3\x9Fo"},               // ß has no single upper-case code point
        {"\xE1\xBC\x80", "\xE1\xBC\x88"},         // ἀ -> Ἀ (Greek extended)
        {"\xD5\xA1r", "\xD4\xB1r"},               // Armenian ա -> Ա
        {"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"}, // Deseret 𐐨 -> 𐐀, beyond 16 bits
        {"\xE2\x93\x90", "\xE2\x92\xB6"},         // ⓐ -> Ⓐ
    };
    for (const Case& c : beyondLatinAndCyrillic) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SU::FirstLetterToUpperCase(c.text), c.expected);
    }

    // The Turkish mapping turns the one-byte 'i' into a two-byte letter, so this result is also
    // longer than its input.
    engine::Culture::SetCurrentForTesting(engine::Culture::Get("tr-TR"));
    EXPECT_EQ(SU::FirstLetterToUpperCase("istanbul"), "\xC4\xB0stanbul"); // U+0130
    engine::Culture::ResetCurrent();

    EXPECT_THROW(SU::FirstLetterToUpperCase(""), engine::IndexOutOfRangeError);
    const std::string* missing = nullptr;
    // A plain try block is used because the parameter name is checked too; ADD_FAILURE reports the
    // case where nothing is thrown.
    try {
        SU::FirstLetterToUpperCase(missing);
        ADD_FAILURE() << "expected ArgumentNullError";
    } catch (const engine::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "s");
    }
}

TEST(StringUtilsTest, NicifyNameTurnsIdentifiersIntoWords) {
    struct Case {
        const char* name;
        const char* words;
    };
    // "m_value" first becomes "m value" and then "m Value". In "  indented" the letter gets its
    // capital from the space before it, and only afterwards are both spaces dropped, so the
    // trimming has to stay last.
    const Case cases[] = {
        {"_myFieldName", "My Field Name"},
        {"myFieldName", "my Field Name"}, // no white space before the first word
        {"maxHP", "maxHP"},               // no capital followed by a lower-case letter
        {"a__b", "a _b"},                 // the second underscore is the matched character
        {"m_value", "m Value"},
        {"_1st", "_1st"}, // a digit is outside A-z
        {"  indented", "Indented"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SU::NicifyName(c.name), c.words);
    }
    const std::string* missing = nullptr;
    // Null in gives an empty optional, whereas the empty text in the table gives an empty text.
    EXPECT_FALSE(SU::NicifyName(missing).has_value());
}

} // namespace

/*
 * Checks tag stripping with one loop over a table of inputs and expected outputs.
 */
#include "engine/ui/graphics/text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace engine {
namespace {

TEST(RichTextTest, StripsKnownTagsAndKeepsEverythingElse) {
    struct Case {
        std::string_view text;
        std::string_view parsed;
    };
    // The kept cases cover separate rules, among them an unknown name, a colour of two digits, a
    // closing tag with a value and a bracket that is never closed. With a doubled opening bracket,
    // the first is kept as text and the scan then finds the real tag after it.
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>Tips:</b> +$5", "Tips: +$5"},
        {"<color=#FF0000>red</color>", "red"},
        {"<COLOR=red>loud</Color>", "loud"},
        {"<#ff8800>orange", "orange"},
        {"<size=120%>big</size> and <sprite name=\"coin\">", "big and "},
        {"line<br>next", "line\nnext"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<unknown>kept</unknown>", "<unknown>kept</unknown>"},
        {"<#12>not a colour", "<#12>not a colour"},
        {"</b=1>", "</b=1>"},
        {"<<b>x", "<x"},
        {"<noparse><b>raw</b></noparse><i>!</i>", "<b>raw</b>!"},
        {"open <b", "open <b"},
    };
    // SCOPED_TRACE names the input on failure, and EXPECT_EQ lets the later cases still run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripRichTextTags(c.text), c.parsed);
    }
}

} // namespace
} // namespace engine

#include "engine/backend/sdl/desktop_script.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DesktopScriptTest, ReadsStepsSkippingCommentsAndBlanks) {
    const DesktopScript script = DesktopScript::Parse("# a comment\n"
                                                      "\n"
                                                      "3 down 10 20\r\n"
                                                      "3 up 10 20\n"
                                                      "4 resize 800 600\n"
                                                      "5 shot menu\n"
                                                      "5 scene Gameplay\n"
                                                      "9 quit\n"
                                                      "9 scene  Main   Menu \n");
    ASSERT_EQ(script.steps.size(), 7u);
    EXPECT_EQ(script.steps[0].frame, 3);
    EXPECT_EQ(script.steps[0].action, DesktopScript::Action::Down);
    EXPECT_EQ(script.steps[0].x, 10);
    EXPECT_EQ(script.steps[0].y, 20);
    EXPECT_EQ(script.steps[1].action, DesktopScript::Action::Up); // same frame: as written
    EXPECT_EQ(script.steps[2].action, DesktopScript::Action::Resize);
    EXPECT_EQ(script.steps[3].action, DesktopScript::Action::Shot);
    EXPECT_EQ(script.steps[3].name, "menu");
    EXPECT_EQ(script.steps[4].action, DesktopScript::Action::Scene);
    EXPECT_EQ(script.steps[4].name, "Gameplay");
    EXPECT_EQ(script.steps[5].action, DesktopScript::Action::Quit);
    EXPECT_EQ(script.steps[6].name, "Main Menu"); // the rest of the line, single-spaced
}

TEST(DesktopScriptTest, RejectsLinesItCannotRead) {
    // Shot names that could leave the folder, frames before the first, unknown actions, missing or
    // extra words, sizes that are not positive, frames that go back.
    for (const char* line :
         {"1 shot ../escape", "1 shot a/b", "0 move 1 1", "1 jump 1 1", "1 move 1", "1 move 1 2 3", "1 resize 0 10",
          "x move 1 1", "1 shot", "1 scene", "1 scene ../x", "1 quit now", "2 shot a\n1 shot b"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(DesktopScript::Parse(line), ArgumentError);
    }
}

} // namespace
} // namespace engine

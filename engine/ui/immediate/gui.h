#pragma once
// The immediate-mode GUI: code that draws debug overlays (frame counters, say) adds a pass, and each
// GUI pass runs every added pass in order, which calls the drawing functions below. The drawing is
// recorded as commands (a rectangle in screen pixels from the top-left, a text, an alignment), which
// the desktop backend draws over the frame; headless runs and tests run the pass themselves
// (GUI::RunPass) and read the commands.
//
// Choices:
// - GUILayout stacks boxes downwards inside the current area, each the area's width and
//   GUILayout::kLineHeight pixels tall. Outside an area the screen is the area.
// - The passes are a static Signal, so a Subscription removes one and tests start with none.

#include "engine/base/event.h"
#include "engine/math/rect.h"
#include "engine/ui/graphics/text.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct GUIStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GUISkin {
    GUIStyle box{TextAnchor::UpperCenter};
};

struct GuiDrawCommand {
    Rect rect;
    std::string text;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

class GUI {
public:
    static GUISkin& skin();
    [[nodiscard]] static Subscription AddPass(std::function<void()> pass);
    // Forgets the last pass's commands, then runs every pass.
    static void RunPass();
    static const std::vector<GuiDrawCommand>& Commands();
    static void Box(const Rect& position, std::string text, const GUIStyle& style);
    // Forgets the commands and the skin's changes.
    static void ResetForTesting();
};

class GUILayout {
public:
    static constexpr float kLineHeight = 22.0f;
    static void BeginArea(const Rect& screenRect);
    static void EndArea();
    static void Box(std::string text, const GUIStyle& style);
};

} // namespace engine

/*
 * Records text boxes as draw commands while the subscribed passes run. All calls share one static
 * state: RunPass empties it and invokes the passes, GUILayout::Box works out a rectangle from the
 * innermost area, and GUI::Box appends the command. The commands stay readable until the next
 * RunPass or reset.
 */
#include "engine/ui/immediate/gui.h"

#include "engine/input/screen.h"
#include "engine/runtime/static_reset.h"

#include <utility>

namespace engine {

namespace {

struct Area {
    Rect rect;
    float cursor = 0.0f;
};

struct GuiState {
    Signal<> passes;
    GUISkin skin;
    std::vector<GuiDrawCommand> commands;
    std::vector<Area> areas;
};

GuiState& State() {
    static GuiState state;
    return state;
}

} // namespace

GUISkin& GUI::skin() {
    return State().skin;
}

Subscription GUI::AddPass(std::function<void()> pass) {
    StaticResets::Add("engine.GUI", [] { ResetForTesting(); });
    return State().passes.Subscribe(std::move(pass));
}

void GUI::RunPass() {
    GuiState& state = State();
    state.commands.clear();
    state.areas.clear();
    state.passes.Invoke();
    // Drops areas that a pass left open, including the screen area that GUILayout::Box adds by
    // itself.
    state.areas.clear();
}

const std::vector<GuiDrawCommand>& GUI::Commands() {
    return State().commands;
}

void GUI::Box(const Rect& position, std::string text, const GUIStyle& style) {
    State().commands.push_back({position, std::move(text), style.alignment});
}

void GUI::ResetForTesting() {
    GuiState& state = State();
    state.commands.clear();
    state.areas.clear();
    state.skin = GUISkin();
}

void GUILayout::BeginArea(const Rect& screenRect) {
    State().areas.push_back({screenRect, 0.0f});
}

void GUILayout::EndArea() {
    if (!State().areas.empty())
        State().areas.pop_back();
}

void GUILayout::Box(std::string text, const GUIStyle& style) {
    GuiState& state = State();
    // The screen area stays on the stack, so later boxes outside an area continue below this one
    // instead of starting again at the top.
    if (state.areas.empty())
        state.areas.push_back(
            {Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())), 0.0f});
    Area& area = state.areas.back();
    // The cursor is the height already used: in an area at y 10 the first box lies at 10 and the
    // second at 32.
    const Rect position(area.rect.x, area.rect.y + area.cursor, area.rect.width, kLineHeight);
    area.cursor += kLineHeight;
    GUI::Box(position, std::move(text), style);
}

} // namespace engine

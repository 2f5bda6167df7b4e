/*
 * Runs a wiring puzzle in which a drag from a coloured terminal lays a wire through neighbouring
 * grid cells to another terminal of that colour. Cells pass pointer events to handlers installed
 * by Setup, which must run before any drag can work. The puzzle keeps one selected terminal and a
 * path for each terminal, and tells the cells what to draw. Finishing a pair switches on the lamp
 * of its colour, looked up in a list shared by all puzzles that lamps join and leave as they are
 * enabled and disabled. Releasing early wipes the path.
 */
#include "game/store_day/minigames/ui_electronic_puzzle.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Velmont::Stockvale {

namespace {

// Lamps in order of registration, one per scene object.
std::vector<std::pair<const engine::SceneObject*, engine::Ref<UIElectronicLight>>>& Lamps() {
    // The object pointer serves as a key and is compared, not followed; whether a lamp still lives
    // is asked of its Ref.
    static std::vector<std::pair<const engine::SceneObject*, engine::Ref<UIElectronicLight>>> lamps;
    return lamps;
}

// Without a colour the image keeps the one it has, which is what hiding needs.
void ShowImage(const engine::Ref<engine::Image>& image, bool shown, const engine::Color* colour = nullptr) {
    engine::Image* live = image.TryGet();
    if (live == nullptr)
        return;
    if (colour != nullptr)
        live->SetColor(*colour);
    live->SetEnabled(shown);
}

} // namespace

// --- UIElectronicLight ---

void UIElectronicLight::Reflect(engine::TypeBuilder<UIElectronicLight>& type) {
    type.Base<engine::Behaviour>()
        .Field("_circuitColorID", &UIElectronicLight::_circuitColorID)
        .Field("_isOn", &UIElectronicLight::_isOn)
        .Field("_onStateOn", &UIElectronicLight::_onStateOn);
}

// Listeners hear about changes alone, so cells may set the same state repeatedly without repeating
// the event.
void UIElectronicLight::SetIsOn(bool value) {
    if (_isOn == value)
        return;
    _isOn = value;
    _onStateOn.Invoke(value);
}

void UIElectronicLight::OnEnable() {
    auto& lamps = Lamps();
    const engine::SceneObject* key = &sceneObject();
    if (std::none_of(lamps.begin(), lamps.end(), [key](const auto& entry) { return entry.first == key; }))
        lamps.emplace_back(key, engine::Ref<UIElectronicLight>(this));
    // Sent even though nothing changed, so that listeners match the stored state from the moment
    // the lamp is enabled.
    _onStateOn.Invoke(_isOn);
}

void UIElectronicLight::OnDisable() {
    auto& lamps = Lamps();
    // Dead entries are swept out along with this lamp.
    std::erase_if(lamps,
                  [this](const auto& entry) { return entry.second.TryGet() == this || !entry.second.IsAlive(); });
}

// The colour must match exactly. When several live lamps share it, the one registered first is
// returned and the others are not driven.
engine::Ref<UIElectronicLight> UIElectronicLight::Find(const engine::Color& colour) {
    for (const auto& [object, lamp] : Lamps())
        if (const UIElectronicLight* live = lamp.TryGet(); live != nullptr && live->_circuitColorID == colour)
            return lamp;
    return {};
}

engine::Ref<UIElectronicLight> UIElectronicLight::Find(const engine::SceneObject& sceneObject) {
    for (const auto& [object, lamp] : Lamps())
        if (object == &sceneObject && lamp.IsAlive())
            return lamp;
    return {};
}

// --- UIElectronicCell ---

void UIElectronicCell::Reflect(engine::TypeBuilder<UIElectronicCell>& type) {
    type.Base<engine::Behaviour>()
        .Field("electronicCellType", &UIElectronicCell::electronicCellType)
        .Field("circuitColorID", &UIElectronicCell::circuitColorID)
        .Field("hoverVisual", &UIElectronicCell::hoverVisual)
        .Field("connectedVisual", &UIElectronicCell::connectedVisual)
        .Field("completedVisual", &UIElectronicCell::completedVisual)
        .Field("wireConnectedVisuals", &UIElectronicCell::wireConnectedVisuals);
}

// Returns the cell to its unwired look. The colour is kept: a terminal needs it for matching, and
// a plain cell takes a new one when the next wire enters it.
void UIElectronicCell::Clean() {
    _isConnected = false;
    _isCompleted = false;
    // Must follow the reset of _isCompleted, which is the value handed to the lamp; this switches
    // the lamp of the cell's colour off.
    SyncLamp();
    if (engine::SceneObject* hover = hoverVisual.TryGet())
        hover->SetActive(false);
    ShowImage(connectedVisual, false);
    ShowImage(completedVisual, false);
    for (const engine::Ref<engine::Image>& stub : wireConnectedVisuals)
        ShowImage(stub, false);
}

// Gives the index of the stub that faces the other cell: 0 for smaller x, 1 for larger y, 2 for
// larger x, 3 otherwise. x is compared first, so y matters only in the same column. From (1, 1), a
// cell at (2, 1) gives 2, and seen from there the first cell gives 0.
std::int32_t UIElectronicCell::DirectionOf(const UIElectronicCell& other) const {
    const engine::Vector3 here = transform().position();
    const engine::Vector3 there = other.transform().position();
    if (there.x < here.x)
        return 0;
    if (there.x > here.x)
        return 2;
    if (there.y > here.y)
        return 1;
    return 3;
}

void UIElectronicCell::ShowStub(std::int32_t direction, const engine::Color& colour) {
    // A cell set up with too few stubs skips the missing one and still shows its centre image.
    if (direction >= 0 && direction < static_cast<std::int32_t>(wireConnectedVisuals.size()))
        ShowImage(wireConnectedVisuals[static_cast<std::size_t>(direction)], true, &colour);
    ShowImage(connectedVisual, true, &colour);
}

// Takes over the colour of the previous cell, which is how the terminal's colour travels along the
// wire one cell at a time.
void UIElectronicCell::ConnectionFrom(UIElectronicCell& from) {
    const std::int32_t direction = DirectionOf(from);
    ShowStub(direction, from.circuitColorID);
    directionFrom = direction;
    circuitColorID = from.circuitColorID;
}

// Draws in the cell's own colour, so a plain cell must have been through ConnectionFrom first.
void UIElectronicCell::ConnectionTo(UIElectronicCell& target) {
    const std::int32_t direction = DirectionOf(target);
    ShowStub(direction, circuitColorID);
    directionTo = direction;
}

void UIElectronicCell::CleanConnectionFrom() {
    if (directionFrom >= 0 && directionFrom < static_cast<std::int32_t>(wireConnectedVisuals.size()))
        ShowImage(wireConnectedVisuals[static_cast<std::size_t>(directionFrom)], false);
    directionFrom = -1;
}

// Hides the outgoing stub alone. The centre and the incoming stub stay, as the cell is still on
// the wire after a step back; -1 means there is no such stub.
void UIElectronicCell::CleanConnectionTo() {
    if (directionTo >= 0 && directionTo < static_cast<std::int32_t>(wireConnectedVisuals.size()))
        ShowImage(wireConnectedVisuals[static_cast<std::size_t>(directionTo)], false);
    directionTo = -1;
}

void UIElectronicCell::CompleteCircuit() {
    _isCompleted = true;
    ShowImage(completedVisual, true, &circuitColorID);
    // Comes after _isCompleted is set, since the lamp is given that value.
    SyncLamp();
}

void UIElectronicCell::SyncLamp() {
    if (UIElectronicLight* lamp = UIElectronicLight::Find(circuitColorID).TryGet())
        lamp->SetIsOn(_isCompleted);
}

void UIElectronicCell::OnPointerDown(engine::PointerEventData& eventData) {
    (void)eventData;
    // Until Setup has installed a handler, the press is dropped.
    if (OnCellPointerDown)
        OnCellPointerDown(engine::Ref<UIElectronicCell>(this));
}

void UIElectronicCell::OnPointerEnter(engine::PointerEventData& eventData) {
    (void)eventData;
    if (OnCellPointerEnter)
        OnCellPointerEnter(engine::Ref<UIElectronicCell>(this));
}

void UIElectronicCell::OnPointerUp(engine::PointerEventData& eventData) {
    (void)eventData;
    if (OnCellPointerUp)
        OnCellPointerUp(engine::Ref<UIElectronicCell>(this));
}

// --- UIElectronicPuzzle ---

void UIElectronicPuzzle::Reflect(engine::TypeBuilder<UIElectronicPuzzle>& type) {
    type.Base<engine::Behaviour>()
        .Field("uiElectronicCells", &UIElectronicPuzzle::uiElectronicCells)
        .Field("gridParent", &UIElectronicPuzzle::gridParent)
        .Field("rows", &UIElectronicPuzzle::rows)
        .Field("columns", &UIElectronicPuzzle::columns);
}

void UIElectronicPuzzle::Setup() {
    // The handlers look the puzzle up through this Ref on each call, so an event that arrives
    // after its destruction does nothing.
    const engine::Ref<UIElectronicPuzzle> self(this);
    for (const engine::Ref<UIElectronicCell>& ref : uiElectronicCells) {
        UIElectronicCell* cell = ref.TryGet();
        if (cell == nullptr)
            continue;
        cell->OnCellPointerDown = [self](const engine::Ref<UIElectronicCell>& c) {
            if (UIElectronicPuzzle* puzzle = self.TryGet())
                puzzle->OnCellDown(c);
        };
        cell->OnCellPointerEnter = [self](const engine::Ref<UIElectronicCell>& c) {
            if (UIElectronicPuzzle* puzzle = self.TryGet())
                puzzle->OnCellEnter(c);
        };
        // Whichever cell receives the release, the whole drag ends, so the cell itself is not
        // needed.
        cell->OnCellPointerUp = [self](const engine::Ref<UIElectronicCell>&) {
            if (UIElectronicPuzzle* puzzle = self.TryGet())
                puzzle->ResetConnectState();
        };
    }
}

// Plain cells may stay unused; what counts is that each live terminal is completed. Dead entries
// are skipped, and a puzzle without terminals counts as complete.
bool UIElectronicPuzzle::CheckGameComplete() const {
    return std::none_of(uiElectronicCells.begin(), uiElectronicCells.end(),
                        [](const engine::Ref<UIElectronicCell>& ref) {
                            const UIElectronicCell* cell = ref.TryGet();
                            return cell != nullptr && cell->Is(ElectronicCellType::Circuit) && !cell->IsCompleted();
                        });
}

// Returns a copy, and searches with find so that asking about an unknown terminal adds no entry.
std::vector<engine::Ref<UIElectronicCell>>
UIElectronicPuzzle::PathOf(const engine::Ref<UIElectronicCell>& terminal) const {
    const auto found = circuitToConnectedCells.find(terminal.TryGet());
    return found != circuitToConnectedCells.end() ? found->second : std::vector<engine::Ref<UIElectronicCell>>{};
}

void UIElectronicPuzzle::OnPointerUp(engine::PointerEventData& eventData) {
    (void)eventData;
    ResetConnectState();
}

// Creates an empty path on first use. Call it only while a terminal is selected, or the path would
// be filed under a null key.
std::vector<engine::Ref<UIElectronicCell>>& UIElectronicPuzzle::selectedConnectedCells() {
    return circuitToConnectedCells[selectedCircuit.TryGet()];
}

// A drag starts on a terminal, and a second press is ignored while one is selected.
void UIElectronicPuzzle::OnCellDown(const engine::Ref<UIElectronicCell>& cell) {
    if (selectedCircuit.IsAlive() || !cell.IsAlive() || !cell->Is(ElectronicCellType::Circuit))
        return;
    selectedCircuit = cell;
    std::vector<engine::Ref<UIElectronicCell>>& path = selectedConnectedCells();
    // A terminal of a finished pair still has its stored path and is already in it; pressing it
    // picks up that wire again.
    if (std::find(path.begin(), path.end(), cell) == path.end())
        path.push_back(cell);
}

void UIElectronicPuzzle::OnCellEnter(const engine::Ref<UIElectronicCell>& cell) {
    if (!selectedCircuit.IsAlive() || !cell.IsAlive())
        return;
    std::vector<engine::Ref<UIElectronicCell>>& path = selectedConnectedCells();
    // Entering the cell before the last one takes the last step back. With path A, B, C, entering
    // B cleans C, hides B's stub towards it and leaves A, B. CanConnect then refuses B because it
    // is on the path, so the call ends there.
    if (path.size() > 1 && path[path.size() - 2] == cell) {
        if (UIElectronicCell* last = path.back().TryGet())
            last->Clean();
        cell->CleanConnectionTo();
        path.pop_back();
    }
    if (path.empty() || !CanConnect(path.back(), cell))
        return;
    engine::Ref<UIElectronicCell> last = path.back();
    // The previous cell is drawn first in its own colour, then the new cell copies that colour
    // from it.
    last->ConnectionTo(*cell);
    cell->ConnectionFrom(*last);
    path.push_back(cell);
    // From here on no wire can enter this cell until Clean frees it.
    cell->SetIsConnected(true);
    if (!cell->Is(ElectronicCellType::Circuit))
        return;
    selectedCircuit->CompleteCircuit();
    cell->CompleteCircuit();
    // Filed under the second terminal as well, so that pressing and releasing either end wipes the
    // wire. path refers to an entry of this same map, so the map must keep references valid when
    // it inserts, as the standard maps do.
    circuitToConnectedCells[cell.TryGet()] = path;
    // Without this the coming pointer release would treat the finished wire as an abandoned drag
    // and wipe it.
    selectedCircuit = {};
    CheckGameComplete();
}

// Ends a drag that did not reach a matching terminal. With nothing selected, as after a finished
// pair, the wires are left alone.
void UIElectronicPuzzle::ResetConnectState() {
    if (!selectedCircuit.IsAlive()) {
        selectedCircuit = {};
        return;
    }
    std::vector<engine::Ref<UIElectronicCell>>& path = selectedConnectedCells();
    for (const engine::Ref<UIElectronicCell>& ref : path)
        if (UIElectronicCell* cell = ref.TryGet())
            cell->Clean();
    // Emptied so that the next press on this terminal begins a new path with the terminal itself.
    path.clear();
    selectedCircuit = {};
}

std::int32_t UIElectronicPuzzle::IndexOf(const engine::Ref<UIElectronicCell>& cell) const {
    const auto found = std::find(uiElectronicCells.begin(), uiElectronicCells.end(), cell);
    return found == uiElectronicCells.end() ? -1 : static_cast<std::int32_t>(found - uiElectronicCells.begin());
}

bool UIElectronicPuzzle::CanConnect(const engine::Ref<UIElectronicCell>& from,
                                    const engine::Ref<UIElectronicCell>& to) {
    // The test on columns also protects the divisions below from zero.
    if (!from.IsAlive() || !to.IsAlive() || to->IsConnected() || columns <= 0)
        return false;
    // The start terminal is on its path without being connected; it is never entered again.
    const std::vector<engine::Ref<UIElectronicCell>>& path = selectedConnectedCells();
    if (std::find(path.begin(), path.end(), to) != path.end())
        return false;
    const std::int32_t a = IndexOf(from);
    const std::int32_t b = IndexOf(to);
    if (a < 0 || b < 0)
        return false;
    // List order is read row by row. With 4 columns, indices 5 and 6 are (1, 1) and (1, 2), so
    // they are neighbours; 3 and 4 are (0, 3) and (1, 0), so they are not, although they follow
    // each other in the list.
    const std::int32_t rowA = a / columns, colA = a % columns;
    const std::int32_t rowB = b / columns, colB = b % columns;
    const bool neighbour = (rowA == rowB && std::abs(colA - colB) == 1) || (colA == colB && std::abs(rowA - rowB) == 1);
    if (!neighbour)
        return false;
    // A plain cell accepts any colour, while a terminal accepts just the colour of the one where
    // the drag began.
    return !to->Is(ElectronicCellType::Circuit) || to->circuitColorID == selectedCircuit->circuitColorID;
}

} // namespace Velmont::Stockvale

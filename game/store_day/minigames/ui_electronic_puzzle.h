#pragma once
// UIElectronicPuzzle: the wiring puzzle that repairs a machine. A grid of cells, some of them coloured
// terminals; the player presses a terminal and drags through orthogonal neighbours to the other
// terminal of its colour, laying wires. A finished path lights the lamp of its colour; the puzzle is
// complete when every terminal belongs to a finished path. The cells take pointer down, enter and
// up from the UI event system and hand them to the puzzle.
//
// Choices:
// - A path never enters a cell it already holds: a drag looping back onto its own start terminal
//   (from another side than the second cell) would otherwise finish the path on that one terminal and
//   light the lamp without reaching its partner.

#include "engine/math/color.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/events/event_handlers.h"
#include "foundation/events/bool_events_group.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine {
class Image;
class SceneObject;
class Transform;
} // namespace engine

namespace Velmont::Stockvale {

ENGINE_ENUM(ElectronicCellType, None = 0, Circuit = 1)

class UIElectronicLight : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<UIElectronicLight>& type);

    const engine::Color& CircuitColorID() const noexcept { return _circuitColorID; }
    void SetCircuitColorID(const engine::Color& value) noexcept { _circuitColorID = value; }
    bool IsOn() const noexcept { return _isOn; }
    // Raises OnStateOn on a change.
    void SetIsOn(bool value);
    Kestrov::Utilities::BoolEventsGroup& OnStateOn() noexcept { return _onStateOn; }

    // The first registered lamp of that colour, or none.
    static engine::Ref<UIElectronicLight> Find(const engine::Color& colour);
    static engine::Ref<UIElectronicLight> Find(const engine::SceneObject& sceneObject);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Color _circuitColorID;
    bool _isOn = false;
    Kestrov::Utilities::BoolEventsGroup _onStateOn;
};

class UIElectronicCell : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerUpHandler {
public:
    using CellCallback = std::function<void(const engine::Ref<UIElectronicCell>&)>;

    static void Reflect(engine::TypeBuilder<UIElectronicCell>& type);

    ElectronicCellType electronicCellType = ElectronicCellType::None;
    engine::Color circuitColorID;
    engine::Ref<engine::SceneObject> hoverVisual;
    engine::Ref<engine::Image> connectedVisual;
    engine::Ref<engine::Image> completedVisual;
    // Wire stubs by direction: 0 left, 1 up, 2 right, 3 down.
    std::vector<engine::Ref<engine::Image>> wireConnectedVisuals = std::vector<engine::Ref<engine::Image>>(4);
    std::int32_t directionFrom = -1;
    std::int32_t directionTo = -1;
    CellCallback OnCellPointerDown;
    CellCallback OnCellPointerEnter;
    CellCallback OnCellPointerUp;

    const engine::Color& CircuitColorID() const noexcept { return circuitColorID; }
    bool IsConnected() const noexcept { return _isConnected; }
    void SetIsConnected(bool value) noexcept { _isConnected = value; }
    bool IsCompleted() const noexcept { return _isCompleted; }
    bool Is(ElectronicCellType type) const noexcept { return electronicCellType == type; }

    void Clean();
    void ConnectionFrom(UIElectronicCell& from);
    void ConnectionTo(UIElectronicCell& target);
    void CleanConnectionFrom();
    void CleanConnectionTo();
    void CompleteCircuit();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void OnEnable() override { Clean(); }
    void OnDisable() override { Clean(); }

private:
    std::int32_t DirectionOf(const UIElectronicCell& other) const;
    void ShowStub(std::int32_t direction, const engine::Color& colour);
    void SyncLamp();

    bool _isConnected = false;
    bool _isCompleted = false;
};

class UIElectronicPuzzle : public engine::Behaviour, public engine::IPointerUpHandler {
public:
    static void Reflect(engine::TypeBuilder<UIElectronicPuzzle>& type);

    std::vector<engine::Ref<UIElectronicCell>> uiElectronicCells;
    engine::Ref<engine::Transform> gridParent;
    std::int32_t rows = 5;
    std::int32_t columns = 5;

    const engine::Ref<UIElectronicCell>& SelectedCircuit() const noexcept { return selectedCircuit; }

    void Setup();
    // No terminal is left outside a finished path.
    bool CheckGameComplete() const;
    // The path of a terminal (empty when it has none).
    std::vector<engine::Ref<UIElectronicCell>> PathOf(const engine::Ref<UIElectronicCell>& terminal) const;

    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void Start() override { Setup(); }

private:
    std::vector<engine::Ref<UIElectronicCell>>& selectedConnectedCells();
    void OnCellDown(const engine::Ref<UIElectronicCell>& cell);
    void OnCellEnter(const engine::Ref<UIElectronicCell>& cell);
    void ResetConnectState();
    bool CanConnect(const engine::Ref<UIElectronicCell>& from, const engine::Ref<UIElectronicCell>& to);
    std::int32_t IndexOf(const engine::Ref<UIElectronicCell>& cell) const;

    engine::Ref<UIElectronicCell> selectedCircuit;
    std::map<const UIElectronicCell*, std::vector<engine::Ref<UIElectronicCell>>> circuitToConnectedCells;
};

} // namespace Velmont::Stockvale

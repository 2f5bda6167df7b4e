#pragma once
// UIRepairScalePuzzle: the timing dial that repairs the scale. A pointer swings across a row of
// 10-degree arcs; a tap while it is on a safe arc wins a round, on a dangerous arc loses every round
// won, elsewhere does nothing. After a safe or dangerous tap the zones are dealt anew and the pointer
// restarts from one end. Won once the required rounds are reached; the pointer stops then.
// UIArcRadial is one arc, coloured by its state.
//
// Choices:
// - The dial's angles are the objects' local rotations about the view axis.
// - An odd arc count keeps half the span at n * 5 degrees for the swing, as the layout's ends are not
//   symmetric then.

#include "engine/assets/config_asset.h"
#include "engine/math/color.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

namespace Velmont::Stockvale {

ENGINE_ENUM(ScaleArcState, None = 0, Safe = 1, Dangerous = 2)

// The puzzles' common tag.
class UIPuzzle {};

// Balancing of the repair dial by level; configuration nothing reads yet.
class RepairScaleLevelConfig : public engine::ConfigAsset {
public:
    static void Reflect(engine::TypeBuilder<RepairScaleLevelConfig>& type);

    float maxDuration = 20.0f;
    std::int32_t maxAmountBeat = 1;
    float rangeBeat = 0.1f;
    float minPaddingBeat = 0.01f;
    float maxPaddingBeat = 0.01f;
    float rangeButton = 0.01f;
};

class UIArcRadial : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<UIArcRadial>& type);

    float ArcLeftEdge() const noexcept { return _arcLeftEdge; }
    void SetArcLeftEdge(float value) noexcept { _arcLeftEdge = value; }
    float ArcRightEdge() const noexcept { return _arcRightEdge; }
    void SetArcRightEdge(float value) noexcept { _arcRightEdge = value; }
    ScaleArcState ArcState() const noexcept { return _arcState; }
    // Recolours on a change.
    void SetArcState(ScaleArcState value);
    bool IsSafeZone() const noexcept { return _arcState == ScaleArcState::Safe; }
    bool IsDeadZone() const noexcept { return _arcState == ScaleArcState::Dangerous; }

    engine::Ref<engine::Image> highlightVisualIMG;
    engine::Color normalColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    engine::Color deadZoneColor;
    engine::Color safeZoneColor;
    engine::Color highlightColor;

protected:
    void Start() override { Recolour(); }

private:
    void Recolour();

    ScaleArcState _arcState = ScaleArcState::None;
    float _arcLeftEdge = 0.0f;
    float _arcRightEdge = 0.0f;
};

class UIRepairScalePuzzle : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<UIRepairScalePuzzle>& type);

    std::vector<engine::Ref<UIArcRadial>>& UiArcRadials() noexcept { return uiArcRadials; }
    float MaxArc() const noexcept { return _maxArc; }
    void SetMaxArc(float value) noexcept { _maxArc = value; }
    float PointerSpeed() const noexcept { return _pointerSpeed; }
    void SetPointerSpeed(float value) noexcept { _pointerSpeed = value; }
    float AngleGain() const noexcept { return _angleGain; }
    void SetAngleGain(float value) noexcept { _angleGain = value; }
    std::int32_t NumberOfSafeZone() const noexcept { return _numberOfSafeZone; }
    void SetNumberOfSafeZone(std::int32_t value) noexcept { _numberOfSafeZone = value < 0 ? 0 : value; }
    std::int32_t NumberOfDeadZone() const noexcept { return _numberOfDeadZone; }
    void SetNumberOfDeadZone(std::int32_t value) noexcept { _numberOfDeadZone = value; }
    std::int32_t DefaultGameCount() const noexcept { return _defaultGameCount; }
    void SetDefaultGameCount(std::int32_t value) noexcept { _defaultGameCount = value; }
    float AngleOffset() const noexcept { return _angleOffset; }
    void SetAngleOffset(float value) noexcept { _angleOffset = value; }
    const engine::Ref<engine::Text>& TextProgress() const noexcept { return _textProgress; }
    void SetTextProgress(engine::Ref<engine::Text> value) { _textProgress = std::move(value); }
    std::int32_t CurrentGameCount() const noexcept { return _currentGameCount; }
    void SetCurrentGameCount(std::int32_t value) noexcept { _currentGameCount = value; }
    std::int32_t GameCount() const noexcept { return _gameCount; }
    void SetGameCount(std::int32_t value) noexcept { _gameCount = value < 0 ? 0 : value; }
    bool IsGameWon() const noexcept { return _gameCount > 0 && _currentGameCount >= _gameCount; }

    engine::Ref<engine::Transform> Pointer;
    float moveDirection = 1.0f;

    // Arc layout, zone deal and the rounds required.
    void Setup();
    // One tap.
    void OnBeatClick();

    // Between the arc's edges, inclusive, widened by `extra` on both sides; false without an arc.
    static bool IsAngleInArc(float angle, const UIArcRadial* arc, float extra);
    static bool IsAngleInArc(float angle, float start, float end, float extra);
    // Rotation about the view axis in degrees, in (-180, 180].
    static float GetObjectRotation(const engine::Transform& transform);

protected:
    void Start() override { Setup(); }
    void Update() override;

private:
    void DealZones();
    void ResetPointer();
    float HalfSpan() const noexcept { return static_cast<float>(uiArcRadials.size()) * 0.5f * 10.0f; }

    std::vector<engine::Ref<UIArcRadial>> uiArcRadials;
    float _maxArc = 60.0f;
    float _pointerSpeed = 0.1f;
    float _angleGain = 10.0f;
    std::int32_t _numberOfSafeZone = 1;
    std::int32_t _numberOfDeadZone = 1;
    std::int32_t _defaultGameCount = 3;
    float _angleOffset = 0.0f;
    engine::Ref<engine::Text> _textProgress;
    std::int32_t _currentGameCount = 0;
    std::int32_t _gameCount = 0;
};

} // namespace Velmont::Stockvale

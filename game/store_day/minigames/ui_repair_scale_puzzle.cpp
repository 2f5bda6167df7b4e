/*
 * Runs the timing dial and colours its arcs. Setup lays the arcs out by their place in the list,
 * deals the zones and picks the rounds to win; Update then swings the pointer and passes taps to
 * OnBeatClick. A tap compares the pointer's signed angle with the edges stored on the arcs, and a
 * safe or dangerous hit runs DealZones and ResetPointer for the next round. The 10-degree arc
 * width is written both in Setup and in HalfSpan, which bounds the swing, so the two must change
 * together.
 */
#include "game/store_day/minigames/ui_repair_scale_puzzle.h"

#include "engine/base/random.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data.h"

#include <algorithm>
#include <string>

namespace Velmont::Stockvale {

namespace {

// The day level the dial's difficulty follows, or none before the manager is initialised.
std::int32_t DialLevel() {
    return GameManager::GlobalPlayerData().FinalPlayerLevel() + 1;
}

// Only builds the angles: x and y keep the transform's own values, z is replaced, and the caller
// has to apply the result.
engine::Vector3 WithViewAngle(const engine::Transform& transform, float degrees) {
    engine::Vector3 euler = transform.localEulerAngles();
    euler.z = degrees;
    return euler;
}

} // namespace

void RepairScaleLevelConfig::Reflect(engine::TypeBuilder<RepairScaleLevelConfig>& type) {
    type.Base<engine::ConfigAsset>()
        .Field("maxDuration", &RepairScaleLevelConfig::maxDuration)
        .Field("maxAmountBeat", &RepairScaleLevelConfig::maxAmountBeat)
        .Field("rangeBeat", &RepairScaleLevelConfig::rangeBeat)
        .Field("minPaddingBeat", &RepairScaleLevelConfig::minPaddingBeat)
        .Field("maxPaddingBeat", &RepairScaleLevelConfig::maxPaddingBeat)
        .Field("rangeButton", &RepairScaleLevelConfig::rangeButton);
}

// The edges are not registered here; Setup derives them from the arc's place in the list.
void UIArcRadial::Reflect(engine::TypeBuilder<UIArcRadial>& type) {
    type.Base<engine::Behaviour>()
        .Field("highlightVisualIMG", &UIArcRadial::highlightVisualIMG)
        .Field("normalColor", &UIArcRadial::normalColor)
        .Field("deadZoneColor", &UIArcRadial::deadZoneColor)
        .Field("safeZoneColor", &UIArcRadial::safeZoneColor)
        .Field("highlightColor", &UIArcRadial::highlightColor)
        .Field("_arcState", &UIArcRadial::_arcState);
}

void UIArcRadial::SetArcState(ScaleArcState value) {
    // An unchanged state skips the repaint, so the first colour comes from Start, which calls
    // Recolour directly.
    if (_arcState == value)
        return;
    _arcState = value;
    Recolour();
}

void UIArcRadial::Recolour() {
    // Without a live image the state is still kept; only the painting is skipped.
    engine::Image* image = highlightVisualIMG.TryGet();
    if (image == nullptr)
        return;
    switch (_arcState) {
    case ScaleArcState::Safe:
        image->SetColor(safeZoneColor);
        break;
    case ScaleArcState::Dangerous:
        image->SetColor(deadZoneColor);
        break;
    default:
        image->SetColor(normalColor);
        break;
    }
}

// OnBeatClick is registered by name, so it can be invoked by other routes than the tap check in
// Update.
void UIRepairScalePuzzle::Reflect(engine::TypeBuilder<UIRepairScalePuzzle>& type) {
    type.Base<engine::Behaviour>()
        .Field("uiArcRadials", &UIRepairScalePuzzle::uiArcRadials)
        .Field("_maxArc", &UIRepairScalePuzzle::_maxArc)
        .Field("_pointerSpeed", &UIRepairScalePuzzle::_pointerSpeed)
        .Field("_angleGain", &UIRepairScalePuzzle::_angleGain)
        .Field("_numberOfSafeZone", &UIRepairScalePuzzle::_numberOfSafeZone)
        .Field("_numberOfDeadZone", &UIRepairScalePuzzle::_numberOfDeadZone)
        .Field("_defaultGameCount", &UIRepairScalePuzzle::_defaultGameCount)
        .Field("Pointer", &UIRepairScalePuzzle::Pointer)
        .Field("_angleOffset", &UIRepairScalePuzzle::_angleOffset)
        .Field("_textProgress", &UIRepairScalePuzzle::_textProgress)
        .Field("moveDirection", &UIRepairScalePuzzle::moveDirection)
        .Field("_currentGameCount", &UIRepairScalePuzzle::_currentGameCount)
        .Field("_gameCount", &UIRepairScalePuzzle::_gameCount)
        .Method("OnBeatClick", &UIRepairScalePuzzle::OnBeatClick);
}

void UIRepairScalePuzzle::Setup() {
    const std::int32_t n = static_cast<std::int32_t>(uiArcRadials.size());
    const std::int32_t h = n / 2;
    for (std::int32_t i = 0; i < n; ++i) {
        UIArcRadial* arc = uiArcRadials[static_cast<std::size_t>(i)].TryGet();
        if (arc == nullptr)
            continue;
        // The first half of the list fans out from 0 to the negative side, the second half from 10
        // upward. With six arcs h is 3 and the left edges are 0, -10, -20, 10, 20, 30, so the arcs
        // cover -30 to 30, the same as HalfSpan. With five, h is 2 and they cover -20 to 30 while
        // HalfSpan is 25.
        const float left = i < h ? static_cast<float>(-i * 10) : static_cast<float>((i - h + 1) * 10);
        arc->SetArcLeftEdge(left);
        arc->SetArcRightEdge(left - 10.0f);
        engine::Transform& transform = arc->transform();
        transform.SetLocalEulerAngles(WithViewAngle(transform, left));
    }
    DealZones();
    if (GameManager::IsInitialized()) {
        const std::int32_t level = DialLevel();
        // Range leaves out its upper bound, which the index draw in DealZones depends on. Levels
        // 20 to 39 therefore need 3 or 4 rounds, and higher levels 4 to 6.
        if (level < 20)
            SetGameCount(3);
        else if (level <= 39)
            SetGameCount(engine::Random::Range(3, 5));
        else
            SetGameCount(engine::Random::Range(4, 7));
    } else {
        SetGameCount(_defaultGameCount);
    }
    _currentGameCount = 0;
}

void UIRepairScalePuzzle::DealZones() {
    // Clears the last deal first, as the dealing below only adds zones and would leave the old
    // ones standing.
    for (const engine::Ref<UIArcRadial>& arc : uiArcRadials)
        if (UIArcRadial* live = arc.TryGet(); live != nullptr && live->ArcState() != ScaleArcState::None)
            live->SetArcState(ScaleArcState::None);

    // A copy, so that erasing drawn arcs leaves the dial's own list whole.
    std::vector<engine::Ref<UIArcRadial>> candidates = uiArcRadials;
    const std::int32_t level = DialLevel();
    std::int32_t safe = 0;
    std::int32_t dangerous = 0;
    if (level <= 14) {
        safe = engine::Random::Range(2, 4);
        dangerous = 2;
    } else if (level <= 29) {
        safe = engine::Random::Range(2, 4);
        dangerous = engine::Random::Range(2, 4);
    } else if (level <= 49) {
        safe = engine::Random::Range(2, 4);
        dangerous = engine::Random::Range(3, 5);
    } else {
        safe = engine::Random::Range(1, 3);
        dangerous = engine::Random::Range(3, 5);
    }
    // Each draw removes its arc, so no list entry gets two states, and a dead reference uses up a
    // draw without colouring anything. Dealing stops when the candidates run out: with six arcs, 3
    // safe and 4 dangerous, only three dangerous ones are placed.
    const auto deal = [&candidates](std::int32_t count, ScaleArcState state) {
        for (std::int32_t i = 0; i < count && !candidates.empty(); ++i) {
            const auto at = candidates.begin() + engine::Random::Range(0, static_cast<std::int32_t>(candidates.size()));
            if (UIArcRadial* arc = at->TryGet())
                arc->SetArcState(state);
            candidates.erase(at);
        }
    };
    // Safe zones are dealt first, so on a short list it is the dangerous ones that fall short.
    deal(safe, ScaleArcState::Safe);
    deal(dangerous, ScaleArcState::Dangerous);
}

void UIRepairScalePuzzle::Update() {
    if (_currentGameCount < _gameCount) {
        // The tap is judged before the pointer moves, at the angle left by the previous frame.
        if (engine::Input::GetPointerDown())
            OnBeatClick();
        if (engine::Transform* pointer = Pointer.TryGet()) {
            pointer->Rotate(engine::Vector3(0.0f, 0.0f, moveDirection * _pointerSpeed * engine::Time::deltaTime()));
            const float z = engine::Mathf::Repeat(pointer->localEulerAngles().z, 360.0f);
            const float c = HalfSpan();
            // The direction is set, not flipped, so a pointer that is still outside on the next
            // frame keeps heading inward. With six arcs c is 30: z of 329, which is -31, sets 1,
            // and z of 31 sets -1.
            if (z > 180.0f && z < 360.0f - c)
                moveDirection = 1.0f;
            else if (z <= 180.0f && z > c)
                moveDirection = -1.0f;
        }
    }
    // Written outside the round check, so the final count still shows once the pointer has
    // stopped.
    if (engine::Text* text = _textProgress.TryGet())
        text->SetText(std::to_string(_currentGameCount) + "/" + std::to_string(_gameCount));
}

void UIRepairScalePuzzle::OnBeatClick() {
    const engine::Transform* pointer = Pointer.TryGet();
    const float angle = pointer != nullptr ? GetObjectRotation(*pointer) : 0.0f;
    bool safe = false;
    bool dangerous = false;
    for (const engine::Ref<UIArcRadial>& ref : uiArcRadials) {
        const UIArcRadial* arc = ref.TryGet();
        // The gain widens every arc, so neighbours overlap and one angle can match several of
        // them. A missing arc never matches, which makes the uses of arc below valid.
        if (!IsAngleInArc(angle, arc, _angleGain))
            continue;
        safe = safe || arc->IsSafeZone();
        dangerous = dangerous || arc->IsDeadZone();
    }
    // Safe wins over dangerous when the widened arcs overlap. The min keeps the count from passing
    // _gameCount if this is called after the last round.
    if (safe)
        _currentGameCount = std::min(_currentGameCount + 1, _gameCount);
    else if (dangerous)
        _currentGameCount = 0;
    else
        return;
    DealZones();
    ResetPointer();
}

// Puts the pointer at the positive end and heads it toward the negative one. Setup does not call
// this, so the first round starts from the pointer's existing angle and moveDirection.
void UIRepairScalePuzzle::ResetPointer() {
    moveDirection = -1.0f;
    if (engine::Transform* pointer = Pointer.TryGet())
        pointer->SetLocalEulerAngles(WithViewAngle(*pointer, HalfSpan()));
}

bool UIRepairScalePuzzle::IsAngleInArc(float angle, const UIArcRadial* arc, float extra) {
    return arc != nullptr && IsAngleInArc(angle, arc->ArcLeftEdge(), arc->ArcRightEdge(), extra);
}

// Takes the edges in either order; arcs laid out by Setup have the larger one first and use the
// second return. Edges 10 and 0 with an extra of 10 accept -10 to 20. Nothing wraps at 360, so the
// angle must be signed like the edges.
bool UIRepairScalePuzzle::IsAngleInArc(float angle, float start, float end, float extra) {
    if (start < end)
        return angle >= start - extra && angle <= end + extra;
    return angle >= end - extra && angle <= start + extra;
}

float UIRepairScalePuzzle::GetObjectRotation(const engine::Transform& transform) {
    // Brings the angle into the signed form the arc edges use: 350 becomes -10, while 180 stays
    // 180.
    const float z = engine::Mathf::Repeat(transform.localEulerAngles().z, 360.0f);
    return z > 180.0f ? z - 360.0f : z;
}

} // namespace Velmont::Stockvale

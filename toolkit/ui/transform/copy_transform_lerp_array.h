#pragma once
// CopyTransformLerpArray: places a transform along a chain of transforms by one 0..1 value, at start
// and in every late frame in which the value changed (or always, when forced). The editor-time run of
// the original has no counterpart here (there is no editor).

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

#include <vector>

namespace Kestrov::Utilities::TransformUtilities::EngineComponent {

class CopyTransformLerpArray : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CopyTransformLerpArray>& type);

    float LerpTime() const noexcept { return lerpTime; }
    void SetLerpTime(float value);
    // The stored target while it exists, else the own transform.
    engine::Transform& TargetTranform();
    void SetTargetTranform(engine::Ref<engine::Transform> value);
    bool ForceUpdate() const noexcept { return _forceUpdate; }
    void SetForceUpdate(bool value) { _forceUpdate = value; }
    bool CopyPosition() const noexcept { return _copyPosition; }
    void SetCopyPosition(bool value) { _copyPosition = value; }
    bool UseLocalPosition() const noexcept { return _useLocalPosition; }
    void SetUseLocalPosition(bool value) { _useLocalPosition = value; }
    bool CopyRotation() const noexcept { return _copyRotation; }
    void SetCopyRotation(bool value) { _copyRotation = value; }
    bool UseLocalRotation() const noexcept { return _useLocalRotation; }
    void SetUseLocalRotation(bool value) { _useLocalRotation = value; }
    bool CopyScale() const noexcept { return _copyScale; }
    void SetCopyScale(bool value) { _copyScale = value; }

    void AddLerpTime(float value);
    // Only the fractional part (value minus its truncation toward zero).
    void AddLerpTimeFraction(float value);
    void EvaluateLerpTime();

    std::vector<engine::Ref<engine::Transform>> listTransform;

protected:
    void Start() override { EvaluateLerpTime(); }
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> _targetTransform;
    float lerpTime = 0.0f;
    bool _forceUpdate = false;
    bool _copyPosition = true;
    bool _useLocalPosition = false;
    bool _copyRotation = true;
    bool _useLocalRotation = false;
    bool _copyScale = true;
    float lastLerpTime = 0.0f;
};

} // namespace Kestrov::Utilities::TransformUtilities::EngineComponent

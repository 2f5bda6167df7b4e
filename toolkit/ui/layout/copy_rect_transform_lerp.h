#pragma once
// Components that keep UI rectangles in step with other rectangles: CopyRectTransformLerp (namespace
// Kestrov::Utilities) interpolates a target rectangle between two snapshots; CopyRectTransformInterpolate
// between two set rectangles, CopyRectTransformLerpArray along a list. The editor-time runs of the
// original ("execute in edit mode") have no editor here: they run while the application plays.

#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref.h"

#include <mutex>
#include <vector>

namespace Kestrov::Utilities {

class CopyRectTransformLerp : public engine::Behaviour {
public:
    // A snapshot of one rect transform.
    struct RectTransformStruct {
        engine::Vector2 anchoredPosition;
        engine::Vector3 anchoredPosition3D;
        engine::Vector2 anchorMax;
        engine::Vector2 anchorMin;
        engine::Vector2 offsetMax;
        engine::Vector2 offsetMin;
        engine::Vector2 pivot;
        engine::Vector2 sizeDelta;
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 localScale;
        engine::Rect rect;

        RectTransformStruct() = default;
        explicit RectTransformStruct(const engine::RectTransform* source) { FromRectTransform(source); }
        void FromRectTransform(const engine::RectTransform* source);
        void ApplyTo(engine::RectTransform* target) const;
        static RectTransformStruct Lerp(const RectTransformStruct& minRect, const RectTransformStruct& maxRect,
                                        bool unclamped, float time);
    };

    static void Reflect(engine::TypeBuilder<CopyRectTransformLerp>& type);

    float InterpolateTime() const noexcept { return interpolate; }
    void SetInterpolateTime(float value);
    const engine::Ref<engine::RectTransform>& targetRect() const noexcept { return _targetRect; }
    void SetTargetRect(engine::Ref<engine::RectTransform> value) { _targetRect = std::move(value); }
    bool executeInEditMode() const noexcept { return _executeInEditMode; }
    void SetExecuteInEditMode(bool value) { _executeInEditMode = value; }
    bool AllowLerpUnclamped() const noexcept { return _allowLerpUnclamped; }
    void SetAllowLerpUnclamped(bool value) { _allowLerpUnclamped = value; }

    virtual void InterpolateRect(engine::RectTransform* targetRect, engine::RectTransform* minRect,
                                 engine::RectTransform* maxRect);

protected:
    void OnValidate() override;

    float interpolate = 0.0f;
    engine::Ref<engine::RectTransform> _targetRect;
    bool _executeInEditMode = true;
    bool _allowLerpUnclamped = false;
};

class CopyRectTransformInterpolate : public CopyRectTransformLerp {
public:
    static void Reflect(engine::TypeBuilder<CopyRectTransformInterpolate>& type);

    const engine::Ref<engine::RectTransform>& minRect() const noexcept { return _minRect; }
    const engine::Ref<engine::RectTransform>& maxRect() const noexcept { return _maxRect; }
    // A scene object, or a component whose scene object is used: its rect transform, else none.
    void SetMinRect(engine::Ref<engine::Object> value);
    void SetMaxRect(engine::Ref<engine::Object> value);
    virtual void DoUpdate();

protected:
    void Update() override { DoUpdate(); }
    void OnValidate() override;

private:
    engine::Ref<engine::RectTransform> _minRect;
    engine::Ref<engine::RectTransform> _maxRect;
};

class CopyRectTransformLerpArray : public CopyRectTransformLerp {
public:
    static void Reflect(engine::TypeBuilder<CopyRectTransformLerpArray>& type);

    void RebuildListRect();
    float GetTimeStampAtIndex(int index);
    // Interpolates the segment that InterpolateTime falls in; InterpolateTime reads as before afterwards.
    void DoUpdate();

    std::vector<engine::Ref<engine::RectTransform>> listRect;

protected:
    void Start() override {
        RebuildListRect();
        DoUpdate();
    }
    void Update() override { DoUpdate(); }
    void OnValidate() override;

private:
    std::recursive_mutex syncRoot;
    std::vector<engine::Ref<engine::RectTransform>> actualListRect;
    int count = 0;
    float interval = 1.0f;
};

} // namespace Kestrov::Utilities

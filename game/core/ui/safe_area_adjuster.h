#pragma once
// SafeAreaAdjuster: fits its UI rectangle to the screen's safe area, every frame the area changes.

#include "engine/math/rect.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"

namespace Velmont {

class SafeAreaAdjuster : public engine::Behaviour {
public:
    SafeAreaAdjuster();
    ~SafeAreaAdjuster() override;

    static void Reflect(engine::TypeBuilder<SafeAreaAdjuster>& type);

    // Sets the anchors to the safe area's share of the screen and the offsets to zero; nothing when
    // the transform is not a UI rectangle or the area is the one last applied.
    void UpdateArea();

protected:
    void Update() override;

private:
    engine::Rect _lastSaveArea{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Velmont

#pragma once
// The idle-hint runner of the default content's "Gameplay" scene with what its hints show, built as
// scene data would build it: a pointing hand in the world and one on the screen, a reminder bubble
// on a world-space canvas, a screen-wide reminder panel, a tap-to-continue layer and a focus overlay
// with its hole, on the 1080 x 1920 screen column given.

#include "engine/scene/ref.h"

namespace engine {
class Transform;
}

namespace Velmont::Stockvale {

class TutorialObject;

engine::Ref<TutorialObject> BuildHintRunner(engine::Transform& screen);

} // namespace Velmont::Stockvale

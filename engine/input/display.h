#pragma once
// Display: the connected displays and the size each one renders at. Display 0 is the main display,
// which renders at the screen's size; headless runs have that one display unless a test sets others.

#include "engine/math/vector_int.h"

#include <vector>

namespace engine {

class Display {
public:
    static int displayCount();
    // The rendering size of display i (the screen's for the main display); the main display's for an
    // index outside the list.
    static Vector2Int RenderingSize(int index);
    // Further displays after the main one; their sizes are fixed.
    static void SetAdditionalDisplaysForTesting(std::vector<Vector2Int> sizes);
};

} // namespace engine

#pragma once
// SortingLayers: the draw order of the sorting layer names that canvases and renderers carry. A layer
// later in the list draws over earlier ones; "Default" is the only layer until a project sets more.
// Unknown names count as "Default"'s position. Reset for tests with the other statics.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    SortingLayers() = delete;

    static constexpr std::string_view kDefault = "Default";

    // ArgumentError when a name is given twice.
    static void SetOrder(std::vector<std::string> namesInDrawOrder);
    static const std::vector<std::string>& order();
    // The position of the layer relative to "Default" (0); above it draws later.
    static int ValueOf(std::string_view name);
    static void ResetForTesting();
};

} // namespace engine

/*
 * Keeps one process-wide list of sorting layer names in draw order and turns a name into a signed
 * position. SetOrder checks the new list before it replaces the old one, so a refused list changes
 * nothing. The list holds "Default" after every change made here, which ValueOf relies on as its
 * zero point.
 */
#include "engine/ui/canvas/sorting_layers.h"

#include "engine/base/error.h"
#include "engine/runtime/static_reset.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> names{std::string(SortingLayers::kDefault)};
    return names;
}
} // namespace

void SortingLayers::SetOrder(std::vector<std::string> namesInDrawOrder) {
    for (std::size_t i = 0; i < namesInDrawOrder.size(); ++i) {
        if (std::find(namesInDrawOrder.begin() + static_cast<std::ptrdiff_t>(i) + 1, namesInDrawOrder.end(),
                      namesInDrawOrder[i]) != namesInDrawOrder.end())
            throw ArgumentError("Sorting layer \"" + namesInDrawOrder[i] + "\" is listed twice.", "namesInDrawOrder");
    }
    // {"Back"} becomes {"Default", "Back"}, so the layers of a list without "Default" draw over
    // it.
    if (std::find(namesInDrawOrder.begin(), namesInDrawOrder.end(), kDefault) == namesInDrawOrder.end())
        namesInDrawOrder.insert(namesInDrawOrder.begin(), std::string(kDefault));
    StaticResets::Add("engine.ui.sorting_layers", &SortingLayers::ResetForTesting);
    Names() = std::move(namesInDrawOrder);
}

const std::vector<std::string>& SortingLayers::order() {
    return Names();
}

// With {"Back", "Default", "Front"} the results are -1, 0 and 1.
int SortingLayers::ValueOf(std::string_view name) {
    const std::vector<std::string>& names = Names();
    const auto base = std::find(names.begin(), names.end(), kDefault);
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end())
        return 0;
    return static_cast<int>(it - base);
}

void SortingLayers::ResetForTesting() {
    Names() = {std::string(kDefault)};
}

} // namespace engine

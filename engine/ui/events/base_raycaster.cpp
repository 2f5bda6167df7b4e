/*
 * Keeps the list of enabled raycasters that the event system walks, as raw pointers that are added
 * on enable and removed on disable.
 */
#include "engine/ui/events/base_raycaster.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<BaseRaycaster*>& Enabled() {
    static std::vector<BaseRaycaster*> raycasters;
    return raycasters;
}
} // namespace

BaseRaycaster::BaseRaycaster() = default;
BaseRaycaster::~BaseRaycaster() = default;

const std::vector<BaseRaycaster*>& BaseRaycaster::ActiveRaycasters() {
    return Enabled();
}

void BaseRaycaster::OnEnable() {
    std::vector<BaseRaycaster*>& list = Enabled();
    // A second enable without a disable must not list it twice, or its hits would be doubled.
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

void BaseRaycaster::OnDisable() {
    std::vector<BaseRaycaster*>& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace engine

/*
 * Forwards a component's name, tag and message calls to the scene object that owns it. name and
 * SetName fall back to Object's versions while _owner is null; the other calls dereference _owner
 * unchecked, so they need a component that is already attached.
 */
#include "engine/scene/component.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

Component::Component() = default;

Component::~Component() = default;

Transform& Component::transform() const noexcept {
    return _owner->transform();
}

const std::string& Component::name() const {
    return _owner != nullptr ? _owner->name() : Object::name();
}

void Component::SetName(std::string name) {
    // Renaming a component renames its owner, and with it every other component there, since
    // name() reads from the same owner.
    if (_owner != nullptr) {
        _owner->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

const std::string& Component::tag() const {
    return _owner->tag();
}

bool Component::CompareTag(std::string_view tag) const {
    return _owner->CompareTag(tag);
}

void Component::SendMessage(std::string_view methodName, const Value& argument, SendMessageOptions options) const {
    _owner->SendMessage(methodName, argument, options);
}

void Component::BroadcastMessage(std::string_view methodName, const Value& argument, SendMessageOptions options) const {
    _owner->BroadcastMessage(methodName, argument, options);
}

void Component::SendMessageUpwards(std::string_view methodName, const Value& argument,
                                   SendMessageOptions options) const {
    _owner->SendMessageUpwards(methodName, argument, options);
}

} // namespace engine

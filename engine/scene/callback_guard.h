#pragma once
// Private to engine/scene: runs an engine callback (Awake, Update, a hook) so that an exception it
// throws is logged with the object it came from, and the frame goes on, as the original does.

#include "engine/scene/object.h"

#include <exception>
#include <string_view>

namespace engine::detail {

void LogCallbackFailure(const Object* context, std::string_view callback, std::string_view what) noexcept;

template <class F>
void Guarded(const Object* context, std::string_view callback, F&& call) noexcept {
    try {
        call();
    } catch (const std::exception& e) {
        LogCallbackFailure(context, callback, e.what());
    } catch (...) {
        LogCallbackFailure(context, callback, "unknown exception");
    }
}

} // namespace engine::detail

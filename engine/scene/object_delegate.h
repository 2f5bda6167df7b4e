#pragma once
// Delegates bound to an engine object: the delegate's target token holds the object's Ref, so code
// that reads a callable's target for diagnostics (a log entry's context) can find the object again.
// The token is recognised by its deleter type, so a token made elsewhere is never misread.

#include "engine/base/delegate.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

namespace detail {
struct ObjectTargetDeleter {
    void operator()(const Ref<Object>* target) const noexcept { delete target; }
};
} // namespace detail

// A target token holding `target`, for a Delegate's target.
// T may be an interface an engine object implements.
template <class T>
std::shared_ptr<const void> ObjectTargetToken(const Ref<T>& target) {
    return std::shared_ptr<const Ref<Object>>(new Ref<Object>(Ref<Object>::FromBlock(target.Block())),
                                              detail::ObjectTargetDeleter{});
}

// The engine object a target token holds; an unset Ref when the token holds none (or no token).
inline Ref<Object> TargetObject(const std::shared_ptr<const void>& token) {
    if (token == nullptr || std::get_deleter<detail::ObjectTargetDeleter>(token) == nullptr)
        return {};
    return *static_cast<const Ref<Object>*>(token.get());
}

template <class Sig, class T>
Delegate<Sig> BindDelegate(std::string methodName, const Ref<T>& target, std::function<Sig> call) {
    std::string typeName = target.Block() != nullptr ? target.Block()->TypeName() : std::string();
    return Delegate<Sig>(std::move(methodName), ObjectTargetToken(target), std::move(typeName), std::move(call));
}

} // namespace engine

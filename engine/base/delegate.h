#pragma once
// A callable that knows the name of the method it calls and, optionally, its target, for the places
// where code reads a callback's method name or target (listener lists by name, diagnostics).
//
// The base layer knows no engine objects, so the target is type-erased: a shared token (the scene
// layer stores a Ref's control block or the Ref itself there) plus the target type's name. A delegate
// without a target stands for a static method or a free callable.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

namespace detail {
[[noreturn]] void ThrowEmptyDelegateCall(std::string_view methodName);
}

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    Delegate() = default;
    Delegate(std::string methodName, Function call) : _methodName(std::move(methodName)), _call(std::move(call)) {}
    Delegate(std::string methodName, std::shared_ptr<const void> target, std::string targetTypeName, Function call)
        : _methodName(std::move(methodName)), _target(std::move(target)), _targetTypeName(std::move(targetTypeName)),
          _call(std::move(call)) {}

    const std::string& MethodName() const noexcept { return _methodName; }
    bool HasTarget() const noexcept { return _target != nullptr; }
    const std::shared_ptr<const void>& Target() const noexcept { return _target; }
    const std::string& TargetTypeName() const noexcept { return _targetTypeName; }
    const Function& Callable() const noexcept { return _call; }

    explicit operator bool() const noexcept { return static_cast<bool>(_call); }

    // Calling an empty delegate throws InvalidOperationError (the managed null call).
    R operator()(Args... args) const {
        if (!_call)
            detail::ThrowEmptyDelegateCall(_methodName);
        return _call(std::forward<Args>(args)...);
    }

private:
    std::string _methodName;
    std::shared_ptr<const void> _target;
    std::string _targetTypeName;
    Function _call;
};

} // namespace engine

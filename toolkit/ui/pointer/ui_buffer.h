#pragma once
// Buffer: a holder of one boxed value. UIBuffer: a component that owns one, so that scene events can
// park a value on it and read it back typed.

#include "engine/base/value.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"

#include <memory>
#include <string>

namespace Kestrov::Utilities::Ui {

class Buffer {
public:
    Buffer() = default;
    explicit Buffer(engine::Value obj) : _obj(std::move(obj)) {}

    void SetObject(engine::Value obj) { _obj = std::move(obj); }
    const engine::Value& GetObject() const noexcept { return _obj; }
    // False for none.
    template <class T>
    bool IsType() const {
        return _obj.Is<T>();
    }

private:
    engine::Value _obj;
};

class UIBuffer : public engine::Behaviour {
public:
    UIBuffer() : buffer(std::make_unique<Buffer>()) {}
    static void Reflect(engine::TypeBuilder<UIBuffer>& type);

    void SetBuffer(engine::Value o) {
        if (buffer)
            buffer->SetObject(std::move(o));
    }
    engine::Value GetObject() const { return buffer ? buffer->GetObject() : engine::Value(); }
    // The value as a T, or the default T when it is none or of another kind.
    template <class T>
    T GetObject() const {
        return IsType<T>() ? buffer->GetObject().Get<T>() : T{};
    }
    template <class T>
    bool IsType() const {
        return buffer && buffer->IsType<T>();
    }

    std::string bufferName;

protected:
    void OnDestroy() override { buffer.reset(); }

private:
    std::unique_ptr<Buffer> buffer;
};

} // namespace Kestrov::Utilities::Ui

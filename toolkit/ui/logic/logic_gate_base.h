/*
 * Defines the abstract interface of a gate component. Derived classes supply the storage, the
 * evaluation and the setters by index and by integer key, while the shortcuts here only fix an
 * argument and forward. Because they forward through virtual calls, overriding those setters
 * changes the shortcuts as well.
 */
#pragma once
// LogicGateBase: combines named boolean inputs ("gates"), set by index, key text or key hash, into one
// result. The shortcuts all end in SetGateIndex or SetGateKey.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrov::Utilities::LogicGate {

class LogicGateBase : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<LogicGateBase>& type);

    virtual void InvokeEvent() = 0;
    virtual void InvokeEvent(bool forced) = 0;
    virtual void SetGateIndex(std::int32_t index, bool value) = 0;
    // Overriding just one SetGateKey overload hides the other in the derived class, so such a
    // class needs a using declaration to keep both callable on it.
    virtual void SetGateKey(std::int32_t key, bool value) = 0;
    // Nothing for an empty key.
    virtual void SetGateKey(const std::string& key, bool value);
    virtual void GetAllParameter(std::vector<std::string>& output) = 0;
    // Names count from one and indices from zero: gate 1 is index 0.
    virtual void SetGate1(bool value) { SetGateIndex(0, value); }
    virtual void SetGate2(bool value) { SetGateIndex(1, value); }
    virtual void SetGate1True() { SetGateIndex(0, true); }
    virtual void SetGate2True() { SetGateIndex(1, true); }
    virtual void SetGate1False() { SetGateIndex(0, false); }
    virtual void SetGate2False() { SetGateIndex(1, false); }
    virtual void SetGateIndexTrue(std::int32_t index) { SetGateIndex(index, true); }
    virtual void SetGateKeyTrue(std::int32_t key) { SetGateKey(key, true); }
    virtual void SetGateKeyTrue(const std::string& key) { SetGateKey(key, true); }
    virtual void SetGateIndexFalse(std::int32_t index) { SetGateIndex(index, false); }
    virtual void SetGateKeyFalse(std::int32_t key) { SetGateKey(key, false); }
    virtual void SetGateKeyFalse(const std::string& key) { SetGateKey(key, false); }
    virtual void SetAllGateTrue() = 0;
    virtual void SetAllGateFalse() = 0;
};

} // namespace Kestrov::Utilities::LogicGate

#pragma once
// LogicGateData: the gate list, its key table and the evaluation that publishes a changed result
// (always the first one after enabling). LogicGateAnd / LogicGateOr combine the gates.

#include "engine/reflect/fwd.h"
#include "foundation/events/typed_events.h"
#include "toolkit/ui/logic/logic_gate_base.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kestrov::Utilities::LogicGate {

class LogicGateData : public LogicGateBase {
public:
    class Gate {
    public:
        static void Reflect(engine::TypeBuilder<Gate>& type);

        // Made from the key first when 0.
        std::int32_t hash();
        bool value() const noexcept { return _value; }
        bool isInverse() const noexcept { return _isInverse; }
        void SetIsInverse(bool v) { _isInverse = v; }
        bool GetValue() const noexcept { return _value != _isInverse; }
        // False when unchanged.
        bool SetValue(bool v);
        void GenerateHash();
        std::int32_t GetHashCode() { return hash(); }

        std::string key;

    private:
        friend class LogicGateData;
        std::int32_t _hash = 0;
        bool _value = false;
        bool _isInverse = false;
    };

    static void Reflect(engine::TypeBuilder<LogicGateData>& type);

    using LogicGateBase::InvokeEvent;
    using LogicGateBase::SetGateKey;
    void InvokeEvent() override { InvokeEvent(false); }
    void InvokeEvent(bool forced) override;
    void SetGateIndex(std::int32_t index, bool value) override;
    void SetGateKey(std::int32_t key, bool value) override;
    void GetAllParameter(std::vector<std::string>& output) override;
    void SetAllGateTrue() override { SetAll(true); }
    void SetAllGateFalse() override { SetAll(false); }

    bool evaluateOnEnable() const noexcept { return _evaluateOnEnable; }
    void SetEvaluateOnEnable(bool v) { _evaluateOnEnable = v; }
    bool noInvokeWhenDisable() const noexcept { return _noInvokeWhenDisable; }
    void SetNoInvokeWhenDisable(bool v) { _noInvokeWhenDisable = v; }

    // Gates are shared so the key table can point at list entries.
    std::vector<std::shared_ptr<Gate>>& Gates() noexcept { return listGates; }
    BoolEvent& OnTrue() noexcept { return onTrue; }
    BoolEvent& OnFalse() noexcept { return onFalse; }
    BoolEvent& OnLogicGateEvaluation() noexcept { return onLogicGateEvaluation; }
    BoolEvent& OnLogicGateEvaluationInverse() noexcept { return onLogicGateEvaluationInverse; }

protected:
    virtual void RebuildGateList();
    virtual void Init();
    virtual bool EvaluateGates() = 0;
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

    std::vector<std::shared_ptr<Gate>> listGates;
    std::unordered_map<std::int32_t, std::shared_ptr<Gate>> dictGates;
    BoolEvent onTrue;
    BoolEvent onFalse;
    BoolEvent onLogicGateEvaluation;
    BoolEvent onLogicGateEvaluationInverse;

private:
    void SetAll(bool value);
    void Store(Gate& gate, bool value);

    std::int32_t gateCount = 0;
    bool first = true;
    bool lastResult = false;
    bool isInited = false;
    bool _evaluateOnEnable = true;
    bool _noInvokeWhenDisable = true;
};

class LogicGateAnd : public LogicGateData {
public:
    static void Reflect(engine::TypeBuilder<LogicGateAnd>& type);

protected:
    // True when every gate is; an empty list is true.
    bool EvaluateGates() override;
};

class LogicGateOr : public LogicGateData {
public:
    static void Reflect(engine::TypeBuilder<LogicGateOr>& type);

protected:
    // True when any gate is; an empty list is false.
    bool EvaluateGates() override;
};

} // namespace Kestrov::Utilities::LogicGate

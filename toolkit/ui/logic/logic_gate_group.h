#pragma once
// LogicGateGroup: fans the gate operations out to several gates. Members must not lead back to the
// group through other groups (only the group itself is removed from its own list).

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "toolkit/ui/logic/logic_gate_base.h"

#include <vector>

namespace Kestrov::Utilities::LogicGate {

class LogicGateGroup : public LogicGateBase {
public:
    static void Reflect(engine::TypeBuilder<LogicGateGroup>& type);

    using LogicGateBase::SetGateKey;
    void InvokeEvent() override { InvokeEvent(false); }
    void InvokeEvent(bool forced) override;
    void SetGateIndex(std::int32_t index, bool value) override;
    void SetGateKey(std::int32_t key, bool value) override;
    void GetAllParameter(std::vector<std::string>& output) override;
    void SetAllGateTrue() override;
    void SetAllGateFalse() override;

    const std::vector<engine::Ref<LogicGateBase>>& listGate() const noexcept { return _listGates; }
    std::vector<engine::Ref<LogicGateBase>>& MutableGates() noexcept { return _listGates; }

protected:
    void OnValidate() override;

private:
    template <class F>
    void ForEach(F&& call);

    std::vector<engine::Ref<LogicGateBase>> _listGates;
};

} // namespace Kestrov::Utilities::LogicGate

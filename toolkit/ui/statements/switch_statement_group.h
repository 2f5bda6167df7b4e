#pragma once
// SwitchStatementGroup: fans each switch operation out to other switches with TTL - 1, so groups that
// reach one another stop after TimeToLive levels.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "toolkit/ui/statements/switch_statement_base.h"

#include <vector>

namespace Kestrov::Utilities::ProgrammingStatement {

class SwitchStatementGroup : public SwitchStatementBase {
public:
    static void Reflect(engine::TypeBuilder<SwitchStatementGroup>& type);

    using SwitchStatementBase::SwitchToDefault;
    using SwitchStatementBase::SwitchToIndex;
    using SwitchStatementBase::SwitchToName;
    // The forms without a TTL use the group's own time to live.
    void SwitchToIndex(std::int32_t index) override { SwitchToIndex(index, _timeToLive); }
    void SwitchToName(const std::string& caseName) override { SwitchToName(caseName, _timeToLive); }
    void SwitchToDefault() override { SwitchToDefault(_timeToLive); }
    void SwitchToIndex(std::int32_t index, std::int32_t TTL) override;
    void SwitchToName(const std::string& caseName, std::int32_t TTL) override;
    void SwitchToDefault(std::int32_t TTL) override;
    // A group reached again while it is listing (a cycle) adds nothing.
    void GetAllCasesName(std::vector<std::string>& output) override;

    std::int32_t TimeToLive() const noexcept { return _timeToLive; }
    void SetTimeToLive(std::int32_t value) { _timeToLive = value < 0 ? 0 : value; }

    std::vector<engine::Ref<SwitchStatementBase>> listSwitchStatements;

protected:
    void OnValidateEvent() override;

private:
    template <class F>
    void ForEachMember(std::int32_t TTL, F&& call);

    std::int32_t _timeToLive = 64;
    bool listing = false;
};

} // namespace Kestrov::Utilities::ProgrammingStatement

#pragma once
// SwitchStatement: bool cases (on, off, value and inverse events) with a default case. Selecting an
// index raises the value events only when it changes, the case events on every call.

#include "engine/reflect/fwd.h"
#include "foundation/events/typed_events.h"
#include "toolkit/ui/statements/switch_statement_base.h"

#include <string>
#include <vector>

namespace Kestrov::Utilities::ProgrammingStatement {

class SwitchStatement : public SwitchStatementBase {
public:
    struct SwitchCase {
        std::string name = "Case";
        BoolEvent onSwitchValue;
        BoolEvent onSwitchInverse;
        BoolEvent onSwitched;
        BoolEvent onUnswitched;

        static void Reflect(engine::TypeBuilder<SwitchCase>& type);
        // onSwitched or onUnswitched, then the value, then its negation.
        void Invoke(bool value);
    };

    static void Reflect(engine::TypeBuilder<SwitchStatement>& type);

    using SwitchStatementBase::SwitchToDefault;
    using SwitchStatementBase::SwitchToIndex;
    using SwitchStatementBase::SwitchToName;
    void SwitchToIndex(std::int32_t index, std::int32_t TTL) override;
    void SwitchToName(const std::string& caseName, std::int32_t TTL) override;
    void SwitchToDefault(std::int32_t TTL) override { SwitchToIndex(-1, TTL); }
    void GetAllCasesName(std::vector<std::string>& output) override;

    bool autoSwitchOff() const noexcept { return _autoSwitchOff; }
    void SetAutoSwitchOff(bool value) { _autoSwitchOff = value; }
    virtual IntEvent& OnValueChanged() { return _onValueChanged; }
    virtual StringEvent& OnValueChangedString() { return _onValueChangedString; }

    SwitchCase defaultCase;
    std::vector<SwitchCase> listCases;

private:
    bool _autoSwitchOff = true;
    IntEvent _onValueChanged;
    StringEvent _onValueChangedString;
    // -2, so that the first switch, even to the default, counts as a change.
    std::int32_t currentIndex = -2;
};

} // namespace Kestrov::Utilities::ProgrammingStatement

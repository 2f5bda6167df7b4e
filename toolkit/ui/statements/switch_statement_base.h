#pragma once
// SwitchStatementBase: a component that turns a selected index or case name into scene-wired events,
// as a switch statement selects one branch. The time to live (TTL) bounds the fan-out of groups: a
// call with TTL 0 or less does nothing, and a group passes TTL - 1 on.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Kestrov::Utilities::ProgrammingStatement {

class SwitchStatementBase : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<SwitchStatementBase>& type);

    virtual void SwitchToIndex(std::int32_t index) { SwitchToIndex(index, DEFAULT_TTL); }
    virtual void SwitchToIndex(std::int32_t index, std::int32_t TTL) = 0;
    virtual void SwitchToName(const std::string& caseName) { SwitchToName(caseName, DEFAULT_TTL); }
    virtual void SwitchToName(const std::string& caseName, std::int32_t TTL) = 0;
    // Truncates toward zero (so -0.5 selects 0).
    virtual void SwitchToIndex_Floor(float index) { SwitchToIndex(ToIndex(std::trunc(index))); }
    virtual void SwitchToIndex_Floor(float index, std::int32_t TTL) { SwitchToIndex(ToIndex(std::trunc(index)), TTL); }
    // Halves go to the even neighbour.
    virtual void SwitchToIndex_Round(float index) { SwitchToIndex(ToIndex(std::nearbyint(index))); }
    virtual void SwitchToIndex_Round(float index, std::int32_t TTL) {
        SwitchToIndex(ToIndex(std::nearbyint(index)), TTL);
    }
    virtual void SwitchToIndex_Ceil(float index) { SwitchToIndex(ToIndex(std::ceil(index))); }
    virtual void SwitchToIndex_Ceil(float index, std::int32_t TTL) { SwitchToIndex(ToIndex(std::ceil(index)), TTL); }
    virtual void SwitchToDefault() { SwitchToDefault(DEFAULT_TTL); }
    virtual void SwitchToDefault(std::int32_t TTL) { (void)TTL; }
    // Appends each case name not yet in `output` (not the default case's).
    virtual void GetAllCasesName(std::vector<std::string>& output) = 0;

    // A float index as the original converted it: NaN, infinities and values out of range give the
    // smallest int32, which selects the default.
    static std::int32_t ToIndex(float value);

protected:
    static constexpr std::int32_t DEFAULT_TTL = 64;

    // The index of the first case of that name (ordinal), -1 when none.
    template <class Cases>
    static std::int32_t IndexOfCase(const Cases& cases, const std::string& caseName) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (cases[i].name == caseName)
                return static_cast<std::int32_t>(i);
        }
        return -1;
    }
    // Appends each case name that `output` does not hold yet.
    template <class Cases>
    static void AppendCaseNames(const Cases& cases, std::vector<std::string>& output) {
        for (const auto& c : cases) {
            if (std::find(output.begin(), output.end(), c.name) == output.end())
                output.push_back(c.name);
        }
    }

    void OnValidate() override { OnValidateEvent(); }
    virtual void OnValidateEvent() {}
};

} // namespace Kestrov::Utilities::ProgrammingStatement

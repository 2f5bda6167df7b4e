/*
 * Forwards each switch request to the listed members, which may themselves be groups.
 * ForEachMember carries the shared rules: it checks the TTL, skips members that no longer exist
 * and hands on one less. Collecting names takes no TTL and relies on the listing flag to end
 * cycles.
 */
#include "toolkit/ui/statements/switch_statement_group.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace Kestrov::Utilities::ProgrammingStatement {

void SwitchStatementGroup::Reflect(engine::TypeBuilder<SwitchStatementGroup>& type) {
    type.Base<SwitchStatementBase>()
        .Field("_timeToLive", &SwitchStatementGroup::_timeToLive)
        .Field("listSwitchStatements", &SwitchStatementGroup::listSwitchStatements);
}

template <class F>
void SwitchStatementGroup::ForEachMember(std::int32_t TTL, F&& call) {
    if (TTL <= 0)
        return;
    // Works on a copy, because an event raised by a member may change listSwitchStatements during
    // the loop.
    const std::vector<engine::Ref<SwitchStatementBase>> members = listSwitchStatements;
    for (const engine::Ref<SwitchStatementBase>& member : members) {
        if (SwitchStatementBase* m = member.TryGet())
            call(*m, TTL - 1);
    }
}

void SwitchStatementGroup::SwitchToIndex(std::int32_t index, std::int32_t TTL) {
    ForEachMember(TTL, [index](SwitchStatementBase& m, std::int32_t ttl) { m.SwitchToIndex(index, ttl); });
}

void SwitchStatementGroup::SwitchToName(const std::string& caseName, std::int32_t TTL) {
    ForEachMember(TTL, [&caseName](SwitchStatementBase& m, std::int32_t ttl) { m.SwitchToName(caseName, ttl); });
}

void SwitchStatementGroup::SwitchToDefault(std::int32_t TTL) {
    ForEachMember(TTL, [](SwitchStatementBase& m, std::int32_t ttl) { m.SwitchToDefault(ttl); });
}

void SwitchStatementGroup::GetAllCasesName(std::vector<std::string>& output) {
    if (listing)
        return;
    // Set before the members are asked, since one of them may lead back to this group.
    listing = true;
    const std::vector<engine::Ref<SwitchStatementBase>> members = listSwitchStatements;
    for (const engine::Ref<SwitchStatementBase>& member : members) {
        if (SwitchStatementBase* m = member.TryGet())
            m->GetAllCasesName(output);
    }
    listing = false;
}

// A TTL of 0 makes the forms without a TTL do nothing. Direct entries of this group are replaced
// by the first other switch among its components, or emptied when there is none. Cycles through
// other groups are left in place; the TTL ends those.
void SwitchStatementGroup::OnValidateEvent() {
    _timeToLive = std::max(_timeToLive, 0);
    engine::Ref<SwitchStatementBase> replacement;
    for (const engine::Ref<SwitchStatementBase>& other : GetComponents<SwitchStatementBase>()) {
        if (other.TryGet() != this) {
            replacement = other;
            break;
        }
    }
    for (engine::Ref<SwitchStatementBase>& entry : listSwitchStatements) {
        if (entry.TryGet() == this)
            entry = replacement;
    }
}

} // namespace Kestrov::Utilities::ProgrammingStatement

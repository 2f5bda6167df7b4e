/*
 * Selects one of a list of cases, or the default case, and tells listeners through events. Name
 * and default switches all lead into SwitchToIndex, which raises the value events if the index
 * changed and then runs SwitchCase::Invoke on the cases concerned. currentIndex remembers the last
 * selection so that repeated calls can be told from changes.
 */
#include "toolkit/ui/statements/switch_statement.h"

#include "engine/reflect/type_builder.h"
#include "foundation/collections/collection_extentions.h"

#include <algorithm>

namespace Kestrov::Utilities::ProgrammingStatement {

void SwitchStatement::SwitchCase::Reflect(engine::TypeBuilder<SwitchCase>& type) {
    // Each Attr belongs to the Field before it, so a new field must not come between a field and
    // its attributes.
    type.Field("name", &SwitchCase::name)
        .Field("onSwitchValue", &SwitchCase::onSwitchValue)
        .Attr(engine::Tooltip{"Will be Invokeed when a case is True or False"})
        .Field("onSwitchInverse", &SwitchCase::onSwitchInverse)
        .Attr(engine::Tooltip{"Will be Invoked when a case is True or False, but the value will be reversed (i.e True "
                              "becomes False, and vise versa)"})
        .Field("onSwitched", &SwitchCase::onSwitched)
        .Attr(engine::Tooltip{"Will be invoked on True"})
        .Attr(engine::FormerName{"onSwitch"})
        .Field("onUnswitched", &SwitchCase::onUnswitched)
        .Attr(engine::Tooltip{"Will be invoked on False"});
}

// Invoke(false) raises onUnswitched with false, onSwitchValue with false and onSwitchInverse with
// true.
void SwitchStatement::SwitchCase::Invoke(bool value) {
    if (value)
        onSwitched.Invoke(value);
    else
        onUnswitched.Invoke(value);
    onSwitchValue.Invoke(value);
    onSwitchInverse.Invoke(!value);
}

void SwitchStatement::Reflect(engine::TypeBuilder<SwitchStatement>& type) {
    type.Base<SwitchStatementBase>()
        .Field("_autoSwitchOff", &SwitchStatement::_autoSwitchOff)
        .Attr(engine::Tooltip{"If set as True: whenever a case is matched (true), invoke all other cases as false."})
        .Field("_onValueChanged", &SwitchStatement::_onValueChanged)
        .Field("_onValueChangedString", &SwitchStatement::_onValueChangedString)
        .Field("defaultCase", &SwitchStatement::defaultCase)
        .Field("listCases", &SwitchStatement::listCases);
}

// A TTL of zero or less, or an index past the end, is ignored without any event, while negative
// indices all become -1, the default. With three cases and auto switch-off, index 1 invokes cases
// 0 and 2 as false, case 1 as true and the default as false. Without auto switch-off, only case 1
// is invoked.
void SwitchStatement::SwitchToIndex(std::int32_t index, std::int32_t TTL) {
    if (TTL <= 0 || index >= static_cast<std::int32_t>(listCases.size()))
        return;
    if (index < 0)
        index = -1;
    const bool toDefault = index < 0;
    if (index != currentIndex) {
        // Stored before the events go out, so a listener that switches to the same index again
        // does not raise the value events a second time.
        currentIndex = index;
        OnValueChanged().Invoke(index);
        const bool valid = CoreExtension::CollectionExtentions::ContainsIndex(listCases, index);
        OnValueChangedString().Invoke(valid ? listCases[static_cast<std::size_t>(index)].name : defaultCase.name);
    }
    // Going to the default turns off the whole list even without auto switch-off, since no case
    // has index -1.
    if (toDefault || _autoSwitchOff) {
        for (std::size_t i = 0; i < listCases.size(); ++i) {
            if (static_cast<std::int32_t>(i) != index)
                listCases[i].Invoke(false);
        }
    }
    if (!toDefault)
        listCases[static_cast<std::size_t>(index)].Invoke(true);
    if (toDefault || _autoSwitchOff)
        defaultCase.Invoke(toDefault);
}

void SwitchStatement::SwitchToName(const std::string& caseName, std::int32_t TTL) {
    SwitchToIndex(IndexOfCase(listCases, caseName), TTL);
}

void SwitchStatement::GetAllCasesName(std::vector<std::string>& output) {
    AppendCaseNames(listCases, output);
}

} // namespace Kestrov::Utilities::ProgrammingStatement

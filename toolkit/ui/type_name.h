#pragma once
// The short type name that the toolkit's log lines begin with ("[TransformProxyTracker] ..."): the
// class name without its namespaces, as the original's type name reads.

#include <string>
#include <typeinfo>

namespace Kestrov::Utilities::Ui {

std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName(const T& object) {
    return ShortTypeName(typeid(object));
}

} // namespace Kestrov::Utilities::Ui

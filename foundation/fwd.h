#pragma once
// Forward declarations of the foundation's class templates; default template arguments live here only.

#include <functional>

namespace Kestrov::Utilities {

template <class T, class Hash = std::hash<T>>
class ResourcesPool;
template <class T, class Hash = std::hash<T>>
class PooledResource;
template <class T>
class TaggedResourcesPool;
template <class T>
class TaggedResources;

} // namespace Kestrov::Utilities

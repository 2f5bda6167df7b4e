/*
 * Lets headers refer to the binding classes by pointer or reference without including their
 * definitions.
 */
#pragma once
// Forward declarations of the binding library's classes.

#include <memory>

namespace Kestrov::Utilities {

class StringHashPair;
template <class T>
class ValueFilterBase;
// With its underlying type given, the enum is usable by value here; the definition must use the
// same type.
enum class NumberOperator : int;
class NumericFilterBase;
class StringFilterBase;
class BinderSlot;
class GlobalDataBase;
class DataBinder;
class DataBinderFilterBase;
class DataBinderFilterForwarder;
class DataBinderFilterNumeric;
class DataBinderFilterString;
class DataBinderFilterTexture;
class DataBinderFilterVector;
class DataCachedClass;
class DataBinderUtils;
class ITrackableData;
template <class T>
class BinderTrackingData;
class DataBinderDataContainer;

} // namespace Kestrov::Utilities

/*
 * Lets headers name the registry, serialization and traits types by pointer or reference without
 * their definitions; code that creates one, uses its members or needs its size must include the
 * defining header.
 */
#pragma once
// Forward declarations of engine/reflect.

namespace engine {

class TypeRegistry;
class TypeInfo;
class FieldInfo;
class MethodInfo;
class PropertyInfo;
class EnumInfo;
template <class T>
class TypeBuilder;
template <class E>
class EnumBuilder;

class AttributeList;
struct Attribute;
struct Range;
struct FormerName;
struct NotStored;
struct Tooltip;
struct Header;

class ValueType;
template <class T>
struct FieldTraits;
template <class T>
struct BoxTraits;

class DataWriter;
class DataDocument;
class DataNode;
class SerialError;
class SerialContext;
class WriteContext;
class ReadContext;
class CloneContext;

} // namespace engine

/*
 * Turns the format's enumeration values into facts and text, and composes the message of the
 * codec's exception. The lookups are pure switches over a value and share no state, so they can be
 * called in any order. They also accept numbers that match no enumerator, answering with a neutral
 * result instead of throwing, which lets a message describe a value that is itself wrong.
 */
#include "save/nrbf/error.h"
#include "save/nrbf/format.h"

namespace nrbf {

// The offset goes into what() only when there is one: offset 12 with reason "bad tag" reads
// "offset 12: bad tag", while kNoOffset leaves the reason bare. reason() keeps the text without
// the prefix in both cases, so a caller can reword the message without stripping it.
Error::Error(std::size_t offset, const std::string& reason)
    : std::runtime_error(offset == kNoOffset ? reason : "offset " + std::to_string(offset) + ": " + reason),
      offset_(offset),
      reason_(reason) {}

// Tests the number, not the enumerators, so a value cast from an arbitrary byte gets an answer
// too: 0, 4 and anything from 17 up are refused.
bool is_value_primitive(PrimitiveType t) {
  auto v = static_cast<unsigned>(t);
  return v >= 1 && v <= 16 && v != 4;
}

// Gives the width in bytes of one value, or 0 when there is no fixed width.
int primitive_size(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    // Char, Decimal, String and Null end here, as do unknown values. A caller must handle 0
    // separately before multiplying by an element count, or a whole array would seem to take no
    // bytes.
    default: return 0;
  }
}

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view name_of(RecordType t) {
  switch (t) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  // With no default label above, a compiler can warn when an enumerator is left out; this line
  // answers for numbers outside the enumeration.
  return "unknown record";
}

std::string_view name_of(BinaryType t) {
  switch (t) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  return "unknown binary type";
}

std::string_view name_of(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  return "unknown primitive";
}

// Names the .NET type behind a primitive. Null has none, so it and unknown values give an empty
// view, which a caller must test for before building a type name from it.
std::string_view clr_name_of(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Byte: return "System.Byte";
    case PrimitiveType::Char: return "System.Char";
    case PrimitiveType::Decimal: return "System.Decimal";
    case PrimitiveType::Double: return "System.Double";
    case PrimitiveType::Int16: return "System.Int16";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::SByte: return "System.SByte";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::TimeSpan: return "System.TimeSpan";
    case PrimitiveType::DateTime: return "System.DateTime";
    case PrimitiveType::UInt16: return "System.UInt16";
    case PrimitiveType::UInt32: return "System.UInt32";
    case PrimitiveType::UInt64: return "System.UInt64";
    case PrimitiveType::String: return "System.String";
    case PrimitiveType::Null: break;
  }
  return {};
}

}  // namespace nrbf

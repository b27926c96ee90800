// The SOAP client's registry: which message types, enumerations and service interfaces exist,
// with their namespace, their members in wire order and how each member's value is read and set.
// Message types are plain classes derived from TRemotable; each declares its members once, in a
// table of SoapMember entries, so that the serializer can write and read any registered type.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/xml_schema.h"

namespace zv {

// The root of every message type. Members are public fields; a message owns its decimals,
// date-times, nested objects and list items.
class TRemotable {
public:
  virtual ~TRemotable();
};

// A list of message objects of one type (a registered "ArrayOf..." type).
class TSoapArray {
public:
  virtual ~TSoapArray();
  virtual size_t Count() const = 0;
  virtual const TRemotable& Item(size_t index) const = 0;
  // Takes the item; throws Exception when it is not of the list's element type.
  virtual void Add(std::unique_ptr<TRemotable> item) = 0;
};

// Throws Exception: an object of another type was handed to a list or a member.
[[noreturn]] void ThrowSoapArrayItemType();

// The owning list of one element type.
template <class T>
class TArrayOf final : public TSoapArray {
public:
  std::vector<std::unique_ptr<T>> Items;

  size_t Count() const override { return Items.size(); }
  const TRemotable& Item(size_t index) const override { return *Items.at(index); }
  void Add(std::unique_ptr<TRemotable> item) override {
    T* typed = dynamic_cast<T*>(item.get());
    if (!typed) ThrowSoapArrayItemType();
    item.release();
    Items.emplace_back(typed);
  }
};

// How a member or a parameter travels.
enum class TSoapKind { Int, Boolean, String, Decimal, DateTime, Enum, Object, Array };

// One member of a message type. Only the accessors of its kind are set. Scalars travel as their
// wire text; a decimal or date-time that was never assigned is left out of the message.
struct TSoapMember {
  std::string Name;
  TSoapKind Kind = TSoapKind::String;
  // The enumeration, the nested object's type or the list type.
  std::string TypeName;
  // Int, Boolean, String, Decimal, DateTime: false when the value is unassigned.
  bool (*GetText)(const TRemotable& owner, std::string& text) = nullptr;
  // Throws EConvertError for a text that is no value of the kind.
  void (*SetText)(TRemotable& owner, std::string_view text) = nullptr;
  int (*GetOrdinal)(const TRemotable& owner) = nullptr;
  void (*SetOrdinal)(TRemotable& owner, int ordinal) = nullptr;
  const TRemotable* (*GetObject)(const TRemotable& owner) = nullptr;
  void (*SetObject)(TRemotable& owner, std::unique_ptr<TRemotable> value) = nullptr;
  TSoapArray& (*GetArray)(TRemotable& owner) = nullptr;
};

// Scalar conversions shared by members and parameters; each throws EConvertError on bad text.
std::string SoapIntText(int32_t value);
int32_t SoapTextToInt(std::string_view text);
std::string SoapBoolText(bool value);
bool SoapTextToBool(std::string_view text);

namespace soap_detail {

template <class T>
struct MemberPointer;
template <class C, class M>
struct MemberPointer<M C::*> {
  using Class = C;
  using Type = M;
};

template <class T>
struct ArrayElement {
  using Type = void;
};
template <class T>
struct ArrayElement<TArrayOf<T>> {
  using Type = T;
};

template <class T>
struct OwnedObject {
  using Type = void;
};
template <class T>
struct OwnedObject<std::unique_ptr<T>> {
  using Type = T;
};

}  // namespace soap_detail

// The member table entry of the field F (&Class::Field), sent under the element name `name`.
// typeName names the enumeration, the nested type or the list type.
template <auto F>
TSoapMember SoapMember(const char* name, const char* typeName = "") {
  using Traits = soap_detail::MemberPointer<decltype(F)>;
  using C = typename Traits::Class;
  using M = typename Traits::Type;
  static_assert(std::is_base_of_v<TRemotable, C>);
  TSoapMember m;
  m.Name = name;
  m.TypeName = typeName;
  if constexpr (std::is_same_v<M, int32_t>) {
    m.Kind = TSoapKind::Int;
    m.GetText = [](const TRemotable& o, std::string& t) {
      t = SoapIntText(static_cast<const C&>(o).*F);
      return true;
    };
    m.SetText = [](TRemotable& o, std::string_view t) { static_cast<C&>(o).*F = SoapTextToInt(t); };
  } else if constexpr (std::is_same_v<M, bool>) {
    m.Kind = TSoapKind::Boolean;
    m.GetText = [](const TRemotable& o, std::string& t) {
      t = SoapBoolText(static_cast<const C&>(o).*F);
      return true;
    };
    m.SetText = [](TRemotable& o, std::string_view t) { static_cast<C&>(o).*F = SoapTextToBool(t); };
  } else if constexpr (std::is_same_v<M, std::string>) {
    m.Kind = TSoapKind::String;
    m.GetText = [](const TRemotable& o, std::string& t) {
      t = static_cast<const C&>(o).*F;
      return true;
    };
    m.SetText = [](TRemotable& o, std::string_view t) { static_cast<C&>(o).*F = std::string(t); };
  } else if constexpr (std::is_same_v<M, std::unique_ptr<TXSDecimal>>) {
    m.Kind = TSoapKind::Decimal;
    m.GetText = [](const TRemotable& o, std::string& t) {
      const auto& v = static_cast<const C&>(o).*F;
      if (!v) return false;
      t = v->NativeToXS();
      return true;
    };
    m.SetText = [](TRemotable& o, std::string_view t) {
      auto v = std::make_unique<TXSDecimal>();
      v->XSToNative(t);
      static_cast<C&>(o).*F = std::move(v);
    };
  } else if constexpr (std::is_same_v<M, std::unique_ptr<TXSDateTime>>) {
    m.Kind = TSoapKind::DateTime;
    m.GetText = [](const TRemotable& o, std::string& t) {
      const auto& v = static_cast<const C&>(o).*F;
      if (!v) return false;
      t = v->NativeToXS();
      return true;
    };
    m.SetText = [](TRemotable& o, std::string_view t) {
      auto v = std::make_unique<TXSDateTime>();
      v->XSToNative(t);
      static_cast<C&>(o).*F = std::move(v);
    };
  } else if constexpr (std::is_enum_v<M>) {
    m.Kind = TSoapKind::Enum;
    m.GetOrdinal = [](const TRemotable& o) { return static_cast<int>(static_cast<const C&>(o).*F); };
    m.SetOrdinal = [](TRemotable& o, int v) { static_cast<C&>(o).*F = static_cast<M>(v); };
  } else if constexpr (!std::is_void_v<typename soap_detail::ArrayElement<M>::Type>) {
    m.Kind = TSoapKind::Array;
    m.GetArray = [](TRemotable& o) -> TSoapArray& { return static_cast<C&>(o).*F; };
  } else {
    using T = typename soap_detail::OwnedObject<M>::Type;
    static_assert(std::is_base_of_v<TRemotable, T>, "a member kind the SOAP client does not know");
    m.Kind = TSoapKind::Object;
    m.GetObject = [](const TRemotable& o) -> const TRemotable* { return (static_cast<const C&>(o).*F).get(); };
    m.SetObject = [](TRemotable& o, std::unique_ptr<TRemotable> v) {
      T* typed = dynamic_cast<T*>(v.get());
      if (!typed) ThrowSoapArrayItemType();
      v.release();
      (static_cast<C&>(o).*F).reset(typed);
    };
  }
  return m;
}

// A registered message type: its members in wire order (a derived type lists its base's first).
struct TSoapTypeInfo {
  std::string Name;
  std::string Namespace;
  std::vector<TSoapMember> Members;
  std::unique_ptr<TRemotable> (*Create)() = nullptr;
  // The element name of the type's items in a list when it differs from Name: two services of one
  // namespace may each have a type of that name, registered under names of their own.
  std::string XmlName;

  const std::string& ElementName() const { return XmlName.empty() ? Name : XmlName; }
};

// A registered enumeration: the wire texts of its values, by ordinal.
struct TSoapEnumInfo {
  std::string Name;
  std::string Namespace;
  std::vector<std::string> WireNames;
};

// A registered list type ("ArrayOf" and the element type's name): a sequence of elements, each
// named after the element type.
struct TSoapArrayInfo {
  std::string Name;
  std::string Namespace;
  std::string ElementType;
};

// A parameter or result of an operation.
struct TSoapParam {
  std::string Name;
  TSoapKind Kind = TSoapKind::String;
  std::string TypeName;
};

struct TSoapOperation {
  std::string Name;
  std::vector<TSoapParam> Params;
  bool HasResult = false;
  TSoapParam Result;
};

// A document-style service interface: a request is one element named after the operation in the
// interface's namespace, holding one child per parameter in order.
struct TSoapInterfaceInfo {
  std::string Name;
  std::string Namespace;
  std::string Encoding = "utf-8";
  // The SOAP action with "%operationName%" standing for the operation.
  std::string SOAPActionPattern;
  std::vector<TSoapOperation> Operations;

  // Throws Exception when the interface has no operation of that name.
  const TSoapOperation& Operation(std::string_view name) const;
  std::string SOAPAction(std::string_view operation) const;
};

// The process-wide registry. Each message unit registers once (under std::call_once) before its
// first call; an entry never moves or goes away, so a found entry stays valid. Any thread.
class TSoapRegistry {
public:
  void RegisterType(TSoapTypeInfo info);
  void RegisterEnum(TSoapEnumInfo info);
  void RegisterArray(TSoapArrayInfo info);
  void RegisterInterface(TSoapInterfaceInfo info);
  // Null when nothing of that name is registered.
  const TSoapTypeInfo* FindType(std::string_view name) const;
  const TSoapEnumInfo* FindEnum(std::string_view name) const;
  const TSoapArrayInfo* FindArray(std::string_view name) const;
  const TSoapInterfaceInfo* FindInterface(std::string_view name) const;
  // As the Find forms; throw Exception naming what is missing.
  const TSoapTypeInfo& Type(std::string_view name) const;
  const TSoapEnumInfo& Enum(std::string_view name) const;
  const TSoapArrayInfo& Array(std::string_view name) const;
  const TSoapInterfaceInfo& Interface(std::string_view name) const;

private:
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<TSoapTypeInfo>> types_;
  std::vector<std::unique_ptr<TSoapEnumInfo>> enums_;
  std::vector<std::unique_ptr<TSoapArrayInfo>> arrays_;
  std::vector<std::unique_ptr<TSoapInterfaceInfo>> interfaces_;
};

TSoapRegistry& SoapRegistry();

// Helpers of the service units' registrations: a parameter, an operation without a result, one
// whose result is the element "<name>Result", and the members of a registered base type appended
// (a derived type lists its base's members first; throws Exception when the base is missing).
TSoapParam SoapParam(const char* name, TSoapKind kind, const char* typeName = "");
TSoapOperation SoapOperation(const char* name, std::vector<TSoapParam> params);
TSoapOperation SoapOperation(const char* name, std::vector<TSoapParam> params, TSoapKind resultKind,
                             const char* resultType = "");
void AppendSoapBaseMembers(std::vector<TSoapMember>& members, std::string_view base);

// The factory entry of a type: a new empty object of T.
template <class T>
std::unique_ptr<TRemotable> CreateRemotable() {
  return std::make_unique<T>();
}

}  // namespace zv

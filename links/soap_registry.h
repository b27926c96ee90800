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

// How a member or a parameter travels. The scalar kinds travel as their XML Schema text: Int
// (int), Long (long), UnsignedInt (unsignedInt), Double (double), Boolean, String, Decimal
// (TXSDecimal, kept as its text), Date (TXSDate), DateTime (TXSDateTime), Base64 (TSoapBytes as
// base64Binary); XmlFragment carries a piece of XML as the element's content, unchanged.
enum class TSoapKind {
  Int,
  Boolean,
  String,
  Decimal,
  DateTime,
  Enum,
  Object,
  Array,
  Date,
  Long,
  UnsignedInt,
  Double,
  Base64,
  XmlFragment
};

// True for the kinds that travel through TSoapMember::GetText/SetText.
bool IsSoapTextKind(TSoapKind kind);

// Where a member's value goes in its type's element: a child element (the default), an attribute
// or the text content of the element; a list as one element per item named after the member
// (Repeated) or as one element named after the member holding the items (Wrapped).
enum class TSoapForm { Element, Attribute, Text, Repeated, Wrapped };

// The bytes of a base64Binary member.
using TSoapBytes = std::vector<uint8_t>;

// A piece of XML carried unchanged as the content of an element.
class TXMLFragment {
public:
  std::string XML;
};

// An optional member: clear when its holder is made; assigning stores the value and sets the
// flag for good. Only a member whose flag is set is written. A decimal, date, object or list
// member needs no wrapper: it is unassigned while it holds nothing.
template <class T>
class TSoapOptional {
public:
  TSoapOptional& operator=(T value) {
    value_ = std::move(value);
    specified_ = true;
    return *this;
  }
  const T& Value() const { return value_; }
  bool Specified() const { return specified_; }

private:
  T value_{};
  bool specified_ = false;
};

// One member of a message type. Only the accessors of its kind are set. Scalars travel as their
// wire text; a member that is unassigned (an optional one never assigned, a decimal, date or
// object that holds nothing, a list without items) is left out of the message.
struct TSoapMember {
  std::string Name;
  TSoapKind Kind = TSoapKind::String;
  TSoapForm Form = TSoapForm::Element;
  // The enumeration, the nested object's type or the list type.
  std::string TypeName;
  // The namespace of the type that declares the member (filled when the type is registered); a
  // derived type keeps its base's members in the base's namespace.
  std::string Namespace;
  // A wrapped list's item element name when it is not the item type's element name.
  std::string ItemName;
  // Written even while it holds nothing: an object or list that holds nothing as an empty element
  // marked xsi:nil="true", which reads back as nothing.
  bool Nillable = false;
  // Scalars: false when the value is unassigned.
  bool (*GetText)(const TRemotable& owner, std::string& text) = nullptr;
  // Throws EConvertError for a text that is no value of the kind.
  void (*SetText)(TRemotable& owner, std::string_view text) = nullptr;
  int (*GetOrdinal)(const TRemotable& owner) = nullptr;
  void (*SetOrdinal)(TRemotable& owner, int ordinal) = nullptr;
  // An optional enumeration: false while it was never assigned (null for a required one).
  bool (*Specified)(const TRemotable& owner) = nullptr;
  const TRemotable* (*GetObject)(const TRemotable& owner) = nullptr;
  void (*SetObject)(TRemotable& owner, std::unique_ptr<TRemotable> value) = nullptr;
  TSoapArray& (*GetArray)(TRemotable& owner) = nullptr;
  // A list of texts or numbers (in place of GetArray): the wire texts of its items, and one item
  // added from its wire text (throws EConvertError).
  void (*GetItemTexts)(const TRemotable& owner, std::vector<std::string>& texts) = nullptr;
  void (*AddItemText)(TRemotable& owner, std::string_view text) = nullptr;

  // The member written as an attribute, as its element's text, or (a list) one element per item
  // with no enclosing element; a wrapped list whose items bear a name of their own.
  TSoapMember& AsAttribute();
  TSoapMember& AsText();
  TSoapMember& AsRepeated();
  TSoapMember& WithItemName(std::string itemName);
  TSoapMember& AsNillable();
};

// Scalar conversions shared by members and parameters; each throws EConvertError on bad text.
std::string SoapIntText(int32_t value);
int32_t SoapTextToInt(std::string_view text);
std::string SoapBoolText(bool value);
bool SoapTextToBool(std::string_view text);
std::string SoapLongText(int64_t value);
int64_t SoapTextToLong(std::string_view text);
std::string SoapUnsignedText(uint32_t value);
uint32_t SoapTextToUnsigned(std::string_view text);
// The shortest text that reads back to the same double; INF, -INF and NaN as XML Schema has them.
std::string SoapDoubleText(double value);
double SoapTextToDouble(std::string_view text);
std::string SoapBase64Text(const TSoapBytes& value);
TSoapBytes SoapTextToBase64(std::string_view text);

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

// The value inside an optional member.
template <class T>
struct Optional {
  static constexpr bool kIs = false;
  using Type = T;
};
template <class T>
struct Optional<TSoapOptional<T>> {
  static constexpr bool kIs = true;
  using Type = T;
};

// The wire kind and text of a scalar value type; Kind stays Object for the types that are none.
template <class V>
struct Scalar {
  static constexpr TSoapKind Kind = TSoapKind::Object;
};
template <>
struct Scalar<int32_t> {
  static constexpr TSoapKind Kind = TSoapKind::Int;
  static std::string Text(int32_t v) { return SoapIntText(v); }
  static int32_t Read(std::string_view t) { return SoapTextToInt(t); }
};
template <>
struct Scalar<int64_t> {
  static constexpr TSoapKind Kind = TSoapKind::Long;
  static std::string Text(int64_t v) { return SoapLongText(v); }
  static int64_t Read(std::string_view t) { return SoapTextToLong(t); }
};
template <>
struct Scalar<uint32_t> {
  static constexpr TSoapKind Kind = TSoapKind::UnsignedInt;
  static std::string Text(uint32_t v) { return SoapUnsignedText(v); }
  static uint32_t Read(std::string_view t) { return SoapTextToUnsigned(t); }
};
template <>
struct Scalar<double> {
  static constexpr TSoapKind Kind = TSoapKind::Double;
  static std::string Text(double v) { return SoapDoubleText(v); }
  static double Read(std::string_view t) { return SoapTextToDouble(t); }
};
template <>
struct Scalar<bool> {
  static constexpr TSoapKind Kind = TSoapKind::Boolean;
  static std::string Text(bool v) { return SoapBoolText(v); }
  static bool Read(std::string_view t) { return SoapTextToBool(t); }
};
template <>
struct Scalar<std::string> {
  static constexpr TSoapKind Kind = TSoapKind::String;
  static std::string Text(const std::string& v) { return v; }
  static std::string Read(std::string_view t) { return std::string(t); }
};
template <>
struct Scalar<TSoapBytes> {
  static constexpr TSoapKind Kind = TSoapKind::Base64;
  static std::string Text(const TSoapBytes& v) { return SoapBase64Text(v); }
  static TSoapBytes Read(std::string_view t) { return SoapTextToBase64(t); }
};

// The values held as owned objects that know their own text.
template <class X, TSoapKind K>
struct OwnedScalar {
  static constexpr TSoapKind Kind = K;
  static std::string Text(const X& v) { return v.NativeToXS(); }
  static std::unique_ptr<X> Read(std::string_view t) {
    auto v = std::make_unique<X>();
    v->XSToNative(t);
    return v;
  }
};
template <>
struct Scalar<std::unique_ptr<TXSDecimal>> : OwnedScalar<TXSDecimal, TSoapKind::Decimal> {};
template <>
struct Scalar<std::unique_ptr<TXSDateTime>> : OwnedScalar<TXSDateTime, TSoapKind::DateTime> {};
template <>
struct Scalar<std::unique_ptr<TXSDate>> : OwnedScalar<TXSDate, TSoapKind::Date> {};
template <>
struct Scalar<std::unique_ptr<TXMLFragment>> {
  static constexpr TSoapKind Kind = TSoapKind::XmlFragment;
  static std::string Text(const TXMLFragment& v) { return v.XML; }
  static std::unique_ptr<TXMLFragment> Read(std::string_view t) {
    auto v = std::make_unique<TXMLFragment>();
    v->XML = std::string(t);
    return v;
  }
};

// A list of texts or numbers: a vector of a scalar value type.
template <class T>
struct ScalarList {
  static constexpr bool kIs = false;
};
template <class X>
struct ScalarList<std::vector<X>> {
  static constexpr bool kIs = Scalar<X>::Kind != TSoapKind::Object;
  using Item = X;
};

template <class V>
const auto& Deref(const V& v) {
  if constexpr (!std::is_void_v<typename OwnedObject<V>::Type>)
    return *v;
  else
    return v;
}

template <class V>
bool Assigned(const V& v) {
  if constexpr (!std::is_void_v<typename OwnedObject<V>::Type>)
    return v != nullptr;
  else
    return true;
}

}  // namespace soap_detail

// The member table entry of the field F (&Class::Field), sent under the element name `name`.
// typeName names the enumeration, the nested type or the list type. A field of TSoapOptional<T>
// is the optional member of T's kind.
template <auto F>
TSoapMember SoapMember(const char* name, const char* typeName = "") {
  using Traits = soap_detail::MemberPointer<decltype(F)>;
  using C = typename Traits::Class;
  using M = typename Traits::Type;
  using Opt = soap_detail::Optional<M>;
  using V = typename Opt::Type;
  using S = soap_detail::Scalar<V>;
  static_assert(std::is_base_of_v<TRemotable, C>);
  TSoapMember m;
  m.Name = name;
  m.TypeName = typeName;
  if constexpr (S::Kind != TSoapKind::Object) {
    m.Kind = S::Kind;
    m.GetText = [](const TRemotable& o, std::string& t) {
      const M& field = static_cast<const C&>(o).*F;
      if constexpr (Opt::kIs) {
        if (!field.Specified()) return false;
        t = S::Text(field.Value());
      } else {
        if (!soap_detail::Assigned(field)) return false;
        t = S::Text(soap_detail::Deref(field));
      }
      return true;
    };
    m.SetText = [](TRemotable& o, std::string_view t) { static_cast<C&>(o).*F = S::Read(t); };
  } else if constexpr (soap_detail::ScalarList<M>::kIs) {
    static_assert(!Opt::kIs, "a list is optional by holding no items");
    using X = typename soap_detail::ScalarList<M>::Item;
    using XS = soap_detail::Scalar<X>;
    m.Kind = TSoapKind::Array;
    m.Form = TSoapForm::Wrapped;
    m.GetItemTexts = [](const TRemotable& o, std::vector<std::string>& t) {
      for (const X& item : static_cast<const C&>(o).*F) t.push_back(XS::Text(item));
    };
    m.AddItemText = [](TRemotable& o, std::string_view t) { (static_cast<C&>(o).*F).push_back(XS::Read(t)); };
  } else if constexpr (std::is_enum_v<V>) {
    m.Kind = TSoapKind::Enum;
    if constexpr (Opt::kIs) {
      m.GetOrdinal = [](const TRemotable& o) { return static_cast<int>((static_cast<const C&>(o).*F).Value()); };
      m.Specified = [](const TRemotable& o) { return (static_cast<const C&>(o).*F).Specified(); };
    } else {
      m.GetOrdinal = [](const TRemotable& o) { return static_cast<int>(static_cast<const C&>(o).*F); };
    }
    m.SetOrdinal = [](TRemotable& o, int v) { static_cast<C&>(o).*F = static_cast<V>(v); };
  } else if constexpr (!std::is_void_v<typename soap_detail::ArrayElement<M>::Type>) {
    m.Kind = TSoapKind::Array;
    m.Form = TSoapForm::Wrapped;
    m.GetArray = [](TRemotable& o) -> TSoapArray& { return static_cast<C&>(o).*F; };
  } else {
    static_assert(!Opt::kIs, "an object member is optional by holding nothing");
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
  // The type's XML name when it differs from Name (its element name as a list item or a literal
  // parameter): two services may each have a type of one name, registered under names of their own.
  std::string XmlName;
  // A literal parameter: the wrapper of an operation's request or answer, which travels as the
  // body's element itself under its ElementName in place of a parameter element.
  bool LiteralParam = false;

  const std::string& ElementName() const { return XmlName.empty() ? Name : XmlName; }
};

// A registered enumeration: the wire texts of its values, by ordinal.
struct TSoapEnumInfo {
  std::string Name;
  std::string Namespace;
  std::vector<std::string> WireNames;
  // The enumeration's XML name when it differs from Name.
  std::string XmlName = {};
};

// A registered list type ("ArrayOf" and the element type's name): a sequence of elements, each
// named after the element type, in the list type's namespace.
struct TSoapArrayInfo {
  std::string Name;
  std::string Namespace;
  // A list of texts or numbers names the XML type of its items here ("string", "long", a named
  // simple type); its members give the items' element name.
  std::string ElementType;
  // A literal parameter (see TSoapTypeInfo): the answer's body element is the list itself.
  bool LiteralParam = false;
  // The list type's XML name when it differs from Name.
  std::string XmlName = {};
  // Object for a list of message objects, else the kind of its texts or numbers.
  TSoapKind ItemKind = TSoapKind::Object;
};

// A registered named simple type: a text, number or decimal under a name of the schema's own.
struct TSoapSimpleTypeInfo {
  std::string Name;
  std::string Namespace;
  TSoapKind Kind = TSoapKind::String;
  // The type's XML name when it differs from Name (another namespace has a type of that name).
  std::string XmlName = {};
};

// A parameter or result of an operation.
struct TSoapParam {
  std::string Name;
  TSoapKind Kind = TSoapKind::String;
  std::string TypeName;
  // A parameter whose element is in another namespace than its interface's (empty: the interface's).
  std::string Namespace = {};
  // A list parameter's item element name when it is not the item type's element name.
  std::string ItemName = {};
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

// The process-wide registry. A type's members without a namespace take the type's when it is
// registered. Each message unit registers once (under std::call_once) before its
// first call; an entry never moves or goes away, so a found entry stays valid. Any thread.
class TSoapRegistry {
public:
  void RegisterType(TSoapTypeInfo info);
  void RegisterEnum(TSoapEnumInfo info);
  void RegisterArray(TSoapArrayInfo info);
  void RegisterInterface(TSoapInterfaceInfo info);
  void RegisterSimpleType(TSoapSimpleTypeInfo info);
  // Null when nothing of that name is registered.
  const TSoapTypeInfo* FindType(std::string_view name) const;
  const TSoapEnumInfo* FindEnum(std::string_view name) const;
  const TSoapArrayInfo* FindArray(std::string_view name) const;
  const TSoapInterfaceInfo* FindInterface(std::string_view name) const;
  const TSoapSimpleTypeInfo* FindSimpleType(std::string_view name) const;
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
  std::vector<std::unique_ptr<TSoapSimpleTypeInfo>> simpleTypes_;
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

// Registers a message type: its program name and XML name, its namespace, the program name of its
// base type ("" for none; the base's members come first, see AppendSoapBaseMembers), its own
// members in wire order and its factory.
void RegisterSoapType(std::string name, std::string xmlName, std::string ns, std::string_view base,
                      std::vector<TSoapMember> members, std::unique_ptr<TRemotable> (*create)(),
                      bool literalParam = false);

// The factory entry of a type: a new empty object of T.
template <class T>
std::unique_ptr<TRemotable> CreateRemotable() {
  return std::make_unique<T>();
}

}  // namespace zv

/*
 * Holds the descriptions from which SOAP messages are written and read, and converts scalar values
 * to and from their wire text. Service units register types, enumerations, lists and interfaces in
 * one process-wide registry, and lookups return pointers or references into it. A base type must
 * be registered before the types derived from it, because its members are copied at registration.
 * One mutex guards the lists, while the conversions keep no state.
 */
#include "links/soap_registry.h"

#include <charconv>
#include <iterator>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/base64.h"
#include "foundation/convert.h"
#include "foundation/exception.h"

namespace zv {

TRemotable::~TRemotable() = default;
TSoapArray::~TSoapArray() = default;

// Callers test the type before releasing their unique_ptr, so the refused object is still owned
// and is freed as the exception unwinds.
void ThrowSoapArrayItemType() {
  throw Exception("A SOAP value of another type was given where a registered type was expected");
}

namespace {

std::string_view TrimXmlBlanks(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
    t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
    t.remove_suffix(1);
  return t;
}

// xs:int, xs:long and xs:unsignedInt are plain decimal; the platform's "$" and "0x" forms are no
// wire values. A leading "+" is allowed, a "-" only where the type is signed.
template <class T>
T WholeNumber(std::string_view text) {
  std::string_view t = TrimXmlBlanks(text);
  // from_chars takes no leading "+", so it is removed here and remembered: "+-5" must fail
  // although "-5" is good for a signed type.
  bool plus = !t.empty() && t[0] == '+';
  if (plus) t.remove_prefix(1);
  bool ok = !t.empty() && ((std::is_signed_v<T> && !plus) || t[0] != '-');
  size_t digits = (ok && t[0] == '-') ? 1 : 0;
  // A lone "-" has no digit after it and fails here.
  ok = ok && t.size() > digits;
  for (size_t i = digits; ok && i < t.size(); ++i) ok = t[i] >= '0' && t[i] <= '9';
  T value{};
  if (ok) {
    // Only digits and an allowed sign get this far, so what can still fail is the range:
    // 2147483648 is refused as int32_t but fits int64_t.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    ok = ec == std::errc() && end == t.data() + t.size();
  }
  if (!ok) throw EConvertError("'" + std::string(text) + "' er ekki heil tala");
  return value;
}

}  // namespace

// Lists of texts or numbers have kind Array too, so they are excluded here and go through
// GetItemTexts and AddItemText.
bool IsSoapTextKind(TSoapKind kind) {
  return kind != TSoapKind::Enum && kind != TSoapKind::Object && kind != TSoapKind::Array;
}

// Like the setters below, returns the member itself so that calls can be chained in a member
// table.
TSoapMember& TSoapMember::AsAttribute() {
  Form = TSoapForm::Attribute;
  return *this;
}

TSoapMember& TSoapMember::AsText() {
  Form = TSoapForm::Text;
  return *this;
}

// Replaces the Wrapped form that SoapMember gives a list.
TSoapMember& TSoapMember::AsRepeated() {
  Form = TSoapForm::Repeated;
  return *this;
}

TSoapMember& TSoapMember::WithItemName(std::string itemName) {
  ItemName = std::move(itemName);
  return *this;
}

TSoapMember& TSoapMember::AsNillable() {
  Nillable = true;
  return *this;
}

std::string SoapIntText(int32_t value) { return std::to_string(value); }

int32_t SoapTextToInt(std::string_view text) { return WholeNumber<int32_t>(text); }

std::string SoapLongText(int64_t value) { return std::to_string(value); }

int64_t SoapTextToLong(std::string_view text) { return WholeNumber<int64_t>(text); }

std::string SoapUnsignedText(uint32_t value) { return std::to_string(value); }

uint32_t SoapTextToUnsigned(std::string_view text) { return WholeNumber<uint32_t>(text); }

std::string SoapDoubleText(double value) {
  // to_chars would write "nan" and "inf", which are not the XML Schema spellings, so these values
  // are handled first.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // The shortest form of a double fits in 32 characters; 0.1 gives "0.1".
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

double SoapTextToDouble(std::string_view text) {
  std::string_view t = TrimXmlBlanks(text);
  if (t == "INF" || t == "+INF") return std::numeric_limits<double>::infinity();
  if (t == "-INF") return -std::numeric_limits<double>::infinity();
  if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  double value = 0;
  // from_chars alone would also take "inf" and "nan", which are no xs:double texts.
  bool ok = !t.empty() && (t[0] == '-' || t[0] == '.' || (t[0] >= '0' && t[0] <= '9'));
  if (ok) {
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Text left over fails, as in "1.5x", and so does a value out of range, such as "1e999".
    ok = ec == std::errc() && end == t.data() + t.size();
  }
  if (!ok) throw EConvertError("'" + std::string(text) + "' er ekki tala");
  return value;
}

std::string SoapBase64Text(const TSoapBytes& value) {
  return EncodeBase64(std::string_view(reinterpret_cast<const char*>(value.data()), value.size()));
}

// Blanks and line breaks between the groups are allowed on the wire; the decoding is strict.
TSoapBytes SoapTextToBase64(std::string_view text) {
  const std::string bytes = DecodeBase64(text);
  return TSoapBytes(bytes.begin(), bytes.end());
}

std::string SoapBoolText(bool value) { return value ? "true" : "false"; }

// The match is exact: blanks are not trimmed, and "True" throws.
bool SoapTextToBool(std::string_view text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  throw EConvertError("'" + std::string(text) + "' er hvorki satt né ósatt");
}

// Names are compared letter for letter. The reference points into Operations, so it lasts no
// longer than this interface info.
const TSoapOperation& TSoapInterfaceInfo::Operation(std::string_view name) const {
  for (const TSoapOperation& op : Operations)
    if (op.Name == name) return op;
  throw Exception("The interface " + Name + " has no operation " + std::string(name));
}

std::string TSoapInterfaceInfo::SOAPAction(std::string_view operation) const {
  std::string action = SOAPActionPattern;
  const std::string key = "%operationName%";
  // Only the first placeholder is replaced, and a pattern without one is returned as it stands.
  // "urn:bank/%operationName%" with "GetRate" gives "urn:bank/GetRate".
  if (size_t at = action.find(key); at != std::string::npos) action.replace(at, key.size(), operation);
  return action;
}

void TSoapRegistry::RegisterType(TSoapTypeInfo info) {
  // Members copied from a base type already carry the base's namespace and keep it; only blank
  // ones are filled. No lock is needed yet, as info belongs to this call.
  for (TSoapMember& m : info.Members)
    if (m.Namespace.empty()) m.Namespace = info.Namespace;
  std::lock_guard lock(mutex_);
  // Each entry is a heap object of its own, so growth of the vector moves only the pointers and
  // entries handed out earlier stay valid.
  types_.push_back(std::make_unique<TSoapTypeInfo>(std::move(info)));
}

void TSoapRegistry::RegisterEnum(TSoapEnumInfo info) {
  std::lock_guard lock(mutex_);
  enums_.push_back(std::make_unique<TSoapEnumInfo>(std::move(info)));
}

void TSoapRegistry::RegisterArray(TSoapArrayInfo info) {
  std::lock_guard lock(mutex_);
  arrays_.push_back(std::make_unique<TSoapArrayInfo>(std::move(info)));
}

void TSoapRegistry::RegisterInterface(TSoapInterfaceInfo info) {
  std::lock_guard lock(mutex_);
  interfaces_.push_back(std::make_unique<TSoapInterfaceInfo>(std::move(info)));
}

void TSoapRegistry::RegisterSimpleType(TSoapSimpleTypeInfo info) {
  std::lock_guard lock(mutex_);
  simpleTypes_.push_back(std::make_unique<TSoapSimpleTypeInfo>(std::move(info)));
}

namespace {

// The first match wins, so a second entry registered under the same name is stored but not found.
// Callers hold the mutex during the scan.
template <class T>
const T* FindByName(const std::vector<std::unique_ptr<T>>& list, std::string_view name) {
  for (const auto& item : list)
    if (item->Name == name) return item.get();
  return nullptr;
}

}  // namespace

const TSoapTypeInfo* TSoapRegistry::FindType(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return FindByName(types_, name);
}

const TSoapEnumInfo* TSoapRegistry::FindEnum(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return FindByName(enums_, name);
}

const TSoapArrayInfo* TSoapRegistry::FindArray(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return FindByName(arrays_, name);
}

const TSoapInterfaceInfo* TSoapRegistry::FindInterface(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return FindByName(interfaces_, name);
}

const TSoapSimpleTypeInfo* TSoapRegistry::FindSimpleType(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return FindByName(simpleTypes_, name);
}

// Takes no lock itself: FindType locks the mutex, and a std::mutex must not be locked twice by one
// thread.
const TSoapTypeInfo& TSoapRegistry::Type(std::string_view name) const {
  if (const TSoapTypeInfo* t = FindType(name)) return *t;
  throw Exception("The SOAP type " + std::string(name) + " is not registered");
}

const TSoapEnumInfo& TSoapRegistry::Enum(std::string_view name) const {
  if (const TSoapEnumInfo* e = FindEnum(name)) return *e;
  throw Exception("The SOAP enumeration " + std::string(name) + " is not registered");
}

const TSoapArrayInfo& TSoapRegistry::Array(std::string_view name) const {
  if (const TSoapArrayInfo* a = FindArray(name)) return *a;
  throw Exception("The SOAP list type " + std::string(name) + " is not registered");
}

const TSoapInterfaceInfo& TSoapRegistry::Interface(std::string_view name) const {
  if (const TSoapInterfaceInfo* i = FindInterface(name)) return *i;
  throw Exception("The SOAP interface " + std::string(name) + " is not registered");
}

// Built on first use, so units may register during static initialisation in any order; the
// language makes the construction thread-safe.
TSoapRegistry& SoapRegistry() {
  static TSoapRegistry registry;
  return registry;
}

TSoapParam SoapParam(const char* name, TSoapKind kind, const char* typeName) { return {name, kind, typeName}; }

TSoapOperation SoapOperation(const char* name, std::vector<TSoapParam> params) {
  return {name, std::move(params), false, {}};
}

// An operation "GetRate" gets the result element "GetRateResult".
TSoapOperation SoapOperation(const char* name, std::vector<TSoapParam> params, TSoapKind resultKind,
                             const char* resultType) {
  return {name, std::move(params), true, {std::string(name) + "Result", resultKind, resultType}};
}

// Copies the members, so the base's own entry stays whole for other derived types.
void AppendSoapBaseMembers(std::vector<TSoapMember>& members, std::string_view base) {
  const TSoapTypeInfo& info = SoapRegistry().Type(base);
  members.insert(members.end(), info.Members.begin(), info.Members.end());
}

void RegisterSoapType(std::string name, std::string xmlName, std::string ns, std::string_view base,
                      std::vector<TSoapMember> members, std::unique_ptr<TRemotable> (*create)(),
                      bool literalParam) {
  TSoapTypeInfo info;
  info.Name = std::move(name);
  info.Namespace = std::move(ns);
  // Must come before the insert below, which appends: a base with A and B and a type with C give
  // A, B, C. A missing base raises here, before anything is registered.
  if (!base.empty()) AppendSoapBaseMembers(info.Members, base);
  info.Members.insert(info.Members.end(), std::make_move_iterator(members.begin()),
                      std::make_move_iterator(members.end()));
  info.Create = create;
  info.XmlName = std::move(xmlName);
  info.LiteralParam = literalParam;
  SoapRegistry().RegisterType(std::move(info));
}

}  // namespace zv

#include "links/soap_registry.h"

#include "foundation/convert.h"
#include "foundation/exception.h"

namespace zv {

TRemotable::~TRemotable() = default;
TSoapArray::~TSoapArray() = default;

void ThrowSoapArrayItemType() {
  throw Exception("A SOAP value of another type was given where a registered type was expected");
}

std::string SoapIntText(int32_t value) { return std::to_string(value); }

int32_t SoapTextToInt(std::string_view text) {
  // xs:int is plain decimal; the platform's "$" and "0x" forms are no wire values.
  std::string_view t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
    t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
    t.remove_suffix(1);
  size_t digits = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  bool ok = t.size() > digits;
  for (size_t i = digits; ok && i < t.size(); ++i) ok = t[i] >= '0' && t[i] <= '9';
  int32_t value = 0;
  if (!ok || !TryStrToInt(t, value)) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

std::string SoapBoolText(bool value) { return value ? "true" : "false"; }

bool SoapTextToBool(std::string_view text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  throw EConvertError("'" + std::string(text) + "' is not a valid boolean value");
}

const TSoapOperation& TSoapInterfaceInfo::Operation(std::string_view name) const {
  for (const TSoapOperation& op : Operations)
    if (op.Name == name) return op;
  throw Exception("The interface " + Name + " has no operation " + std::string(name));
}

std::string TSoapInterfaceInfo::SOAPAction(std::string_view operation) const {
  std::string action = SOAPActionPattern;
  const std::string key = "%operationName%";
  if (size_t at = action.find(key); at != std::string::npos) action.replace(at, key.size(), operation);
  return action;
}

void TSoapRegistry::RegisterType(TSoapTypeInfo info) {
  std::lock_guard lock(mutex_);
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

namespace {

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

TSoapRegistry& SoapRegistry() {
  static TSoapRegistry registry;
  return registry;
}

TSoapParam SoapParam(const char* name, TSoapKind kind, const char* typeName) { return {name, kind, typeName}; }

TSoapOperation SoapOperation(const char* name, std::vector<TSoapParam> params) {
  return {name, std::move(params), false, {}};
}

TSoapOperation SoapOperation(const char* name, std::vector<TSoapParam> params, TSoapKind resultKind,
                             const char* resultType) {
  return {name, std::move(params), true, {std::string(name) + "Result", resultKind, resultType}};
}

void AppendSoapBaseMembers(std::vector<TSoapMember>& members, std::string_view base) {
  const TSoapTypeInfo& info = SoapRegistry().Type(base);
  members.insert(members.end(), info.Members.begin(), info.Members.end());
}

}  // namespace zv

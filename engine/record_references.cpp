#include "engine/record_references.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv {

constinit TzvRecordHoldPort gRecordHold;

namespace {

struct TReferencedRegisters {
  std::mutex Lock;
  std::map<int32_t, int> IndexOf;  // register's table id -> the index its records are named by
  std::map<int32_t, std::string> NameOf;  // layout's table id -> its register's name
};

TReferencedRegisters& Referenced() {
  static TReferencedRegisters registers;
  return registers;
}

bool Blank(const Variant& value) {
  if (value.IsEmptyOrNull()) return true;
  if (value.IsText()) return value.ToString().find_first_not_of(' ') == std::string::npos;
  if (value.IsIntegerKind() || value.IsFloatKind()) return value.ToDouble() == 0;
  return false;
}

}  // namespace

void DeclareReferences(const TzvTableLayout& layout) {
  TReferencedRegisters& registers = Referenced();
  const std::lock_guard<std::mutex> lock(registers.Lock);
  // Every reference to one register names its records by one key: the delete holds the record by
  // it, and a record is one lock whichever key finds it.
  for (const TzvReferenceDecl& r : layout.References) registers.IndexOf.emplace(r.TableId, r.Index);
  const char* name = layout.DisplayName != nullptr && *layout.DisplayName != '\0' ? layout.DisplayName
                                                                                  : layout.PhysicalName;
  if (name != nullptr) registers.NameOf.emplace(layout.TableId, name);
}

std::string ReferencedRegisterName(int32_t tableId) {
  TReferencedRegisters& registers = Referenced();
  const std::lock_guard<std::mutex> lock(registers.Lock);
  const auto found = registers.NameOf.find(tableId);
  return found == registers.NameOf.end() ? std::string() : found->second;
}

int ReferencedByIndex(int32_t tableId) {
  TReferencedRegisters& registers = Referenced();
  const std::lock_guard<std::mutex> lock(registers.Lock);
  const auto found = registers.IndexOf.find(tableId);
  return found == registers.IndexOf.end() ? -1 : found->second;
}

std::vector<Variant> ReferenceKey(TzvTable& table, const TzvReferenceDecl& reference) {
  if (Blank(table.FieldByNameZv(reference.Field)->AsVariant())) return {};
  std::vector<Variant> key;
  for (const char* name : reference.Key)
    if (name != nullptr) key.push_back(table.FieldByNameZv(name)->AsVariant());
  if (key.empty()) key.push_back(table.FieldByNameZv(reference.Field)->AsVariant());
  return key;
}

}  // namespace zv

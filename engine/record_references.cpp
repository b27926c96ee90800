#include "engine/record_references.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "dataset/field_type.h"
#include "engine/field_data_type.h"
#include "engine/field_list.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv {

constinit TzvRecordHoldPort gRecordHold;

namespace {

struct TReferencedRegisters {
  std::mutex Lock;
  std::map<int32_t, int> IndexOf;  // guarded register's table id -> the index its records are named by
  std::map<int32_t, size_t> KeyFieldsOf;  // guarded register's table id -> the fewest fields naming a record
  std::map<int32_t, std::string> NameOf;  // layout's table id -> its register's name
  std::map<int32_t, const TzvTableLayout*> LayoutOf;
  std::map<std::pair<int32_t, std::string>, const char*> Excused;  // field "" : every field of the table
  // Worked out a table id and class: its references and its share of the figures.
  std::map<std::pair<int32_t, TzvTableClass>, std::pair<std::vector<TzvHeldReference>, TzvReferenceFigures>> Tables;
  // The same tables' references by the key of a guarded register, held or not (a key change moves
  // the rows they name), and whether every declared layout's table was worked out.
  std::map<std::pair<int32_t, TzvTableClass>, std::vector<TzvHeldReference>> Naming;
  bool AllWorkedOut = false;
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

bool IsTextValue(int type) { return DataTypeTraits(type).Value == TzvValueClass::Text; }

// The declared field of `layout` named `name`, or null.
const TzvFieldDecl* DeclaredField(const TzvTableLayout& layout, const char* name) {
  for (const TzvFieldDecl& f : layout.Fields)
    if (std::string_view(f.Name) == name) return &f;
  return nullptr;
}

// The fields of a view reference of `field` to the register `target` by its key `index`: the field
// alone on a key of one segment, the field it is linked to and the field on a key of two; none
// when the key needs more than that or its values are of another kind than the fields'.
std::vector<std::string> ViewKeyFields(TzvField& field, const TzvTableLayout& target, int index) {
  if (index < 0 || static_cast<size_t>(index) >= target.Keys.size()) return {};
  const std::span<const TzvKeySegmentDecl> segments = target.Keys[static_cast<size_t>(index)].Segments();
  std::vector<TzvField*> fields;
  if (segments.size() == 2 && field.LinkToField != nullptr) fields = {field.LinkToField, &field};
  else if (segments.size() == 1) fields = {&field};
  else return {};
  std::vector<std::string> names;
  for (size_t i = 0; i < fields.size(); ++i) {
    const TzvKeySegmentDecl& s = segments[i];
    const TzvFieldDecl* decl = s.IsPart() ? nullptr : DeclaredField(target, s.Field);
    if (decl == nullptr || IsTextValue(decl->Type) != IsTextValue(fields[i]->InternalDataType())) return {};
    names.push_back(fields[i]->FieldName());
  }
  return names;
}

// Works out the references of `table` (the registers' lock held); `naming` gets every one by a
// guarded register's key, held or not.
std::pair<std::vector<TzvHeldReference>, TzvReferenceFigures> Derive(TReferencedRegisters& registers, TzvTable& table,
                                                                     std::vector<TzvHeldReference>& naming) {
  std::pair<std::vector<TzvHeldReference>, TzvReferenceFigures> out;
  auto& [held, figures] = out;
  figures.Tables = 1;
  const TzvTableLayout* layout = table.Layout();
  const int32_t id = table.TableID();
  std::set<std::string> declared;
  if (layout != nullptr)
    for (const TzvReferenceDecl& r : layout->References) {
      TzvHeldReference h{id, r.Field, {}, r.TableId, r.Index, r.Owned, false, r.KeepsKey};
      for (const char* k : r.Key)
        if (k != nullptr) h.Fields.emplace_back(k);
      if (h.Fields.empty()) h.Fields.emplace_back(r.Field);
      held.push_back(std::move(h));
      declared.insert(r.Field);
      ++figures.Declared;
    }
  TzvFieldList& fields = table.zvFieldList();
  for (int i = 0; i < fields.Count(); ++i) {
    TzvField& f = *fields.Fields(i);
    const int32_t target = f.Viewid;
    if (target == 0 || target == id || f.Calculated() || GetzvTableClassFromId(target) == nullptr) continue;
    ++figures.FromViews;
    if (declared.contains(f.FieldName())) continue;
    const auto index = registers.IndexOf.find(target);
    if (index == registers.IndexOf.end()) {
      ++figures.Unguarded;
      continue;
    }
    if (registers.Excused.contains({id, f.FieldName()}) || registers.Excused.contains({id, ""})) {
      ++figures.Excused;
      continue;
    }
    const auto targetLayout = registers.LayoutOf.find(target);
    std::vector<std::string> keyFields =
        targetLayout == registers.LayoutOf.end() ? std::vector<std::string>{}
                                                 : ViewKeyFields(f, *targetLayout->second, index->second);
    if (keyFields.empty()) {
      ++figures.NoKey;
      continue;
    }
    // A line naming an account, an item or a warehouse locks it to its transaction's end, in the
    // one order of docs/lock-order.md, as a declared reference does.
    naming.push_back({id, f.FieldName(), keyFields, target, index->second, false, true});
    held.push_back({id, f.FieldName(), std::move(keyFields), target, index->second, false, true});
    ++figures.HeldFromViews;
  }
  // Listed by register; a row's holds go by register, then key (NamedRecordsInHoldOrder).
  std::stable_sort(held.begin(), held.end(),
                   [](const TzvHeldReference& a, const TzvHeldReference& b) { return a.TargetTableId < b.TargetTableId; });
  for (const TzvHeldReference& h : held)
    if (!h.FromView) naming.push_back(h);
  return out;
}

}  // namespace

void DeclareReferences(const TzvTableLayout& layout) {
  TReferencedRegisters& registers = Referenced();
  const std::lock_guard<std::mutex> lock(registers.Lock);
  // Every reference to one register names its records by one key: the delete holds the record by
  // it, and a record is one lock whichever key finds it.
  for (const TzvReferenceDecl& r : layout.References) {
    registers.IndexOf.emplace(r.TableId, r.Index);
    // A view names the record by the whole key (ViewKeyFields): a declaration says the fewest.
    const size_t fields = std::max<size_t>(1, static_cast<size_t>(std::count_if(
                                                  r.Key.begin(), r.Key.end(), [](const char* k) { return k != nullptr; })));
    auto [at, made] = registers.KeyFieldsOf.emplace(r.TableId, fields);
    if (!made) at->second = std::min(at->second, fields);
  }
  const char* name = layout.DisplayName != nullptr && *layout.DisplayName != '\0' ? layout.DisplayName
                                                                                  : layout.PhysicalName;
  if (name != nullptr) registers.NameOf.emplace(layout.TableId, name);
  registers.LayoutOf.emplace(layout.TableId, &layout);
}

void ExcuseReferences(std::span<const TzvExcusedReference> excused) {
  TReferencedRegisters& registers = Referenced();
  const std::lock_guard<std::mutex> lock(registers.Lock);
  for (const TzvExcusedReference& e : excused)
    registers.Excused.emplace(std::pair<int32_t, std::string>{e.SourceTableId, e.Field == nullptr ? "" : e.Field},
                              e.Reason);
}

const std::vector<TzvHeldReference>& TableReferences(TzvTable& table) {
  TReferencedRegisters& registers = Referenced();
  const std::lock_guard<std::mutex> lock(registers.Lock);
  const std::pair<int32_t, TzvTableClass> key{table.TableID(), table.TableClass()};
  auto found = registers.Tables.find(key);
  if (found == registers.Tables.end())
    found = registers.Tables.emplace(key, Derive(registers, table, registers.Naming[key])).first;
  // A map's entries stay where they are as others are added.
  return found->second.first;
}

std::vector<TzvHeldReference> HeldReferences(TzvDatabase& database) {
  std::vector<const TzvTableLayout*> layouts;
  {
    TReferencedRegisters& registers = Referenced();
    const std::lock_guard<std::mutex> lock(registers.Lock);
    for (const auto& [id, layout] : registers.LayoutOf) layouts.push_back(layout);
  }
  std::vector<TzvHeldReference> all;
  for (const TzvTableLayout* layout : layouts) {
    const TzvTableClass cls = GetzvTableClassFromId(layout->TableId);
    if (cls == nullptr || cls->Create == nullptr) continue;
    std::unique_ptr<TzvTable> table = cls->Create();
    table->SetDatabase(&database);
    table->Open();
    const std::vector<TzvHeldReference>& references = TableReferences(*table);
    all.insert(all.end(), references.begin(), references.end());
  }
  return all;
}

std::vector<TzvHeldReference> ReferencesNaming(TzvDatabase& database, int32_t targetTableId) {
  TReferencedRegisters& registers = Referenced();
  bool all = false;
  {
    const std::lock_guard<std::mutex> lock(registers.Lock);
    all = registers.AllWorkedOut;
  }
  if (!all) {
    (void)HeldReferences(database);
    const std::lock_guard<std::mutex> lock(registers.Lock);
    registers.AllWorkedOut = true;
  }
  const std::lock_guard<std::mutex> lock(registers.Lock);
  std::vector<TzvHeldReference> naming;
  std::set<std::pair<int32_t, std::string>> seen;  // a table worked out for two classes names it once
  for (const auto& [key, references] : registers.Naming)
    for (const TzvHeldReference& r : references)
      if (r.TargetTableId == targetTableId && seen.emplace(r.SourceTableId, r.Field).second) naming.push_back(r);
  return naming;
}

TzvReferenceFigures ReferenceFigures() {
  TReferencedRegisters& registers = Referenced();
  const std::lock_guard<std::mutex> lock(registers.Lock);
  TzvReferenceFigures sum;
  for (const auto& [key, table] : registers.Tables) {
    const TzvReferenceFigures& f = table.second;
    sum.Tables += f.Tables;
    sum.FromViews += f.FromViews;
    sum.Declared += f.Declared;
    sum.HeldFromViews += f.HeldFromViews;
    sum.Excused += f.Excused;
    sum.Unguarded += f.Unguarded;
    sum.NoKey += f.NoKey;
  }
  return sum;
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

std::vector<Variant> HeldKeyOf(int32_t tableId, std::vector<Variant> key) {
  TReferencedRegisters& registers = Referenced();
  const std::lock_guard<std::mutex> lock(registers.Lock);
  const auto found = registers.KeyFieldsOf.find(tableId);
  if (found != registers.KeyFieldsOf.end() && key.size() > found->second) key.resize(found->second);
  return key;
}

namespace {

// The order of two keys of one register: numbers by value, texts by their bytes (as HoldItemRows
// sorts item numbers), segment by segment.
bool KeyBefore(const std::vector<Variant>& a, const std::vector<Variant>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].IsText() || b[i].IsText()) {
      const std::string x = a[i].ToString(), y = b[i].ToString();
      if (x != y) return x < y;
    } else if (a[i].ToDouble() != b[i].ToDouble()) {
      return a[i].ToDouble() < b[i].ToDouble();
    }
  }
  return a.size() < b.size();
}

// Whether `a` comes before `b` in the one order of the holds.
bool HeldBefore(const TzvNamedRecord& a, const TzvNamedRecord& b) {
  if (a.Reference->TargetTableId != b.Reference->TargetTableId)
    return a.Reference->TargetTableId < b.Reference->TargetTableId;
  return KeyBefore(a.Key, b.Key);
}

}  // namespace

std::vector<TzvNamedRecord> NamedRecordsInHoldOrder(TzvTable& table) {
  const bool edited = table.State() == dsEdit;
  const bool atRest = table.State() == dsBrowse;
  std::vector<TzvNamedRecord> named;
  for (const TzvHeldReference& reference : TableReferences(table)) {
    std::vector<Variant> key = ReferenceKey(table, reference);
    if (!key.empty()) named.push_back({&reference, key, atRest});
    if (!edited) continue;
    std::vector<std::string> names{reference.Field};
    names.insert(names.end(), reference.Fields.begin(), reference.Fields.end());
    std::vector<Variant> read = table.OldValuesOf(names);
    if (Blank(read.front())) continue;
    read.erase(read.begin());
    if (!key.empty() && !KeyBefore(read, key) && !KeyBefore(key, read)) continue;
    named.push_back({&reference, std::move(read), true});
  }
  std::stable_sort(named.begin(), named.end(), HeldBefore);
  return named;
}

std::vector<Variant> ReferenceKey(TzvTable& table, const TzvHeldReference& reference) {
  if (Blank(table.FieldByNameZv(reference.Field)->AsVariant())) return {};
  std::vector<Variant> key;
  for (const std::string& name : reference.Fields) key.push_back(table.FieldByNameZv(name)->AsVariant());
  return key;
}

}  // namespace zv

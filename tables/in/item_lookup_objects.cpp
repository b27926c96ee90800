/*
 * Copies columns of an item or item group onto the rows of a host table. AddColumns declares the
 * host fields from the source table's field list, BindColumns ties an object's slots to them, and
 * each row's look-up clears the bound fields and fills them from a privately opened table. The
 * suffix on the field name is what links the steps: it is appended, searched for and cut off
 * again. Adding must come before binding, and filling needs both the binding and the active flag.
 */
#include "tables/in/item_lookup_objects.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "tables/in/in_items.h"
#include "tables/in/item_groups.h"

namespace zv {

namespace {

// Both suffixes are four characters long, and the look-ups pass that length to CopyValues as a
// plain 4. A suffix of another length needs those calls changed as well.
constexpr const char* kItemSuffix = "__IN";
constexpr const char* kGroupSuffix = "__IG";

std::string Caption(const std::string& prefix, const std::string& label) {
  return prefix.empty() ? label : prefix + "/" + label;
}

// Adds the host's lookup field of each data field of `source` whose name passes `wanted`.
template <class Wanted>
void AddColumns(TzvTable& host, TzvTable& source, const char* suffix, const std::string& prefix, bool withFormat,
                Wanted wanted) {
  TzvFieldList& fields = source.zvFieldList();
  for (int i = 0; i < fields.Count(); ++i) {
    TzvField* f = fields.Fields(i);
    if (!wanted(f->FieldName())) continue;
    // Item columns take over the source's combo key and decimals; group columns are added with 0
    // for both.
    host.AddLookupField(f->FieldName() + suffix, Caption(prefix, f->DisplayLabel()), f->DataType(), f->DataSize(),
                        nullptr, false, withFormat ? f->ComboKey() : 0, withFormat ? f->Decimals : 0);
  }
}

// Points the object's slots at the host's fields of the suffix, in the host's field order.
void BindColumns(TzvTable& host, TFieldsBaseObject& object, const std::string& suffix) {
  object.SetIsObjLink(true);
  for (TzvField* f : host.LookupList()) {
    const std::string& name = f->FieldName();
    // The length test must come first: the sizes are unsigned, so subtracting from a shorter name
    // would wrap around. A name that is nothing but the suffix is skipped too, as it has no stem.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string stem = name.substr(0, name.size() - suffix.size());
    const int slot = object.SlotIndex(stem);
    if (slot < 0) throw Exception("Misræmi í TItemsLookupClass.DoCreateFields- Vantar field:" + stem);
    // Add puts the field in the list that SetActive, ClearList and CopyValues walk; SetSlot makes
    // it reachable by name, as in fObj->ItemCode. Both are needed.
    object.Add(f);
    object.SetSlot(slot, f);
  }
}

void SetListActive(TFieldsBaseObject* object, bool value) {
  if (object == nullptr) return;
  for (int i = 0; i < object->Count(); ++i) object->Fields(i)->SetActive(value);
}

void ClearList(TFieldsBaseObject& object) {
  for (int i = 0; i < object.Count(); ++i) object.Fields(i)->Clear();
}

// Copies the source's values into the bound fields of the same stem.
void CopyValues(TFieldsBaseObject& object, TzvTable& source, size_t suffixLength) {
  for (int i = 0; i < object.Count(); ++i) {
    TzvField* target = object.Fields(i);
    const std::string& name = target->FieldName();
    // "UnitPrice1__IN" has 14 characters; less 4 it gives "UnitPrice1". A stem the source doesn't
    // have is passed over, and its target stays cleared.
    if (TzvField* from = source.FieldByNameZv(name.substr(0, name.size() - suffixLength)))
      target->SetAsVariant(from->GetAsVariant());
  }
}

}  // namespace

// ---- item columns

TItemsLookupClass::TItemsLookupClass(TzvTable& table) : fTable(table) {}

// Defined here because the header only forward-declares _TTableINItems, and unique_ptr needs the
// complete type to delete it.
TItemsLookupClass::~TItemsLookupClass() = default;

void TItemsLookupClass::DoCreateCalcFields(const std::string& captionPrefix) {
  // The shared table serves only for its field list; rows are looked up in the private tables.
  TzvTable& items = GetDefaultDatabase(fTable).SharedTable(IDTABLEINITEMS);
  AddColumns(fTable, items, kItemSuffix, captionPrefix, true,
             [](const std::string& name) { return LayoutFieldIndex(kInItemsLayout, name.c_str()) >= 0; });
}

void TItemsLookupClass::DoCreateFields() {
  fObj = std::make_unique<InItemObject>();
  BindColumns(fTable, *fObj, kItemSuffix);
  // SetActive may have been called before there was an object; the flag it kept is applied to the
  // new fields here.
  SetListActive(fObj.get(), fActive);
}

void TItemsLookupClass::SetActive(bool value) {
  fActive = value;
  SetListActive(fObj.get(), value);
}

void TItemsLookupClass::CreateInItemsTable() {
  if (!fTableINItems) {
    fTableINItems = std::make_unique<_TTableINItems>(fTable.Database());
    // The columns are the card's own fields: its stock figures would be computed on every row
    // shown and never copied.
    fTableINItems->DoNotCalcFields = true;
    fTableINItems->Open();
    fTableINItems->SetIndexNumber(_TTableINItems::kByItemCode);
  }
  if (!fTableInGroup) {
    fTableInGroup = std::make_unique<_TTableInGroup>(fTable.Database());
    fTableInGroup->Open();
    fTableInGroup->SetIndexNumber(_TTableInGroup::kByGroupId);
  }
}

void TItemsLookupClass::DoOnLookupfields(const std::string& linkNumber, bool isGroupItem) {
  // Returns before anything is opened, so a host that never switches the object on opens no
  // private tables. The bound fields keep their values.
  if (!fActive || !fObj) return;
  CreateInItemsTable();
  // Cleared first: a row whose item is missing must not show the previous row's item.
  ClearList(*fObj);
  if (isGroupItem) {
    if (!fTableInGroup->Findkey({Variant(linkNumber)})) return;
    const std::string description = fTableInGroup->Obj().Description->AsString();
    // For group "12" the item number column shows the text "Vöruflokkur: 12", while Group gets the
    // plain id. Code that needs the id must read Group.
    if (fObj->ItemCode) fObj->ItemCode->SetAsString(zvFormatString("Vöruflokkur: %s", {linkNumber}, 3030528));
    if (fObj->Description) fObj->Description->SetAsString(description);
    if (fObj->Group) fObj->Group->SetAsString(linkNumber);
    return;
  }
  if (fTableINItems->Findkey({Variant(linkNumber)})) CopyValues(*fObj, *fTableINItems, 4);
}

// ---- item-group columns

TItemsGroupLookupClass::TItemsGroupLookupClass(TzvTable& table) : fTable(table) {}

TItemsGroupLookupClass::~TItemsGroupLookupClass() = default;

void TItemsGroupLookupClass::DoCreateCalcFields(const std::string& captionPrefix) {
  TzvTable& groups = GetDefaultDatabase(fTable).SharedTable(IDTABLEINGROUPS);
  // No field is filtered out here, unlike the item columns, so whatever the group table's field
  // list holds gets a column.
  AddColumns(fTable, groups, kGroupSuffix, captionPrefix, false, [](const std::string&) { return true; });
}

void TItemsGroupLookupClass::DoCreateFields() {
  fObj = std::make_unique<InGroupObject>();
  BindColumns(fTable, *fObj, kGroupSuffix);
  SetListActive(fObj.get(), fActive);
}

void TItemsGroupLookupClass::SetActive(bool value) {
  fActive = value;
  SetListActive(fObj.get(), value);
}

void TItemsGroupLookupClass::CreateInItemsTable() {
  if (fTableInGroup) return;
  fTableInGroup = std::make_unique<_TTableInGroup>(fTable.Database());
  fTableInGroup->Open();
  fTableInGroup->SetIndexNumber(_TTableInGroup::kByGroupId);
}

void TItemsGroupLookupClass::DoOnLookupfields(const std::string& linkNumber) {
  if (!fActive || !fObj) return;
  CreateInItemsTable();
  ClearList(*fObj);
  // Findkey searches the index chosen when the table was opened, GroupId, so linkNumber must be a
  // group id.
  if (fTableInGroup->Findkey({Variant(linkNumber)})) CopyValues(*fObj, *fTableInGroup, 4);
}

}  // namespace zv

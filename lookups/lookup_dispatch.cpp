/*
 * Turns a field's value into a name, an existence answer or a colour, using the field's view id to
 * find the register behind it. InstallLookupHooks ties names and existence checks to the
 * database's events. Names and colours consult the view id registry first; names fall back to
 * xName, which works out the search from the table's first index, while existence checks require a
 * table class before they consult the registry. The searches set the index and move the record of
 * tables obtained from the database, so a caller should not expect those to stay put. Failures are
 * swallowed for names but reach the caller from existence checks.
 */
#include "lookups/lookup_dispatch.h"

#include <array>

#include "engine/field_data_type.h"
#include "engine/field_list.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {


bool HoldsNumber(TzvField& field) {
  TzvValueClass v = DataTypeTraits(field.InternalDataType()).Value;
  return v == TzvValueClass::Integer || v == TzvValueClass::LargeInt || v == TzvValueClass::Float;
}

std::string NameOfClass(TzvDefaultDatabase& db, int32_t viewId, const std::string& value,
                        TzvField* field) {
  TzvTableClass cls = GetzvTableClassFromId(viewId);
  return cls ? xName(db, value, cls, field) : std::string();
}

std::string LookupDispatchDescribe(TzvDefaultDatabase& db, TzvTable* table, TzvField& field,
                     const std::string& value, const Variant& recordId) {
  // A registered row settles the matter, even when its answer is blank.
  if (const TzvViewIdLookup* row = FindViewIdLookup(field.Viewid))
    return row->Describe(TzvViewIdRequest{db, table, field, value, recordId});
  // The dimensions are named alike on every table, whatever view id the field carries.
  static constexpr std::array<std::pair<const char*, int32_t>, 3> kDims{
      {{"Dim1", 10242}, {"Dim2", 10243}, {"Dim3", 10244}}};
  // Reached only when the field's own view id is not registered. A field called Dim2 is then
  // treated as view id 10243, through its registered describer if there is one and otherwise
  // through its table class.
  for (const auto& [name, viewId] : kDims) {
    if (StringMin(field.FieldName(), name) != 0) continue;
    if (const TzvViewIdLookup* row = FindViewIdLookup(viewId))
      return row->Describe(TzvViewIdRequest{db, table, field, value, recordId});
    // No field is passed on, so the SubViewid of a dimension field does not narrow the search.
    return NameOfClass(db, viewId, value, nullptr);
  }
  return NameOfClass(db, field.Viewid, value, &field);
}

}  // namespace

std::string LookupDescription(TzvDefaultDatabase& db, TzvTable* table, TField* field,
                              const std::string& value, const Variant& recordId) {
  // A null field and a field of another class both come out of the cast as null, so one test
  // covers them.
  auto* zvField = dynamic_cast<TzvField*>(field);
  if (zvField == nullptr) return {};
  try {
    return LookupDispatchDescribe(db, table, *zvField, value, recordId);
  } catch (...) {
    // A name beside a field is a courtesy: a lookup that fails shows nothing.
    return {};
  }
}

bool ViewIdExists(TzvDefaultDatabase& db, TField* field, const std::string& keyValue) {
  auto* zvField = dynamic_cast<TzvField*>(field);
  // True here means there is nothing to check against, so the value is not rejected; the same goes
  // for a view id without a table class.
  if (zvField == nullptr) return true;
  TzvTableClass cls = GetzvTableClassFromId(zvField->Viewid);
  if (cls == nullptr) return true;
  const TzvViewIdLookup* row = FindViewIdLookup(zvField->Viewid);
  // The registry's own check is asked only once the view id has proved to have a table class.
  if (row != nullptr && row->Exists != nullptr) return row->Exists(db, *zvField, keyValue);
  TzvTable& t = db.SharedTable(cls);
  TzvField* link = zvField->LinkToField;
  // A range index of -1 means the link does not limit the search. Otherwise both values must match
  // in one row, with LinkToFieldKey giving the column name where it differs from the field's: link
  // "Kind" and field "Code" with key "Number" search "Kind;Number".
  if (link != nullptr && zvField->LinkToFieldRangeIndex != -1) {
    const std::string& searchName =
        zvField->LinkToFieldKey.empty() ? zvField->FieldName() : zvField->LinkToFieldKey;
    const std::string& linkName = link->LinkToFieldKey.empty() ? link->FieldName() : link->LinkToFieldKey;
    t.SetIndexNumber(zvField->LinkToFieldRangeIndex);
    return t.Locate(linkName + ";" + searchName, {link->AsString(), keyValue});
  }
  t.SetIndexNumber(1);
  return t.Findkey({keyValue});
}

int32_t LookupColor(TzvDefaultDatabase& db, TzvTable* table, TField* field,
                    const std::string& value, const Variant& recordId) {
  (void)table, (void)recordId;
  auto* zvField = dynamic_cast<TzvField*>(field);
  if (zvField == nullptr || zvField->Viewid != IDTABLEGEGROUPS) return kNoColor;
  // Groups of these kinds are left uncoloured without asking the registry.
  switch (zvField->SubViewid) {
    case _cbGroupCRMProspectType: case _cbGroupATypeMemberMove: case _cbGroupGroupMemberMove:
    case _cbGroupEMCoursesGroup: case _cbGroupEMEventType:
      return kNoColor;
    default:
      break;
  }
  const TzvViewIdLookup* row = FindViewIdLookup(IDTABLEGEGROUPS);
  return row != nullptr && row->Color != nullptr ? row->Color(db, *zvField, value) : kNoColor;
}

std::string xName(TzvDefaultDatabase& db, const std::string& number, TzvTableClass tableClass,
                  TzvField* lookupField) {
  TzvTable& t = *db.ReturnTable(tableClass);
  t.SetIndexNumber(1);
  TzvFieldList& index = t.GetIndexFieldsList(1);
  if (index.Count() == 0) return {};
  // A text that is no number cannot match a numeric key, so it is turned away before the search
  // tries to use it as one.
  if (HoldsNumber(*index.Fields(0)) && !IsNumberString(number)) return {};
  bool found = false;
  if (index.Count() < 2) {
    found = t.Findkey({number});
  } else if (lookupField != nullptr && lookupField->SubViewid != 0) {
    // FindNearest may stop on a later row, so both parts are compared afterwards. Seeking 7 and
    // "A" may reach 7 and "B", or a row of 8, and neither counts as found.
    t.FindNearest({lookupField->SubViewid, number}, true);
    found = !t.Eof() && !t.IsEmpty() && index.Fields(0)->AsInteger() == lookupField->SubViewid &&
            StringMin(index.Fields(1)->AsString(), number) == 0;
  } else {
    // Without a SubViewid only the first key field is compared, so where several rows share it,
    // the row the search reaches supplies the name.
    t.FindNearest({number}, true);
    found = !t.Eof() && !t.IsEmpty() && StringMin(index.Fields(0)->AsString(), number) == 0;
  }
  if (!found) return {};
  // The first of these fields the table has is used, even if it is empty in this record; the later
  // ones are not tried then.
  for (const char* name : {"NAME", "DESCRIPTION", "LOCALNAME"})
    if (TzvField* f = t.zvFieldList().FindField(name)) return f->GetDisplayText();
  return {};
}

// No field goes along, so a table whose first index has several fields is searched by the first of
// them alone.
std::string xNameOfTable(TzvDefaultDatabase& db, int32_t tableId, const std::string& number) {
  TzvTableClass cls = GetzvTableClassFromId(tableId);
  return cls ? xName(db, number, cls, nullptr) : std::string();
}

bool TableIsA(const TzvTable* table, std::string_view className) {
  if (table == nullptr) return false;
  // The walk starts at the table's own class, so a class counts as being itself, and goes up
  // through Parent until none is left.
  for (TzvTableClass cls = table->TableClass(); cls != nullptr; cls = cls->Parent)
    if (cls->ClassName == className) return true;
  return false;
}

bool xExists(TzvDefaultDatabase& db, const std::vector<Variant>& key, TzvTableClass tableClass,
             int indexNumber) {
  TzvTable& t = db.SharedTable(tableClass);
  t.SetIndexNumber(indexNumber);
  return t.Findkey(key);
}

bool xExists(TzvDefaultDatabase& db, const std::vector<Variant>& keyStart,
             const std::vector<Variant>& keyEnd, TzvTableClass tableClass, int indexNumber) {
  return LookupRangeExists(db.SharedTable(tableClass), indexNumber, keyStart, keyEnd, false);
}

void InstallLookupHooks(TzvDefaultDatabase& db) {
  // The hooks are stored in the same object they point back to, so the pointer lasts as long as
  // they do. Were they copied to another database object, they would still search this one.
  TzvDefaultDatabase* self = &db;
  db.OnGetLookupValue = [self](TzvTable* table, TField* field, const Variant& value,
                               const Variant& recordId) {
    return LookupDescription(*self, table, field, value.ToString(), recordId);
  };
  db.OnViewIdExists = [self](TField* field, const Variant& keyValue) {
    return ViewIdExists(*self, field, keyValue.ToString());
  };
}

}  // namespace zv

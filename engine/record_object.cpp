/*
 * Matches fields to slots by name and records each match twice, in the inherited field list and in
 * the slot table that named members refer to. Binding borrows the fields a table already has,
 * while assigning creates new ones from a .TAB definition. Both go through the same case-blind
 * name lookup, and a field without a slot is passed over. Only the binding of data fields also
 * compares order and completeness, and it yields a record size.
 */
#include "engine/record_object.h"

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/field_host.h"
#include "engine/field_support.h"
#include "engine/table_def.h"
#include "engine/table_layout.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/format.h"

namespace zv {

bool CHECK_SIZE_AND_OBJ = true;

namespace {

// Folds only the ASCII letters a-z ('a' 97 becomes 'A' 65), so any other byte, accented letters
// included, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::vector<std::string> SlotNamesOf(const TzvTableLayout& layout) {
  std::vector<std::string> names;
  for (const TzvFieldDecl& f : layout.Fields) names.emplace_back(f.Name);
  names.emplace_back("DoNotUseEndField");
  return names;
}

}  // namespace

TFieldsBaseObject::TFieldsBaseObject(const TzvTableLayout& layout)
    : TFieldsBaseObject(SlotNamesOf(layout), layout.PhysicalName, LayoutFillerSize(layout)) {}

// The slot count is read from the member fSlotNames because the parameter has been moved from by
// then. This relies on fSlotNames being declared before fSlots. Nothing resizes fSlots later,
// which keeps the references handed out by SlotRef valid.
TFieldsBaseObject::TFieldsBaseObject(std::vector<std::string> slotNames, std::string physicalTableName,
                                     int fillerSize)
    : TzvFieldList(nullptr),
      fSlotNames(std::move(slotNames)),
      fSlots(fSlotNames.size(), nullptr),
      fPhysicalTableName(std::move(physicalTableName)) {
  SetFillerSize(fillerSize);
}

TFieldsBaseObject::~TFieldsBaseObject() = default;

int TFieldsBaseObject::SlotIndex(std::string_view name) const {
  for (size_t i = 0; i < fSlotNames.size(); ++i)
    if (SameName(fSlotNames[i], name)) return static_cast<int>(i);
  return -1;
}

TzvField*& TFieldsBaseObject::SlotRef(const char* name) {
  int i = SlotIndex(name);
  if (i < 0) throw Exception(std::string("Record object has no slot ") + name);
  return fSlots[static_cast<size_t>(i)];
}

int32_t BindRecordObject(TFieldsBaseObject& object, TzvFieldList& tableFields, TzvFieldHost* table,
                         const std::string& tableName, bool skipObjectCheck) {
  object.SetDataset(table);
  object.SetIsObjLink(true);
  int32_t size = 0;
  int previous = -1;
  const int end = object.SlotIndex("DoNotUseEndField");
  for (int i = 0; i < tableFields.Count(); ++i) {
    TzvField* field = tableFields.Fields(i);
    int slot = object.SlotIndex(field->FieldName());
    // Skipping leaves `previous` alone, so table fields unknown to the class may stand between
    // bound ones without upsetting the order check.
    if (slot < 0 || slot == end) continue;
    // The first bound field may sit in any slot and sets the start; after slot 3 the next must be
    // 4, so both 5 and a repeated 3 are refused.
    int expected = previous < 0 ? slot : previous + 1;
    if (CHECK_SIZE_AND_OBJ && !skipObjectCheck && slot != expected)
      throw Exception(UserText("Misr\xC3\xA6mi \xC3\xA1 tab-file og obj-class. Tab-file n\xC3\xBDrri en obj. Tafla: %s, field: %s",
                               3026529, {tableName, field->FieldName()}) +
                      AddErrorFieldManager());
    object.Add(field);
    object.SetSlot(slot, field);
    size += field->DataSize();
    previous = slot;
  }
  if (CHECK_SIZE_AND_OBJ) {
    // With five field slots `end` is 5: a last bound slot of 4 passes, 3 raises. A class without
    // the end slot has `end` -1 and skips this test.
    if (!skipObjectCheck && end >= 0 && end > previous + 1)
      throw Exception(UserText("obj-class er n\xC3\xBDrri en tab-file. Tafla: %s", 3026530, {tableName}) +
                      AddErrorFieldManager());
    // Bound sizes 4 and 20 with a filler of 2 give 26; with a filler of 0 the sum is dropped.
    size = object.FillerSize() == 0 ? 0 : size + object.FillerSize();
  } else {
    size = 0;
  }
  tableFields.SetFillerSize(object.FillerSize());
  return size;
}

void BindCalcFieldsObject(TFieldsBaseObject& object, std::span<TzvField* const> calcFields,
                          TzvFieldHost* table) {
  object.SetDataset(table);
  object.SetIsObjLink(true);
  for (TzvField* field : calcFields) {
    const std::string& name = field->FieldName();
    // An empty name has no last character to drop, and size() - 1 would wrap around.
    if (name.empty()) continue;
    int slot = object.SlotIndex(std::string_view(name).substr(0, name.size() - 1));
    if (slot < 0) continue;
    object.Add(field);
    object.SetSlot(slot, field);
  }
}

void AssignFields(TFieldsBaseObject& object, const std::string& tableName, const TzvDatabase* database) {
  // DbError has to leave by exception, since the next statement dereferences `database`.
  if (!database) DbError("No database for table \"%s\".", {tableName}, dberr::NoDatabase);
  AssignFields(object, tableName, database->TableDefPath(), database->GetThreadTableFieldManager(),
               database->UserLanguage());
}

void AssignFields(TFieldsBaseObject& object, const std::string& tableName,
                  const std::string& tableDefPath, TTableFieldManager* dictionary, const std::string& language) {
  // "Items.DAT" gives "Items"; without a dot, find returns npos and the whole name is kept. No
  // separator is added below, so tableDefPath must end with one.
  std::string stem = tableName.substr(0, tableName.find('.'));
  TTableTabFiler filer(tableDefPath + stem + ".TAB", false, 0, dictionary);
  object.Clear();
  // The list's Clear cannot reach the slots, so they are emptied here; otherwise a name absent
  // from the new definition would keep its old pointer.
  for (int i = 0; i < object.SlotCount(); ++i) object.SetSlot(i, nullptr);
  for (int i = 0; i < filer.FieldCount(); ++i) {
    const TTableTabFieldDef& d = filer.Items(i);
    int slot = object.SlotIndex(d.FieldName);
    if (slot < 0 || d.FieldName == "DoNotUseEndField") continue;
    auto* f = new TzvField();
    f->SetFieldName(d.FieldName);
    f->SetDataSize(d.FieldSize);
    f->SetInternalFieldKind(ifkBuffer);
    f->SetFieldType(d.FieldType);
    f->SetInternalDataType(d.PERType);
    f->SetComboKey(d.ComboKey);
    // The offset comes from the definition instead of being summed here, so definitions skipped
    // for want of a slot do not shift later fields.
    f->SetRecOffset(static_cast<uint16_t>(d.RecOffset));
    f->IsArray = d.IsArray;
    f->FieldCodeLanguageId = d.FieldLanguageId;
    f->SetDisplayLabel(d.FieldLanguageId != 0 ? ViewCaption(language, d.DisplayLabel, d.FieldLanguageId) : d.DisplayLabel);
    // Zero leaves the field's own default in place; otherwise only the low byte is kept, so 300
    // would become 44.
    if (d.InputMaxLength != 0) f->MaxInputLength = static_cast<uint8_t>(d.InputMaxLength & 0xFF);
    f->SetVisible(true);
    object.Add(f);
    object.SetSlot(slot, f);
  }
}

}  // namespace zv

/*
 * Carries the quality boxes between a document head's calculated fields and a separate misc row.
 * AddQualityFields creates the fields and SetUpQualityFields then configures them, so they run in
 * that order. LoadQualityFields fills them from the row, and WriteQualityRow stores them back,
 * with the modified flags telling whether there is something to write. The field names are shared
 * by both tables, and the copying relies on that.
 */
#include "tables/po/po_quality_fields.h"

#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/misc_cons.h"
#include "tables/so/so_misc.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Order counts: the first seven are booleans and index 7 is the text. The loops below use these
// positions.
constexpr const char* kQualityFields[] = {"QualityCheckBox1", "QualityCheckBox2",    "QualityCheckBox3",
                                          "QualityCheckBox4", "QualityCheckBox5",    "QualityCheckBox6",
                                          "QualityCheckBoxMisc", "QualityCheckBoxMiscText"};
constexpr int kQualityBoxes = 7;
constexpr int kHiddenBox = 5;  // box 6

}  // namespace

bool QualityControlOn(TzvTable& head) { return GetDefaultDatabase(head).GetGeCtrlNumber(setting::kInQualityControl) == 1; }

void AddQualityFields(TzvTable& head, int32_t labelTableId) {
  for (int i = 0; i < kQualityBoxes; ++i)
    head.AddLookupField(kQualityFields[i], QualityControlTexts(i + 1, labelTableId), ftBoolean, 1, nullptr, false, 0, 0);
  head.AddLookupField("QualityCheckBoxMiscText", "", ftString, 41, nullptr, false, 0, 0);
}

// Needs the fields in place, as it uses them without a null check. With the switch off all eight
// are hidden; with it on only index 5 is.
void SetUpQualityFields(TzvTable& head) {
  const bool quality = QualityControlOn(head);
  for (int i = 0; i < 8; ++i) {
    TzvField* f = head.FieldByNameZv(kQualityFields[i]);
    // Editing only the boxes still posts the head.
    f->RecordModifiedOnChange = true;
    if (!quality || i == kHiddenBox) HideField(f);
  }
}

void LoadQualityFields(TzvTable& head, _TTableSOMisc* misc, int32_t tableId, int32_t recordId, bool modified) {
  TzvField* fields[8];
  for (int i = 0; i < 8; ++i) fields[i] = head.FieldByNameZv(kQualityFields[i]);
  bool found = false;
  // A table id of 0 means there is no owner to look up, and the fields then get their empty
  // values.
  if (tableId != 0 && misc != nullptr && misc->Active()) {
    TzvTableState state(*misc);
    state.Index(_TTableSOMisc::kByOwner);
    found = misc->Findkey({Variant(tableId), Variant(recordId), Variant(_TTableSOMisc::kQualityRow)});
    if (found)
      for (TzvField* f : fields) head.AssignValueNoChangeEvent(f, misc->FieldByNameZv(f->FieldName())->AsVariant());
  }
  // Resetting matters when moving between heads: without it the boxes of the previous head would
  // stay visible on one that has no row.
  if (!found) {
    for (int i = 0; i < kQualityBoxes; ++i) head.AssignValueNoChangeEvent(fields[i], Variant(false));
    head.AssignValueNoChangeEvent(fields[7], Variant(std::string()));
  }
  // Set last and on all eight, so the flags end up as the caller asked, whatever the assignments
  // above did to them.
  for (TzvField* f : fields) f->SetModified(modified);
}

// Tolerates a head on which the fields were not created and answers false for it;
// SetQualityFieldsModified needs them to exist.
bool QualityFieldsModified(TzvTable& head) {
  for (const char* name : kQualityFields)
    if (const TzvField* f = head.FieldByNameZv(name); f != nullptr && f->Modified()) return true;
  return false;
}

void SetQualityFieldsModified(TzvTable& head, bool modified) {
  for (const char* name : kQualityFields) head.FieldByNameZv(name)->SetModified(modified);
}

void WriteQualityRow(TzvTable& head, _TTableSOMisc& misc, int32_t tableId, int32_t recordId) {
  TzvTableState state(misc);
  state.Index(_TTableSOMisc::kByOwner);
  {
    // The owner key is looked up first so that a second save edits the same row instead of adding
    // another. The three key fields are set only on a new row.
    if (misc.Findkey({Variant(tableId), Variant(recordId), Variant(_TTableSOMisc::kQualityRow)})) {
      misc.Edit();
    } else {
      misc.Insert();
      misc.Obj().TableId->SetAsInteger(tableId);
      misc.Obj().HeadRecordId->SetAsInteger(recordId);
      misc.Obj().SequenceNumber->SetAsInteger(_TTableSOMisc::kQualityRow);
    }
    // Copies all eight values, the hidden box included, so the row matches the head as a whole.
    for (const char* name : kQualityFields) misc.FieldByNameZv(name)->SetAsVariant(head.FieldByNameZv(name)->AsVariant());
    misc.Post();
  }
}

}  // namespace zv

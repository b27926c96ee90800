// TzvTable: field access by record offset and number, and switching fields on, off and read-only
// as a group.
#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv {

// Resolves fields to numbers and record offsets back to fields, and switches groups of fields
// active or read-only. A field's own internal number wins over its place in FieldList, and -1 or a
// null pointer tells the caller that nothing matched.
int TzvTable::FieldNumber(const TzvField& field) const {
  if (field.InternalFieldNumber() != -1) return field.InternalFieldNumber();
  const std::vector<TField*>& all = FieldList();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == &field) return static_cast<int>(i);
  return -1;
}

TzvField* TzvTable::FieldByRecordOffset(int offset) const {
  for (int i = 0; i < fInternalFieldList.Count(); ++i) {
    TzvField* f = fInternalFieldList.Fields(i);
    if (f->RecOffset() == offset) return f;
  }
  return nullptr;
}

void TzvTable::ActivateAllFields() {
  for (TField* f : FieldList())
    if (auto* z = dynamic_cast<TzvField*>(f)) z->SetActive(true);
}

void TzvTable::ActivateAllCalcFields(bool justModifiable, bool activate) {
  const std::vector<TField*>& all = FieldList();
  // The walk skips as many entries of FieldList as there are internal fields: with 10 of them it
  // starts at entry 10.
  for (size_t i = static_cast<size_t>(fInternalFieldList.Count()); i < all.size(); ++i) {
    auto* f = dynamic_cast<TzvField*>(all[i]);
    if (f && (!justModifiable || f->RecordModifiedOnChange)) f->SetActive(activate);
  }
}

void TzvTable::SetFieldsReadOnly(bool value) {
  for (TField* f : FieldList()) f->SetReadOnly(value);
}

}  // namespace zv

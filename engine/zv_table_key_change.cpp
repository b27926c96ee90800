// TzvTable: an edit changing the key by which rows of other registers name the record
// (engine/record_references.h). Left alone, those rows would name no record, and a record later
// given the old key would take them over; so they go with the key, unless one of them is a posted
// row that keeps it, and then the change is refused while such a row names the record.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/own_transaction.h"
#include "engine/record_key_hold.h"
#include "engine/record_references.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

// Whether two values of a key segment are one: texts without their padding and as keys compare
// them, numbers by value.
bool SameValue(const Variant& a, const Variant& b) {
  if (a.IsText() || b.IsText()) return StringMin(_BOff_(a.ToString()), _BOff_(b.ToString())) == 0;
  return a.ToDouble() == b.ToDouble();
}

bool SameKey(const std::vector<Variant>& a, const std::vector<Variant>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameValue(a[i], b[i])) return false;
  return true;
}

// Exactly the same stored values (a change of letter case alone is a change to carry).
bool Unchanged(const std::vector<Variant>& a, const std::vector<Variant>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].IsText() || b[i].IsText()) {
      if (_BOff_(a[i].ToString()) != _BOff_(b[i].ToString())) return false;
    } else if (a[i].ToDouble() != b[i].ToDouble()) {
      return false;
    }
  }
  return a.size() == b.size();
}

// The rows' table of `reference`, opened on `database`; none when no class is registered for it.
std::unique_ptr<TzvTable> OpenRows(TzvDatabase& database, const TzvHeldReference& reference) {
  const TzvTableClass cls = GetzvTableClassFromId(reference.SourceTableId);
  if (cls == nullptr || cls->Create == nullptr) return nullptr;
  std::unique_ptr<TzvTable> rows = cls->Create();
  rows->SetDatabase(&database);
  rows->DoNotCalcFields = true;
  rows->Open();
  return rows;
}

// The index of `rows` whose leading segments are the fields, -1 when none.
int IndexLedBy(TzvTable& rows, const std::vector<std::string>& fields) {
  for (int i = 0; i < rows.IndexCount(); ++i) {
    TzvFieldList& segments = rows.GetIndexFieldsList(i);
    if (segments.Count() < static_cast<int>(fields.size())) continue;
    bool led = true;
    for (size_t k = 0; k < fields.size() && led; ++k)
      led = segments.Fields(static_cast<int>(k))->FieldName() == fields[k];
    if (led) return i;
  }
  return -1;
}

std::vector<Variant> FieldValues(TzvTable& rows, const std::vector<std::string>& fields) {
  std::vector<Variant> values;
  for (const std::string& name : fields) values.push_back(rows.FieldByNameZv(name)->AsVariant());
  return values;
}

// The rows of `rows` naming `key` by the reference's fields, each as its values of index 0 (by its
// index led by the fields, else a walk of the whole table). At most `limit` of them.
std::vector<std::vector<Variant>> RowsNaming(TzvTable& rows, const TzvHeldReference& reference,
                                             const std::vector<Variant>& key, size_t limit) {
  std::vector<std::vector<Variant>> found;
  if (rows.IndexCount() == 0) return found;
  std::vector<std::string> byRow;
  TzvFieldList& first = rows.GetIndexFieldsList(0);
  for (int i = 0; i < first.Count(); ++i) byRow.push_back(first.Fields(i)->FieldName());
  TzvTableState state(rows);
  const int led = IndexLedBy(rows, reference.Fields);
  state.Index(led < 0 ? 0 : led);
  if (led >= 0) state.Range(key, key);
  for (rows.First(); !rows.Eof() && found.size() < limit; rows.Next())
    if (led >= 0 || SameKey(FieldValues(rows, reference.Fields), key)) found.push_back(FieldValues(rows, byRow));
  return found;
}

// Gives each row of `ids` (its values of index 0) the key `to`.
void MoveRows(TzvTable& rows, const TzvHeldReference& reference, const std::vector<std::vector<Variant>>& ids,
              const std::vector<Variant>& to) {
  TzvTableState state(rows);
  state.Index(0);
  for (const std::vector<Variant>& id : ids) {
    if (!rows.Findkey(id)) continue;
    rows.Edit();
    for (size_t i = 0; i < reference.Fields.size(); ++i) rows.FieldByNameZv(reference.Fields[i])->SetAsVariant(to[i]);
    rows.Post();
  }
}

std::string KeyText(const std::vector<Variant>& key) {
  std::string text;
  for (const Variant& v : key) text += (text.empty() ? "" : " ") + _BOff_(v.ToString());
  return text;
}

}  // namespace

void TzvTable::WriteCarryingKeyChange() {
  const int index = State() != dsEdit || fLayout == nullptr || fDatabase == nullptr ? -1 : ReferencedByIndex(fLayout->TableId);
  if (index < 0 || index >= fIndexList.Count() || !fIndexList.IsModifiable(index))
    return InternalAddRecord(TDataSet::ActiveBuffer(), false);
  TzvFieldList& keyFields = fIndexList.Index(index);
  std::vector<Variant> after, before;
  for (int i = 0; i < keyFields.Count(); ++i) after.push_back(keyFields.Fields(i)->AsVariant());
  {
    const TDataSetState saved = SetTempState(dsOldValue);
    TzvTableState restore;
    restore.OnExit([&] { RestoreState(saved); });
    for (int i = 0; i < keyFields.Count(); ++i) before.push_back(keyFields.Fields(i)->AsVariant());
  }
  if (Unchanged(before, after)) return InternalAddRecord(TDataSet::ActiveBuffer(), false);
  const int32_t id = fLayout->TableId;
  // Read before the transaction: the fields' views, not the rows.
  const std::vector<TzvHeldReference> naming = ReferencesNaming(*fDatabase, id);
  InOwnTransaction(*fDatabase, [&] {
    // Held as its delete holds it, alone, then its lock: a row naming the old key, being written,
    // is committed by now, and one written after finds the key gone.
    if (gRecordHold.Hold != nullptr) {
      (void)HoldRecordKey(*this, HeldKeyOf(id, before), TzvKeyHold::Exclusive);
      (void)gRecordHold.Hold(*this, id, index, before);
    }
    std::vector<std::pair<const TzvHeldReference*, std::unique_ptr<TzvTable>>> moving;
    for (const TzvHeldReference& reference : naming) {
      std::vector<Variant> key(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(
                                                                   std::min(before.size(), reference.Fields.size())));
      std::unique_ptr<TzvTable> rows = OpenRows(*fDatabase, reference);
      if (rows == nullptr) continue;
      if (reference.KeepsKey) {
        if (!RowsNaming(*rows, reference, key, 1).empty())
          throw EzvDatabaseError(zvFormatString("%s %s er notað í %s og því má ekki breyta lyklinum.",
                                                {ReferencedRegisterName(id), KeyText(key),
                                                 ReferencedRegisterName(reference.SourceTableId)},
                                                0),
                                 dberr::FieldValueInvalid);
        continue;
      }
      moving.emplace_back(&reference, std::move(rows));
    }
    for (auto& [reference, rows] : moving) {
      const size_t n = reference->Fields.size();
      const std::vector<Variant> from(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(n));
      const std::vector<Variant> to(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(n));
      MoveRows(*rows, *reference, RowsNaming(*rows, *reference, from, SIZE_MAX), to);
    }
    InternalAddRecord(TDataSet::ActiveBuffer(), false);
  });
}

}  // namespace zv

// Record stamps, key look-ups and cascaded deletes on any table class, by
// index number and leading key values.
#include "tables/base/record_cascades.h"

#include <memory>

#include "dataset/variant.h"
#include "engine/table_layout.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "dataset/variant.h"
#include "tables/base/table_transactions.h"
#include "tables/base/head_line_base.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "engine/db_error.h"
#include "engine/other_user_refusals.h"

namespace zv {

namespace {

// A fresh table object of the class on the database, not yet open; the caller owns it.
std::unique_ptr<TzvTable> MakeTable(TzvDefaultDatabase& db, TzvTableClass tableClass) {
  if (tableClass == nullptr || tableClass->Create == nullptr)
    throw Exception("Skráin verður ekki búin til: enginn töfluklasi þjónar henni.");
  std::unique_ptr<TzvTable> table = tableClass->Create();
  table->SetDatabase(&db);
  return table;
}

// A given key value against the index field: texts in Icelandic order without regard to case,
// floats within the amount tolerance, the rest by value.
bool SameAsField(const Variant& value, TzvField& field) {
  // A right-justified key reads back with its padding; the value may come without it.
  if (value.IsText() && field.StringRJust)
    return StringMin(_BOff_(value.ToString()), _BOff_(field.AsString())) == 0;
  if (value.IsText()) return StringMin(value.ToString(), field.AsString()) == 0;
  if (value.IsFloatKind()) return IsEqual(value.ToDouble(), field.AsFloat());
  if (value.IsBoolean()) return value.ToBool() == field.AsBoolean();
  return value.ToInt64() == field.AsLargeInt();
}

// Opens the table on the index and positions it on the first record whose key begins with the
// values; answers whether there is one.
bool OpenOnKey(TzvTable& table, int indexNumber, const std::vector<Variant>& values) {
  table.SetIndexNumber(indexNumber);
  table.SetMaxReadRecordCount(1);
  table.Open();
  table.SetIndexNumber(indexNumber);
  if (static_cast<int>(values.size()) >= table.IndexFieldCount()) return table.Findkey(values);
  table.FindNearest(values, true);
  if (table.Eof()) return false;
  for (size_t i = 0; i < values.size(); ++i)
    if (!SameAsField(values[i], *table.GetIndexFields(static_cast<int>(i)))) return false;
  return true;
}

}  // namespace

void StampTableRecord(TzvDefaultDatabase& db, TzvTableClass tableClass, int indexNumber,
                      const std::vector<Variant>& values) {
  std::unique_ptr<TzvTable> table = MakeTable(db, tableClass);
  if (!OpenOnKey(*table, indexNumber, values)) return;
  // The found record's whole key on the index: its first record of that key is the one found.
  std::vector<Variant> key;
  for (int i = 0; i < table->IndexFieldCount(); ++i) key.push_back(table->GetIndexFields(i)->AsVariant());
  // Touched under a lock held to the end of the transaction and read afresh under it: of two users
  // touching one record at once, the second waits and touches what the first wrote, instead of
  // meeting a record changed by another user (a touch that failed the write it belongs to).
  RunInTransaction(&db, [&] {
    try {
      if (!FindkeyLockedUntilTransactionEnds(*table, key)) return;
    } catch (const EzvDatabaseError& e) {
      if (DeletedByAnotherUser(e)) return;  // nothing left to touch
      throw;
    }
    // An unchanged record is not written again by the engine; touching a stamp makes it one.
    table->Edit();
    if (TzvField* modified = table->FieldByNameZv("RecordModified")) modified->Clear();
    table->Post();
  });
}

bool TableHasTransactions(TzvDefaultDatabase& db, TzvTableClass tableClass, int indexNumber,
                          const std::vector<Variant>& values, TTableHasTransactionsRec* retRec) {
  std::unique_ptr<TzvTable> table = MakeTable(db, tableClass);
  if (!OpenOnKey(*table, indexNumber, values)) return false;
  if (retRec) {
    *retRec = TTableHasTransactionsRec{};
    retRec->TableName = table->TableName();
    retRec->TableDisplayName = table->DisplayName();
    if (TzvField* id = table->FieldByNameZv("RecordId")) retRec->RecordId = id->AsInteger();
    const std::string separator(1, ThezvLocaleManager().zvListSeparator());
    for (int i = 0; i < table->IndexFieldCount(); ++i) {
      TzvField* f = table->GetIndexFields(i);
      std::string text = f->GetDisplayText();
      if (i > 0) retRec->IndexValuesCSVFormat += separator;
      retRec->IndexValuesCSVFormat += text;
      retRec->FieldAndValuesNewline += f->DisplayLabel() + ":" + text + "\n";
      retRec->IndexValues.push_back(std::move(text));
    }
  }
  return true;
}

bool TableHasFieldText(TzvDefaultDatabase& db, TzvTableClass tableClass, const char* fieldName,
                       const std::string& text) {
  std::unique_ptr<TzvTable> table = MakeTable(db, tableClass);
  table->DoNotCalcFields = true;
  table->Open();
  TzvField* field = table->FieldByNameZv(fieldName);
  const std::string wanted = _BOff_(text);
  for (table->First(); !table->Eof(); table->Next())
    if (StringMin(_BOff_(field->AsString()), wanted) == 0) return true;
  return false;
}

bool StoredTextChanged(TzvTable& table, TzvTableClass tableClass, const char* fieldName, std::string& stored) {
  if (table.State() != dsEdit) return false;
  std::unique_ptr<TzvTable> copy = MakeTable(GetDefaultDatabase(table), tableClass);
  copy->DoNotCalcFields = true;
  copy->Open();
  copy->SetIndexNumber(kKeyByRecordId);
  if (!copy->Findkey({Variant(table.FieldByNameZv("RecordId")->AsInteger())})) return false;
  stored = copy->FieldByNameZv(fieldName)->AsString();
  return _BOff_(stored) != _BOff_(table.FieldByNameZv(fieldName)->AsString());
}

void TableDeleteTransactions(TzvDefaultDatabase& db, TzvTableClass tableClass, int indexNumber,
                             const std::vector<Variant>& values, _BaseHeadTable* masterTable) {
  std::unique_ptr<TzvTable> table = MakeTable(db, tableClass);
  _BaseLineTable* line = nullptr;
  if (masterTable) {
    line = dynamic_cast<_BaseLineTable*>(table.get());
    if (!line) throw Exception("TableDeleteTransactions: Table NOT TBaseLineTable");
  }
  table->SetIndexNumber(indexNumber);
  table->Open();
  _BaseLineTable* formerDetail = masterTable ? masterTable->DetailTable() : nullptr;
  // The line deletes are made as the head's own lines: its counters follow them.
  TzvTableState state;
  state.OnExit([&] {
    if (!masterTable) return;
    if (formerDetail) {
      masterTable->ActiveDetail(formerDetail);
    } else {
      line->ActiveMaster(nullptr);
      masterTable->ActiveDetail(nullptr);
    }
  });
  // A line table linked to an outside head keeps index 0, which is where its head key is.
  if (masterTable)
    masterTable->ActiveDetail(line);
  else
    table->SetIndexNumber(indexNumber);
  table->SetRange(values, values);
  table->First();
  while (!table->IsEmpty() && !table->Eof()) {
    std::string refusal;
    if (!table->CanDelete(refusal)) throw Exception(refusal);
    table->Delete();
  }
}

void DeleteLinesOfUnlinkedHead(_BaseHeadTable& head, TzvTableClass lineClass, int indexNumber,
                               const std::vector<Variant>& values) {
  if (head.DetailActive()) return;
  TableDeleteTransactions(GetDefaultDatabase(head), lineClass, indexNumber, values, &head);
}

void TableDeleteHeadLineTransactions(TzvDefaultDatabase& db, TzvTableClass headTableClass,
                                     TzvTableClass lineTableClass, int indexNumber,
                                     const std::vector<Variant>& values) {
  std::unique_ptr<TzvTable> headTable = MakeTable(db, headTableClass);
  std::unique_ptr<TzvTable> lineTable = MakeTable(db, lineTableClass);
  auto* head = dynamic_cast<_BaseHeadTable*>(headTable.get());
  if (!head) throw Exception("TableDeleteHeadLineTransactions: HeadTable NOT TBaseHeadTable");
  auto* line = dynamic_cast<_BaseLineTable*>(lineTable.get());
  if (!line) throw Exception("TableDeleteHeadLineTransactions: LineTable NOT TBaseLineTable");
  head->SetIndexNumber(indexNumber);
  head->Open();
  line->Open();
  head->ActiveDetail(line);
  head->SetIndexNumber(indexNumber);
  head->SetRange(values, values);
  head->First();
  while (!head->IsEmpty() && !head->Eof()) head->Delete();
  // The line table goes first: it unlinks itself from the head.
  lineTable.reset();
}

}  // namespace zv

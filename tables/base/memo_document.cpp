/*
 * Maps the memo head and line fields to named record slots and deletes a head together with its
 * lines. The delete looks up the line class of the head's own store, removes the lines through a
 * separate table object, and then lets the base class delete the head row.
 */
#include "tables/base/memo_document.h"

#include "engine/database.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "facade/default_database.h"
#include "dataset/variant.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"

namespace zv {

namespace {

std::vector<std::string> SlotNames(std::span<const TzvFieldDecl> fields, bool memo) {
  std::vector<std::string> names;
  for (const TzvFieldDecl& f : fields) names.emplace_back(f.Name);
  // Only the line object asks for this slot: its TheMemo member looks it up by name.
  if (memo) names.emplace_back("TheMemo");
  names.emplace_back("DoNotUseEndField");
  return names;
}

}  // namespace

GeMemoHeadObject::GeMemoHeadObject() : TFieldsBaseObject(SlotNames(kMemoHeadFields, false), "GEMEMOHE", 0) {}
GeMemoLineObject::GeMemoLineObject() : TFieldsBaseObject(SlotNames(kMemoLineFields, true), "GEMEMOLI", 0) {}

const TzvTableClassInfo k_TTableBaseMemoHeadClass{"_TTableBaseMemoHead", &k_BaseHeadTableClass,
                                                    nullptr};
const TzvTableClassInfo k_TTableBaseMemoLineClass{"_TTableBaseMemoLine", &k_BaseLineTableClass,
                                                    nullptr};

void _TTableBaseMemoHead::InternalDelete() {
  TzvTableClass lineClass = LineClass();
  if (lineClass == nullptr || lineClass->Create == nullptr)
    throw Exception("Memo head " + TableName() + " has no line table");
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t headId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    // The head id alone is a partial key on (HeadId, SequenceNumber), so {7} matches (7,1), (7,2)
    // and so on. A refused line throws here, before the head's own delete is reached.
    TableDeleteTransactions(db, lineClass, _BaseLineTable::kByHeadIdSequenceNumber, {Variant(headId)});
    // Lines already gone through the facade leave the head base nothing to walk.
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv

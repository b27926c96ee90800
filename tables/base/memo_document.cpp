#include "tables/base/memo_document.h"

#include "engine/database.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "facade/default_database.h"
#include "platform/dataset/variant.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kHeadFields[] = {ZV_GEMEMOHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kHeadKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "IDString", kdDuplicates | kdModifiable},
    {1, "TableRecordId", kdDuplicates | kdModifiable},
    {1, "MiscId", kdDuplicates | kdModifiable},
    {2, "NameId", kdDuplicates | kdModifiable},
    {2, "MiscId", kdDuplicates | kdModifiable},
};

constexpr TzvFieldDecl kLineFields[] = {ZV_GEMEMOLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kLineKeys[] = {
    {0, "HeadId", kdModifiable},
    {0, "SequenceNumber", kdModifiable},
};

std::vector<std::string> LineSlotNames() {
  std::vector<std::string> names;
  for (const TzvFieldDecl& f : kLineFields) names.emplace_back(f.Name);
  names.emplace_back("TheMemo");
  names.emplace_back("DoNotUseEndField");
  return names;
}

}  // namespace

const TzvTableLayout kGeMemoHeadLayout{"GEMEMOHE", IDTABLEGEMEMOHEAD, "Skjöl", 0, kHeadFields, 0,
                                       kHeadKeys};
const TzvTableLayout kGeMemoLineLayout{"GEMEMOLI", IDTABLEGEMEMOLINE, "Skjalalínur", 0,
                                       kLineFields, 0, kLineKeys, true};
const TzvTableLayout kMemoHeadLayout{"MEMOHE", IDTABLEMEMOHEAD, "Sameiginleg skjöl", 0,
                                     kHeadFields, 0, kHeadKeys};
const TzvTableLayout kMemoLineLayout{"MEMOLI", IDTABLEMEMOLINE, "Sameiginlegar skjalalínur", 0,
                                     kLineFields, 0, kLineKeys, true};

GeMemoLineObject::GeMemoLineObject() : TFieldsBaseObject(LineSlotNames(), "GEMEMOLI", 0) {}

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
    TableDeleteTransactions(db, lineClass, 0, {Variant(headId)});
    // Lines already gone through the facade leave the head base nothing to walk.
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv

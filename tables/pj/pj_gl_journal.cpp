/*
 * Sets up the four tables of the project ledger journal: heads, lines, summed batch postings and
 * job balances. The arrays give each layout its fields and indexes, and each constructor passes
 * its layout to the record table. Deleting a head is the one operation with rules of its own: a
 * posted journal is refused, and an open one takes its batch rows with it in a single transaction.
 */
#include "tables/pj/pj_gl_journal.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kHeadFields[] = {ZV_PJGJHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_PJGJLINE_FIELDS(ZV_FIELD_DECL)};
// Index 0 is unique, so a sequence number occurs once within a journal. RecordId is a plain
// integer here, not a counter: it holds the transaction's id, and one transaction can have a line
// for each posting type.
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"RecordId", "GlPostingType"}},
};
constexpr TzvFieldDecl kBalanceFields[] = {ZV_PJJBAL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBalanceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "AccountPeriod", "RecordType", "Employee"}},
};

constexpr TzvFieldDecl kBatchFields[] = {ZV_PJBATCH_FIELDS(ZV_FIELD_DECL)};
// HeadId leads index 1 so that a journal's rows lie together and can be found by the head's id
// alone.
constexpr TzvKeyDecl kBatchKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("Jobnumber"), "GlPostingType"}},
};

}  // namespace

constinit const TzvTableLayout kPjGJournalHeadLayout{
    .PhysicalName = "PJGJHEAD", .TableId = IDTABLEPJGJOURNALHEAD, .DisplayName = "Fjárhagsbókanir verka",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjGJournalHeadClass};
constinit const TzvTableLayout kPjGJournalLineLayout{
    .PhysicalName = "PJGJLINE", .TableId = IDTABLEPJGJOURNALLINE, .DisplayName = "Línur fjárhagsbókana verka",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjGJournalLineClass};
constinit const TzvTableLayout kPjJobBalanceLayout{
    .PhysicalName = "PJJBAL", .TableId = IDTABLEPJJOBBALANCE, .DisplayName = "Staða verka",
    .Fields = kBalanceFields, .Keys = kBalanceKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjJobBalanceClass};

constinit const TzvTableLayout kPjBatchLayout{
    .PhysicalName = "PJBATCH", .TableId = IDTABLEPJBATCH, .DisplayName = "Samtölur fjárhagsbókana verka",
    .Fields = kBatchFields, .Keys = kBatchKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePJBatchClass};

// The head and line tables take the base head and base line classes as parents, matching their C++
// bases; the other two descend from the plain table class.
ZV_TABLE_CLASS(_TTablePjGJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTablePJBatch, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePjGJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTablePjJobBalance, kTzvTableClass);

_TTablePjGJournalHead::_TTablePjGJournalHead(TzvDatabase* database) : TzvRecordTable(database, kPjGJournalHeadLayout) {}

bool _TTablePjGJournalHead::CanDelete(std::string& errorText) {
  // The base table's refusal comes first, and its text reaches the caller unchanged.
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  if (fObj->Posted->AsBoolean()) {
    errorText = zvFormatString("Þessi verkbókun er uppfærð.", {}, 3043065);
    return false;
  }
  return true;
}

// A posted journal is refused here too: a caller that never asks CanDelete must not take it and
// its batch rows away.
void _TTablePjGJournalHead::InternalDelete() {
  std::string refusal;
  if (!CanDelete(refusal)) throw Exception(refusal);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The id is taken before anything is deleted, because the batch rows are found by it.
  const int32_t recordId = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    // Only the first part of the key is given: for head 12, every batch row with HeadId 12 goes,
    // whatever its job or posting type.
    TableDeleteTransactions(db, &k_TTablePJBatchClass, _TTablePJBatch::kByHeadId, {Variant(recordId)}, nullptr);
    // The qualified call goes straight to the base head's delete; an unqualified one would call
    // this override again without end.
    _BaseHeadTable::InternalDelete();
  });
}

_TTablePJBatch::_TTablePJBatch(TzvDatabase* database) : TzvRecordTable(database, kPjBatchLayout) {}

_TTablePjGJournalLine::_TTablePjGJournalLine(TzvDatabase* database) : TzvRecordTable(database, kPjGJournalLineLayout) {
  // Index 0 is the one on HeadId and SequenceNumber, so this number must follow if the line keys
  // are reordered.
  SetSeqNumberIndexNumer(0);
}

void _TTablePjGJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->EmployeeNumber->StringRJust = true;
}

_TTablePjJobBalance::_TTablePjJobBalance(TzvDatabase* database) : TzvRecordTable(database, kPjJobBalanceLayout) {}

}  // namespace zv

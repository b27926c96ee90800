/*
 * Defines the statement heads, their lines and their currency rows, and ties them to the customer
 * ledger. Lines point to their head through HeadId and currency rows through ARSRHeadRecId, both
 * holding the head's RecordId. Deleting a head walks both sets and releases the ledger entries
 * that still bear its number. CanDelete holds the separate rule for printed heads, and the e-mail
 * address is looked up in the customer file rather than stored.
 */
#include "tables/ar/ar_statements.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_trans.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/range_walk.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARStatementsHeadFields[] = {ZV_ARSTATEMENTHEAD_FIELDS(ZV_FIELD_DECL)};
// A key's place in this list, counted from 0, is the index number the kBy constants stand for, so
// a reordering must change them too.
constexpr TzvKeyDecl kARStatementsHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Customer", "StatementNumber"}},
    {kdDuplicates | kdModifiable, {"CName", "StatementNumber"}},
    {kdDuplicates | kdModifiable, {"StatementNumber"}},
};
constexpr TzvFieldDecl kARStatementsLineFields[] = {ZV_ARSTATEMENTLINE_FIELDS(ZV_FIELD_DECL)};
// The first key lacks kdDuplicates: a head cannot hold the same SequenceNumber twice.
constexpr TzvKeyDecl kARStatementsLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"Customer", "ARTransactionRecordId"}},
};
constexpr TzvFieldDecl kExtraFields[] = {ZV_ARSTATEMENTHEADEXTRA_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kExtraKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ARSRHeadRecId", "CurrencyCode"}},
};

}  // namespace

constinit const TzvTableLayout kARStatementHeadLayout{
    .PhysicalName = "ARSTHEAD", .TableId = IDTABLEARSTATEMENTHEAD, .DisplayName = "Reikningsyfirlit",
    .Fields = kARStatementsHeadFields, .RecordLength = 435, .Keys = kARStatementsHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARStatementHeadClass};
constinit const TzvTableLayout kARStatementLineLayout{
    .PhysicalName = "ARSTLINE", .TableId = IDTABLEARSTATEMENTLINE, .DisplayName = "Reikningsyfirlit línur",
    .Fields = kARStatementsLineFields, .RecordLength = 169, .Keys = kARStatementsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARStatementLineClass};
constinit const TzvTableLayout kARStatementHeadExtraLayout{
    .PhysicalName = "ARSTHEXT", .TableId = IDTABLEARSTATEMENTHEADEXTRA,
    .DisplayName = "Reikningsyfirlit gjaldmiðlar", .Fields = kExtraFields, .RecordLength = 265,
    .Keys = kExtraKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableARStatementHeadExtraClass};

ZV_TABLE_CLASS(_TTableARStatementHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARStatementLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARStatementHeadExtra, kTzvTableClass);

// ---- heads

_TTableARStatementHead::_TTableARStatementHead(TzvDatabase* d) : TzvRecordTable(d, kARStatementHeadLayout) {}

void _TTableARStatementHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
}

void _TTableARStatementHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // The stored field list has no EMail; DoOnLookupfields finds this field by the same name and
  // fills it.
  AddLookupField("EMail", zvFormatString("Netfang", {}, 3046292), ftString, 101, nullptr, false, 0, 0);
}

void _TTableARStatementHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* email = FieldByNameZv("EMail");
  if (email == nullptr || !email->Active()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The address is read from the shared customer table right after CustomerExists, which has to
  // leave that table on the customer found; nothing that moves it may come between. An unknown
  // customer gives an empty address.
  email->SetAsString(CustomerExists(db, fObj->Customer->AsString(), false)
                         ? db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("Email")->AsString()
                         : std::string());
}

bool _TTableARStatementHead::CanDelete(std::string& errorText) {
  // A null or zero PrintedDate counts as unprinted; the Printed flag is not asked.
  TzvField* printed = fObj->PrintedDate;
  if (printed->IsNull() || printed->AsDateTime() == 0) return true;
  // A second table object does the search, so this table stays on the record to be deleted.
  _TTableARStatementHead others(Database());
  others.Open();
  const std::string customer = fObj->Customer->AsString();
  others.SetIndexNumber(_TTableARStatementHead::kByCustomerStatementNumber);
  // Only Customer is given, so the range spans all of that customer's statements in number order
  // and Last lands on the highest. With printed statements 5, 6 and 7, only 7 may go; 6 may follow
  // once 7 is gone.
  others.SetRange({Variant(customer)}, {Variant(customer)});
  others.Last();
  const bool newest = others.IsEmpty() ||
                      others.Obj().RecordId->AsInteger() == fObj->RecordId->AsInteger();
  others.CancelRange();
  if (newest) return true;
  errorText = zvFormatString(
      "Þegar fella þarf reikningsyfirlit sem eru prentuð, verður að fella fyrst%snýjasta "
      "reikningsyfirlitið fyrir viðkomandi skuldunaut.",
      {"\n"}, 3006201);
  return false;
}

void _TTableARStatementHead::InternalDelete() {
  // Both values are read before anything is deleted, as the steps below depend on them: the id
  // finds the rows, the number recognises the ledger entries.
  const int32_t recordId = fObj->RecordId->AsInteger();
  const int32_t number = fObj->StatementNumber->AsInteger();
  _TTableARStatementLine lines(Database());
  _TTableARTrans entries(Database());
  _TTableARStatementHeadExtra extras(Database());
  lines.Open();
  entries.Open();
  extras.Open();
  RunInTransaction(Database(), [&] {
    entries.SetIndexNumber(_TTableARTrans::kByRecordId);
    lines.SetIndexNumber(_TTableARStatementLine::kByHeadIdSequenceNumber);
    lines.SetRange({Variant(recordId)}, {Variant(recordId)});
    // An entry deleted since still lets its line go; one shown since on a newer statement keeps
    // that statement's number.
    DeleteRange(lines, [&] {
      if (!entries.Findkey({Variant(lines.Obj().ARTransactionRecordId->AsInteger())})) return;
      // When statement 12 is deleted, an entry bearing 12 goes back to 0, while one bearing 15 is
      // left as it is.
      if (entries.Obj().StatementNumber->AsInteger() != number) return;
      entries.Edit();
      entries.Obj().StatementNumber->SetAsInteger(0);
      entries.Post();
    });
    extras.SetIndexNumber(_TTableARStatementHeadExtra::kByARSRHeadRecIdCurrencyCode);
    extras.SetRange({Variant(recordId)}, {Variant(recordId)});
    DeleteRange(extras, [] {});
    // The head itself goes last, inside the same transaction as its rows.
    TzvRecordTable::InternalDelete();
  });
}

// ---- lines and currency rows

_TTableARStatementLine::_TTableARStatementLine(TzvDatabase* d) : TzvRecordTable(d, kARStatementLineLayout) {
  // Names index 0, (HeadId, SequenceNumber), as the one used to number lines; it must follow if
  // the keys are reordered.
  SetSeqNumberIndexNumer(0);
}

void _TTableARStatementLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
}

_TTableARStatementHeadExtra::_TTableARStatementHeadExtra(TzvDatabase* d)
    : TzvRecordTable(d, kARStatementHeadExtraLayout) {}

}  // namespace zv

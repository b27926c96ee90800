/*
 * Keeps remittance journals (skilagreinar), open and posted: their table layouts, the values a new
 * head starts with, what a post or delete carries along, and the display columns worked out for a
 * row. Open and posted heads share field lists, keys and head code, and IsPostedTable picks the
 * difference at run time. A new open head takes its dates, reference and union before its fund
 * slots, because LoadFunds reads the union just set. Posts and deletes run in a transaction
 * together with the memos and, for a posted head, the ledger rows made from it. Lookups fill the
 * columns that are active, and for a posted head they search the customer ledger, settlements and
 * bank payments.
 */
#include "tables/or/or_tables.h"

#include "dataset/dataset.h"
#include "engine/db_error.h"
#include "engine/table_state.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/convert.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/company_services.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/payment_batches.h"
#include "tables/ge/number_series.h"
#include "tables/or/journal_services.h"
#include "tables/or/member_system.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/or/me_payment_heads.h"
#include "tables/or/me_tables.h"
#include "tables/or/or_fund_payments.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_settings.h"
#include "tables/system/public_lists.h"
#include "tables/system/event_log_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "tables/or/or_head_from_line.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kJournalHeadFields[] = {ZV_ORJOURNALHEAD_FIELDS(ZV_FIELD_DECL)};
// Both heads use this list. BatchId takes duplicates, so the table itself does not keep journal
// numbers unique. The key that starts with DateTo is the one the posted head ranges over to find a
// reversing journal; its column order must stay in step with the values given there.
constexpr TzvKeyDecl kJournalHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BatchId"}},
    {kdDuplicates | kdModifiable, {"JournalDate", "BatchId"}},
    {kdDuplicates | kdModifiable, {"Customer", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"DateFrom", "Customer"}},
    {kdDuplicates | kdModifiable, {"Status", "BatchId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {"OriginRecordID"}},
    {kdDuplicates | kdModifiable, {AltCollate("MembershipCompany"), "DateFrom"}},
    {kdDuplicates | kdModifiable, {"BookingDate", "BatchId"}},
    {kdDuplicates | kdModifiable, {"LinkBatchId"}},
    {kdDuplicates | kdModifiable, {"DovuzuId"}},
    {kdDuplicates | kdModifiable, {"DateTo", "Customer", "WorkplaceId", "MembershipCompany"}},
    {kdDuplicates | kdModifiable, {"Customer", "WorkplaceId", "MembershipCompany", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"ExportDate", "BatchId"}},
    {kdDuplicates | kdModifiable, {"JournalCreateType", "BatchId"}},
    {kdDuplicates | kdModifiable, {"BookingStatus", "BatchId"}},
    {kdDuplicates | kdModifiable, {AltCollate("CustomerName")}},
    {kdDuplicates | kdModifiable, {"StarfsmenntSendingStatus", "BatchId"}},
    {kdDuplicates | kdModifiable, {"Customer", "JournalDate"}},
};

constexpr TzvFieldDecl kJournalLineFields[] = {ZV_ORJOURNALLINE_FIELDS(ZV_FIELD_DECL)};
// HeadId with SequenceNumber is the one key here without duplicates: a head cannot hold two lines
// of the same number. InternalDeleteLines ranges on HeadId alone, which works because it is the
// key's first column.
constexpr TzvKeyDecl kJournalLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"LineId"}},
    {kdDuplicates | kdModifiable, {"HeadId", "Supporter"}},
    {kdDuplicates | kdModifiable, {"Supporter", "HeadId"}},
    {kdDuplicates | kdModifiable, {AltCollate("DovuzuMembershipCompany"), "HeadId"}},
    {kdDuplicates | kdModifiable, {"HeadId", "SubGroup1"}},
    {kdDuplicates | kdModifiable, {"HeadId", "SubGroup2"}},
    {kdDuplicates | kdModifiable, {"Supporter", "DateFrom"}},
};

}  // namespace

// Defines a table's layout together with its class record, so that the two cannot be paired
// wrongly. With constinit the layout is set before any run-time initialisation, so other globals
// may use it whatever their order.
#define ZV_OR_JOURNAL_LAYOUT(layout, stem, id, name, fields, keys, cls)                                   \
  constinit const TzvTableLayout layout{.PhysicalName = stem, .TableId = id, .DisplayName = name,       \
                                        .Fields = fields, .Keys = keys, .Folder = TzvDataFolder::Company, \
                                        .Class = &k##cls##Class};                                          \
  ZV_TABLE_CLASS(cls, kTzvTableClass);

// The open and posted tables are given the same field and key arrays: a column added to a list
// lands in both, and a journal's values fit either table.
ZV_OR_JOURNAL_LAYOUT(kORJournalHeadLayout, "ORJHEAD", IDTABLEORJOURNALHEAD, "Skilagreinar", kJournalHeadFields,
                     kJournalHeadKeys, _TTableORJournalHead)
ZV_OR_JOURNAL_LAYOUT(kORJournalLineLayout, "ORJLINE", IDTABLEORJOURNALLINE, "Skilagreinalínur", kJournalLineFields,
                     kJournalLineKeys, _TTableORJournalLine)
ZV_OR_JOURNAL_LAYOUT(kORPostedJournalHeadLayout, "ORPJHEAD", IDTABLEORPOSTEDJOURNALHEAD, "Bókaðar skilagreinar",
                     kJournalHeadFields, kJournalHeadKeys, _TTableORPostedJournalHead)
ZV_OR_JOURNAL_LAYOUT(kORPostedJournalLineLayout, "ORPJLINE", IDTABLEORPOSTEDJOURNALLINE,
                     "Bókaðar skilagreinalínur", kJournalLineFields, kJournalLineKeys, _TTableORPostedJournalLine)

#undef ZV_OR_JOURNAL_LAYOUT

_TTableORJournalHead::_TTableORJournalHead(TzvDatabase* database)
    : _TTableORJournalHead(database, kORJournalHeadLayout) {}
// The person views are built on this table here, and their membership columns are switched off
// before DoCreateCalcFields asks them to add columns. Switching them off later would come after
// the columns exist.
_TTableORJournalHead::_TTableORJournalHead(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout),
      fEmployer(std::make_unique<TCRMPerson>(*this)),
      fWorkplace(std::make_unique<TCRMPerson>(*this)) {
  // Employers and workplaces are no members: their views carry no membership columns.
  fEmployer->DoMemberExtra = false;
  fWorkplace->DoMemberExtra = false;
}

_TTableORJournalHead::~_TTableORJournalHead() {
  // The head does not own the line table linked to it, which may live longer. Unlinking keeps the
  // lines from pointing at a master that has been destroyed.
  if (fLines != nullptr) fLines->LinkMaster(nullptr);
}

namespace {

constexpr int32_t kAutomaticReference = 24706;  // "ORAUTOMATICINCREFERENCE"
constexpr int32_t kCurrentReference = 24731;    // "OR-CURRENTREFERENCE"
// The settings whose values are copied to Group1 and Group2 of a new head, open or posted.
constexpr int32_t kInputSubGroup1 = 24753, kInputSubGroup2 = 24754;
constexpr int32_t kOnlyOneMembershipCompany = 24756;  // "OR-ONLYONEMEMBERSHIPCOMPANY"
constexpr int32_t kBatchCounter = 39;           // "OR-CURRENTBATCHID"
// Both texts are stored as memos under the same table and record id; these numbers tell them
// apart. Lookup and post must use the same ones, or a text would be saved in one place and read
// from another.
constexpr int32_t kMemoMisc = 300, kErrorMisc = 500;
constexpr const char* kMemoText = "MemoText";
constexpr const char* kErrorText = "ErrorText";
constexpr const char* kMembershipCompanyName = "MembershipCompanyName";
constexpr const char* kOriginIdentifier = "OriginIdentifier";
constexpr const char* kSenderEmail = "SenderEmail";
constexpr const char* kGLJournalCode = "SGR";  // the GL journals made of remittance journals

}  // namespace

// An empty counter is started at "0", so that the advance has a number to step from. DoOnNewRecord
// calls this when a head is begun and not when it is posted, so a head that is then dropped can
// use up a reference.
std::string ORNextJournalReference(TzvDefaultDatabase& db) {
  if (db.GetGeCtrlString(kCurrentReference).empty()) db.SetGeCtrlString(kCurrentReference, "0");
  return AdvanceGeCtrlStringLocked(db, kCurrentReference, 12);
}

// Slots count from 1 and the field is found by its built name: index 2 gives FundId2. An index
// outside 1 to kFundSlots is reported as a range error on FundId1 before a name is looked up.
TzvField& _TTableORJournalHead::GetFundId(int index) {
  if (index < 1 || index > kFundSlots)
    DbError("Index \"%d\" out of range for field FundId", {index}, dberr::RangeError, fObj->FundId1);
  return *FieldByNameZv("FundId" + std::to_string(index));
}

// The heading in slot n belongs to the fund in slot n. Code that moves or clears one must do the
// same to the other, as ClearFunds and LoadFunds do.
TzvField& _TTableORJournalHead::GetFundHeadText(int index) {
  if (index < 1 || index > kFundSlots)
    DbError("Index \"%d\" out of range for field FundHeadText", {index}, dberr::RangeError, fObj->FundId1);
  return *FieldByNameZv("FundHeadText" + std::to_string(index));
}

void _TTableORJournalHead::ClearFunds() {
  for (int n = 1; n <= kFundSlots; ++n) {
    GetFundId(n).SetAsString("");
    GetFundHeadText(n).SetAsString("");
  }
}

// Finds the slot by code without regard to case, taking the first match. A code in no slot throws
// with the journal number in the text, so callers need not test for a "not found" value.
int _TTableORJournalHead::FundIndex(const std::string& fundCode) {
  for (int n = 1; n <= kFundSlots; ++n)
    if (StringMin(UppercaseString(_BOff_(GetFundId(n).AsString())), UppercaseString(_BOff_(fundCode))) == 0) return n;
  throw Exception(zvFormatString("Finn ekki sjóð %s í skilagreina %s",
                                 {fundCode, std::to_string(fObj->BatchId->AsInteger())}, 3039562));
}

// Fills the slots in up to three steps: the company's fixed funds from the settings, then, if so
// set, the fund list in their place, otherwise the fixed funds less those the union may not use. A
// null database empties the slots.
void _TTableORJournalHead::LoadFunds(TzvDatabase* database) {
  if (database == nullptr) {
    ClearFunds();
    return;
  }
  auto* db = dynamic_cast<TzvDefaultDatabase*>(database);
  // A database of another kind has no company settings to read here, and the slots stay as they
  // are.
  if (db == nullptr) return;
  const std::string membershipCompany = fObj->MembershipCompany->AsString();
  // A booking center's own funds say nothing about a journal whose union is not known yet, so the
  // slots are emptied instead of being filled from its settings.
  if (_BOff_(membershipCompany).empty() && CompanyIsBookingCenter(*db)) {
    ClearFunds();
    return;
  }
  for (int n = 1; n <= kFundSlots; ++n) {
    // Number and heading settings are read two apart, so slot n lies 2 * (n - 1) past the first:
    // slot 3 reads kOrFund1Number + 4 and kOrFund1Heading + 4.
    GetFundId(n).SetAsString(db->GetGeCtrlString(kOrFund1Number + 2 * (n - 1)));
    GetFundHeadText(n).SetAsString(db->GetGeCtrlString(kOrFund1Heading + 2 * (n - 1)));
  }
  // With this setting at 1 the fixed slots just filled are thrown away and the funds valid for the
  // union are put in, in code order and without gaps.
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(kOrUseMembershipCompanyInFunds) == 1) {
    ClearFunds();
    _TTableDoFund funds(db);
    funds.Open();
    funds.SetIndexNumber(_TTableDoFund::kByCode);
    // The fund list is read to its end before a fund is checked, so that the checks do not run in
    // the middle of a walk of the table.
    std::vector<std::pair<std::string, std::string>> all;
    for (funds.First(); !funds.Eof(); funds.Next())
      all.emplace_back(funds.Obj().FundCode->AsString(), funds.Obj().Name->AsString());
    int slot = 0;
    for (const auto& [code, name] : all) {
      // Valid funds beyond the last slot are left out, so in a long list the lowest codes are the
      // ones that show.
      if (slot == kFundSlots) break;
      if (!ORDoFundValidInJournal(*db, code, membershipCompany)) continue;
      ++slot;
      GetFundId(slot).SetAsString(code);
      GetFundHeadText(slot).SetAsString(name);
    }
    return;
  }
  // Without a union there is nothing to check the funds against, and the company's own set-up
  // stands.
  if (_BOff_(membershipCompany).empty()) return;
  // A fund the union may not use leaves its slot; the later ones move down.
  for (int n = kFundSlots; n >= 1; --n) {
    // Going from the last slot to the first means that what is moved down has been checked
    // already. With A, B and C in slots 1 to 3 and B refused, C moves to slot 2 and A is checked
    // next; going upwards, C would land in slot 2 as the walk went on to slot 3, and pass
    // unchecked.
    const std::string code = GetFundId(n).AsString();
    if (_BOff_(code).empty() || ORDoFundValidInJournal(*db, code, membershipCompany)) continue;
    for (int k = n; k < kFundSlots; ++k) {
      GetFundId(k).SetAsString(GetFundId(k + 1).AsString());
      GetFundHeadText(k).SetAsString(GetFundHeadText(k + 1).AsString());
    }
    // The last slot has no slot after it to copy from; left alone, a full set would show its last
    // fund twice.
    GetFundId(kFundSlots).SetAsString("");
    GetFundHeadText(kFundSlots).SetAsString("");
  }
}

// An id that gives no customer name is tried with NationName, so a payer who is not among the
// customers can still get a name. Empty when neither has one.
std::string _TTableORJournalHead::GetCustomerName() {
  const std::string customer = fObj->Customer->AsString();
  if (_BOff_(customer).empty()) return "";
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string name = CustomerName(db, customer);
  if (name.empty()) name = NationName(db, _BOff(customer));
  return name;
}

// MemoText and ErrorText are filled by DoOnLookupfields and written back by InternalPost when
// changed. The other columns added here are for display, and InternalPost does not save them.
void _TTableORJournalHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fEmployer->DoCreateCalcFields("", "");
  fWorkplace->DoCreateCalcFields("Workplace", zvFormatString("Vinnust.", {}, 3022770));
  AddLookupField(kMemoText, kMemoText, ftString, 2001, nullptr, false, 0, 0);
  AddLookupField(kErrorText, kErrorText, ftString, 2001, nullptr, false, 0, 0);
  AddLookupField(kMembershipCompanyName, zvFormatString("Nafn félags", {}, 3022771), ftString, 61, nullptr, false, 0,
                 0);
  AddLookupField(kOriginIdentifier, zvFormatString("Uppruni færslu", {}, 3024125), ftString, 61, nullptr, false, 0, 0);
  AddLookupField(kSenderEmail, zvFormatString("Netfang rafrænnar sendingar", {}, 3024126), ftString, 101, nullptr,
                 false, 0, 0);
}

void _TTableORJournalHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORJournalHeadObject& o = *fObj;
  if (!IsPostedTable) {
    const uint32_t today = MachineDate();
    o.JournalDate->SetAsInteger(static_cast<int32_t>(today));
    if (std::optional<ORJournalHeadValues> last = ORLastCreatedJournal(db)) {
      // DoFieldChange sets DateTo when DateFrom changes, so the start is written before the end.
      // The other way round, a copied period of two months could be cut to its first. The last
      // journal's period is taken as it is, not moved on a month.
      o.DateFrom->SetAsInteger(last->DateFrom);
      o.DateTo->SetAsInteger(last->DateTo);
    } else {
      // Without an earlier journal the period is the current month: on 10 February 2024 it runs
      // from 1 to 29 February.
      o.DateFrom->SetAsInteger(static_cast<int32_t>(FirstDayOfMonth(today)));
      o.DateTo->SetAsInteger(static_cast<int32_t>(LastDayOfMonth(today)));
    }
    if (db.GetGeCtrlNumber(kAutomaticReference) == 1) o.Reference->SetAsString(ORNextJournalReference(db));
    // A sub-company's journals are for its own union; a main company's only when it has one union.
    const TOrMemberSystemType type = OrMemberSystemType(db);
    const bool ownUnion = type == _mtSubCompany ||
                          ((type == _mtMainCompanyWithSubCompanies || type == _mtMainCompanyWithoutSubCompanies) &&
                           db.GetGeCtrlNumber(kOnlyOneMembershipCompany) == 1);
    // A union already on the record is kept, and when none is found for the company the field
    // stays empty.
    if (ownUnion && _BOff_(o.MembershipCompany->AsString()).empty()) {
      std::string membershipCompany;
      if (MembershipCompanyExistsForCompany(db, db.Company(), membershipCompany))
        o.MembershipCompany->SetAsString(membershipCompany);
    }
    // Must follow the union above: LoadFunds chooses by MembershipCompany, and called earlier it
    // would fill the slots as for a journal without one.
    LoadFunds(&db);
  } else if (!BatchIdPreset) {
    // A posted head takes its journal number from the counter as it is begun. A caller that brings
    // its own number sets BatchIdPreset first, and the counter is not touched.
    o.BatchId->SetAsInteger(GetNextGeNumbers(db, kBatchCounter));
  }
  o.Group1->SetAsString(db.GetGeCtrlString(kInputSubGroup1));
  o.Group2->SetAsString(db.GetGeCtrlString(kInputSubGroup2));
}

void _TTableORJournalHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (DoSkipLookupAndCalcFields) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (fEmployer->Active()) fEmployer->DoOnLookupfields(_cbCRMLTCustomers, fObj->Customer->AsString(), "");
  if (fWorkplace->Active())
    fWorkplace->DoOnLookupfields(_cbCRMLTWorkPlace, fObj->WorkplaceId->AsString(), fObj->Customer->AsString());
  const int32_t recordId = fObj->RecordId->AsInteger();
  for (auto [field, misc] : {std::pair{kMemoText, kMemoMisc}, std::pair{kErrorText, kErrorMisc}}) {
    TzvField* f = FieldByNameZv(field);
    if (!f->Active()) continue;
    // A head not yet posted has record id 0 and no stored memo, so it shows an empty text.
    f->SetAsString(recordId != 0 ? GetGeMemo(db, TableID(), recordId, misc, 0) : "");
    // InternalPost saves the memos whose field is marked modified. Without this reset, merely
    // showing a record would have its memos written again at the next post.
    f->SetModified(false);
  }
  if (TzvField* f = FieldByNameZv(kMembershipCompanyName); f->Active())
    f->SetAsString(MembershipCompanyName(db, fObj->MembershipCompany->AsString()));
  const int32_t originId = fObj->OriginRecordID->AsInteger();
  if (TzvField* f = FieldByNameZv(kOriginIdentifier); f->Active())
    f->SetAsString(originId != 0 ? ORSALOriginIdentifier(db, originId) : "");
  if (TzvField* f = FieldByNameZv(kSenderEmail); f->Active())
    f->SetAsString(originId != 0 ? ORSALSenderEmail(db, originId) : "");
}

namespace {

// The received remittance's head, the shared table standing on it; false when it is missing.
bool SeekXmlHead(TzvDefaultDatabase& db, int32_t originRecordId, TzvTable*& head) {
  // The table is shared, so other code may have moved it, and its place is tested before it is
  // trusted. When it still stands on the wanted row, the identifier, e-mail and hash of one
  // remittance cost a single search. After a false result the table is not on the wanted row, and
  // callers must not read from it.
  head = &db.SharedTable(&k_TTableIDBXMLHeadClass);
  if (head->Active() && !head->Eof() && head->FieldByNameZv("RecordId")->AsInteger() == originRecordId) return true;
  head->SetIndexNumber(_TTableIDBXMLHead::kByRecordId);
  return head->Findkey({Variant(originRecordId)});
}

}  // namespace

std::string ORSALOriginIdentifier(TzvDefaultDatabase& db, int32_t originRecordId) {
  TzvTable* head = nullptr;
  return SeekXmlHead(db, originRecordId, head) ? head->FieldByNameZv("OriginIdentifier")->AsString() : "";
}

std::string ORSALSenderEmail(TzvDefaultDatabase& db, int32_t originRecordId) {
  TzvTable* head = nullptr;
  return SeekXmlHead(db, originRecordId, head) ? head->FieldByNameZv("SenderEmail")->AsString() : "";
}

// Gives 0 both when the received remittance is missing and when its hash id is not a number;
// InternalDelete takes 0 as nothing to delete.
int32_t ORSALMd5HashID(TzvDefaultDatabase& db, int32_t originRecordId) {
  TzvTable* head = nullptr;
  if (!SeekXmlHead(db, originRecordId, head)) return 0;
  int32_t id = 0;
  return TryStrToInt(_BOff_(head->FieldByNameZv("OriginMd5HashID")->AsString()), id) ? id : 0;
}

void _TTableORJournalHead::EditFromLine() { EditHeadFromLine(*this, fPosting, fMasterInEditMode); }

void _TTableORJournalHead::PostFromLine() { PostHeadFromLine(*this, fPosting, fInLinePost, fMasterInEditMode); }

void _TTableORJournalHead::InternalDeleteLines() {
  const int32_t recordId = fObj->RecordId->AsInteger();
  std::unique_ptr<_TTableORJournalLine> own;
  _TTableORJournalLine* lines = fLines;
  if (lines == nullptr) {
    // The table must be of the head's own kind: record ids of open and posted heads are counted
    // separately, so the wrong one could lose the lines of another journal with the same id.
    own = IsPostedTable ? std::unique_ptr<_TTableORJournalLine>(std::make_unique<_TTableORPostedJournalLine>(Database()))
                        : std::make_unique<_TTableORJournalLine>(Database());
    own->Open();
    lines = own.get();
  }
  TzvTableState state(*lines);
  state.Index(_TTableORJournalLine::kByHeadIdSequenceNumber).Range({Variant(recordId)}, {Variant(recordId)});
  // There is no Next: a delete leaves the walk on the following line, and stepping as well would
  // pass over every second one.
  for (lines->First(); !lines->Eof();) lines->Delete();
}

void _TTableORJournalHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The journal is known by two numbers: memos and lines hang on RecordId, while the ledger rows
  // and the GL description carry BatchId. Both are read before the deletes begin.
  const int32_t recordId = fObj->RecordId->AsInteger(), batchId = fObj->BatchId->AsInteger();
  RunInTransaction(Database(), [&] {
    // The journal's row is held first: a line another user is adding takes it before its write
    // (LockHeadRowFromLine), so it is either committed now and taken below with the others, or
    // waits and meets the journal gone. Before, a line written between the walk of the lines and
    // the journal's delete was left naming a journal that was gone.
    if (!IsLocked()) UnLockWhenTransactionEnds(*this, LockWaitingOrRefuse(*this, lmS_WAIT_LOCK));
    DeleteGeMemo(db, TableID(), recordId, Database(), -1, -1);
    // The hash is reached through the received remittance's head by OriginRecordID. A caller that
    // wants it kept sets DoNotDeleteMD5Hash.
    if (!DoNotDeleteMD5Hash) {
      if (const int32_t hash = ORSALMd5HashID(db, fObj->OriginRecordID->AsInteger()); hash != 0) DeleteMD5Hash(db, hash);
    }
    if (IsPostedTable) {
      // The customer-ledger rows go through their table, so that balances and settlements follow.
      _TTableARTrans ledger(Database());
      ledger.Open();
      ledger.SetIndexNumber(_TTableARTrans::kByOriginHeadIdSequenceNumber);
      // Ledger rows name their origin by type and journal number, so the range covers the rows of
      // this journal whatever their sequence number.
      ledger.SetRange({Variant(_cbMEPayments), Variant(batchId)}, {Variant(_cbMEPayments), Variant(batchId)});
      for (ledger.First(); !ledger.Eof();) ledger.Delete();
      // The GL journal made of it (code "SGR", described by the journal number).
      _TTableGLPostedJournalHead gl(Database());
      gl.Open();
      gl.SetIndexNumber(_TTableGLJournalHead::kByCodeRecordId);
      gl.SetRange({Variant(std::string(kGLJournalCode))}, {Variant(std::string(kGLJournalCode))});
      // Among the journals of code "SGR" this text is the sole link to the right one: journal 1520
      // looks for "Skilagrein 1520". It has to equal the description on the GL journal exactly.
      const std::string description = zvFormatString("Skilagrein %s", {std::to_string(batchId)}, 3021762);
      for (gl.First(); !gl.Eof(); gl.Next()) {
        if (_BOff_(gl.FieldByNameZv("Description")->AsString()) != description) continue;
        // A kept GL journal keeps the remittance too: the delete stops and nothing is removed
        // (the handler has told the user why).
        if (OnDeleteGlJournal && !OnDeleteGlJournal(gl)) Abort();
        gl.Delete();
        break;
      }
    }
    // Comes before the head's own delete, because it reads RecordId from the current row to find
    // the lines.
    InternalDeleteLines();
    TzvRecordTable::InternalDelete();
  });
}

void _TTableORJournalHead::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  ORJournalHeadObject& o = *fObj;
  if (&field == o.DateFrom) {
    const int32_t from = o.DateFrom->AsInteger();
    // A start of 15 January 2024 gives an end of 31 January, and an empty start empties the end.
    // An end entered earlier is overwritten, so code that sets both dates must set DateTo last.
    o.DateTo->SetAsInteger(from != 0 ? static_cast<int32_t>(LastDayOfMonth(static_cast<uint32_t>(from))) : 0);
  } else if (&field == o.Customer && !o.CustomerName->ReadOnly()) {
    o.CustomerName->SetAsString(GetCustomerName());
  }
}

void _TTableORJournalHead::InternalPost() {
  TzvTableState posting;
  // fPosting is switched on for a post of the head itself, but not for one that comes from a line,
  // which fInLinePost marks.
  posting.Switch(fPosting, !fInLinePost);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORJournalHeadObject& o = *fObj;
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    bool changed = false;
    // A change in one of these values puts Status back to 0 and fetches the customer name again;
    // edits of other fields leave both alone. Old and new values are compared as text.
    for (TzvField* f : {o.DateFrom, o.DateTo, o.Customer, o.WorkplaceId, o.MembershipCompany, o.Reference, o.TotalAmount}) {
      const int n = FieldNumber(*f);
      // A field with no saved old value counts as changed, so in doubt the status is reset.
      changed = changed || n < 0 || n >= static_cast<int>(old.size()) ||
                old[static_cast<size_t>(n)].ToString() != f->AsVariant().ToString();
    }
    if (changed) {
      o.Status->SetAsInteger(0);
      if (!o.CustomerName->ReadOnly()) o.CustomerName->SetAsString(GetCustomerName());
    }
  }
  // The texts are taken before the base post. A lookup refills these fields and clears their
  // modified mark, so one running during the post would lose what the user typed.
  std::vector<std::pair<int32_t, std::string>> memos;
  for (auto [field, misc] : {std::pair{kMemoText, kMemoMisc}, std::pair{kErrorText, kErrorMisc}})
    if (TzvField* f = FieldByNameZv(field); f->Active() && f->Modified()) memos.emplace_back(misc, f->AsString());
  RunInTransaction(Database(), [&] {
    // RecordId is an automatic number that a new head gets in this post, so the memos, which are
    // stored under it, have to come after.
    TzvRecordTable::InternalPost();
    for (const auto& [misc, text] : memos)
      InsertUpdateGeMemo(db, TableID(), fObj->RecordId->AsInteger(), misc, 0, text, 0, Database());
  });
}

void _TTableORJournalHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The memos are lookup columns; this makes an edit of a memo alone count as a change of the
  // record, so that the post which saves it takes place.
  for (const char* f : {kMemoText, kErrorText}) FieldByNameZv(f)->RecordModifiedOnChange = true;
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
  fObj->WorkplaceId->StringRJust = true;
  fObj->WorkplaceId->Viewid = IDTABLEARWORKPLACE;
  fObj->DoNotCheckFundRate->SetVisible(false);
  fEmployer->DoCreateFields();
  fWorkplace->DoCreateFields();
}

_TTableORPostedJournalHead::_TTableORPostedJournalHead(TzvDatabase* database)
    : TzvPostedTable(database, kORPostedJournalHeadLayout) {
  // Read by the shared head code: a new record then takes a journal number, a delete also clears
  // the ledgers, and the lines come from the posted table.
  IsPostedTable = true;
}

_TTableORPostedJournalHead::~_TTableORPostedJournalHead() = default;

namespace {

constexpr int32_t kClaimJournal = 5;  // a journal whose Reference is a customer-ledger claim number

struct PostedColumn {
  const char* Name;
  const char* Label;
  int32_t TextId;
  TFieldType Type;
  int Size;
  int ComboKey;
};
// DoCreateCalcFields adds a column for each row, and DoOnLookupfields finds them by Name, so a
// name changed here must be changed there as well.
constexpr PostedColumn kPostedColumns[] = {
    {"SettleStatus", "Staða jöfnunar", 3022778, ftInteger, 4, 26},
    {"ClaimStatus", "Kröfustaða", 3018326, ftInteger, 4, 45},
    {"LastPaymentDate", "Jöfnunardags.", 3025723, ftDate, 4, 0},
    {"Voucher", "Fylgiskjal", 3025660, ftString, 11, 0},
    {"PaidToUnion", "Greitt til stéttaf.", 3032059, ftDate, 4, 0},
    {"CreditJournal", "Bakfærsluskilagr.", 3032172, ftInteger, 4, 0},
};

}  // namespace

void _TTableORPostedJournalHead::DoCreateCalcFields() {
  _TTableORJournalHead::DoCreateCalcFields();
  for (const PostedColumn& c : kPostedColumns)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextId), c.Type, c.Size, nullptr, false, c.ComboKey, 0);
}

// Returns true when a ledger row was found, but the settle status can be set without one. A status
// of -1 means not known, and the date stays 0 unless the row is fully settled. The row's voucher
// is left in fLedgerVoucher for DoOnLookupfields.
bool _TTableORPostedJournalHead::FindSettleClaimLastPaymentStatus(int32_t& settleStatus, int32_t& claimStatus,
                                                                  int32_t& lastPaymentDate) {
  settleStatus = claimStatus = -1;
  lastPaymentDate = 0;
  fLedgerVoucher.clear();
  ORJournalHeadObject& o = *fObj;
  // A journal marked DovuzuPayed counts as fully settled without a look at the ledger, so it has
  // no claim status or payment date here.
  if (o.DovuzuPayed->AsBoolean()) {
    settleStatus = _cbFullySettled;
    return false;
  }
  _TTableARTrans ledger(Database());
  ledger.Open();
  bool found = false;
  if (o.JournalCreateType->AsInteger() == kClaimJournal) {
    int32_t claim = 0;
    // A reference that is no number, or 0, names no claim to follow, and the journal counts as
    // settled.
    if (!TryStrToInt(_BOff_(o.Reference->AsString()), claim) || claim == 0) {
      settleStatus = _cbFullySettled;
      return false;
    }
    ledger.SetIndexNumber(_TTableARTrans::kByOriginHeadIdSequenceNumber);
    // The claim number alone is not enough: the row must also belong to the journal's customer,
    // otherwise the slower search below is tried.
    found = ledger.Findkey({Variant(_cbMEPayments), Variant(claim), Variant(0)}) &&
            StringMin(_BOff(ledger.Obj().Customer->AsString()), _BOff(o.Customer->AsString())) == 0;
    if (!found) {
      // Second try for a claim: the ledger rows of the same date, customer and origin, of which
      // the first with the same reference and amount is taken. If this fails too, the settle
      // status stays -1.
      ledger.SetIndexNumber(_TTableARTrans::kByJournalDateCustomerOrigin);
      const Variant date(o.JournalDate->AsInteger()), customer(o.Customer->AsString()), origin(_cbMEPayments);
      ledger.SetRange({date, customer, origin}, {date, customer, origin});
      // The walk stops on the row found: the last row of the range is no step past another one.
      for (ledger.First(); !ledger.Eof(); ledger.Next()) {
        found = StringMin(ledger.Obj().Reference->AsString(), o.Reference->AsString()) == 0 &&
                IsZero(ledger.Obj().CurAmount->AsFloat() - o.TotalAmount->AsFloat());
        if (found) break;
      }
    }
  } else {
    ledger.SetIndexNumber(_TTableARTrans::kByOriginHeadIdSequenceNumber);
    found = ledger.Findkey({Variant(_cbMEPayments), Variant(o.BatchId->AsInteger()), Variant(0)});
    // Unlike a claim, an ordinary journal without a ledger row has nothing outstanding there and
    // shows as fully settled.
    if (!found) settleStatus = _cbFullySettled;
  }
  if (!found) return false;
  settleStatus = ledger.Obj().SettledType->AsInteger();
  claimStatus = ledger.Obj().ClaimStatus->AsInteger();
  fLedgerVoucher = ledger.Obj().Voucher->AsString();
  if (settleStatus == _cbFullySettled)
    lastPaymentDate = FindLastPaymentDateFromSettleId(ledger.Obj().RecordId->AsInteger(),
                                                      ledger.Obj().SettledId->AsInteger(), ledger.Obj().CurAmount->AsFloat());
  return true;
}

// Finds the settlement row with the latest JournalDate but returns the day that row was created.
// For an amount of 1000 settled by 400 on 5 March and 600 on 20 March, with a row of -50 on 25
// March, the -50 is passed over for its sign and the creation day of the 600 is returned. Of rows
// with equal dates the first one met counts; 0 when none fits.
int32_t _TTableORPostedJournalHead::FindLastPaymentDateFromSettleId(int32_t transRecordId, int32_t settledId,
                                                                    double amount) {
  _TTableARSettled settled(Database());
  settled.Open();
  settled.SetIndexNumber(_TTableARSettled::kBySettlementId);
  settled.SetRange({Variant(settledId)}, {Variant(settledId)});
  int32_t latestJournalDate = 0, result = 0;
  for (settled.First(); !settled.Eof(); settled.Next()) {
    // The settlement also holds rows that link to the transaction itself; these are not payments
    // of it.
    if (settled.FieldByNameZv("LinkToRecordId")->AsInteger() == transRecordId) continue;
    const int32_t journalDate = settled.FieldByNameZv("JournalDate")->AsInteger();
    const double paid = settled.FieldByNameZv("SettlementCurAmount")->AsFloat();
    if (journalDate <= latestJournalDate || (paid < 0) != (amount < 0)) continue;
    latestJournalDate = journalDate;
    result = static_cast<int32_t>(DateToPervasiveDate(settled.FieldByNameZv("RecordCreated")->AsFloat()));
  }
  return result;
}

void _TTableORPostedJournalHead::DoOnLookupfields() {
  _TTableORJournalHead::DoOnLookupfields();
  if (DoSkipLookupAndCalcFields) return;
  ORJournalHeadObject& o = *fObj;
  TzvField* settle = FieldByNameZv("SettleStatus");
  TzvField* claim = FieldByNameZv("ClaimStatus");
  TzvField* lastPayment = FieldByNameZv("LastPaymentDate");
  TzvField* voucher = FieldByNameZv("Voucher");
  bool found = false;
  // One search yields all three values, so when one column is active the three are filled
  // together.
  if (settle->Active() || claim->Active() || lastPayment->Active()) {
    int32_t s = -1, c = -1, date = 0;
    found = FindSettleClaimLastPaymentStatus(s, c, date);
    settle->SetAsInteger(s);
    claim->SetAsInteger(c);
    lastPayment->SetAsInteger(date);
  }
  if (voucher->Active()) {
    // Reached when the search found nothing or was not made. The voucher is then looked up by the
    // journal number, for a claim journal too.
    if (!found) {
      _TTableARTrans ledger(Database());
      ledger.Open();
      ledger.SetIndexNumber(_TTableARTrans::kByOriginHeadIdSequenceNumber);
      fLedgerVoucher = ledger.Findkey({Variant(_cbMEPayments), Variant(o.BatchId->AsInteger()), Variant(0)})
                           ? ledger.Obj().Voucher->AsString()
                           : "";
    }
    voucher->SetAsString(fLedgerVoucher);
  }
  if (TzvField* paid = FieldByNameZv("PaidToUnion"); paid->Active()) paid->SetAsInteger(FindPaidToUnion());
  TzvField* credit = FieldByNameZv("CreditJournal");
  if (credit->Active()) {
    credit->SetAsInteger(0);
    // A total of zero would match any other zero journal of the same period, so such a journal
    // gets no counterpart.
    if (NotZero(o.TotalAmount->AsFloat())) {
      _TTableORPostedJournalHead others(Database());
      // This table is of the same class, so its own lookups would open yet another one for each
      // row walked. Switching them off stops that chain.
      others.DoSkipLookupAndCalcFields = true;
      others.Open();
      others.SetIndexNumber(kByPeriodEnd);
      const std::vector<Variant> key{Variant(o.DateTo->AsInteger()), Variant(o.Customer->AsString()),
                                     Variant(o.WorkplaceId->AsString()), Variant(o.MembershipCompany->AsString())};
      others.SetRange(key, key);
      others.First();
      auto& x = others.Obj();
      for (; !others.Eof(); others.Next()) {
        if (x.DateTo->AsInteger() != o.DateTo->AsInteger() ||
            StringMin(x.Customer->AsString(), o.Customer->AsString()) != 0 ||
            StringMin(x.WorkplaceId->AsString(), o.WorkplaceId->AsString()) != 0 ||
            StringMin(x.MembershipCompany->AsString(), o.MembershipCompany->AsString()) != 0)
          break;
        // The key holds the period's end, so the start is compared here. Journal 120 of 50,000 and
        // journal 131 of -50,000 for the same period show each other's number. The walk goes on
        // after a match, so with several the last one is shown.
        if (x.DateFrom->AsInteger() == o.DateFrom->AsInteger() && x.BatchId->AsInteger() != o.BatchId->AsInteger() &&
            IsZero(x.TotalAmount->AsFloat() + o.TotalAmount->AsFloat()))
          credit->SetAsInteger(x.BatchId->AsInteger());
      }
    }
  }
}
int32_t _TTableORPostedJournalHead::FindPaidToUnion() {
  ORJournalHeadObject& o = *fObj;
  if (o.JournalCreateType->AsInteger() == kClaimJournal) {
    // The member-payment journal the claim was made from, by its number, and the day its transfer
    // went out. The number's key takes duplicates: a number two journals carry names neither, and
    // shows no date rather than another journal's.
    try {
      int32_t number = 0;
      if (!TryStrToInt(_BOff_(o.Reference->AsString()), number)) return 0;
      _TTableMEPostedPaymentHead payments(Database());
      payments.Open();
      payments.SetIndexNumber(_TTableMEPaymentHead::kByJournalFixedSeqNumber);
      if (!payments.Findkey({Variant(number)})) return 0;
      // Read before the step below, which moves the table off the row found.
      const int32_t head = payments.Obj().RecordId->AsInteger();
      payments.Next();
      // Equal numbers lie side by side in the index, so one step is enough to see whether the
      // number is shared.
      if (!payments.Eof() && payments.Obj().JournalFixedSeqNumber->AsInteger() == number) return 0;
      _TTableBATransSetup transfers(Database());
      transfers.Open();
      transfers.SetIndexNumber(_TTableBATransSetup::kByPaymentHeadRecordIdRecordPaid);
      if (!transfers.Findkey({Variant(head)})) return 0;
      return transfers.Obj().ActualPaymentDate->AsInteger();
    } catch (const std::exception&) {
      return 0;  // a display value: what cannot be read shows no date
    }
  }
  // The bank transaction paying the journal, and the payment line it went out on.
  const int32_t batchId = o.BatchId->AsInteger();
  // The three tables are opened at the first row that needs them and kept, since this runs again
  // for each journal shown.
  if (!fBankTransLinks) {
    fBankTransLinks = std::make_unique<_TTableORJournalBankTransLink>(Database());
    fBankTransLinks->Open();
    fPaymentLineLinks = std::make_unique<_TTableGePaymentBatchLineLink>(Database());
    fPaymentLineLinks->Open();
    fPaymentLines = std::make_unique<_TTableGePaymentBatchLine>(Database());
    fPaymentLines->Open();
  }
  _TTableORJournalBankTransLink& links = *fBankTransLinks;
  links.SetIndexNumber(_TTableORJournalBankTransLink::kByJournal);
  links.FindNearest({Variant(batchId)}, true);
  // FindNearest can stop on a later journal when this one has no link: a search for 120 may land
  // on 125. The number is therefore compared before the row is used.
  if (links.Eof() || links.Obj().JournalBatchID->AsInteger() != batchId) return 0;
  const int32_t bankTrans = links.Obj().BankTransRecordId->AsInteger();
  _TTableGePaymentBatchLineLink& lineLinks = *fPaymentLineLinks;
  lineLinks.SetIndexNumber(_TTableGePaymentBatchLineLink::kByBatchTypeSourceID);
  _TTableGePaymentBatchLine& lines = *fPaymentLines;
  bool found = false;
  // The payment line is found through the link table if the bank transaction is there, otherwise
  // through the LinkID on the line itself. Without either, the date is 0 and the column stays
  // empty.
  if (lineLinks.Findkey({Variant(0), Variant(bankTrans)})) {
    lines.SetIndexNumber(_TTableGePaymentBatchLine::kByLineId);
    found = lines.Findkey({Variant(lineLinks.Obj().PaymentBatchLineID->AsInteger())});
  } else {
    lines.SetIndexNumber(_TTableGePaymentBatchLine::kByLinkIDHeadId);
    lines.FindNearest({Variant(bankTrans)}, true);
    found = !lines.Eof() && lines.Obj().LinkID->AsInteger() == bankTrans;
  }
  return found ? lines.Obj().PaymentDate->AsInteger() : 0;
}

_TTableORPostedJournalLine::_TTableORPostedJournalLine(TzvDatabase* database)
    : TzvPostedTable(database, kORPostedJournalLineLayout) {
  IsPostedTable = true;
}

}  // namespace zv

#include "tables/or/or_tables.h"

#include "engine/db_error.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/or/journal_services.h"
#include "tables/or/member_system.h"
#include "tables/or/or_funds.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kJournalHeadFields[] = {ZV_ORJOURNALHEAD_FIELDS(ZV_FIELD_DECL)};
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

#define ZV_OR_JOURNAL_LAYOUT(layout, stem, id, name, fields, keys, cls)                                   \
  constinit const TzvTableLayout layout{.PhysicalName = stem, .TableId = id, .DisplayName = name,       \
                                        .Fields = fields, .Keys = keys, .Folder = TzvDataFolder::Company, \
                                        .Class = &k##cls##Class};                                          \
  ZV_TABLE_CLASS(cls, kTzvTableClass);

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
    : TzvRecordTable(database, kORJournalHeadLayout) {}
_TTableORJournalHead::_TTableORJournalHead(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}

namespace {

constexpr int32_t kFirstFundNumber = 24704;     // "OR-FUND1NUMBER", headings at the odd numbers after
constexpr int32_t kMembershipCompanyFunds = 25917;  // "OR-USEMEMBERSHIPCOMPANYINFUNDS"
constexpr int32_t kAutomaticReference = 24706;  // "ORAUTOMATICINCREFERENCE"
constexpr int32_t kCurrentReference = 24731;    // "OR-CURRENTREFERENCE"
constexpr int32_t kInputSubGroup1 = 24753, kInputSubGroup2 = 24754;
constexpr int32_t kBatchCounter = 39;           // "OR-CURRENTBATCHID"
constexpr int32_t kMemoMisc = 300, kErrorMisc = 500;
constexpr const char* kMemoText = "MemoText";
constexpr const char* kErrorText = "ErrorText";
constexpr const char* kMembershipCompanyName = "MembershipCompanyName";

}  // namespace

std::string ORNextJournalReference(TzvDefaultDatabase& db) {
  if (db.GetGeCtrlString(kCurrentReference).empty()) db.SetGeCtrlString(kCurrentReference, "0");
  return AdvanceGeCtrlStringLocked(db, kCurrentReference, 12);
}

TzvField& _TTableORJournalHead::GetFundId(int index) {
  if (index < 1 || index > kFundSlots)
    DbError("Index \"%d\" out of range for field FundId", {index}, dberr::RangeError, fObj->FundId1);
  return *FieldByNameZv("FundId" + std::to_string(index));
}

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

int _TTableORJournalHead::FundIndex(const std::string& fundCode) {
  for (int n = 1; n <= kFundSlots; ++n)
    if (StringMin(UppercaseString(_BOff_(GetFundId(n).AsString())), UppercaseString(_BOff_(fundCode))) == 0) return n;
  throw Exception(zvFormatString("Finn ekki sjóð %s í skilagreina %s",
                                 {fundCode, std::to_string(fObj->BatchId->AsInteger())}, 3039562));
}

void _TTableORJournalHead::LoadFunds(TzvDatabase* database) {
  if (database == nullptr) {
    ClearFunds();
    return;
  }
  auto* db = dynamic_cast<TzvDefaultDatabase*>(database);
  if (db == nullptr) return;
  const std::string membershipCompany = fObj->MembershipCompany->AsString();
  if (_BOff_(membershipCompany).empty() && CompanyIsBookingCenter(*db)) {
    ClearFunds();
    return;
  }
  for (int n = 1; n <= kFundSlots; ++n) {
    GetFundId(n).SetAsString(db->GetGeCtrlString(kFirstFundNumber + 2 * (n - 1)));
    GetFundHeadText(n).SetAsString(db->GetGeCtrlString(kFirstFundNumber + 1 + 2 * (n - 1)));
  }
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(kMembershipCompanyFunds) == 1) {
    ClearFunds();
    _TTableDoFund funds(db);
    funds.Open();
    funds.SetIndexNumber(1);
    std::vector<std::pair<std::string, std::string>> all;
    for (funds.First(); !funds.Eof(); funds.Next())
      all.emplace_back(funds.Obj().FundCode->AsString(), funds.Obj().Name->AsString());
    int slot = 0;
    for (const auto& [code, name] : all) {
      if (slot == kFundSlots) break;
      if (!ORDoFundValidInJournal(*db, code, membershipCompany)) continue;
      ++slot;
      GetFundId(slot).SetAsString(code);
      GetFundHeadText(slot).SetAsString(name);
    }
    return;
  }
  if (_BOff_(membershipCompany).empty()) return;
  // A fund the union may not use leaves its slot; the later ones move down.
  for (int n = kFundSlots; n >= 1; --n) {
    const std::string code = GetFundId(n).AsString();
    if (_BOff_(code).empty() || ORDoFundValidInJournal(*db, code, membershipCompany)) continue;
    for (int k = n; k < kFundSlots; ++k) {
      GetFundId(k).SetAsString(GetFundId(k + 1).AsString());
      GetFundHeadText(k).SetAsString(GetFundHeadText(k + 1).AsString());
    }
    GetFundId(kFundSlots).SetAsString("");
    GetFundHeadText(kFundSlots).SetAsString("");
  }
}

std::string _TTableORJournalHead::GetCustomerName() {
  const std::string customer = fObj->Customer->AsString();
  if (_BOff_(customer).empty()) return "";
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string name = CustomerName(db, customer);
  if (name.empty()) name = NationName(db, _BOff(customer));
  return name;
}

void _TTableORJournalHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField(kMemoText, kMemoText, ftString, 2001, nullptr, false, 0, 0);
  AddLookupField(kErrorText, kErrorText, ftString, 2001, nullptr, false, 0, 0);
  AddLookupField(kMembershipCompanyName, zvFormatString("Nafn félags", {}, 3022771), ftString, 61, nullptr, false, 0,
                 0);
}

void _TTableORJournalHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORJournalHeadObject& o = *fObj;
  if (!IsPostedTable) {
    const uint32_t today = MachineDate();
    o.JournalDate->SetAsInteger(static_cast<int32_t>(today));
    if (std::optional<ORJournalHeadValues> last = ORLastCreatedJournal(db)) {
      o.DateFrom->SetAsInteger(last->DateFrom);
      o.DateTo->SetAsInteger(last->DateTo);
    } else {
      o.DateFrom->SetAsInteger(static_cast<int32_t>(FirstDayOfMonth(today)));
      o.DateTo->SetAsInteger(static_cast<int32_t>(LastDayOfMonth(today)));
    }
    if (db.GetGeCtrlNumber(kAutomaticReference) == 1) o.Reference->SetAsString(ORNextJournalReference(db));
    LoadFunds(&db);
  } else if (!BatchIdPreset) {
    o.BatchId->SetAsInteger(GetNextGeNumbers(db, kBatchCounter));
  }
  o.Group1->SetAsString(db.GetGeCtrlString(kInputSubGroup1));
  o.Group2->SetAsString(db.GetGeCtrlString(kInputSubGroup2));
}

void _TTableORJournalHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = fObj->RecordId->AsInteger();
  for (auto [field, misc] : {std::pair{kMemoText, kMemoMisc}, std::pair{kErrorText, kErrorMisc}}) {
    TzvField* f = FieldByNameZv(field);
    if (!f->Active()) continue;
    f->SetAsString(recordId != 0 ? GetGeMemo(db, TableID(), recordId, misc, 0) : "");
    f->SetModified(false);
  }
  if (TzvField* f = FieldByNameZv(kMembershipCompanyName); f->Active())
    f->SetAsString(MembershipCompanyName(db, fObj->MembershipCompany->AsString()));
}

void _TTableORJournalHead::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  ORJournalHeadObject& o = *fObj;
  if (&field == o.DateFrom) {
    const int32_t from = o.DateFrom->AsInteger();
    o.DateTo->SetAsInteger(from != 0 ? static_cast<int32_t>(LastDayOfMonth(static_cast<uint32_t>(from))) : 0);
  } else if (&field == o.Customer && !o.CustomerName->ReadOnly()) {
    o.CustomerName->SetAsString(GetCustomerName());
  }
}

void _TTableORJournalHead::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORJournalHeadObject& o = *fObj;
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    bool changed = false;
    for (TzvField* f : {o.DateFrom, o.DateTo, o.Customer, o.WorkplaceId, o.MembershipCompany, o.Reference, o.TotalAmount}) {
      const int n = FieldNumber(*f);
      changed = changed || n < 0 || n >= static_cast<int>(old.size()) ||
                old[static_cast<size_t>(n)].ToString() != f->AsVariant().ToString();
    }
    if (changed) {
      o.Status->SetAsInteger(0);
      if (!o.CustomerName->ReadOnly()) o.CustomerName->SetAsString(GetCustomerName());
    }
  }
  std::vector<std::pair<int32_t, std::string>> memos;
  for (auto [field, misc] : {std::pair{kMemoText, kMemoMisc}, std::pair{kErrorText, kErrorMisc}})
    if (TzvField* f = FieldByNameZv(field); f->Active() && f->Modified()) memos.emplace_back(misc, f->AsString());
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    for (const auto& [misc, text] : memos)
      InsertUpdateGeMemo(db, TableID(), fObj->RecordId->AsInteger(), misc, 0, text, 0, Database());
  });
}

void _TTableORJournalHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  for (const char* f : {kMemoText, kErrorText}) FieldByNameZv(f)->RecordModifiedOnChange = true;
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
  fObj->WorkplaceId->StringRJust = true;
  fObj->WorkplaceId->Viewid = IDTABLEARWORKPLACE;
  fObj->DoNotCheckFundRate->SetVisible(false);
}

_TTableORJournalLine::_TTableORJournalLine(TzvDatabase* database)
    : _TTableORJournalLine(database, kORJournalLineLayout) {}
_TTableORJournalLine::_TTableORJournalLine(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {
  SetSeqNumberIndexNumer(0);
}

void _TTableORJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Supporter->StringRJust = true;
  fObj->Supporter->Viewid = IDTABLEORMEMBER;
}

_TTableORPostedJournalHead::_TTableORPostedJournalHead(TzvDatabase* database)
    : TzvPostedTable(database, kORPostedJournalHeadLayout) {
  IsPostedTable = true;
}
_TTableORPostedJournalLine::_TTableORPostedJournalLine(TzvDatabase* database)
    : TzvPostedTable(database, kORPostedJournalLineLayout) {
  IsPostedTable = true;
}

}  // namespace zv

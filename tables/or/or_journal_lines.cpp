// The remittance journal lines: the checks of an open journal's line and what writing a posted
// journal's line teaches the member register.
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/db_error.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/identity_numbers.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/or/journal_services.h"
#include "tables/or/member_logs.h"
#include "tables/or/member_system.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_journal_side_tables.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_head_from_line.h"
#include "tables/or/or_ports.h"
#include "tables/or/or_settings.h"
#include "tables/or/or_tables.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Compared with the head's JournalCreateType. The value 0 turns on the duplicate-member and
// empty-amount checks in Validate; 3 makes posting log the member under the line's own union.
constexpr int32_t kTypedInJournal = 0, kSubCompanyJournal = 3;
constexpr int32_t kAllowSameMemberTwice = 24873;    // "OR-ALLOWSAMEMEMBERTWICEONJOUNRAL"
constexpr int32_t kWarnOutsideUnionGroup = 24743;   // "OR-WARNINGIFMEMBERNOTINMEMBERSHIPGROUP"
constexpr int32_t kActiveMinAmount = 24753;         // "OR-ACTIVEMINAMOUNT"
constexpr int32_t kMinAmountComparesTo = 24754;     // "OR-MINAMOUNTCOMPARESTO"
// The memo is read in DoOnLookupfields and written in InternalPost under this page number, so both
// must keep using the same one or a saved text is no longer found.
constexpr int32_t kORJournalLinesLineMemoPage = 101;
constexpr const char* kORJournalLinesMemoText = "MemoText";
constexpr const char* kLineTotal = "LineTotal";
constexpr const char* kJournalBatchID = "JournalBatchID";
constexpr const char* kMembershipCompany = "MembershipCompany";
constexpr const char* kORJournalLinesMembershipCompanyName = "MembershipCompanyName";
constexpr const char* kHeadSettledStatus = "HeadSettledStatus";
constexpr const char* kSettleStatus = "SettleStatus";
constexpr int kViewFundSlots = 10;
// Open and posted lines draw from this one series, so a LineId does not clash between the two
// tables when memos or log rows are looked up by it.
constexpr const char* kJournalLineIdSeries = "ORJLINEID";

// The head values a line shows: its column, the head field it copies, the kind and size.
struct ORJournalLinesHeadColumn {
  // DoCreateCalcFields makes a column from each row and DoOnLookupfields copies HeadField into it
  // as a variant, so a new row here needs no other code, but its type and size must suit the head
  // field.
  const char* Name;
  const char* HeadField;
  TFieldType Type;
  int Size;
};
constexpr ORJournalLinesHeadColumn kORJournalLinesHeadColumns[] = {
    {"HeadDateFrom", "DateFrom", ftDate, 4},          {"HeadDateTo", "DateTo", ftDate, 4},
    {"HeadCustomer", "Customer", ftString, 13},       {"HeadCustomerName", "CustomerName", ftString, 31},
    {"HeadBookingDate", "BookingDate", ftDate, 4},    {"HeadBookingStatus", "BookingStatus", ftInteger, 4},
    {"HeadBatchID", "BatchId", ftInteger, 4},         {"HeadWorkPlaceID", "WorkplaceId", ftString, 13},
    {"HeadReferance", "Reference", ftString, 13},     {"DovuzuPayed", "DovuzuPayed", ftBoolean, 1},
    {"DovuzuId", "DovuzuId", ftString, 27},
};

// The underscore matters: "Fund_3" is the third calculated view column, while "Fund3Amount" is the
// stored amount of the journal's third fund slot.
std::string ViewFundName(int n) { return "Fund_" + std::to_string(n); }

bool Blank(const std::string& s) { return _BOff_(s).empty(); }

}  // namespace

_TTableORJournalLine::_TTableORJournalLine(TzvDatabase* database)
    : _TTableORJournalLine(database, kORJournalLineLayout) {}
// Taking the layout from outside lets SameMemberText open a second table on the same layout as
// this one.
_TTableORJournalLine::_TTableORJournalLine(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout), fMember(std::make_unique<TCRMPerson>(*this)) {
  SetSeqNumberIndexNumer(0);
}

// The linked head holds a scroll handler that captures this object, so it is unhooked and the
// earlier handler put back. The head must therefore still be alive when a linked line table is
// destroyed.
_TTableORJournalLine::~_TTableORJournalLine() {
  if (fHead != nullptr) {
    fHead->LinkLineDetail(nullptr);
    fHead->InternalAfterScroll = fHeadAfterScroll;
  }
}

// The Head..., Fund_n and union columns named here are added by DoCreateCalcFields, so they must
// exist once the base call returns; a column dropped there must be dropped here too.
void _TTableORJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Supporter->StringRJust = true;
  fObj->Supporter->Viewid = IDTABLEORMEMBER;
  fObj->DovuzuMembershipCompany->Viewid = IDTABLEMEMBERSHIPCOMPANY;
  fObj->SubGroup1->Viewid = fObj->SubGroup2->Viewid = IDTABLEORGROUPLINE;
  // The memo is not part of the stored row. Changing it alone has to mark the record as modified,
  // so that the post runs in which InternalPost saves the text.
  FieldByNameZv(kORJournalLinesMemoText)->RecordModifiedOnChange = true;
  TzvField* customer = FieldByNameZv("HeadCustomer");
  customer->StringRJust = true;
  customer->Viewid = IDTABLEARCUSTOMERS;
  FieldByNameZv(kMembershipCompany)->Viewid = IDTABLEMEMBERSHIPCOMPANY;
  // The cast gives null when the table sits on another kind of database; the decimals and the fund
  // headings, which need its settings, are then left out.
  auto* db = dynamic_cast<TzvDefaultDatabase*>(Database());
  for (int n = 1; n <= kViewFundSlots; ++n) {
    TzvField* f = FieldByNameZv(ViewFundName(n));
    f->Tag = n;
    f->Viewid = IDTABLEDOFUNDS;
    if (db != nullptr) SetAmountDecimals(*db, f, false);
  }
  // A posted line's amount columns carry the headings of the settings' fund columns.
  if (IsPostedTable && db != nullptr)
    for (int n = 1; n <= _TTableORJournalHead::kFundSlots; ++n) {
      // The heading settings lie two keys apart: slot 1 reads kOrFund1Heading itself, slot 2 the
      // key 2 higher and slot 3 the key 4 higher. A blank heading shows as "-".
      const std::string heading = db->GetGeCtrlString(kOrFund1Heading + 2 * (n - 1));
      GetFunds(n).SetDisplayLabel(Blank(heading) ? "-" : heading);
    }
  fMember->DoCreateFields();
}

void _TTableORJournalLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField(kLineTotal, zvFormatString("Samtals", {}, 3022773), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField(kJournalBatchID, zvFormatString("Skilagrein", {}, 3022772), ftInteger, 4, nullptr, false, 0, 0);
  // As wide as the unions' numbers the head and line keep (a narrower column cut them short).
  AddLookupField(kMembershipCompany, zvFormatString("Aðildarfélag", {}, 3023024), ftString, 21, nullptr, false, 0, 0);
  AddLookupField(kORJournalLinesMembershipCompanyName, zvFormatString("Nafn aðildarfélags", {}, 3023025), ftString, 61, nullptr,
                 false, 0, 0);
  AddLookupField(kORJournalLinesMemoText, kORJournalLinesMemoText, ftString, 2001, nullptr, false, 0, 0);
  for (const ORJournalLinesHeadColumn& c : kORJournalLinesHeadColumns) AddLookupField(c.Name, c.HeadField, c.Type, c.Size, nullptr, false, 0, 0);
  // The two settle columns exist on the posted table alone, so code that looks them up must test
  // IsPostedTable first, as DoOnLookupfields does.
  if (IsPostedTable)
    for (const char* name : {kHeadSettledStatus, kSettleStatus})
      AddLookupField(name, zvFormatString("Staða jöfnunar", {}, 3022778), ftInteger, 4, nullptr, false, kComboKeySettled, 0);
  for (int n = 1; n <= kViewFundSlots; ++n)
    AddLookupField(ViewFundName(n), ViewFundName(n), ftFloat, 8, nullptr, false, 0, 2);
  fMember->DoCreateCalcFields("", "");
}

// The main company's database is looked up anew at each open, so a reopened table does not hold on
// to an earlier one. It stays null when there is none, and InternalPost then writes to this
// company alone.
void _TTableORJournalLine::InternalOpen() {
  TzvRecordTable::InternalOpen();
  fParentDatabase.reset();
  if (auto* db = dynamic_cast<TzvDefaultDatabase*>(Database())) fParentDatabase = ORMainCompanyDatabase(*db);
}

// Linking the head that is already linked must do nothing: otherwise this table's own handler
// would be saved as the previous one, and AfterMasterScroll would call itself without end. Passing
// null unlinks.
void _TTableORJournalLine::LinkMaster(_TTableORJournalHead* head) {
  if (head == fHead) return;
  if (fHead != nullptr) {
    fHead->LinkLineDetail(nullptr);
    fHead->InternalAfterScroll = nullptr;
    fHeadAfterScroll = nullptr;
  }
  fHead = head;
  if (fHead == nullptr) return;
  fHead->LinkLineDetail(this);
  // The head's existing handler is saved before it is replaced, since AfterMasterScroll passes the
  // event on to it.
  fHeadAfterScroll = fHead->InternalAfterScroll;
  fHead->InternalAfterScroll = [this](TzvTable& t) { AfterMasterScroll(t); };
}

// Keeps the lines on the head's current journal. The range is set before the chained handler runs,
// so that handler already sees the new journal's lines, and the column labels are refreshed last.
void _TTableORJournalLine::AfterMasterScroll(TzvTable& head) {
  if (fHead != nullptr && Active()) {
    const int32_t id = fHead->FieldByNameZv("RecordId")->AsInteger();
    // The range values are read against the current index, so the index that begins with the head
    // id has to be chosen first.
    SetIndexNumber(kByHeadIdSequenceNumber);
    SetRange({Variant(id)}, {Variant(id)});
    First();
  }
  if (fHeadAfterScroll) fHeadAfterScroll(head);
  if (fHead != nullptr && Active()) SetFundsDisplayLabel(*fHead);
}

void _TTableORJournalLine::SetFundsDisplayLabel(_TTableORJournalHead& head) {
  for (int n = 1; n <= _TTableORJournalHead::kFundSlots; ++n) {
    const std::string heading = head.GetFundHeadText(n).AsString();
    if (!Blank(heading)) GetFunds(n).SetDisplayLabel(heading);
  }
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Each subgroup column is headed with the name of the group the journal has chosen for it;
  // without a group the column keeps the label it has.
  for (auto [sub, group] : {std::pair{fObj->SubGroup1, head.Obj().Group1}, std::pair{fObj->SubGroup2, head.Obj().Group2}})
    if (!Blank(group->AsString())) sub->SetDisplayLabel(ORGroupName(db, ORGroupType::kMembers, group->AsString()));
}

TzvField& _TTableORJournalLine::GetViewFunds(int n) {
  // Valid numbers run from 1 to 10; 0 or 11 ends in a range error instead of a lookup of a column
  // that does not exist.
  if (n < 1 || n > kViewFundSlots)
    DbError("Index \"%d\" out of range for field FundsAmount", {n}, dberr::RangeError, fObj->Fund1Amount);
  return *FieldByNameZv(ViewFundName(n));
}

int _TTableORJournalLine::PrepareViewFunds() { return PrepareViewFundsFor(nullptr); }

int _TTableORJournalLine::PrepareViewFundsForFund(const std::string& fundCode) {
  return PrepareViewFundsFor(Blank(fundCode) ? nullptr : &fundCode);
}

// Gives the view columns to funds in code order and returns how many were used; null means all
// funds. With three funds, columns 1 to 3 become active and 4 to 10 are emptied and switched off.
// Funds beyond the tenth get no column.
int _TTableORJournalLine::PrepareViewFundsFor(const std::string* fundCode) {
  _TTableDoFund funds(Database());
  funds.Open();
  TzvTableState state(funds);
  state.Index(_TTableDoFund::kByCode);
  if (fundCode != nullptr) state.Range({Variant(*fundCode)}, {Variant(*fundCode)});
  int count = 0;
  for (funds.First(); !funds.Eof() && count < kViewFundSlots; funds.Next()) {
    TzvField& f = GetViewFunds(++count);
    // StringTag keeps the fund code, which DoOnLookupfields later matches against the head's slots
    // to find the amount; the name in StringTag2 serves as the heading, with the code standing in
    // when it is empty.
    f.StringTag = funds.Obj().FundCode->AsString();
    f.StringTag2 = funds.Obj().Name->AsString();
    f.SetDisplayLabel(f.StringTag2.empty() ? f.StringTag : f.StringTag2);
    f.SetActive(true);
  }
  for (int n = count + 1; n <= kViewFundSlots; ++n) {
    TzvField& f = GetViewFunds(n);
    f.StringTag.clear();
    f.StringTag2.clear();
    f.SetActive(false);
  }
  // A count above zero is what makes DoOnLookupfields fill the fund columns, so the tags must be
  // in place before it is set.
  fViewFundCount = count;
  return count;
}

// Setting the count to zero stops the filling of the columns; hiding them is a separate choice of
// the caller.
void _TTableORJournalLine::ClearViewFunds(bool hide) {
  fViewFundCount = 0;
  if (hide)
    for (int n = 1; n <= kViewFundSlots; ++n) GetViewFunds(n).SetVisible(false);
}

// Limits the lines to journals whose period end lies between the dates and, if a fund is given,
// that carry that fund. The lowest and highest ids found go back to the caller; with no match they
// stay at the largest int32 and 0, so lowest above highest means none.
void _TTableORJournalLine::PrepareFilterHeadPeriodFilter(const std::string& fundCode, int32_t fromDate, int32_t toDate,
                                                         int32_t& lowestHeadId, int32_t& highestHeadId) {
  lowestHeadId = std::numeric_limits<int32_t>::max();
  highestHeadId = 0;
  if (fromDate == 0 && toDate == 0) {
    // Both dates zero switches the filter off: the filter that was there before is put back, and
    // nothing happens if none was set here.
    if (fHeadPeriodIds) {
      SetOnFilterRecord(std::move(fPrevHeadPeriodFilter));
      fPrevHeadPeriodFilter = nullptr;
      fHeadPeriodIds.reset();
    }
    return;
  }
  // The filter is installed once, and later calls just refill the id set it reads. Installing it
  // again would save this filter as its own predecessor and make it call itself.
  if (!fHeadPeriodIds) {
    fHeadPeriodIds = std::make_unique<std::set<int32_t>>();
    fPrevHeadPeriodFilter = OnFilterRecord;
    SetOnFilterRecord([this](TDataSet& data, bool& accept) {
      accept = fHeadPeriodIds->count(fObj->HeadId->AsInteger()) > 0;
      // An earlier filter still has its say, but it is asked just for the lines that passed this
      // one.
      if (accept && fPrevHeadPeriodFilter) fPrevHeadPeriodFilter(data, accept);
    });
  }
  fHeadPeriodIds->clear();
  std::unique_ptr<_TTableORJournalHead> heads =
      IsPostedTable ? std::unique_ptr<_TTableORJournalHead>(std::make_unique<_TTableORPostedJournalHead>(Database()))
                    : std::make_unique<_TTableORJournalHead>(Database());
  heads->DoSkipLookupAndCalcFields = true;
  heads->Open();
  heads->SetIndexNumber(_TTableORJournalHead::kByPeriodEnd);
  // A zero end date leaves the period open upwards. Index and range are on the period end, so a
  // journal that begins before fromDate but ends after it is included.
  heads->SetRange({Variant(fromDate)}, {Variant(toDate != 0 ? toDate : std::numeric_limits<int32_t>::max())});
  for (heads->First(); !heads->Eof(); heads->Next()) {
    if (!Blank(fundCode)) {
      bool holds = false;
      for (int n = 1; n <= _TTableORJournalHead::kFundSlots && !holds; ++n)
        holds = StringMin(heads->GetFundId(n).AsString(), fundCode) == 0;
      if (!holds) continue;
    }
    const int32_t id = heads->Obj().RecordId->AsInteger();
    fHeadPeriodIds->insert(id);
    lowestHeadId = std::min(lowestHeadId, id);
    highestHeadId = std::max(highestHeadId, id);
  }
  // The id set changed while the filter function stayed the same, so an open table has to be read
  // again to show the new choice.
  if (Active()) Refresh();
}

// A second, independent filter: it passes lines whose DateFrom is at or after fromDate. The member
// given only decides on or off; a blank one removes the filter and restores the one before it. As
// above, it is installed once so that it never chains to itself.
void _TTableORJournalLine::PrepareFilterHeadPeriodFilter(const std::string& member, int32_t fromDate) {
  if (Blank(member)) {
    if (fFromDateFilterOn) {
      SetOnFilterRecord(std::move(fPrevFromDateFilter));
      fPrevFromDateFilter = nullptr;
      fFromDateFilterOn = false;
    }
    fFromDateFilter = 0;
    return;
  }
  if (!fFromDateFilterOn) {
    fPrevFromDateFilter = OnFilterRecord;
    SetOnFilterRecord([this](TDataSet& data, bool& accept) {
      accept = fObj->DateFrom->AsInteger() >= fFromDateFilter;
      if (accept && fPrevFromDateFilter) fPrevFromDateFilter(data, accept);
    });
    fFromDateFilterOn = true;
  }
  fFromDateFilter = fromDate;
}

// Gives the linked head or, without one, a private head table that is opened on first use and
// kept. The caller gets a reference to a shared cursor, which the next call for another line may
// move.
_TTableORJournalHead& _TTableORJournalLine::GetMasterTable() {
  if (fHead != nullptr) return *fHead;
  if (!fMyHead) {
    fMyHead = IsPostedTable ? std::unique_ptr<_TTableORJournalHead>(std::make_unique<_TTableORPostedJournalHead>(Database()))
                            : std::make_unique<_TTableORJournalHead>(Database());
    fMyHead->DoSkipLookupAndCalcFields = true;
    fMyHead->Open();
  }
  const int32_t headId = fObj->HeadId->AsInteger();
  // The private head is sought again when it stands on another journal, so running through the
  // lines of one journal costs one search. The result of the search is not reported, so a caller
  // that must be sure compares RecordId with HeadId, as DoOnLookupfields does.
  if (fMyHead->Eof() || fMyHead->FieldByNameZv("RecordId")->AsInteger() != headId) {
    fMyHead->SetIndexNumber(_TTableORPostedJournalHead::kByRecordId);
    fMyHead->Findkey({Variant(headId)});
  }
  return *fMyHead;
}

TzvField& _TTableORJournalLine::GetFunds(int n) {
  if (n < 1 || n > _TTableORJournalHead::kFundSlots)
    DbError("Index \"%d\" out of range for field FundsAmount", {n}, dberr::RangeError, fObj->Fund1Amount);
  return *FieldByNameZv("Fund" + std::to_string(n) + "Amount");
}

double _TTableORJournalLine::GetFundsAmount(int n) { return GetFunds(n).AsFloat(); }

void _TTableORJournalLine::SetFundsAmount(int n, double amount) { GetFunds(n).SetAsFloat(amount); }

// A line stores its amounts by slot, and just the head knows which fund a slot holds. If the head
// has the fund in slot 3, the answer is Fund3Amount; a fund the journal does not carry gives 0.
double _TTableORJournalLine::GetFundAmount(const std::string& fundCode) {
  _TTableORJournalHead& head = GetMasterTable();
  for (int n = 1; n <= _TTableORJournalHead::kFundSlots; ++n)
    if (StringMin(head.GetFundId(n).AsString(), fundCode) == 0) return GetFunds(n).AsFloat();
  return 0;
}

// Finds the slot as GetFundAmount does. A fund that the journal does not carry changes nothing and
// raises no error.
void _TTableORJournalLine::SetFundAmount(const std::string& fundCode, double amount) {
  _TTableORJournalHead& head = GetMasterTable();
  for (int n = 1; n <= _TTableORJournalHead::kFundSlots; ++n)
    if (StringMin(head.GetFundId(n).AsString(), fundCode) == 0) {
      GetFunds(n).SetAsFloat(amount);
      return;
    }
}

void _TTableORJournalLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  if (DoSkipLookupAndCalcFields) return;
  ORJournalLineObject& o = *fObj;
  // A new line starts as full-time work, 100 percent; the ratio ends up in the member's career log
  // when a posted line is written.
  o.JobRatio->SetAsFloat(100);
  // Without a linked head the journal is not known yet, so the head id and dates are left for the
  // caller to set.
  if (fHead == nullptr) return;
  ORJournalHeadObject& h = fHead->Obj();
  o.HeadId->SetAsInteger(h.RecordId->AsInteger());
  for (auto [line, head] : {std::pair{o.JournalDate, h.JournalDate}, std::pair{o.DateFrom, h.DateFrom},
                            std::pair{o.DateTo, h.DateTo}})
    line->SetAsInteger(head->AsInteger());
}

// When the member is set, the line's blank subgroups are filled from the member's latest journal
// line. A subgroup already typed is kept, and one whose group the journal does not use is left
// alone.
void _TTableORJournalLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  ORJournalLineObject& o = *fObj;
  if (DoSkipLookupAndCalcFields || &field != o.Supporter) return;
  _TTableORJournalHead& head = GetMasterTable();
  const bool group1 = !Blank(head.Obj().Group1->AsString()), group2 = !Blank(head.Obj().Group2->AsString());
  const bool want1 = group1 && Blank(o.SubGroup1->AsString()), want2 = group2 && Blank(o.SubGroup2->AsString());
  if (!want1 && !want2) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::optional<ORJournalLineValues> last = ORLastJournalLine(db, o.Supporter->AsString());
  if (!last) return;
  // The service answers the line's key values; its subgroups are read from its own file.
  std::unique_ptr<_TTableORJournalLine> lines =
      last->LineType == ORJournalLineValues::kPosted ? std::unique_ptr<_TTableORJournalLine>(std::make_unique<_TTableORPostedJournalLine>(Database()))
                          : std::make_unique<_TTableORJournalLine>(Database());
  lines->DoSkipLookupAndCalcFields = true;
  lines->Open();
  lines->SetIndexNumber(kByMember);
  lines->SetRange({Variant(o.Supporter->AsString()), Variant(last->DateFrom)},
                  {Variant(o.Supporter->AsString()), Variant(last->DateFrom)});
  // Several lines may share the member and the start date; the last one in index order is used.
  lines->Last();
  if (lines->Eof() && lines->Bof()) return;
  if (want1) o.SubGroup1->SetAsString(lines->Obj().SubGroup1->AsString());
  if (want2) o.SubGroup2->SetAsString(lines->Obj().SubGroup2->AsString());
}

// Fills the calculated columns of the current row. Each is worked out when its field is active,
// and the head is fetched late, since finding it may cost a search per row.
void _TTableORJournalLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (DoSkipLookupAndCalcFields) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORJournalLineObject& o = *fObj;
  if (TzvField* f = FieldByNameZv(kORJournalLinesMemoText); f->Active()) {
    const int32_t lineId = o.LineId->AsInteger();
    f->SetAsString(lineId != 0 ? GetGeMemo(db, TableID(), o.HeadId->AsInteger(), lineId, kORJournalLinesLineMemoPage) : "");
    // Loading the memo sets the field, which would otherwise look like a user's edit and make
    // InternalPost write the text back.
    f->SetModified(false);
  }
  if (fMember->Active()) {
    const std::string employer =
        fHead != nullptr || o.HeadId->AsInteger() != 0 ? GetMasterTable().Obj().Customer->AsString() : std::string();
    fMember->DoOnLookupfields(_cbCRMLTCustomers, o.Supporter->AsString(), employer);
  }
  if (TzvField* f = FieldByNameZv(kLineTotal); f->Active()) {
    double total = 0;
    for (int n = 1; n <= _TTableORJournalHead::kFundSlots; ++n) total += GetFunds(n).AsFloat();
    f->SetAsFloat(total);
  }
  TzvField* batch = FieldByNameZv(kJournalBatchID);
  TzvField* union_ = FieldByNameZv(kMembershipCompany);
  TzvField* unionName = FieldByNameZv(kORJournalLinesMembershipCompanyName);
  TzvField* settled = IsPostedTable ? FieldByNameZv(kHeadSettledStatus) : nullptr;
  TzvField* settle = IsPostedTable ? FieldByNameZv(kSettleStatus) : nullptr;
  const bool wantSettle = settled != nullptr && (settled->Active() || settle->Active());
  bool wanted = batch->Active() || union_->Active() || unionName->Active() || wantSettle;
  for (const ORJournalLinesHeadColumn& c : kORJournalLinesHeadColumns) wanted = wanted || FieldByNameZv(c.Name)->Active();
  if (fViewFundCount > 0) wanted = true;
  // When no active column depends on the head, the row ends here and the head search is saved.
  if (!wanted) return;
  _TTableORJournalHead& head = GetMasterTable();
  // GetMasterTable may stand on another journal when the line's own was not found. Without this
  // test the row would show a stranger's values; now its columns are cleared or set to 0.
  const bool onHead = !head.Eof() && head.Obj().RecordId->AsInteger() == o.HeadId->AsInteger();
  if (batch->Active()) batch->SetAsInteger(onHead ? head.Obj().BatchId->AsInteger() : 0);
  for (const ORJournalLinesHeadColumn& c : kORJournalLinesHeadColumns) {
    TzvField* f = FieldByNameZv(c.Name);
    if (!f->Active()) continue;
    if (onHead)
      f->SetAsVariant(head.FieldByNameZv(c.HeadField)->AsVariant());
    else
      f->Clear();
  }
  if (wantSettle) {
    // The head copy skips its calculated fields: its settle status is asked for here.
    int32_t status = -1, claim = -1, date = 0;
    // The cast holds because wantSettle is true on the posted table alone, for which
    // GetMasterTable makes a posted head; a head linked to a posted line table must be a posted
    // one too. A line without its head shows -1.
    if (onHead) static_cast<_TTableORPostedJournalHead&>(head).FindSettleClaimLastPaymentStatus(status, claim, date);
    for (TzvField* f : {settled, settle})
      if (f->Active()) f->SetAsInteger(status);
  }
  // The line's own union comes first, and the head's stands in when the line has none.
  std::string membership = o.DovuzuMembershipCompany->AsString();
  if (Blank(membership) && onHead) membership = head.Obj().MembershipCompany->AsString();
  if (union_->Active()) union_->SetAsString(membership);
  if (unionName->Active()) unionName->SetAsString(MembershipCompanyName(db, membership));
  // The fund view: each column the line's amount of its fund's head slot.
  for (int n = 1; n <= fViewFundCount; ++n) {
    TzvField& f = GetViewFunds(n);
    if (!f.Active() || f.StringTag.empty()) break;
    double amount = 0;
    // One fund may sit in slot 2 of one journal and slot 4 of another; matching by code puts both
    // amounts in the same view column. A journal without the fund shows 0.
    for (int slot = 1; onHead && slot <= _TTableORJournalHead::kFundSlots; ++slot)
      if (StringMin(head.GetFundId(slot).AsString(), f.StringTag) == 0) {
        amount = GetFunds(slot).AsFloat();
        break;
      }
    f.SetAsFloat(amount);
  }
}

// Returns the message to show when the member has another line in the journal, or an empty text
// when not. It reads through a table of its own, so the cursor and the edit in progress here are
// not disturbed.
std::string _TTableORJournalLine::SameMemberText() {
  // Another line of this journal for the member; the line itself is no duplicate of itself.
  ORJournalLineObject& o = *fObj;
  _TTableORJournalLine others(Database(), *Layout());
  others.DoSkipLookupAndCalcFields = true;
  others.Open();
  others.SetIndexNumber(kByHeadMember);
  const Variant headId(o.HeadId->AsInteger()), number(o.Supporter->AsString());
  others.SetRange({headId, number}, {headId, number});
  bool duplicate = false;
  for (others.First(); !others.Eof() && !duplicate; others.Next())
    duplicate = others.Obj().SequenceNumber->AsFloat() != o.SequenceNumber->AsFloat();
  if (!duplicate) return {};
  return o.Supporter->DisplayLabel() + " " + zvFormatString("er þegar skráður á þessa skilagrein.", {}, 3022774);
}

// Repeats the duplicate check of Validate inside the write's transaction, because another user may
// have added the member since. It refuses where Validate would: an open, typed-in journal with
// duplicates not allowed by the settings.
void _TTableORJournalLine::RefuseSameMemberAtTheWrite() {
  ORJournalLineObject& o = *fObj;
  // The flag is set by Validate and used up here, so a write that did not go through Validate is
  // not refused, and one validation covers one write.
  if (!std::exchange(fSameMemberValidated, false) || IsPostedTable || GetDefaultDatabase(*this).GetGeCtrlNumber(kAllowSameMemberTwice) != 0 ||
      GetMasterTable().Obj().JournalCreateType->AsInteger() != kTypedInJournal)
    return;
  // Only a line that comes to the member now: a new one, or one given another member or journal.
  if (State() == dsEdit) {
    const std::string member = o.Supporter->AsString();
    const int32_t headId = o.HeadId->AsInteger();
    // In this state the fields give their stored values, so the new member and head id are copied
    // out beforehand. The guard puts the state back when the block is left, also by the early
    // return or an exception, before the check below reads the fields.
    const TDataSetState saved = SetTempState(dsOldValue);
    TzvTableState restore;
    restore.OnExit([this, saved] { RestoreState(saved); });
    if (o.Supporter->AsString() == member && o.HeadId->AsInteger() == headId) return;
  }
  // Held until the transaction ends: of two users adding one member to one journal at once, the
  // later looks again once the first is stored, and meets the rule's words.
  const TKeyValueHold hold(*this, std::to_string(o.HeadId->AsInteger()) + "/" + _BOff(o.Supporter->AsString()));
  if (const std::string text = SameMemberText(); !text.empty()) RefuseAtTheWrite(*this, text, o.Supporter);
}

// Checks a line of an open journal; posted lines get the base checks alone. Errors go through fail
// and stop the save, while warnings go into the caller's list and let it pass.
void _TTableORJournalLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  if (IsPostedTable) return;
  fSameMemberValidated = true;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORJournalLineObject& o = *fObj;
  _TTableORJournalHead& head = GetMasterTable();
  ORJournalHeadObject& h = head.Obj();
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const std::string& text) {
    // The first failing field is remembered so that the closing call can raise the collected
    // messages against it.
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  auto warn = [&](const std::string& text) {
    // A caller that passes no list gets no warnings.
    if (warningMessage != nullptr) warningMessage->push_back(text);
  };
  auto labelled = [](TzvField* f, const std::string& text) { return f->DisplayLabel() + " " + text; };
  const std::string member = o.Supporter->AsString();
  if (h.JournalCreateType->AsInteger() == kTypedInJournal) {
    if (const std::string text = SameMemberText(); !text.empty()) {
      if (db.GetGeCtrlNumber(kAllowSameMemberTwice) == 0)
        fail(o.Supporter, text);
      else
        warn(text);
    }
    bool anyAmount = false;
    for (int n = 1; n <= _TTableORJournalHead::kFundSlots; ++n) anyAmount = anyAmount || NotZero(GetFunds(n).AsFloat());
    // A line without any amount draws a warning and can still be saved.
    if (!anyAmount) warn(zvFormatString("Fylla þarf út einhvern sjóð.", {}, 3022776));
  }
  if (o.JobRatio->AsFloat() < 0)
    fail(o.JobRatio, labelled(o.JobRatio, zvFormatString("má ekki vera mínus tala.", {}, 3022775)));
  // A subgroup written with a leading blank is taken as it stands.
  for (auto [field, group, textId] : {std::tuple{o.SubGroup1, h.Group1, 3024888}, std::tuple{o.SubGroup2, h.Group2, 3024889}}) {
    const std::string code = field->AsString();
    if (code.empty() || code[0] == ' ') continue;
    if (!ORSubGroupExists(db, ORGroupType::kMembers, group->AsString(), code, false))
      fail(field, zvFormatString("%s \"%s\" er ekki til í yfirhóp %s",
                                 {field->DisplayLabel(), field->DisplayText(), group->AsString()}, textId));
  }
  if (!ORMemberValidInOrJournal(db, member, IsPostedTable))
    fail(o.Supporter, labelled(o.Supporter, zvFormatString("er ekki til.", {}, 3022777)));
  const std::string unionGroup = db.GetGeCtrlString(setting::kOrMembershipCompanyGroup);
  // The warning needs the setting to be exactly 1 and a union group to be named; otherwise the
  // membership is not looked up.
  if (db.GetGeCtrlNumber(kWarnOutsideUnionGroup) == 1 && !Blank(unionGroup) &&
      !ORMemberInGroup(db, ORGroupType::kMembers, member, unionGroup, h.MembershipCompany->AsString()))
    warn(zvFormatString("Félagi %s er ekki í hópnum %s.", {o.Supporter->DisplayText(), h.MembershipCompany->AsString()},
                        3024129));
  if (db.GetGeCtrlNumber(kOrCheckMembersSidNumberInOrInput) == 1 && !LegalPersonalIdNumber(_BOff(member)))
    fail(o.Supporter, labelled(o.Supporter, zvFormatString("kennitalan \"%s\" er ekki lögleg.",
                                                           {o.Supporter->DisplayText()}, 3022924)));
  ThrowValidateMessageIfNeeded(messages, first);
}

_TTableARCustomer& _TTableORJournalLine::Members() {
  if (!fMembers) {
    fMembers = std::make_unique<_TTableARCustomer>(Database());
    fMembers->Open();
    fMembers->SetIndexNumber(_TTableARCustomer::kByNumber);
  }
  return *fMembers;
}

// Leaves Members() standing on the row found, which the callers go on to read, so nothing may move
// that cursor in between.
bool _TTableORJournalLine::SeekMember() { return Members().Findkey({Variant(fObj->Supporter->AsString())}); }

// Returns true when the member had to be made. A customer record that exists but is not of a
// member type also goes to the creating service.
bool _TTableORJournalLine::CreateMemberIfNotExists() {
  if (SeekMember()) {
    const int32_t type = Members().Obj().RecType->AsInteger();
    if (type == _cbCRTCustomAndMember || type == _cbCRTMember) return false;
  }
  gORCreateMemberFromJournal(GetDefaultDatabase(*this), fObj->Supporter->AsString());
  return true;
}

// Tells whether a blocked member should be opened again because of this line, and does so when
// changeIt is set. The member must be blocked, not placed by hand in an active or inactive group,
// and the line recent and large enough.
bool _TTableORJournalLine::DoMemberActiveStatusChange(bool changeIt, bool readMember) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORJournalLineObject& o = *fObj;
  const std::string member = o.Supporter->AsString();
  // The member is always sought: a member just made stands nowhere yet.
  (void)readMember;
  if (!SeekMember()) return false;
  if (!Members().Obj().Blocked->AsBoolean() || OrMemberIsInManualActiveUnactiveGroup(db, member)) return false;
  // The window opens on the first day of a month: with a default of 3 months and today 15 June, a
  // line must start on 1 March or later.
  const uint32_t windowStart = FirstDayOfMonth(DecMonth(MachineDate(), ORActiveUnactiveDefaultMonths(db)));
  if (static_cast<uint32_t>(o.DateFrom->AsInteger()) < windowStart) return false;
  double minimum = db.GetGeCtrlNumber(kActiveMinAmount);
  // An unset minimum counts as 1, so that a line with a zero amount does not open the member.
  if (minimum == 0) minimum = 1;
  double amount = 0;
  const int32_t comparesTo = db.GetGeCtrlNumber(kMinAmountComparesTo);
  // Setting 0 compares the amount of the fund marked as _cbPrFelagsgjald and setting 1 the sum of
  // all slots. With another value the amount stays 0 and falls short of a positive minimum.
  if (comparesTo == 0) {
    _TTableORJournalHead& head = GetMasterTable();
    if (!fFunds) {
      fFunds = std::make_unique<_TTableDoFund>(Database());
      fFunds->Open();
      fFunds->SetIndexNumber(_TTableDoFund::kByCode);
    }
    for (int n = 1; n <= _TTableORJournalHead::kFundSlots; ++n) {
      const std::string code = head.GetFundId(n).AsString();
      // The first blank slot ends the search, so the head's funds are expected to fill the slots
      // from the front.
      if (Blank(code)) break;
      if (fFunds->Findkey({Variant(code)}) && fFunds->Obj().XMLFundID->AsInteger() == _cbPrFelagsgjald) {
        amount = GetFunds(n).AsFloat();
        break;
      }
    }
  } else if (comparesTo == 1) {
    for (int n = 1; n <= _TTableORJournalHead::kFundSlots; ++n) amount += GetFunds(n).AsFloat();
  }
  if (amount < minimum) return false;
  if (changeIt) gORUnblockMember(db, member);
  return true;
}

// Writes the line and what follows from it as one unit: the member register for posted lines, the
// head's status, the row and its memo. The order inside the work step counts, since later parts
// use ids and members made by earlier ones.
void _TTableORJournalLine::InternalPost() {
  // In fix mode the row is stored as it is, with no numbering, logs, head change or memo.
  if (InFixMode) {
    TzvRecordTable::InternalPost();
    return;
  }
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORJournalLineObject& o = *fObj;
  TzvField* memo = FieldByNameZv(kORJournalLinesMemoText);
  // Taken before the work begins, so that it tells of the user's edit whatever the base post does
  // to the field.
  const bool memoChanged = memo->Active() && memo->Modified();
  TzvDefaultDatabase* parent = IsPostedTable ? fParentDatabase.get() : nullptr;
  const bool inserting = State() == dsInsert;
  // A line given another journal takes the number after that journal's last line (its own may be
  // taken there) and its memo, which is kept under its journal and line id.
  int32_t movedFrom = 0;
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    const int n = FieldNumber(*o.HeadId);
    if (n >= 0 && n < static_cast<int>(old.size()) && !old[static_cast<size_t>(n)].IsEmptyOrNull() &&
        old[static_cast<size_t>(n)].ToInt32() != o.HeadId->AsInteger())
      movedFrom = old[static_cast<size_t>(n)].ToInt32();
  }
  if (movedFrom != 0) StampSeqNumberAtEnd();
  auto work = [&] {
    // Comes first so that a refusal stops the write before a number is drawn or the register
    // touched.
    RefuseSameMemberAtTheWrite();
    // The line's memo and its outside-system log rows are keyed on its LineId: every new line
    // gets one of its own (open and posted lines from one series, a copied line keeps its id).
    if (inserting && o.LineId->AsInteger() == 0)
      o.LineId->SetAsInteger(GetNextGeNumbersByKey(db, kJournalLineIdSeries, "Skilagreinalínur"));
    if (fHead != nullptr && IsPostedTable) {
      ORJournalHeadObject& h = fHead->Obj();
      const std::string member = o.Supporter->AsString();
      // The member must exist before the group, career and membership logs name it, and isNew is
      // handed to the group logging.
      const bool isNew = CreateMemberIfNotExists();
      const uint32_t to = static_cast<uint32_t>(h.DateTo->AsInteger());
      // The subgroup is the year and month name of the journal's period end; a journal ending in
      // March 2024 gives "2024-" followed by that month's name.
      const std::string subGroup = std::to_string(DateYear(to)) + "-" + GetMonthName(DateMonth(to), false);
      const std::string lineUnion = o.DovuzuMembershipCompany->AsString();
      const auto description = [&](const std::string& membership) {
        return _BOff(membership + " " + FormattedDate(to));
      };
      if (!Blank(lineUnion) && h.JournalCreateType->AsInteger() == kSubCompanyJournal) {
        ORLoggMemberToGroupFromSetup(db, member, subGroup, lineUnion, isNew,
                                     zvFormatString("Uppfærsla skilagreinar", {}, 3024127), description(lineUnion));
      } else if (OrMemberSystemType(db) != _mtBookingCenter) {
        ORLoggMemberToGroupFromSetup(db, member, subGroup, Blank(lineUnion) ? h.MembershipCompany->AsString() : lineUnion,
                                     isNew, zvFormatString("Uppfærsla skilagreinar", {}, 3024128),
                                     description(h.MembershipCompany->AsString()));
      }
      // Runs after the member is made, since SeekMember has to find it.
      DoMemberActiveStatusChange(true, false);
      for (auto [sub, group] : {std::pair{o.SubGroup1, h.Group1}, std::pair{o.SubGroup2, h.Group2}})
        if (!Blank(sub->AsString()))
          ORLoggMemberToGroup(db, ORGroupType::kMembers, member, group->AsString(), sub->AsString(), "", "", "", true);
      const auto logCareerAndMembership = [&](TzvDefaultDatabase& on) {
        ORLoggMemberCareer(on, member, h.Customer->AsString(), h.WorkplaceId->AsString(), "", h.DateFrom->AsInteger(),
                           h.DateTo->AsInteger(), o.JobRatio->AsFloat(), h.MembershipCompany->AsString(), "");
        ORLoggMemberMemberShip(on, member, h.DateFrom->AsInteger(), h.DateTo->AsInteger(),
                               h.MembershipCompany->AsString());
      };
      // With the setting at 0 the career is logged for each posted line; otherwise Fund1Amount
      // must be above zero. The main company's log below does not depend on this.
      if (o.Fund1Amount->AsFloat() > 0 || db.GetGeCtrlNumber(kOrOnlyCreateCareerFromFelagsgjald) == 0) logCareerAndMembership(db);
      if (parent != nullptr) logCareerAndMembership(*parent);
      if (Blank(lineUnion)) {
        // A line without a union of its own is stored with the head's or, failing that, the one
        // from the group setup. This must come before the base post to be saved with the row.
        std::string membership = h.MembershipCompany->AsString();
        if (Blank(membership)) membership = OrMembershipFromMembershipCompanyGroupHeadSetup(db, member);
        o.DovuzuMembershipCompany->SetAsString(membership);
      }
    }
    if (fHead != nullptr && !DoSkipLookupAndCalcFields) {
      fHead->EditFromLine();
      // Writing a line sets the journal's status back to 0. It goes through EditFromLine and
      // PostFromLine of the linked head, so a table without a link leaves the head as it is.
      fHead->Obj().Status->SetAsInteger(0);
      fHead->PostFromLine();
    }
    TzvRecordTable::InternalPost();
    if (const int32_t lineId = o.LineId->AsInteger(); movedFrom != 0 && lineId != 0 &&
                                                     GeMemoCount(db, TableID(), movedFrom, lineId) > 0) {
      // The memo is copied to the new journal before the old one is deleted. A text edited in the
      // same post is written after this, so it replaces the copied one.
      CopyGeMemo(db, TableID(), movedFrom, lineId, -1, TableID(), o.HeadId->AsInteger(), lineId, Database(), Database(),
                 "", false);
      DeleteGeMemo(db, TableID(), movedFrom, Database(), lineId, -1);
    }
    if (memoChanged && o.LineId->AsInteger() != 0)
      InsertUpdateGeMemo(db, TableID(), o.HeadId->AsInteger(), o.LineId->AsInteger(), kORJournalLinesLineMemoPage, memo->AsString(), 1,
                         Database());
  };
  // The journal's row is taken before the transaction begins: a line another station added to it
  // meanwhile is then seen when this line takes the number after the journal's last line.
  TzvTableState locked;
  // When a transaction is already running, the lock is not taken here, since it would no longer
  // come before the start.
  if (fHead != nullptr && !DoSkipLookupAndCalcFields && !Database()->TransactionActive())
    LockHeadRowFromLine(*fHead, false, locked);
  // The main company's transaction is begun after this one's and committed before it.
  RunInTransaction(Database(), [&] {
    // Nesting the parent's transaction inside means that a failure in the work undoes both, and
    // this company's commit waits for the main company's.
    if (parent != nullptr)
      RunInTransaction(parent, work);
    else
      work();
  });
}

// Removes the memo, the outside-system log rows and the line in one transaction, so a failure
// leaves them all. The row goes last, as the earlier steps still read its HeadId.
void _TTableORJournalLine::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORJournalLineObject& o = *fObj;
  const int32_t lineId = o.LineId->AsInteger();
  RunInTransaction(Database(), [&] {
    if (lineId != 0) DeleteGeMemo(db, TableID(), o.HeadId->AsInteger(), Database(), lineId, -1);
    if (!DoSkipLookupAndCalcFields && fHead != nullptr) {
      TzvTableState locked;
      LockHeadRowFromLine(*fHead, false, locked);
      // Taking a line away resets the journal's status to 0, just as writing one does.
      fHead->EditFromLine();
      fHead->Obj().Status->SetAsInteger(0);
      fHead->PostFromLine();
    }
    if (!DoSkipLookupAndCalcFields && lineId != 0) {
      _TTableORCustmrwezenLog log(Database());
      log.Open();
      TzvTableState state(log);
      // Open and posted lines share the log, so the key holds 1 for posted or 0 for open together
      // with the line id.
      const Variant posted(IsPostedTable ? 1 : 0), line(lineId);
      state.Index(_TTableORCustmrwezenLog::kByLine).Range({posted, line}, {posted, line});
      // The loop has no Next because deleting brings the following row under the cursor; stepping
      // on as well would skip every second row.
      for (log.First(); !log.Eof();) log.Delete();
    }
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv

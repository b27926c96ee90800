/*
 * Looks up remittance journals, tests what may stand in them and makes the records a journal
 * needs. Open and posted journals lie in separate tables with the same field names, so templates
 * read either one and copy the record into a plain value, and the calling function chooses between
 * the two. The journal lookups open table objects of their own, while the fund test moves the
 * database's shared fund table. The booking check returns its complaint as text, but the search
 * for a booking date raises an exception when it finds no period.
 */
#include "tables/or/journal_services.h"

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table_assign.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/installation_defines.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/member_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/account_periods.h"
#include "tables/gl/gl_periods.h"
#include "tables/or/me_tables.h"
#include "tables/or/member_system.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_settings.h"
#include "tables/or/or_tables.h"

namespace zv {

namespace {

constexpr int32_t kSkipGLBooking = 24690;         // "OR-SKIPGLBOOKING"
// Upper bound of the fund index, which counts from 1; GetFundSetup and ORMemberShipFundSetup both
// check against it.
constexpr int kFundColumns = 10;

// Both sides go through _BOff_ before they are compared, and a result of 0 means equal. The
// nearest-record searches below use this to tell a real hit from a neighbouring record.
bool JournalServicesSame(const std::string& a, const std::string& b) { return StringMin(_BOff_(a), _BOff_(b)) == 0; }

// Fits both line tables because their records share these field names. The caller passes lineType,
// since nothing read here tells which table the line came from. The values are copied out because
// the table object is local to the caller and ends with it.
template <class TLine>
ORJournalLineValues LineValues(TLine& t, int32_t lineType) {
  auto& o = t.Obj();
  ORJournalLineValues v;
  v.HeadId = o.HeadId->AsInteger();
  v.LineId = o.LineId->AsInteger();
  v.LineType = lineType;
  v.Supporter = o.Supporter->AsString();
  v.DateFrom = o.DateFrom->AsInteger();
  v.DateTo = o.DateTo->AsInteger();
  v.JobRatio = o.JobRatio->AsFloat();
  v.DovuzuMembershipCompany = o.DovuzuMembershipCompany->AsString();
  return v;
}

// As with lines, the caller has to say whether the head is posted; the record's own fields read
// here do not show it.
template <class THead>
ORJournalHeadValues HeadValues(THead& t, bool posted) {
  auto& o = t.Obj();
  ORJournalHeadValues v;
  v.RecordId = o.RecordId->AsInteger();
  v.BatchId = o.BatchId->AsInteger();
  v.Posted = posted;
  v.Customer = o.Customer->AsString();
  v.WorkplaceId = o.WorkplaceId->AsString();
  v.MembershipCompany = o.MembershipCompany->AsString();
  v.Reference = o.Reference->AsString();
  v.JournalDate = o.JournalDate->AsInteger();
  v.DateFrom = o.DateFrom->AsInteger();
  v.DateTo = o.DateTo->AsInteger();
  v.JournalCreateType = o.JournalCreateType->AsInteger();
  v.TotalAmount = o.TotalAmount->AsFloat();
  return v;
}

// The member's last line on index 7 of the line table, when it is his.
template <class TLine>
std::optional<ORJournalLineValues> LastLineOf(TzvDefaultDatabase& db, const std::string& member, int32_t lineType) {
  TLine lines(&db);
  lines.Open();
  // The index number comes from the open line table in both instantiations, so the two tables must
  // keep this key at the same position.
  lines.SetIndexNumber(_TTableORJournalLine::kByMember);
  lines.FindNearest({Variant(member)}, false);
  // The search settles on the nearest record, which can be another member's when this one has no
  // line. Comparing the supporter turns that into no answer.
  if (lines.IsEmpty() || !JournalServicesSame(lines.Obj().Supporter->AsString(), member)) return std::nullopt;
  return LineValues(lines, lineType);
}

template <class THead>
std::optional<ORJournalHeadValues> HeadById(TzvDefaultDatabase& db, int32_t recordId, bool posted) {
  THead heads(&db);
  heads.Open();
  if (!heads.Findkey({Variant(recordId)})) return std::nullopt;
  return HeadValues(heads, posted);
}

template <class THead>
std::optional<ORJournalHeadValues> LastHeadOf(TzvDefaultDatabase& db, const std::string& customer, bool posted) {
  THead heads(&db);
  heads.Open();
  heads.SetIndexNumber(_TTableORJournalHead::kByEmployerDate);
  // The date part keeps journals dated after today from being taken as the latest. The hit may
  // still be another employer's head, which the next test rejects.
  heads.FindNearest({Variant(customer), Variant(static_cast<int32_t>(MachineDate()))}, false);
  if (heads.IsEmpty() || !JournalServicesSame(heads.Obj().Customer->AsString(), customer)) return std::nullopt;
  return HeadValues(heads, posted);
}

template <class THead>
std::optional<ORJournalHeadValues> LastCreated(TzvDefaultDatabase& db, bool posted) {
  THead heads(&db);
  heads.Open();
  heads.Last();
  if (heads.IsEmpty()) return std::nullopt;
  return HeadValues(heads, posted);
}

// A copied record is a new one: its id and stamps are its own.
void ClearStamps(TzvTable& t) {
  // A table without one of these fields is passed over, because each lookup is tested before the
  // clear.
  for (const char* name : {"RecordId", "RecordCreator", "RecordCreated", "RecordModifier", "RecordModified"})
    if (TzvField* f = t.FieldByNameZv(name)) f->Clear();
}

// Whether the fund table stands on the fund of the code.
bool FindFund(TzvTable& funds, const std::string& fund) {
  // Set on each call, because the table passed in may have been left on another index. A blank
  // code is refused before the search, and after a hit the table stays on the fund for the caller
  // to read.
  funds.SetIndexNumber(_TTableDoFund::kByCode);
  return !_BOff_(fund).empty() && funds.Findkey({Variant(fund)});
}

}  // namespace

std::optional<ORJournalLineValues> ORLastJournalLine(TzvDefaultDatabase& db, const std::string& member) {
  std::optional<ORJournalLineValues> open = LastLineOf<_TTableORJournalLine>(db, member, ORJournalLineValues::kOpen);
  std::optional<ORJournalLineValues> posted = LastLineOf<_TTableORPostedJournalLine>(db, member, ORJournalLineValues::kPosted);
  if (!posted) return open;
  if (!open) return posted;
  // The two tests above make sure that both values exist before they are dereferenced. On equal
  // start dates the comparison is false and the open line is returned.
  return posted->DateFrom > open->DateFrom ? posted : open;
}

std::optional<ORJournalHeadValues> ORLastJournalForMember(TzvDefaultDatabase& db, const std::string& member) {
  std::optional<ORJournalLineValues> line = ORLastJournalLine(db, member);
  if (!line) return std::nullopt;
  // The head id has to be looked up in the table that matches the line's type; in the other one it
  // could hit an unrelated journal. A line whose head is not found gives no journal.
  if (line->LineType == ORJournalLineValues::kPosted) return HeadById<_TTableORPostedJournalHead>(db, line->HeadId, true);
  return HeadById<_TTableORJournalHead>(db, line->HeadId, false);
}

std::optional<ORJournalHeadValues> ORLastJournalForCustomer(TzvDefaultDatabase& db, const std::string& customer) {
  std::optional<ORJournalHeadValues> open = LastHeadOf<_TTableORJournalHead>(db, customer, false);
  std::optional<ORJournalHeadValues> posted = LastHeadOf<_TTableORPostedJournalHead>(db, customer, true);
  if (!posted) return open;
  if (!open) return posted;
  // Compared by journal date, not by start date as the lines are; a tie goes to the open journal.
  return open->JournalDate >= posted->JournalDate ? open : posted;
}

std::optional<ORJournalHeadValues> ORLastCreatedJournal(TzvDefaultDatabase& db) {
  // An open head is answered even when a posted one has a higher record id. The posted table is
  // opened only when there is no open head at all.
  if (std::optional<ORJournalHeadValues> open = LastCreated<_TTableORJournalHead>(db, false)) return open;
  return LastCreated<_TTableORPostedJournalHead>(db, true);
}

int32_t OrHasOlderJournalALike(TzvDefaultDatabase& db, const std::string& customer, const std::string& workplaceId,
                               const std::string& membershipCompany, int32_t date) {
  _TTableORPostedJournalHead heads(&db);
  heads.Open();
  heads.SetIndexNumber(_TTableORJournalHead::kByEmployerPeriod);
  // The nearest head may differ from the request in any of the four key parts, so each is checked
  // again before the id is returned. A journal starting on the date itself counts, as only a later
  // start is refused.
  heads.FindNearest({Variant(customer), Variant(workplaceId), Variant(membershipCompany), Variant(date)}, false);
  if (heads.IsEmpty()) return 0;
  ORPostedJournalHeadObject& o = heads.Obj();
  if (!JournalServicesSame(o.Customer->AsString(), customer) || !JournalServicesSame(o.WorkplaceId->AsString(), workplaceId) ||
      !JournalServicesSame(o.MembershipCompany->AsString(), membershipCompany) || o.DateFrom->AsInteger() > date)
    return 0;
  return o.RecordId->AsInteger();
}

bool ORMemberValidInOrJournal(TzvDefaultDatabase& db, const std::string& member, bool isPostedTable) {
  if (ORMemberExists(db, member, false)) return true;
  // A posted journal stops here; the two tests below can accept a number for which no member
  // exists yet.
  if (isPostedTable) return false;
  return NationNumberExists(db, _BOff(member), false) || LegalPersonalIdNumber(member);
}

bool ORDoFundValidInJournal(TzvDefaultDatabase& db, const std::string& fund, const std::string& membershipNumber) {
  // This moves the shared table's index and record, so a caller must not rely on its position
  // across the call. FindFund leaves it on the fund whose union list is read next.
  TzvTable& funds = db.SharedTable(&k_TTableDoFundClass);
  if (!FindFund(funds, fund)) return false;
  return ORFundListNamesUnion(funds.FieldByNameZv("MembershipNumber")->AsString(), membershipNumber);
}

bool ORFundListNamesUnion(const std::string& fundUnions, const std::string& membershipNumber) {
  // Both sides are upper-cased, so case does not matter. An empty number returns before the loop,
  // which is why an empty item between two commas can never match.
  const std::string wanted = UppercaseString(_BOff_(membershipNumber));
  if (wanted.empty()) return true;
  const std::string list = UppercaseString(fundUnions);
  if (_BOff_(list).empty()) return true;
  // Whole items: union "1" is not named by "11,12".
  size_t start = 0;
  // For "7,12" the first pass takes "7" and moves start to 2; the second finds no comma, uses the
  // length 4 as the end and takes "12"; start becomes 5 and the loop ends.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (_BOff_(list.substr(start, comma - start)) == wanted) return true;
    start = comma + 1;
  }
  return false;
}

std::string GetFundSetup(TzvDefaultDatabase& db, int index) {
  // An index outside 1 to 10 has to stop here, or the sum below would address a setting that
  // belongs to no fund column.
  if (index < 1 || index > kFundColumns)
    DbError("Index \"%d\" out of range for field FundSetup", {index}, dberr::RangeError);
  // The settings of successive columns lie two numbers apart: index 1 reads kOrFund1Number itself,
  // index 3 reads kOrFund1Number + 4 and index 10 reads kOrFund1Number + 18.
  return db.GetGeCtrlString(kOrFund1Number + 2 * (index - 1));
}

std::string ORMemberShipFundSetup(TzvDefaultDatabase& db, int index, const std::string& membershipCompany) {
  if (_BOff_(membershipCompany).empty() || db.GetGeCtrlNumber(kOrUseMembershipCompanyInFunds) == 0)
    return GetFundSetup(db, index);
  // On this path an index out of range gives an empty code, whereas GetFundSetup raises for it.
  if (index < 1 || index > kFundColumns) return "";
  _TTableDoFund funds(&db);
  funds.Open();
  funds.SetIndexNumber(_TTableDoFund::kByCode);
  std::vector<std::string> codes;
  for (funds.First(); !funds.Eof(); funds.Next()) codes.push_back(funds.Obj().FundCode->AsString());
  int found = 0;
  // The counter grows only for valid funds, because && skips the increment for the others. With
  // codes A, B and C, of which A and C are valid, index 2 counts A as 1, passes B and returns C.
  // Funds with an empty union list count too.
  for (const std::string& code : codes)
    if (ORDoFundValidInJournal(db, code, membershipCompany) && ++found == index) return code;
  return "";
}

int GetMeFundComboConstant(TzvDefaultDatabase& db, int32_t meFundRecordId) {
  _TTableMEFundAutomaticCode codes(&db);
  codes.Open();
  codes.SetIndexNumber(_TTableMEFundAutomaticCode::kByFundRecordId);
  // A missing code has to raise, since the number 0 already stands for Starfshlutfall and could
  // not be told from it.
  if (!codes.Findkey({Variant(meFundRecordId)}))
    throw Exception("Finn ekki lykil fyrir rafræna móttöku fyrir sjóð með RecordID " + std::to_string(meFundRecordId));
  const std::string code = _BOff_(codes.FieldByNameZv("AutomaticCode")->AsString());
  return code == "Starfshlutfall" ? 0 : GetFundComboConstantFromXMLName(code);
}

std::string ORCheckBookingDateAndVoucher(TzvDefaultDatabase& db, int32_t bookingDate, const std::string& voucher,
                                         int32_t voucherTypeKey, int32_t) {
  if (bookingDate == 0) return zvFormatString("Gefa þarf upp bókunardagsetningu.", {}, 3022708);
  const std::string v = BOff_(voucher);
  if (_BOff(v).empty()) return zvFormatString("Fylla þarf út fylgiskjal", {}, 3022709);
  // v.back() is valid because an empty voucher has returned above. With the setting on, "A12"
  // passes and "12A" is refused.
  if (db.GetGeCtrlNumber(voucherTypeKey) != 0 && (v.back() < '0' || v.back() > '9'))
    return zvFormatString("Fylgiskjal þarf að enda á a.m.k. einum tölustaf.", {}, 3022710);
  const uint32_t date = static_cast<uint32_t>(bookingDate);
  // An id of 0 means that no period holds the date. This is settled before the voucher search,
  // which needs the id as text.
  const int32_t period = AccountPeriodIdForDate(db, date, false);
  if (period == 0)
    return zvFormatString("Bókhaldtímabil fyrir uppgefna dagsetningu %s er ekki.", {FormattedDate(date)}, 3022711);
  if (AccountPeriodClosed(db, date))
    return zvFormatString("Bókhaldtímabil fyrir uppgefna dagsetningu %s er lokað.", {FormattedDate(date)}, 3022712);
  if (VoucherExistsInAccountPeriod(db, std::to_string(period), voucher))
    return zvFormatString("Þegar er til sama fylgiskjal á bókhaldtímabili %s.", {std::to_string(period)}, 3022713);
  return "";
}

int32_t ORJournalDateForJournalBooking(TzvDefaultDatabase& db, int32_t journalDate) {
  _TTableGeAccountPeriod periods(&db);
  periods.Open();
  periods.SetIndexNumber(_TTableGeAccountPeriod::kByToDate);
  // Periods are searched by their last day, so the first one ending on or after the date is the
  // candidate. It can still begin after the date when there is a gap between periods, which the
  // test below rejects.
  periods.FindNearest({Variant(journalDate)}, true);
  GeAccountPeriodObject& p = periods.Obj();
  if (periods.IsEmpty() || periods.Eof() || p.FromDate->AsInteger() > journalDate || p.ToDate->AsInteger() < journalDate)
    throw Exception(zvFormatString("Finn ekki bókhaldstímabil fyrir dagsetningu %s - fyrirtæki %s",
                                   {FormattedDate(journalDate), db.GetCompany()}, 3024810));
  // Walks forward from the period holding the date and passes those closed in general or for these
  // journals. For 15 March with March closed and April open it returns 1 April; with March open
  // the date comes back unchanged.
  for (; !periods.Eof(); periods.Next()) {
    if (!p.PeriodClosed->AsBoolean() && !p.ORJournalPeriodClosed->AsBoolean())
      return p.FromDate->AsInteger() <= journalDate ? journalDate : p.FromDate->AsInteger();
  }
  throw Exception(zvFormatString("Bókhaldstímabil fyrir dagsetningu %s - fyrirtæki %s er ekki til eða lokað!",
                                 {FormattedDate(journalDate), db.GetCompany()}, 3024811));
}

bool OrMakeGLJournalForBookingCenter(TzvDefaultDatabase& db) {
  if (db.GetGeCtrlNumber(kSkipGLBooking) != 0 || OrMemberSystemType(db) != _mtBookingCenter) return false;
  for (const char* code : kORGLBookingCentres)
    if (JournalServicesSame(db.GetCompany(), code)) return true;
  return false;
}

bool OrJournalBookToGLJounral(TzvDefaultDatabase& db) {
  // What falls through is a booking centre or an installation with the setting on. The function
  // called next tests the setting again, so the latter gets false.
  if (db.GetGeCtrlNumber(kSkipGLBooking) == 0 && OrMemberSystemType(db) != _mtBookingCenter) return true;
  return OrMakeGLJournalForBookingCenter(db);
}

void UpdateORJournalStarfsmenntSendingStatus(TzvDefaultDatabase& db, int32_t recordId, int32_t status) {
  _TTableORPostedJournalHead heads(&db);
  heads.Open();
  if (!heads.Findkey({Variant(recordId)})) return;
  heads.Edit();
  heads.Obj().StarfsmenntSendingStatus->SetAsInteger(status);
  heads.Post();
}

void ORCreateCustomerForJournal(TzvDefaultDatabase& db, TzvTable& arCustObj, TzvTable* arWorkPlace) {
  const std::string number = arCustObj.FieldByNameZv("Number")->AsString();
  // One transaction holds both records, so a failure while making the workplace also takes back
  // the new customer.
  RunInTransaction(&db, [&] {
    // Two journals naming one new employer at once: the second looks for him after the first made
    // him, and finds him. The lock the member made from a journal takes, on the same number.
    FindOrMakeUnderKeyLock(
        db.SharedTable(IDTABLEARCUSTOMERS), "made " + _BOff_(number), [&] { return CustomerExists(db, number, false); },
        [&] {
          _TTableARCustomer customers(&db);
          customers.Open();
          customers.Insert();
          AssignFieldsValues(customers, arCustObj.zvFieldList());
          // Has to stand between the assignment and the post; otherwise the new record would be
          // posted with the id and stamps copied from its source.
          ClearStamps(customers);
          customers.Post();
        });
    // Leaves only the lambda, so the transaction still ends normally with the customer in place.
    if (arWorkPlace == nullptr) return;
    const std::string owner = arWorkPlace->FieldByNameZv("Customer")->AsString();
    const std::string place = arWorkPlace->FieldByNameZv("Number")->AsString();
    // A workplace with the customer's own number gets no record, nor does one that its owner
    // already has.
    if (JournalServicesSame(place, number) || ARWorkplaceExists(db, owner, place, false)) return;
    _TTableARWorkPlace places(&db);
    places.Open();
    places.Insert();
    AssignFieldsValues(places, arWorkPlace->zvFieldList());
    ClearStamps(places);
    places.Post();
  });
}

}  // namespace zv

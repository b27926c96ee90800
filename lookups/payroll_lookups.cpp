/*
 * Answers questions about single payroll records: whether a code, pay run, trip, pay table or crew
 * row exists, and what its name or description is. Most functions seek on the database's shared
 * table and leave it on the row found. The text functions depend on that: they run the silent seek
 * first and then read a field of the same table. The scans of crew and trips set their index and
 * range through a TzvTableState. The describers near the top offer the text functions by table id
 * for view-id lookups. Since the tables are shared, a later lookup on the same table moves the row
 * a caller was reading.
 */
#include "lookups/payroll_lookups.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kSettingFirstTimeInPayrollFinished = 43;

// The code lists of fishermen's pay keep their code on index 2; the shared reference lists on
// index 1, as their files are made.
constexpr int kFishermenCodeIndex = 2;
constexpr int kReferenceCodeIndex = 1;
constexpr int kTripRecordIdIndex = 0;
constexpr int kKaupSkraYearIndex = 2;
// The key begins with the trip or period id and the employee; the same index number serves both
// crew tables.
constexpr int kCrewTripEmployeeIndex = 4;
constexpr int kCodeKeyIndex = 1;  // payment codes, public registers, tax parameters
constexpr int kPrYearIndex = 1;
constexpr int kTripByShipIndex = 3;
constexpr int kCrewByTripIndex = 2;
// Ranged by employee alone, so the rest of the key decides the order in which the employee's rows
// are walked.
constexpr int kCrewByEmployeeTripIndex = 6;
// Within one employee the rows must come in order of DateTo, because the overlap check stops at
// the first row that qualifies.
constexpr int kCrewByEmployeeDateIndex = 8;
constexpr int kAccountByCodeIndex = 1;

constexpr TzvLookupCaption kRank{"Sjómannastaða", 3028828};
constexpr TzvLookupCaption kNeverRaised{"", 0};  // for lookups that raise nothing or a text of their own
constexpr TzvLookupCaption kShip{"Skip", 3028829};
constexpr TzvLookupCaption kPayrollYear{"Ár", 3037484};
constexpr TzvLookupCaption kCrew{"Sjómaður", 3029587};
constexpr TzvLookupCaption kLandingGroup{"Löndunarflokkur", 3028831};
constexpr TzvLookupCaption kLandingHarbour{"Löndunarhöfn", 3028832};
constexpr TzvLookupCaption kFishType{"Fiskitegund", 3028833};
constexpr TzvLookupCaption kFishingMethod{"Veiðiaðferð", 3028834};
constexpr TzvLookupCaption kLandNumber{"Landnúmer", 3030349};
constexpr TzvLookupCaption kFarmNumber{"Búsnúmer", 3039431};

// The seek is an argument of this call, so it has already placed the shared table when the field
// is read here. tableId must therefore be the table that seek used; with another id the text would
// come from an unrelated row.
std::string Text(TzvDefaultDatabase& db, bool found, int32_t tableId, const char* field) {
  return LookupText(found, db.SharedTable(tableId), field);
}

// A lookup of a text key on index 1, its caption the label of the table's key field.
bool KeyLabelExists(TzvDefaultDatabase& db, int32_t tableId, const char* keyField, const std::string& key,
                    bool raiseIfNot) {
  TzvTable& t = db.SharedTable(tableId);
  // A table without the field still gets a usable message, with the bare field name as its
  // caption.
  TzvField* field = t.FieldByNameZv(keyField);
  const std::string label = field != nullptr ? field->DisplayLabel() : std::string(keyField);
  // The caption holds only a pointer to the text, so label has to stay alive until the call
  // returns. Text number 0 goes with captions that are built at run time.
  return LookupExists(t, kCodeKeyIndex, key, raiseIfNot, TzvLookupCaption{label.c_str(), 0});
}

// A payment-code table's code lookup, its caption the label of the table's Code field.
bool PaymentCodeExists(TzvDefaultDatabase& db, int32_t tableId, const std::string& code, bool raiseIfNot) {
  return KeyLabelExists(db, tableId, "Code", code, raiseIfNot);
}

// Seeks a line by its head and sequence number together on index 0 and leaves the table on it. A
// miss is just false, with no message, so callers that need an error must raise their own.
bool PayrollLookupsLineExists(TzvDefaultDatabase& db, int32_t tableId, int32_t headId, int32_t sequenceNumber) {
  TzvTable& t = db.SharedTable(tableId);
  t.SetIndexNumber(0);
  return t.Findkey({Variant(headId), Variant(sequenceNumber)});
}

// The describers share one signature, so that they can stand in the table of rows below; they pass
// on the request's database and value.
std::string DescribeGeneralCode(const TzvViewIdRequest& r) { return PrGeneralPaymentCodeDescription(r.Db, r.Value); }

std::string DescribeShip(const TzvViewIdRequest& r) { return PrShipName(r.Db, r.Value); }
// An extra job is the employee's: shown on his fund and union links only.
std::string DescribeExtraJob(const TzvViewIdRequest& r) {
  // The check comes before the Employee field is read, since only these two link tables are known
  // here to carry it. Requests from other tables get an empty text.
  if (!TableIsA(r.Table, "_TTablePrEmployeePensionFunds") && !TableIsA(r.Table, "_TTablePrEmployeeLabourUnions"))
    return {};
  // A job id is sought together with its employee, so the value alone is not enough. For employee
  // "0017" and value "2" the seek is on {"0017", "2"}, the employee coming from the row the
  // requesting table stands on.
  return PrEmployeeExtraJobDescription(r.Db, r.Table->FieldByNameZv("Employee")->AsString(), r.Value);
}
std::string DescribeRank(const TzvViewIdRequest& r) { return PrFishermenRankDescription(r.Db, r.Value); }
std::string DescribeHarbour(const TzvViewIdRequest& r) { return LandingHarbourDescription(r.Db, r.Value); }
std::string DescribeFishType(const TzvViewIdRequest& r) { return FishTypeDescription(r.Db, r.Value); }
std::string DescribeMethod(const TzvViewIdRequest& r) { return FishingMethodDescription(r.Db, r.Value); }

// Pairs a table id with the function that turns a key of that table into its text. Functions that
// already take a database and a code go through ZV_DESCRIBE; those that need more of the request,
// such as the extra job, have a describer of their own.
constexpr TzvViewIdLookup kPayrollLookupsRows[] = {
    {IDTABLEPRGENERALPAYMENTCODES, DescribeGeneralCode},
    {IDTABLEPRSHIPS, DescribeShip},
    {IDTABLEPRFISHERMENRANKS, DescribeRank},
    {IDTABLELANDINGHARBOURS, DescribeHarbour},
    {IDTABLEFISHTYPES, DescribeFishType},
    {IDTABLEFISHINGMETHODS, DescribeMethod},
    {IDTABLEPRYEAR, [](const TzvViewIdRequest& r) { return r.Value; }},  // a year names itself
    {IDTABLELIFEYRISSJODIR, ZV_DESCRIBE(LifeyrissjodirName)},
    {IDTABLESTETTARFELOG, ZV_DESCRIBE(StettarfelogName)},
    {IDTABLEPREMPLOYEEEXTRAJOB, DescribeExtraJob},
    {IDTABLEPRPAYTABLEHEAD, ZV_DESCRIBE(PrPayHeadDescription)},
    {IDTABLEPRKAUPTRYGGING, ZV_DESCRIBE(PrKauptryggingDescription)},
    {IDTABLELANDNUMBER, ZV_DESCRIBE(LandNumberDescription)},
    {IDTABLELANDINGGROUPS, ZV_DESCRIBE(LandingGroupDescription)},
    {IDTABLEFARMNUMBER, ZV_DESCRIBE(FarmNumberDescription)},
};

}  // namespace

// A const at namespace scope is private to its source file by default; extern gives the list
// external linkage so that other files can refer to it.
extern const TzvViewIdLookupList kPayrollViewIdLookups{"PR", kPayrollLookupsRows};

// The message of a miss carries the label of the table's Code field, so it follows the label the
// table definition gives.
bool LifeyrissjodirExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return KeyLabelExists(db, IDTABLELIFEYRISSJODIR, "Code", code, raiseIfNot);
}

bool StettarfelogExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return KeyLabelExists(db, IDTABLESTETTARFELOG, "Code", code, raiseIfNot);
}

// This table is keyed by year, so the label comes from the field Ar instead of Code.
bool StadgreidsluforsendurExists(TzvDefaultDatabase& db, const std::string& year, bool raiseIfNot) {
  return KeyLabelExists(db, IDTABLESTADGREIDSLUFORSENDUR, "Ar", year, raiseIfNot);
}

// Seeks with raiseIfNot false, so an unknown number does not raise; the result of the seek is
// handed on so that a miss is told apart from a hit.
std::string LifeyrissjodirName(TzvDefaultDatabase& db, const std::string& number) {
  return Text(db, LifeyrissjodirExists(db, number, false), IDTABLELIFEYRISSJODIR, "Name");
}

std::string StettarfelogName(TzvDefaultDatabase& db, const std::string& number) {
  return Text(db, StettarfelogExists(db, number, false), IDTABLESTETTARFELOG, "Name");
}

// Both parts of the key must match: an employee with another union only is a miss. There is no
// raiseIfNot here, so the empty caption is never shown.
bool PrEmployeeLabourUnionsExists(TzvDefaultDatabase& db, const std::string& employee, const std::string& labourUnion) {
  return LookupExists(db.SharedTable(IDTABLEPREMPLOYEELABOURUNION), kCodeKeyIndex,
                      {Variant(employee), Variant(labourUnion)}, false, kNeverRaised, employee);
}

bool PrEmployeePensionFundsExists(TzvDefaultDatabase& db, const std::string& employee, const std::string& pensionFund) {
  return LookupExists(db.SharedTable(IDTABLEPREMPLOYEEPENSIONFUND), kCodeKeyIndex,
                      {Variant(employee), Variant(pensionFund)}, false, kNeverRaised, employee);
}

bool PrPensionFundHeadExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return KeyLabelExists(db, IDTABLEPRPENSIONFUNDHEAD, "Number", number, raiseIfNot);
}

// Offers no raiseIfNot, unlike the pension fund head; callers have to act on the result.
bool PrLabourUnionHeadExists(TzvDefaultDatabase& db, const std::string& number) {
  return KeyLabelExists(db, IDTABLEPRLABOURUNIONHEAD, "Number", number, false);
}

bool PrEmployeeExtraJobExists(TzvDefaultDatabase& db, const std::string& employee, const std::string& jobId,
                              bool raiseIfNot) {
  // The employee goes into the caption and the job id is given as the key, so the message names
  // both parts. The string must outlive the call below, which receives only a pointer to its text.
  const std::string caption = zvFormatString("Aukastarf launþega [%s]", {employee}, 3047632);
  return LookupExists(db.SharedTable(IDTABLEPREMPLOYEEEXTRAJOB), kCodeKeyIndex, {Variant(employee), Variant(jobId)},
                      raiseIfNot, TzvLookupCaption{caption.c_str(), 0}, jobId);
}

std::string PrEmployeeExtraJobDescription(TzvDefaultDatabase& db, const std::string& employee,
                                          const std::string& jobId) {
  return Text(db, PrEmployeeExtraJobExists(db, employee, jobId, false), IDTABLEPREMPLOYEEEXTRAJOB, "Description");
}

bool CLSDim3Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // The seek is made silently because the error below is a fixed sentence that does not name the
  // number, unlike the usual caption and key.
  if (LookupExists(db.SharedTable(IDITABLECLSDIMENSION3), kCodeKeyIndex, number, false, kNeverRaised)) return true;
  if (!raiseIfNot) return false;
  throw Exception(zvFormatString("Engin færsla finnst fyrir tiltekið númer viðfangsefnis.", {}, 3045799));
}

// Pay slip lines and posted pay slip lines share one seek and differ only in the table id.
bool PrPaySlipLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber) {
  return PayrollLookupsLineExists(db, IDTABLEPRPAYSLIPLINE, headId, sequenceNumber);
}

bool PrPostedPaySlipLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber) {
  return PayrollLookupsLineExists(db, IDTABLEPRPOSTEDPAYSLIPLINE, headId, sequenceNumber);
}

// The three payment code tables are looked up alike, so a change to PaymentCodeExists affects
// general, pension and union, and other codes together.
bool PrGeneralPaymentCodeExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return PaymentCodeExists(db, IDTABLEPRGENERALPAYMENTCODES, code, raiseIfNot);
}

bool PrPenLabPaymentCodeExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return PaymentCodeExists(db, IDTABLEPRPENLABPAYMENTCODES, code, raiseIfNot);
}

bool PrOtherPaymentCodeExists(TzvDefaultDatabase& db, const std::string& code) {
  return PaymentCodeExists(db, IDTABLEPROTHERPAYMENTCODES, code, false);
}

std::string PrGeneralPaymentCodeDescription(TzvDefaultDatabase& db, const std::string& code) {
  return Text(db, PrGeneralPaymentCodeExists(db, code, false), IDTABLEPRGENERALPAYMENTCODES, "Description");
}

std::string PrPenLabPaymentCodeDescription(TzvDefaultDatabase& db, const std::string& code) {
  return Text(db, PrPenLabPaymentCodeExists(db, code, false), IDTABLEPRPENLABPAYMENTCODES, "Description");
}

std::string PrOtherPaymentCodeDescription(TzvDefaultDatabase& db, const std::string& code) {
  return Text(db, PrOtherPaymentCodeExists(db, code), IDTABLEPROTHERPAYMENTCODES, "Description");
}

// The seek computes no shares: they would read the trip's crew and catch on every seek, also in
// the middle of a crew row's insert, which the share reading then spoils.
bool PrFishingTripExists(TzvDefaultDatabase& db, int32_t fishingTripId, bool raiseIfNot) {
  constexpr TzvLookupCaption kTrip{"Veiðiferð", 3028827};
  TzvTable& trips = db.SharedTable(IDTABLEPRFISHINGTRIPS);
  // The state is created without the table and is given only the calculation flag. Index and
  // position are left out of it, so the table stays on the trip found and callers can read its
  // fields.
  TzvTableState state;
  state.Switch(trips.DoNotCalcFields, true);
  // Sought silently, since the error below has its own wording around the record id.
  if (LookupExists(trips, kTripRecordIdIndex, fishingTripId, false, kTrip)) return true;
  if (!raiseIfNot) return false;
  throw Exception(zvFormatString("Veiðiferð með auðkennið %s er ekki til", {std::to_string(fishingTripId)},
                                 3028827));
}

// Tells whether the posted journal has no rows, in the whole table when year is empty, otherwise
// within that year. With one run posted in "2024", asking for "2024" gives any = true and the
// result false.
bool PrPostedPayRunJournalTableIsEmpty(TzvDefaultDatabase& db, const std::string& year) {
  constexpr int kPostedJournalByYear = 2;
  TzvTable& journal = db.SharedTable(IDTABLEPRPOSTEDPAYRUNJOURNAL);
  // A range left on the shared table by an earlier lookup would hide rows and could make a filled
  // table look empty.
  journal.CancelRange();
  journal.SetIndexNumber(0);
  if (year.empty()) {
    journal.First();
    // After First, Eof is true only when there is no row to stand on.
    return journal.Eof();
  }
  const bool any = LookupRangeExists(journal, kPostedJournalByYear, {Variant(year)}, {Variant(year)}, false);
  // Puts the table back on index 0, so that it leaves on the same index whether or not a year was
  // given.
  journal.SetIndexNumber(0);
  return !any;
}

namespace {

// These index numbers hold for the pay runs, the journal and the posted journal alike, as the
// lookups below use them on each of the three tables.
constexpr int kRunRecordIdIndex = 0;
constexpr int kRunByNumberYear = 1;
constexpr TzvLookupCaption kPayRun{"Launakeyrsla", 3028826};

// The key is sought as number then year, but the message shows year first: number 3 in "2024" is
// sought as {3, "2024"} and reported as "2024-3".
bool RunByNumber(TzvDefaultDatabase& db, int32_t tableId, int32_t number, const std::string& year, bool raiseIfNot,
                 const TzvLookupCaption& caption) {
  return LookupExists(db.SharedTable(tableId), kRunByNumberYear, {Variant(number), Variant(year)}, raiseIfNot,
                      caption, year + "-" + std::to_string(number));
}

}  // namespace

bool PrPayRunExists(TzvDefaultDatabase& db, int32_t number, const std::string& year, bool raiseIfNot) {
  return RunByNumber(db, IDTABLEPRPAYRUN, number, year, raiseIfNot, kPayRun);
}

// A run number and a record id are both int32_t, so the year argument alone selects the overload.
// Passing a run number here would compile and seek the wrong row.
bool PrPayRunExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPRPAYRUN), kRunRecordIdIndex, recordId, raiseIfNot, kPayRun);
}

bool PrPayRunJournalExists(TzvDefaultDatabase& db, int32_t number, const std::string& year, bool raiseIfNot) {
  return RunByNumber(db, IDTABLEPRPAYRUNJOURNAL, number, year, raiseIfNot, {"Launakeyrsla", 3040101});
}

bool PrPayRunJournalExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPRPAYRUNJOURNAL), kRunRecordIdIndex, recordId, raiseIfNot,
                      {"Launakeyrsla", 3040100});
}

namespace {
constexpr TzvLookupCaption kPostedPayRun{"Bókuð launakeyrsla", 3039648};
}  // namespace

bool PrPostedPayRunJournalExists(TzvDefaultDatabase& db, int32_t number, const std::string& year, bool raiseIfNot) {
  return RunByNumber(db, IDTABLEPRPOSTEDPAYRUNJOURNAL, number, year, raiseIfNot, kPostedPayRun);
}

bool PrPostedPayRunJournalExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPRPOSTEDPAYRUNJOURNAL), kRunRecordIdIndex, recordId, raiseIfNot,
                      kPostedPayRun);
}

std::string PrPayRunDescription(TzvDefaultDatabase& db, int32_t number, const std::string& year) {
  return Text(db, PrPayRunExists(db, number, year, false), IDTABLEPRPAYRUN, "Description");
}

// Looks for one exact registration when a year is given, or for any registration of the employee
// when year is empty; payRun is ignored in the second case.
bool PrPaymentInfoHeadExists(TzvDefaultDatabase& db, const std::string& employee, const std::string& year,
                             int32_t payRun, bool raiseIfNot) {
  constexpr int kHeadByEmployeeYearRun = 1;
  constexpr TzvLookupCaption kRegistration{"Skráning tíma/launa", 3040252};
  TzvTable& heads = db.SharedTable(IDTABLEPRPAYMENTINFOHEAD);
  // The full key is known, so an exact seek will do. Employee "0017", year "2024" and run 3 are
  // reported as "0017-2024-3" on a miss.
  if (!year.empty())
    return LookupExists(heads, kHeadByEmployeeYearRun, {Variant(employee), Variant(year), Variant(payRun)},
                        raiseIfNot, kRegistration, employee + "-" + year + "-" + std::to_string(payRun));
  // With only the first part of the key known, the seek has to be a range, with the employee as
  // both its lower and upper bound.
  if (LookupRangeExists(heads, kHeadByEmployeeYearRun, {Variant(employee)}, {Variant(employee)}, true)) return true;
  // Applies raiseIfNot to the miss of the range, naming the employee alone since no year was
  // given.
  return MissingKey(kRegistration, employee, raiseIfNot);
}

bool PrPaymentInfoHeadTableIsEmpty(TzvDefaultDatabase& db) {
  TzvTable& heads = db.SharedTable(IDTABLEPRPAYMENTINFOHEAD);
  // Without this the answer would cover only the range an earlier lookup left behind. The range is
  // not put back, and the table ends on its first row.
  heads.CancelRange();
  heads.SetIndexNumber(0);
  heads.First();
  return heads.Eof();
}

// Seeks the type and the record id of the payment code together, and leaves the table on the
// account row when there is one.
bool PrPaymentCodeAccountExists(TzvDefaultDatabase& db, int32_t typeOfPaymentCode, int32_t paymentCodeRecId) {
  TzvTable& accounts = db.SharedTable(IDTABLEPRPAYMENTCODEACCOUNT);
  accounts.SetIndexNumber(kAccountByCodeIndex);
  return accounts.Findkey({Variant(typeOfPaymentCode), Variant(paymentCodeRecId)});
}

bool PrFirstTimeInPayrollFinished(TzvDefaultDatabase& db) {
  // Only the value 1 counts as finished; with any other number the answer is false.
  return db.GetGeCtrlNumber(kSettingFirstTimeInPayrollFinished) == 1;
}

bool PrExtraJobsInCompanyVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(setting::kPrExtraJobsVisible) == 1;
}

bool PrFishingTripTableIsEmpty(TzvDefaultDatabase& db) {
  TzvTable& trips = db.SharedTable(IDTABLEPRFISHINGTRIPS);
  trips.CancelRange();
  trips.SetIndexNumber(kTripRecordIdIndex);
  trips.First();
  return trips.Eof();
}

namespace {

// The key is the number followed by FromDate, so the versions of one pay table lie next to each
// other, oldest first. The version lookups below depend on this order.
constexpr int kPayTableByNumberDate = 1;
constexpr int kPayTableLineByCode = 1;

// kPrNewestPayTable is a marker and not a date, so messages show nothing in its place.
std::string PayTableDateText(int32_t toDate) {
  return toDate == kPrNewestPayTable ? std::string() : FormattedDate(static_cast<uint32_t>(toDate));
}

}  // namespace

// Finds the version of a pay table in force on toDate and leaves the table on it. With versions
// from 1 January and 1 July, a search for 1 March stands on the January head, which has the same
// number and starts no later, so it is found. For a date before January the search can only land
// on another number's head, or on none, and the lookup misses.
bool PrPayTableHeadExists(TzvDefaultDatabase& db, const std::string& number, int32_t toDate, bool raiseIfNot) {
  TzvTable& heads = db.SharedTable(IDTABLEPRPAYTABLEHEAD);
  heads.SetIndexNumber(kPayTableByNumberDate);
  // Landing somewhere is no proof of a match, so emptiness and Eof are tested before the fields
  // are read, and then number and date are checked. FromDate is unsigned and toDate signed; both
  // are widened to 64 bits so that the comparison does not turn toDate into an unsigned value.
  heads.FindNearest({Variant(number), Variant(toDate)}, false);
  // The nearest search stands on the last head not after the key, which may be another table's.
  const bool found = !heads.IsEmpty() && !heads.Eof() &&
                     BOff(heads.FieldByNameZv("Number")->AsString()) == BOff(number) &&
                     static_cast<int64_t>(heads.FieldByNameZv("FromDate")->AsDate()) <= static_cast<int64_t>(toDate);
  if (!found && raiseIfNot)
    throw Exception(zvFormatString("Launatafla %s %s er ekki til", {number, PayTableDateText(toDate)}, 3047631));
  return found;
}

bool PrPayTableHeadExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // The marker is sought like a date, so it must sort after real start dates for the nearest
  // search to stop on the latest version.
  return PrPayTableHeadExists(db, number, kPrNewestPayTable, raiseIfNot);
}

// A head is old when a later version of the same number follows it. With versions from January and
// July, the row after January is July with the same number, giving true; after July comes another
// number or the end, giving false. An unknown record id also gives false.
bool PayTableHeadIsOldVersion(TzvDefaultDatabase& db, int32_t recordId) {
  TzvTable& heads = db.SharedTable(IDTABLEPRPAYTABLEHEAD);
  heads.SetIndexNumber(0);
  if (!heads.Findkey({Variant(recordId)})) return false;
  TzvField* number = heads.FieldByNameZv("Number");
  // Copied out because the field object reads whichever row the table stands on, and Next below
  // moves it to the neighbour.
  const std::string tableNumber = number->AsString();
  const Variant from(static_cast<int32_t>(heads.FieldByNameZv("FromDate")->AsDate()));
  heads.SetIndexNumber(kPayTableByNumberDate);
  // Finds the same head again by number and date, so that Next steps in the order of versions and
  // not in the order of record ids.
  if (!heads.Findkey({Variant(tableNumber), from})) return false;
  heads.Next();
  return !heads.Eof() && StringMin(number->AsString(), tableNumber) == 0;
}

std::string PrPayHeadDescription(TzvDefaultDatabase& db, const std::string& number) {
  // The description is that of the newest version, since no date is passed.
  return Text(db, PrPayTableHeadExists(db, number, false), IDTABLEPRPAYTABLEHEAD, "Description");
}

bool PrPayTableLineExists(TzvDefaultDatabase& db, const std::string& number, const std::string& payCode,
                          bool raiseIfNot) {
  return PrPayTableLineExists(db, number, kPrNewestPayTable, payCode, raiseIfNot);
}

// The opening balance lookups have no raiseIfNot, so a missing balance is an ordinary answer here.
bool PrOpeningSaldoLeaveExists(TzvDefaultDatabase& db, const std::string& employee) {
  return LookupExists(db.SharedTable(IDTABLEPROPENINGSALDOLEAVE), kCodeKeyIndex, employee, false, kNeverRaised);
}

bool PrOpeningSaldoOtherExists(TzvDefaultDatabase& db, const std::string& employee, const std::string& year) {
  return LookupExists(db.SharedTable(IDTABLEPROPENINGSALDOOTHER), kCodeKeyIndex, {Variant(employee), Variant(year)},
                      false, kNeverRaised, employee);
}

bool PrOpeningSaldoTrgjaldExists(TzvDefaultDatabase& db, const std::string& year) {
  return LookupExists(db.SharedTable(IDTABLEPROPENINGSALDOTRGJALD), kCodeKeyIndex, year, false, kNeverRaised);
}

bool PrKauptryggingExists(TzvDefaultDatabase& db, const std::string& number) {
  return LookupExists(db.SharedTable(IDTABLEPRKAUPTRYGGING), kCodeKeyIndex, number, false, kNeverRaised);
}

std::string PrKauptryggingDescription(TzvDefaultDatabase& db, const std::string& number) {
  return Text(db, PrKauptryggingExists(db, number), IDTABLEPRKAUPTRYGGING, "Description");
}

// Works in two steps: the head lookup picks the version in force on toDate, then the pay code is
// sought among that version's lines. If the version has RecordId 12 and the code is "100", the
// line key is {12, "100"}.
bool PrPayTableLineExists(TzvDefaultDatabase& db, const std::string& number, int32_t toDate,
                          const std::string& payCode, bool raiseIfNot) {
  if (!PrPayTableHeadExists(db, number, toDate, false)) return false;
  // Read straight after the head lookup, while the shared heads table still stands on the chosen
  // version.
  const int32_t headId = db.SharedTable(IDTABLEPRPAYTABLEHEAD).FieldByNameZv("RecordId")->AsInteger();
  TzvTable& lines = db.SharedTable(IDTABLEPRPAYTABLELINE);
  lines.SetIndexNumber(kPayTableLineByCode);
  if (lines.Findkey({Variant(headId), Variant(payCode)})) return true;
  if (raiseIfNot)
    throw Exception(zvFormatString("Launatafla %s %s Launaliður %s er ekki til",
                                   {number, PayTableDateText(toDate), payCode}, 3038841));
  return false;
}

bool PrYearExists(TzvDefaultDatabase& db, const std::string& year, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPRYEAR), kPrYearIndex, year, raiseIfNot, kPayrollYear);
}

bool PrFishermanRankExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPRFISHERMENRANKS), kFishermenCodeIndex, code, raiseIfNot, kRank);
}

bool PrShipExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEPRSHIPS), kFishermenCodeIndex, code, raiseIfNot, kShip);
}

bool PrKaupSkraExists(TzvDefaultDatabase& db, const std::string& year, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEPRKAUPSKRA);
  t.SetIndexNumber(kKaupSkraYearIndex);
  // A year is sought as a range, which leaves the table on the first row found. The range is not
  // cancelled here, so later users of this shared table see only this year until they cancel it or
  // set their own.
  t.SetRange({Variant(year)}, {Variant(year)});
  t.First();
  if (!t.Eof()) return true;
  if (!raiseIfNot) return false;
  throw Exception(zvFormatString("Kaupskrá fyrir árið %s er ekki til", {year}, 3028830));
}

// The index goes on past trip and employee to the start date, so the row is sought as a range of
// the two: an exact seek would miss every row whose start date is set.
namespace {

// The employee's first row in the trip's or period's crew: the key runs on to the start date, so
// the pair is sought as a range; the table is left on that row.
bool CrewRowExists(TzvDefaultDatabase& db, int32_t tableId, int32_t masterId, const std::string& employee,
                   bool raiseIfNot, const TzvLookupCaption& caption) {
  TzvTable& crew = db.SharedTable(tableId);
  // Zero stands for no row found, which relies on record ids in the crew tables never being 0.
  int32_t recordId = 0;
  {
    // The state lives only in this inner block, so its index and range are finished with before
    // the table is placed for the caller. The record id is what carries the row out of the block.
    TzvTableState state(crew);
    state.Index(kCrewTripEmployeeIndex).Range({Variant(masterId), Variant(employee)},
                                               {Variant(masterId), Variant(employee)});
    crew.First();
    if (!crew.IsEmpty()) recordId = crew.FieldByNameZv("RecordId")->AsInteger();
  }
  // Seeks the row again by its id, so the table stands on it without the range. Whether to raise
  // for a missing employee is settled only by MissingKey below.
  if (recordId != 0) return LookupExists(crew, 0, recordId, false, caption);
  return MissingKey(caption, employee, raiseIfNot);
}

}  // namespace

bool PRCrewExists(TzvDefaultDatabase& db, int32_t fishingTripId, const std::string& employee,
                  bool raiseIfNot) {
  return CrewRowExists(db, IDTABLEPRCREW, fishingTripId, employee, raiseIfNot, kCrew);
}

bool PRCrewPpExists(TzvDefaultDatabase& db, int32_t fishingPrepayId, const std::string& employee, bool raiseIfNot) {
  constexpr TzvLookupCaption kPeriodCrew{"Sjómaður í Kauptryggingu", 3036528};
  return CrewRowExists(db, IDTABLEPRCREWPP, fishingPrepayId, employee, raiseIfNot, kPeriodCrew);
}

// Counts the crew rows of one trip by CrewStatus. The counts are set to zero first, so a trip
// without crew gives four zeros and not the caller's old values.
void PrGetFishingTripCrewCount(TzvDefaultDatabase& db, int32_t fishingTripId, int& aboardCount, int& absentCount,
                               int& inLandCount, int& sickCount) {
  aboardCount = absentCount = inLandCount = sickCount = 0;
  TzvTable& crew = db.SharedTable(IDTABLEPRCREW);
  TzvTableState state(crew);
  state.Index(kCrewByTripIndex).Range({Variant(fishingTripId)}, {Variant(fishingTripId)});
  TzvField* status = crew.FieldByNameZv("CrewStatus");
  // The position in this array is the status value: 0 aboard, 1 in land, 2 sick, 3 absent. This
  // differs from the order of the parameters, so a change to either must keep the mapping; a row
  // with status 3 raises absentCount.
  int* const counts[] = {&aboardCount, &inLandCount, &sickCount, &absentCount};
  for (crew.First(); !crew.Eof(); crew.Next()) {
    const int32_t s = status->AsInteger();
    // The check keeps the index inside the array. Rows with another status are counted nowhere, so
    // the four counts can add up to less than the number of rows.
    if (s >= 0 && s < 4) ++*counts[s];
  }
}

// Works out the day after the employee's previous trip on this ship, counting its vacation. If
// that trip's VacationEndDate is 4 March, the result is 5 March. When there is no such trip, or
// the employee was unregistered from it, lastDateFrom comes back unchanged.
uint32_t PrGetEmployeePreviousFishingTripDate(TzvDefaultDatabase& db, const std::string& employee,
                                              const std::string& ship, uint32_t lastDateFrom) {
  if (BOff(employee).empty()) return lastDateFrom;
  TzvTable& crew = db.SharedTable(IDTABLEPRCREW);
  TzvTable& trips = db.SharedTable(IDTABLEPRFISHINGTRIPS);
  TzvTableState state(crew);
  state.Index(kCrewByEmployeeTripIndex).Range({Variant(employee)}, {Variant(employee)});
  // Walks backwards from the employee's last row, so the first row that passes the checks is the
  // latest in index order. IsEmpty is tested as well, so that no field is read when the employee
  // has no rows.
  for (crew.Last(); !crew.IsEmpty() && !crew.Bof(); crew.Prior()) {
    if (crew.FieldByNameZv("DateFrom")->AsDate() >= lastDateFrom) continue;
    // Does double duty: it skips rows whose trip is missing, and it places the shared trips table
    // on the trip whose Ship and VacationEndDate are read next.
    if (!PrFishingTripExists(db, crew.FieldByNameZv("FishingTripID")->AsInteger(), false)) continue;
    if (StringMin(trips.FieldByNameZv("Ship")->AsString(), ship) != 0) continue;
    // An unregistered row ends the search; older trips are not tried.
    if (crew.FieldByNameZv("UnregisterDate")->AsDate() != 0) return lastDateFrom;
    return IncDay(trips.FieldByNameZv("VacationEndDate")->AsDate(), 1);
  }
  return lastDateFrom;
}

// The employee's rows in the order their trips end, so the first on another trip that ends on or
// after the date is the one that may overlap it.
bool PrDetectOverlappingFishingTripStartDate(TzvDefaultDatabase& db, const std::string& employee,
                                             int32_t currentTripId, uint32_t dateFrom, uint32_t& newDateFrom) {
  // Set before any return, so the caller gets a usable date even when the result is false.
  newDateFrom = dateFrom;
  if (BOff(employee).empty()) return false;
  TzvTable& crew = db.SharedTable(IDTABLEPRCREW);
  TzvTableState state(crew);
  state.Index(kCrewByEmployeeDateIndex).Range({Variant(employee)}, {Variant(employee)});
  for (crew.First(); !crew.Eof(); crew.Next()) {
    const uint32_t to = crew.FieldByNameZv("DateTo")->AsDate();
    // Passes over trips that ended before the date and the trip being edited, which would
    // otherwise count as overlapping itself.
    if (to < dateFrom || crew.FieldByNameZv("FishingTripID")->AsInteger() == currentTripId) continue;
    // A trip that starts on or after the date does not cover it, so the start date may stand. For
    // a start of 10 May, another trip from 1 to 12 May does cover it, and the new start becomes 13
    // May.
    if (crew.FieldByNameZv("DateFrom")->AsDate() >= dateFrom) return false;
    newDateFrom = IncDay(to, 1);
    return true;
  }
  return false;
}

// Gives the last trip of the ship in index order, stepping back one row when that is the current
// trip; -1 means there is none. With trips 7 and 9 and 9 as the current one, the result is 7.
int32_t PrGetLastFishingTripID(TzvDefaultDatabase& db, const std::string& ship, int32_t currentFishingTripId) {
  if (BOff(ship).empty()) return -1;
  TzvTable& trips = db.SharedTable(IDTABLEPRFISHINGTRIPS);
  TzvTableState state(trips);
  state.Index(kTripByShipIndex).Range({Variant(ship)}, {Variant(ship)});
  trips.Last();
  if (trips.IsEmpty()) return -1;
  // The field object follows the table, so after Prior it gives the id of the earlier trip without
  // being fetched again.
  TzvField* id = trips.FieldByNameZv("RecordId");
  if (id->AsInteger() == currentFishingTripId) {
    trips.Prior();
    // Reaching Bof means that the current trip is the only one of the ship.
    if (trips.Bof()) return -1;
  }
  return id->AsInteger();
}

// The landing, fish and farm lists keep their code on index 1, while ranks and ships use index 2;
// the wrong index would compare the code with another field.
bool LandingGroupExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLELANDINGGROUPS), kReferenceCodeIndex, code, raiseIfNot, kLandingGroup);
}

bool LandingHarbourExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLELANDINGHARBOURS), kReferenceCodeIndex, code, raiseIfNot,
                      kLandingHarbour);
}

bool FishTypeExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEFISHTYPES), kReferenceCodeIndex, code, raiseIfNot, kFishType);
}

bool FishingMethodExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEFISHINGMETHODS), kReferenceCodeIndex, code, raiseIfNot,
                      kFishingMethod);
}

bool LandNumberExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLELANDNUMBER), kReferenceCodeIndex, number, raiseIfNot, kLandNumber);
}

bool FarmNumberExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEFARMNUMBER), kReferenceCodeIndex, number, raiseIfNot, kFarmNumber);
}

std::string PrFishermenRankDescription(TzvDefaultDatabase& db, const std::string& code) {
  return Text(db, PrFishermanRankExists(db, code, false), IDTABLEPRFISHERMENRANKS, "Description");
}

std::string PrShipName(TzvDefaultDatabase& db, const std::string& code) {
  return Text(db, PrShipExists(db, code, false), IDTABLEPRSHIPS, "Name");
}

std::string LandingGroupDescription(TzvDefaultDatabase& db, const std::string& code) {
  return Text(db, LandingGroupExists(db, code, false), IDTABLELANDINGGROUPS, "Description");
}

std::string LandingHarbourDescription(TzvDefaultDatabase& db, const std::string& code) {
  return Text(db, LandingHarbourExists(db, code, false), IDTABLELANDINGHARBOURS, "Description");
}

std::string FishTypeDescription(TzvDefaultDatabase& db, const std::string& code) {
  return Text(db, FishTypeExists(db, code, false), IDTABLEFISHTYPES, "Description");
}

std::string FishingMethodDescription(TzvDefaultDatabase& db, const std::string& code) {
  return Text(db, FishingMethodExists(db, code, false), IDTABLEFISHINGMETHODS, "Description");
}

std::string LandNumberDescription(TzvDefaultDatabase& db, const std::string& code) {
  // Land and farm numbers have the name of the farm as their text, so NameOfFarm is read here in
  // place of Description.
  return Text(db, LandNumberExists(db, code, false), IDTABLELANDNUMBER, "NameOfFarm");
}

std::string FarmNumberDescription(TzvDefaultDatabase& db, const std::string& code) {
  return Text(db, FarmNumberExists(db, code, false), IDTABLEFARMNUMBER, "NameOfFarm");
}

bool PrMultiFishingKaupskrarVisible(TzvDefaultDatabase& db) {
  // As with the other payroll switches, only the value 1 turns this on.
  return db.GetGeCtrlNumber(setting::kPrMultiFishingKaupskrarVisible) == 1;
}

}  // namespace zv

/*
 * Keeps accounting periods a year long and side by side. A new record takes its dates from the
 * last stored period, editing a date recalculates the dependent fields, and validation compares a
 * new period with the stored ones before it is accepted. Defaults and validation both read through
 * the database's shared period table, so each sets the index and clears the range first and leaves
 * the cursor moved. Locking uses a table object of its own instead.
 */
#include "tables/ge/account_periods.h"

#include <algorithm>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/ge_ports.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAccountPeriodsFields[] = {ZV_GEACCOUNTPERIOD_FIELDS(ZV_FIELD_DECL)};
// The place in this list is the index number, so PeriodId must stay 1, FromDate 2 and ToDate 3 to
// match the kBy constants. PeriodId has no kdDuplicates: an id occurs once.
constexpr TzvKeyDecl kAccountPeriodsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"PeriodId"}},
    // Period order, and the end date on which a date finds its period by the nearest greater key.
    {kdDuplicates | kdModifiable, {"FromDate"}},
    {kdDuplicates | kdModifiable, {"ToDate"}},
};

struct PeriodDates {
  uint32_t From = 0, To = 0;
};

// A period fits beside another when both of its dates lie a year from that one's.
bool FitsBeside(const PeriodDates& p, const PeriodDates& other) {
  // Tries the year after, then the year before. The start moves without the month-end rule and the
  // end with it, so 1 March 2023 to 29 February 2024 is followed by 1 March 2024 to 28 February
  // 2025.
  for (int years : {1, -1})
    if (p.From == MovePeriodDateByYears(other.From, years, false) &&
        p.To == MovePeriodDateByYears(other.To, years, true))
      return true;
  return false;
}

}  // namespace

const TzvTableClassInfo k_TBaseTableGeAccountPeriodClass{"_TBaseTableGeAccountPeriod",
                                                          &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableGeAccountPeriod, k_TBaseTableGeAccountPeriodClass);

// constinit makes the compiler refuse a layout that needs code at start-up, so it is ready before
// other static objects are built.
constinit const TzvTableLayout kGeAccountPeriodLayout{
    .PhysicalName = "GEPERIOD", .TableId = IDTABLEGEACCOUNTPERIODS, .DisplayName = "Bókhaldstímabil",
    .Fields = kAccountPeriodsFields, .Keys = kAccountPeriodsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeAccountPeriodClass};

uint32_t MovePeriodDateByYears(uint32_t date, int years, bool keepMonthEnd) {
  if (date == 0) return 0;
  const int year = DateYear(date) + years, month = DateMonth(date), day = DateDay(date);
  const int last = LastDayInMonth(1, month, year);
  // Tested against the old year's month end: 28 February 2027 matches and becomes 29 February
  // 2028. Without keepMonthEnd it stays the 28th.
  if (keepMonthEnd && month == 2 && day == LastDayInMonth(1, month, DateYear(date)))
    return PackDate(year, month, last);
  return PackDate(year, month, std::min(day, last));
}

_TBaseTableGeAccountPeriod::_TBaseTableGeAccountPeriod(TzvDatabase* database)
    : TzvRecordTable(database, kGeAccountPeriodLayout) {}

void _TTableGeAccountPeriod::InternalOpen() {
  _TBaseTableGeAccountPeriod::InternalOpen();
  // Validate checks the ratio under the same setting, so a hidden field is not demanded.
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kGlTpMixedBusiness) == 0)
    HideField(fObj->MixedBuisnessTaxRatio);
}

void _TTableGeAccountPeriod::DoOnNewRecord() {
  _TBaseTableGeAccountPeriod::DoOnNewRecord();
  // Must come before the payroll year is made, which is given this record and its dates.
  SetNewPeriodDefaults();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (PrFirstTimeInPayrollFinished(db)) gCreatePayrollYear(db, *fObj);
}

void _TTableGeAccountPeriod::SetNewPeriodDefaults() {
  GeAccountPeriodObject& o = *fObj;
  TzvTable& periods = GetDefaultDatabase(*this).SharedTable(&k_TTableGeAccountPeriodClass);
  periods.SetIndexNumber(_TTableGeAccountPeriod::kByPeriodId);
  // A range left on the shared table would hide periods from Last.
  periods.CancelRange();
  periods.Last();
  // Both ends at once means an empty table. The ratio of 0 set here is refused by Validate under
  // mixed business, so the user must then enter one.
  if (periods.Eof() && periods.Bof()) {
    const int year = DateYear(MachineDate());
    o.PeriodId->SetAsString(std::to_string(year));
    o.FromDate->SetAsDate(PackDate(year, 1, 1));
    o.ToDate->SetAsDate(PackDate(year, 12, 31));
    o.MixedBuisnessTaxRatio->SetAsFloat(0);
    return;
  }
  // The last period is the last by id, not by date.
  o.PeriodId->SetAsString(IncNumberStringTail(periods.FieldByNameZv("PeriodId")->AsString(), 6));
  o.FromDate->SetAsDate(MovePeriodDateByYears(periods.FieldByNameZv("FromDate")->AsDate(), 1, false));
  o.ToDate->SetAsDate(MovePeriodDateByYears(periods.FieldByNameZv("ToDate")->AsDate(), 1, true));
  o.MixedBuisnessTaxRatio->SetAsFloat(periods.FieldByNameZv("MixedBuisnessTaxRatio")->AsFloat());
}

void _TTableGeAccountPeriod::DoFieldChange(TzvField& field) {
  _TBaseTableGeAccountPeriod::DoFieldChange(field);
  GeAccountPeriodObject& o = *fObj;
  if (&field == o.FromDate) {
    const uint32_t from = o.FromDate->AsDate();
    if (from == 0) return;
    // From 1 July 2024 gives 30 June 2025, and the code below then makes the id "2025", the year
    // of the end date.
    o.ToDate->SetAsDate(DecDay(MovePeriodDateByYears(from, 1, false), 1));
  } else if (&field != o.ToDate) {
    return;
  }
  if (const uint32_t to = o.ToDate->AsDate(); to != 0) o.PeriodId->SetAsString(std::to_string(DateYear(to)));
}

bool _TTableGeAccountPeriod::FitsBesideExisting() {
  GeAccountPeriodObject& o = *fObj;
  const PeriodDates p{o.FromDate->AsDate(), o.ToDate->AsDate()};
  TzvTable& periods = GetDefaultDatabase(*this).SharedTable(&k_TTableGeAccountPeriodClass);
  periods.SetIndexNumber(_TTableGeAccountPeriod::kByPeriodId);
  periods.CancelRange();
  auto current = [&] {
    return PeriodDates{periods.FieldByNameZv("FromDate")->AsDate(), periods.FieldByNameZv("ToDate")->AsDate()};
  };
  periods.Last();
  // With no other period, any dates fit; missing ones are left to Validate.
  if (periods.Eof() && periods.Bof()) return true;
  bool fits = FitsBeside(p, current());
  // Needed even when the last period fits, since the overlap loop starts from here. Both ends
  // count as inside a period: one starting 1 January 2025 does not overlap one ending 31 December
  // 2024.
  periods.First();
  if (!fits && !FitsBeside(p, current())) return false;
  // A year from the first moved forward (or the last moved back) is the year of the period beside
  // it when there are two or more: a date would then lie in two periods.
  for (; !periods.Eof(); periods.Next())
    if (const PeriodDates other = current(); other.From <= p.To && p.From <= other.To) return false;
  return true;
}

void _TTableGeAccountPeriod::Validate(std::vector<std::string>* warningMessage) {
  _TBaseTableGeAccountPeriod::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeAccountPeriodObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const char* text, int32_t number) {
    // Remembers the earliest failing field for the final throw.
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(zvFormatString(text, {}, number), field, messages);
  };
  const bool inserting = State() == dsInsert;
  if (inserting && AccountPeriodExists(db, o.PeriodId->AsString(), false))
    fail(o.FromDate, "Til er færsla fyrir sama tímabil", 3040014);
  // Only a new period is compared with the others.
  const bool fits = !inserting || FitsBesideExisting();
  if (!fits) fail(o.FromDate, "Gæta þarf samræmis við fyrri bókhaldstímabil.", 3011513);
  const uint32_t from = o.FromDate->AsDate(), to = o.ToDate->AsDate();
  // Skipped after a misfit, so a new period with an empty date gets the misfit message alone when
  // other periods exist.
  if (fits) {
    if (from == 0) fail(o.FromDate, "Slá verður inn hvenær bókhaldstímabil hefst.", 3011510);
    if (to == 0) fail(o.ToDate, "Slá verður inn hvenær bókhaldstímabil lýkur.", 3011511);
    if (from != 0 && to != 0) {
      const int days = NumberOfDays(from, to);
      // The count leaves out one end: 1 January to 31 December is 364 days, or 365 in a leap year.
      // Across two calendar years either count passes, as 29 February may fall in between.
      const bool oneYear = DateYear(from) == DateYear(to)
                               ? days == (IsLeapYear(DateYear(from)) ? 365 : 364)
                               : days >= 364 && days <= 365;
      if (!oneYear) fail(o.FromDate, "Bókhaldstímabil verður að ná yfir eitt ár.", 3011512);
    }
  }
  if (db.GetGeCtrlNumber(setting::kGlTpMixedBusiness) != 0) {
    const double ratio = o.MixedBuisnessTaxRatio->AsFloat();
    if (IsZero(ratio) || ratio < 0 || ratio > 100)
      fail(o.MixedBuisnessTaxRatio,
           "Nýtanlegur innskattur verður að vera stærri en 0, en þó ekki hærri en 100", 3011182);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

bool _TTableGeAccountPeriod::CanDelete(std::string& errorText) {
  if (!_TBaseTableGeAccountPeriod::CanDelete(errorText)) return false;
  const std::string periodId = Obj().PeriodId->AsString();
  // Ledger rows carry the period as a number.
  const std::string digits = _BOff_(periodId);
  // An id that is not a plain number cannot match a ledger row. Nine digits at most keeps the
  // value within int32_t.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
      digits.size() > 9)
    return true;
  if (!gGeLedgerHasPeriodRows(GetDefaultDatabase(*this), static_cast<int32_t>(std::stol(digits)))) return true;
  errorText = zvFormatString("Ekki má fella bókhaldstímabilið %s því það hefur hreyfingar",
                             {periodId}, 3040013);
  return false;
}

void _TTableGeAccountPeriod::InternalDelete() {
  if (std::string refusal; !CanDelete(refusal)) throw Exception(refusal);
  _TBaseTableGeAccountPeriod::InternalDelete();
}

void HoldAccountPeriodRows(TzvDatabase* database, std::vector<std::string> periodIds) {
  if (periodIds.empty()) return;
  _TTableGeAccountPeriod periods(database);
  periods.Open();
  // With 2023 as first period, {"2025", "0"} becomes {"2025", "2023"}. With no periods "0" stays,
  // is not found below and leads to the company record.
  if (std::find(periodIds.begin(), periodIds.end(), "0") != periodIds.end()) {
    periods.SetIndexNumber(_TTableGeAccountPeriod::kByFromDate);
    periods.First();
    if (!periods.Eof()) {
      std::erase(periodIds, "0");
      periodIds.push_back(periods.Obj().PeriodId->AsString());
    }
  }
  // Every caller locks in the same order, so two of them cannot each wait for a row the other
  // holds. Sorting also brings together a duplicate left by replacing "0", for unique to drop.
  std::sort(periodIds.begin(), periodIds.end());
  periodIds.erase(std::unique(periodIds.begin(), periodIds.end()), periodIds.end());
  periods.SetIndexNumber(_TTableGeAccountPeriod::kByPeriodId);
  bool unheld = false;
  for (const std::string& id : periodIds)
    if (!FindkeyLockedUntilTransactionEnds(periods, {Variant(id)})) unheld = true;
  // No row to hold (period "0" with no period at all): two users would both make the balance rows
  // of the period. The company's own record is held instead, after the periods' rows.
  if (unheld) HoldCompanyRecordUntilTransactionEnds(periods);
}

}  // namespace zv

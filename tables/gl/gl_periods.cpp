/*
 * Answers period questions by moving one shared period table and reading the record it lands on.
 * Date questions go through SeekPeriodOfDate, named periods through SeekPeriod, and the default
 * period through the user's company row and then SeekPeriod. Both seeks change the table's index
 * and position, so a record reference held by a caller shows another period after the next call.
 * The seek must therefore come before the field reads, also inside a single expression. The VAT
 * dates combine the default period with a backward search of the posted ledger.
 */
#include "tables/gl/gl_periods.h"

#include <memory>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ge/account_periods.h"
#include "tables/gl/gl_trans.h"
#include "tables/system/user_links.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr int32_t kStringTaxSettlementAccount = 16657;  // "GL-TPPOSTINGACCOUNT"
constexpr int32_t kNumberTaxPeriod = 16659;             // "GL-TPTAXPERIOD"

// Hands out the same table on each call, which lets one function seek and another read the result.
_TTableGeAccountPeriod& Periods(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeAccountPeriod&>(db.SharedTable(&k_TTableGeAccountPeriodClass));
}

// Period ids are stored as text. One that is not a number gives 0, the same answer as no period.
int32_t PeriodNumber(const std::string& text) {
  int32_t value = 0;
  return TryStrToInt(_BOff_(text), value) ? value : 0;
}

// Both ends count as inside. Packed dates compare correctly as plain integers because the year is
// in the highest bits: 29 February 2024 is 132645405 and 1 March 2024 is 132645633.
bool Holds(GeAccountPeriodObject& o, uint32_t date) {
  return o.FromDate->AsDate() <= date && date <= o.ToDate->AsDate();
}

// Positions on the period that ends first on or after the date; true when that period holds it.
bool SeekPeriodOfDate(_TTableGeAccountPeriod& t, uint32_t date) {
  t.SetIndexNumber(_TTableGeAccountPeriod::kByToDate);
  // With periods ending 31 December 2023 and 31 December 2024, 10 May 2024 lands on the second.
  // The Holds test is still needed, since a date in a gap between periods also lands on the
  // following one.
  t.FindNearest({Variant(static_cast<int32_t>(date))}, true);
  return !t.Eof() && Holds(t.Obj(), date);
}

bool SeekPeriod(_TTableGeAccountPeriod& t, const std::string& period) {
  t.SetIndexNumber(_TTableGeAccountPeriod::kByPeriodId);
  return t.Findkey({Variant(period)});
}

int32_t EdgePeriodId(TzvDefaultDatabase& db, bool last) {
  _TTableGeAccountPeriod& t = Periods(db);
  t.SetIndexNumber(_TTableGeAccountPeriod::kByFromDate);
  // A range left on the shared table would make First and Last stop at its ends instead of the
  // table's.
  t.CancelRange();
  last ? t.Last() : t.First();
  if (t.Eof() && t.Bof()) return 0;
  return PeriodNumber(t.Obj().PeriodId->AsString());
}

// The closing flag of the date's month in the period the table stands on; null for a month
// outside 1 to 12.
TzvField* MonthClosedFlag(GeAccountPeriodObject& o, uint32_t date) {
  // The order must stay January to December, as the month number picks the entry. The flag depends
  // on the calendar month alone: in a period from July to June, the January flag concerns the
  // second year.
  TzvField* const flags[] = {o.JanuaryClosed, o.FebuaryClosed,  o.MarchClosed,     o.AprilClosed,
                             o.MayClosed,     o.JuneClosed,     o.JulyClosed,      o.AugustClosed,
                             o.SeptemberClosed, o.OctoberClosed, o.NovemberClosed, o.DesemberClosed};
  const int month = DateMonth(date);
  return month >= 1 && month <= 12 ? flags[month - 1] : nullptr;
}

}  // namespace

int32_t FirstAccountPeriodId(TzvDefaultDatabase& db) { return EdgePeriodId(db, false); }
int32_t LastAccountPeriodId(TzvDefaultDatabase& db) { return EdgePeriodId(db, true); }

int32_t AccountPeriodIdForDate(TzvDefaultDatabase& db, uint32_t date, bool firstIfZero) {
  if (firstIfZero && date == 0) return FirstAccountPeriodId(db);
  _TTableGeAccountPeriod& t = Periods(db);
  return SeekPeriodOfDate(t, date) ? PeriodNumber(t.Obj().PeriodId->AsString()) : 0;
}

int32_t AccountPeriodId(TzvDefaultDatabase& db, uint32_t date, bool firstIfZero) {
  if (AccountPeriodIdForDate(db, date, firstIfZero) == 0) return 0;
  return PeriodNumber(Periods(db).Obj().PeriodId->AsString());
}

bool AccountPeriodExistsForDate(TzvDefaultDatabase& db, uint32_t date) {
  return SeekPeriodOfDate(Periods(db), date);
}

int32_t AccountPeriodForDate(TzvDefaultDatabase& db, uint32_t date, uint32_t& from, uint32_t& to) {
  from = to = 0;
  _TTableGeAccountPeriod& t = Periods(db);
  if (!SeekPeriodOfDate(t, date)) {
    // The failed seek has left the table on the ToDate index, so Last gives the period that ends
    // last.
    t.CancelRange();
    t.Last();
    if (t.Eof() && t.Bof()) return 0;
  }
  GeAccountPeriodObject& o = t.Obj();
  from = o.FromDate->AsDate();
  to = o.ToDate->AsDate();
  return PeriodNumber(o.PeriodId->AsString());
}

int32_t AccountPeriodForDate(TzvDefaultDatabase& db, uint32_t date) {
  uint32_t from = 0, to = 0;
  return AccountPeriodForDate(db, date, from, to);
}

uint32_t AccountStartPeriodIdForDate(TzvDefaultDatabase& db, uint32_t date, bool start) {
  _TTableGeAccountPeriod& t = Periods(db);
  GeAccountPeriodObject& o = t.Obj();
  // The ToDate test keeps a blank record from passing as a period: with both its dates 0 it would
  // hold the date 0. The reference o stays valid through the seek and shows the record found by
  // it.
  const bool onIt = !(t.Eof() && t.Bof()) && o.ToDate->AsDate() != 0 && Holds(o, date);
  if (!onIt && !SeekPeriodOfDate(t, date)) return 0;
  return start ? o.FromDate->AsDate() : o.ToDate->AsDate();
}

bool AccountPeriodSame(TzvDefaultDatabase& db, uint32_t date1, uint32_t date2) {
  const uint32_t first = AccountStartPeriodIdForDate(db, date1, true);
  // When both dates lie in one period, the second call is answered from the record the first one
  // left.
  return first == AccountStartPeriodIdForDate(db, date2, true);
}

bool IsLastDayOfAccountPeriod(TzvDefaultDatabase& db, uint32_t date) {
  // The left side must run first, as it moves the table to the period whose ToDate is read on the
  // right.
  return AccountPeriodIdForDate(db, date, false) != 0 && Periods(db).Obj().ToDate->AsDate() == date;
}

bool IsFirstDayOfAccountPeriod(TzvDefaultDatabase& db, uint32_t date) {
  return AccountPeriodIdForDate(db, date, false) != 0 && Periods(db).Obj().FromDate->AsDate() == date;
}

bool AccountPeriodClosed(TzvDefaultDatabase& db, uint32_t date) {
  _TTableGeAccountPeriod& t = Periods(db);
  if (!SeekPeriodOfDate(t, date)) return true;
  GeAccountPeriodObject& o = t.Obj();
  if (o.PeriodClosed->AsBoolean()) return true;
  TzvField* flag = MonthClosedFlag(o, date);
  // A date without a valid month counts as closed here, whereas MonthClosedInAccountPeriod treats
  // it as open.
  return flag == nullptr || flag->AsBoolean();
}

bool MonthClosedInAccountPeriod(TzvDefaultDatabase& db, const std::string& period, uint32_t date) {
  _TTableGeAccountPeriod& t = Periods(db);
  if (!SeekPeriod(t, period)) return true;
  TzvField* flag = MonthClosedFlag(t.Obj(), date);
  return flag != nullptr && flag->AsBoolean();
}

bool DateWihinAccountPeriod(TzvDefaultDatabase& db, const std::string& period, uint32_t date) {
  _TTableGeAccountPeriod& t = Periods(db);
  return SeekPeriod(t, period) && Holds(t.Obj(), date);
}

std::string GetDefaultAccountPeriod(TzvDefaultDatabase& db) {
  TzvTable& users = db.SharedTable(IDTABLEUSERCOMPANY);
  users.SetIndexNumber(_TTableUserCompany::kByUserIdCompany);
  _TTableGeAccountPeriod& t = Periods(db);
  t.SetIndexNumber(_TTableGeAccountPeriod::kByPeriodId);
  if (!users.Findkey({Variant(db.UserId()), Variant(db.Company())})) return {};
  // An empty or outdated DefaultAccountPeriod in the user row ends here, since the period must be
  // found by its id.
  if (!SeekPeriod(t, users.FieldByNameZv("DefaultAccountPeriod")->AsString())) return {};
  return t.Obj().PeriodId->AsString();
}

uint32_t FirstDayOfDefaultPeriod(TzvDefaultDatabase& db) {
  // The call on the left also positions the period table, so FromDate belongs to the default
  // period.
  return GetDefaultAccountPeriod(db).empty() ? 0 : Periods(db).Obj().FromDate->AsDate();
}

uint32_t LastDayOfDefaultPeriod(TzvDefaultDatabase& db) {
  return GetDefaultAccountPeriod(db).empty() ? 0 : Periods(db).Obj().ToDate->AsDate();
}

void AccountPeriod(TzvDefaultDatabase& db, int32_t& startYear, int32_t& endYear) {
  // Without a default period the years are 0, not those of whatever record the table stood on.
  startYear = endYear = 0;
  if (GetDefaultAccountPeriod(db).empty()) return;
  GeAccountPeriodObject& o = Periods(db).Obj();
  // The shift drops month and day: 132645405 >> 16 is 2024.
  startYear = static_cast<int32_t>(o.FromDate->AsDate() >> 16);
  endYear = static_cast<int32_t>(o.ToDate->AsDate() >> 16);
}

void AccountPeriod(TzvDefaultDatabase& db, const std::string& period, uint32_t& startDate,
                   uint32_t& endDate) {
  startDate = endDate = 0;
  _TTableGeAccountPeriod& t = Periods(db);
  if (!SeekPeriod(t, period)) return;
  startDate = t.Obj().FromDate->AsDate();
  endDate = t.Obj().ToDate->AsDate();
}

GeAccountPeriodObject& AccountPeriodObj(TzvDefaultDatabase& db, const std::string& period) {
  _TTableGeAccountPeriod& t = Periods(db);
  SeekPeriod(t, period);
  return t.Obj();
}

bool VoucherExistsInAccountPeriod(TzvDefaultDatabase& db, const std::string& period,
                                  const std::string& voucher) {
  auto& t = static_cast<_TTableGlTGrans&>(db.SharedTable(&k_TTableGlTGransClass));
  t.SetIndexNumber(_TTableGlTGrans::kByPeriodIdVoucher);
  t.FindNearest({Variant(PeriodNumber(period)), Variant(voucher)}, true);
  if (t.Eof()) return false;
  GLTransObject& o = t.Obj();
  // The nearest row may belong to a later period or voucher, so both are compared again. Comparing
  // as text also rejects a period that is not a number, which was searched for as 0.
  if (std::to_string(o.PeriodId->AsInteger()) != period) return false;
  return BOff(o.Voucher->AsString()) == BOff(voucher);
}

void GetNextTaxPeriodDatesBasedOnLastPosting(TzvDefaultDatabase& db, uint32_t& dateFrom,
                                             uint32_t& dateTo) {
  const std::string account = db.GetGeCtrlString(kStringTaxSettlementAccount);
  if (account.empty()) return;
  int32_t months = db.GetGeCtrlNumber(kNumberTaxPeriod);
  const TzvSupportedCountries country = db.SystemCountry();
  // From here months is the distance from the first month to the last, one less than the length.
  // In Iceland settings 0, 1, 2 and 3 become two months, six months, a year and one month; in
  // England 0 and 1 become a quarter and a year. Other values are used as the distance unchanged.
  if (country == _scIceland) {
    if (months == 0) months = 1;
    else if (months == 1) months = 5;
    else if (months == 2) months = 11;
    else if (months == 3) months = 0;
  } else if (country == _scEngland) {
    if (months == 0) months = 2;
    else if (months == 1) months = 11;
  }
  // The last day of the period's last month: moved from the first month's end, a short month's
  // day would be held (28 February, 30 September) and the period would lose its last days.
  auto lastDayFrom = [&](uint32_t from) {
    const uint32_t lastMonth = IncMonth(PackDate(DateYear(from), DateMonth(from), 1), months);
    return PackDate(DateYear(lastMonth), DateMonth(lastMonth),
                    LastDayInMonth(1, DateMonth(lastMonth), DateYear(lastMonth)));
  };
  // These dates stand when the loop below finds no settlement.
  dateFrom = FirstDayOfDefaultPeriod(db);
  dateTo = lastDayFrom(dateFrom);
  const uint32_t lastDay = LastDayOfDefaultPeriod(db);
  // A table of its own, so the range and the walk leave the shared ledger table where it was.
  auto trans = std::make_unique<_TTableGlTGrans>(&db);
  trans->Open();
  GLTransObject& o = trans->Obj();
  trans->SetIndexNumber(_TTableGlTGrans::kByJournalDateAccountCode);
  // The date leads the key, so the range also takes in other accounts' rows on the days before
  // lastDay. That is why the loop compares the account again.
  trans->SetRange({Variant(0), Variant(account)},
                  {Variant(static_cast<int32_t>(lastDay)), Variant(account), Variant(9)});
  // Walking backwards makes the first match the latest settlement, and the loop ends there.
  for (trans->Last(); !trans->Bof(); trans->Prior()) {
    if (StringMin(o.Account->AsString(), account) != 0 || o.Code->AsInteger() != _cbJLineTaxSettlement)
      continue;
    const uint32_t posted = o.JournalDate->AsDate();
    // The day of posting does not matter: a settlement on 29 February 2024 gives a start of 1
    // March, and with a distance of 1 an end of 30 April.
    dateFrom = IncMonth(PackDate(DateYear(posted), DateMonth(posted), 1), 1);
    dateTo = lastDayFrom(dateFrom);
    break;
  }
}

}  // namespace zv

/*
 * Works out the tax allowance a member has left on a date. The year's settings row supplies the
 * monthly amounts and percentages; the member's and the spouse's tax cards are turned into
 * allowance from 1 January up to the date, accumulated amounts are added, and what grant payment
 * lines used in the same year is taken off. ORMemberTotalUsedTaxAllowance joins these parts. The
 * tables are shared, so index, row position and range are common state: the year's row must be
 * found before its fields are read, and ranges are cancelled after use.
 */
#include "tables/or/or_tax_allowance.h"

#include <string>

#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "tables/gl/gl_currency.h"
#include "tables/or/or_grant_batches.h"
#include "tables/or/or_tax_cards.h"
#include "tables/system/public_lists.h"
#include "tables/system/public_shared_tables.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr int32_t kLastYearWithThirdBracket = 2016;

double Rounded(TzvDefaultDatabase& db, double x) { return RoundNumber(x, static_cast<int16_t>(CompanyDecimals(db))); }

std::string YearText(uint32_t date) { return std::to_string(DateYear(date)); }

// Cancels a shared table's range when the work is done, also on an error.
struct RangeGuard {
  TzvTable& Table;
  // The catch keeps a failing cancel inside the destructor; an exception leaving it would end the
  // program.
  ~RangeGuard() {
    try {
      Table.CancelRange();
    } catch (...) {
    }
  }
};

}  // namespace

// Leaves the shared table on the year's row, which callers then read through Obj(). On false they
// must not read it, and answer 0 instead.
bool GetStadgreisluForsendurOK(TzvDefaultDatabase& db, const std::string& year) {
  _TTableStadgreidsluforsendur& t = *GetStadgreidsluforsendurTable(db);
  t.SetIndexNumber(_TTableStadgreidsluforsendur::kByAr);
  return t.Findkey({Variant(year)});
}

// The limit year itself still counts: 2016 gives true, 2017 false.
bool Skattthrep3Visible(int32_t year) { return year <= kLastYearWithThirdBracket; }

// A 0 can mean a missing year row or a bracket outside the three, as well as a percentage of 0.
double ORTaxPercentInUse(TzvDefaultDatabase& db, uint32_t date) {
  if (!GetStadgreisluForsendurOK(db, YearText(date))) return 0;
  StadgreidsluforsendurObject& p = GetStadgreidsluforsendurTable(db)->Obj();
  switch (p.SkattThrepFyrirStyrki->AsInteger()) {
    case _cbSkattThrep1: return p.SkattprosentaThrep1->AsFloat();
    case _cbSkattThrep2: return p.SkattprosentaThrep2->AsFloat();
    case _cbSkattThrep3: return p.SkattprosentaThrep3->AsFloat();
    default: return 0;
  }
}

// Counts only the year of endDate, both end days included. Whole months give the monthly amount
// times percent; broken months are paid by the day. A card from 10 January to 15 March gives all
// of February, 22 days of January and 15 of March.
double FindTaxAllowanceForTaxCard(uint32_t endDate, uint32_t cardFrom, uint32_t cardTo, double percent,
                                  double firstHalf, double secondHalf) {
  const int year = DateYear(endDate);
  if (DateYear(cardFrom) > year) return 0;
  const uint32_t from = DateYear(cardFrom) < year ? PackDate(year, 1, 1) : cardFrom;
  // A cardTo of 0 means an open card, which runs to endDate.
  const uint32_t to = cardTo != 0 && cardTo < endDate ? cardTo : endDate;
  // Also catches a card that ended before the year began. Past this point both dates lie in one
  // year, so comparing months alone is enough.
  if (to < from) return 0;
  auto monthly = [&](int month) { return month > 6 ? secondHalf : firstHalf; };
  auto full = [&](int month) { return monthly(month) * percent / 100; };
  // The day rate is a 365th of twelve monthly amounts, whatever the month's length: at 50000 a
  // month, 10 days on a 50 percent card give about 8219.18.
  auto part = [&](int month, int days) { return days * (monthly(month) * 12 / 365) * percent / 100; };
  const int fromMonth = DateMonth(from), toMonth = DateMonth(to);
  const int fromDay = DateDay(from), toDay = DateDay(to);
  const int fromMonthDays = DaysInMonth(DateYear(from), fromMonth);
  const bool startsMonth = fromDay == 1;
  const bool endsMonth = toDay == DaysInMonth(DateYear(to), toMonth);
  double sum = 0;
  if (startsMonth && endsMonth) {
    for (int m = fromMonth; m <= toMonth; ++m) sum += full(m);
  } else if (startsMonth) {
    for (int m = fromMonth; m < toMonth; ++m) sum += full(m);
    sum += part(toMonth, toDay);
  } else if (endsMonth) {
    for (int m = fromMonth + 1; m <= toMonth; ++m) sum += full(m);
    sum += part(fromMonth, fromMonthDays - fromDay + 1);
  } else if (fromMonth != toMonth) {
    for (int m = fromMonth + 1; m < toMonth; ++m) sum += full(m);
    sum += part(toMonth, toDay) + part(fromMonth, fromMonthDays - fromDay + 1);
  } else {
    // Both ends fall inside one month, so its days are counted once; the branch above would count
    // them from each end.
    sum += part(fromMonth, toDay - fromDay + 1);
  }
  return sum;
}

double ORMemberTaxForCard(TzvDefaultDatabase& db, TzvTable& cards, const std::string& member, uint32_t date) {
  if (!GetStadgreisluForsendurOK(db, YearText(date))) return 0;
  StadgreidsluforsendurObject& p = GetStadgreidsluforsendurTable(db)->Obj();
  const double firstHalf = p.Personuafslattur0106->AsFloat(), secondHalf = p.Personuafslattur0712->AsFloat();
  // Set before the range, so that a failure in SetRange or in the loop also cancels it.
  RangeGuard guard{cards};
  cards.SetIndexNumber(_TTableOrTaxCard::kByMemberDate);
  cards.SetRange({Variant(member)}, {Variant(member), Variant(static_cast<int32_t>(date))});
  TzvField* from = cards.FieldByNameZv("DateFrom");
  TzvField* to = cards.FieldByNameZv("DateTo");
  TzvField* percent = cards.FieldByNameZv("Percent");
  double sum = 0;
  for (cards.First(); !cards.Eof(); cards.Next()) {
    const uint32_t cardTo = static_cast<uint32_t>(to->AsInteger());
    const uint32_t end = cardTo == 0 || cardTo > date ? date : cardTo;
    sum += FindTaxAllowanceForTaxCard(date, static_cast<uint32_t>(from->AsInteger()), end, percent->AsFloat(),
                                      firstHalf, secondHalf);
  }
  // Cards are summed unrounded and rounded once, so rounding differences do not add up.
  return Rounded(db, sum);
}

double ORMemberTaxAllowance(TzvDefaultDatabase& db, const std::string& member, uint32_t date) {
  return ORMemberTaxForCard(db, *GetOrTaxCardTable(db), member, date);
}

double ORSpouseTaxAllowance(TzvDefaultDatabase& db, const std::string& member, uint32_t date) {
  return ORMemberTaxForCard(db, *GetOrTaxCardSpouseTable(db), member, date);
}

// The answer already includes spouseAmount. With Amount 1000, SpouseAmount 500 and a usable share
// of 80 percent, spouseAmount is 400 and the answer 1400.
double ORAccumulateTaxAllowance(TzvDefaultDatabase& db, const std::string& member, uint32_t date,
                                double& spouseAmount) {
  spouseAmount = 0;
  const std::string year = YearText(date);
  if (!GetStadgreisluForsendurOK(db, year)) return 0;
  const double usable = GetStadgreidsluforsendurTable(db)->Obj().Nytingarhlutfall->AsFloat();
  _TTableOrTaxCardAccumulate& rows = *GetOrTaxCardAccumulateTable(db);
  rows.SetIndexNumber(_TTableOrTaxCardAccumulate::kByMemberYear);
  if (!rows.Findkey({Variant(member), Variant(year)})) return 0;
  const double spouse = rows.Obj().SpouseAmount->AsFloat() * usable / 100;
  spouseAmount = Rounded(db, spouse);
  return Rounded(db, rows.Obj().Amount->AsFloat() + spouse);
}

// Sums open and posted payment lines from 1 January to the date, the same span the cards are
// counted over. The flag picks the spouse's or the member's own column.
double ORMemberUsedTaxAllowance(TzvDefaultDatabase& db, const std::string& member, uint32_t date, bool spouse) {
  const Variant yearStart(static_cast<int32_t>(PackDate(DateYear(date), 1, 1)));
  double sum = 0;
  for (TzvTableClass cls : {&k_TTableORGrantPaymentLineClass, &k_TTableORGrantPostedPaymentLineClass}) {
    TzvTable& lines = db.SharedTable(cls);
    RangeGuard guard{lines};
    lines.SetIndexNumber(_TTableORGrantPaymentLine::kByMemberDate);
    lines.SetRange({Variant(member), yearStart}, {Variant(member), Variant(static_cast<int32_t>(date))});
    TzvField* used = lines.FieldByNameZv(spouse ? "SpouseAllowanceAmount" : "PersonalAllowanceAmount");
    for (lines.First(); !lines.Eof(); lines.Next()) sum += used->AsFloat();
  }
  return Rounded(db, sum);
}

// Answers what is left, never below 0; spouseAmount is the spouse's share within it, not an
// addition. Cards of 600 and 300, accumulated 200 with 50 of it the spouse's, and use of 250 and
// 100 leave 750, of which 250 is the spouse's.
double ORMemberTotalUsedTaxAllowance(TzvDefaultDatabase& db, const std::string& member, uint32_t date,
                                     double& spouseAmount) {
  const double spouseUsed = ORMemberUsedTaxAllowance(db, member, date, true);
  spouseAmount = ORSpouseTaxAllowance(db, member, date);
  double accumulatedSpouse = 0;
  // The total left is what both allowances give less what both have had: the spouse part used
  // comes off the total as the member's own use does.
  const double total = ORMemberTaxAllowance(db, member, date) + spouseAmount +
                       ORAccumulateTaxAllowance(db, member, date, accumulatedSpouse) -
                       ORMemberUsedTaxAllowance(db, member, date, false) - spouseUsed;
  // Must follow the total, which needs the spouse's card allowance before the accumulated part and
  // the use are worked in.
  spouseAmount = spouseAmount + accumulatedSpouse - spouseUsed;
  return total < 0 ? 0 : Rounded(db, total);
}

}  // namespace zv

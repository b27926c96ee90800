/*
 * Works out how much of a grant a member may still receive under the grant rules, what has already
 * been used, and when a rule's period runs out. GetGrantAvailableData drives it: it walks the
 * rules covering a fund and grant, sets a date window for each, takes off what GetGrantUsedInfo
 * counts or follows the remittances through CalculateRemainderRights, and keeps the tightest
 * amount and count. The current rule's id, period, date variation and ratio, and the fund history,
 * sit in members that the helpers read, so they must be set before those helpers run. Tables open
 * on first use and keep one cursor and range each; the Lookup twins are second cursors for scans
 * that must survive a nested call.
 */
#include "tables/or/or_grant_rule_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_grant_rules.h"
#include "tables/or/or_journal_utils.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

namespace {

// At 0, applications still in progress count as used as well; at any other value they do not.
constexpr int32_t kConfirmedOnlySetting = 24775;  // "OR-GRANTRULESAPPLYTOCONFIRMEDAPPL"
// At 0 the application's own date decides whether it falls in a window; at 1 the date of each
// payment line does.
constexpr int32_t kPaymentDatesSetting = 24797;   // "OR-GRANTRULESAPPLYTOPAYMENTDATES"
// Upper bound for "no end date": it is larger than any date held in an int32_t, and is used with 0
// as the lower bound.
constexpr int32_t kAllDates = std::numeric_limits<int32_t>::max();
// Days a fixed-day search may walk before it gives up (a day and month that match occur yearly).
constexpr int kLongestAnniversarySearch = 4 * 366;

// Both codes go through _BOff_ before the comparison, and a result of 0 means they match.
bool ORGrantRuleManagerSame(const std::string& a, const std::string& b) { return StringMin(_BOff_(a), _BOff_(b)) == 0; }

// I, F and S use the field pointer without a null test, so the name must be a field of the table.
// FailConditions looks up fields that may be absent by itself for that reason.
int32_t I(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsInteger(); }
double F(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsFloat(); }
std::string S(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsString(); }

// A fixed day of the year that 29 February names is 28 February in years without it.
bool IsFixedDay(uint32_t date, int32_t day, int32_t month) {
  if (DateMonth(date) != month) return false;
  if (DateDay(date) == day) return true;
  return day == 29 && month == 2 && DateDay(date) == 28 && !IsLeapYear(DateYear(date));
}

// Day 29 of month 2 becomes the 28th in a common year, so the same rule day can be packed for any
// year. Other days are packed as given, which is why FixedDayIsLegal has to come first for values
// read from a rule.
uint32_t FixedDayIn(int year, int32_t day, int32_t month) {
  if (day == 29 && month == 2 && !IsLeapYear(year)) day = 28;
  return PackDate(year, month, day);
}

// Whether the rule's day and month name a day in the year. A packed date keeps a byte of each:
// packed as it is, a day of 285 would be read as the 29th.
bool FixedDayIsLegal(int year, int32_t day, int32_t month) {
  // The ranges are tested before packing, and IsLegalDate then rejects days such as 31 April that
  // pass the ranges but are not in the calendar.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && IsLegalDate(FixedDayIn(year, day, month));
}

// The window of a fixed-day rule: from the day after a fixed day through the period's end. A
// period of whole years is counted in years, not days: it ends on the first fixed day on or
// after `ref` and begins that many years earlier, so the window holds `ref` whatever leap days
// lie in it. Counted as 365 days from the first fixed day after `ref` less the period, the
// window of a leap year misses its last day, and on that day lies wholly after `ref`. A shorter
// period keeps the day count.
void FixedDayWindow(uint32_t ref, int32_t day, int32_t month, int32_t periodInDays, uint32_t& start,
                    uint32_t& end) {
  constexpr int32_t kYearDays = 365;
  // With a fixed day of 1 January, 365 days and a ref of 10 May 2024, the end is first 1 January
  // 2024, which is before ref, so it moves to 1 January 2025. The start is one year earlier plus a
  // day: 2 January 2024.
  if (periodInDays > 0 && periodInDays % kYearDays == 0) {
    end = FixedDayIn(DateYear(ref), day, month);
    if (end < ref) end = FixedDayIn(DateYear(ref) + 1, day, month);
    start = IncDay(FixedDayIn(DateYear(end) - periodInDays / kYearDays, day, month), 1);
    return;
  }
  // With a fixed day of 1 January, 90 days and a ref of 10 March 2023, the search starts on 11
  // December 2022 and stops on 1 January 2023. The window is then 2 January to 1 April 2023,
  // exactly 90 days.
  uint32_t anniversary = IncDay(DecDay(ref, periodInDays), 1);
  // Callers check the day with FixedDayIsLegal first, so a match turns up long before the limit;
  // the limit keeps a day that never matches from looping forever.
  for (int n = 0; !IsFixedDay(anniversary, day, month) && n < kLongestAnniversarySearch; ++n)
    anniversary = IncDay(anniversary, 1);
  start = IncDay(anniversary, 1);
  end = IncDay(anniversary, periodInDays);
}

void OpenTyped(TzvDefaultDatabase& db, auto& table) {
  using T = typename std::remove_reference_t<decltype(table)>::element_type;
  // The object is created once and kept; a table that was closed in between is opened again rather
  // than rebuilt, so references to it stay good.
  if (!table) table = std::make_unique<T>(&db);
  if (!table->Active()) table->Open();
}

// The table of the id through its registered class (with its calculated fields), else plain.
TzvTable& OpenById(TzvDefaultDatabase& db, std::unique_ptr<TzvTable>& table, int32_t tableId) {
  // An open table is returned untouched, with whatever index, range and position the last user
  // left, so each caller sets its own index and range before reading.
  if (table && table->Active()) return *table;
  if (TzvTableClass cls = GetzvTableClassFromId(tableId); cls != nullptr)
    CreateOpenTable(&db, cls, table);
  else
    CreateOpenTable(&db, table, tableId);
  return *table;
}

// The applications and their lines are counted by their stored fields alone: their own columns
// would read further tables for every record scanned.
TzvTable& StoredFieldsOnly(TzvTable& table) {
  // Set on every access, because OpenById may just have created the table.
  table.DoNotCalcFields = true;
  return table;
}

// Ranges a table on an index to exactly the values, or clears its range when there are none.
void RangeTo(TzvTable& t, int index, const std::vector<Variant>& values) {
  // The index is chosen first because the values are matched to its columns in order. Fewer values
  // than columns range on the leading ones: a head's id alone on index 0 gives all its lines.
  t.SetIndexNumber(index);
  if (values.empty())
    t.CancelRange();
  else
    t.SetRange(values, values);
}

}  // namespace

// Appends without sorting or removing duplicates, so an application reached through two rules
// appears twice.
void TGrantInfoData::MergeUsedGrantData(const std::vector<TUsedGrantData>& newGrantData) {
  UsedGrantData.insert(UsedGrantData.end(), newGrantData.begin(), newGrantData.end());
}

// Opens nothing; each getter below opens its table when it is first asked for.
TORGrantRuleManager::TORGrantRuleManager(TzvDefaultDatabase& database) : fDatabase(database) {}
TORGrantRuleManager::~TORGrantRuleManager() = default;

// ---- tables

TzvTable& TORGrantRuleManager::GetTableORApplicationHead() {
  return StoredFieldsOnly(OpenById(fDatabase, fTableORApplicationHead, IDTABLEORAPPLICATIONHEAD));
}
// A second cursor on the applications. GetGrantUsedInfoList loops over it while
// GetGrantAvailableData, called inside that loop, ranges and moves the first one.
TzvTable& TORGrantRuleManager::GetTableORApplicationHeadLookup() {
  return StoredFieldsOnly(OpenById(fDatabase, fTableORApplicationHeadLookup, IDTABLEORAPPLICATIONHEAD));
}
TzvTable& TORGrantRuleManager::GetTableORApplicationLine() {
  return StoredFieldsOnly(OpenById(fDatabase, fTableORApplicationLine, IDTABLEORAPPLICATIONLINE));
}
// Second cursor on the application lines, kept apart for the same nested call.
TzvTable& TORGrantRuleManager::GetTableORApplicationLineLookup() {
  return StoredFieldsOnly(OpenById(fDatabase, fTableORApplicationLineLookup, IDTABLEORAPPLICATIONLINE));
}
// GetGrantAvailableData holds a reference to this table's current record through a whole rule, and
// FailConditions reads that same record. Moving this cursor in between would switch the rule under
// both.
_TTableORGrantRuleHead& TORGrantRuleManager::GetTableORGrantRuleHead() {
  OpenTyped(fDatabase, fTableORGrantRuleHead);
  return *fTableORGrantRuleHead;
}
// Used by GetDateWhenRuleExpires, so that its key searches leave the main rule cursor where it is.
_TTableORGrantRuleHead& TORGrantRuleManager::GetTableORGrantRuleHeadLookup() {
  OpenTyped(fDatabase, fTableORGrantRuleHeadLookup);
  return *fTableORGrantRuleHeadLookup;
}
_TTableORGrantRuleLine& TORGrantRuleManager::GetTableORGrantRuleLine() {
  OpenTyped(fDatabase, fTableORGrantRuleLine);
  return *fTableORGrantRuleLine;
}
// Used to list the grants a rule covers, by IsGrantInRule and GetGrantAvailableData. Each ranges
// it anew, so neither may rely on its range after calling the other.
_TTableORGrantRuleLine& TORGrantRuleManager::GetTableORGrantRuleLineLookup() {
  OpenTyped(fDatabase, fTableORGrantRuleLineLookup);
  return *fTableORGrantRuleLineLookup;
}
TzvTable& TORGrantRuleManager::GetTableORMember() { return OpenById(fDatabase, fTableORMember, IDTABLEORMEMBER); }
_TTableORGrantRuleAccumulatedRight& TORGrantRuleManager::GetTableORGrantRuleAccumulatedRight() {
  OpenTyped(fDatabase, fTableORGrantRuleAccumulatedRight);
  return *fTableORGrantRuleAccumulatedRight;
}
// Created and given the database on first use, then shared by all history reads.
TOrJournalUtils& TORGrantRuleManager::GetTheORJournalUtils() {
  if (!fOrJournalUtils) {
    fOrJournalUtils = std::make_unique<TOrJournalUtils>();
    fOrJournalUtils->Init(fDatabase);
  }
  return *fOrJournalUtils;
}

std::unique_ptr<TFundInfoList> TORGrantRuleManager::History(const std::string& member, const std::string& funds,
                                                            int32_t from, int32_t to) {
  // All remittance histories in this class are fetched here, so each one is sorted before its
  // totals are taken.
  std::unique_ptr<TFundInfoList> list = GetTheORJournalUtils().GetORPostedPaymentHistory(member, funds, from, to, "");
  list->Sort();
  return list;
}

// ---- counting tests

bool TORGrantRuleManager::ApplicationHeadInsideBounds(TzvTable& head, int32_t exclude, int32_t dateFrom,
                                                      int32_t dateTo, const std::string& fund,
                                                      const std::string& grant) {
  const int32_t status = I(head, "Status");
  // Accepted, partly paid, fully paid and closed applications count whatever the settings say. One
  // in progress counts only while the confirmed-only setting is 0, and any other status never
  // does.
  if (status != _cbORApAccepted && status != _cbORApPartlyPaid && status != _cbORApFullyPaid && status != _cbORApClosed) {
    if (fDatabase.GetGeCtrlNumber(kConfirmedOnlySetting) != 0 || status != _cbORApInProgress) return false;
  }
  // -1 stands for no exclusion. A record id lets an application be checked against the rules
  // without counting itself.
  if (exclude != -1 && I(head, "RecordId") == exclude) return false;
  // When payment dates apply, the application date is not tested here, since an old application
  // may have payments inside the window; ApplicationLineInsideBounds then decides line by line.
  if (fDatabase.GetGeCtrlNumber(kPaymentDatesSetting) == 0) {
    const int32_t date = I(head, "ApplicationDate");
    if (date < dateFrom || date > dateTo) return false;
  }
  // An empty fund or grant means no filter; callers whose range already fixes both pass them
  // empty.
  if (!fund.empty() && !ORGrantRuleManagerSame(S(head, "FundCode"), fund)) return false;
  if (!grant.empty() && !ORGrantRuleManagerSame(S(head, "Grant"), grant)) return false;
  return true;
}

bool TORGrantRuleManager::ApplicationLineInsideBounds(TzvTable& line, int32_t dateFrom, int32_t dateTo) {
  if (I(line, "TypeOfPayment") != _cbORAPLineNormal) return false;
  // Without payment dates each normal line passes, because the head's application date has already
  // been tested.
  if (fDatabase.GetGeCtrlNumber(kPaymentDatesSetting) != 1) return true;
  const int32_t today = static_cast<int32_t>(MachineDate());
  int32_t date = I(line, "ActualPaymentDate");
  // The actual payment date goes before the planned one, and a missing or future date counts as
  // today. On 10 March, a line planned for 1 April and not yet paid is tested as 10 March.
  if (date == 0) date = I(line, "PaymentDate");
  if (date == 0 || date > today) date = today;
  return dateFrom <= date && date <= dateTo;
}

// ---- used grants

TGrantInfoData TORGrantRuleManager::GetGrantUsedInfo(const std::string& member, const std::string& fund,
                                                     const std::string& grant, int32_t dateFrom, int32_t dateTo,
                                                     int32_t excludeApplicationRecordID) {
  // In this result AvailableAmount and AvailableCount hold what has been used, not what is left;
  // GetGrantAvailableData subtracts them from the rule's value.
  TGrantInfoData r;
  TzvTable& heads = GetTableORApplicationHead();
  TzvTable& lines = GetTableORApplicationLine();
  RangeTo(heads, _TTableORApplicationHead::kByMemberFundGrant, {Variant(member), Variant(fund), Variant(grant)});
  // The first pass only sizes the list. It uses the same test as the second, so the two must be
  // changed together.
  std::vector<int32_t> counted;
  for (heads.First(); !heads.Eof(); heads.Next())
    if (ApplicationHeadInsideBounds(heads, excludeApplicationRecordID, dateFrom, dateTo, "", ""))
      counted.push_back(I(heads, "RecordId"));
  r.UsedGrantData.reserve(counted.size());
  for (heads.First(); !heads.Eof(); heads.Next()) {
    if (!ApplicationHeadInsideBounds(heads, excludeApplicationRecordID, dateFrom, dateTo, "", "")) continue;
    const int32_t id = I(heads, "RecordId");
    // The sum is per application while AvailableAmount runs over all of them: three instalments of
    // 100 give one entry of 300, add 300 to the total and 1 to the count. An application without a
    // counted line still gets an entry, with amount 0.
    double sum = 0;
    bool paid = false;
    RangeTo(lines, 0, {Variant(id)});
    for (lines.First(); !lines.Eof(); lines.Next()) {
      if (!ApplicationLineInsideBounds(lines, dateFrom, dateTo)) continue;
      const double amount = F(lines, "PaymentAmount");
      sum += amount;
      r.AvailableAmount += amount;
      paid = true;
    }
    // A grant paid in instalments is one grant: the count is of applications, not payment lines.
    if (paid) ++r.AvailableCount;
    TUsedGrantData used;
    used.ApplicationDate = I(heads, "ApplicationDate");
    used.Amount = sum;
    used.ApplicationNumber = I(heads, "ApplicationNumber");
    r.UsedGrantData.push_back(used);
  }
  return r;
}

// ---- rules

bool TORGrantRuleManager::GrantHasORJournalRule(const std::string& fund, const std::string& grant) {
  // Tells GetGrantAvailableData whether the remittance history has to be read at all. It moves the
  // main rule and rule line cursors, so it must run before a scan of either starts. A line whose
  // rule head is not found is passed over.
  _TTableORGrantRuleLine& lines = GetTableORGrantRuleLine();
  _TTableORGrantRuleHead& rules = GetTableORGrantRuleHead();
  RangeTo(lines, _TTableORGrantRuleLine::kByFundGrant, {Variant(fund), Variant(grant)});
  rules.SetIndexNumber(_TTableORGrantRuleHead::kByRecordId);
  for (lines.First(); !lines.Eof(); lines.Next())
    if (rules.Findkey({Variant(lines.Obj().HeadId->AsInteger())}) &&
        rules.Obj().AmountBase->AsInteger() == kGrantAmountBaseRemittances)
      return true;
  return false;
}

// Tests against the rule in fRuleId, which the caller must have set, and reads through the lookup
// cursor so a scan of the main rule lines goes on undisturbed.
bool TORGrantRuleManager::IsGrantInRule(const std::string& fund, const std::string& grant) {
  _TTableORGrantRuleLine& lines = GetTableORGrantRuleLineLookup();
  RangeTo(lines, 0, {Variant(fRuleId)});
  for (lines.First(); !lines.Eof(); lines.Next())
    if (ORGrantRuleManagerSame(lines.Obj().FundCode->AsString(), fund) && ORGrantRuleManagerSame(lines.Obj().Grant->AsString(), grant)) return true;
  return false;
}

// True means the member does not meet the rule's condition. The main rule cursor must stand on the
// rule being tested; an unknown member number raises an exception instead of counting as a
// failure.
bool TORGrantRuleManager::FailConditions(const std::string& member) {
  TzvTable& members = GetTableORMember();
  TzvField* age = members.FieldByNameZv("MemberAge");
  // The age field may be inactive, so it is switched on before Findkey loads the member's record.
  if (age != nullptr && !age->Active()) age->SetActive(true);
  members.SetIndexNumber(_TTableARCustomer::kByNumber);
  if (!members.Findkey({Variant(member)})) throw Exception(Format("member with number %s not found", {member}));
  ORGrantRuleHeadObject& rule = GetTableORGrantRuleHead().Obj();
  auto ageFails = [&] {
    const double years = age != nullptr ? age->AsFloat() : 0;
    const double whole = std::trunc(years);
    // The age carries whole years before the point and months as hundredths after it: 67.05 gives
    // 67 * 12 + 5 = 809 months. Rounding absorbs the floating-point error of the fraction. Both
    // limits are inclusive.
    const int32_t months = IsZero(years) ? 0 : static_cast<int32_t>(std::lround(whole * 12 + (years - whole) * 100));
    return months < rule.MemberAgeMonthsFrom->AsInteger() || months > rule.MemberAgeMonthsTo->AsInteger();
  };
  auto paymentFails = [&] {
    const int32_t today = static_cast<int32_t>(MachineDate());
    // The window begins on the first of a month: on 15 June with a period of 3 it runs from 1
    // March through today.
    const int32_t from = static_cast<int32_t>(
        FirstDayOfMonth(DecMonth(static_cast<uint32_t>(today), rule.ConditionPaymentPeriod->AsInteger())));
    std::unique_ptr<TFundInfoList> history = History(member, "", from, today);
    double total = 0;
    const std::string codes = rule.ConditionFundID->AsString();
    size_t start = 0;
    // ConditionFundID is a comma-separated list of funds whose totals are added up. Blank entries
    // are skipped, and the entry without a comma after it ends the loop. The history is already
    // limited to the window, so each total is asked for all dates.
    while (start <= codes.size()) {
      const size_t comma = codes.find(',', start);
      const std::string code = _BOff_(codes.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (!code.empty()) total += history->GetTotalAmount(code, 0, kAllDates);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return total < rule.ConditionFundAmountFrom->AsFloat() || total > rule.ConditionFundAmountTo->AsFloat();
  };
  // A field the member table lacks reads as false, so a rule that demands that flag fails.
  auto flag = [&](const char* name) {
    TzvField* f = members.FieldByNameZv(name);
    return f != nullptr && f->AsBoolean();
  };
  switch (rule.ConditionType->AsInteger()) {
    case _cbMemberAgeCondition: return ageFails();
    case _cbJournalPaymentCondition: return paymentFails();
    // The payment history is read only when the age passes.
    case _cbJournalPaymentAndMemberAge: return ageFails() || paymentFails();
    case _cbOtherRuleCondition:
      return (rule.ConditionOnlyPensioners->AsBoolean() && !flag("Retierd")) ||
             (rule.ConditionOnlyDisabled->AsBoolean() && !flag("Disabled"));
    // A condition type not listed here does not hold the rule back.
    default: return false;
  }
}

double TORGrantRuleManager::FundTotal(const std::string& fund, int32_t from, int32_t to) const {
  // No history is loaded unless a rule of the grant is based on remittances; the total is then 0.
  if (!fFundHistory) return 0;
  const double total = fFundHistory->GetTotalAmount(fund, from, to);
  // The ratio is a percentage, and 0 means the full total: remittances of 2000 with a ratio of 50
  // give 1000.
  return NotZero(fAmountBaseRatio) ? total * fAmountBaseRatio / 100 : total;
}

double TORGrantRuleManager::CalculateRemainderRights(const std::string& member, const std::string& fund, int32_t from,
                                                     int32_t to, int32_t upTo, double taken, int32_t exclude) {
  // Finds the latest date up to upTo on which the member applied under this rule, and splits the
  // window there. Remittances after the split count in full; those before it count only as far as
  // that earlier application left them unused, which a recursive call works out. Each call looks
  // strictly before the date it found, so the recursion ends when no earlier application is left.
  if (upTo == 0) upTo = to;
  TzvTable& heads = GetTableORApplicationHead();
  TzvTable& lines = GetTableORApplicationLine();
  heads.SetIndexNumber(_TTableORApplicationHead::kByMemberDate);
  heads.SetRange({Variant(member), Variant(0)}, {Variant(member), Variant(upTo)});
  int32_t last = 0;
  std::vector<int32_t> takenIds;
  // Walks backwards from the newest application. Those sharing the latest matching date are taken
  // together, and the first matching one with another date ends the scan.
  for (heads.Last(); !heads.Bof(); heads.Prior()) {
    if (!ORGrantRuleManagerSame(S(heads, "FundCode"), fund)) continue;
    if (!ApplicationHeadInsideBounds(heads, exclude, 0, kAllDates, "", "")) continue;
    if (!IsGrantInRule(S(heads, "FundCode"), S(heads, "Grant"))) continue;
    const int32_t date = I(heads, "ApplicationDate");
    if (last != 0 && date != last) break;
    last = date;
    takenIds.push_back(I(heads, "RecordId"));
  }
  // Summed before the recursive call, which ranges the same two tables again and would lose this
  // call's place in them.
  double lastTaken = 0;
  for (int32_t id : takenIds) {
    RangeTo(lines, 0, {Variant(id)});
    for (lines.First(); !lines.Eof(); lines.Next())
      if (ApplicationLineInsideBounds(lines, 0, kAllDates)) lastTaken += F(lines, "PaymentAmount");
  }
  // The earlier application drew on remittances through the month before it, shifted by the
  // variation: for 15 June that is 31 May, or 30 April with a variation of 1. With no earlier
  // application the value is 0, and the whole window counts.
  const int32_t windowEnd =
      last == 0 ? 0
                : static_cast<int32_t>(
                      LastDayOfMonth(DecMonth(DecMonth(static_cast<uint32_t>(last), fDateVariation), 1)));
  double rights;
  if (windowEnd <= from) {
    rights = FundTotal(fund, from, to);
  } else {
    rights = FundTotal(fund, windowEnd, to);
    const double overlap = FundTotal(fund, from, to) - rights;
    const double previous = CalculateRemainderRights(
        member, fund, static_cast<int32_t>(DecDay(static_cast<uint32_t>(windowEnd), fPeriodInDays)), windowEnd,
        static_cast<int32_t>(DecDay(static_cast<uint32_t>(last), 1)), lastTaken, exclude);
    // If the window holds 1000, of which 400 came after the split, the overlap is 600. With 250
    // left over from the earlier application the rights are 400 + 250 = 650, and with 100 taken
    // 550 remain. The minimum keeps out leftovers from before this window.
    rights += std::min(previous, overlap);
  }
  return std::max(rights - taken, 0.0);
}

TGrantInfoData TORGrantRuleManager::GetGrantAvailableData(const std::string& member, const std::string& fund,
                                                          const std::string& grant, int32_t compareDate,
                                                          int32_t excludeApplicationRecordID) {
  // Dropped first so that no totals from another member or fund carry over. It is read for all
  // dates, because the recursion steps back through windows of unknown age.
  fFundHistory.reset();
  if (GrantHasORJournalRule(fund, grant)) fFundHistory = History(member, fund, 0, kAllDates);
  TGrantInfoData r;
  bool nonePassed = true, amountTaken = false, countTaken = false;
  _TTableORGrantRuleLine& ruleLines = GetTableORGrantRuleLine();
  RangeTo(ruleLines, _TTableORGrantRuleLine::kByFundGrant, {Variant(fund), Variant(grant)});
  // The rule ids are gathered first, so the loop does not depend on the line cursor and can tell
  // which rule is last. With no rules the result keeps its defaults.
  std::vector<int32_t> ruleIds;
  for (ruleLines.First(); !ruleLines.Eof(); ruleLines.Next()) ruleIds.push_back(ruleLines.Obj().HeadId->AsInteger());
  _TTableORGrantRuleHead& rules = GetTableORGrantRuleHead();
  const uint32_t today = MachineDate();
  for (size_t i = 0; i < ruleIds.size(); ++i) {
    rules.SetIndexNumber(_TTableORGrantRuleHead::kByRecordId);
    // A line pointing to a missing rule head stops the calculation here, whereas
    // GrantHasORJournalRule and GetDateWhenRuleExpires skip it.
    if (!rules.Findkey({Variant(ruleIds[i])}))
      throw Exception(Format("Grant rule with RecordID %s not found", {std::to_string(ruleIds[i])}));
    ORGrantRuleHeadObject& rule = rules.Obj();
    // These four members are the input of IsGrantInRule, FundTotal and CalculateRemainderRights,
    // and must be set for each rule before any of them runs.
    fRuleId = rule.RecordId->AsInteger();
    fPeriodInDays = rule.PeriodInDays->AsInteger();
    fDateVariation = rule.DateVariation->AsInteger();
    fAmountBaseRatio = rule.AmountBaseRatio->AsFloat();
    const int32_t type = rule.RuleType->AsInteger();
    // The compare date is moved back by the rule's variation in months; both kinds of window are
    // laid around this date.
    const uint32_t ref = DecMonth(static_cast<uint32_t>(compareDate), fDateVariation);
    uint32_t start = 0, end = 0;
    if (type == kGrantRuleAmountToDate || type == kGrantRuleCountToDate) {
      start = DecDay(ref, fPeriodInDays);
      end = ref;
    } else if (type == kGrantRuleAmountFromDay || type == kGrantRuleCountFromDay) {
      const int32_t day = rule.DayFrom->AsInteger(), month = rule.MonthFrom->AsInteger();
      if (!FixedDayIsLegal(DateYear(ref), day, month))
        throw Exception(Format("Grant rule with RecordID %s has an invalid date information", {std::to_string(fRuleId)}));
      FixedDayWindow(ref, day, month, fPeriodInDays, start, end);
    } else {
      throw Exception(Format("No grant rule found for type %s", {std::to_string(type)}));
    }
    if (rule.ConditionType->AsInteger() != _cbNoRuleCondition && FailConditions(member)) {
      // A failed rule sets no limit. ConditionFailed is reported only when the last rule fails and
      // none before it passed, so one rule that applies is enough to clear it.
      if (i + 1 == ruleIds.size()) {
        r.HasRules = true;
        if (nonePassed) r.ConditionFailed = true;
      }
      continue;
    }
    nonePassed = false;
    int32_t multiplier = 1;
    if (rule.AccumulateRule->AsBoolean()) {
      // Each preceding calendar year with a remittance to the fund adds the rule's value once
      // more, and the first year without one stops the count. With a year count of 3 and a start
      // of 10 March 2024, remittances in 2023 and 2022 give a multiplier of 3 and a start of 1
      // January 2022, so the use in those years is counted too.
      for (int32_t k = 1; k < rule.AccumulateYearCount->AsInteger(); ++k) {
        const int year = DateYear(start) - 1;
        if (History(member, fund, static_cast<int32_t>(PackDate(year, 1, 1)),
                    static_cast<int32_t>(PackDate(year, 12, 31)))->Count() == 0)
          break;
        ++multiplier;
        start = PackDate(year, 1, 1);
      }
    }
    const int32_t base = rule.AmountBase->AsInteger();
    double used = 0, remainder = 0, baseAmount = 0;
    int32_t usedCount = 0;
    if (base == kGrantAmountBaseSet || base == kGrantAmountBaseRights) {
      _TTableORGrantRuleLine& covered = GetTableORGrantRuleLineLookup();
      RangeTo(covered, 0, {Variant(fRuleId)});
      std::vector<std::pair<std::string, std::string>> grants;
      for (covered.First(); !covered.Eof(); covered.Next())
        grants.emplace_back(covered.Obj().FundCode->AsString(), covered.Obj().Grant->AsString());
      // The rule's limit is shared by all the grants it covers, so use of every one of them is
      // added up, not just of the grant asked about.
      for (const auto& [lineFund, lineGrant] : grants) {
        TGrantInfoData info = GetGrantUsedInfo(member, lineFund, lineGrant, static_cast<int32_t>(start),
                                               static_cast<int32_t>(end), excludeApplicationRecordID);
        used += info.AvailableAmount;
        usedCount += info.AvailableCount;
        r.MergeUsedGrantData(info.UsedGrantData);
      }
    }
    if (base == kGrantAmountBaseRights) {
      const std::string rightFund = rule.FundCodeForRightCalc->AsString();
      const double ceiling = rule.MaxAmountForRightCalc->AsFloat();
      std::unique_ptr<TFundInfoList> history = History(member, rightFund, 0, kAllDates);
      double right = 0;
      _TTableORGrantRuleAccumulatedRight& rights = GetTableORGrantRuleAccumulatedRight();
      RangeTo(rights, 0, {Variant(fRuleId)});
      for (rights.First(); !rights.Eof(); rights.Next()) {
        // Whole calendar months from the month the line starts in, whatever its day: a month
        // step from a day late in a month would clamp, and a window from mid-month holds no
        // month's remittance.
        uint32_t month = FirstDayOfMonth(static_cast<uint32_t>(rights.Obj().DateFrom->AsInteger()));
        uint32_t until = static_cast<uint32_t>(rights.Obj().DateTo->AsInteger());
        // Months still to come earn nothing. The loop runs while a month's first day is before
        // this date, so a DateTo of 1 June leaves June out and one of 2 June takes it in.
        if (until > today) until = today;
        const double increase = rights.Obj().IncreasePerMonth->AsFloat();
        for (; month < until; month = IncMonth(month, 1)) {
          const double paid = history->GetTotalAmount(rightFund, static_cast<int32_t>(month),
                                                      static_cast<int32_t>(LastDayOfMonth(month)));
          // The right grows month by month and stops at the ceiling: 100 a month under a ceiling
          // of 250 gives 100, 200, 250.
          if (GeZero(paid) && right < ceiling) right = std::min(right + increase, ceiling);
        }
      }
      // The upper bound is kept at 0 or more because std::clamp requires it not to lie below the
      // lower one.
      remainder = std::clamp(right - used, 0.0, std::max(ceiling, 0.0));
    }
    if (base == kGrantAmountBaseRemittances) {
      // Remittances are counted through the end of the month before the shifted compare date.
      // Applications are looked for up to the compare date itself, and the window reported to the
      // caller becomes this one.
      const uint32_t e = LastDayOfMonth(DecMonth(DecMonth(static_cast<uint32_t>(compareDate), fDateVariation), 1));
      const uint32_t s = DecDay(e, fPeriodInDays);
      baseAmount = CalculateRemainderRights(member, fund, static_cast<int32_t>(s), static_cast<int32_t>(e),
                                            compareDate, 0, excludeApplicationRecordID);
      start = s;
      end = e;
      used = 0;
      usedCount = 0;
    }
    if (type == kGrantRuleAmountToDate || type == kGrantRuleAmountFromDay) {
      double value, available;
      if (base == kGrantAmountBaseRemittances) {
        value = available = baseAmount;
      } else {
        value = rule.RuleValue->AsFloat();
        // A value of 1000 with a multiplier of 2 and 1500 used leaves 500; for a rule based on
        // rights, a remainder of 300 lowers that to 300.
        available = multiplier * value - used;
        if (base == kGrantAmountBaseRights) available = std::min(available, remainder);
      }
      // The rule leaving the least wins. The comparison uses the value before it is floored at 0,
      // so an overdrawn rule also replaces one stored as 0.
      if (!amountTaken || available < r.AvailableAmount) {
        amountTaken = true;
        r.HasRules = r.HasAmountRules = true;
        r.AvailableAmount = available > 0 ? available : 0;
        r.RuleAmount = base == kGrantAmountBaseRemittances ? value : multiplier * value;
        // Amount and count results share these two dates, so when a grant has both kinds of rule
        // they belong to the one stored last.
        r.RuleDateFrom = static_cast<int32_t>(start);
        r.RuleDateTo = static_cast<int32_t>(end);
      }
    } else {
      // The value is cut to a whole number before it is multiplied: 2.5 with a multiplier of 2
      // gives 4, not 5.
      const int32_t limit = static_cast<int32_t>(rule.RuleValue->AsFloat()) * multiplier;
      const int32_t c = limit - usedCount;
      if (!countTaken || c < r.AvailableCount) {
        countTaken = true;
        r.HasRules = r.HasCountRules = true;
        r.AvailableCount = c > 0 ? c : 0;
        r.RuleCount = limit;
        r.RuleDateFrom = static_cast<int32_t>(start);
        r.RuleDateTo = static_cast<int32_t>(end);
      }
    }
  }
  return r;
}

int32_t TORGrantRuleManager::GetDateWhenRuleExpires(const std::string& fund, const std::string& grant,
                                                    int32_t compareDate, int32_t& ruleRecordId, int32_t& ruleType) {
  // 0 means no rule gave a date; ruleRecordId is then 0 too, while ruleType keeps the caller's
  // value.
  int32_t result = 0;
  ruleRecordId = 0;
  _TTableORGrantRuleLine& lines = GetTableORGrantRuleLine();
  _TTableORGrantRuleHead& rules = GetTableORGrantRuleHeadLookup();
  RangeTo(lines, _TTableORGrantRuleLine::kByFundGrant, {Variant(fund), Variant(grant)});
  rules.SetIndexNumber(_TTableORGrantRuleHead::kByRecordId);
  for (lines.First(); !lines.Eof(); lines.Next()) {
    if (!rules.Findkey({Variant(lines.Obj().HeadId->AsInteger())})) continue;
    ORGrantRuleHeadObject& rule = rules.Obj();
    const int32_t type = rule.RuleType->AsInteger();
    const int32_t days = rule.PeriodInDays->AsInteger();
    int32_t candidate;
    bool take;
    if (type == kGrantRuleAmountToDate || type == kGrantRuleCountToDate) {
      // The period is counted in days from the compare date: 365 days from 10 March 2023 is 9
      // March 2024, as a leap day lies between. Among rules of this kind the earliest date is
      // kept.
      candidate = static_cast<int32_t>(IncDay(static_cast<uint32_t>(compareDate), days));
      take = result == 0 || candidate < result;
    } else if (type == kGrantRuleAmountFromDay || type == kGrantRuleCountFromDay) {
      const int year = DateYear(static_cast<uint32_t>(compareDate));
      // A day that does not exist is skipped here, while GetGrantAvailableData raises an exception
      // for it.
      if (!FixedDayIsLegal(year, rule.DayFrom->AsInteger(), rule.MonthFrom->AsInteger())) continue;
      const uint32_t day = FixedDayIn(year, rule.DayFrom->AsInteger(), rule.MonthFrom->AsInteger());
      // Counted from the fixed day in the compare date's own year, whether that day is before or
      // after the compare date. A rule of this kind takes over when its date is later than the one
      // held.
      candidate = static_cast<int32_t>(IncDay(day, days));
      take = candidate > result;
    } else {
      continue;
    }
    if (take) {
      result = candidate;
      ruleRecordId = rule.RecordId->AsInteger();
      ruleType = type;
    }
  }
  return result;
}

std::vector<TUsedGrantData> TORGrantRuleManager::GetGrantUsedInfoList(const std::string& member,
                                                                      const std::string& fund,
                                                                      const std::string& grant) {
  std::vector<TUsedGrantData> list;
  TzvTable& heads = GetTableORApplicationHeadLookup();
  TzvTable& lines = GetTableORApplicationLineLookup();
  std::vector<Variant> key;
  // The key must fill the index columns from the left, so a fund counts only with a member and a
  // grant only with a fund. Filters left out of the key are applied by
  // ApplicationHeadInsideBounds, and an empty key scans all applications.
  if (!member.empty()) {
    key.push_back(Variant(member));
    if (!fund.empty()) {
      key.push_back(Variant(fund));
      if (!grant.empty()) key.push_back(Variant(grant));
    }
  }
  RangeTo(heads, _TTableORApplicationHead::kByMemberFundGrant, key);
  const int32_t today = static_cast<int32_t>(MachineDate());
  const bool byPaymentDate = fDatabase.GetGeCtrlNumber(kPaymentDatesSetting) == 1;
  for (heads.First(); !heads.Eof(); heads.Next()) {
    if (!ApplicationHeadInsideBounds(heads, -1, 0, kAllDates, fund, grant)) continue;
    const std::string headFund = S(heads, "FundCode"), headGrant = S(heads, "Grant");
    RangeTo(lines, 0, {Variant(I(heads, "RecordId"))});
    for (lines.First(); !lines.Eof(); lines.Next()) {
      if (!ApplicationLineInsideBounds(lines, 0, kAllDates)) continue;
      TUsedGrantData d;
      d.ApplicationDate = I(heads, "ApplicationDate");
      d.ApplicationAmount = F(heads, "ApplicationAmount");
      d.TotalAmount = F(heads, "TotalAmount");
      d.ApplicationNumber = I(heads, "ApplicationNumber");
      d.FundCode = headFund;
      d.Grant = headGrant;
      d.ApplicationRecordId = I(heads, "RecordId");
      d.PaymentAmount = F(lines, "PaymentAmount");
      d.PaymentDate = I(lines, "PaymentDate");
      d.ActualPaymentDate = I(lines, "ActualPaymentDate");
      // The expiry runs from the actual payment date when payment dates apply and the line has
      // one, otherwise from the application date.
      const int32_t compare = byPaymentDate && d.ActualPaymentDate != 0 ? d.ActualPaymentDate : d.ApplicationDate;
      d.RuleAvailableDate = GetDateWhenRuleExpires(headFund, headGrant, compare, d.RuleRecordID, d.RuleType);
      // The amounts left are as of today, not as of the line's date, with no application excluded.
      // This call moves the main cursors, which is why the loops here run on the lookup tables.
      const TGrantInfoData now = GetGrantAvailableData(member, headFund, headGrant, today, -1);
      // Each value is filled only when a rule of that kind exists; otherwise the field keeps its
      // default.
      if (now.HasAmountRules) d.AvailableAmount = now.AvailableAmount;
      if (now.HasCountRules) d.AvailableCount = now.AvailableCount;
      list.push_back(std::move(d));
    }
  }
  return list;
}

}  // namespace zv

/*
 * Builds a member's payment history from posted journal lines and judges from it whether the
 * member is active in a fund or union. Init opens the journal tables and must run first;
 * Database() throws otherwise. GetORPostedPaymentHistory merges the lines of a date window into
 * entries sorted by end date, and ActiveInFund walks them from newest to oldest, so it depends on
 * that order. CheckORMembershipRules feeds a fund's rule into both. The methods share the posted
 * table objects, so index and range changes are wrapped in TzvTableState.
 */
#include "tables/or/or_journal_utils.h"

#include <algorithm>
#include <map>

#include "engine/bounds_list.h"
#include "engine/field_data_type.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/company_services.h"
#include "tables/or/me_payment_heads.h"
#include "tables/or/me_tables.h"
#include "tables/or/or_fund_controller.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_tables.h"

namespace zv {

namespace {

constexpr int kORJournalUtilsFundSlots = _TTableORJournalHead::kFundSlots;

// StringMin is a three-way comparison, negative, zero or positive, and zero means equal.
// AddFundInfo orders its union list by the same function, so ordering and equality agree.
bool SameText(const std::string& a, const std::string& b) { return StringMin(a, b) == 0; }

// A selection of the text kind; an empty text accepts everything.
struct TSelection {
  TItemBoundsList List;
  explicit TSelection(const std::string& text) { MakeItemsBoundsList(List, text, idtLStringGeneral, false, 0); }
  // Separates "no selection given" from "selection given". Exception lists need this test before
  // Holds, because an empty selection accepts every value and would turn every employer into an
  // exception.
  bool Empty() const { return List.empty(); }
  bool Holds(const std::string& value) const { return ItemInsideBounds(value, &List); }
};

// Gives every day of a month the same value, so that months can be compared and used as map keys:
// 17 March 2024 becomes 1 March 2024.
uint32_t FirstOfMonth(uint32_t date) { return PackDate(DateYear(date), DateMonth(date), 1); }

// Creates the table on first use and opens it again if it was closed in between. The unique_ptr
// keeps ownership; the returned reference is good as long as that pointer holds the table.
template <class T>
T& OpenOnce(std::unique_ptr<T>& table, TzvDefaultDatabase& db) {
  if (!table) table = std::make_unique<T>(&db);
  if (!table->Active()) table->Open();
  return *table;
}

// The fund kinds of the fund register by code, read once per call.
class TFundKinds {
public:
  explicit TFundKinds(TzvDefaultDatabase& db) : fFunds(&db) {
    fFunds.Open();
    // KindOf and Exists both search with a single code, so this index must stay selected between
    // calls.
    fFunds.SetIndexNumber(_TTableDoFund::kByCode);
  }
  // 0 for a code not in the register.
  int32_t KindOf(const std::string& code) {
    auto it = fKinds.find(code);
    if (it != fKinds.end()) return it->second;
    const int32_t kind =
        !_BOff_(code).empty() && fFunds.Findkey({Variant(code)}) ? fFunds.Obj().XMLFundID->AsInteger() : 0;
    // A miss is stored as 0 as well, so an unknown code is searched for once only.
    return fKinds[code] = kind;
  }
  // Searches for itself instead of asking KindOf, whose 0 can mean either a missing code or a
  // registered fund with kind 0.
  bool Exists(const std::string& code) {
    return !_BOff_(code).empty() && fFunds.Findkey({Variant(code)});
  }
  // The first fund of the support-fund kind in record-id order, "" when none.
  std::string FirstSupportFund() {
    // Keeps the change to the record-id index local to this scan; the searches by code depend on
    // the other index.
    TzvTableState state(fFunds);
    state.Index(_TTableDoFund::kByRecordId);
    for (fFunds.First(); !fFunds.Eof(); fFunds.Next())
      if (fFunds.Obj().XMLFundID->AsInteger() == kSALSupportFund) return fFunds.Obj().FundCode->AsString();
    return "";
  }

private:
  _TTableDoFund fFunds;
  std::map<std::string, int32_t> fKinds;
};

}  // namespace

// ---- TFundInfo, TFundInfoList ---------------------------------------------------------------

std::string TFundInfo::FormattedDateFrom() const { return FormattedDate(DateFrom); }
std::string TFundInfo::FormattedDateTo() const { return FormattedDate(DateTo); }

// Takes ownership of the entry and updates two summaries: the sorted list of distinct unions and
// the set of fund kinds seen. It appends without sorting, so Sort must run before a method that
// walks backwards by date.
void TFundInfoList::AddFundInfo(std::unique_ptr<TFundInfo> fundInfo) {
  const std::string& mc = fundInfo->MembershipCompany;
  auto at = std::lower_bound(fMembershipCompanyList.begin(), fMembershipCompanyList.end(), mc,
                             [](const std::string& a, const std::string& b) { return StringMin(a, b) < 0; });
  if (at == fMembershipCompanyList.end() || !SameText(*at, mc)) fMembershipCompanyList.insert(at, mc);
  // A family fund counts as the support fund in the set of kinds, the same folding that the
  // history applies to its entries. A kind outside the set's size is left out of the set, but the
  // entry itself is still kept.
  const int32_t kind = fundInfo->SALType == kSALFamilyFund ? kSALSupportFund : fundInfo->SALType;
  if (kind >= 0 && kind < static_cast<int32_t>(fAllSALTypes.size())) fAllSALTypes.set(static_cast<size_t>(kind));
  fFundInfoList.push_back(std::move(fundInfo));
}

// Adds up entries lying wholly inside the window. With a window of 1 to 31 March, an entry for
// January to March is left out because it starts too early.
double TFundInfoList::GetTotalAmount(const std::string& fundCode, int32_t dateFrom, int32_t dateTo) const {
  double total = 0;
  for (auto it = fFundInfoList.rbegin(); it != fFundInfoList.rend(); ++it) {
    const TFundInfo& e = **it;
    if (SameText(e.FundCode, fundCode) && e.DateFrom >= dateFrom && e.DateTo <= dateTo) total += e.Amount;
    // Entries are sorted by end date, so once one ends before the window, those still to come in
    // this backward walk do too. On an unsorted list this would stop too soon.
    if (e.DateTo < dateFrom) break;
  }
  return total;
}

// End date comes first because the backward walks stop or count by it; the kind only settles ties.
// The stable sort leaves entries equal in both in the order they were added.
void TFundInfoList::Sort() {
  std::stable_sort(fFundInfoList.begin(), fFundInfoList.end(), [](const auto& a, const auto& b) {
    return a->DateTo != b->DateTo ? a->DateTo < b->DateTo : a->SALType < b->SALType;
  });
}

// Decides whether the payments meet a rule of months in unbroken sequence and months in total. It
// walks back from the newest entry with an expected month that moves one back per counted entry.
// ruleVariation is a stock of months that may be skipped, spent first on the delay up to the
// newest entry and then on gaps.
bool TFundInfoList::ActiveInFund(const std::string& membershipCompany, const std::string& fundCode,
                                 int32_t fundSALType, int32_t ruleMonthPayedInSequence, int32_t ruleMonthPayedTotal,
                                 int32_t ruleVariation, int32_t periodFrom, int32_t /*periodTo*/,
                                 double ruleMinAmountPerMonth, const std::string& exceptionCustomers) const {
  // Both texts are put in upper case because the history stores union and fund codes that way and
  // the union test below is a plain comparison.
  const std::string union_ = ISLUppercaseString(membershipCompany);
  const std::string funds = ISLUppercaseString(fundCode);
  const TSelection fundSelection(funds), exceptions(exceptionCustomers);
  if (fFundInfoList.empty()) return false;

  uint32_t expected = FirstOfMonth(MachineDate());
  const uint32_t lastMonth = FirstOfMonth(static_cast<uint32_t>(fFundInfoList.back()->DateTo));
  // Spends allowed months on the time since the newest payment. If it is June, the newest entry
  // ends in April and the variation is 3, expected moves to April and one skip remains for later
  // gaps.
  while (ruleVariation > 0 && expected != lastMonth) {
    expected = DecMonth(expected, 1);
    --ruleVariation;
  }
  uint32_t previous = expected;
  int32_t inSequence = 0, total = 0;
  bool broken = false;
  const auto covers = [](const TFundInfo& e, uint32_t month) {
    return static_cast<uint32_t>(e.DateFrom) <= month && month <= static_cast<uint32_t>(e.DateTo);
  };
  // True when the history holds an entry of the wanted fund kind. It is a condition for the
  // employer exception below; the range test keeps a kind outside 0 to 31 from being used as a
  // position in the set.
  const bool kindHeld = fundSALType >= 0 && fundSALType <= 31 && fAllSALTypes.test(static_cast<size_t>(fundSALType));
  // An entry counts when union, fund and start limit all fit. An empty union or fund text sets no
  // limit, and neither does a periodFrom of 0. An entry of another fund still passes when its
  // employer is in the exception list and kindHeld is true.
  const auto inRule = [&](const TFundInfo& e) {
    if (!union_.empty() && union_ != e.MembershipCompany) return false;
    if (!funds.empty() && !fundSelection.Holds(e.FundCode) &&
        !(!exceptions.Empty() && exceptions.Holds(_BOff(e.Customer)) && kindHeld))
      return false;
    return periodFrom == 0 || e.DateTo >= periodFrom;
  };
  // The minimum is the month's: a member paid by two employers pays the month's total.
  std::map<uint32_t, double> monthTotals;
  if (!IsZero(ruleMinAmountPerMonth))
    for (const auto& e : fFundInfoList)
      if (inRule(*e)) monthTotals[FirstOfMonth(static_cast<uint32_t>(e->DateTo))] += e->Amount;

  for (auto it = fFundInfoList.rbegin(); it != fFundInfoList.rend(); ++it) {
    const TFundInfo& e = **it;
    if (!inRule(e)) continue;
    // Tested before the current entry is counted, so the last entry's own effect is seen only by
    // the same test after the loop.
    if (inSequence >= ruleMonthPayedInSequence && total >= ruleMonthPayedTotal) return true;
    // inSequence stops growing once the sequence is broken, so a shortfall at this point can no
    // longer be made up by older entries.
    if (broken && inSequence < ruleMonthPayedInSequence) return false;
    if (IsZero(e.Amount)) continue;
    bool covered = covers(e, expected);
    // A second entry of a month already counted.
    if (!covered && covers(e, previous)) continue;
    // Each skipped month uses up one unit of variation. With May counted, April expected and one
    // unit left, an entry for March moves expected to March and the sequence goes on.
    while (!covered && ruleVariation > 0) {
      --ruleVariation;
      previous = expected;
      expected = DecMonth(expected, 1);
      covered = covers(e, expected);
    }
    if (!IsZero(ruleMinAmountPerMonth)) {
      const double month = monthTotals[FirstOfMonth(static_cast<uint32_t>(e.DateTo))];
      // A month below the minimum leaves expected where it is, so the next older entry meets a gap
      // that must be paid from the variation or breaks the sequence.
      if (month > 0 && month < ruleMinAmountPerMonth) continue;
    }
    if (!covered)
      broken = true;
    else if (!broken)
      ++inSequence;
    // The total grows even after a break. Suppose three months in sequence are needed, no
    // variation is left and April is missing: May gives sequence 1 and total 1, then March breaks
    // the sequence and brings the total to 2.
    ++total;
    previous = expected;
    expected = DecMonth(expected, 1);
  }
  return inSequence >= ruleMonthPayedInSequence && total >= ruleMonthPayedTotal;
}

// Turns a period text into the packed date of the first day of its month: "202403" gives 1 March
// 2024. Anything else raises an exception, so the result is always a legal date.
int32_t GetORJournalDateFrom(const std::string& period) {
  // The year and the month in digits, a month of the calendar: a sign, a blank, a text cut short or
  // month 13 read as a number would give a date no calendar has.
  int32_t n = 0;
  const bool digits = period.size() >= 6 && period.find_first_not_of("0123456789") == std::string::npos &&
                      TryStrToInt(period, n);
  // Only the first six digits form the date, so "20240315" also gives 1 March 2024. Digits after
  // those still count in the number test above, which refuses a text too large for an integer.
  const uint32_t date = digits ? PackDate(StrToInt(period.substr(0, 4)), StrToInt(period.substr(4, 2)), 1) : 0;
  if (!digits || !IsLegalDate(date))
    throw Exception(zvFormatString("Tímabilið \"%s\" er ekki á réttu formi", {period}, 3022693));
  return static_cast<int32_t>(date);
}

// ---- TOrJournalUtils -------------------------------------------------------------------------

TOrJournalUtils::TOrJournalUtils() = default;
TOrJournalUtils::~TOrJournalUtils() = default;

// Creates and opens the journal tables that the history and payment searches use directly. The
// database is held by plain pointer, so it must outlive this object.
void TOrJournalUtils::Init(TzvDefaultDatabase& database) {
  fDatabase = &database;
  fTableORPostedJournalHeadLookup = std::make_unique<_TTableORPostedJournalHead>(&database);
  fTableORPostedJournalLineLookup = std::make_unique<_TTableORPostedJournalLine>(&database);
  fTableORJournalHeadLookup = std::make_unique<_TTableORJournalHead>(&database);
  fTableORJournalLineLookup = std::make_unique<_TTableORJournalLine>(&database);
  fTableORJournalHead = std::make_unique<_TTableORJournalHead>(&database);
  fTableORJournalLine = std::make_unique<_TTableORJournalLine>(&database);
  // The history walks every posted line of a member: no lookups or calculated fields.
  for (_TTableORJournalHead* h : {static_cast<_TTableORJournalHead*>(fTableORPostedJournalHeadLookup.get()),
                                  fTableORJournalHeadLookup.get(), fTableORJournalHead.get()}) {
    h->DoSkipLookupAndCalcFields = true;
    h->Open();
  }
  for (_TTableORJournalLine* l : {static_cast<_TTableORJournalLine*>(fTableORPostedJournalLineLookup.get()),
                                  fTableORJournalLineLookup.get(), fTableORJournalLine.get()}) {
    l->DoSkipLookupAndCalcFields = true;
    l->Open();
  }
}

// The gate for methods that need Init: it throws rather than letting them dereference a table
// pointer that was never set.
TzvDefaultDatabase& TOrJournalUtils::Database() const {
  if (!fDatabase) throw Exception("Dagbókaráhöld félagaskrárinnar voru ekki sett upp áður en þau voru notuð.");
  return *fDatabase;
}

// This table and the payment tables below are created when first asked for, unlike the journal
// tables, which Init opens at once.
_TTableMEFund& TOrJournalUtils::GetTableMEFund() { return OpenOnce(fTableMEFund, Database()); }
_TTableMEFundAutomaticCode& TOrJournalUtils::GetTableMEFundAutomaticCode() {
  return OpenOnce(fTableMEFundAutomaticCode, Database());
}
_TTableMEPaymentHead& TOrJournalUtils::GetTableMePaymentsHeadLookup() {
  return OpenOnce(fTableMePaymentsHeadLookup, Database());
}
_TTableMEPaymentLine& TOrJournalUtils::GetTableMePaymentsLineLookup() {
  return OpenOnce(fTableMePaymentsLineLookup, Database());
}
_TTableMEPaymentExtraLine& TOrJournalUtils::GetTableMePaymentsExtraLineLookup() {
  return OpenOnce(fTableMePaymentsExtraLineLookup, Database());
}
_TTableMEPostedPaymentHead& TOrJournalUtils::GetTableMePostedPaymentsHeadLookup() {
  return OpenOnce(fTableMePostedPaymentsHeadLookup, Database());
}
_TTableMEPostedPaymentLine& TOrJournalUtils::GetTableMePostedPaymentsLineLookup() {
  return OpenOnce(fTableMePostedPaymentsLineLookup, Database());
}
_TTableMEPostedPaymentExtraLine& TOrJournalUtils::GetTableMePostedPaymentsExtraLineLookup() {
  return OpenOnce(fTableMePostedPaymentsExtraLineLookup, Database());
}

TORFundController& TOrJournalUtils::GetORFundController() {
  // Built once from the same database and kept by this object; later calls return the same
  // controller.
  if (!fORFundController) fORFundController = std::make_unique<TORFundController>(Database());
  return *fORFundController;
}

// Gives the 1-based slot of a fund in the journal head, or -1. The search ends at the first empty
// slot, so codes are expected without gaps: with "A", "B" and then an empty slot, "B" gives 2 and
// "C" gives -1. An empty fundCode also gives -1.
int TOrJournalUtils::FundIndex(const std::string& fundCode, _TTableORJournalHead& head) {
  for (int slot = 1; slot <= kORJournalUtilsFundSlots; ++slot) {
    const std::string id = head.GetFundId(slot).AsString();
    if (id.empty()) break;
    if (SameText(id, fundCode)) return slot;
  }
  return -1;
}

// Collects what was paid for a member in periods that overlap the window, one entry per period,
// fund kind, fund code and employer. An empty funds text takes every fund. The caller owns the
// returned list, which is empty but never null when nothing was found.
std::unique_ptr<TFundInfoList> TOrJournalUtils::GetORPostedPaymentHistory(const std::string& ssnumber,
                                                                           const std::string& funds,
                                                                           int32_t dateFrom, int32_t dateTo,
                                                                           const std::string& exceptionCustomers) {
  TzvDefaultDatabase& db = Database();
  TFundKinds kinds(db);
  const std::string supportFund = kinds.FirstSupportFund();
  const TSelection fundSelection(funds), exceptions(exceptionCustomers);
  // The first code of a comma-separated list: "A,B" gives "A". Without a comma, find returns npos
  // and substr takes the whole text.
  const std::string firstFund = _BOff_(funds.substr(0, funds.find(',')));
  const bool firstFundExists = !firstFund.empty() && kinds.Exists(firstFund);
  // Company ids already found, by union, so that the lookup runs once per union in a call.
  std::map<std::string, std::string> unionCompanies;

  auto list = std::make_unique<TFundInfoList>();
  _TTableORPostedJournalHead& heads = *fTableORPostedJournalHeadLookup;
  _TTableORPostedJournalLine& lines = *fTableORPostedJournalLineLookup;
  // Both tables are shared with other methods, so the index and range set here are tied to these
  // two guards.
  TzvTableState headState(heads), lineState(lines);
  headState.Index(_TTableORPostedJournalHead::kByRecordId);
  // From the member's first line: a line whose period starts before the window may still overlap
  // it (a quarter's remittance asked for by month); the overlap test below keeps what belongs.
  lineState.Index(_TTableORJournalLine::kByMember)
      .Range({Variant(ssnumber), Variant(0)}, {Variant(ssnumber), Variant(dateTo)});

  // The entry of the values in their stored form (code in upper case, a family fund as the
  // support fund); a code not in the register is kind 0 in search and entry alike.
  const auto book = [&](const auto& lineObj, const std::string& customer, int32_t kind, const std::string& code,
                        double amount) {
    std::string storedCode = ISLUppercaseString(code);
    // The folding comes before the search so that family and support payments can meet in one
    // entry. If the support payment is booked under supportFund, 300 there and 500 to a family
    // fund for the same period and employer become 800.
    if (kind == kSALFamilyFund) {
      kind = kSALSupportFund;
      storedCode = supportFund;
    }
    const int32_t from = lineObj.DateFrom->AsInteger(), to = lineObj.DateTo->AsInteger();
    for (int i = list->Count() - 1; i >= 0; --i) {
      TFundInfo& e = list->GetFundInfo(i);
      if (e.DateFrom == from && e.DateTo == to && e.SALType == kind && e.FundCode == storedCode &&
          e.Customer == customer) {
        e.Amount += amount;
        return;
      }
    }
    auto e = std::make_unique<TFundInfo>();
    e->DateFrom = from;
    e->DateTo = to;
    e->SALType = kind;
    e->FundCode = storedCode;
    e->Customer = customer;
    std::string mc = lineObj.DovuzuMembershipCompany->AsString();
    // The union on the line wins over the one on the head. This reads the head on which the loop
    // below has just positioned the table, so book may only be called after that search succeeds.
    if (mc.empty()) mc = heads.Obj().MembershipCompany->AsString();
    e->MembershipCompany = ISLUppercaseString(mc);
    auto company = unionCompanies.find(e->MembershipCompany);
    if (company == unionCompanies.end())
      company = unionCompanies.emplace(e->MembershipCompany, MembershipCompanyCompanyID(db, e->MembershipCompany)).first;
    e->CompanyID = company->second;
    e->MembCompFundCode = e->MembershipCompany + "_" + e->FundCode;
    e->Amount = amount;
    list->AddFundInfo(std::move(e));
  };

  for (lines.First(); !lines.Eof(); lines.Next()) {
    const auto& l = lines.Obj();
    // Keeps a line when its period shares at least one day with the window. For March, a line for
    // January to March stays and one that ends on 29 February is dropped.
    if (l.DateFrom->AsInteger() > dateTo || l.DateTo->AsInteger() < dateFrom) continue;
    // The head names the employer and the fund of each slot, so a line whose head is not found
    // cannot be booked and is passed over.
    if (!heads.Findkey({Variant(l.HeadId->AsInteger())})) continue;
    const std::string customer = heads.Obj().Customer->AsString();
    // An employer in the exception list gets special treatment only when the caller named a fund
    // and that fund is registered, because its kind is what the entry is booked under.
    const bool exceptionEmployer =
        !exceptions.Empty() && !firstFund.empty() && exceptions.Holds(_BOff(customer)) && firstFundExists;
    for (int slot = 1; slot <= kORJournalUtilsFundSlots; ++slot) {
      const double amount = lines.GetFunds(slot).AsFloat();
      if (IsZero(amount)) continue;
      const std::string code = heads.GetFundId(slot).AsString();
      if (exceptionEmployer) {
        // Booked under the kind of the asked-for fund but with the slot's own code. That marks the
        // kind as held, which the employer exception in ActiveInFund requires. One such entry per
        // line is enough, hence the break after the first slot with an amount.
        book(l, customer, kinds.KindOf(firstFund), code, amount);
        break;
      }
      if (fundSelection.Holds(code)) book(l, customer, kinds.KindOf(code), code, amount);
    }
  }
  // ActiveInFund, GetTotalAmount and the union check read the end of the list as the newest
  // payment.
  list->Sort();
  return list;
}

// Applies the membership rule of a fund to the member's payments in the window. When fundCode is a
// list, the rule is read from its first fund, while payments to any fund in the list count towards
// it.
bool TOrJournalUtils::CheckORMembershipRules(const std::string& ssNumber, const std::string& fundCode,
                                             int32_t dateFrom, int32_t dateTo) {
  TzvDefaultDatabase& db = Database();
  const std::string mainFund = _BOff_(fundCode.substr(0, fundCode.find(',')));
  DoFundExists(db, mainFund, true);
  _TTableDoFund funds(&db);
  funds.Open();
  funds.SetIndexNumber(_TTableDoFund::kByCode);
  funds.Findkey({Variant(mainFund)});
  const auto& f = funds.Obj();
  const int32_t inSequence = f.MembershipMonthPayedInSequence->AsInteger();
  const int32_t total = f.MembershipMonthPayedTotal->AsInteger();
  // A fund that asks for no months has no payment rule to fail, so no history is read.
  if (inSequence == 0 && total == 0) return true;
  const std::string group = f.AllMembersAreActiveInGroup->AsString();
  // Belonging to the fund's group makes the member active whatever was paid. A blank group code is
  // not searched for.
  if (!_BOff_(group).empty() && ORMemberInGroup(db, ORGroupType::kMembers, ssNumber, group)) return true;
  const std::string exceptions = f.AllMembersAreActiveCustomer->AsString();
  const int32_t variation = f.MembershipVariation->AsInteger();
  const int32_t kind = f.XMLFundID->AsInteger();
  const double minimum = f.MembershipMinAmountPerMonth->AsFloat();
  // Asked for without a fund selection, so payments to every fund are kept. ActiveInFund then
  // selects by fund itself and can still see an excepted employer's payments to other funds.
  std::unique_ptr<TFundInfoList> history = GetORPostedPaymentHistory(ssNumber, "", dateFrom, dateTo, exceptions);
  return history->ActiveInFund("", fundCode, kind, inSequence, total, variation, dateFrom, dateTo, minimum,
                               exceptions);
}

// Checks the given fund or, when none is given, the first fund of the holiday-home kind in code
// order. An unknown member is not active; a member marked as retired or disabled is active without
// any payment test.
bool TOrJournalUtils::MemberActiveInVacationFund(const std::string& member, const std::string& fundCode) {
  TzvDefaultDatabase& db = Database();
  if (!ORMemberExists(db, member, false)) return false;
  {
    _TTableARCustomer customers(&db);
    customers.Open();
    customers.SetIndexNumber(_TTableARCustomer::kByNumber);
    if (customers.Findkey({Variant(member)}) &&
        (customers.FieldByNameZv("Retierd")->AsBoolean() || customers.FieldByNameZv("Disabled")->AsBoolean()))
      return true;
  }
  // The largest 32-bit signed value serves as an open upper end. Together with a start of 0, which
  // ActiveInFund reads as no lower limit, the whole history is considered.
  constexpr int32_t kAllDates = 2147483647;
  if (!_BOff_(fundCode).empty()) return CheckORMembershipRules(member, fundCode, 0, kAllDates);
  _TTableDoFund funds(&db);
  funds.Open();
  funds.SetIndexNumber(_TTableDoFund::kByCode);
  for (funds.First(); !funds.Eof(); funds.Next())
    if (funds.Obj().XMLFundID->AsInteger() == kSALHolidayHomeFund)
      return CheckORMembershipRules(member, funds.Obj().FundCode->AsString(), 0, kAllDates);
  // With no holiday-home fund in the register there is no rule to apply, and the member counts as
  // active.
  return true;
}

// The newest payment decides: a member who paid through union A in April and union B in May
// belongs to B. The window runs to the end of this month from six months before, and no payment in
// it gives false.
bool TOrJournalUtils::IsMemberInMembershipCompany(const std::string& ssnumber, const std::string& membComp) {
  const uint32_t last = LastDayOfMonth(MachineDate());
  std::unique_ptr<TFundInfoList> history = GetORPostedPaymentHistory(
      ssnumber, "", static_cast<int32_t>(DecMonth(last, 6)), static_cast<int32_t>(last), "");
  return history->Count() > 0 && SameText(history->GetFundInfo(history->Count() - 1).MembershipCompany, membComp);
}

bool TOrJournalUtils::HasCustomerPaidForMember(const std::string& customerNumber, const std::string& memberNumber,
                                               const std::string& fundCode, int32_t dateFrom, int32_t dateTo) {
  // Called for its check alone: it throws if Init has not run, before the table pointers below are
  // dereferenced.
  Database();
  _TTableORPostedJournalHead& heads = *fTableORPostedJournalHeadLookup;
  _TTableORPostedJournalLine& lines = *fTableORPostedJournalLineLookup;
  TzvTableState headState(heads), lineState(lines);
  headState.Index(_TTableORPostedJournalHead::kByRecordId);
  lineState.Index(_TTableORJournalLine::kByMember)
      .Range({Variant(memberNumber), Variant(dateFrom)}, {Variant(memberNumber), Variant(dateTo)});
  // Stops at the first line from this employer with an amount other than zero in the fund, so a
  // negative amount counts as well. fundCode is compared as one exact code, not as a list or
  // selection.
  for (lines.First(); !lines.Eof(); lines.Next()) {
    const auto& l = lines.Obj();
    if (l.DateFrom->AsInteger() > dateTo || l.DateTo->AsInteger() < dateFrom) continue;
    if (!heads.Findkey({Variant(l.HeadId->AsInteger())})) continue;
    if (!SameText(_BOff_(heads.Obj().Customer->AsString()), _BOff_(customerNumber))) continue;
    for (int slot = 1; slot <= kORJournalUtilsFundSlots; ++slot)
      if (heads.GetFundId(slot).AsString() == fundCode && NotZero(lines.GetFunds(slot).AsFloat())) return true;
  }
  return false;
}

}  // namespace zv

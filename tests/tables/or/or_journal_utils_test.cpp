// The remittance-journal service: a member's payment history, the months-paid rules, the
// duplicate check and the fixed-width remittance lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "tables/or/me_payment_heads.h"
#include "tables/or/me_tables.h"
#include "tables/or/member_logs.h"
#include "tables/or/or_journal_utils.h"
#include "tables/system/company.h"
#include "tests/support/outside_letters.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/or/or_journal_utils_fixture.h"

namespace zv::testing {
namespace {

// Checks TOrJournalUtils and its helpers from the plain functions up to whole exports. The first
// tests need no database: they format amounts, parse periods and feed a TFundInfoList built by
// History. The ORJournalUtils fixture then registers one union and five funds, and its tests post
// journals, call the service and compare entries, messages or complete 85-character lines. Where a
// result depends on today's date, a ScopedClock holds it at 15 June 2024. Tests that export
// repeatedly keep journals apart by giving each case or round a year of its own, since an export
// takes what lies in its date window.
TEST(ORSALAmountField, WholeCentsZeroPaddedToTwelve) {
  struct Case {
    // The zeros go in front of the minus sign: -50 is -5000 cents, five characters, so seven zeros
    // precede it. Twelve is the least width, not a limit: 12345678901.0 comes out with thirteen
    // digits. A negative amount that rounds to zero loses its sign.
    double Amount;
    const char* Want;
  } cases[] = {
      {1234.5, "000000123450"}, {0.1, "000000000010"},  {-50, "0000000-5000"},
      {0, "000000000000"},      {-0.001, "000000000000"},
      // A fraction of a cent is rounded away, never written with a decimal separator.
      {0.123, "000000000012"},  {1.005, "000000000101"}, {12345678901.0, "1234567890100"},
  };
  // 1.005 is held in binary as slightly less than 1.005, so multiplying by 100 and rounding
  // plainly could give 100 cents; the expected 101 pins rounding by the decimal value.
  for (const Case& c : cases) EXPECT_EQ(ORSALAmountField(c.Amount), c.Want) << c.Amount;
}

TEST(ORJournalDateFrom, TheFirstOfThePeriodsMonth) {
  EXPECT_EQ(GetORJournalDateFrom("202403"), D(2024, 3, 1));
  // A month no calendar has, a year cut short or a sign are refused in words, as text is.
  for (const char* bad : {"2024-03", "", "mars", "202413", "202400", "2024", "-20243", "+20243", " 202403"}) {
    // Stays empty if the call does not throw, so a bad period that is accepted fails the
    // comparison below. "-20243" and "+20243" have six characters like a good period, so a check
    // of the length alone would let them through.
    std::string error;
    try {
      GetORJournalDateFrom(bad);
    } catch (const Exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, std::string("Tímabilið \"") + bad + "\" er ekki á réttu formi") << bad;
  }
}

// A history of one member: month (of 2024), amount, fund, employer, kind.
using TEntry = std::tuple<int, double, std::string, std::string, int32_t>;

// Builds the list without a database. Each entry covers one month of 2024 for the union VR, and
// the list is sorted once all entries are in, so a case may name its months in any order.
TFundInfoList History(const std::vector<TEntry>& entries) {
  TFundInfoList list;
  for (const auto& [month, amount, fund, customer, kind] : entries) {
    auto e = std::make_unique<TFundInfo>();
    e->DateFrom = D(2024, month, 1);
    // Day 28 exists in every month, so one rule serves February as well.
    e->DateTo = D(2024, month, 28);
    e->Amount = amount;
    e->FundCode = fund;
    e->Customer = customer;
    e->SALType = kind;
    e->MembershipCompany = "VR";
    list.AddFundInfo(std::move(e));
  }
  list.Sort();
  return list;
}

TEST(ORFundInfoList, MonthsPaidInSequenceAndInTotal) {
  ScopedClock clock(EncodeDate(2024, 6, 15));  // this month is June
  // One entry per month with the same amount, fund and employer, all of kind 5, which is the kind
  // the check asks for. The default 6000 lies above the minimum of 5000 that some cases set.
  const auto paid = [](std::vector<int> months, double amount = 6000, std::string fund = "S1",
                       std::string customer = "E1") {
    std::vector<TEntry> e;
    for (int m : months) e.emplace_back(m, amount, fund, customer, 5);
    return e;
  };
  struct Case {
    const char* Name;
    std::vector<TEntry> Entries;
    // Months wanted in a row, months wanted altogether, and how many missing months are forgiven.
    // With June as this month and January to May paid, a variation of 1 is used up by June and the
    // five others count; with 0 the check fails at June.
    int Sequence, Total, Variation;
    // Compared with the sum of a month, not with each entry; 0 sets no minimum.
    double Minimum;
    // Employers whose payments count whatever fund they went to.
    std::string Exceptions;
    bool Want;
  } cases[] = {
      {"every month to last month, variation spent on this month", paid({1, 2, 3, 4, 5}), 3, 5, 1, 0, "", true},
      {"the same without variation: the first entry breaks the sequence", paid({1, 2, 3, 4, 5}), 3, 5, 0, 0, "", false},
      {"a gap: older months go on counting once the sequence is reached", paid({1, 2, 3, 5, 6}), 2, 4, 0, 0, "", true},
      {"a gap before the sequence is reached ends the check", paid({1, 2, 3, 5, 6}), 3, 4, 0, 0, "", false},
      {"two entries of one month count once", [&] {
         // June has entries from E1 and E2, but it is still one month, so April, May and June make
         // the three asked for.
         auto e = paid({4, 5, 6});
         e.emplace_back(6, 100, "S1", "E2", 5);
         return e;
       }(), 3, 3, 0, 0, "", true},
      {"a month below the minimum does not count", [&] {
         // May has 4000 against a minimum of 5000, so it is a gap: June alone stands in the
         // sequence and two months are wanted.
         auto e = paid({4, 6});
         e.emplace_back(5, 4000, "S1", "E1", 5);
         return e;
       }(), 2, 2, 0, 5000, "", false},
      {"two employers' entries make the month's minimum together", [&] {
         // Neither 3000 reaches 5000, but May's sum of 6000 does, so April to June are unbroken.
         auto e = paid({4, 6});
         e.emplace_back(5, 3000, "S1", "E1", 5);
         e.emplace_back(5, 3000, "S1", "E2", 5);
         return e;
       }(), 3, 3, 0, 5000, "", true},
      {"a negative month does", [&] {
         // May's sum is -100, below the minimum of 5000, and still counts, so a minimum must not
         // be applied as a bare comparison.
         auto e = paid({6});
         e.emplace_back(5, -100, "S1", "E1", 5);
         return e;
       }(), 2, 2, 0, 5000, "", true},
      {"another fund does not count", paid({5, 6}, 6000, "X9"), 2, 2, 0, 0, "", false},
      {"another fund of an excepted employer does", [&] {
         // E9 is named in Exceptions, so its May payment to X9 stands in for S1 and joins June in
         // the sequence. The case before shows that X9 counts for nothing without the exception.
         auto e = paid({6});
         e.emplace_back(5, 6000, "X9", "E9", 5);
         return e;
       }(), 2, 2, 0, 0, "E9", true},
      {"no history", {}, 1, 1, 0, 0, "", false},
  };
  for (const Case& c : cases) {
    TFundInfoList list = History(c.Entries);
    EXPECT_EQ(list.ActiveInFund("", "S1", 5, c.Sequence, c.Total, c.Variation, 0, 0, c.Minimum, c.Exceptions), c.Want)
        << c.Name;
  }
  TFundInfoList list = History(paid({1, 2, 3}));
  // February and March at 6000 each; January lies outside the dates. The fund code is given in
  // lower case and must still match S1.
  EXPECT_DOUBLE_EQ(list.GetTotalAmount("s1", D(2024, 2, 1), D(2024, 3, 31)), 12000);
  // The variation of 6 is more than the three unpaid months April to June, so it is the union that
  // makes this false: the entries belong to VR.
  EXPECT_FALSE(list.ActiveInFund("EFLING", "S1", 5, 1, 1, 6, 0, 0, 0, ""));  // another union
}

class ORJournalUtils : public ORJournalFixture {
protected:
  // The base SetUp comes first because the helpers and Init use db_. Two funds have kind 9, so
  // that choosing the first support fund for the family fund is a real choice. The number 11 is
  // the union's number used later when a member is logged to a group.
  void SetUp() override {
    ORJournalFixture::SetUp();
    AddUnion("VR", 11);
    AddFund("F1", 1);
    AddFund("S1", 5);
    AddFund("FAM", 8);
    AddFund("SUP", 9);
    AddFund("SUP2", 9);
    utils_ = std::make_unique<TOrJournalUtils>();
    utils_->Init(*db_);
  }
  void TearDown() override {
    // Released before the base TearDown, since the service was given the base's database in Init.
    utils_.reset();
    ORJournalFixture::TearDown();
  }
  std::unique_ptr<TOrJournalUtils> utils_;
};

TEST_F(ORJournalUtils, TheHistoryKeepsOneEntryPerPeriodKindFundAndEmployer) {
  // The fund codes are chosen for the ways they are kept: s1 is in lower case, FAM has kind 8 and
  // GONE is not in the register.
  PostJournal({"E1", "VR", D(2024, 1, 1), D(2024, 1, 31), {"F1", "s1", "FAM", "GONE"}, {{"M1", {100, 200, 300, 5}}}});
  // The same period and employer again, so the amounts must add to the entries already made: F1
  // 100 + 50, S1 200 + 10 and GONE 5 + 20.
  PostJournal({"E1", "VR", D(2024, 1, 1), D(2024, 1, 31), {"F1", "s1", "GONE"}, {{"M1", {50, 10, 20}}}});
  // The line's own union takes the place of the journal's, which gives M1's February entry the
  // union EFLING. M2's line must not show up in the history of M1.
  PostJournal({"E1", "VR", D(2024, 2, 1), D(2024, 2, 29), {"F1"}, {{"M1", {70}, 0, 0, "efling"}, {"M2", {1}}}});
  std::unique_ptr<TFundInfoList> h = utils_->GetORPostedPaymentHistory("M1", "", D(2024, 1, 1), D(2024, 12, 31), "");
  std::vector<std::tuple<std::string, int32_t, double, std::string>> got;
  // Read in list order, because the order is part of what is checked: January by rising kind, 0,
  // 1, 5, 9, and then February.
  for (int i = 0; i < h->Count(); ++i) {
    const TFundInfo& e = h->GetFundInfo(i);
    got.emplace_back(e.FundCode, e.SALType, e.Amount, e.MembershipCompany);
  }
  // Codes in upper case, the family fund under the first support fund, a code not in the
  // register as kind 0: each compared in the form it is kept, so one entry a month.
  const std::vector<std::tuple<std::string, int32_t, double, std::string>> want = {
      {"GONE", 0, 25, "VR"}, {"F1", 1, 150, "VR"}, {"S1", 5, 210, "VR"}, {"SUP", 9, 300, "VR"}, {"F1", 1, 70, "EFLING"}};
  EXPECT_EQ(got, want);
  // FAM was paid, but its amount is kept as kind 9, so the set of kinds holds 9 and not 8.
  EXPECT_TRUE(h->GetFundSALType().test(9));
  EXPECT_FALSE(h->GetFundSALType().test(8));
  EXPECT_EQ(h->GetMembershipCompanyList(), (std::vector<std::string>{"EFLING", "VR"}));

  // A selection of funds; an excepted employer's first amount goes under the first fund's kind.
  PostJournal({"E2", "VR", D(2024, 3, 1), D(2024, 3, 31), {"S1", "F1"}, {{"M1", {40, 80}}}});
  // S1 is not in the selection, yet E2 is excepted: its first amount, 40, is kept with the code S1
  // and the kind of F1, the first fund selected. The 80 paid to F1 makes no second entry.
  h = utils_->GetORPostedPaymentHistory("M1", "F1,SUP", D(2024, 3, 1), D(2024, 3, 31), "E2");
  ASSERT_EQ(h->Count(), 1);
  EXPECT_EQ(h->GetFundInfo(0).FundCode, "S1");
  EXPECT_EQ(h->GetFundInfo(0).SALType, 1);
  EXPECT_DOUBLE_EQ(h->GetFundInfo(0).Amount, 40);

  // Spaces round the employer do not matter. In February E1 paid 70 to F1 for M1 but nothing to
  // S1, and E2 first paid in March, so the next two are false.
  EXPECT_TRUE(utils_->HasCustomerPaidForMember(" E1 ", "M1", "F1", D(2024, 2, 1), D(2024, 2, 29)));
  EXPECT_FALSE(utils_->HasCustomerPaidForMember("E1", "M1", "S1", D(2024, 2, 1), D(2024, 2, 29)));
  EXPECT_FALSE(utils_->HasCustomerPaidForMember("E2", "M1", "F1", D(2024, 1, 1), D(2024, 1, 31)));
}

TEST_F(ORJournalUtils, TheHistoryHoldsALineStartedBeforeTheWindowThatOverlapsIt) {
  PostJournal({"E1", "VR", D(2024, 1, 1), D(2024, 3, 31), {"F1"}, {{"M1", {300}}}});  // a quarter
  PostJournal({"E1", "VR", D(2023, 10, 1), D(2023, 12, 31), {"F1"}, {{"M1", {900}}}});  // before it
  struct Case {
    // Both ends of the window are included: a window of 31 March alone still finds the quarter
    // that ends that day. A line that overlaps counts whole and is not shared out by month, so
    // December to January gives 900 + 300 = 1200.
    int32_t From, To;
    double Want;
  } cases[] = {{D(2024, 2, 1), D(2024, 4, 30), 300}, {D(2024, 3, 31), D(2024, 3, 31), 300},
               {D(2024, 4, 1), D(2024, 6, 30), 0}, {D(2023, 12, 1), D(2024, 1, 31), 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.From);
    std::unique_ptr<TFundInfoList> h = utils_->GetORPostedPaymentHistory("M1", "F1", c.From, c.To, "");
    // The entries are summed so that the check does not depend on how many there are; an empty
    // history gives 0.
    double total = 0;
    for (int i = 0; i < h->Count(); ++i) total += h->GetFundInfo(i).Amount;
    EXPECT_DOUBLE_EQ(total, c.Want);
  }
}

TEST_F(ORJournalUtils, MembershipRulesOfTheMainFund) {
  ScopedClock clock(EncodeDate(2024, 6, 15));
  AddFund("R0", 5);  // no rules
  // Two months in a row and two altogether. The fund comes after Init, and the service must still
  // find its rules.
  AddFund("R1", 5, "", [](DoFundObject& o) {
    o.MembershipMonthPayedInSequence->SetAsInteger(2);
    o.MembershipMonthPayedTotal->SetAsInteger(2);
  });
  // A fund without rules passes even a member with no payments. The dates 0 and 2147483647, the
  // largest int32_t, make the window as wide as it can be.
  EXPECT_TRUE(utils_->CheckORMembershipRules("NOBODY", "R0", 0, 2147483647));
  EXPECT_FALSE(utils_->CheckORMembershipRules("M1", "R1", 0, 2147483647));
  PostJournal({"E1", "VR", D(2024, 5, 1), D(2024, 5, 31), {"R1"}, {{"M1", {10}}}});
  // ALIAS is not in the register. June is paid to it and May to R1, so neither fund alone has the
  // two months.
  PostJournal({"E1", "VR", D(2024, 6, 1), D(2024, 6, 30), {"ALIAS"}, {{"M1", {10}}}});
  // R1 by itself has just May.
  EXPECT_FALSE(utils_->CheckORMembershipRules("M1", "R1", 0, 2147483647));
  // The rules are those of the first code, and the payments of all codes named are counted
  // together: May from R1 and June from ALIAS make two in a row. An unregistered code is accepted
  // in second place, but as the first code it throws, as the next check shows.
  EXPECT_TRUE(utils_->CheckORMembershipRules("M1", "R1,ALIAS", 0, 2147483647));
  EXPECT_THROW(utils_->CheckORMembershipRules("M1", "NOFUND", 0, 2147483647), Exception);
  // A member of the fund's group passes without any payment.
  AddFund("R2", 5, "", [](DoFundObject& o) {
    o.MembershipMonthPayedTotal->SetAsInteger(1);
    o.AllMembersAreActiveInGroup->SetAsString("HEIÐUR");
  });
  // Asked before and after the logging with the same arguments, so the group is the one thing that
  // can turn the answer.
  EXPECT_FALSE(utils_->CheckORMembershipRules("M9", "R2", 0, 2147483647));
  // Logged under 11, the number given to VR in SetUp, and to the same group code that R2 names.
  ORLoggMemberToGroup(*db_, 11, "M9", "HEIÐUR", "A", "Heiðursfélagar", "Allir", "", false);
  EXPECT_TRUE(utils_->CheckORMembershipRules("M9", "R2", 0, 2147483647));
  // The union is matched whatever the case of its code. M1 has posted journals with VR and none
  // with EFLING.
  EXPECT_TRUE(utils_->IsMemberInMembershipCompany("M1", "vr"));
  EXPECT_FALSE(utils_->IsMemberInMembershipCompany("M1", "EFLING"));
}

TEST_F(ORJournalUtils, ADuplicateHasTheEmployerUnionPeriodAndTotalAndWhenAskedTheLines) {
  using Open = _TTableORJournalHead;
  using OpenLines = _TTableORJournalLine;
  // Total is left out, so it is the sum of the lines, 300. The copies below change one thing each
  // and keep that total, except where a case needs another.
  const Journal a{"E1", "VR", D(2024, 1, 1), D(2024, 1, 31), {"F1", "S1"}, {{"M1", {100, 200}}}, "W1"};
  PostJournal<Open, OpenLines>(a);
  Journal b = a;
  b.Workplace = "W2";
  // Kept because the check is asked on behalf of a journal already written, and its own id is
  // passed as the current one.
  const int32_t bId = PostJournal<Open, OpenLines>(b);
  Journal c = a;
  // Column 1 is now S1 with 200 and column 2 is F1 with 100. By fund that is the same as the first
  // journal, so a comparison column by column would miss the duplicate.
  c.Funds = {"S1", "F1"};  // the same amounts by fund in other columns
  c.Lines = {{"M1", {200, 100}}};
  const int32_t cId = PostJournal<Open, OpenLines>(c);
  Journal d = a;
  d.Lines = {{"M1", {150, 150}}};  // the same total, other fund amounts
  const int32_t dId = PostJournal<Open, OpenLines>(d);
  // The total is given outright, since the sum of no lines would be 0 and would not match the 500
  // of the journal after it.
  Journal e{"E2", "VR", D(2024, 2, 1), D(2024, 2, 29), {"F1"}, {}, "", 500};  // no lines
  PostJournal<Open, OpenLines>(e);
  const int32_t fId = PostJournal<Open, OpenLines>({"E2", "VR", D(2024, 2, 1), D(2024, 2, 29), {"F1"}, {{"M1", {500}}}});
  // Posted, while its twin below is open, so the check must look in the posted tables too.
  PostJournal({"E3", "VR", D(2024, 3, 1), D(2024, 3, 31), {"F1"}, {{"M1", {100}}, {"M2", {50}}}});
  const int32_t gId = PostJournal<Open, OpenLines>({"E3", "VR", D(2024, 3, 1), D(2024, 3, 31), {"F1"},
                                                    {{"M1", {100}}, {"M2", {50}}}});
  _TTableORPostedJournalHead posted(db_.get());
  posted.Open();
  // This is the one posted journal of the test, so the last record is it. Its BatchId is read back
  // because the message names that number.
  posted.Last();
  const std::string batch = std::to_string(posted.Obj().BatchId->AsInteger());

  struct Case {
    const char* Name;
    std::string Customer;
    // The journal being checked. E1 has several open journals with a total of 300, and this id
    // tells the service which of them is asking.
    int32_t Current;
    // Passed separately from the journal, so a case can ask with a total of 301 although the
    // journal holds 300.
    double Total;
    std::string Period;
    // False compares employer, union, period and total; true compares the lines as well, and a
    // match then has a different message.
    bool Lines;
    std::string Want;  // "" no duplicate
  } cases[] = {
      {"another workplace", "E1", bId, 300, "202401", false,
       "Til er óuppfærð skilagrein fyrir sama launagreiðanda, aðildarfélag og tímabil með sömu upphæð."},
      {"the same lines", "E1", bId, 300, "202401", true, "Til er óuppfærð skilagrein sem er nákvæmlega eins og þessi."},
      {"the same amounts by fund in other columns", "E1", cId, 300, "202401", true,
       "Til er óuppfærð skilagrein sem er nákvæmlega eins og þessi."},
      {"another total", "E1", bId, 301, "202401", false, ""},
      {"another period", "E1", bId, 300, "202402", false, ""},
      {"a candidate without lines", "E2", fId, 500, "202402", true,
       "Til er óuppfærð skilagrein sem er nákvæmlega eins og þessi."},
      {"a posted one", "E3", gId, 150, "202403", true, "Uppfærð skilagrein númer " + batch + " er nákvæmlega eins og þessi."},
  };
  for (const Case& k : cases) {
    // Starts with old text to show that a search without a match empties it.
    std::string error = "old";
    const bool found = utils_->ORJournalExists(error, k.Customer, true, k.Lines, k.Current, k.Total, "VR", k.Period, "");
    EXPECT_EQ(found, !k.Want.empty()) << k.Name;
    EXPECT_EQ(error, k.Want) << k.Name;
  }
  // d differs from every candidate in its fund amounts: a duplicate by total only.
  std::string error;
  // The total of 300 is shared by the other three journals, but theirs is 100 to F1 and 200 to S1
  // against 150 and 150 here. With lines compared there is no match; without them there is.
  EXPECT_FALSE(utils_->ORJournalExists(error, "E1", true, true, dId, 300, "VR", "202401", ""));
  EXPECT_TRUE(utils_->ORJournalExists(error, "E1", true, false, dId, 300, "VR", "202401", ""));
  // "2024-1" has six characters like a good period, yet it must throw and not merely find nothing.
  EXPECT_THROW(utils_->ORJournalExists(error, "E1", true, false, dId, 300, "VR", "2024-1", ""), Exception);
}

TEST_F(ORJournalUtils, TheLineCheckComparesTheJournalsWholeAndAMembersLinesAsASet) {
  using Open = _TTableORJournalHead;
  using OpenLines = _TTableORJournalLine;
  using Lines = std::vector<Line>;
  struct Case {
    const char* Name;
    // Within a case both sides have the same total, for example 100 + 100 against 100 + 50 + 50,
    // so it is always the lines that decide. Each line may be matched once: if one line of 100
    // could answer for both candidate lines, the second case would wrongly pass.
    Lines Candidate, Current;
    bool Duplicate;
  } cases[] = {
      {"a member's two lines in another order", {{"M1", {100}}, {"M1", {50}}}, {{"M1", {50}}, {"M1", {100}}}, true},
      {"a member's lines of the candidate all matched by one line",
       {{"M1", {100}}, {"M1", {100}}}, {{"M1", {100}}, {"M1", {50}}, {"M2", {50}}}, false},
      {"the same the other way round",
       {{"M1", {100}}, {"M1", {50}}, {"M2", {50}}}, {{"M1", {100}}, {"M1", {100}}}, false},
      {"one line more of a member", {{"M1", {100}}}, {{"M1", {100}}, {"M1", {0}}}, false},
      {"members and lines in another order", {{"M2", {50}}, {"M1", {100}}, {"M1", {50}}},
       {{"M1", {50}}, {"M2", {50}}, {"M1", {100}}}, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    // An employer of its own for each case, D1, D2 and so on, keeps the journals of earlier cases
    // from being candidates.
    const std::string employer = "D" + std::to_string(++n);
    PostJournal<Open, OpenLines>({employer, "VR", D(2024, 1, 1), D(2024, 1, 31), {"F1"}, c.Candidate});
    const int32_t current = PostJournal<Open, OpenLines>({employer, "VR", D(2024, 1, 1), D(2024, 1, 31), {"F1"}, c.Current});
    double total = 0;
    // One fund per journal, so the first amount is the whole line.
    for (const Line& l : c.Current) total += l.Amounts[0];
    std::string error;
    EXPECT_EQ(utils_->ORJournalExists(error, employer, true, true, current, total, "VR", "202401", ""), c.Duplicate)
        << c.Name;
    EXPECT_EQ(error, c.Duplicate ? "Til er óuppfærð skilagrein sem er nákvæmlega eins og þessi." : "") << c.Name;
  }
}

TEST_F(ORJournalUtils, TheRemittanceLinesOfPostedJournals) {
  ScopedClock clock(EncodeDate(2024, 6, 15));
  // Ten characters, which fill the employer column without padding.
  const std::string employer = "5501692829";
  // M2's -50 shows a negative amount in a line, and the 0 in S1 shows that a zero amount makes no
  // line.
  PostJournal({employer, "VR", D(2024, 1, 1), D(2024, 1, 31), {"F1", "S1"},
               {{"M1", {1234.5, 0.1}, 0, 0, "", 100}, {"M2", {-50, 0}, 0, 0, "", 50}}});
  // Without an end date, the period and the end date are left blank in the line, while the start
  // date and the job ratio, 005, are still written.
  PostJournal({employer, "VR", D(2024, 2, 1), 0, {"F1"}, {{"M1", {10}, 0, 0, "", 5}}});  // no end date
  PostJournal({"4710080280", "XX", D(2024, 2, 1), D(2024, 2, 29), {"F1"}, {{"M1", {99}}}});  // another union
  PostJournal({employer, "VR", D(2025, 1, 1), D(2025, 1, 31), {"F1"}, {{"M1", {99}}}});  // outside the window

  TORExportRequest r;
  r.DateFrom = D(2024, 1, 1);
  r.DateTo = D(2024, 12, 31);
  r.MembershipCompanies = "VR";
  // The kinds of F1 and S1, which give the codes F01 and S01 in the lines.
  r.SALTypes = {1, 5};
  std::vector<std::string> ticks;
  // Starts at a value no count can have, so a callback that is not called shows up.
  int32_t count = -1;
  utils_->OnSetTickCount = [&](int32_t n) { count = n; };
  utils_->OnTick = [&](const std::string& text, bool) {
    ticks.push_back(text);
    return true;
  };
  TORExportResult got = utils_->ExportJournals(r);
  const std::string today = "20240615";
  // By position: employer 10, today 8, fund 4, member 10, period 6, two amounts of 12, three
  // zeros, one character, start and end date of 8 each and job ratio 3, together 85. F1 fills the
  // first amount and S1 the second. Each fund's lines are followed by its total and the grand
  // total ends the list. For F1 the cents are 123450 - 5000 + 1000 = 119450.
  const std::vector<std::string> want = {
      employer + today + "F011M1        202401000000123450000000000000000 2024010120240131100",
      employer + today + "F011M2        2024010000000-5000000000000000000 2024010120240131050",
      employer + today + "F011M1              000000001000000000000000000 20240201        005",
      "0000000000" + today + "F011                000000119450000000000000000S0000000000000000000",
      employer + today + "S011M1        202401000000000000000000000010000 2024010120240131100",
      "0000000000" + today + "S011                000000000000000000000010000S0000000000000000000",
      "0000000000" + today + "                    000000119450000000000010000S0000000000000000000",
  };
  EXPECT_EQ(got.Lines, want);
  for (const std::string& line : got.Lines) EXPECT_EQ(line.size(), 85u) << line;
  // Three heads start in 2024, the one of union XX among them: the count is made before the union
  // is considered, while just two heads are exported.
  EXPECT_EQ(count, 3);  // the heads of the window
  EXPECT_EQ(ticks.back(), "Vinnslu lokið.");
  EXPECT_EQ(got.JournalCount, 0);  // nothing marked
  EXPECT_EQ(got.ExportedHeadIds.size(), 2u);

  r.SALTypes = {};
  // With no kinds there is just the grand total. Its first 38 characters, up to the amounts, stay
  // the same and the amounts become zero.
  EXPECT_EQ(utils_->ExportJournals(r).Lines, std::vector<std::string>{want.back().substr(0, 38) +
                                                                      "000000000000000000000000000S0000000000000000000"});
  // February's journal has F1 alone, so exporting kind 5 marks January's journal and no other.
  r.SALTypes = {5};
  r.MarkExported = true;
  EXPECT_EQ(utils_->ExportJournals(r).JournalCount, 1);
  r.SALTypes = {1, 5};
  r.MarkExported = false;
  // January is now marked as a whole, its F1 lines too, although they were not in the file that
  // marked it. Asking for both kinds therefore gives February's journal alone.
  r.OnlyExportNew = true;
  got = utils_->ExportJournals(r);
  ASSERT_EQ(got.Lines.size(), 3u);  // the journal without an end date, its fund total, the grand total
  // A caller that stamps the heads itself once its file is written.
  utils_->MarkJournalsExported(got.ExportedHeadIds, UtcNow());
  // With both journals marked, the grand total is all that remains.
  EXPECT_EQ(utils_->ExportJournals(r).Lines.size(), 1u);
  // A false tick ends the walk; what was made is still totalled.
  r.OnlyExportNew = false;
  utils_->OnTick = [](const std::string&, bool) { return false; };
  EXPECT_EQ(utils_->ExportJournals(r).Lines.size(), 1u);
}

// Two users each exporting the new journals and marking them exported, released at once: a
// journal goes into one remittance file, not both (the union would be paid twice).
TEST_F(ORJournalUtils, TwoUsersExportingTheNewJournalsAtOnceExportEachOnce) {
  // Each round has January of its own year, so a journal from an earlier round can neither be
  // exported again nor be counted.
  auto window = [](int round) { return std::pair{D(2030 + round, 1, 1), D(2030 + round, 1, 31)}; };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "exports", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             const auto [from, to] = window(round);
             PostJournal({"5501692829", "VR", from, to, {"F1", "S1"}, {{"M1", {1000, 20}}, {"M2", {500, 0}}}});
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station has its own connection and its own service, as two users would;
             // sharing db_ would not put the two exports against each other.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               TOrJournalUtils mine;
               mine.Init(*db);
               TORExportRequest r;
               std::tie(r.DateFrom, r.DateTo) = window(round);
               r.MembershipCompanies = "VR";
               r.SALTypes = {1, 5};
               r.MarkExported = true;
               r.OnlyExportNew = true;
               // Called directly before the export, so that connecting, Init and filling the
               // request are already done when the two are let go.
               together();
               const TORExportResult got = mine.ExportJournals(r);
               // The journal's three detail lines, or none, beside the totals.
               const size_t details = got.JournalCount == 1 ? 3 : 0;
               // The details are F1 for M1 and M2 and S1 for M1, since M2's zero makes no line.
               // With two fund totals and the grand total that is six lines; a station that got
               // nothing has the grand total alone. Returns 0 for taken, 1 for nothing to take and
               // 4 for lines that do not fit the count.
               if (got.Lines.size() != (got.JournalCount == 1 ? details + 3 : 1)) return 4;
               return got.JournalCount == 1 ? 0 : 1;
             } catch (const std::exception& e) {
               // A transaction left open by the failed export is ended here, before the failure is
               // reported as 3.
               if (db->TransactionActive()) db->Rollback();
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) {
             // The marks are read through the fixture's own connection, so what counts is what
             // reached the tables and not what the stations say.
             _TTableORPostedJournalHead heads(db_.get());
             heads.DoSkipLookupAndCalcFields = true;
             heads.Open();
             int exported = 0;
             // Walks all posted heads and counts those that start in this round's window and have
             // an export date; exactly one is expected.
             for (heads.First(); !heads.Eof(); heads.Next())
               exported += heads.Obj().DateFrom->AsInteger() == window(round).first &&
                           heads.Obj().ExportDate->AsDateTime() != 0;
             return OneTakenOneRefused(first, second, exported, 1);
           }});
  // Every round must hold; the failures collected are printed if one does not.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// The columns are counted in letters: an employer or member of Icelandic letters fills or is padded
// to its width without splitting a letter, and every line keeps its 85 characters.
TEST_F(ORJournalUtils, RemittanceColumnsCountLettersNotBytes) {
  ScopedClock clock(EncodeDate(2024, 6, 15));
  // The employer is 10 letters but 12 bytes. The first member is one plain letter and then
  // two-byte ones, so a cut at ten bytes would take the first half of a letter: 1 + 4 x 2 is 9.
  // ÞÓR is 3 letters in 5 bytes, so padding by bytes would add 5 spaces and not 7.
  PostJournal({"ÆGIR ÓLAFS", "VR", D(2024, 1, 1), D(2024, 1, 31), {"F1"}, {{"AÞÞÞÞÞÞÞÞÞ", {10}}, {"ÞÓR", {20}}}});
  TORExportRequest r;
  r.DateFrom = D(2024, 1, 1);
  r.DateTo = D(2024, 12, 31);
  r.MembershipCompanies = "VR";
  r.SALTypes = {1, 5};
  const TORExportResult got = utils_->ExportJournals(r);
  // Two details, the total of F1 and the grand total.
  ASSERT_EQ(got.Lines.size(), 4u);
  for (const std::string& line : got.Lines) {
    // Checked beside the length because a split letter would leave bytes that are no longer UTF-8.
    EXPECT_TRUE(IsValidUtf8(line)) << line;
    EXPECT_EQ(Utf8Length(line), 85u) << line;
  }
  EXPECT_EQ(Utf8Copy(got.Lines[0], 1, 10), "ÆGIR ÓLAFS");
  // Utf8Copy counts from 1: the member begins after employer 10, today 8 and fund 4, at letter 23.
  EXPECT_EQ(Utf8Copy(got.Lines[0], 23, 10), "AÞÞÞÞÞÞÞÞÞ");
  EXPECT_EQ(Utf8Copy(got.Lines[1], 23, 10), "ÞÓR       ");
}

// Every member number a journal can hold reaches the remittance line whole, in its column; one
// that would be cut (another member) or that holds a line break or tab (a split line) is refused in
// words before any line is handed on or any journal marked exported. An employer too.
TEST_F(ORJournalUtils, RemittanceLinesKeepEveryCharacterOrRefuseTheExportInWords) {
  ScopedClock clock(EncodeDate(2024, 6, 15));
  struct Case {
    std::string Name, Employer, Member;
  };
  // Both are one letter longer than their column of 10, one for the member and one for the
  // employer.
  std::vector<Case> cases = {{"a member of 11 letters", "5501692829", "ÞÓRÐURÍSAK1"},
                             {"an employer of 11 letters", "ÆGIR ÓLAFSS", "M1"}};
  for (const test::TOutsideLetters& letters : test::OutsideLetters())
    cases.push_back({letters.Name, "5501692829", letters.Text});
  // Raised before use, so the first case gets 2031. A refused journal stays unmarked in the
  // tables, and its own year keeps it out of the next case's export.
  int year = 2030;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ++year;
    int32_t head = 0;
    try {
      head = PostJournal({c.Employer, "VR", D(year, 1, 1), D(year, 1, 31), {"F1"}, {{c.Member, {10}}}});
    } catch (const Exception&) {
      continue;  // refused at the field in words: no journal holds it
    }
    TORExportRequest r;
    r.DateFrom = D(year, 1, 1);
    r.DateTo = D(year, 12, 31);
    r.MembershipCompanies = "VR";
    r.SALTypes = {1, 5};
    // Asked for so that the check of ExportDate below means something: a refused export must not
    // have marked the journal on its way.
    r.MarkExported = true;
    bool control = false;
    // The bytes are taken as unsigned because a letter outside ASCII has bytes from 0x80 up, which
    // would be negative in a signed char and pass for control characters.
    for (unsigned char ch : c.Member + c.Employer) control = control || ch < 0x20;
    if (control || Utf8Length(c.Member) > 10 || Utf8Length(c.Employer) > 10) {
      try {
        utils_->ExportJournals(r);
        // Reached when the export does not throw. The failure is noted and the test goes on to see
        // whether the journal was marked.
        ADD_FAILURE() << "exported";
      } catch (const Exception& e) {
        EXPECT_NE(e.Message.find("SAL-lín"), std::string::npos) << e.Message;
        EXPECT_NE(e.Message.find("Ekkert var flutt út."), std::string::npos) << e.Message;
      }
      _TTableORPostedJournalHead heads(db_.get());
      heads.DoSkipLookupAndCalcFields = true;
      heads.Open();
      // Findkey looks up by the chosen index, so the index on the record id has to be set before
      // the head's id is searched for.
      heads.SetIndexNumber(_TTableORPostedJournalHead::kByRecordId);
      ASSERT_TRUE(heads.Findkey({Variant(head)}));
      EXPECT_EQ(heads.Obj().ExportDate->AsDateTime(), 0) << "no journal marked exported";
      continue;
    }
    const TORExportResult got = utils_->ExportJournals(r);
    // One detail, one fund total and the grand total.
    ASSERT_EQ(got.Lines.size(), 3u);
    EXPECT_EQ(Utf8Length(got.Lines[0]), 85u) << got.Lines[0];
    // Copies as many letters as the member has, so the padding after a shorter number does not
    // enter the comparison.
    EXPECT_EQ(Utf8Copy(got.Lines[0], 23, static_cast<long>(Utf8Length(c.Member))), c.Member);
  }
}

TEST_F(ORJournalUtils, TotalsAddTheLinesAsWrittenAndAFundHasOneTotalHoweverItsCodeIsTyped) {
  ScopedClock clock(EncodeDate(2024, 6, 15));
  const std::string employer = "5501692829";
  // Each 0.005 is written as one cent. Added before rounding they would be 0.015, which cannot
  // give the three cents that the lines show.
  PostJournal({employer, "VR", D(2024, 1, 1), D(2024, 1, 31), {"F1"}, {{"M1", {0.005}}, {"M2", {0.005}}, {"M3", {0.005}}}});
  // The same fund in lower case. Kept apart by spelling, it would give a second fund total.
  PostJournal({employer, "VR", D(2024, 2, 1), D(2024, 2, 29), {"f1"}, {{"M1", {100}}}});
  TORExportRequest r;
  r.DateFrom = D(2024, 1, 1);
  r.DateTo = D(2024, 12, 31);
  r.MembershipCompanies = "VR";
  r.SALTypes = {1, 5};
  const TORExportResult got = utils_->ExportJournals(r);
  std::vector<std::string> details, totals;
  // A total has ten zeros where a detail has its employer, which tells the two apart.
  for (const std::string& line : got.Lines) (line.rfind("0000000000", 0) == 0 ? totals : details).push_back(line);
  ASSERT_EQ(details.size(), 4u);
  for (size_t n = 0; n < 3; ++n) EXPECT_EQ(details[n].substr(38, 12), "000000000001") << details[n];
  // One fund total and the grand total, each the written cents added: 100.03.
  ASSERT_EQ(totals.size(), 2u);
  for (const std::string& line : totals) EXPECT_EQ(line.substr(38, 12), "000000010003") << line;
}

TEST_F(ORJournalUtils, TheRemittanceLinesOfMemberPaymentJournals) {
  ScopedClock clock(EncodeDate(2024, 6, 15));
  _TTableMEFundAutomaticCode codes(db_.get());
  codes.Open();
  // The codes decide what an extra line means: fund 1 gives F01, fund 2 gives S01 and fund 3 holds
  // the job ratio, not money. Fund 9 is left without a code for the refusal at the end.
  for (auto [fund, code] : {std::pair{1, "Felagsgjald"}, std::pair{2, "Sjukrasjodur"}, std::pair{3, "Starfshlutfall"}}) {
    codes.Insert();
    codes.FieldByNameZv("FundRecordId")->SetAsInteger(fund);
    codes.FieldByNameZv("AutomaticCode")->SetAsString(code);
    codes.Post();
  }
  _TTableCompanyGroupHead groups(db_.get());
  groups.Open();
  groups.Insert();
  groups.Obj().CompanyGroupId->SetAsString("VR");
  // The same number that SetUp gave the union VR.
  groups.Obj().GroupNumberId->SetAsInteger(11);
  groups.Post();
  // Heads of VR in March 2024 and 2025 and of another union; a line of M1 with its extra lines.
  _TTableMEPostedPaymentHead heads(db_.get());
  heads.Open();
  _TTableMEPostedPaymentLine lines(db_.get());
  lines.Open();
  _TTableMEPostedPaymentExtraLine extras(db_.get());
  extras.Open();
  // The 2025 head has fund 9 in place of fund 1. The first export does not meet it, since its
  // window ends with 2024.
  for (auto [receiver, year, fund] : {std::tuple{"VR", 2024, 1}, std::tuple{"XX", 2024, 1}, std::tuple{"VR", 2025, 9}}) {
    heads.Insert();
    heads.FieldByNameZv("ReceiverId")->SetAsString(receiver);
    heads.FieldByNameZv("Customer")->SetAsString("E1");
    heads.FieldByNameZv("FixedYear")->SetAsInteger(year);
    heads.FieldByNameZv("FixedMonth")->SetAsInteger(3);
    heads.FieldByNameZv("DateFrom")->SetAsInteger(D(year, 3, 1));
    heads.FieldByNameZv("DateTo")->SetAsInteger(D(year, 3, 31));
    heads.Post();
    const int32_t id = heads.FieldByNameZv("RecordId")->AsInteger();
    lines.Insert();
    lines.FieldByNameZv("HeadId")->SetAsInteger(id);
    lines.FieldByNameZv("SequenceNumber")->SetAsInteger(1);
    // Differs from the sequence number on purpose: the extra lines point to 7, so joining them by
    // the sequence number 1 would find nothing.
    lines.FieldByNameZv("LineFixedSeqNumber")->SetAsInteger(7);
    lines.FieldByNameZv("MemberNumber")->SetAsString("M1");
    lines.Post();
    // The 80 under fund 3 becomes the job ratio 080 in both details, and the 0.0 under fund 2
    // makes no line of its own.
    for (auto [f, amount] : {std::pair{3, 80.0}, std::pair{fund, 1000.0}, std::pair{2, 500.0}, std::pair{2, 0.0}}) {
      extras.Insert();
      extras.FieldByNameZv("JournalHeadId")->SetAsInteger(id);
      extras.FieldByNameZv("JournalFixedLineId")->SetAsInteger(7);
      extras.FieldByNameZv("FundRecordId")->SetAsInteger(f);
      extras.FieldByNameZv("Amount")->SetAsFloat(amount);
      extras.Post();
    }
  }
  TORExportRequest r;
  // Takes the member payment journals instead of the remittance journals used by the tests above.
  r.SourceORJournals = false;
  r.DateFrom = D(2024, 1, 1);
  r.DateTo = D(2024, 12, 31);
  r.MembershipCompanies = "VR";
  TORExportResult got = utils_->ExportJournals(r);
  const std::string today = "20240615";
  // Here the details are followed by the grand total alone, without a total for each fund. 1000 is
  // 100000 cents in the first amount and 500 is 50000 cents in the second.
  EXPECT_EQ(got.Lines, (std::vector<std::string>{
                           "E1        " + today + "F011M1        202403000000100000000000000000000 2024030120240331080",
                           "E1        " + today + "S011M1        202403000000000000000000050000000 2024030120240331080",
                           "0000000000" + today + "                    000000100000000000050000000S0000000000000000000",
                       }));
  EXPECT_EQ(got.JournalCount, 1);  // counted without marking
  r.SourcePostedJournals = false;  // the open journals: none
  EXPECT_EQ(utils_->ExportJournals(r).Lines.size(), 1u);
  r.SourcePostedJournals = true;
  // The window now takes in the head with fund 9. An amount without a code must stop the export
  // with the fund's record id in the message, not be left out of the file.
  r.DateFrom = D(2025, 1, 1);
  r.DateTo = D(2025, 12, 31);
  try {
    utils_->ExportJournals(r);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Finn ekki lykil fyrir rafræna móttöku fyrir sjóð með RecordID 9");
  }
}

TEST_F(ORJournalUtils, EachMembersRemittanceLinesCarryHisOwnJobRatio) {
  ScopedClock clock(EncodeDate(2024, 6, 15));
  _TTableMEFundAutomaticCode codes(db_.get());
  codes.Open();
  // Fund 3 holds the job ratio and fund 1 an amount.
  for (auto [fund, code] : {std::pair{1, "Felagsgjald"}, std::pair{3, "Starfshlutfall"}}) {
    codes.Insert();
    codes.FieldByNameZv("FundRecordId")->SetAsInteger(fund);
    codes.FieldByNameZv("AutomaticCode")->SetAsString(code);
    codes.Post();
  }
  _TTableMEPostedPaymentHead heads(db_.get());
  heads.Open();
  heads.Insert();
  heads.FieldByNameZv("ReceiverId")->SetAsString("VR");
  heads.FieldByNameZv("Customer")->SetAsString("E1");
  heads.FieldByNameZv("FixedYear")->SetAsInteger(2024);
  heads.FieldByNameZv("FixedMonth")->SetAsInteger(3);
  heads.FieldByNameZv("DateFrom")->SetAsInteger(D(2024, 3, 1));
  heads.FieldByNameZv("DateTo")->SetAsInteger(D(2024, 3, 31));
  heads.Post();
  const int32_t id = heads.FieldByNameZv("RecordId")->AsInteger();
  _TTableMEPostedPaymentLine lines(db_.get());
  lines.Open();
  _TTableMEPostedPaymentExtraLine extras(db_.get());
  extras.Open();
  // M1 has a job ratio of 80, M2 none, M3 50 written after his amount.
  struct Member {
    const char* Number;
    // The order within a member matters. M3's ratio comes after the amount, so a line can be
    // finished once all the member's extras are read. M2 stands after M1 so that a ratio of 80
    // carried over would show.
    std::vector<std::pair<int, double>> Extras;  // fund record id, amount
  } members[] = {{"M1", {{3, 80}, {1, 100}}}, {"M2", {{1, 200}}}, {"M3", {{1, 300}, {3, 50}}}};
  int32_t seq = 0;
  for (const Member& m : members) {
    lines.Insert();
    lines.FieldByNameZv("HeadId")->SetAsInteger(id);
    lines.FieldByNameZv("SequenceNumber")->SetAsInteger(++seq);
    // The fixed number follows the sequence here, and the extras below use it to find their
    // member's line.
    lines.FieldByNameZv("LineFixedSeqNumber")->SetAsInteger(seq);
    lines.FieldByNameZv("MemberNumber")->SetAsString(m.Number);
    lines.Post();
    for (auto [fund, amount] : m.Extras) {
      extras.Insert();
      extras.FieldByNameZv("JournalHeadId")->SetAsInteger(id);
      extras.FieldByNameZv("JournalFixedLineId")->SetAsInteger(seq);
      extras.FieldByNameZv("FundRecordId")->SetAsInteger(fund);
      extras.FieldByNameZv("Amount")->SetAsFloat(amount);
      extras.Post();
    }
  }
  TORExportRequest r;
  r.SourceORJournals = false;
  r.DateFrom = D(2024, 1, 1);
  r.DateTo = D(2024, 12, 31);
  r.MembershipCompanies = "VR";
  std::map<std::string, std::string> ratios;
  for (const std::string& line : utils_->ExportJournals(r).Lines)
    if (line.rfind("E1", 0) == 0) ratios[_BOff_(line.substr(22, 10))] = line.substr(82, 3);
  // M2 gets 000, neither M1's 80 nor a full 100.
  EXPECT_EQ(ratios, (std::map<std::string, std::string>{{"M1", "080"}, {"M2", "000"}, {"M3", "050"}}));
}

}  // namespace
}  // namespace zv::testing

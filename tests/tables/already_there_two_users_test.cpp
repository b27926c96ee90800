// Two users storing at once a row that a rule allows once, where no unique key stands behind the
// rule (an employee on one sales person, a department's ratio for one account period, an activity
// linked once, an interest term's period dates, a vendor's item, a donor band, a payroll task
// number, an attribute's possible value, an employee's pension fund and union, an item receiver's
// EAN or card number), each past the
// validation before the other wrote: one row is stored and the later user meets the validation's
// own words.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_interest_terms.h"
#include "tables/ap/ap_vendor_items.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ar/ar_reference.h"
#include "tables/ar/cr_attributes.h"
#include "tables/do/do_registers.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/employee.h"
#include "tables/ge/general_lists.h"
#include "tables/ge/sales_person.h"
#include "tables/pr/pr_dimension3.h"
#include "tables/pr/pr_funds_and_unions.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

class AlreadyThereTwoUsers : public test::InstallationTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

// Joins a stem and the round number: Of("S", 1) is "S1". The rounds of a case all write to one
// installation, so the number in the value is what keeps a round's rows apart from those of the
// round before.
std::string Of(const char* stem, int round) { return stem + std::to_string(round); }

// Each case goes through the same steps: this process prepares the round, two child processes each
// fill and validate a row, wait for each other and post, and this process then counts what was
// stored. A round holds when one station answered 0, the other 1, and a single row of the round is
// there. A new rule needs only an entry in the table of cases.
TEST_F(AlreadyThereTwoUsers, ARowARuleAllowsOnceIsStoredOnceAndTheOtherMeetsTheRule) {
  {
    // The ratio case names this period, "2030", in both stations' rows. It is posted once here
    // because the period is the same in every round, unlike the departments.
    _TTableGeAccountPeriod p(db_.get());
    p.Open();
    p.Insert();
    p.FieldByNameZv("PeriodId")->SetAsString("2030");
    p.FieldByNameZv("FromDate")->SetAsDate(PackDate(2030, 1, 1));
    p.FieldByNameZv("ToDate")->SetAsDate(PackDate(2030, 12, 31));
    p.Post();
  }
  // The pension fund and union the employees' links name.
  for (const auto& [table, number] : {std::pair{IDTABLEPRPENSIONFUNDHEAD, "1"}, std::pair{IDTABLEPRLABOURUNIONHEAD, "5"}}) {
    // The numbers "1" and "5" are the ones the pension fund case and the union case put into their
    // rows, so they must be changed together.
    TzvTable& heads = db_->SharedTable(table);
    heads.Insert();
    heads.FieldByNameZv("Number")->SetAsString(number);
    heads.FieldByNameZv("Name")->SetAsString("Sjóður");
    heads.Post();
  }
  // Must stay declared ahead of the cases and outlive them, since their lambdas capture it by
  // reference.
  auto field = [](TzvTable& t, const char* name) { return t.FieldByNameZv(name); };
  struct Case {
    const char* What;
    // Called with the station's own connection in each child process and with db_ in the check, so
    // it must take the database from its argument and not capture one.
    std::function<std::unique_ptr<TzvTable>(TzvDatabase*)> Make;
    std::function<void(int round)> Prepare;  // in this process, before the round; may be empty
    // Must give both stations values that are the same to the rule under test; the station number
    // may vary the other fields, so that the rows clash on that rule and not on something else.
    std::function<void(TzvTable&, int round, int station)> Fill;  // a new row of the station
    // A part of the expected message, searched for as it stands in the text of the error. A
    // refusal in other words makes the station answer 3, which fails the round.
    const char* Words;
    // Has to recognise the row of either station, so it looks at a value both share. Testing a
    // field that differs by station would hide a second stored row.
    std::function<bool(TzvTable&, int round)> Counts;  // a stored row of the round's once-only kind
  };
  const Case cases[] = {
      {"one employee given to two sales persons",
       [](TzvDatabase* d) { return std::make_unique<_TTableGeSalesPerson>(d); },
       [this](int round) {
         // A new employee for each round, posted before the stations are started so that both can
         // name it: "S0" in round 0, "S1" in round 1.
         _TTableGeEmpl e(db_.get());
         e.Open();
         e.Insert();
         e.Obj().Number->SetAsString(Of("S", round));
         e.Obj().Name->SetAsString("Starfsmaður");
         e.Post();
       },
       [&](TzvTable& t, int round, int station) {
         // In round 0 the sales persons are "P0-0" and "P0-1": their numbers differ, and what they
         // share is the employee "S0".
         field(t, "Number")->SetAsString(Of("P", round) + "-" + std::to_string(station));
         field(t, "Employee")->SetAsString(Of("S", round));
         field(t, "NameOnSalesOrders")->SetAsString("Sölumaður");
       },
       "er þegar skráður á annan sölumann",
       [&](TzvTable& t, int round) { return _BOff_(field(t, "Employee")->AsString()) == Of("S", round); }},
      {"a department's ratio for one account period twice",
       [](TzvDatabase* d) { return std::make_unique<_TTableGeDim1Ratio>(d); }, nullptr,
       [&](TzvTable& t, int round, int station) {
         field(t, "Dim1")->SetAsString(Of("D", round));
         field(t, "AccountPeriod")->SetAsString("2030");
         // Ratios of 40 and 41: the rows differ in value and meet on the department and the
         // period.
         field(t, "MixedBuisnessTaxRatio")->SetAsFloat(40 + station);
       },
       "Það er nú þegar til færsla undir deild",
       [&](TzvTable& t, int round) { return _BOff_(field(t, "Dim1")->AsString()) == Of("D", round); }},
      {"one activity link made twice", [](TzvDatabase* d) { return std::make_unique<_TTableGeActivityLink>(d); },
       nullptr,
       [&](TzvTable& t, int round, int station) {
         field(t, "ActivityID")->SetAsInteger(7000 + round);
         field(t, "LineId")->SetAsInteger(station + 1);
         field(t, "ActivityLinkType")->SetAsInteger(kActLinkNone);
         field(t, "LinkNumber")->SetAsString("TENGING");
       },
       "Þessi tenging er þegar til.",
       [&](TzvTable& t, int round) { return field(t, "ActivityID")->AsInteger() == 7000 + round; }},
      {"two periods of an interest term from one date",
       [](TzvDatabase* d) { return std::make_unique<_TTableAPInterestTermDate>(d); }, nullptr,
       [&](TzvTable& t, int round, int station) {
         field(t, "Code")->SetAsString(Of("V", round));
         field(t, "InterestDateFrom")->SetAsDate(PackDate(2030, 1, 1));
         // The periods end on 30 June and 30 July but both start on 1 January, which is the date
         // the rule is to catch. Day 30 exists in both months.
         field(t, "InterestDateTo")->SetAsDate(PackDate(2030, 6 + station, 30));
         field(t, "Rate")->SetAsFloat(5);
       },
       "er nú þegar til",
       [&](TzvTable& t, int round) { return _BOff_(field(t, "Code")->AsString()) == Of("V", round); }},
      {"one item of one vendor twice", [](TzvDatabase* d) { return std::make_unique<_TTableAPVendorIn>(d); }, nullptr,
       [&](TzvTable& t, int round, int station) {
         field(t, "Vendor")->SetAsString(Of("L", round));
         field(t, "ItemCode")->SetAsString(station == 0 ? "vara" : "VARA");  // one item to the key
         field(t, "ItemDescription")->SetAsString("Vara " + std::to_string(station));
       },
       "Þegar er til færsla á tiltekinn lánadrottinn",
       [&](TzvTable& t, int round) { return _BOff_(field(t, "Vendor")->AsString()) == Of("L", round); }},
      {"one donor band of a type twice", [](TzvDatabase* d) { return std::make_unique<_TTableDoRFVBandRules>(d); },
       nullptr,
       [&](TzvTable& t, int round, int) {
         // The type is the round's own (7000, 7001), while the band 10 to 20 is the same
         // throughout. The station is not used: both rows are identical.
         field(t, "ValueType")->SetAsInteger(7000 + round);
         field(t, "ValueFrom")->SetAsInteger(10);
         field(t, "ValueTo")->SetAsInteger(20);
       },
       "Þegar er til færsla af tiltekinni týpu með sömu gildi",
       [&](TzvTable& t, int round) { return field(t, "ValueType")->AsInteger() == 7000 + round; }},
      {"one payroll task number twice", [](TzvDatabase* d) { return std::make_unique<_TTableCLSDim3>(d); }, nullptr,
       [&](TzvTable& t, int round, int) { field(t, "Number")->SetAsString(Of("T", round)); },
       "Þegar er til færsla með tilteknu númeri viðfangsefnis",
       [&](TzvTable& t, int round) { return _BOff_(field(t, "Number")->AsString()) == Of("T", round); }},
      {"one pension fund of an employee twice",
       [](TzvDatabase* d) { return std::make_unique<_TTablePrEmployeePensionFunds>(d); }, nullptr,
       [&](TzvTable& t, int round, int) {
         field(t, "Employee")->SetAsString(Of("E", round));
         field(t, "PensionFund")->SetAsString("1");
       },
       "Þegar er til færsla með sama lífeyrissjóð.",
       [&](TzvTable& t, int round) { return _BOff_(field(t, "Employee")->AsString()) == Of("E", round); }},
      {"one union of an employee twice",
       [](TzvDatabase* d) { return std::make_unique<_TTablePrEmployeeLabourUnions>(d); }, nullptr,
       [&](TzvTable& t, int round, int) {
         // The same employee numbers as in the pension fund case. The rows go into another table,
         // so neither case counts the other's.
         field(t, "Employee")->SetAsString(Of("E", round));
         field(t, "LabourUnion")->SetAsString("5");
       },
       "Þegar er til færsla með sama stéttarfélag.",
       [&](TzvTable& t, int round) { return _BOff_(field(t, "Employee")->AsString()) == Of("E", round); }},
      {"two rates of a receivables interest term to one date",
       [](TzvDatabase* d) { return std::make_unique<_TTableARInterestTermDate>(d); }, nullptr,
       [&](TzvTable& t, int round, int station) {
         field(t, "Code")->SetAsString(Of("W", round));
         // The reverse of the other interest term case: the periods start on 1 January and 1
         // February and share the end date, 31 December.
         field(t, "InterestDateFrom")->SetAsDate(PackDate(2030, 1 + station, 1));
         field(t, "InterestDateTo")->SetAsDate(PackDate(2030, 12, 31));
         field(t, "Rate")->SetAsFloat(5);
       },
       "Gildistími til",
       [&](TzvTable& t, int round) { return _BOff_(field(t, "Code")->AsString()) == Of("W", round); }},
      {"one EAN number given to two item receivers",
       [](TzvDatabase* d) { return std::make_unique<_TTableARItemReceiver>(d); }, nullptr,
       [&](TzvTable& t, int round, int station) {
         field(t, "Customer")->SetAsString("100");
         // Receivers "R0-0" and "R0-1" of one customer differ in number, leaving the EAN number as
         // the value they share.
         field(t, "Number")->SetAsString(Of("R", round) + "-" + std::to_string(station));
         field(t, "EANNumber")->SetAsString(Of("5690000000", round));
       },
       "sömu EAN kennitölu",
       [&](TzvTable& t, int round) { return _BOff_(field(t, "EANNumber")->AsString()) == Of("5690000000", round); }},
      {"one card number given to two item receivers",
       [](TzvDatabase* d) { return std::make_unique<_TTableARItemReceiver>(d); }, nullptr,
       [&](TzvTable& t, int round, int station) {
         field(t, "Customer")->SetAsString("100");
         // The stem "K" keeps these receivers apart from the "R" ones the EAN case leaves in the
         // same table.
         field(t, "Number")->SetAsString(Of("K", round) + "-" + std::to_string(station));
         field(t, "ElectronicCardNumber")->SetAsString(Of("KORT", round));
       },
       "sama rafræna kortanúmer",
       [&](TzvTable& t, int round) { return _BOff_(field(t, "ElectronicCardNumber")->AsString()) == Of("KORT", round); }},
      {"one value given twice to one attribute",
       [](TzvDatabase* d) { return std::make_unique<_TTableCRAttributeLine>(d); },
       [this](int round) {
         // The attribute both stations add a value to must be stored before they start, as each
         // looks it up by this code.
         _TTableCRAttributeHead heads(db_.get());
         heads.Open();
         heads.Insert();
         heads.Obj().Attribute->SetAsString(Of("A", round));
         heads.Obj().Description->SetAsString("Litur");
         heads.Post();
       },
       [&](TzvTable& t, int round, int) {
         // Looked up over the station's own connection, because the line refers to its head by
         // RecordId, which cannot be worked out from the round. A missing head throws, and the
         // station then answers 4 without reaching the write.
         _TTableCRAttributeHead heads(t.Database());
         heads.Open();
         heads.SetIndexNumber(1);
         if (!heads.Findkey({Variant(Of("A", round))})) throw Exception("no attribute");
         field(t, "HeadId")->SetAsInteger(heads.Obj().RecordId->AsInteger());
         field(t, "ValueString")->SetAsString(Of("Rauður", round));
       },
       "Þegar er til stak með þessu gildi.",
       [&](TzvTable& t, int round) { return _BOff_(field(t, "ValueString")->AsString()) == Of("Rauður", round); }},
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const Case& k = cases[c];
    SCOPED_TRACE(k.What);
    // Each case needs a folder of its own: the files the stations meet by have fixed names, so a
    // "stations.go" left in "case0/round0" would release the stations of another case at once if
    // they shared it.
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(c)), TwoUserRounds(),
        {.Prepare = k.Prepare,
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               // Connected inside the child process, under a different user for each station, so
               // the two writes come from separate connections.
               const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
               const std::unique_ptr<TzvTable> t = k.Make(db.get());
               t->Open();
               try {
                 t->Insert();
                 k.Fill(*t, round, station);
                 // As a user's screen does: the rules first, the other station not there yet.
                 t->Validate(nullptr);
               } catch (const std::exception& e) {
                 std::fprintf(stderr, "station %d before the write: %s\n", station, e.what());
                 // Neither 0 nor 1, so the round fails: a refusal before the meeting point means
                 // the row was wrong from the start and says nothing about two users.
                 return 4;
               }
               // Holds the station until the other has validated too. Without it the slower one
               // could meet the stored row already in Validate and answer 4, and the check made at
               // the write would go untested.
               together();
               try {
                 // Both rows have passed validation here, so the later station can be refused only
                 // by what Post itself finds.
                 t->Post();
               } catch (const Exception& e) {
                 return StationRefusal(*db, e, k.Words, station, round);
               }
               return 0;
             },
         .Check = [&](int round, int first, int second) {
           // Counted over this process's connection once both children have ended, so it sees what
           // is stored and not what a station believes it wrote.
           const std::unique_ptr<TzvTable> t = k.Make(db_.get());
           const int stored = CountStored(*t, [&](TzvTable& row) { return k.Counts(row, round); });
           // Answers 0 and 1 with one row stored hold; 0 and 0 with two rows stored mean the rule
           // let both through, and 1 and 1 with none that it refused both.
           return OneTakenOneRefused(first, second, stored, 1);
         }});
    // Also fails when every round held but the check of the whole installation found a fault,
    // since that takes one off Held: 1 of 2. Being an EXPECT, it lets the remaining cases run.
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing

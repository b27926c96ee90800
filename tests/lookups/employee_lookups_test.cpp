// The employee and time-clock lookups on an installation: national ids typed with hyphens and
// held by several employees, scan tags, stamps from today on, scheduled tasks, the time clock's
// switches, and the names of salespersons and purchasers.
#include "lookups/employee_lookups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

using zv::test::RaisedMessage;

// Runs the employee and time-clock lookups against rows the tests post themselves, checking the
// answer, the exact Icelandic sentence of a miss, and in places the row a lookup leaves current.
// AddRow and AddEmployee write through the database's shared tables, and Current reads those same
// tables back, so the order of calls matters: a later insert or lookup on a table moves its
// current row. RaisedMessage wraps the calls that are expected to raise and hands back their text
// for comparison.
class EmployeeLookups : public test::InstallationTest {
protected:
  // The employee register reads the national register of the country's folder.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // After Post the shared table still stands on the new row, which the scan tag and task tests use
  // to edit it or read its RecordId without a search.
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
  // A status of 0 counts as active in the duplicate checks below; 1 and 2 count as inactive or
  // quit. The national id is stored exactly as passed, so give it without hyphens.
  void AddEmployee(const char* number, const char* name, const char* ssn, int status = 0,
                   const char* shortName = "") {
    AddRow(IDTABLEGEEMPLOYEES, {{"Number", std::string(number)}, {"Name", std::string(name)},
                                {"SSNumber", std::string(ssn)}, {"Status", status},
                                {"ShortName", std::string(shortName)}});
  }
  // Reads the row the shared table happens to stand on and does no search, so call it straight
  // after the lookup whose position is being tested.
  std::string Current(int32_t tableId, const char* field) {
    return db_->SharedTable(tableId).FieldByNameZv(field)->AsString();
  }
};

// The stored id has ten digits and no hyphen. "120380-5039" still finds it, while the sentence of
// a miss quotes the typed "010101-0101" with its hyphen.
TEST_F(EmployeeLookups, ANationalIdIsSoughtWithoutHyphensAndShownAsTyped) {
  AddEmployee("1", "Anna", "1203805039");
  EXPECT_TRUE(GeEmployeeSSNExists(*db_, "120380-5039", false, false));
  EXPECT_TRUE(GeEmployeeBySSNumberExists(*db_, "1203805039", false));
  EXPECT_EQ(RaisedMessage([&] { GeEmployeeSSNExists(*db_, "010101-0101", true, false); }),
            "Starfsmaður kt: \"010101-0101\" er ekki til.");
}

// The last argument of GeEmployeeSSNExists asks for the duplicate check. Its outcome depends on
// how many holders of the id are active: two active ones raise, a single active one among several
// passes, and several with none active raise a different sentence.
TEST_F(EmployeeLookups, DuplicateNationalIdsByTheirStatus) {
  AddEmployee("1", "Anna", "1111111119");
  AddEmployee("2", "Anna önnur", "1111111119");
  // Raising on a miss is switched off here and the message still comes: the duplicate check raises
  // by itself.
  EXPECT_EQ(RaisedMessage([&] { GeEmployeeSSNExists(*db_, "111111-1119", false, true); }),
            "Það eru 2 virkir launþegar sem hafa kennitöluna 111111-1119.");
  EXPECT_TRUE(GeEmployeeSSNExists(*db_, "111111-1119", false, false));  // no duplicate check

  // One active among those who quit: the table stands on the active one.
  AddEmployee("3", "Björn hættur", "2222222229", 1);
  // The active Björn is placed between two who quit, so neither the first nor the last row of that
  // id would give the expected name.
  AddEmployee("4", "Björn", "2222222229");
  AddEmployee("5", "Björn hættur aftur", "2222222229", 1);
  // Three rows share this id, but just one has status 0, so the check passes and returns true.
  EXPECT_TRUE(GeEmployeeSSNExists(*db_, "222222-2229", false, true));
  EXPECT_EQ(Current(IDTABLEGEEMPLOYEES, "Name"), "Björn");

  // Statuses 1 and 2 are counted together, giving the 2 in the sentence about inactive or quit
  // employees.
  AddEmployee("6", "Sigga hætt", "3333333339", 1);
  AddEmployee("7", "Sigga hætt aftur", "3333333339", 2);
  EXPECT_EQ(RaisedMessage([&] { GeEmployeeSSNExists(*db_, "3333333339", false, true); }),
            "Það eru 2 launþegar (óvirkir/hættir) sem hafa kennitöluna 3333333339.");
}

TEST_F(EmployeeLookups, NamesScanTagsAndTheirMisses) {
  AddEmployee("10", "Kári Jónsson", "0101013399", 0, "Kár");
  // AddEmployee takes no scan tag, so it is added by editing the row just posted. This must come
  // before any lookup or further insert moves the employee table.
  db_->SharedTable(IDTABLEGEEMPLOYEES).Edit();
  db_->SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv("ScanTag")->SetAsString("77");
  db_->SharedTable(IDTABLEGEEMPLOYEES).Post();
  EXPECT_EQ(EmployeeName(*db_, "10"), "Kári Jónsson");
  EXPECT_EQ(EmployeeShortName(*db_, "10"), "Kár");
  EXPECT_EQ(EmployeeName(*db_, "11"), "");
  // Leading blanks are ignored in the search: "  77" finds the tag entered as "77". The sentence
  // below keeps the blanks as they were passed.
  EXPECT_TRUE(GeEmployeeScanTagExists(*db_, "  77", false));
  EXPECT_EQ(RaisedMessage([&] { GeEmployeeScanTagExists(*db_, "  78", true); }),
            "Skanna merking: \"  78\" er ekki til.");
  EXPECT_EQ(RaisedMessage([&] { GeEmployeeExists(*db_, "11", true); }), "Starfsmaður \"11\" er ekki til.");
}

TEST_F(EmployeeLookups, AStampCountsFromTodayOn) {
  // Dates are handled as day numbers, so today - 1 is yesterday and today + 3 lies three days
  // ahead. Taking the machine's date keeps the test valid on whatever day it runs.
  const double today = PervasiveDateToDate(MachineDate());
  // Employee 1 has a stamp, but yesterday's lies before the limit, so the lookup reports no
  // transaction and can raise as if there were none.
  AddRow(IDTABLEGETIMECLOCKTRANSACTIONS, {{"Employee", std::string("1")}, {"StampInDate", Variant::OfDate(today - 1)}});
  EXPECT_FALSE(GeTcHasTransaction(*db_, "1", false));
  EXPECT_EQ(RaisedMessage([&] { GeTcHasTransaction(*db_, "1", true); }),
            "Færsla fyrir starfsmann með númer: \"1\" er ekki til.");
  // Another employee's stamp of today is not his.
  AddRow(IDTABLEGETIMECLOCKTRANSACTIONS, {{"Employee", std::string("2")}, {"StampInDate", Variant::OfDate(today + 0.5)}});
  EXPECT_FALSE(GeTcHasTransaction(*db_, "1", false));
  EXPECT_TRUE(GeTcHasTransaction(*db_, "2", false));
  // A stamp in the future counts as well: the limit is a lower bound only.
  AddRow(IDTABLEGETIMECLOCKTRANSACTIONS, {{"Employee", std::string("1")}, {"StampInDate", Variant::OfDate(today + 3)}});
  EXPECT_TRUE(GeTcHasTransaction(*db_, "1", false));

  // Open stamps are kept in a table of their own. Employee 1 already has ordinary transactions at
  // this point, and they do not make an open one.
  EXPECT_FALSE(GeTcOpenTransactionExists(*db_, "1", false));
  AddRow(IDTABLEGEOPENTIMECLOCK, {{"Employee", std::string("1")}, {"StampInDate", Variant::OfDate(today)}});
  EXPECT_TRUE(GeTcOpenTransactionExists(*db_, "1", false));
}

TEST_F(EmployeeLookups, TasksByTypeAndRecordId) {
  AddRow(IDTABLEGETASKS, {{"TaskType", 16}, {"Description", std::string("Reikningar í tölvupósti")}});
  // The record id is not among the values given to AddRow, so it is read from the row just posted,
  // before another lookup moves the table.
  const int32_t id = db_->SharedTable(IDTABLEGETASKS).FieldByNameZv("RecordId")->AsInteger();
  EXPECT_EQ(GeTaskDescription(*db_, 16), "Reikningar í tölvupósti");
  EXPECT_EQ(GeTaskDescription(*db_, 19), "");
  EXPECT_TRUE(GeTaskExistsByRecId(*db_, id, false));
  // GeTaskExists searches by task type, GeTaskExistsByRecId by record id. Type 19 was not added,
  // so its description is empty and this call raises.
  EXPECT_EQ(RaisedMessage([&] { GeTaskExists(*db_, 19, true); }), "Verkefni \"19\" er ekki til.");
}

TEST_F(EmployeeLookups, ProjectsLocationsAndNotifications) {
  // The miss is tried before the link is added; afterwards the same employee number is found.
  EXPECT_EQ(RaisedMessage([&] { GeEmployeeDim2LinkExists(*db_, "1", true); }),
            "Starfsmaður-verkefni \"1\" er ekki til.");
  AddRow(IDTABLEGEEMPLOYEEDIM2LINK, {{"Employee", std::string("1")}, {"Dim2", std::string("P1")}});
  EXPECT_TRUE(GeEmployeeDim2LinkExists(*db_, "1", false));
  AddRow(IDTABLEGELOCATIONS, {{"Code", std::string("L1")}, {"Description", std::string("Lager")}});
  EXPECT_TRUE(GeLocationExists(*db_, "L1", false));
  EXPECT_EQ(RaisedMessage([&] { GeLocationExists(*db_, "L2", true); }), "Staðsetning \"L2\" er ekki til.");
  AddRow(IDTABLEGEUSERNOTIFCATION, {{"NotifyType", 3}, {"ShortDesc", std::string("Nýr reikningur")}});
  EXPECT_EQ(GeUserNotificationDescription(*db_, 3), "Nýr reikningur");
  EXPECT_EQ(GeUserNotificationDescription(*db_, 4), "");
  AddRow(IDTABLEGEUSERNOTIFYSUBSCRIBE, {{"NotifyRecId", 9}, {"LinkType", 1}, {"LinkRecId", 5}});
  // Notification, link type and link record must match together. Changing just the last from 5 to
  // 6 turns the hit into a miss.
  EXPECT_TRUE(GeUserNotifySubscribeExists(*db_, 9, 1, 5));
  EXPECT_FALSE(GeUserNotifySubscribeExists(*db_, 9, 1, 6));
}

// Value 3 is in the cases to show that the switches do not simply test for a number other than
// zero: 1 and 2 turn them on, 0 and 3 leave them off.
TEST_F(EmployeeLookups, TheTimeClockSwitchesAreOnForOneAndTwo) {
  struct Case {
    int32_t value;
    bool on;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}}) {
    // The four settings get the same value in each round, so the four switches are expected to
    // agree.
    for (int32_t number : {17688, 17689, 17697, 17698}) db_->SetGeCtrlNumber(number, c.value);
    EXPECT_EQ(TimeClockUseDim1(*db_), c.on) << c.value;
    EXPECT_EQ(TimeClockUseDim2(*db_), c.on) << c.value;
    EXPECT_EQ(TimeClockUseProject(*db_), c.on) << c.value;
    EXPECT_EQ(TimeClockUseProjectPhaeses(*db_), c.on) << c.value;
  }
}

// The names come from the fields meant for sales orders and purchase orders. No other name field
// is filled in here, so a lookup reading a different one would fail.
TEST_F(EmployeeLookups, SalespersonsAndPurchasersShowTheirDocumentNames) {
  AddRow(IDTABLEGESALESPERSONS, {{"Number", std::string("S1")}, {"NameOnSalesOrders", std::string("Guðrún")}});
  AddRow(IDTABLEGEPURCHASEPERSONS, {{"Number", std::string("K1")}, {"NameOnPurchaseOrders", std::string("Sigríður")}});
  EXPECT_EQ(SalesPersonName(*db_, "S1"), "Guðrún");
  EXPECT_EQ(PurchasePersonName(*db_, "K1"), "Sigríður");
  EXPECT_EQ(SalesPersonName(*db_, "S2"), "");
  EXPECT_EQ(RaisedMessage([&] { SalesPersonExists(*db_, "S2", true); }), "Sölumaður \"S2\" er ekki til.");
  EXPECT_EQ(RaisedMessage([&] { PurchasePersonExists(*db_, "K2", true); }), "Innkaupastjóri \"K2\" er ekki til.");
}

}  // namespace
}  // namespace zv

// An employee's own payroll rows: absences (their rules in order, caption and colour), the monthly
// estimates by month number, subtractions named by their group, and deductions (what choosing
// the employee and code fills in, and their rules).
#include "tables/pr/pr_absences.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/text_helpers.h"
#include "foundation/packed_dates.h"
#include "foundation/utf8.h"
#include "tables/ge/employee.h"
#include "tables/pr/pr_bank_records.h"
#include "tests/tables/pr/pr_fixture.h"

namespace zv::testing {
namespace {

class EmployeeRows : public PayrollTest {
protected:
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [field, value] : values) t.FieldByNameZv(field)->SetAsVariant(value);
    t.Post();
  }
  template <class T, class Fill>
  std::string Message(Fill fill) {
    return PostRow<T>(*db_, fill);
  }
};

TEST_F(EmployeeRows, AbsenceRulesStopWhereTheyShould) {
  AddEmployee("21");
  AddRow(IDTABLEGECALENDARTYPES, {{"CalendarType", Variant("VEIK")}, {"ColorCode", Variant(255)}});
  const uint32_t may1 = PackDate(2026, 5, 1), may3 = PackDate(2026, 5, 3);
  struct Case {
    const char* Employee;
    const char* Type;
    bool TimeClock;
    uint32_t From, To;
    const char* Message;     // "" is stored
    const char* NotThere;    // a later rule's message that must not show
  };
  const Case cases[] = {
      {"21", "VEIK", false, may1, may3, "", ""},
      {" ", "", false, 0, 0, "Nauðsynlegt að fylla út", "Dagsetning"},
      {"21", " ", false, 0, 0, "Nauðsynlegt að fylla út", "Dagsetning"},
      {"21", "", true, may1, may3, "", ""},
      {"21", "VEIK", false, 0, may3, "Nauðsynlegt að fylla út", ""},
      {"21", "VEIK", false, may1, 0, "Nauðsynlegt að fylla út", ""},
      {"21", "VEIK", false, may3, may1, "Dagsetning frá verður að vera á undan dagsetningu til", ""},
  };
  for (const Case& c : cases) {
    const std::string message = Message<_TTablePrEmployeeAbsence>([&](PrEmployeeAbsenceObject& o) {
      EXPECT_EQ(o.Options->AsInteger(), kPrNewAbsenceOptions);
      o.Employee->SetAsString(c.Employee);
      o.CalendarType->SetAsString(c.Type);
      o.TimeClockEvent->SetAsBoolean(c.TimeClock);
      o.DateFrom->SetAsDate(c.From);
      o.DateTo->SetAsDate(c.To);
    });
    const std::string what = std::string("[") + c.Employee + "/" + c.Type + "] " + message;
    if (*c.Message == 0) {
      EXPECT_EQ(message, "") << what;
      continue;
    }
    EXPECT_TRUE(Contains(message, c.Message)) << what;
    if (*c.NotThere != 0) EXPECT_FALSE(Contains(message, c.NotThere)) << what;
  }
  // The caption is never empty: the name and " -" without a description (a text field drops its
  // trailing blank); the colour is the type's.
  _TTablePrEmployeeAbsence absences(db_.get());
  absences.Open();
  absences.First();
  EXPECT_EQ(absences.FieldByNameZv("EmployeeName")->AsString(), "Starfsmaður 21");
  EXPECT_EQ(absences.FieldByNameZv("Caption")->AsString(), "Starfsmaður 21 -");
  EXPECT_EQ(absences.FieldByNameZv("LabelColor")->AsInteger(), 255);
  // The caption is a label kept cut at a letter: a long description shows its first letters.
  absences.Edit();
  absences.Obj().Description->SetAsString("Stimplaði sig út vegna læknisheimsóknar");
  absences.Post();
  absences.First();
  const std::string caption = absences.FieldByNameZv("Caption")->AsString();
  EXPECT_EQ(caption.rfind("Starfsmaður 21 - Stimplaði sig út vegna", 0), 0u) << caption;
  EXPECT_LE(Utf8Length(caption), 40u) << caption;
}

TEST_F(EmployeeRows, MonthlyEstimatesAndSubtractionGroups) {
  _TTablePrEstimatedSalaries estimates(db_.get());
  estimates.Open();
  EXPECT_EQ(&estimates.GetMonthField(1), estimates.Obj().JanuaryIncomeTaxBase);
  EXPECT_EQ(&estimates.GetMonthField(6), estimates.Obj().JuneIncomeTaxBase);
  EXPECT_EQ(&estimates.GetMonthField(12), estimates.Obj().DesemberIncomeTaxBase);
  for (int32_t month : {0, 13, -1}) {
    try {
      estimates.GetMonthField(month);
      ADD_FAILURE() << month;
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 10013) << month;
    }
  }

  AddRow(IDTABLEGEGROUPS, {{"GroupType", Variant(kGroupKindPrEmployeeSubtraction)}, {"Group", Variant("S1")},
                           {"Description", Variant("Dagpeningar")}});
  AddRow(IDTABLEGEGROUPS, {{"GroupType", Variant(17)}, {"Group", Variant("S2")}, {"Description", Variant("Kostnaður")}});
  _TTablePrEmployeeSubtraction subtractions(db_.get());
  subtractions.Open();
  for (const char* group : {"S1", "S2"}) {
    subtractions.Insert();
    subtractions.Obj().Employee->SetAsString("21");
    subtractions.Obj().Group->SetAsString(group);
    subtractions.Post();
  }
  subtractions.First();
  EXPECT_EQ(subtractions.FieldByNameZv("GroupDescription")->AsString(), "Dagpeningar");
  subtractions.Next();
  EXPECT_EQ(subtractions.FieldByNameZv("GroupDescription")->AsString(), "");  // a group of another kind
}

TEST_F(EmployeeRows, ADeductionTakesTheEmployeesAccountAndKeepsItsRules) {
  AddGeneralCode("810", "Meðlag");
  AddRow(IDTABLEBANKS, {{"Code", Variant("0999")}});
  for (const bool second : {false, true}) {
    _TTableGeEmpl e(db_.get());
    e.Open();
    e.Insert();
    GeEmployeeObject& o = e.Obj();
    o.Number->SetAsString(second ? "32" : "31");
    o.Name->SetAsString(second ? "Sjómaður" : "Landmaður");
    o.SSNumber->SetAsString("0101302989");
    o.BankCode->SetAsString("0111");
    o.BankAccGroup->SetAsString("26");
    o.BankAccount->SetAsString("111111");
    o.UseBank2ForFishingPrepay->SetAsBoolean(second);
    o.Bank2Code->SetAsString("0999");
    o.Bank2AccGroup->SetAsString("05");
    o.Bank2Account->SetAsString("222222");
    o.Bank2AccOwnerSSnumer->SetAsString("1203894569");
    e.Post();
  }
  _TTablePrDeduction deductions(db_.get());
  deductions.Open();
  PRDeductionObject& d = deductions.Obj();
  deductions.Insert();
  d.Employee->SetAsString("31");
  EXPECT_EQ(d.EmployeeName->AsString(), "Landmaður");
  EXPECT_EQ(d.BankCode->AsString(), "0111");
  EXPECT_EQ(d.BankAccount->AsString(), "111111");
  EXPECT_EQ(d.SSNumber->AsString(), "0101302989");  // no owner given: his own number
  d.Employee->SetAsString("32");
  EXPECT_EQ(d.BankCode->AsString(), "0999");
  EXPECT_EQ(d.BankAccGroup->AsString(), "05");
  EXPECT_EQ(d.BankAccount->AsString(), "222222");
  EXPECT_EQ(d.SSNumber->AsString(), "1203894569");
  EXPECT_EQ(d.Reference->AsString(), "0101302989");
  d.Employee->SetAsString("99");  // unknown: nothing changes
  EXPECT_EQ(d.BankAccount->AsString(), "222222");
  d.PaymentCode->SetAsString("810");
  EXPECT_EQ(d.PaymentCodeDescription->AsString(), "Meðlag");
  deductions.Cancel();

  const uint32_t today = MachineDate();
  struct Case {
    const char* Employee;
    const char* Code;
    uint32_t Date;
    double Amount;
    const char* Message;  // "" is stored
  };
  const Case cases[] = {
      {"32", "810", today, 1000, ""},
      {"", "810", today, 1000, "Nauðsynlegt að fylla út launþega"},
      {"99", "810", today, 1000, "Launþeginn 99 er ekki til"},
      {"32", "", today, 1000, "Nauðsynlegt að fylla út launalið"},
      {"32", "811", today, 1000, "Launaliðurinn 811 er ekki til"},
      {"32", "810", 0, 1000, "Nauðsynlegt að fylla út dagsetningu"},
      {"32", "810", DecDay(today, 1), 1000, "er í fortíðinni"},
      {"32", "810", today, 0, "Upphæð er ekki lögleg"},
      {"32", "810", today, -5, "Upphæð er ekki lögleg"},
      {"31", "810", today, 1000, "Bankinn 0111 er ekki til"},
  };
  for (const Case& c : cases) {
    const std::string message = Message<_TTablePrDeduction>([&](PRDeductionObject& o) {
      o.Employee->SetAsString(c.Employee);
      o.PaymentCode->SetAsString(c.Code);
      o.Date->SetAsDate(c.Date);
      o.Amount->SetAsFloat(c.Amount);
    });
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Employee << " " << c.Amount;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Employee << " " << c.Amount << ": " << message;
  }
  // A number that is no number never reaches "above 0": set from code or typed beyond a number's
  // range, it is refused at the field, which keeps what it held.
  const std::function<void(TzvField&)> noNumbers[] = {
      [](TzvField& f) { f.SetAsFloat(std::numeric_limits<double>::quiet_NaN()); },
      [](TzvField& f) { f.SetAsFloat(std::numeric_limits<double>::infinity()); },
      [](TzvField& f) { f.SetAsString("1e400"); },
  };
  deductions.Insert();
  d.Amount->SetAsFloat(1000);
  for (const auto& write : noNumbers) {
    try {
      write(*d.Amount);
      ADD_FAILURE() << "taken";
    } catch (const EzvDatabaseError& e) {
      // Named by the field: in the system's words, or the parser's own for a text that is no number.
      EXPECT_TRUE(Contains(e.Message, "Amount")) << e.Message;
    }
    EXPECT_EQ(d.Amount->AsFloat(), 1000);
  }
  deductions.Cancel();
  // A deduction stored yesterday is refused when it is edited today.
  deductions.First();
  deductions.Edit();
  d.Date->SetAsDate(DecDay(today, 1));
  EXPECT_THROW(deductions.Validate(nullptr), EzvDatabaseError);
  deductions.Cancel();
  // The open deductions of an employee: empty year and run 0 on the pay-run key.
  deductions.SetIndexNumber(kPrDeductionByEmployeePayRun);
  EXPECT_TRUE(deductions.Findkey({Variant("32"), Variant(""), Variant(0)}));
}


// An employee deleted takes his absences, estimates and leave-hours adjustments, and only his:
// those of employees whose numbers begin or end as his stay.
TEST_F(EmployeeRows, AnEmployeesDeleteTakesOnlyHisOwnRows) {
  for (const char* number : {"7", "70", "17"}) {
    AddEmployee(number);
    AddRow(IDTABLEPREMPLOYEEABSENCE, {{"Employee", Variant(number)}, {"TimeClockEvent", Variant(true)},
                                      {"DateFrom", Variant(int32_t(PackDate(2026, 5, 1)))},
                                      {"DateTo", Variant(int32_t(PackDate(2026, 5, 2)))}});
    AddRow(IDTABLEPRESTIMATEDSALARIES, {{"Employee", Variant(number)}, {"Year", Variant("2026")}});
    AddRow(IDTABLEPRLEAVEHOURSADJUSTMENT, {{"Employee", Variant(number)}, {"Year", Variant("2026")}});
  }
  _TTableGeEmpl employees(db_.get());
  employees.Open();
  employees.SetIndexNumber(1);
  ASSERT_TRUE(employees.Findkey({Variant("7")}));
  employees.Delete();
  for (int32_t table : {IDTABLEPREMPLOYEEABSENCE, IDTABLEPRESTIMATEDSALARIES, IDTABLEPRLEAVEHOURSADJUSTMENT}) {
    TzvTable& t = db_->SharedTable(table);
    t.SetIndexNumber(1);
    std::vector<std::string> left;
    for (t.First(); !t.Eof(); t.Next()) left.push_back(BOff(t.FieldByNameZv("Employee")->AsString()));
    EXPECT_EQ(left.size(), 2u) << table;
    for (const std::string& e : left) EXPECT_NE(e, "7") << table;
  }
}

}  // namespace
}  // namespace zv::testing

// The payroll tables' tests: a connected facade on company VH with small helpers that write the
// records the rules look up (employees, general payment codes, payroll years, pay tables).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/packed_dates.h"
#include "tables/ge/employee.h"
#include "tables/pr/pr_pay_tables.h"
#include "tables/pr/pr_payment_codes.h"
#include "tables/pr/pr_tax_cards.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {

class PayrollTest : public GeTableTest {
protected:
  void AddEmployee(const std::string& number, const std::string& payTable = "") {
    _TTableGeEmpl e(db_.get());
    e.Open();
    e.Insert();
    e.Obj().Number->SetAsString(number);
    e.Obj().Name->SetAsString("Starfsmaður " + number);
    e.Obj().SalaryCode->SetAsString(payTable);
    e.Post();
  }
  // Written straight: the codes from 100 up are the system's own and not entered by hand.
  void AddGeneralCode(const std::string& code, const std::string& description) {
    _TTablePrGeneralPaymentCode t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Code->SetAsString(code);
    t.Obj().Description->SetAsString(description);
    t.Post();
  }
  void AddYear(const std::string& year) {
    _TTablePrYear t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Year->SetAsString(year);
    t.Obj().Tryggingagjaldsprosenta->SetAsFloat(6.35);
    t.Post();
  }
  // A pay-table version with its lines (code, rate); its record id.
  int32_t AddPayTable(const std::string& number, uint32_t fromDate,
                      const std::vector<std::pair<std::string, double>>& lines) {
    _TTablePrPayTableHead head(db_.get());
    _TTablePrPayTableLine line(db_.get());
    head.Open();
    line.Open();
    line.ActiveMaster(&head);
    head.Insert();
    head.Obj().Number->SetAsString(number);
    head.Obj().Description->SetAsString("Launatafla " + number);
    head.Obj().FromDate->SetAsDate(fromDate);
    head.Post();
    for (const auto& [code, rate] : lines) {
      line.Insert();
      line.Obj().GeneralPaymentCode->SetAsString(code);
      line.Obj().UnitRate->SetAsFloat(rate);
      line.Post();
    }
    line.ActiveMaster(nullptr);
    return head.Obj().RecordId->AsInteger();
  }
  void AddWorkPeriod(const std::string& employee, uint32_t from, double hours, double ratio = 100) {
    _TTablePrEmployeeWorkPeriod t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Employee->SetAsString(employee);
    t.Obj().DateFrom->SetAsDate(from);
    t.Obj().WorkHours->SetAsFloat(hours);
    t.Obj().JobRatio->SetAsFloat(ratio);
    t.Post();
  }
  // Rows of a file, through a plain table on its layout.
  int Count(const TzvTableLayout& layout) {
    TzvTable t(db_.get());
    t.UseLayout(layout);
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

}  // namespace zv::testing

// A small project world for the journal line's post, rates and validation: warehouse BG1 with a
// stock item VARA (cost 150) and a service item THJ, rate items, employees 7 and 8 with their own
// rate codes, phases P1 and P2, task T1, job V1 and helpers that write journals and their lines.
#pragma once

#include <functional>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/employee.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/stock_services.h"
#include "tables/in/warehouses.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/pj/pj_phases.h"
#include "tests/tables/pj/pj_fixture.h"

namespace zv::testing {

inline const uint32_t kJournalDay = PackDayMounthYear(15, 3, 2026);

class PjJournalWorld : public PjTablesTest {
protected:
  // The currency register lies in the country's COMMON folder.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    PjTablesTest::SetUp();
    db_->SetGeCtrlNumber(19, 1);  // phases
    db_->SetGeCtrlNumber(20, 1);  // tasks
    Currency(LocalCurrency(*db_), 0);
    _TTableInWarehouse w(db_.get());
    w.Open();
    w.Insert();
    w.Obj().Code->SetAsString("BG1");
    w.Post();
    Item("VARA", 0, 200, 150);
    Item("THJ", 1, 50, 0);
    for (const char* rate : {"R-JEP", "R-JP", "R-JE", "R-J", "T-DV", "P-DV", "E-DV", "E-YV", "T-AKT", "P-DP", "E-AK"})
      Item(rate, 1, 100, 40);
    _TTableInItemWarehouse rows(db_.get());
    rows.Open();
    rows.SetIndexNumber(1);
    if (!rows.Findkey({Variant("VARA"), Variant("BG1"), Variant(""), Variant(""), Variant(""), Variant("")})) {
      rows.Insert();
      rows.Obj().ItemCode->SetAsString("VARA");
      rows.Obj().Warehouse->SetAsString("BG1");
      rows.Post();
    }
    Employee("7", "E-DV");
    Employee("8", "");
    _TTablePjPhases phases(db_.get());
    phases.Open();
    for (const char* id : {"P1", "P2"}) {
      phases.Insert();
      phases.Obj().PhaseId->SetAsString(id);
      phases.Obj().ItemCodeForDayTime->SetAsString(std::string(id) == "P1" ? "P-DV" : "");
      phases.Obj().ItemCodeForDayPay->SetAsString("P-DP");
      phases.Post();
    }
    _TTablePjTasks tasks(db_.get());
    tasks.Open();
    tasks.Insert();
    tasks.Obj().TaskId->SetAsString("T1");
    tasks.Obj().ItemCodeForDayTime->SetAsString("T-DV");
    tasks.Obj().ItemCodeForOffRoadKm->SetAsString("T-AKT");
    tasks.Post();
    Job("V1", "");
  }
  void Item(const std::string& code, int32_t itemClass, double price, double cost) {
    _TTableINItems t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().ItemCode->SetAsString(code);
    t.Obj().Description->SetAsString("Vara " + code);
    t.Obj().ItemClass->SetAsInteger(itemClass);
    t.Obj().UnitPrice1->SetAsFloat(price);
    t.Obj().UnitPrice2->SetAsFloat(price - 10);
    t.Obj().UnitPrice3->SetAsFloat(price - 20);
    t.Obj().CostPrice->SetAsFloat(cost);
    t.Post();
  }
  void Employee(const std::string& number, const std::string& dayRate) {
    _TTableGeEmpl e(db_.get());
    e.Open();
    e.Insert();
    e.Obj().Number->SetAsString(number);
    e.Obj().Name->SetAsString("Starfsmaður " + number);
    e.Obj().ItemCodeForDayTime->SetAsString(dayRate);
    e.Obj().ItemCodeForOverTime->SetAsString(dayRate.empty() ? "" : "E-YV");
    e.Obj().ItemCodeForDriveKm->SetAsString("E-AK");
    e.Post();
  }
  void Job(const std::string& number, const std::string& customer, int32_t status = 1) {
    _TTablePJJob t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString("Verk " + number);
    t.Obj().CustomerToBill->SetAsString(customer);
    t.Obj().JobStatus->SetAsInteger(status);
    t.Post();
  }
  void Currency(const std::string& code, double rate) {
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString(code);
    h.Obj().NumberOfDecimals->SetAsInteger(2);
    h.Post();
    if (rate == 0) return;
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
    l.Insert();
    CurLineObject& o = l.Obj();
    o.CurrencyDate->SetAsDate(PackDayMounthYear(1, 1, 2020));
    for (TzvField* f : {o.RateSell, o.RateBuy, o.RateCust, o.RateAverage}) f->SetAsFloat(rate);
    l.Post();
    db_->ClearStoreValue();
  }
  // A journal head of the kind (0 time, 1 cost) for employee 7 over March 2026, with the line linked.
  void OpenJournal(_TTablePjJournalHead& head, _TTablePjJournalLine& line, int32_t code) {
    head.Open();
    line.Open();
    head.Insert();
    head.Obj().JournalCode->SetAsInteger(code);
    head.Obj().EmployeeNumber->SetAsString("7");
    head.Obj().JournalDateFrom->SetAsDate(PackDayMounthYear(1, 3, 2026));
    head.Obj().JournalDateTo->SetAsDate(PackDayMounthYear(31, 3, 2026));
    head.Post();
    head.ActiveDetail(&line);
  }
  // A new line on job V1 of the journal's employee, dated within the journal, filled further.
  void NewLine(_TTablePjJournalLine& line, const std::function<void(PjJournalLineObject&)>& fill) {
    line.Insert();
    line.Obj().JobNumber->SetAsString("V1");
    line.Obj().JournalDate->SetAsDate(kJournalDay);
    line.Obj().Text->SetAsString("Vinna");
    if (fill) fill(line.Obj());
  }
  double OnHand(const std::string& item) { return InVentOnHand(*db_, item, "BG1").InventOnHand; }
  // The stock rows of project lines (origin 8): count and the sum of their quantities.
  std::pair<int, double> ProjectStockRows() {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    t.SetRange({Variant(8)}, {Variant(8)});
    int n = 0;
    double sum = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      ++n;
      sum += t.Obj().Quantity->AsFloat();
    }
    return {n, sum};
  }
};

}  // namespace zv::testing

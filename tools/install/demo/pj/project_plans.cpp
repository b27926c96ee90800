// Writes through the tables: the stock line's post moves the item's stock, the journal head keeps
// its totals and the schedule's lines take their head's booking period.
#include "tools/install/demo/pj/project_plans.h"

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/stock_lookups.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/in/stock_services.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_gl_journal.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/pj/pj_plans.h"
#include "tools/install/demo/pj/projects.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Adds plans and bookings on top of the jobs, employees, rate codes and journals that
// FillProjectsCompany writes, so that step has to run first. FillProjectPlansCompany does the work
// block by block: single rows go through PlansWrite, while heads with lines open both tables and
// tie them with ActiveDetail. Two results are carried between tables: the quotation job's record
// id goes into its invoice rows, and the ledger journal's record id and sums go into its batch
// rows. Amounts and quantities partly come from context.Draw.
template <class T, class Fill>
int32_t PlansWrite(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
  // The table still stands on the posted row, so its id can be read here; the quotation job needs
  // it, the other callers drop it.
  return t.Obj().RecordId->AsInteger();
}

// The first stock item kept in the warehouse; empty when there is none.
std::string StockItemIn(TzvDefaultDatabase& db, const std::string& warehouse) {
  // "First" means first in the order of index 1, not the order in which items were entered.
  _TTableINItems items(&db);
  items.Open();
  items.SetIndexNumber(1);
  for (items.First(); !items.Eof(); items.Next()) {
    const std::string code = items.Obj().ItemCode->AsString();
    // Class 0 leaves out the rate items, which the projects step writes as class 1. The warehouse
    // lookup comes last, so it runs just for active stock items.
    if (items.Obj().ItemClass->AsInteger() == 0 && !items.Obj().Inactive->AsBoolean() &&
        ItemExistsInWarehouse(db, code, warehouse))
      return code;
  }
  return {};
}

// Adds one line to a journal that already exists and creates no head of its own. It leaves quietly
// when no stock item or no cost journal is found, and the rest of the step goes on.
void StockLineInCostJournal(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const std::string warehouse = GetDefaultWareHouse(db);
  const std::string item = StockItemIn(db, warehouse);
  if (item.empty()) return;
  _TTablePjJournalHead head(&db);
  _TTablePjJournalLine lines(&db);
  head.Open();
  lines.Open();
  // The empty loop stops on the first head with journal code 1, the code FillProjectsJournals
  // gives its cost journal. The Eof test comes first, so no field is read past the last head.
  for (head.First(); !head.Eof() && head.Obj().JournalCode->AsInteger() != 1; head.Next()) {
  }
  if (head.Eof()) return;
  // Must wait until the search has stopped: the new line belongs to the head the table stands on,
  // and nothing below sets a head id.
  head.ActiveDetail(&lines);
  lines.Insert();
  lines.Obj().JournalDate->SetAsDate(PackDayMounthYear(3, 3, 2026));
  lines.Obj().JobNumber->SetAsString(kDemoJob);
  lines.Obj().ItemNumber->SetAsString(item);
  lines.Obj().Warehouse->SetAsString(warehouse);
  // Adding 1 keeps the quantity above zero when the draw is zero.
  lines.Obj().QuantityItem->SetAsFloat(1 + context.Draw(4));
  lines.Post();
  // lines is declared after head and so is destroyed before it; detaching leaves head no pointer
  // to a table that is gone.
  head.ActiveDetail(nullptr);
}

}  // namespace

void FillProjectPlansCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  // Rate codes of the second job: for an employee and phase, for the phase, for an employee.
  const struct {
    // An empty employee or phase is written as an empty field, which is what sets the three levels
    // apart. The phase, the rate items and employee "2" come from the projects step.
    const char *Employee, *Phase, *Rate, *Description;
  } rates[] = {
      {kDemoJobEmployee, "UPPSL", "YV", "Uppsláttur verkstjóra"},
      {"", "UPPSL", "DV", "Uppsláttur"},
      {"2", "", "DV", "Starfsmaður 2 á verkinu"},
  };
  for (const auto& r : rates)
    PlansWrite<_TTablePjTaxCodes>(db, [&](PjTaxCodesObject& o) {
      o.JobNumber->SetAsString(kDemoJob2);
      o.Employee->SetAsString(r.Employee);
      o.PhaseId->SetAsString(r.Phase);
      o.ItemCodeForDayTime->SetAsString(r.Rate);
      o.Description->SetAsString(r.Description);
    });

  StockLineInCostJournal(context);

  {
    _TTablePjEstimate estimates(&db);
    estimates.Open();
    for (const char* employee : {kDemoJobEmployee, "2"}) {
      estimates.Insert();
      estimates.fJobNumber->SetAsString(kDemoJob2);
      estimates.fEmployee->SetAsString(employee);
      estimates.fPeriodFrom->SetAsDate(PackDayMounthYear(1, 4, 2026));
      estimates.fPeriodTo->SetAsDate(PackDayMounthYear(30, 6, 2026));
      // A draw of 3 gives 80 + 10 * 3 = 110; the two employees draw separately.
      estimates.fEstimated->SetAsFloat(80 + 10 * context.Draw(8));
      estimates.Post();
    }
  }

  // Posted before its invoice plan, because the plan's rows refer to the job by record id and not
  // by its number.
  const int32_t quotationJob = PlansWrite<_TTablePJJob>(db, [](PJJobObject& o) {
    o.Number->SetAsString(kDemoQuotationJob);
    o.Name->SetAsString("Klæðning fjölbýlishúss");
    o.JobType->SetAsInteger(2);
  });
  {
    _TTablePjJobQuotation invoices(&db);
    invoices.Open();
    const struct {
      int Day, Month;
      double Percent;
      // The shares must add up to 100 for the planned invoices to cover the whole price.
      const char* Text;
    } plan[] = {{1, 5, 40, "Fyrsti hluti klæðningar"}, {1, 7, 60, "Verklok"}};
    // Drawn once, outside the loop, so that both invoices share one price. A draw of 4 gives
    // 2,800,000, split into 1,120,000 at 40 percent and 1,680,000 at 60 percent.
    const double price = 2400000 + 100000 * context.Draw(10);
    for (const auto& p : plan) {
      invoices.Insert();
      PjJobQuotationObject& o = invoices.Obj();
      o.JobNumberRecordId->SetAsInteger(quotationJob);
      o.InvoiceDate->SetAsDate(PackDayMounthYear(p.Day, p.Month, 2026));
      o.InvoicePercentAmount->SetAsFloat(p.Percent);
      o.InvoiceAmount->SetAsFloat(price * p.Percent / 100);
      o.InvoiceText->SetAsString(p.Text);
      o.InvoiceItemCode->SetAsString("DV");
      o.CurrencyCode->SetAsString(LocalCurrency(db));
      invoices.Validate(nullptr);
      invoices.Post();
    }
  }

  // The first job's transactions booked to the ledger: a line each and a batch row per type.
  {
    _TTablePjGJournalHead head(&db);
    _TTablePjGJournalLine lines(&db);
    head.Open();
    lines.Open();
    head.Insert();
    head.Obj().Description->SetAsString("Fjárhagsbókun verka í mars");
    head.Obj().CreatedDate->SetAsDate(PackDayMounthYear(31, 3, 2026));
    head.Obj().Voucher->SetAsString("VB-1");
    head.Post();
    // Read after the post and kept, since the batch rows are written later through tables of their
    // own and need the head's id.
    const int32_t headId = head.Obj().RecordId->AsInteger();
    head.ActiveDetail(&lines);
    _TTablePJTrans trans(&db);
    trans.Open();
    // Indexed by posting type less one: type 1 adds up in sums[0] and type 2 in sums[1].
    double sums[2] = {0, 0};  // sold, cost
    for (trans.First(); !trans.Eof(); trans.Next()) {
      // The table holds transactions of any job, so those of other jobs are passed over here.
      if (trans.Obj().JobNumber->AsString() != kDemoJob) continue;
      for (int32_t type : {1, 2}) {
        lines.Insert();
        // The line carries the transaction's record id, so the two lines of a pair point back to
        // the same transaction. Three transactions give six lines.
        lines.Obj().RecordId->SetAsInteger(trans.Obj().RecordId->AsInteger());
        lines.Obj().GlPostingType->SetAsInteger(type);
        lines.Obj().JournalDate->SetAsDate(trans.Obj().JournalDate->AsDate());
        lines.Obj().Jobnumber->SetAsString(kDemoJob);
        lines.Obj().EmployeeNumber->SetAsString(trans.Obj().EmployeeNumber->AsString());
        lines.Post();
      }
      // Added outside the type loop, so a transaction counts once in each sum although it has two
      // lines.
      sums[0] += trans.Obj().TotalAmount->AsFloat();
      sums[1] += trans.Obj().TotalCost->AsFloat();
    }
    head.ActiveDetail(nullptr);
    for (int32_t type : {1, 2})
      PlansWrite<_TTablePJBatch>(db, [&](PJBatchObject& o) {
        o.HeadId->SetAsInteger(headId);
        o.Jobnumber->SetAsString(kDemoJob);
        o.GlPostingType->SetAsInteger(type);
        o.LedgerCode->SetAsString("ALM");
        o.Description->SetAsString(type == 1 ? "Seld vinna" : "Kostnaður");
        // Gross and net get the same sum; no tax is split off.
        o.BruttoAmount->SetAsFloat(sums[type - 1]);
        o.NetAmount->SetAsFloat(sums[type - 1]);
      });
  }

  // A week's resource schedule of two booking lines.
  {
    _TTablePJResourceScheduleHead head(&db);
    _TTablePJResourceScheduleLine lines(&db);
    head.Open();
    lines.Open();
    head.Insert();
    head.Obj().PeriodGroupID->SetAsString("VIKA");
    head.Obj().Description->SetAsString("Vinnuvika verkstæðis");
    // 6 April 2026 is a Monday and 10 April the Friday after it, so the schedule spans one working
    // week.
    head.Obj().ValidDateFrom->SetAsDate(PackDayMounthYear(6, 4, 2026));
    head.Obj().ValidDateTo->SetAsDate(PackDayMounthYear(10, 4, 2026));
    head.Obj().MaxBookingAmount->SetAsFloat(10);
    head.Obj().Worker->SetAsString(kDemoJobEmployee);
    head.Post();
    head.ActiveDetail(&lines);
    for (int i = 0; i < 2; ++i) {
      lines.Insert();
      // Just the amount is set here; the period comes from the head, which therefore has to be
      // posted and attached first.
      lines.Obj().BookingAmount->SetAsFloat(2 + context.Draw(4));
      lines.Post();
    }
    head.ActiveDetail(nullptr);
  }
}

}  // namespace zv

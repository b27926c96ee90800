// Writes through the tables, so that the journal heads' totals, the jobs' beginnings and the
// transactions' amounts agree with their lines.
#include "tools/install/demo/pj/projects.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/employee_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ge/employee.h"
#include "tables/in/in_items.h"
#include "tables/in/item_layouts.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_groups.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_job_services.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/pj/pj_ledger_codes.h"
#include "tables/pj/pj_phases.h"
#include "tools/install/demo_steps.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// Builds the projects demo from the bottom up: rate items and codes, employee rates, jobs,
// journals and finally transactions. The records refer to each other by code, such as "DV" for day
// work, "VIÐH" for the job group and "ALM" for the ledger code, so a code changed in one function
// must be changed in the others. Single rows go through Write, which opens a table of its own for
// a row; journals keep head and lines open together. FillProjectsCompany passes one date to both
// journals and transactions.
template <class T, class Fill>
void Write(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
}

// Price becomes the item's first unit price and Cost its cost price. The per diem has 11200 for
// both, so it is charged on without a margin, while a kilometre costs 85 and sells at 120.
struct RateItem {
  const char* Code;
  const char* Description;
  double Price, Cost;
};
// Services (item class 1): rates are never stock items.
constexpr RateItem kRateItems[] = {
    {"DV", "Dagvinna", 9800, 0},
    {"YV", "Yfirvinna", 14500, 0},
    {"AK", "Akstur (km)", 120, 85},
    {"DP", "Dagpeningar", 11200, 11200},
};

// Packs a time of day with the hour in the top byte, the minute in the next and the low 16 bits
// zero. Clock(8, 30) gives 0x081E0000. A later time is a larger number, and an hour up to 23 still
// fits a positive int32_t.
uint32_t Clock(int hour, int minute) {
  return (static_cast<uint32_t>(hour) << 24) | (static_cast<uint32_t>(minute) << 16);
}

// Rate items, phases, tasks, a job group and a ledger code.
void FillProjectsSetup(TzvDefaultDatabase& db) {
  for (const RateItem& r : kRateItems) {
    // An item that already has the code is left as it is, with its own description and prices.
    if (ItemCodeExists(db, r.Code, false)) continue;
    Write<_TTableINItems>(db, [&](InItemObject& o) {
      o.ItemCode->SetAsString(r.Code);
      o.Description->SetAsString(r.Description);
      o.ItemClass->SetAsInteger(1);
      o.UnitPrice1->SetAsFloat(r.Price);
      o.CostPrice->SetAsFloat(r.Cost);
    });
  }
  // The phases come after the rate items because they name four of them: day work, overtime,
  // driving and per diem.
  const struct {
    const char *Id, *Description;
  } phases[] = {{"UPPSL", "Uppsláttur"}, {"FRAG", "Frágangur"}};
  for (const auto& p : phases)
    Write<_TTablePjPhases>(db, [&](PjPhasesObject& o) {
      o.PhaseId->SetAsString(p.Id);
      o.Description->SetAsString(p.Description);
      o.ItemCodeForDayTime->SetAsString("DV");
      o.ItemCodeForOverTime->SetAsString("YV");
      o.ItemCodeForDriveKm->SetAsString("AK");
      o.ItemCodeForDayPay->SetAsString("DP");
    });
  const struct {
    const char *Id, *Description;
  } tasks[] = {{"MÆL", "Mælingar"}, {"TEIKN", "Teikningar"}};
  // Tasks name a day rate alone; the overtime, driving and per diem fields are not set.
  for (const auto& t : tasks)
    Write<_TTablePjTasks>(db, [&](PjTasksObject& o) {
      o.TaskId->SetAsString(t.Id);
      o.Description->SetAsString(t.Description);
      o.ItemCodeForDayTime->SetAsString("DV");
    });
  Write<_TTablePJGroups>(db, [](PjGroupObject& o) {
    o.GroupId->SetAsString("VIÐH");
    o.Description->SetAsString("Viðhaldsverk");
  });
  Write<_TTablePjLedgerCodes>(db, [](PJLedgerCodesObject& o) {
    // The jobs below and the ledger batch rows of the project plans use this code.
    o.PjJobLedgerCode->SetAsString("ALM");
    o.Description->SetAsString("Almenn verk");
    o.ItemCode->SetAsString("DV");
  });
}

// Two employees with their rates and costs.
void FillProjectsEmployeeRates(TzvDefaultDatabase& db) {
  _TTableGeEmpl employees(&db);
  employees.Open();
  employees.SetIndexNumber(1);
  const struct {
    const char* Number;
    // Overtime costs one and a half times day work: 5200 * 1.5 = 7800 and 4700 * 1.5 = 7050.
    double DayCost, OverCost;
  } rates[] = {{"1", 5200, 7800}, {"2", 4700, 7050}};
  for (const auto& r : rates) {
    // The employees must already exist: a number that is not found is skipped, not added.
    if (!employees.Findkey({Variant(std::string(r.Number))})) continue;
    employees.Edit();
    GeEmployeeObject& o = employees.Obj();
    o.ItemCodeForDayTime->SetAsString("DV");
    o.CostForDayTime->SetAsFloat(r.DayCost);
    o.ItemCodeForOverTime->SetAsString("YV");
    o.CostForOverTime->SetAsFloat(r.OverCost);
    employees.Post();
  }
}

// Three jobs: two billed to demo customers, one in-house; the rates of a job and of an employee's
// phase.
void FillProjectsJobs(TzvDefaultDatabase& db) {
  const std::string customers[] = {"2107772029", "2512562099"};
  const struct {
    const char *Number, *Name;
    int32_t Type;
    // A position in the customers array above, so the order of that array matters.
    int Customer;  // -1: none
  } jobs[] = {
      {kDemoJob, "Viðgerð á þaki", 0, 0},
      {kDemoJob2, "Nýbygging bílskúrs", 2, 1},
      {kDemoInHouseJob, "Viðhald skrifstofu", _cbInHouseJob, -1},
  };
  for (const auto& j : jobs)
    Write<_TTablePJJob>(db, [&](PJJobObject& o) {
      o.Number->SetAsString(j.Number);
      o.Name->SetAsString(j.Name);
      o.JobType->SetAsInteger(j.Type);
      o.Group->SetAsString("VIÐH");
      o.LedgerCode->SetAsString("ALM");
      o.Supervisor->SetAsString(kDemoJobEmployee);
      // The sign test comes first so that -1 never indexes the array. If the customer does not
      // exist, the job is still posted, with no customer to bill.
      if (j.Customer >= 0 && CustomerExists(db, customers[j.Customer], false))
        o.CustomerToBill->SetAsString(customers[j.Customer]);
    });
  // This row names a job but no employee or phase; the next names an employee and phase but no
  // job. Between them they cover a rate tied to the job and one that is not.
  Write<_TTablePjTaxCodes>(db, [](PjTaxCodesObject& o) {
    o.JobNumber->SetAsString(kDemoJob);
    o.ItemCodeForDayTime->SetAsString("DV");
    o.ItemCodeForOverTime->SetAsString("YV");
    o.Description->SetAsString("Taxtar verks");
  });
  Write<_TTablePjTaxCodes>(db, [](PjTaxCodesObject& o) {
    o.Employee->SetAsString("2");
    o.PhaseId->SetAsString("FRAG");
    o.ItemCodeForDayTime->SetAsString("DV");
    o.Description->SetAsString("Frágangur starfsmanns 2");
  });
}

// A time journal of clock times and a cost journal of an item; the heads keep their totals.
void FillProjectsJournals(TzvDemoContext& context, uint32_t day) {
  TzvDefaultDatabase& db = context.Database;
  _TTablePjJournalHead head(&db);
  _TTablePjJournalLine lines(&db);
  head.Open();
  lines.Open();
  head.Insert();
  // Code 0 marks the journal of clock times and code 1, further down, the cost journal. The
  // project plans step searches for code 1 to find the latter.
  head.Obj().JournalCode->SetAsInteger(0);
  head.Obj().EmployeeNumber->SetAsString(kDemoJobEmployee);
  head.Obj().Description->SetAsString("Tímar í mars");
  head.Post();
  // The head is posted before the lines are attached, so the lines have a stored record to belong
  // to.
  head.ActiveDetail(&lines);
  for (int i = 0; i < 2; ++i) {
    lines.Insert();
    PjJournalLineObject& o = lines.Obj();
    o.JournalDate->SetAsDate(day + static_cast<uint32_t>(i));
    // One line goes to a billed job and one to the in-house job, so the journal shows both kinds.
    o.JobNumber->SetAsString(i == 0 ? kDemoJob : kDemoInHouseJob);
    o.FromTime->SetAsInteger(static_cast<int32_t>(Clock(8, 0)));
    o.ToTime->SetAsInteger(static_cast<int32_t>(Clock(15 + static_cast<int>(context.Draw(3)), 30)));
    // With a draw of zero the day runs from 8:00 to 15:30, and less the half hour that makes 7
    // hours; an hour drawn adds one more.
    o.SubtractTime->SetAsInteger(static_cast<int32_t>(Clock(0, 30)));
    lines.Post();
  }
  // The lines are detached before the same head table takes a new record, so that they do not
  // follow it to the cost journal half filled.
  head.ActiveDetail(nullptr);

  head.Insert();
  head.Obj().JournalCode->SetAsInteger(1);
  head.Obj().EmployeeNumber->SetAsString(kDemoJobEmployee);
  head.Obj().Description->SetAsString("Kostnaður í mars");
  head.Post();
  head.ActiveDetail(&lines);
  lines.Insert();
  lines.Obj().JournalDate->SetAsDate(day);
  lines.Obj().JobNumber->SetAsString(kDemoJob);
  lines.Obj().ItemNumber->SetAsString("AK");
  // The item is priced by the kilometre, so this is a distance: a draw of 25 gives 65 km.
  lines.Obj().QuantityItem->SetAsFloat(40 + context.Draw(60));
  lines.Post();
  head.ActiveDetail(nullptr);
}

// Transactions of the first job, priced as they are typed.
void FillProjectsTransactions(TzvDemoContext& context, uint32_t day) {
  TzvDefaultDatabase& db = context.Database;
  _TTablePJTrans trans(&db);
  trans.Open();
  // Switched on before the first insert so that setting a field can work out others. The order of
  // the sets below therefore counts: job, employee and item come before price and quantity.
  trans.EnableFieldChange = true;
  const struct {
    int32_t JobType;
    const char* Item;
    double Quantity;
  } rows[] = {{0, "DV", 8}, {1, "YV", 2}, {4, "AK", 120}};
  for (const auto& r : rows) {
    trans.Insert();
    PJTransObject& o = trans.Obj();
    o.Origin->SetAsInteger(_cbPjDirect);
    o.JournalDate->SetAsDate(day);
    o.JobType->SetAsInteger(r.JobType);
    // Driving, job type 4, gets job code 1; the two kinds of hours get 0.
    o.JobCode->SetAsInteger(r.JobType == 4 ? 1 : 0);
    o.JobNumber->SetAsString(kDemoJob);
    o.EmployeeNumber->SetAsString(kDemoJobEmployee);
    o.ItemNumber->SetAsString(r.Item);
    // Looked up for the job and not taken from kRateItems, so the job and its rates must have been
    // written already.
    o.UnitAmount->SetAsFloat(GetItemPriceForJob(db, kDemoJob, r.Item));
    o.Quantity->SetAsFloat(r.Quantity + context.Draw(3));
    o.Text->SetAsString("Vinna við þak");
    trans.Post();
  }
}

}  // namespace

// The order of the calls matters: jobs name the group and ledger code of the setup, journals and
// transactions name the jobs, and the transactions look up prices for their job. The employees'
// costs are in place before any work is entered.
void FillProjectsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  FillProjectsSetup(db);
  FillProjectsEmployeeRates(db);
  FillProjectsJobs(db);
  const uint32_t day = asDate(2, 3, 2026);
  FillProjectsJournals(context, day);
  FillProjectsTransactions(context, day);

}

}  // namespace zv

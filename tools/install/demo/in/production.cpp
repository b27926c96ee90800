// Production journals, plans and the fabrication-batch settings of the demo, written through their
// tables.
#include "tools/install/demo/in/production.h"

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/in/production_journals.h"
#include "tables/in/production_plans.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Numbers of the control settings for fabrication batches: the first holds the pattern of the
// prefix, the second the counter, whose three zeros give its width.
constexpr int32_t kBatchPrefix = 24667;
constexpr int32_t kBatchCounter = 24668;

// Builds a chain of three tables: journal head, its line and the line's final product. The links
// are made before any insert, and each level is posted before the next is inserted, because no row
// names its parent itself and each relies on the current record above it.
void FillJournal(TzvDefaultDatabase& db) {
  _TTableInBOMJournalHead heads(&db);
  _TTableInBOMJournalLine lines(&db);
  _TTableInBOMJournalLineFinalProduct finals(&db);
  heads.Open();
  lines.Open();
  finals.Open();
  heads.ActiveDetail(&lines);
  lines.ActiveMaster(&heads);
  finals.LinkMaster(&lines);
  heads.Insert();
  heads.Obj().BOMJournalCode->SetAsString(kDemoProductionJournal);
  heads.Obj().Description->SetAsString("Framleiðsla vikunnar");
  heads.Post();
  lines.Insert();
  // The bill's number is the item's code with "U-" before it, so item 4001 uses bill "U-4001".
  // Changing the item in the header calls for a bill by that name.
  lines.Obj().BOMNumber->SetAsString(std::string("U-") + kDemoProducedItem);
  lines.Obj().Quantity->SetAsFloat(kDemoInProduction);
  lines.Obj().UnitQuantity->SetAsFloat(kDemoInProduction);
  lines.Obj().Text->SetAsString("Samsetning fyrir vikuna");
  lines.Post();
  finals.Insert();
  finals.Obj().ItemCode->SetAsString(kDemoProducedItem);
  finals.Obj().Quantity->SetAsFloat(kDemoInProduction);
  // Two of the five pieces are already produced, which shows a product partly done and still in
  // progress.
  finals.Obj().ProducedQuantity->SetAsFloat(2);
  finals.Obj().InProgress->SetAsBoolean(true);
  finals.Post();
  finals.LinkMaster(nullptr);
  // The head table outlives the lines, as locals are destroyed in reverse order, so it must drop
  // its pointer to them first.
  heads.ActiveDetail(nullptr);
}

// Follows the same chain and order of posts as the journal, with a plan head, one line and its
// final product.
void FillPlan(TzvDefaultDatabase& db) {
  _TTableINProductionPlanHead heads(&db);
  _TTableINProductionPlanLine lines(&db);
  _TTableINProductionPlanFinalProduct finals(&db);
  heads.Open();
  lines.Open();
  finals.Open();
  heads.ActiveDetail(&lines);
  lines.ActiveMaster(&heads);
  finals.LinkMaster(&lines);
  const uint32_t today = MachineDate();
  heads.Insert();
  heads.Obj().ProductionPlan->SetAsString(kDemoProductionPlan);
  heads.Obj().Description->SetAsString("Áætlun mánaðarins");
  // The low byte of a packed date is the day, so masking it and setting 1 gives the first of the
  // month: 17 May 2024, 0x07E80511, becomes 0x07E80501. On the first day of a month the period is
  // that one day.
  heads.Obj().PeriodFrom->SetAsDate((today & 0xFFFFFF00u) | 1u);
  heads.Obj().PeriodTo->SetAsDate(today);
  heads.Post();
  lines.Insert();
  lines.Obj().ItemCode->SetAsString(kDemoProducedItem);
  lines.Obj().BOMNumber->SetAsString(std::string("U-") + kDemoProducedItem);
  lines.Obj().PlanQuantity->SetAsFloat(kDemoPlannedQuantity);
  lines.Post();
  finals.Insert();
  finals.Obj().ItemCode->SetAsString(kDemoProducedItem);
  finals.Obj().PlanQuantity->SetAsFloat(kDemoPlannedQuantity);
  // The original quantity equals the planned one, 20, so the plan starts without a deviation.
  finals.Obj().OriginalPlanQuantity->SetAsFloat(kDemoPlannedQuantity);
  finals.Post();
  finals.LinkMaster(nullptr);
  heads.ActiveDetail(nullptr);
}

}  // namespace

void FillProductionCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  // The batch numbering is set before the journal and plan are written, so it is already in force
  // for them.
  db.SetGeCtrlString(kBatchPrefix, "yyvv-");
  db.SetGeCtrlString(kBatchCounter, "000");
  FillJournal(db);
  FillPlan(db);
}

}  // namespace zv

// The demo's production records as a user meets them: the plan line needs what the journal's run
// does not cover, the run's final product shows under its line, a new batch number follows the
// demo's week prefix, and the kit's card says it is in a production journal.
#include <gtest/gtest.h>

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "foundation/date_calendar.h"
#include "foundation/date_time.h"
#include "tables/in/bom_helpers.h"
#include "tables/in/in_items.h"
#include "tables/in/production_journals.h"
#include "tables/in/production_plans.h"
#include "tables/in/production_queries.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/production.h"

namespace zv {
namespace {

class DemoProduction : public test::InstallationTest {
protected:
  DemoProduction() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoProduction, PlanJournalAndBatchesEndToEnd) {
  EXPECT_DOUBLE_EQ(InBomTotalInProduction(*db_, kDemoProducedItem, false), kDemoInProduction);

  _TTableINProductionPlanHead plans(db_.get());
  _TTableINProductionPlanLine lines(db_.get());
  _TTableINProductionPlanFinalProduct finals(db_.get());
  plans.Open();
  lines.Open();
  finals.Open();
  plans.ActiveDetail(&lines);
  lines.ActiveMaster(&plans);
  finals.LinkMaster(&lines);
  plans.SetIndexNumber(1);
  ASSERT_TRUE(plans.Findkey({Variant(kDemoProductionPlan)}));
  lines.First();
  ASSERT_FALSE(lines.Eof());
  EXPECT_EQ(lines.Obj().ItemCode->AsString(), kDemoProducedItem);
  const double need = lines.FieldByNameZv("Need")->AsFloat();
  EXPECT_LE(need, kDemoPlannedQuantity - kDemoInProduction);
  EXPECT_GE(need, 0);
  EXPECT_DOUBLE_EQ(need, ProductionPlanNeed(*db_, kDemoProducedItem, kDemoPlannedQuantity));
  ASSERT_FALSE(finals.Eof());
  EXPECT_DOUBLE_EQ(finals.FieldByNameZv("PlannedQuantityInLitres")->AsFloat(), kDemoPlannedQuantity);
  finals.LinkMaster(nullptr);
  plans.ActiveDetail(nullptr);

  // The journal's line names the kit's bill; its final product hangs on it.
  _TTableInBOMJournalLine jlines(db_.get());
  _TTableInBOMJournalLineFinalProduct jfinals(db_.get());
  jlines.Open();
  jfinals.Open();
  jfinals.LinkMaster(&jlines);
  jlines.SetIndexNumber(2);
  ASSERT_TRUE(jlines.Findkey({Variant(std::string("U-") + kDemoProducedItem)}));
  jlines.First();
  EXPECT_EQ(jfinals.Obj().ItemCode->AsString(), kDemoProducedItem);
  EXPECT_TRUE(jfinals.Obj().InProgress->AsBoolean());
  jfinals.LinkMaster(nullptr);

  _TTableINItems card(db_.get());
  card.Open();
  card.SetIndexNumber(1);
  ASSERT_TRUE(card.Findkey({Variant(kDemoProducedItem)}));
  EXPECT_TRUE(card.FieldByNameZv("InBomJournal")->AsBoolean());

  const TDateTime now = LocalNow();
  EXPECT_EQ(ReturnNextFabricationBatch(*db_, now), FormatFabricationBatch("yyvv-", "000", now));
  EXPECT_EQ(ReturnNextFabricationBatch(*db_, now), FormatFabricationBatch("yyvv-", "001", now));
}

}  // namespace
}  // namespace zv

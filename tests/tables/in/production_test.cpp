// Production journals and plans: what a plan line still needs after production and orders, the
// plan's figures of an item, the final products that follow their line (and give the line its own
// scrolling back when unlinked), the journal's rules, and the fabrication-batch numbers, also
// drawn by two processes at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "lookups/stock_lookups.h"
#include "stock_world.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_fabricate.h"
#include "tables/in/bom_helpers.h"
#include "tables/in/bom_line.h"
#include "tables/in/in_trans.h"
#include "tables/in/production_journals.h"
#include "tables/in/production_plans.h"
#include "tables/in/production_queries.h"
#include "tests/facade/company_processes.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

// StockWorld with produced items: U1 (half a litre a piece) made by bill UPP1 of 2 a run, U2 (no
// volume) by bill UPP2 producing 0; plan P0 planned 40 of U1, plan P1 follows it; a journal whose
// open line makes 10 of U1 while a finished line's 1000 no longer count.
class ProductionWorld : public StockWorld {
protected:
  void SetUp() override {
    StockWorld::SetUp();
    _TTableINItems items(db_.get());
    items.Open();
    for (auto [code, volume] : {std::pair{"U1", 0.5}, std::pair{"U2", 0.0}}) {
      items.Insert();
      items.Obj().ItemCode->SetAsString(code);
      items.Obj().Description->SetAsString(std::string("Framleitt ") + code);
      items.Obj().ItemClass->SetAsInteger(4);
      items.Obj().UnitVolume->SetAsFloat(volume);
      items.Post();
    }
    _TTableInBOMHead bills(db_.get());
    bills.Open();
    for (auto [number, item, produced] : {std::tuple{"UPP1", "U1", 2.0}, std::tuple{"UPP2", "U2", 0.0}}) {
      bills.Insert();
      bills.Obj().Number->SetAsString(number);
      bills.Obj().ItemCode->SetAsString(item);
      bills.Obj().Description->SetAsString(std::string("Uppskrift ") + item);
      bills.Obj().AmountProduced->SetAsFloat(produced);
      bills.Post();
    }
    AddStockRow("U1", "BG1", "");
    AddStockRow("U1", "BG2", "");
    SetOrders("U1", "BG1", 3, 4, 5, 6);
    SetOrders("U1", "BG2", 1, 2, 3, 6);  // 30 reserved or ordered in all
    Post(Row{.Origin = 5, .Seq = 7, .Item = "U1", .Warehouse = "BG1", .Quantity = 12, .Date = Day(2024, 1, 10)});

    plans_ = std::make_unique<_TTableINProductionPlanHead>(db_.get());
    lines_ = std::make_unique<_TTableINProductionPlanLine>(db_.get());
    plans_->Open();
    lines_->Open();
    plans_->ActiveDetail(lines_.get());
    lines_->ActiveMaster(plans_.get());
    AddPlan("P0", "", {{"U1", 40}});
    AddPlan("P1", "P0", {{"U1", 100}, {"U2", 7}});

    _TTableInBOMJournalHead journals(db_.get());
    _TTableInBOMJournalLine jlines(db_.get());
    _TTableInBOMJournalLineFinalProduct finals(db_.get());
    for (TzvTable* t : std::initializer_list<TzvTable*>{&journals, &jlines, &finals}) t->Open();
    journals.ActiveDetail(&jlines);
    jlines.ActiveMaster(&journals);
    journals.Insert();
    journals.Obj().BOMJournalCode->SetAsString("FB1");
    journals.Post();
    for (auto [status, quantity] : {std::pair{0, 10.0}, std::pair{1, 1000.0}}) {
      jlines.Insert();
      jlines.Obj().BOMNumber->SetAsString("UPP1");
      jlines.Obj().BOMStatus->SetAsInteger(status);
      jlines.Post();
      finals.Insert();
      finals.Obj().LineId->SetAsInteger(jlines.Obj().LineId->AsInteger());
      finals.Obj().ItemCode->SetAsString("U1");
      finals.Obj().Quantity->SetAsFloat(quantity);
      finals.Post();
    }
  }
  void TearDown() override {
    lines_.reset();
    plans_.reset();
    StockWorld::TearDown();
  }

  void SetOrders(const std::string& item, const std::string& wh, double backOrders, double inPoJournals,
                 double bookedInPoJournals, double poOrders) {
    _TTableInItemWarehouse t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(item), Variant(wh), Variant(""), Variant(""), Variant(""), Variant("")}));
    t.Edit();
    t.Obj().QuantityOnBackOrders->SetAsFloat(backOrders);
    t.Obj().QuantityInPoJournals->SetAsFloat(inPoJournals);
    t.Obj().QuantityBookedInPoJournals->SetAsFloat(bookedInPoJournals);
    t.Obj().QuantityPoOrders->SetAsFloat(poOrders);
    t.Post();
  }

  void AddPlan(const std::string& code, const std::string& last, std::vector<std::pair<const char*, double>> items) {
    plans_->Insert();
    plans_->Obj().ProductionPlan->SetAsString(code);
    plans_->Obj().Description->SetAsString("Áætlun " + code);
    plans_->Obj().LastProductionPlan->SetAsString(last);
    plans_->Obj().PeriodTo->SetAsDate(Day(2024, 1, 31));
    plans_->Post();
    for (auto [item, quantity] : items) {
      lines_->Insert();
      lines_->Obj().ItemCode->SetAsString(item);
      lines_->Obj().PlanQuantity->SetAsFloat(quantity);
      lines_->Post();
    }
  }

  // Positions the plan lines on the item's line of plan P1.
  void GoToLine(const std::string& item) {
    plans_->SetIndexNumber(1);
    ASSERT_TRUE(plans_->Findkey({Variant("P1")}));
    for (lines_->First(); !lines_->Eof(); lines_->Next())
      if (lines_->Obj().ItemCode->AsString() == item) return;
    FAIL() << "no line of " << item;
  }

  double Calc(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsFloat(); }

  std::unique_ptr<_TTableINProductionPlanHead> plans_;
  std::unique_ptr<_TTableINProductionPlanLine> lines_;
};

TEST_F(ProductionWorld, PlanLineNeedsWhatProductionAndOrdersDoNotCover) {
  // Open production counts in litres: 10 pieces of half a litre; the finished line's are made.
  EXPECT_DOUBLE_EQ(InBomTotalInProduction(*db_, "U1", true), 5);
  EXPECT_DOUBLE_EQ(InBomTotalInProduction(*db_, "U1", false), 10);
  struct Case {
    double Plan;
    double Need;
  };
  for (const Case& c : {Case{100, 65}, Case{35, 0}, Case{20, 0}}) {
    GoToLine("U1");
    lines_->Edit();
    lines_->Obj().PlanQuantity->SetAsFloat(c.Plan);
    lines_->Post();
    GoToLine("U1");
    EXPECT_DOUBLE_EQ(Calc(*lines_, "Need"), c.Need) << c.Plan;
    EXPECT_DOUBLE_EQ(Calc(*lines_, "UnitRatio"), c.Plan / 2) << c.Plan;
  }
  // A bill that produces nothing gives no ratio rather than a division by zero.
  GoToLine("U2");
  EXPECT_DOUBLE_EQ(Calc(*lines_, "AmountProduced"), 0);
  EXPECT_DOUBLE_EQ(Calc(*lines_, "UnitRatio"), 0);
  EXPECT_EQ(lines_->FieldByNameZv("ItemDescription")->AsString(), "Framleitt U2");
}

TEST_F(ProductionWorld, ChosenItemsTakeThePlansFigures) {
  // The plan line takes the stock at the plan's end only; its last plan stays its own.
  GoToLine("U2");
  lines_->Edit();
  lines_->Obj().ItemCode->SetAsString("U1");
  EXPECT_DOUBLE_EQ(lines_->Obj().QuantityInStock->AsFloat(), 12);
  EXPECT_DOUBLE_EQ(lines_->Obj().LastPlanQuantity->AsFloat(), 0);
  lines_->Cancel();

  // A final product of a linked line also takes the last plan's quantity.
  _TTableINProductionPlanFinalProduct finals(db_.get());
  finals.Open();
  finals.LinkMaster(lines_.get());
  GoToLine("U1");
  finals.Insert();
  EXPECT_EQ(finals.Obj().LineId->AsInteger(), lines_->Obj().LineId->AsInteger());
  finals.Obj().ItemCode->SetAsString("U1");
  EXPECT_DOUBLE_EQ(finals.Obj().QuantityInStock->AsFloat(), 12);
  EXPECT_DOUBLE_EQ(finals.Obj().LastPlanQuantity->AsFloat(), 40);
  finals.Obj().PlanQuantity->SetAsFloat(3);
  finals.Post();
  EXPECT_DOUBLE_EQ(Calc(finals, "PlannedQuantityInLitres"), 2);  // 1.5 rounds away from zero
  finals.LinkMaster(nullptr);
}

TEST_F(ProductionWorld, FinalProductsFollowTheirLineAndUnlinkingGivesTheLineItsScrollingBack) {
  int ownScrolls = 0;
  lines_->AfterScroll = [&](TDataSet&) { ++ownScrolls; };
  {
    _TTableINProductionPlanFinalProduct finals(db_.get());
    finals.Open();
    finals.LinkMaster(lines_.get());
    GoToLine("U1");
    finals.Insert();
    finals.Obj().ItemCode->SetAsString("U1");
    finals.Post();
    GoToLine("U2");
    EXPECT_TRUE(finals.Eof() && finals.Bof()) << "the other line has no final products";
    GoToLine("U1");
    EXPECT_EQ(finals.Obj().ItemCode->AsString(), "U1");
    EXPECT_GT(ownScrolls, 0) << "the line's own handler runs behind the link";

    finals.LinkMaster(nullptr);
    const int before = ownScrolls;
    GoToLine("U2");
    EXPECT_GT(ownScrolls, before) << "unlinking must give the line its own handler back";
    EXPECT_EQ(finals.Obj().ItemCode->AsString(), "U1") << "unlinked, the final products stay where they were";
  }
  // A plan line deleted takes its final products with it.
  GoToLine("U1");
  const int32_t lineId = lines_->Obj().LineId->AsInteger();
  lines_->Delete();
  _TTableINProductionPlanFinalProduct rest(db_.get());
  rest.Open();
  rest.SetRange({Variant(lineId)});
  rest.First();
  EXPECT_TRUE(rest.Eof());
}

TEST_F(ProductionWorld, PlansAndJournalsRefuseWhatTheyCannotKeep) {
  auto refusal = [](TzvTable& t, const std::function<void()>& fill) -> std::string {
    try {
      fill();
      t.ValidatePost();
      return "";
    } catch (const Exception& e) {
      t.Cancel();
      return e.Message;
    }
  };
  EXPECT_NE(refusal(*plans_, [&] { plans_->Insert(); plans_->Obj().ProductionPlan->SetAsString("  "); })
                .find("Fylla þarf út"),
            std::string::npos);
  GoToLine("U1");
  EXPECT_NE(refusal(*lines_, [&] { lines_->Edit(); lines_->Obj().ItemCode->SetAsString("V1"); }).find("V1"),
            std::string::npos);
  GoToLine("U1");
  EXPECT_NE(refusal(*lines_, [&] { lines_->Edit(); lines_->Obj().PlanQuantity->SetAsFloat(-1); })
                .find("Áætlað magn má ekki vera minna en 0."),
            std::string::npos);
  EXPECT_TRUE(InProductionPlanExists(*db_, "p1", false));
  EXPECT_EQ(InBOMName(*db_, "UPP2"), "Uppskrift U2");
  EXPECT_THROW(InBOMItemCodeExists(*db_, "V1", true), Exception);

  _TTableInBOMJournalHead journals(db_.get());
  journals.Open();
  journals.SetIndexNumber(1);
  ASSERT_TRUE(journals.Findkey({Variant("FB1")}));
  std::string why;
  EXPECT_FALSE(journals.CanDelete(why));
  EXPECT_EQ(why, "Dagbók er með línur og því má ekki fella hana!");
  EXPECT_TRUE(InBomJournalExists(*db_, "U1", 4));
  EXPECT_FALSE(InBomJournalExists(*db_, "U2", 4));
}

TEST_F(ProductionWorld, OptionTextsAreTheLinesOwnCompanys) {
  // The process's default database has read the option name before it was given; the line's own
  // database is the one that knows it.
  ASSERT_EQ(&zv_db(), db_.get());
  EXPECT_EQ(db_->GetGeCtrlString(20689), "");
  auto own = Connect();
  own->SetGeCtrlString(20689, "Eðlismassi");
  _TTableInBOMJournalLine jlines(own.get());
  jlines.Open();
  jlines.SetIndexNumber(2);
  ASSERT_TRUE(jlines.Findkey({Variant("UPP1")}));
  const int32_t lineId = jlines.Obj().LineId->AsInteger();
  InsertUpdateGeMemo(*own, IDTABLEINBOMJOURNALLINE, lineId, 2001, 0, "1,25", 0);
  InsertUpdateGeMemo(*own, IDTABLEINBOMJOURNALLINE, lineId, 1001, 0, "mælt", 0);
  const std::string stored = jlines.OptionTextMemoStoredFormat(false);
  EXPECT_EQ(stored.rfind("Eðlismassi:\t1,25\r\n\tmælt\r\n\n", 0), 0u) << stored;
  EXPECT_EQ(std::count(stored.begin(), stored.end(), '\t'), 12);
}

TEST_F(ProductionWorld, FixedLineNumbersAndReasonCodes) {
  plans_->SetIndexNumber(1);
  ASSERT_TRUE(plans_->Findkey({Variant("P1")}));
  const int32_t headId = plans_->Obj().RecordId->AsInteger();
  EXPECT_EQ(MaxLineFixedSeqNumber(*db_, headId, &k_TTableINProductionPlanLineClass), 3);
  // A deleted line's number is not handed out again while a later one stands.
  lines_->First();
  lines_->Delete();
  EXPECT_EQ(MaxLineFixedSeqNumber(*db_, headId, &k_TTableINProductionPlanLineClass), 3);
  EXPECT_EQ(MaxLineFixedSeqNumber(*db_, 99999, &k_TTableINProductionPlanLineClass), 1);
  EXPECT_EQ(MaxLineFixedSeqNumber(*db_, headId, &k_TTableINProductionPlanHeadClass), 0);

  _TTableGeGroups groups(db_.get());
  groups.Open();
  for (auto [code, flag] : {std::pair{"SK", true}, std::pair{"AF", false}}) {
    groups.Insert();
    groups.Obj().GroupType->SetAsInteger(28);
    groups.Obj().Group->SetAsString(code);
    groups.Obj().NotMoveToPoJournal->SetAsBoolean(flag);
    groups.Post();
  }
  EXPECT_TRUE(InReasonCodeNotMoveToPoJournal(*db_, "SK"));
  EXPECT_FALSE(InReasonCodeNotMoveToPoJournal(*db_, "AF"));
  EXPECT_FALSE(InReasonCodeNotMoveToPoJournal(*db_, "XX"));
  EXPECT_FALSE(InReasonCodeNotMoveToPoJournal(*db_, ""));
}

TEST_F(StockTest, FabricationBatchesCountWithinThePrefixsPeriod) {
  db_->SetGeCtrlString(24667, "yyvv-");
  db_->SetGeCtrlString(24668, "000");
  const TDateTime week7 = EncodeDate(2025, 2, 12);
  const TDateTime week8 = EncodeDate(2025, 2, 18);
  EXPECT_EQ(ReturnNextFabricationBatch(*db_, week7), "2507-000");
  EXPECT_EQ(ReturnNextFabricationBatch(*db_, week7), "2507-001");
  EXPECT_EQ(ReturnNextFabricationBatch(*db_, week8), "2508-000");
  EXPECT_EQ(db_->GetGeCtrlString_noMap(24669), "2508-001");
  // Without a prefix the counter alone runs on.
  db_->SetGeCtrlString(24667, "");
  EXPECT_EQ(ReturnNextFabricationBatch(*db_, week8), "000");
  EXPECT_EQ(ReturnNextFabricationBatch(*db_, week8), "001");
}

TEST_F(ProductionWorld, BillComponentsAnswerTheCardAndTheSalesLine) {
  // UPP1 makes 2 of U1 from 2 of V1 and 4 of V2; the produced-at-sale bill of U2 from U2X alone.
  auto addLine = [&](const char* bill, const char* item, double quantity) {
    _TTableInBOMHead head(db_.get());
    _TTableInBOMLine line(db_.get());
    head.Open();
    line.Open();
    head.ActiveDetail(&line);
    head.SetIndexNumber(1);
    ASSERT_TRUE(head.Findkey({Variant(bill)}));
    line.Insert();
    line.Obj().ItemCode->SetAsString(item);
    line.Obj().Quantity->SetAsFloat(quantity);
    line.Post();
    head.ActiveDetail(nullptr);
  };
  addLine("UPP1", "S1", 9);
  addLine("UPP1", "V1", 2);
  addLine("UPP1", "V2", 4);
  Post(Row{.Origin = 5, .Seq = 8, .Item = "V1", .Warehouse = "BG1", .Quantity = 10});
  Post(Row{.Origin = 5, .Seq = 9, .Item = "V2", .Warehouse = "BG1", .Quantity = 9});

  // Two and a quarter runs' worth of V2 (the service S1 does not count), two pieces a run.
  EXPECT_DOUBLE_EQ(MaxInventToHandleInBom(*db_, "U1", "BG1"), 4.5);
  EXPECT_DOUBLE_EQ(MaxInventToHandleInBom(*db_, "V1", "BG1"), 10) << "a stock item: its own stock";
  _TTableINItems card(db_.get());
  card.Open();
  card.SetIndexNumber(1);
  card.WarehouseRestrictTo = "BG1";
  ASSERT_TRUE(card.Findkey({Variant("U1")}));
  EXPECT_DOUBLE_EQ(card.FieldByNameZv("InventToFabricate")->AsFloat(), 4.5);
  EXPECT_TRUE(card.FieldByNameZv("InBomJournal")->AsBoolean());
  ASSERT_TRUE(card.Findkey({Variant("U2")}));
  EXPECT_FALSE(card.FieldByNameZv("InBomJournal")->AsBoolean());

  std::string component;
  double quantity = 0;
  ASSERT_TRUE(InGetFirstBOMLineItemCode(*db_, "U1", 0, component, quantity));
  EXPECT_EQ(component, "V1");
  EXPECT_DOUBLE_EQ(quantity, 2);
  EXPECT_FALSE(InGetFirstBOMLineItemCode(*db_, "U1", 4, component, quantity));
  EXPECT_FALSE(InGetFirstBOMLineItemCode(*db_, "V1", 0, component, quantity));

  // Produced at sale: one line is the answer; among several, the one named like the item.
  _TTableInBOMHead bills(db_.get());
  bills.Open();
  bills.SetIndexNumber(1);
  ASSERT_TRUE(bills.Findkey({Variant("UPP2")}));
  bills.Edit();
  bills.Obj().BOMType->SetAsInteger(1);
  bills.Post();
  EXPECT_EQ(GetBomLineItemCodeFromSOLineItemCode(*db_, "U1"), "") << "UPP1 is produced ahead";
  addLine("UPP2", "V1", 1);
  EXPECT_EQ(GetBomLineItemCodeFromSOLineItemCode(*db_, "U2"), "V1");
  addLine("UPP2", "u2", 1);
  EXPECT_EQ(GetBomLineItemCodeFromSOLineItemCode(*db_, "U2"), "u2");
  EXPECT_EQ(GetBomLineItemCodeFromSOLineItemCode(*db_, "U2-Y"), "") << "no bill for that item";
}

TEST_F(ProductionWorld, JournalLinesAndFabricationRowsShowFiguresAsTheirSourcesDo) {
  _TTableInBOMHead bills(db_.get());
  bills.Open();
  _TTableInBOMJournalLine lines(db_.get());
  lines.Open();
  for (const char* name : {"ItemCode", "AmountProduced", "OptimalProducedQuantity"}) {
    EXPECT_EQ(lines.FieldByNameZv(name)->DisplayLabel(), bills.FieldByNameZv(name)->DisplayLabel()) << name;
    if (std::string(name) != "ItemCode")
      EXPECT_EQ(lines.FieldByNameZv(name)->Decimals, bills.FieldByNameZv(name)->Decimals) << name;
  }
  EXPECT_EQ(lines.FieldByNameZv("OptimalProducedQuantityUnitC")->DisplayLabel(),
            bills.Obj().OptimalProducedQuantity->DisplayLabel() + " einingar");

  // The fabrication rows' figures take the company's decimals of their kind.
  _TTableInBOMFabricateItems rows(db_.get());
  rows.Open();
  struct Case {
    const char* Field;
    int32_t (*Expected)(TzvDefaultDatabase&);
  };
  const Case cases[] = {
      {"ItemUnitPrice1", [](TzvDefaultDatabase& db) { return SetAmountDecimals(db, nullptr, false); }},
      {"TotalAmountWithTax", [](TzvDefaultDatabase& db) { return SetAmountDecimals(db, nullptr, true); }},
      {"MarginPercent", [](TzvDefaultDatabase&) { return SetPercentDecimals(nullptr); }},
      {"CostPrice", [](TzvDefaultDatabase& db) { return SetCostPriceDecimals(db, nullptr, false); }},
      {"CostAmount", [](TzvDefaultDatabase& db) { return SetCostPriceDecimals(db, nullptr, true); }},
      {"UsedQuantity", [](TzvDefaultDatabase& db) { return SetQuantityDecimals(db, nullptr); }},
      {"InventOnHand", [](TzvDefaultDatabase& db) { return SetQuantityDecimals(db, nullptr); }},
  };
  for (const Case& c : cases) EXPECT_EQ(rows.FieldByNameZv(c.Field)->Decimals, c.Expected(*db_)) << c.Field;
}

TEST_F(ProductionWorld, JournalLinesTakeTheirBillsFiguresAndKeepWhatWasTyped) {
  {
    _TTableInBOMHead bills(db_.get());
    bills.Open();
    bills.SetIndexNumber(1);
    for (auto [number, optimal, option] : {std::tuple{"UPP1", 6.0, "0,9"}, std::tuple{"UPP2", 8.0, "þykkt"}}) {
      ASSERT_TRUE(bills.Findkey({Variant(number)}));
      bills.Edit();
      bills.Obj().OptimalProducedQuantity->SetAsFloat(optimal);
      bills.Obj().OptionText1->SetAsString(option);
      bills.Post();
    }
  }
  db_->SetGeCtrlString(20689, "Eðlismassi");
  _TTableInBOMJournalHead journals(db_.get());
  _TTableInBOMJournalLine jlines(db_.get());
  journals.Open();
  jlines.Open();
  journals.ActiveDetail(&jlines);
  jlines.ActiveMaster(&journals);
  journals.SetIndexNumber(1);
  ASSERT_TRUE(journals.Findkey({Variant("FB1")}));
  jlines.Insert();
  InBOMJournalLineObject& o = jlines.Obj();
  EXPECT_DOUBLE_EQ(o.UnitQuantity->AsFloat(), 1);
  o.Quantity->SetAsFloat(0);
  o.BOMNumber->SetAsString("UPP1");
  // A line without a quantity takes the bill's optimal run.
  EXPECT_DOUBLE_EQ(o.Quantity->AsFloat(), 6);
  EXPECT_DOUBLE_EQ(o.UnitQuantity->AsFloat(), 6);
  EXPECT_EQ(o.Text->AsString(), "Uppskrift U1");
  o.Text->SetAsString("Handskrifað");
  o.BOMNumber->SetAsString("UPP1");
  EXPECT_EQ(o.Text->AsString(), "Handskrifað") << "the same bill again keeps a typed text";
  jlines.ValidatePost();
  EXPECT_DOUBLE_EQ(jlines.Edlismassi(), 0.9) << "the bill's options came with the new line";
  EXPECT_EQ(jlines.OptionTextMemoStoredFormat(false).rfind("Eðlismassi:\t0,9", 0), 0u);
  EXPECT_DOUBLE_EQ(jlines.FieldByNameZv("ProductionQuantity")->AsFloat(), 12);
  EXPECT_FALSE(jlines.FieldByNameZv("FabricationCompleted")->AsBoolean()) << "not produced yet";

  jlines.Edit();
  o.BOMNumber->SetAsString("UPP2");
  EXPECT_EQ(o.Text->AsString(), "Uppskrift U2") << "another bill replaces the text";
  jlines.Cancel();

  // A run with all its final products made is complete; one short of its quantity is not.
  jlines.Edit();
  o.FabricationNumber->SetAsInteger(7);
  jlines.Post();
  EXPECT_TRUE(jlines.FieldByNameZv("FabricationCompleted")->AsBoolean());
  _TTableInBOMJournalLineFinalProduct finals(db_.get());
  finals.Open();
  finals.Insert();
  finals.Obj().LineId->SetAsInteger(o.LineId->AsInteger());
  finals.Obj().ItemCode->SetAsString("U1");
  finals.Obj().Quantity->SetAsFloat(4);
  finals.Obj().ProducedQuantity->SetAsFloat(3);
  finals.Post();
  jlines.Refresh();
  EXPECT_FALSE(jlines.FieldByNameZv("FabricationCompleted")->AsBoolean());
  // The final product counts half a litre a piece of U1; its litres of quantity start switched off.
  EXPECT_DOUBLE_EQ(finals.FieldByNameZv("Litres")->AsFloat(), 0.5);
  EXPECT_DOUBLE_EQ(finals.FieldByNameZv("InStockInLitres")->AsFloat(), 6);
  EXPECT_FALSE(finals.FieldByNameZv("FabricationLineComplete")->AsBoolean());
  EXPECT_FALSE(finals.FieldByNameZv("QuantityInLitres")->Active());
  // Switched on, the line counts what its final products packed: 3 pieces of half a litre.
  jlines.FieldByNameZv("AmountPacked")->SetActive(true);
  jlines.Refresh();
  EXPECT_DOUBLE_EQ(jlines.FieldByNameZv("AmountPacked")->AsFloat(), 1.5);

  // A density that is no number counts as 1.
  jlines.Edit();
  jlines.FieldByNameZv("OptionText1")->SetAsString("þykkt");
  jlines.Post();
  EXPECT_DOUBLE_EQ(jlines.Edlismassi(), 1);
  // So does one beyond a number's range, and one too small to tell from 0; an exponent's minus
  // makes no negative density.
  const struct { const char* text; double density; } densities[] = {
      {"1e400", 1}, {"1e-400", 1}, {"-1e999", 1}, {"2e-1", 0.2}};
  for (const auto& d : densities) {
    jlines.Edit();
    jlines.FieldByNameZv("OptionText1")->SetAsString(d.text);
    jlines.Post();
    EXPECT_DOUBLE_EQ(jlines.Edlismassi(), d.density) << d.text;
  }

  jlines.Insert();
  std::string refused;
  try {
    jlines.ValidatePost();
  } catch (const Exception& e) {
    refused = e.Message;
    jlines.Cancel();
  }
  EXPECT_NE(refused.find("Skrá þarf inn"), std::string::npos) << refused;
  journals.ActiveDetail(nullptr);
}

TEST_F(ProductionWorld, DeletingAJournalLineKeepsTheRunsPostedRows) {
  // The run of the open line: component rows 1 and 2, only row 1's stock has moved.
  constexpr int32_t kRun = 1;
  {
    _TTableInBOMFabricateItems rows(db_.get());
    rows.DoNotPostToIntrans = true;
    rows.Open();
    for (int seq : {1, 2}) {
      rows.Insert();
      rows.Obj().FabricationNumber->SetAsInteger(kRun);
      rows.Obj().FabricationSequenceNumber->SetAsInteger(seq);
      rows.Obj().ItemCode->SetAsString("V1");
      rows.Post();
    }
  }
  Post(Row{.Origin = 16, .Seq = 1, .Item = "V1", .Warehouse = "BG1", .Quantity = -2});
  _TTableInBOMJournalLine jlines(db_.get());
  jlines.Open();
  jlines.SetIndexNumber(2);
  ASSERT_TRUE(jlines.Findkey({Variant("UPP1")}));
  const int32_t lineId = jlines.Obj().LineId->AsInteger();
  InsertUpdateGeMemo(*db_, IDTABLEINBOMJOURNALLINE, lineId, 100, 0, "Athugið hitann", 1);
  jlines.Edit();
  jlines.Obj().FabricationNumber->SetAsInteger(kRun);
  jlines.Post();
  jlines.CanDeleteLineSeperatly = true;
  jlines.Delete();

  _TTableInBOMFabricateItems rest(db_.get());
  rest.Open();
  rest.SetIndexNumber(1);
  rest.SetRange({Variant(kRun)});
  std::vector<int32_t> kept;
  for (rest.First(); !rest.Eof(); rest.Next()) kept.push_back(rest.Obj().FabricationSequenceNumber->AsInteger());
  EXPECT_EQ(kept, std::vector<int32_t>{1});
  EXPECT_FALSE(HasGeMemo(*db_, IDTABLEINBOMJOURNALLINE, lineId, 100, 0));
  EXPECT_DOUBLE_EQ(InBomTotalInProduction(*db_, "U1", false), 0) << "its final products went with it";
}

// A journal line's run takes its components through the fabrication rows: posted again, lowered
// or raised, a batch component's row gives its own takes back first and keeps them when its
// quantity stays; the batch stock always equals its transactions.
TEST_F(ProductionWorld, AJournalRunsBatchComponentKeepsOrResplitsItsOwnTakes) {
  constexpr int32_t kRun = 2;
  db_->SetGeCtrlNumber(24805, 1);  // batches in use
  AddBatch("L1", "B1", Day(2030, 1, 1));
  AddBatch("L1", "B2", Day(2031, 1, 1));
  Post(Row{.Origin = 5, .Seq = 91, .Item = "L1", .Quantity = 3, .Batch = "B1", .CostPrice = 6});
  Post(Row{.Origin = 5, .Seq = 92, .Item = "L1", .Quantity = 5, .Batch = "B2", .CostPrice = 6});
  _TTableInBOMJournalLine jlines(db_.get());
  jlines.Open();
  jlines.SetIndexNumber(2);
  ASSERT_TRUE(jlines.Findkey({Variant("UPP1")}));
  jlines.Edit();
  jlines.Obj().FabricationNumber->SetAsInteger(kRun);
  jlines.Post();

  _TTableInBOMFabricateItems rows(db_.get());
  rows.Open();
  double cost = 0;
  rows.MakeFabricateItems(_cbSOSalesOrder, "U1", "L1", kRun, 1, jlines.Obj().HeadId->AsInteger(),
                          jlines.Obj().LineId->AsInteger(), Day(2024, 5, 2), "BG1", "FB1", -8, cost, 0, false, 0);
  auto takes = [&] {
    std::map<std::string, double> byBatch;
    _TTableINTrans t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().Origin->AsInteger() == _cbINBOMFabricate && t.Obj().HeadId->AsInteger() == kRun)
        byBatch[t.Obj().BatchNumber->AsString()] += t.Obj().Quantity->AsFloat();
    for (const char* batch : {"B1", "B2"}) {
      const double received = std::string(batch) == "B1" ? 3 : 5;
      EXPECT_DOUBLE_EQ(BatchStock("L1", batch, "BG1"), received + byBatch[batch]) << batch;
    }
    return byBatch;
  };
  EXPECT_EQ(takes(), (std::map<std::string, double>{{"B1", -3}, {"B2", -5}}));
  auto repost = [&](double used) {
    rows.SetIndexNumber(2);
    ASSERT_TRUE(rows.Findkey({Variant(kRun), Variant(1)}));
    rows.Edit();
    rows.Obj().UsedQuantity->SetAsFloat(used);
    rows.Post();
  };
  repost(6);  // every batch was taken: lowered, the row's own takes make room
  EXPECT_EQ(takes(), (std::map<std::string, double>{{"B1", -3}, {"B2", -3}}));
  repost(6);  // unchanged: the takes stay where they are
  EXPECT_EQ(takes(), (std::map<std::string, double>{{"B1", -3}, {"B2", -3}}));
  repost(8);
  EXPECT_EQ(takes(), (std::map<std::string, double>{{"B1", -3}, {"B2", -5}}));
  EXPECT_DOUBLE_EQ(Stock("L1", "BG1"), 0);
}

using FabricationBatchProcesses = testing_company::CompanyProcesses;

TEST_F(FabricationBatchProcesses, TwoProcessesNeverDrawTheSameBatch) {
  {
    auto db = Connect("anna");
    db->SetGeCtrlString(24667, "");
    db->SetGeCtrlString(24668, "F0000");
  }
  constexpr int kDraws = 60;
  auto draw = [&](const std::string& user, const std::filesystem::path& out) {
    return testing_company::RunChild([&, user, out] {
      auto db = Connect(user);
      std::ofstream file(out);
      for (int i = 0; i < kDraws; ++i) file << ReturnNextFabricationBatch(*db) << '\n';
      return file.good() ? 0 : 3;
    });
  };
  const pid_t first = draw("anna", File("anna.txt"));
  const pid_t second = draw("bjorn", File("bjorn.txt"));
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(testing_company::WaitChild(first, std::chrono::seconds(120)), 0);
  EXPECT_EQ(testing_company::WaitChild(second, std::chrono::seconds(120)), 0);
  std::set<std::string> all;
  size_t drawn = 0;
  for (const char* name : {"anna.txt", "bjorn.txt"}) {
    std::ifstream in(File(name));
    for (std::string batch; in >> batch; ++drawn) all.insert(batch);
  }
  EXPECT_EQ(drawn, 2u * kDraws);
  EXPECT_EQ(all.size(), drawn) << "a batch text was drawn twice";
  // The first draw finds no batch stored for the prefix's period and starts the counter at zeros.
  EXPECT_EQ(*all.begin(), "00000");
  EXPECT_EQ(*all.rbegin(), "00119");
}

}  // namespace
}  // namespace zv::testing

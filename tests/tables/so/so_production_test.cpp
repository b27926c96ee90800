// Production at sale driven through sales lines as a user posts them: a line of an item produced
// at sale takes its components out and the item in, is rescaled, replaced, copied, re-pointed and
// deleted with its production; after each step the stock equals a recomputation from the stock
// rows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/in/bom_fabricate.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/warehouses.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

// Item UPP (class 4) is produced at sale by bill "U": 2 of V1 and 1 of V2 make one; UPQ by bill
// "Q" of 3 of V2. The bill lines take the default warehouse BG1. V1 costs 10, V2 4, each with 100
// in BG1 and BG2.
class SoProductionTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    {
      _TTableInWarehouse w(db_.get());
      w.Open();
      for (const char* code : {"BG1", "BG2"}) {
        w.Insert();
        w.Obj().Code->SetAsString(code);
        w.Post();
      }
    }
    VatCode("S", 24);
    Customer("100", "", 0);
    for (const auto& [code, cost] : {std::pair{"V1", 10.0}, std::pair{"V2", 4.0}}) {
      Item(code, [cost = cost](InItemObject& o) { o.CostPrice->SetAsFloat(cost); });
      for (const char* wh : {"BG1", "BG2"}) {
        KeptIn(code, wh);
        Receive(code, wh, 100, cost);
      }
    }
    for (const char* code : {"UPP", "UPQ"}) {
      Item(code, [](InItemObject& o) { o.ItemClass->SetAsInteger(4); });
      for (const char* wh : {"BG1", "BG2"}) KeptIn(code, wh);
    }
    Bill("U", "UPP", 1, 1, {{"V1", 2}, {"V2", 1}});
    Bill("Q", "UPQ", 1, 1, {{"V2", 3}});
    head_ = std::make_unique<_TTableSoHead>(db_.get());
    lines_ = std::make_unique<_TTableSoLine>(db_.get());
    head_->SetWorkingSalesType(0);
    head_->Open();
    lines_->Open();
    head_->ActiveDetail(lines_.get());
    head_->Insert();
    head_->Obj().Customer->SetAsString("100");
    head_->Obj().InvoiceDate->SetAsDate(PackDate(2024, 3, 15));
    head_->Post();
  }
  void TearDown() override {
    lines_.reset();
    head_.reset();
    PricingTest::TearDown();
  }
  void KeptIn(const char* item, const char* wh) {
    _TTableInItemWarehouse t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    if (t.Findkey({Variant(item), Variant(wh), Variant(""), Variant(""), Variant(""), Variant("")})) return;
    t.Insert();
    t.Obj().ItemCode->SetAsString(item);
    t.Obj().Warehouse->SetAsString(wh);
    t.Post();
  }
  void Receive(const char* item, const char* wh, double quantity, double cost) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Origin->SetAsInteger(5);
    t.Obj().HeadId->SetAsInteger(1);
    t.Obj().SequenceNumber->SetAsInteger(++receipts_);
    t.Obj().ItemCode->SetAsString(item);
    t.Obj().Warehouse->SetAsString(wh);
    t.Obj().Quantity->SetAsFloat(quantity);
    t.Obj().CostPrice->SetAsFloat(cost);
    t.Obj().JournalDate->SetAsDate(PackDate(2024, 1, 2));
    t.Post();
  }
  struct Component {
    const char* Item;
    double Quantity;
  };
  void Bill(const char* number, const char* item, int32_t type, double produced, std::initializer_list<Component> parts) {
    _TTableInBOMHead head(db_.get());
    _TTableInBOMLine line(db_.get());
    head.Open();
    line.Open();
    head.ActiveDetail(&line);
    head.Insert();
    head.Obj().Number->SetAsString(number);
    head.Obj().ItemCode->SetAsString(item);
    head.Obj().BOMType->SetAsInteger(type);
    head.Obj().AmountProduced->SetAsFloat(produced);
    head.Post();
    for (const Component& c : parts) {
      line.Insert();
      line.Obj().ItemCode->SetAsString(c.Item);
      line.Obj().Quantity->SetAsFloat(c.Quantity);
      line.Post();
    }
  }
  void SetBill(const char* number, int32_t type, double produced) {
    _TTableInBOMHead head(db_.get());
    head.Open();
    head.SetIndexNumber(1);
    ASSERT_TRUE(head.Findkey({Variant(number)}));
    head.Edit();
    head.Obj().BOMType->SetAsInteger(type);
    head.Obj().AmountProduced->SetAsFloat(produced);
    head.Post();
  }
  void AddLine(const char* item, double quantity, const char* wh = "BG1") {
    lines_->Insert();
    SOLineObject& o = lines_->Obj();
    o.ItemCode->SetAsString(item);
    o.Warehouse->SetAsString(wh);
    o.Quantity->SetAsFloat(quantity);
    o.UnitPrice->SetAsFloat(100);
    o.NetAmount->SetAsFloat(100 * quantity);
    o.NetAmountWithTax->SetAsFloat(124 * quantity);
    lines_->Post();
  }
  template <class Change>
  void EditLine(Change change) {
    lines_->Edit();
    change(lines_->Obj());
    lines_->Post();
  }
  // The component rows of production `number`: item -> (used quantity, sale head, sale sequence).
  struct Row {
    double Used;
    int32_t Head, Seq;
  };
  std::map<std::string, Row> Rows(int32_t number) {
    _TTableInBOMFabricateItems t(db_.get());
    t.Open();
    t.SetIndexNumber(2);
    t.SetRange({Variant(number)});
    std::map<std::string, Row> out;
    for (t.First(); !t.Eof(); t.Next())
      out[t.Obj().ItemCode->AsString()] = {t.Obj().UsedQuantity->AsFloat(), t.Obj().OriginHeadId->AsInteger(),
                                           t.Obj().OriginSequenceNumber->AsInteger()};
    return out;
  }
  // Quantity in stock of every item and warehouse, from the item-warehouse rows and recomputed
  // from the stock rows; they must agree. Answers the recomputed figures.
  std::map<std::string, double> Stock() {
    std::map<std::string, double> fromRows;
    _TTableINTrans t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      fromRows[t.Obj().ItemCode->AsString() + "/" + t.Obj().Warehouse->AsString()] += t.Obj().Quantity->AsFloat();
    _TTableInItemWarehouse w(db_.get());
    w.Open();
    for (w.First(); !w.Eof(); w.Next()) {
      const std::string key = w.Obj().ItemCode->AsString() + "/" + w.Obj().Warehouse->AsString();
      EXPECT_NEAR(w.Obj().Quantity->AsFloat(), fromRows[key], 1e-9) << key;
    }
    return fromRows;
  }
  int32_t Number() { return lines_->Obj().FabricationNumber->AsInteger(); }
  double ItemCost(const char* item) {
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    EXPECT_TRUE(items.Findkey({Variant(item)}));
    return items.Obj().CostPrice->AsFloat();
  }

  std::unique_ptr<_TTableSoHead> head_;
  std::unique_ptr<_TTableSoLine> lines_;
  int32_t receipts_ = 0;
};

// Selling 3: components 6 and 3 out, UPP 3 in; the line's cost is the components' per unit sold,
// written to the item through a table of its own (the line's item table is read-only by default,
// setting 17467 0, and a write there undid every such sale).
TEST_F(SoProductionTest, ASaleMakesItsProductionAndTakesItsCost) {
  AddLine("UPP", 3);
  const int32_t number = Number();
  ASSERT_NE(number, 0);
  auto rows = Rows(number);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows["V1"].Used, 6);
  EXPECT_EQ(rows["V2"].Used, 3);
  EXPECT_EQ(rows["V1"].Head, head_->Obj().RecordId->AsInteger());
  EXPECT_EQ(rows["V1"].Seq, lines_->Obj().SequenceNumber->AsInteger());  // re-pointed after the store
  EXPECT_DOUBLE_EQ(lines_->Obj().CostPrice->AsFloat(), 24);
  EXPECT_DOUBLE_EQ(ItemCost("UPP"), 24);
  auto stock = Stock();
  EXPECT_EQ(stock["V1/BG1"], 94);
  EXPECT_EQ(stock["V2/BG1"], 97);
  EXPECT_EQ(stock["UPP/BG1"], 0);  // made 3, sold 3

  // A bill that makes 2 at a time: the components still follow the quantity sold.
  SetBill("U", 1, 2);
  AddLine("UPP", 3);
  rows = Rows(Number());
  EXPECT_EQ(rows["V1"].Used, 6);
  stock = Stock();
  EXPECT_EQ(stock["UPP/BG1"], -1.5);  // made 1.5, sold 3
  // A bill not produced at sale makes nothing.
  for (int32_t type : {0, 2}) {
    SetBill("U", type, 1);
    AddLine("UPP", 1);
    EXPECT_EQ(Number(), 0) << type;
  }
  Stock();
}

// Each edit of a stored line: rescaled when only the quantity changed, given up at quantity 0,
// replaced when item or warehouse changed (before, the old production stayed beside the new one and
// its components were taken twice), and gone with the line.
TEST_F(SoProductionTest, EditsRescaleOrReplaceTheProductionAndADeleteTakesItBack) {
  AddLine("UPP", 3);
  const int32_t first = Number();
  EditLine([](SOLineObject& o) { o.Quantity->SetAsFloat(6); });
  EXPECT_EQ(Number(), first);
  EXPECT_EQ(Rows(first)["V1"].Used, 12);
  auto stock = Stock();
  EXPECT_EQ(stock["V1/BG1"], 88);
  EXPECT_EQ(stock["UPP/BG1"], 0);

  struct Case {
    const char* Item;
    const char* Warehouse;
    double V1BG1, V1BG2, V2BG1, V2BG2;
  };
  const Case cases[] = {
      {"UPP", "BG2", 88, 100, 94, 100},   // warehouse: one production, not a second beside it
      {"UPQ", "BG2", 100, 100, 82, 100},  // item: the new bill's components only
  };
  for (const Case& c : cases) {
    const int32_t before = Number();
    EditLine([&](SOLineObject& o) {
      o.ItemCode->SetAsString(c.Item);  // a typed item starts the line anew, at quantity 1
      o.Warehouse->SetAsString(c.Warehouse);
      o.Quantity->SetAsFloat(6);
    });
    EXPECT_NE(Number(), before) << c.Item;
    EXPECT_TRUE(Rows(before).empty()) << c.Item;
    stock = Stock();
    EXPECT_EQ(stock["V1/BG1"], c.V1BG1) << c.Item;
    EXPECT_EQ(stock["V1/BG2"], c.V1BG2) << c.Item;
    EXPECT_EQ(stock["V2/BG1"], c.V2BG1) << c.Item;
    EXPECT_EQ(stock["V2/BG2"], c.V2BG2) << c.Item;
  }
  const int32_t last = Number();
  EditLine([](SOLineObject& o) { o.Quantity->SetAsFloat(0); });
  EXPECT_TRUE(Rows(last).empty());
  EditLine([](SOLineObject& o) { o.Quantity->SetAsFloat(2); });
  ASSERT_NE(Number(), 0);
  stock = Stock();
  EXPECT_EQ(stock["V2/BG1"], 94);
  const int32_t kept = Number();
  lines_->Delete();
  EXPECT_TRUE(Rows(kept).empty());
  stock = Stock();
  EXPECT_EQ(stock["V2/BG1"], 100);
  EXPECT_EQ(stock["UPQ/BG2"], 0);
}

// A copy of the production for a credit line gives the components back; re-pointing moves the
// rows to another sale; a missing bill refuses the post and leaves nothing.
TEST_F(SoProductionTest, ACopiedProductionGivesComponentsBackAndAMissingBillRefuses) {
  AddLine("UPP", 3);
  const int32_t source = Number();
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("UPP");
  lines_->Obj().Warehouse->SetAsString("BG1");
  lines_->Obj().Quantity->SetAsFloat(-3);
  lines_->fSkipFabricateOnPost = true;
  lines_->Post();
  lines_->fSkipFabricateOnPost = false;
  EXPECT_EQ(Number(), 0);
  lines_->FabricateFromNumber(source, 3);
  const int32_t copy = Number();
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, source);
  EXPECT_EQ(Rows(copy)["V1"].Used, -6);
  auto stock = Stock();
  EXPECT_EQ(stock["V1/BG1"], 100);
  EXPECT_EQ(stock["UPP/BG1"], 0);

  _TTableSoPostedLine posted(db_.get());
  posted.IsStandalone = true;
  posted.Open();
  posted.Insert();
  posted.Obj().HeadId->SetAsInteger(4711);
  posted.Obj().SequenceNumber->SetAsInteger(9);
  posted.Obj().InvoiceDate->SetAsDate(PackDate(2024, 3, 16));
  lines_->ReLinkTo(posted.Obj(), nullptr);
  posted.Cancel();
  EXPECT_EQ(Rows(copy)["V2"].Head, 4711);
  EXPECT_EQ(Rows(copy)["V2"].Seq, 9);

  Item("UPX", [](InItemObject& o) { o.ItemClass->SetAsInteger(4); });
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("UPX");
  lines_->Obj().Quantity->SetAsFloat(1);
  try {
    lines_->Post();
    ADD_FAILURE() << "a line of an item without a bill was stored";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Finn ekki uppskrift fyrir vörunúmer \"UPX\""), std::string::npos) << e.what();
    lines_->Cancel();
  }
  Stock();
}

// Two users selling the produced item at once: each sale gets a production number of its own and
// takes its own components, and the stock kept per warehouse equals the stock rows.
TEST_F(SoProductionTest, TwoUsersSellingAProducedItemAtOnceMakeAProductionEach) {
  int sold = 0;
  const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
      dir_ / "production", testing::TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableSoHead heads(db.get());
             _TTableSoLine lines(db.get());
             heads.SetWorkingSalesType(0);
             heads.Open();
             lines.Open();
             heads.ActiveDetail(&lines);
             try {
               heads.Insert();
               heads.Obj().Customer->SetAsString("100");
               heads.Obj().InvoiceDate->SetAsDate(PackDate(2024, 3, 15));
               heads.Post();
               together();
               lines.Insert();
               lines.Obj().ItemCode->SetAsString("UPP");
               lines.Obj().Warehouse->SetAsString("BG1");
               lines.Obj().Quantity->SetAsFloat(2);
               lines.Post();
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 2;
             }
             return 0;
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             if (first != 0 || second != 0)
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second);
             sold += 4;
             _TTableSoLine all(db_.get());
             all.IsStandalone = true;
             all.Open();
             std::set<int32_t> numbers;
             int made = 0;
             for (all.First(); !all.Eof(); all.Next()) {
               if (all.Obj().ItemCode->AsString() != "UPP") continue;
               ++made;
               numbers.insert(all.Obj().FabricationNumber->AsInteger());
               if (Rows(all.Obj().FabricationNumber->AsInteger())["V1"].Used != 4) return "a production of other quantities";
             }
             if (static_cast<int>(numbers.size()) != made || numbers.count(0) != 0)
               return std::to_string(made) + " sales hold " + std::to_string(numbers.size()) + " production numbers";
             auto stock = Stock();
             if (stock["V1/BG1"] != 100 - 2 * sold || stock["V2/BG1"] != 100 - sold)
               return "components V1 " + std::to_string(stock["V1/BG1"]) + ", V2 " + std::to_string(stock["V2/BG1"]);
             return "";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing

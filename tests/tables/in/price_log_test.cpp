// The price-change log: which price sets an item's edit logs, what a row holds (the values before
// the edit), the price sets not in use, the source of a journal's change, and the purchase terms
// only the first row carries.
#include "tables/in/price_log.h"

#include <gtest/gtest.h>

#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

// One log row as the tests compare it.
struct InPriceTranValues {
  int32_t PriceType;
  double Price, PriceWithVat, Vat, VatRation, Profit, CostPrice;
  int32_t Origin, JournalLine;
  double TransferCost;
};

class PriceLog : public ItemTest {
protected:
  void SetUp() override {
    ItemTest::SetUp();
    AddItem("1001", "Skrúfa", [](InItemObject& o) {
      o.UnitPrice1->SetAsFloat(50);
      o.UnitPrice1WithTax->SetAsFloat(62);
      o.UnitPrice2->SetAsFloat(100);
      o.UnitPrice2WithTax->SetAsFloat(124);
      o.ProfitRatio2->SetAsFloat(20);
      o.CostPrice->SetAsFloat(30);
    });
  }
  // Edits item 1001 with `edit` and posts it, which logs; answers the log's rows of the item.
  std::vector<InPriceTranValues> Edit(const std::function<void(InItemObject&)>& edit, TzvPriceLogState state = {}) {
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    EXPECT_TRUE(items.Findkey({Variant("1001")}));
    items.Edit();
    edit(items.Obj());
    items.PriceLog = state;
    items.Post();
    EXPECT_EQ(items.PriceLog.PriceChange.Origin, 0);  // the post clears the change's source
    _TTableInPriceTran log(db_.get());
    log.Open();
    std::vector<InPriceTranValues> rows;
    for (log.First(); !log.Eof(); log.Next()) {
      InPriceTranObject& o = log.Obj();
      rows.push_back({o.PriceType->AsInteger(), o.Price->AsFloat(), o.PriceWithVat->AsFloat(), o.Vat->AsFloat(),
                      o.VatRation->AsFloat(), o.Profit->AsFloat(), o.CostPrice->AsFloat(), o.Origin->AsInteger(),
                      o.POJournalFixedNumber->AsInteger(), o.TransferCost->AsFloat()});
    }
    return rows;
  }
};

TEST_F(PriceLog, WhatAnEditLogs) {
  struct Case {
    int32_t PriceSelection;
    std::function<void(InItemObject&)> Edit;
    std::vector<int32_t> PriceTypes;
  };
  const Case cases[] = {
      {2, [](InItemObject& o) { o.Description->SetAsString("Skrúfa 10"); }, {}},
      {1, [](InItemObject& o) { o.UnitPrice2->SetAsFloat(120); }, {1}},
      {0, [](InItemObject& o) { o.UnitPrice2->SetAsFloat(130); }, {}},  // price 2 not in use
      {2, [](InItemObject& o) { o.CostPrice->SetAsFloat(35); }, {0, 1, 2}},
      {1, [](InItemObject& o) { o.PurchasePrice->SetAsFloat(9); }, {0, 1}},
  };
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(9, c.PriceSelection);
    {
      _TTableInPriceTran log(db_.get());
      log.Open();
      for (log.First(); !log.Eof(); log.First()) log.Delete();
    }
    std::vector<int32_t> types;
    for (const InPriceTranValues& r : Edit(c.Edit)) types.push_back(r.PriceType);
    EXPECT_EQ(types, c.PriceTypes) << c.PriceSelection;
  }
}

TEST_F(PriceLog, ARowHoldsTheValuesBeforeTheEdit) {
  db_->SetGeCtrlNumber(9, 1);
  TzvPriceLogState state;
  state.PriceChange = {3, 77};
  state.TransferCost = 5;
  const auto rows = Edit(
      [](InItemObject& o) {
        o.UnitPrice1->SetAsFloat(0);
        o.UnitPrice2->SetAsFloat(120);
        o.UnitPrice2WithTax->SetAsFloat(148.8);
      },
      state);
  ASSERT_EQ(rows.size(), 2u);
  const InPriceTranValues& second = rows[1];
  EXPECT_EQ(second.PriceType, 1);
  EXPECT_EQ(second.Price, 100);
  EXPECT_EQ(second.PriceWithVat, 124);
  EXPECT_EQ(second.Vat, 24);
  EXPECT_DOUBLE_EQ(second.VatRation, 24);
  EXPECT_EQ(second.Profit, 20);
  EXPECT_EQ(second.CostPrice, 30);
  EXPECT_EQ(second.Origin, 3);
  EXPECT_EQ(second.JournalLine, 77);
  // Only the first row carries the purchase terms of the post.
  EXPECT_EQ(rows[0].TransferCost, 5);
  EXPECT_EQ(second.TransferCost, 0);
}

}  // namespace
}  // namespace zv::testing

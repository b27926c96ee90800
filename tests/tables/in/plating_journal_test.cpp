// Out-processing journals: the head's number, vendor copy, text and weight totals; the line's
// field reactions and validation; the line's stock row and the quantity out for processing through
// insert, edit (quantity, warehouse, item), delete and any sequence of them.
#include "tables/in/plating_journal_head.h"
#include "tables/in/plating_journal_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/in/stock_services.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/in/stock_world.h"

namespace zv::testing {
namespace {

// Lies inside the one accounting period SetUp creates, so a line dated with it passes the period
// rule, and an in date of 1 March 2024 comes before it.
constexpr uint32_t kDateOut = Day(2024, 3, 15);

// One stock row of a line: sequence number, item, warehouse, quantity.
using StockRow = std::tuple<int32_t, std::string, std::string, double>;

// Fixture with one open head table and one open line table bound to it. A test starts on a posted
// head for vendor 77 with warehouse BG1 both ways and no lines. Lines go through AddLine, EditLine
// and DeleteLine, and the effect is read back through Rows, Wop and Stock.
class PlatingJournalTest : public StockWorld {
protected:
  // The order matters: the base SetUp comes first because db_ is used right after it, then the
  // period and the vendor are posted, and the head comes last because it looks up vendor 77.
  void SetUp() override {
    StockWorld::SetUp();
    {
      // The period covers the whole of 2024, so dates in 2023 and 2025 serve as dates without a
      // period.
      _TTableGeAccountPeriod p(db_.get());
      p.Open();
      p.Insert();
      p.Obj().PeriodId->SetAsString("2024");
      p.Obj().FromDate->SetAsDate(Day(2024, 1, 1));
      p.Obj().ToDate->SetAsDate(Day(2024, 12, 31));
      p.Post();
    }
    {
      // The name, address and zip code are the values a new head is expected to copy when its
      // vendor is set to 77.
      _TTableAPVendor v(db_.get());
      v.Open();
      v.Insert();
      v.Obj().Number->SetAsString("77");
      v.Obj().Name->SetAsString("Húðun ehf.");
      v.Obj().Address1->SetAsString("Smiðjuvegi 4");
      v.Obj().ZipCode->SetAsString("200");
      v.Post();
    }
    // At 2.5 per stock unit a line of 10 V1 weighs 25, which the weight totals below build on.
    SetWeight("V1", 2.5);
    head_ = std::make_unique<_TTableInPlatingJournalHead>(db_.get());
    head_->Open();
    line_ = std::make_unique<_TTableInPlatingJournalLine>(db_.get());
    line_->Open();
    // Binds the line table to the head table, so lines inserted or walked through line_ belong to
    // the journal head_ stands on.
    line_->ActiveMaster(head_.get());
    NewHead();
  }
  // The line table goes first because it was given a pointer to the head table, and both go before
  // the base TearDown because they were built on its database.
  void TearDown() override {
    line_.reset();
    head_.reset();
    StockWorld::TearDown();
  }

  void SetWeight(const std::string& item, double weight) {
    ChangeItem(item, [&](InItemObject& o) { o.NetWeight->SetAsFloat(weight); });
  }
  // Changes one stored item through a table of its own, found by item number on index 1. The item
  // must exist: a failed ASSERT leaves this helper but not the calling test.
  void ChangeItem(const std::string& item, const std::function<void(InItemObject&)>& change) {
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    ASSERT_TRUE(items.Findkey({Variant(item)}));
    items.Edit();
    // Runs between Edit and Post, so whatever fields the callback sets are stored as one change.
    change(items.Obj());
    items.Post();
  }

  // Posts another journal and leaves head_ standing on it, so lines added afterwards go to the new
  // journal.
  void NewHead() {
    head_->Insert();
    head_->Obj().Vendor->SetAsString("77");
    head_->Obj().WarehouseOut->SetAsString("BG1");
    head_->Obj().WarehouseIn->SetAsString("BG1");
    head_->Post();
  }

  // Fills a new line as a user types it: out item and quantity, and the same back in.
  void Type(const std::string& item, double quantity, const std::string& warehouse = "BG1") {
    // Works on the current record, so the caller must have put line_ in insert state first.
    INPlatingLineObject& o = line_->Obj();
    o.DateOut->SetAsDate(kDateOut);
    o.ItemCodeOut->SetAsString(item);
    o.WarehouseOut->SetAsString(warehouse);
    o.QuantityOut->SetAsFloat(quantity);
    // Gives the way back an item and a warehouse but no quantity. QuantityIn stays untouched, so a
    // test that needs something received sets it itself.
    o.ItemCodeIn->SetAsString(item);
    o.WarehouseIn->SetAsString(warehouse);
  }
  // Returns the LineId as it stands after the post. That id is the key by which Find, EditLine,
  // DeleteLine and Rows reach the line later.
  int32_t AddLine(const std::string& item, double quantity, const std::string& warehouse = "BG1") {
    line_->Insert();
    Type(item, quantity, warehouse);
    line_->Post();
    return line_->Obj().LineId->AsInteger();
  }
  // Puts the line table on the head's line with this LineId.
  void Find(int32_t lineId) {
    // A plain scan from the first line of the current head. FAIL returns from Find alone, so
    // callers should pass an id that AddLine returned and that has not been deleted.
    for (line_->First(); !line_->Eof(); line_->Next())
      if (line_->Obj().LineId->AsInteger() == lineId) return;
    FAIL() << "no line " << lineId;
  }
  // The callback may set several fields. They are posted together, so the stock update sees one
  // step from the old line to the new one.
  void EditLine(int32_t lineId, const std::function<void(INPlatingLineObject&)>& change) {
    Find(lineId);
    line_->Edit();
    change(line_->Obj());
    line_->Post();
  }
  void DeleteLine(int32_t lineId) {
    Find(lineId);
    line_->Delete();
  }

  // Reads a line's stock rows afresh from the database. Index 1 is keyed by origin, line id and
  // sequence number. The range fixes the first two, so rows come in sequence order, and a line
  // without rows gives an empty vector. Origin 42 is the open journal, 45 the posted one.
  std::vector<StockRow> Rows(int32_t lineId, int32_t origin = 42) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    t.SetRange({Variant(origin), Variant(lineId)});
    std::vector<StockRow> rows;
    // Quantities keep their sign: goods sent out are negative, so a line of 10 reads as -10.
    for (t.First(); !t.Eof(); t.Next())
      rows.emplace_back(t.Obj().SequenceNumber->AsInteger(), t.Obj().ItemCode->AsString(), t.Obj().Warehouse->AsString(),
                        t.Obj().Quantity->AsFloat());
    return rows;
  }
  // Reads the QuantityWOP column of the item-warehouse row. It rises as goods go out while the
  // quantity on hand falls, so 10 sent out gives 10 here and -10 from Stock.
  double Wop(const std::string& item, const std::string& warehouse) { return Stock(item, warehouse, "QuantityWOP"); }

  // The messages one validation of a typed line gathers, and the field of the first.
  std::pair<std::string, std::string> Gathered(const std::function<void(INPlatingLineObject&)>& change) {
    // Having a handler here is what makes the validation gather its messages instead of stopping
    // at the first broken rule. Its body is empty because the text is picked up by the next
    // handler.
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    std::string gathered, field;
    // Keeps the text and field name of the latest call. A message without a field leaves the name
    // empty.
    line_->OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField* f) {
      gathered = text;
      field = f ? f->FieldName() : "";
    };
    // The typed line is valid as it stands, so what is reported comes from the caller's change.
    line_->Insert();
    Type("V1", 10);
    change(line_->Obj());
    try {
      // Validates without posting, so no line or stock row is left behind for the next case.
      line_->Validate(nullptr);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    // Takes the table out of insert state, whether or not the validation threw, so that the next
    // call can insert again.
    line_->Cancel();
    // This handler holds references to the local strings, so it must be removed before they go out
    // of scope. Clearing the display handler as well brings back the throwing behaviour that a
    // plain post relies on.
    line_->OnThrowValidateMessage = nullptr;
    db_->OnShowValidateErrorEvent = nullptr;
    return {gathered, field};
  }

  // Declared before line_ so that, even without TearDown, the line table would be destroyed before
  // the head it is bound to.
  std::unique_ptr<_TTableInPlatingJournalHead> head_;
  std::unique_ptr<_TTableInPlatingJournalLine> line_;
};

// Both cases start from a stored counter and expect the number after it. 41 gives 42, padded to
// six digits, and 1234566 gives 1234567, which shows that a longer number is not cut.
TEST_F(PlatingJournalTest, NewHeadDrawsItsNumberAndCopiesTheVendor) {
  struct Case {
    int32_t Counter;
    const char* BulkCode;
  } cases[] = {{41, "WOP-000042"}, {1234566, "WOP-1234567"}};
  for (const Case& c : cases) {
    // Sets the last number used in series 68. It has to happen before NewHead, which draws the
    // next one.
    SetGeNumbers(*db_, 68, c.Counter);
    NewHead();
    EXPECT_EQ(head_->Obj().BulkCode->AsString(), c.BulkCode);
  }
  EXPECT_EQ(head_->Obj().VName->AsString(), "Húðun ehf.");
  EXPECT_EQ(head_->Obj().ShipAddress1->AsString(), "Smiðjuvegi 4");
  EXPECT_EQ(head_->Obj().ShipZipCode->AsString(), "200");

  // An unknown vendor leaves name and address as they were.
  head_->Edit();
  head_->Obj().Vendor->SetAsString("99");
  EXPECT_EQ(head_->Obj().VName->AsString(), "Húðun ehf.");
  // Drops the edit, so the unknown vendor 99 is not stored on the head.
  head_->Cancel();

  // A posted journal draws no number.
  _TTableInPostedPlatingJournalHead posted(db_.get());
  posted.Open();
  posted.Insert();
  posted.Obj().Vendor->SetAsString("77");
  posted.Post();
  EXPECT_EQ(posted.Obj().BulkCode->AsString(), "");
  // The counter still shows the number drawn by the second head above, which proves that the
  // posted head left the series alone.
  EXPECT_EQ(GetGeNumbers(*db_, 68), 1234567);
  // Posted journals have an origin type of their own, which keeps their stock rows apart from
  // those under 42.
  EXPECT_EQ(posted.INTransOriginType(), 45);
}

TEST_F(PlatingJournalTest, HeadKeepsItsTextAndTheWeightsOfItsLines) {
  head_->Edit();
  // The text is set through a field fetched by name and comes back below through the memo service,
  // not through the same field.
  head_->FieldByNameZv("Text1")->SetAsString("Nikkelhúðun");
  head_->Post();
  // Finding the text at position 0 is a starts-with test, so anything the memo holds after it does
  // not matter.
  EXPECT_EQ(head_->LoadMemoText(-1).rfind("Nikkelhúðun", 0), 0u);

  const int32_t a = AddLine("V1", 10);  // 25 out
  const int32_t b = AddLine("V1", 4);   // 10 out
  EditLine(b, [](INPlatingLineObject& o) { o.QuantityIn->SetAsFloat(2); });  // 5 back
  // 10 and 4 units at 2.5 give 25 + 10 = 35 out. The 2 units back weigh 5, which leaves a
  // difference of 30.
  EXPECT_DOUBLE_EQ(head_->Obj().WeightOut->AsFloat(), 35);
  EXPECT_DOUBLE_EQ(head_->Obj().WeightIn->AsFloat(), 5);
  EXPECT_DOUBLE_EQ(head_->Obj().WeightDiff->AsFloat(), 30);
  EditLine(a, [](INPlatingLineObject& o) { o.QuantityOut->SetAsFloat(2); });  // 25 becomes 5
  // The edit must take off the line's old 25 before adding its new 5: 35 - 25 + 5 = 15. Adding
  // alone would give 40.
  EXPECT_DOUBLE_EQ(head_->Obj().WeightOut->AsFloat(), 15);
  DeleteLine(b);
  // Deleting the second line takes away its 10 out and also its 5 back, so 5 out and nothing in
  // remain.
  EXPECT_DOUBLE_EQ(head_->Obj().WeightOut->AsFloat(), 5);
  EXPECT_DOUBLE_EQ(head_->Obj().WeightIn->AsFloat(), 0);
  EXPECT_DOUBLE_EQ(head_->Obj().WeightDiff->AsFloat(), 5);

  // The head goes with its text, its lines and their stock rows.
  const int32_t recordId = head_->Obj().RecordId->AsInteger();
  // The record id was read before this call because the memo is looked up by it once the head is
  // gone.
  head_->Delete();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEINPLATINGHEADS, recordId, 100, 0), "");
  EXPECT_TRUE(Rows(a).empty());
  EXPECT_DOUBLE_EQ(Wop("V1", "BG1"), 0);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), 0);
}

// Nothing is posted here. The fields recompute one another as they are set, so the order of the
// assignments is part of the test, and Cancel throws the line away at the end.
TEST_F(PlatingJournalTest, TypedWeightsQuantitiesAndCostsFillTheLine) {
  SetWeight("V2", 2);
  line_->Insert();
  INPlatingLineObject& o = line_->Obj();
  // Holds the cost as typed. Its meaning follows CostBaseType: a cost per weight at 0, a bulk
  // amount for the whole line at 1.
  TzvField* cost = line_->FieldByNameZv("CostBaseTypeInput");
  ASSERT_NE(cost, nullptr);

  // Weight to quantity by the item's net weight per stock unit, and back.
  o.ItemCodeOut->SetAsString("V1");
  o.WeightOut->SetAsFloat(50);
  // 50 divided by the 2.5 that one V1 weighs gives 20 stock units.
  EXPECT_DOUBLE_EQ(o.QuantityOut->AsFloat(), 20);
  EXPECT_DOUBLE_EQ(o.BaseQuantityOut->AsFloat(), 20);
  EXPECT_EQ(o.CostBaseType->AsInteger(), 0);

  // An item without a weight gets no quantity from a weight, and is costed in bulk.
  o.ItemCodeOut->SetAsString("L1");
  EXPECT_EQ(o.CostBaseType->AsInteger(), 1);
  o.WeightOut->SetAsFloat(50);
  EXPECT_DOUBLE_EQ(o.QuantityOut->AsFloat(), 0);

  // A cost per weight of 3 for 10 stock units weighing 2 each; then the same as a bulk amount.
  o.CostBaseType->SetAsInteger(0);
  // L1 switched the line to bulk costing, so the type was set back to 0 before V2 is chosen and
  // the cost typed.
  o.ItemCodeOut->SetAsString("V2");
  o.QuantityOut->SetAsFloat(10);
  EXPECT_DOUBLE_EQ(o.WeightOut->AsFloat(), 20);
  cost->SetAsFloat(3);
  // 3 per weight times 2 per unit is 6 for one unit, and times 10 units it is 60 for the line. The
  // cost price in is the price out plus those 6.
  EXPECT_DOUBLE_EQ(o.WOPCost->AsFloat(), 6);
  EXPECT_DOUBLE_EQ(o.WOPCostAmount->AsFloat(), 60);
  EXPECT_DOUBLE_EQ(o.CostPriceIn->AsFloat(), o.CostPriceOut->AsFloat() + 6);
  o.CostBaseType->SetAsInteger(1);
  // Changing the type restates the cost already entered: the 3 per weight now reads as 60 without
  // being typed again.
  EXPECT_DOUBLE_EQ(cost->AsFloat(), 60);
  cost->SetAsFloat(60);
  // The way back from the bulk amount: 60 over 10 units is 6 for one unit, and 6 over a weight of
  // 2 is 3 per weight.
  EXPECT_DOUBLE_EQ(o.WOPCost->AsFloat(), 6);
  EXPECT_DOUBLE_EQ(o.WOPCostWeight->AsFloat(), 3);

  // Received back: the unit follows the out unit; the differences take what came back.
  o.UnitCodeOut->SetAsString("STK");
  EXPECT_EQ(o.UnitCodeIn->AsString(), "STK");
  o.ItemCodeIn->SetAsString("V2");
  o.WeightIn->SetAsFloat(14);
  // 14 at 2 per unit is 7 units back. Of the 10 sent out weighing 20, that leaves 3 units and a
  // weight of 6.
  EXPECT_DOUBLE_EQ(o.QuantityIn->AsFloat(), 7);
  EXPECT_DOUBLE_EQ(o.QuantityDiff->AsFloat(), 3);
  EXPECT_DOUBLE_EQ(o.WeightDiff->AsFloat(), 6);
  EXPECT_DOUBLE_EQ(o.TotalCostIn->AsFloat(), o.CostPriceIn->AsFloat() * 7);
  line_->Cancel();
}

TEST_F(PlatingJournalTest, EachRuleReportsItsMessageOnItsField) {
  // Control run: the line as typed breaks no rule, so a message in the cases below stems from the
  // change made there.
  EXPECT_EQ(Gathered([](INPlatingLineObject&) {}).first, "");
  struct Case {
    const char* Name;
    std::function<void(INPlatingLineObject&)> Change;
    std::string Message;
    const char* Field;
  };
  // A case breaks one rule on an otherwise valid line. The last one uses 1 March 2024, which has a
  // period, so it meets the date order rule and not the period rule.
  const Case cases[] = {
      {"out date without a period", [](INPlatingLineObject& o) { o.DateOut->SetAsDate(Day(2023, 3, 15)); },
       "Bókhaldtímabil fyrir uppgefna dagsetningu " + FormattedDate(Day(2023, 3, 15)) + " er ekki.", "DateOut"},
      {"in date without a period", [](INPlatingLineObject& o) { o.DateIn->SetAsDate(Day(2025, 1, 2)); },
       "Bókhaldtímabil fyrir uppgefna dagsetningu " + FormattedDate(Day(2025, 1, 2)) + " er ekki.", "DateIn"},
      {"no out date", [](INPlatingLineObject& o) { o.DateOut->SetAsDate(0); }, "Gefa þarf upp bókunardagsetningu.",
       "DateOut"},
      {"no out item", [](INPlatingLineObject& o) { o.ItemCodeOut->SetAsString(""); }, "Vörunúmer má ekki vanta",
       "ItemCodeOut"},
      {"unknown in item", [](INPlatingLineObject& o) { o.ItemCodeIn->SetAsString("XX"); }, "Vörunúmer er ekki til",
       "ItemCodeIn"},
      {"unknown out warehouse", [](INPlatingLineObject& o) { o.WarehouseOut->SetAsString("ZZ"); },
       "Birgðageymslu má ekki vanta", "WarehouseOut"},
      {"no in warehouse", [](INPlatingLineObject& o) { o.WarehouseIn->SetAsString(""); },
       "Birgðageymslu má ekki vanta", "WarehouseIn"},
      {"in item not kept there", [](INPlatingLineObject& o) { o.ItemCodeIn->SetAsString("S1"); },
       "Vörunúmer S1 finnst ekki í birgðageymslu BG1", "ItemCodeIn"},
      {"more back than out", [](INPlatingLineObject& o) { o.QuantityIn->SetAsFloat(12); },
       "Mismunur á magni " + FormatNumber(10, 2, false) + " má ekki vera minni en núll.", "BaseQuantityIn"},
      {"in before out", [](INPlatingLineObject& o) { o.DateIn->SetAsDate(Day(2024, 3, 1)); },
       "Date in " + FormattedDate(Day(2024, 3, 1)) + " can not be less than date out " + FormattedDate(kDateOut) + ".",
       "DateIn"},
  };
  for (const Case& c : cases) {
    const auto [gathered, field] = Gathered(c.Change);
    // The message is looked for inside the gathered text, whereas the field name must match
    // exactly.
    EXPECT_NE(gathered.find(c.Message), std::string::npos) << c.Name << ": " << gathered;
    EXPECT_EQ(field, c.Field) << c.Name;
  }

  // Without a validation display the first broken rule stops the post: no line, no stock row.
  line_->Insert();
  Type("V1", 10);
  line_->Obj().DateOut->SetAsDate(0);
  // Gathered has cleared its handlers by now, so the missing date raises an exception instead of
  // being collected.
  EXPECT_THROW(line_->ValidatePost(), EzvDatabaseError);
  line_->Cancel();
  EXPECT_DOUBLE_EQ(Wop("V1", "BG1"), 0);
}

TEST_F(PlatingJournalTest, ALineOfTenIsOneRowOutAndTenOutForProcessing) {
  // Costed by the item's own cost price (cost method 0).
  ChangeItem("V1", [](InItemObject& o) {
    o.CostMethod->SetAsInteger(0);
    o.CostPrice->SetAsFloat(40);
  });
  // The item's cost was set first because the line takes its cost price out from the item as it is
  // typed.
  const int32_t id = AddLine("V1", 10);
  EXPECT_DOUBLE_EQ(line_->Obj().CostPriceOut->AsFloat(), 40);
  // One row with sequence 0 and the sign turned: stock falls by 10 while the quantity out for
  // processing rises by 10.
  EXPECT_EQ(Rows(id), (std::vector<StockRow>{{0, "V1", "BG1", -10}}));
  EXPECT_DOUBLE_EQ(Wop("V1", "BG1"), 10);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), -10);
  {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // Looks the row up by its full key: origin 42, the line's id and sequence 0.
    ASSERT_TRUE(t.Findkey({Variant(42), Variant(id), Variant(0)}));
    EXPECT_EQ(t.Obj().Text->AsString(), "Húðun ehf.");
    EXPECT_EQ(t.Obj().Reference->AsString(), head_->Obj().BulkCode->AsString());
    EXPECT_EQ(t.Obj().JournalDate->AsDate(), kDateOut);
    // Weight and amount carry the sign of the quantity: -10 at 2.5 is -25, and -10 at a cost of 40
    // is -400.
    EXPECT_DOUBLE_EQ(t.Obj().NetWeight->AsFloat(), -25);
    EXPECT_DOUBLE_EQ(t.Obj().CostPrice->AsFloat(), 40);
    EXPECT_DOUBLE_EQ(t.Obj().CostAmount->AsFloat(), -400);
  }

  EditLine(id, [](INPlatingLineObject& o) { o.QuantityOut->SetAsFloat(12); });
  // The edit rewrites the row in place. A second row, or 22 out for processing, would mean the old
  // 10 had not been taken back.
  EXPECT_EQ(Rows(id), (std::vector<StockRow>{{0, "V1", "BG1", -12}}));
  EXPECT_DOUBLE_EQ(Wop("V1", "BG1"), 12);

  DeleteLine(id);
  EXPECT_TRUE(Rows(id).empty());
  EXPECT_DOUBLE_EQ(Wop("V1", "BG1"), 0);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), 0);
}

// Both lines use the same item and warehouse, so they share one stock figure of 10 + 3 = 13 but
// keep separate rows. Deleting one must leave the other's row and its 3 untouched.
TEST_F(PlatingJournalTest, EveryLineHasItsOwnLineIdAndStockRow) {
  const int32_t a = AddLine("V1", 10);
  const int32_t b = AddLine("V1", 3);
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(Rows(a).size(), 1u);
  EXPECT_EQ(Rows(b).size(), 1u);
  EXPECT_DOUBLE_EQ(Wop("V1", "BG1"), 13);
  DeleteLine(a);
  EXPECT_EQ(Rows(b), (std::vector<StockRow>{{0, "V1", "BG1", -3}}));
  EXPECT_DOUBLE_EQ(Wop("V1", "BG1"), 3);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), -3);
}

TEST_F(PlatingJournalTest, MovingALineTakesItsAmountFromTheOldItemAndWarehouse) {
  const int32_t id = AddLine("V1", 10);
  // Changes the warehouse alone. The 10 must leave BG1 and arrive in BG2, both on hand and out for
  // processing.
  EditLine(id, [](INPlatingLineObject& o) { o.WarehouseOut->SetAsString("BG2"); });
  EXPECT_EQ(Rows(id), (std::vector<StockRow>{{0, "V1", "BG2", -10}}));
  EXPECT_DOUBLE_EQ(Wop("V1", "BG1"), 0);
  EXPECT_DOUBLE_EQ(Wop("V1", "BG2"), 10);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), 0);
  EXPECT_DOUBLE_EQ(Stock("V1", "BG2"), -10);

  // Item and quantity change in one edit, so the old item must be relieved of the old 10. Taking
  // off the new 4 instead would leave 6 on V1 in BG2.
  EditLine(id, [](INPlatingLineObject& o) {
    o.ItemCodeOut->SetAsString("V2");
    o.QuantityOut->SetAsFloat(4);
  });
  EXPECT_EQ(Rows(id), (std::vector<StockRow>{{0, "V2", "BG2", -4}}));
  EXPECT_DOUBLE_EQ(Wop("V1", "BG2"), 0);
  EXPECT_DOUBLE_EQ(Wop("V2", "BG2"), 4);
  EXPECT_DOUBLE_EQ(Stock("V2", "BG2"), -4);
}

TEST_F(PlatingJournalTest, DeleteTakesEveryRowOfTheLineEvenWithoutItsOwn) {
  const int32_t id = AddLine("V1", 10);
  // A row of the line written by a later step, and the line's own row gone.
  Post({.Origin = 42, .Seq = 2, .Item = "V1", .Warehouse = "BG1", .Quantity = 5});
  {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // The posted row is first found under 1 as its second key part.
    ASSERT_TRUE(t.Findkey({Variant(42), Variant(1), Variant(2)}));
    t.Edit();
    // HeadId is that second key part, so setting it moves the row into the range that Rows and the
    // line's delete work on.
    t.Obj().HeadId->SetAsInteger(id);
    t.Post();
    ASSERT_TRUE(t.Findkey({Variant(42), Variant(id), Variant(0)}));
    t.Delete();
  }
  // Proves the set-up before the delete: sequence 2 remains and the line's own sequence 0 is gone.
  EXPECT_EQ(Rows(id), (std::vector<StockRow>{{2, "V1", "BG1", 5}}));
  DeleteLine(id);
  EXPECT_TRUE(Rows(id).empty());
  EXPECT_DOUBLE_EQ(Stock("V1", "BG1"), 0);
}

TEST_F(PlatingJournalTest, ModelTransferStatusAndPostedLinesLeaveTheStockRowAlone) {
  // Written only by a post-out step.
  line_->Insert();
  Type("V1", 10);
  // With INTransModel 1 the post stores the line but writes no stock row and adds nothing to the
  // quantity out for processing.
  line_->Obj().INTransModel->SetAsInteger(1);
  line_->Post();
  EXPECT_TRUE(Rows(line_->Obj().LineId->AsInteger()).empty());
  EXPECT_DOUBLE_EQ(Wop("V1", "BG1"), 0);

  // Transferred: an edit no longer moves the row, a delete still takes it.
  const int32_t id = AddLine("V2", 5);
  // Status and quantity change in the same edit, and the new status already holds: the row stays
  // at -5 although the line now says 8.
  EditLine(id, [](INPlatingLineObject& o) {
    o.TransferStatus->SetAsInteger(1);
    o.QuantityOut->SetAsFloat(8);
  });
  EXPECT_EQ(Rows(id), (std::vector<StockRow>{{0, "V2", "BG1", -5}}));
  DeleteLine(id);
  EXPECT_TRUE(Rows(id).empty());
  // Neither the 5 first counted nor the edited 8 may be left behind once the line is deleted.
  EXPECT_DOUBLE_EQ(Wop("V2", "BG1"), 0);

  // A new line puts the head back to untransferred.
  head_->Edit();
  head_->Obj().TransferStatus->SetAsInteger(2);
  head_->Post();
  AddLine("V2", 1);
  // Read straight from head_ without finding it again, so the line's post must also show in the
  // open head record.
  EXPECT_EQ(head_->Obj().TransferStatus->AsInteger(), 0);

  // Posted lines write nothing.
  _TTableInPostedPlatingJournalHead postedHead(db_.get());
  postedHead.Open();
  postedHead.Insert();
  postedHead.Post();
  _TTableInPostedPlatingJournalLine posted(db_.get());
  posted.Open();
  posted.ActiveMaster(&postedHead);
  posted.Insert();
  // The id is set by hand so that the two lookups below have a known key. They search both the
  // posted origin 45 and the open journal's 42.
  posted.Obj().LineId->SetAsInteger(900);
  posted.Obj().ItemCodeOut->SetAsString("V1");
  posted.Obj().QuantityOut->SetAsFloat(3);
  posted.Obj().BaseQuantityOut->SetAsFloat(3);
  posted.Post();
  EXPECT_TRUE(Rows(900, 45).empty());
  EXPECT_TRUE(Rows(900, 42).empty());
  // Releases the master before the two local tables go out of scope.
  posted.ActiveMaster(nullptr);
}

// With out-processing in use an item sent out or received back on a line may not be deleted.
TEST_F(PlatingJournalTest, AnItemOnALineIsNotDeleted) {
  db_->SetGeCtrlNumber(25743, 1);  // "INPLATING"
  std::string text;
  // Control: V2 may be deleted while no line names it, so the refusal below comes from the line.
  EXPECT_TRUE(InItems_CanDelete(*db_, "V2", text));
  line_->Insert();
  Type("V1", 10);
  // V2 appears on the in side and V1 on the out side, so the loop covers both ways an item can be
  // held by a line.
  line_->Obj().ItemCodeIn->SetAsString("V2");
  line_->Post();
  for (const char* item : {"V1", "V2"}) {
    EXPECT_FALSE(InItems_CanDelete(*db_, item, text)) << item;
    EXPECT_EQ(text, "Vörunúmer á sér hreyfingar og því má ekki fella það!");
  }
}

// Any run of inserts, edits and deletes leaves each item-warehouse row's quantity out for
// processing (and on hand) equal to what the remaining lines say.
TEST_F(PlatingJournalTest, OutForProcessingAlwaysEqualsTheLines) {
  // The fixed seed gives the same 40 steps in each run, so the step number in a failure can be
  // reached again.
  std::mt19937 random(52);
  const char* items[] = {"V1", "V2"};
  const char* warehouses[] = {"BG1", "BG2"};
  std::vector<int32_t> ids;
  for (int step = 0; step < 40; ++step) {
    const uint32_t op = random() % 3;
    const std::string item = items[random() % 2], warehouse = warehouses[random() % 2];
    // Between 1 and 20, so a line never has a quantity of zero.
    const double quantity = 1 + random() % 20;
    // With no lines left there is nothing to edit or delete, so the step inserts whatever was
    // drawn.
    if (op == 0 || ids.empty()) {
      ids.push_back(AddLine(item, quantity, warehouse));
    } else if (op == 1) {
      // The drawn item and warehouse may equal the old ones, so an edit can change the quantity
      // alone or move the line as well.
      EditLine(ids[random() % ids.size()], [&](INPlatingLineObject& o) {
        o.ItemCodeOut->SetAsString(item);
        o.WarehouseOut->SetAsString(warehouse);
        o.QuantityOut->SetAsFloat(quantity);
      });
    } else {
      const size_t at = random() % ids.size();
      DeleteLine(ids[at]);
      ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(at));
    }

    // The expected figures are summed anew from the stored lines after each step rather than
    // carried along, so they do not depend on how the step was done.
    std::map<std::pair<std::string, std::string>, double> expected;
    _TTableInPlatingJournalLine lines(db_.get());
    lines.Open();
    for (lines.First(); !lines.Eof(); lines.Next())
      expected[{lines.Obj().ItemCodeOut->AsString(), lines.Obj().WarehouseOut->AsString()}] +=
          lines.Obj().BaseQuantityOut->AsFloat();
    for (const char* i : items)
      for (const char* w : warehouses) {
        // A pair without lines gets 0 from the map, so a row emptied by a move or a delete is
        // checked too.
        const double out = expected[{i, w}];
        // ASSERT ends the test at the first step that goes wrong, since the later steps would
        // carry the same difference along.
        ASSERT_DOUBLE_EQ(Wop(i, w), out) << "step " << step << " " << i << "/" << w;
        ASSERT_DOUBLE_EQ(Stock(i, w), -out) << "step " << step << " " << i << "/" << w;
      }
  }
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

// Two users adding a line each to one journal at once, of one item out of one warehouse: both lines
// are stored, and the quantity out for processing and the journal's weight out count both.
TEST_F(PlatingJournalTest, TwoUsersAddingLinesToOneJournalAtOnceBothCount) {
  // The stations open tables of their own, so they need the id to find the journal head_ stands
  // on.
  const int32_t headId = head_->Obj().RecordId->AsInteger();
  // Grows by 8 a round, because the rounds add to the same journal and earlier lines stay.
  double stored = 0;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "lines", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station works through its own connection and user, as two separate programs
             // would.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableInPlatingJournalHead heads(db.get());
             _TTableInPlatingJournalLine lines(db.get());
             heads.Open();
             lines.Open();
             lines.ActiveMaster(&heads);
             heads.SetIndexNumber(0);
             // The master must stand on the journal before the insert, so that the new line is
             // tied to it. A return of 3 means the journal was not found.
             if (!heads.Findkey({Variant(headId)})) return 3;
             lines.Insert();
             INPlatingLineObject& o = lines.Obj();
             o.DateOut->SetAsDate(kDateOut);
             o.ItemCodeOut->SetAsString("V1");
             o.WarehouseOut->SetAsString("BG1");
             o.QuantityOut->SetAsFloat(station == 0 ? 3 : 5);
             o.ItemCodeIn->SetAsString("V1");
             o.WarehouseIn->SetAsString("BG1");
             // Called once the line is filled and just before the post, so what overlaps between
             // the stations is the post and not the typing.
             together();
             try {
               lines.Post();
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               // Tells a failed post apart from a missing journal. The reason goes to stderr, as
               // the answer is just a number.
               return 2;
             }
             return 0;
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             // A station that did not answer 0 stored no line to count on, so the sums are not
             // compared for that round.
             if (first != 0 || second != 0)
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second);
             // The stations send out 3 and 5.
             stored += 8;
             _TTableInPlatingJournalLine lines(db_.get());
             lines.Open();
             double out = 0, weight = 0;
             for (lines.First(); !lines.Eof(); lines.Next()) {
               out += lines.Obj().BaseQuantityOut->AsFloat();
               weight += lines.Obj().WeightOut->AsFloat();
             }
             _TTableInPlatingJournalHead heads(db_.get());
             heads.Open();
             heads.SetIndexNumber(0);
             if (!heads.Findkey({Variant(headId)})) return "no journal";
             std::string wrong;
             // The three checks tell the losses apart: a missing line, a lost update of the stock
             // row, or a lost update of the journal's weight. The last two are measured against
             // the lines found, so a missing line is not reported again there.
             if (!IsEqual(out, stored)) wrong += "lines hold " + std::to_string(out) + "; ";
             if (!IsEqual(Wop("V1", "BG1"), out)) wrong += "out for processing " + std::to_string(Wop("V1", "BG1")) + "; ";
             if (!IsEqual(heads.Obj().WeightOut->AsFloat(), weight))
               wrong += "journal weight " + std::to_string(heads.Obj().WeightOut->AsFloat()) + " of " +
                        std::to_string(weight);
             return wrong;
           }});
  // Two updates may miss each other in one round by luck, so the test passes only if the figures
  // agreed in all the rounds.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing

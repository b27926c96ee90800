// The bills of materials: heads and their component lines, line texts kept as memos and deleted
// with the head, the rules a head and a line must pass (a bill that would contain itself through
// its components included), the cost roll-up of a head and of a quantity of a produced item.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/exception.h"
#include "tables/ge/memo_services.h"
#include "tables/in/bom_services.h"
#include "tests/tables/in/bom_world.h"

namespace zv::testing {
namespace {

using Bom = BomWorld;

// Reads the lines back through a table of its own, ranged on the head's RecordId, so a result
// shows what is stored and not what another open table holds. Sequence numbers are appended to
// `seqs` in step with the items; the vector is not cleared first, so pass an empty one.
std::vector<std::string> LineItems(TzvDefaultDatabase& db, int32_t head, std::vector<int32_t>* seqs = nullptr) {
  _TTableInBOMLine lines(&db);
  lines.IsStandalone = true;
  lines.Open();
  lines.SetRange({Variant(head)});
  std::vector<std::string> items;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    items.push_back(lines.Obj().ItemCode->AsString());
    if (seqs) seqs->push_back(lines.Obj().SequenceNumber->AsInteger());
  }
  return items;
}

// The second head also has V1 as a component and a text of its own. A delete that went by item, or
// that took every line text, would therefore show up in the checks on `other`.
TEST_F(Bom, LinesAndTheirTextsGoWithTheHead) {
  const int32_t head = AddHead("U1", "P1", 1);
  const int32_t other = AddHead("U2", "P2", 0);
  EXPECT_EQ(AddLine("U1", "V1", 2, "", "Tvær skrúfur"), "");
  EXPECT_EQ(AddLine("U1", "V2", 4, "", "Fjórar rær"), "");
  EXPECT_EQ(AddLine("U2", "V1", 1, "BG1", "Önnur"), "");
  // The sequence numbers must be collected before the delete: a line's memo is keyed by head
  // RecordId and sequence number, and once the lines are gone nothing is left to read the keys
  // from.
  std::vector<int32_t> seqs;
  std::vector<int32_t> otherSeqs;
  EXPECT_EQ(LineItems(*db_, head, &seqs), (std::vector<std::string>{"V1", "V2"}));
  LineItems(*db_, other, &otherSeqs);
  ASSERT_EQ(seqs.size(), 2u);
  // The text was written without a line end and comes back with CR LF after it, so an exact
  // comparison has to include that.
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEINBOMLINE, head, seqs[0], kInBOMLineMemoPageId), "Tvær skrúfur\r\n");

  _TTableInBOMHead heads(db_.get());
  heads.Open();
  heads.SetIndexNumber(1);
  ASSERT_TRUE(heads.Findkey({Variant("U1")}));
  heads.Delete();
  EXPECT_TRUE(LineItems(*db_, head).empty());
  for (int32_t seq : seqs) EXPECT_FALSE(HasGeMemo(*db_, IDTABLEINBOMLINE, head, seq, kInBOMLineMemoPageId)) << seq;
  // Another head's lines and texts stay.
  EXPECT_EQ(LineItems(*db_, other), (std::vector<std::string>{"V1"}));
  EXPECT_TRUE(HasGeMemo(*db_, IDTABLEINBOMLINE, other, otherSeqs.at(0), kInBOMLineMemoPageId));
}

// U1 is written past the rules so that P1 already has a bill when H6 tries to claim it. The table
// gives each refusal a row of its own, and only H7 is to be stored.
TEST_F(Bom, HeadRules) {
  AddHead("U1", "P1", 0);
  struct Case {
    const char* Number;
    const char* Item;
    double Produced;
    const char* Refusal;  // empty: stored
  };
  // Order matters for P2: H4 and H5 must leave no row behind, or H7 would be refused as a second
  // bill for the same item.
  const Case cases[] = {
      {"H1", "", 1, "Slá verður inn vörunúmer."},
      {"H2", "X9", 1, "Vara er ekki til."},
      {"H3", "V1", 1, "Tegund vöru verður að vera uppskrift"},
      {"H4", "P2", 0, "Framleiðslumagn er minna eða jafnt og 0"},
      {"H5", "P2", -1, "Framleiðslumagn er minna eða jafnt og 0"},
      {"H6", "P1", 1, "Vörunúmer er þegar skráð á aðra uppskrift"},
      {"H7", "P2", 2, ""},
  };
  for (const Case& c : cases) {
    const std::string message = PostRowOn<_TTableInBOMHead>(*db_, [&](InBOMHeadObject& o) {
      o.Number->SetAsString(c.Number);
      o.ItemCode->SetAsString(c.Item);
      o.AmountProduced->SetAsFloat(c.Produced);
    });
    if (*c.Refusal == 0) EXPECT_EQ(message, "") << c.Number;
    else EXPECT_TRUE(Has(message, c.Refusal)) << c.Number << ": " << message;
  }
  // Saving the same head again is no second head for its item.
  _TTableInBOMHead t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("U1")}));
  t.Edit();
  t.Obj().Description->SetAsString("Breytt");
  EXPECT_NO_THROW(t.ValidatePost());
}

// The third argument of AddHead decides two of the outcomes. S9 is refused as a component because
// its own head has type 1, and V1 without a warehouse is refused on A (type 0) but accepted on C
// (type 1).
TEST_F(Bom, LineRules) {
  AddHead("A", "P1", 0);
  AddHead("B", "P2", 0);
  AddHead("S", "S9", 1);
  AddHead("C", "P3", 1);
  struct Case {
    const char* Head;
    const char* Item;
    double Quantity;
    const char* Warehouse;
    const char* Refusal;
  };
  // The cases run in sequence against the same heads, so accepted lines stay on A and C while
  // later cases are checked. A new case must allow for them.
  const Case cases[] = {
      {"A", "", 1, "BG1", "Slá verður inn vörunúmer."},
      {"A", "X9", 1, "BG1", "Vara er ekki til."},
      {"A", "S9", 1, "BG1", "framleitt við sölu"},
      {"A", "P1", 1, "BG1", "sama vörunúmer og uppskriftin"},
      {"A", "V1", 0, "BG1", "Magn má ekki vera 0"},
      {"A", "V1", 1, "", "Birgðageymslu má ekki vanta"},
      {"A", "S1", 1, "BG1", ""},  // a service item needs no stock row
      {"A", "V1", 1, "BG3", "Vörunúmer er ekki til í birgðageymslu"},
      {"A", "P2", 1, "BG1", ""},  // produced ahead: a component like any other
      {"C", "V1", 1, "", ""},     // produced at sale: the sale's warehouse
  };
  for (const Case& c : cases) {
    const std::string message = AddLine(c.Head, c.Item, c.Quantity, c.Warehouse);
    if (*c.Refusal == 0) EXPECT_EQ(message, "") << c.Item << "/" << c.Warehouse;
    else EXPECT_TRUE(Has(message, c.Refusal)) << c.Item << "/" << c.Warehouse << ": " << message;
  }
}

TEST_F(Bom, ABillThatWouldContainItselfIsRefusedAndItsCostRaises) {
  AddHead("A", "P1", 0);
  AddHead("B", "P2", 0);
  AddHead("C", "P3", 0);
  ASSERT_EQ(AddLine("A", "P2", 1), "");
  ASSERT_EQ(AddLine("B", "P3", 1), "");
  // P3 -> P1 -> P2 -> P3: refused two levels down.
  EXPECT_TRUE(Has(AddLine("C", "P1", 1), "P1")) << "A -> B -> C -> A must be refused";
  // The shorter loop, P1 -> P2 -> P1, is found one level down.
  EXPECT_TRUE(Has(AddLine("B", "P1", 1), "P1"));
  // A plain component still goes onto C, so the refusal above came from P1 and not from the head.
  EXPECT_EQ(AddLine("C", "V1", 1), "");
  // Written past the rules, the roll-up stops at the item that comes back.
  AddLine("C", "P1", 1, "BG1", "", false);
  // A try block is used in place of EXPECT_THROW because the message must be checked too: it has
  // to name the item that closes the loop. ADD_FAILURE only records the failure and does not
  // throw, so the catch cannot swallow it.
  try {
    CalculateCostPrice(*db_, "P1", 1);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_TRUE(Has(e.Message, "\"P1\"")) << e.Message;
  }
}

// Head A makes 2 units per bill, so a quantity is divided by AmountProduced before the lines are
// multiplied. One bill costs 2 x 10 + 1 x 12 = 32, and 4 units need two bills.
TEST_F(Bom, CostOfAQuantityRollsUpThroughBillsProducedAhead) {
  AddHead("A", "P1", 0, 2);
  AddHead("B", "P2", 0, 1);
  AddHead("S", "S9", 1, 1);
  ASSERT_EQ(AddLine("A", "V1", 2), "");
  ASSERT_EQ(AddLine("A", "P2", 1), "");
  ASSERT_EQ(AddLine("B", "V2", 3), "");
  ASSERT_EQ(AddLine("S", "V1", 5, ""), "");
  // 4 of P1 is twice the bill: 2 x (2 x 10) + 2 of P2 at 3 x 4 each.
  EXPECT_DOUBLE_EQ(CalculateCostPrice(*db_, "P1", 4), 64);
  EXPECT_DOUBLE_EQ(CalculateCostPrice(*db_, "P1", 0), 0);
  // A bill of type 1 is costed the same way when asked for directly: 2 x (5 x 10) = 100.
  EXPECT_DOUBLE_EQ(CalculateCostPrice(*db_, "S9", 2), 100);
  // X9 is no item at all, while P3 is an item without a head. Both must raise, since an answer of
  // 0 would look like a real cost.
  for (const char* missing : {"X9", "P3"}) EXPECT_THROW(CalculateCostPrice(*db_, missing, 1), Exception) << missing;
}

TEST_F(Bom, UpdateTotalsRollsUpCostAndSales) {
  AddHead("A", "P1", 0, 1);
  ASSERT_EQ(AddLine("A", "V1", 2), "");
  ASSERT_EQ(AddLine("A", "V2", 4), "");
  {  // The second line keeps its own cost price.
    _TTableInBOMLine lines(db_.get());
    lines.IsStandalone = true;
    lines.Open();
    // The literal 1 stands for the RecordId of the only head written here. If another head is
    // added before it, use the value AddHead returns.
    lines.SetRange({Variant(1)});
    lines.Last();
    lines.Edit();
    lines.Obj().UseCostPriceFromLine->SetAsBoolean(true);
    lines.Obj().CostPrice->SetAsFloat(5);
    lines.Post();
  }
  // This receipt gives V1 its 7 on hand in BG1. Its cost equals the card's 10, so the expected
  // cost total is the same either way.
  Post({.Origin = 5, .Seq = 1, .Item = "V1", .Warehouse = "BG1", .Quantity = 7, .CostPrice = 10});
  _TTableInBOMHead head(db_.get());
  head.Open();
  head.UpdateTotals("A");
  // V2 counts at the line's own 5 and not at the card's 4, which makes 40 in all; with the card's
  // price it would be 36.
  EXPECT_DOUBLE_EQ(head.Obj().CostPrice->AsFloat(), 2 * 10 + 4 * 5);
  EXPECT_DOUBLE_EQ(head.Obj().SaleAmount->AsFloat(), 2 * 30 + 4 * 10);
  EXPECT_FALSE(head.isUpdating);
  _TTableInBOMLine lines(db_.get());
  lines.IsStandalone = true;
  lines.Open();
  lines.SetRange({Variant(head.Obj().RecordId->AsInteger())});
  lines.First();
  // The sales total is 60 + 40 = 100, so each line's share in percent is the same figure as its
  // sales amount.
  EXPECT_DOUBLE_EQ(lines.Obj().ValuePros->AsFloat(), 60);
  EXPECT_DOUBLE_EQ(lines.Obj().QuantityOnHand->AsFloat(), 7);
  lines.Next();
  EXPECT_DOUBLE_EQ(lines.Obj().CostPrice->AsFloat(), 5);
  EXPECT_DOUBLE_EQ(lines.Obj().ValuePros->AsFloat(), 40);

  // An unknown number raises, and the table must be back on index 0 even though the call ended in
  // an exception.
  EXPECT_THROW(head.UpdateTotals("NONE"), EzvDatabaseError);
  EXPECT_EQ(head.IndexNumber(), 0);
}

// With a sales total of 0 a share would be a division by zero. The stored share must be a plain 0;
// a NaN would fail the comparison.
TEST_F(Bom, UpdateTotalsWithoutSalesPricesLeavesNoShares) {
  AddHead("A", "P1", 0, 1);
  ASSERT_EQ(AddLine("A", "S1", 2), "");
  _TTableInBOMHead head(db_.get());
  head.Open();
  head.UpdateTotals("A");
  EXPECT_DOUBLE_EQ(head.Obj().SaleAmount->AsFloat(), 0);
  _TTableInBOMLine lines(db_.get());
  lines.IsStandalone = true;
  lines.Open();
  lines.First();
  EXPECT_DOUBLE_EQ(lines.Obj().ValuePros->AsFloat(), 0);
}

}  // namespace
}  // namespace zv::testing

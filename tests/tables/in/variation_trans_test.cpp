// The variation transactions and the variation stock they keep: the stock effect of post, edit and
// delete by kind of line, fix mode, posted documents, the kind fixed on edit, the zero filter, and
// a stock transaction posted with variations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/variations.h"
#include "stock_world.h"
#include "tables/in/variation_trans.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

// Tests variation transactions and the stock figures they keep for each pair of subgroups of an
// item in a warehouse. The tests post, edit and delete transaction rows, then read the stock row
// back through a table opened for that read, so they compare what was stored. The kind of line,
// TransType, decides which figure moves, and the mode flags on the table decide whether an edit or
// delete moves it. Later tests let a stock transaction write the rows itself, read document
// details through lookup columns, and have two connections move one variation together.
class VariationWorld : public StockWorld {
protected:
  struct Figures {
    double Quantity, BackOrders, Packages, Weight, PoJournals;
    // Compares the doubles exactly, which works because the amounts are small whole numbers. NaN
    // equals nothing, itself included, so a missing row never compares equal and has to be tested
    // with isnan.
    bool operator==(const Figures&) const = default;
  };
  // The variation stock of the pair in V1/BG1; all NaN when there is no row.
  Figures VariationStock(const std::string& sub1, const std::string& sub2, const std::string& item = "V1",
                         const std::string& wh = "BG1") {
    // Variation stock is keyed on the RecordId of the item's row in the warehouse, so that row is
    // looked up first. A double holds any 32-bit id exactly.
    const double rowId = Stock(item, wh, "RecordId");
    _TTableINVariationItemWareHouse t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // The NaN test must come before the cast, since converting NaN to an integer is undefined.
    if (std::isnan(rowId) || !t.Findkey({Variant(static_cast<int32_t>(rowId)), Variant(sub1), Variant(sub2),
                                         Variant(""), Variant("")}))
      return {NAN, NAN, NAN, NAN, NAN};
    auto& o = t.Obj();
    return {o.Quantity->AsFloat(), o.QuantityOnBackOrders->AsFloat(), o.NumberOfPackages->AsFloat(),
            o.NetWeight->AsFloat(), o.QuantityInPoJournals->AsFloat()};
  }
  // Rows made here share one master document, so the line number is what tells them apart and what
  // Find looks for. The table is left on the posted row, and some tests edit or delete it straight
  // away.
  void Insert(_TTableINVariationTrans& t, int32_t line, int32_t type, double quantity, double packages = 0,
              double weight = 0, const char* sub1 = "RAUTT") {
    t.Insert();
    auto& o = t.Obj();
    o.MasterTableId->SetAsInteger(IDTABLEINJOURNALHEAD);
    o.MasterTableRecId->SetAsInteger(1);
    o.MasterTableLineId->SetAsInteger(line);
    o.SubGroup1->SetAsString(sub1);
    o.SubGroup2->SetAsString("M");
    o.ItemCode->SetAsString("V1");
    o.Warehouse->SetAsString("BG1");
    o.TransType->SetAsInteger(type);
    o.Quantity->SetAsFloat(quantity);
    o.NumberOfPackages->SetAsFloat(packages);
    o.NetWeight->SetAsFloat(weight);
    t.Post();
  }
  void Find(_TTableINVariationTrans& t, int32_t line) {
    t.SetIndexNumber(1);
    // A failed ASSERT returns from this helper only; the calling test runs on with the table
    // wherever it then stands.
    ASSERT_TRUE(t.Findkey({Variant(IDTABLEINJOURNALHEAD), Variant(1), Variant(line)}));
  }
};

TEST_F(VariationWorld, StockFollowsPostEditAndDelete) {
  _TTableINVariationTrans t(db_.get());
  t.Open();
  Insert(t, 1, 13, 5, 2, 10);
  // Kind 13 goes to the quantity on hand, with its packages and weight.
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{5, 0, 2, 10, 0}));
  Find(t, 1);
  t.Edit();
  t.Obj().Quantity->SetAsFloat(7);
  t.Post();
  // Only the difference is booked: 5 becomes 7, while packages and weight stay at 2 and 10 as the
  // edit did not touch them.
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{7, 0, 2, 10, 0}));
  // Moving the row to another variation takes its whole amounts along.
  t.Edit();
  t.Obj().SubGroup1->SetAsString("BLATT");
  t.Post();
  // The old variation's stock row stays, with zeros. If it had been removed, the figures would be
  // NaN and the comparison would fail.
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{0, 0, 0, 0, 0}));
  EXPECT_EQ(VariationStock("BLATT", "M"), (Figures{7, 0, 2, 10, 0}));
  t.Delete();
  EXPECT_EQ(VariationStock("BLATT", "M"), (Figures{0, 0, 0, 0, 0}));

  Insert(t, 2, 2, 3);
  Insert(t, 3, 12, 0);  // a goods-receipt row makes its stock row even with nothing on it
  Insert(t, 4, 12, 4);
  Insert(t, 5, 1, 9);
  Insert(t, 6, 7, 9);
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{0, 3, 0, 0, 4}));
  Find(t, 2);
  t.Delete();
  Find(t, 4);
  t.Delete();
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{0, 0, 0, 0, 0}));
  Insert(t, 7, 12, 0, 0, 0, "GRAENT");
  // Zeros here mean the row exists, since a missing one would give NaN. GRAENT has no other row in
  // this test, so the empty receipt line alone made it.
  EXPECT_EQ(VariationStock("GRAENT", "M"), (Figures{0, 0, 0, 0, 0}));
}

TEST_F(VariationWorld, FixModePostedDocumentsAndTheKindOfLine) {
  _TTableINVariationTrans t(db_.get());
  t.Open();
  // While this flag is set, neither the post nor the delete touches the stock, so not even an
  // empty stock row is made.
  t.PostedTableinvolved = true;
  Insert(t, 1, 13, 5);
  t.Delete();
  EXPECT_TRUE(std::isnan(VariationStock("RAUTT", "M").Quantity));
  t.PostedTableinvolved = false;

  Insert(t, 2, 13, 5);
  t.InFixMode = true;
  Find(t, 2);
  t.Edit();
  t.Obj().Quantity->SetAsFloat(7);
  t.Post();
  // In fix mode an edit adds the new amount whole and does not take the old one back: 5 + 7 = 12.
  // An ordinary edit would have given 7.
  EXPECT_EQ(VariationStock("RAUTT", "M").Quantity, 12);
  t.Delete();
  // A delete in fix mode takes nothing back either, so the 12 stays after its row is gone.
  EXPECT_EQ(VariationStock("RAUTT", "M").Quantity, 12);
  t.InFixMode = false;

  Insert(t, 3, 2, 1);
  Find(t, 3);
  t.Edit();
  t.Obj().TransType->SetAsInteger(13);
  try {
    t.Post();
    // Reached only when the post is taken; the failure is noted and the test goes on.
    ADD_FAILURE() << "kind changed";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::FieldError);
    EXPECT_NE(e.Message.find("Can not change TransType in edit mode for table \"INVATRAN"), std::string::npos)
        << e.Message;
  }
  // The refused post leaves the row in edit, so the change is dropped before the table is used
  // again.
  t.Cancel();
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{12, 1, 0, 0, 0}));
  t.EditInFixMode = true;
  Find(t, 3);
  t.Edit();
  t.Obj().TransType->SetAsInteger(13);
  t.Post();
  // With EditInFixMode set the kind may change, and the stock follows: the back order goes from 1
  // to 0 and the quantity from 12 to 13.
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{13, 0, 0, 0, 0}));
}

TEST_F(VariationWorld, MissingWarehouseRowAndZeroFilter) {
  _TTableINVariationTrans t(db_.get());
  t.Open();
  t.Insert();
  // The stock world removed the warehouse rows of S1, so there is no row for variation stock to
  // hang on and the post must be refused.
  t.Obj().ItemCode->SetAsString("S1");
  t.Obj().Warehouse->SetAsString("BG1");
  t.Obj().TransType->SetAsInteger(13);
  t.Obj().Quantity->SetAsFloat(1);
  try {
    t.Post();
    ADD_FAILURE() << "posted";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message.find("Vörunúmer \"S1\" í birgðageymslu \"BG1\" er ekki til."), std::string::npos) << e.Message;
  }
  t.Cancel();
  // The refusal leaves no transaction row behind.
  EXPECT_EQ(t.GetRealRecordCount(), 0);

  // This quantity is not exactly zero, yet it is small enough for the filter to hide the row.
  Insert(t, 1, 1, 0.00001);
  Insert(t, 2, 1, 2);
  t.SetFilterZeroOut(true);
  int shown = 0;
  for (t.First(); !t.Eof(); t.Next()) ++shown;
  EXPECT_EQ(shown, 1);
  t.SetFilterZeroOut(false);
  shown = 0;
  for (t.First(); !t.Eof(); t.Next()) ++shown;
  // The filter only hides rows; both are there again once it is off.
  EXPECT_EQ(shown, 2);
}

TEST_F(VariationWorld, StockTransactionWithVariations) {
  _TTableINTrans trans(db_.get());
  trans.Open();
  TVariationCollection v;
  // The two variations, 2 and 1, add up to the transaction's quantity of 3.
  v.AddVariationItem("RAUTT", "M", 2, 0, 0, true);
  v.AddVariationItem("BLATT", "L", 1, 0, 0, true);
  trans.Insert();
  Fill(trans, {.Quantity = 3});
  // Given between Insert and Post, because it is the post that writes the variation rows and moves
  // their stock.
  trans.SetVariation(v);
  trans.Post();
  EXPECT_EQ(VariationStock("RAUTT", "M").Quantity, 2);
  EXPECT_EQ(VariationStock("BLATT", "L").Quantity, 1);
  trans.Edit();
  TVariationCollection w;
  w.AddVariationItem("RAUTT", "M", 4, 0, 0, true);
  trans.SetVariation(w);
  trans.Post();
  EXPECT_EQ(VariationStock("RAUTT", "M").Quantity, 4);
  // The new collection replaces the old one and is not merged with it: RAUTT goes from 2 to 4, and
  // BLATT, no longer named, has its 1 taken back.
  EXPECT_EQ(VariationStock("BLATT", "L").Quantity, 0);
  trans.Delete();
  // Deleting the stock transaction takes its variations' stock back as well.
  EXPECT_EQ(VariationStock("RAUTT", "M").Quantity, 0);
}

TEST_F(VariationWorld, RowsShowTheDocumentLineTheyBelongTo) {
  // A stock transaction with a red M variation.
  _TTableINTrans trans(db_.get());
  trans.Open();
  TVariationCollection v;
  v.AddVariationItem("RAUTT", "M", 2, 0, 0, true);
  trans.Insert();
  Fill(trans, {.Origin = 5, .Quantity = 2, .CostPrice = 40});
  trans.Obj().Text->SetAsString("Móttaka");
  trans.Obj().CostAmount->SetAsFloat(80);
  trans.SetVariation(v);
  trans.Post();
  const int32_t transId = trans.Obj().RecordId->AsInteger();

  // An open order head (sales type 1: back order) and a posted head, each with one line whose
  // fixed sequence number is 7.
  int32_t heads[2] = {0, 0};
  // The two arrays run side by side: index 0 is the open document and index 1 the posted one.
  const int32_t headTables[2] = {IDTABLESOHEAD, IDTABLESOPOSTEDHEAD};
  const int32_t lineTables[2] = {IDTABLESOLINE, IDTABLESOPOSTEDLINE};
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<TzvTable> h, l;
    CreateOpenTable(db_.get(), h, headTables[i]);
    h->Insert();
    h->FieldByNameZv("Origin")->SetAsInteger(2);
    h->FieldByNameZv("SalesType")->SetAsInteger(1);
    h->Post();
    heads[i] = h->FieldByNameZv("RecordId")->AsInteger();
    CreateOpenTable(db_.get(), l, lineTables[i]);
    // The line numbered 6 is a decoy holding V2. A lookup that took the head's first line, and not
    // the one with the fixed number, would show the wrong item.
    for (uint32_t fixed : {6u, 7u}) {
      l->Insert();
      l->FieldByNameZv("HeadId")->SetAsInteger(heads[i]);
      l->FieldByNameZv("SequenceNumber")->SetAsFloat(fixed);
      TzvField* filler = l->FieldByNameZv("FixedFiller");
      // The field's bytes are read first and only the record at their start is overwritten, so the
      // rest of the field goes back as it was.
      std::vector<uint8_t> bytes = filler->ReadBytes();
      TzvHeadLineFixedFillerRec rec{};
      rec.LineFixedSeqNumber = fixed;
      std::memcpy(bytes.data(), &rec, sizeof rec);
      filler->WriteBytes(bytes.data());
      l->FieldByNameZv("ItemCode")->SetAsString(fixed == 7 ? "V1" : "V2");
      l->FieldByNameZv("ItemDescription")->SetAsString("Peysa");
      l->FieldByNameZv("Warehouse")->SetAsString("BG1");
      l->FieldByNameZv("InvoiceDate")->SetAsDate(Day(2024, 4, 1));
      l->FieldByNameZv("CostPrice")->SetAsFloat(10);
      // No cost amount is set on the line, so the lookup has to work it out: 10 times 3 gives the
      // 30 expected below.
      l->FieldByNameZv("Quantity")->SetAsFloat(3);
      l->FieldByNameZv("NetAmount")->SetAsFloat(45);
      l->Post();
    }
  }
  // An open transfer journal and a posted count journal, one line each.
  int32_t journals[2] = {0, 0};
  int32_t journalLines[2] = {0, 0};
  const int32_t journalHeadTables[2] = {IDTABLEINJOURNALHEAD, IDTABLEINPOSTEDJOURNALHEAD};
  const int32_t journalLineTables[2] = {IDTABLEINJOURNALLINE, IDTABLEINPOSTEDJOURNALLINE};
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<TzvTable> h, l;
    CreateOpenTable(db_.get(), h, journalHeadTables[i]);
    h->Insert();
    // The inventory code decides which kind the lookup shows: 1 gives kind 8 and 3 gives kind 10
    // in the cases below.
    h->FieldByNameZv("InventoryCode")->SetAsInteger(i == 0 ? 1 : 3);
    h->Post();
    journals[i] = h->FieldByNameZv("RecordId")->AsInteger();
    CreateOpenTable(db_.get(), l, journalLineTables[i]);
    l->Insert();
    l->FieldByNameZv("HeadId")->SetAsInteger(journals[i]);
    l->FieldByNameZv("SequenceNumber")->SetAsInteger(1);
    TzvField* filler = l->FieldByNameZv("FixedFiller");
    std::vector<uint8_t> bytes = filler->ReadBytes();
    TzvHeadLineFixedFillerRec rec{};
    rec.LineFixedSeqNumber = 5;
    std::memcpy(bytes.data(), &rec, sizeof rec);
    filler->WriteBytes(bytes.data());
    l->FieldByNameZv("ItemCode")->SetAsString("V1");
    l->FieldByNameZv("Text")->SetAsString("Flutt");
    l->FieldByNameZv("Warehouse")->SetAsString("BG1");
    l->FieldByNameZv("JournalDate")->SetAsDate(Day(2024, 4, 2));
    l->FieldByNameZv("PurchasePrice")->SetAsFloat(8);
    l->FieldByNameZv("CostPrice")->SetAsFloat(12);
    l->FieldByNameZv("Qantity")->SetAsFloat(2);
    l->Post();
    // The fixed number is read back from the stored line and not taken to be the 5 written above,
    // so the variation rows point at the number the line really has.
    std::vector<uint8_t> stored = l->FieldByNameZv("FixedFiller")->ReadBytes();
    std::memcpy(&rec, stored.data(), sizeof rec);
    journalLines[i] = static_cast<int32_t>(rec.LineFixedSeqNumber);
  }

  // A purchase order with its line 7, and an open goods receipt (number 4711) with its line 3.
  auto filled = [](TzvTable& l, uint32_t fixed) {
    TzvField* filler = l.FieldByNameZv("FixedFiller");
    std::vector<uint8_t> bytes = filler->ReadBytes();
    TzvHeadLineFixedFillerRec rec{};
    rec.LineFixedSeqNumber = fixed;
    std::memcpy(bytes.data(), &rec, sizeof rec);
    filler->WriteBytes(bytes.data());
  };
  int32_t order = 0, receipt = 0;
  {
    std::unique_ptr<TzvTable> h, l;
    CreateOpenTable(db_.get(), h, IDTABLEPOHEAD);
    h->Insert();
    h->Post();
    order = h->FieldByNameZv("RecordId")->AsInteger();
    CreateOpenTable(db_.get(), l, IDTABLEPOLINE);
    l->Insert();
    l->FieldByNameZv("HeadId")->SetAsInteger(order);
    l->FieldByNameZv("SequenceNumber")->SetAsInteger(1);
    filled(*l, 7);
    l->FieldByNameZv("ItemCode")->SetAsString("V1");
    l->FieldByNameZv("ItemDescription")->SetAsString("Pantað");
    l->FieldByNameZv("Warehouse")->SetAsString("BG1");
    l->FieldByNameZv("CostPrice")->SetAsFloat(10);
    l->FieldByNameZv("CostAmount")->SetAsFloat(30);
    l->Post();
  }
  {
    std::unique_ptr<TzvTable> h, l;
    CreateOpenTable(db_.get(), h, IDTABLEPOJHEAD);
    h->Insert();
    // Head and line both carry the number 4711, but the variation row points at the receipt by the
    // head's RecordId.
    h->FieldByNameZv("POJournalFixedNumber")->SetAsInteger(4711);
    h->Post();
    receipt = h->FieldByNameZv("RecordId")->AsInteger();
    CreateOpenTable(db_.get(), l, IDTABLEPOJLINE);
    l->Insert();
    l->FieldByNameZv("HeadId")->SetAsInteger(receipt);
    l->FieldByNameZv("SequenceNumber")->SetAsInteger(1);
    l->FieldByNameZv("POJournalFixedNumber")->SetAsInteger(4711);
    filled(*l, 3);
    l->FieldByNameZv("InputCode")->SetAsString("V1");
    l->FieldByNameZv("Text")->SetAsString("Móttekið");
    l->FieldByNameZv("Warehouse")->SetAsString("BG1");
    l->FieldByNameZv("PurchasePrice")->SetAsFloat(8);
    l->FieldByNameZv("CostPrice")->SetAsFloat(12);
    l->FieldByNameZv("TotalCostAmount")->SetAsFloat(24);
    l->Post();
  }

  _TTableINVariationTrans t(db_.get());
  t.Open();
  // Adds a variation row that points at a document line by table id, head id and fixed line
  // number, the same three values the cases search by.
  auto add = [&](int32_t master, int32_t rec, int32_t line) {
    t.Insert();
    auto& o = t.Obj();
    o.MasterTableId->SetAsInteger(master);
    o.MasterTableRecId->SetAsInteger(rec);
    o.MasterTableLineId->SetAsInteger(line);
    o.SubGroup1->SetAsString("RAUTT");
    o.SubGroup2->SetAsString("M");
    o.TransType->SetAsInteger(1);  // no stock effect of its own
    t.Post();
  };
  add(IDTABLESOHEAD, heads[0], 7);
  add(IDTABLESOPOSTEDHEAD, heads[1], 7);
  add(IDTABLESOHEAD, heads[0], 99);  // a line the head does not have
  add(IDTABLEINJOURNALHEAD, 99, 1);  // a journal that does not exist: no document
  add(IDTABLEPOPOSTEDJHEAD, 1, 1);
  add(IDTABLEINJOURNALHEAD, journals[0], journalLines[0]);
  add(IDTABLEINPOSTEDJOURNALHEAD, journals[1], journalLines[1]);
  add(IDTABLEPOHEAD, order, 7);
  add(IDTABLEPOJHEAD, receipt, 3);

  struct Case {
    int32_t Master, Rec, Line;
    int32_t TransType, Origin;
    const char* Item;
    const char* Description;
    double Cost, CostAmount, Sales, OnHand;
  };
  // Rows whose document or line is not found expect empty texts, zero amounts and origin 17. Their
  // kind is 0, save for the posted goods receipt, which shows 12 from the table id alone. The 2 on
  // hand comes from the stock transaction at the top, since the added rows are of kind 1.
  const Case cases[] = {
      {IDTABLEINTRANSACTIONS, transId, 0, 13, 5, "V1", "Móttaka", 40, 80, 0, 2},
      {IDTABLESOHEAD, heads[0], 7, 2, 2, "V1", "Peysa", 10, 30, 45, 2},
      {IDTABLESOPOSTEDHEAD, heads[1], 7, 1, 2, "V1", "Peysa", 10, 30, 45, 2},
      {IDTABLESOHEAD, heads[0], 99, 0, 17, "", "", 0, 0, 0, 0},
      {IDTABLEINJOURNALHEAD, 99, 1, 0, 17, "", "", 0, 0, 0, 0},
      {IDTABLEPOPOSTEDJHEAD, 1, 1, 12, 17, "", "", 0, 0, 0, 0},
      // A transfer journal's open line and a count journal's posted line.
      {IDTABLEINJOURNALHEAD, journals[0], journalLines[0], 8, 43, "V1", "Flutt", 12, 24, 0, 2},
      {IDTABLEINPOSTEDJOURNALHEAD, journals[1], journalLines[1], 10, 5, "V1", "Flutt", 12, 24, 0, 2},
      // A purchase order's line, and an open goods receipt's (before, neither showed its document).
      {IDTABLEPOHEAD, order, 7, 11, 17, "V1", "Pantað", 10, 30, 0, 2},
      {IDTABLEPOJHEAD, receipt, 3, 12, 26, "V1", "Móttekið", 12, 24, 0, 2},
  };
  // Off by default: nothing is read.
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant(IDTABLEINTRANSACTIONS), Variant(transId), Variant(0)}));
  EXPECT_EQ(t.Lookup("LookupItemCode")->AsString(), "");
  t.SetUseCalcFields(true);
  // This lookup is switched on by itself, besides the switch for the calculated fields as a whole.
  t.Lookup("LookupOrigin")->SetActive(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Master) + "/" + std::to_string(c.Line));
    ASSERT_TRUE(t.Findkey({Variant(c.Master), Variant(c.Rec), Variant(c.Line)}));
    EXPECT_EQ(t.Lookup("LookupTransType")->AsInteger(), c.TransType);
    EXPECT_EQ(t.Lookup("LookupOrigin")->AsInteger(), c.Origin);
    EXPECT_EQ(t.Lookup("LookupItemCode")->AsString(), c.Item);
    EXPECT_EQ(t.Lookup("LookupDescription")->AsString(), c.Description);
    // An empty expected item marks a case with no document line, where the warehouse must be empty
    // too.
    EXPECT_EQ(t.Lookup("LookupWarehouse")->AsString(), *c.Item ? "BG1" : "");
    EXPECT_EQ(t.Lookup("LookupCostPrice")->AsFloat(), c.Cost);
    EXPECT_EQ(t.Lookup("LookupCostAmount")->AsFloat(), c.CostAmount);
    EXPECT_EQ(t.Lookup("LookupSalesAmount")->AsFloat(), c.Sales);
    EXPECT_EQ(t.Lookup("LookupInventOnHand")->AsFloat(), c.OnHand);
    if (c.Master == IDTABLEINPOSTEDJOURNALHEAD) {
      EXPECT_EQ(t.Lookup("LookupPurchasePrice")->AsFloat(), 8);
      EXPECT_EQ(t.Lookup("LookupDate")->AsDate(), Day(2024, 4, 2));
    }
  }
  EXPECT_EQ(t.Lookup("LookupDate")->DisplayLabel(), "Dagsetning");
}

// Two users moving one variation's stock at once, by a row of each: both moves count in the
// variation's stock, whether its row is there already or the two make it.
TEST_F(VariationWorld, TwoUsersMovingOneVariationAtOnceBothCount) {
  const std::string kinds[] = {"a row there already", "the row made by the moves"};
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kinds[kind]);
    // Each kind and round gets a variation of its own, such as V1-0, so stock from one round
    // cannot count in another.
    auto variation = [kind](int round) { return "V" + std::to_string(kind) + "-" + std::to_string(round); };
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("variation" + std::to_string(kind)), TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               // Kind 1 must start without a stock row, so that the two stations have to make it
               // themselves.
               if (kind != 0) return;
               _TTableINVariationTrans t(db_.get());
               t.Open();
               Insert(t, 1000 + round, 13, 1, 0, 0, variation(round).c_str());
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 _TTableINVariationTrans t(db.get());
                 t.Open();
                 // Called once the table is open, so that the two inserts, and not the connecting
                 // and opening, fall together.
                 together();
                 // The line number differs by station: kind 1, round 3, station 1 gives 200 + 30 +
                 // 1 = 231.
                 Insert(t, 100 * (kind + 1) + 10 * round + station, 13, 1, 0, 0, variation(round).c_str());
                 return 0;
               } catch (const std::exception& e) {
                 // A transaction left open could hold its locks and block the other station or the
                 // check.
                 if (db->TransactionActive()) db->Rollback();
                 std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
                 return 3;
               }
             },
         .Check =
             [&](int round, int first, int second) -> std::string {
               // With a row already there, the 1 from Prepare and 1 from each station make 3;
               // without it, the two moves make 2. If one move overwrote the other, the stock
               // would be one short.
               const double wanted = kind == 0 ? 3 : 2;
               const double stock = VariationStock(variation(round), "M").Quantity;
               if (first == 0 && second == 0 && stock == wanted) return "";
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second) +
                      ", stock " + std::to_string(stock) + " where " + std::to_string(wanted) + " should be";
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing

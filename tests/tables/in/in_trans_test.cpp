// The stock-transaction table on an installation made by the installation maker: its record
// layout, a row written and found again by its writer's key, the amounts kept with quantity and
// price, the item card of a row, and the serial numbers and variations a row carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_layout.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "stock_fixture.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/warehouses.h"
#include "tables/in/serial_tables.h"
#include "tables/in/variation_layouts.h"

namespace zv::testing {
namespace {

// A field of another size would move those after it. The offsets give the sizes: Origin at 102
// takes one byte, HeadId at 103 and SequenceNumber at 107 take four each, and ItemCode begins at
// 111.
TEST(InTransLayout, FieldsInRecordOrder) {
  struct Case {
    const char* Field;
    int Index;
    int Offset;
  };
  const Case cases[] = {
      {"Origin", 6, 102},      {"HeadId", 7, 103},         {"SequenceNumber", 8, 107},
      {"ItemCode", 9, 111},    {"Warehouse", 10, 132},     {"JournalDate", 15, 181},
      {"Vendor", 16, 185},     {"Quantity", 21, 234},      {"CostPrice", 25, 263},
      {"NetWeight", 34, 400},  {"BatchNumber", 42, 473},   {"PurchaseAmount", 45, 499},
      {"FabricationBatch", 50, 537}, {"DoNotUseEndField", 51, 558},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayoutFieldIndex(kInTransLayout, c.Field), c.Index) << c.Field;
    EXPECT_EQ(LayoutFieldOffset(kInTransLayout, c.Index), c.Offset) << c.Field;
  }
  EXPECT_EQ(kInTransLayout.Fields.size(), 52u);
  // The last field begins at 558 and takes one byte.
  EXPECT_EQ(LayoutRecordLength(kInTransLayout), 559);
}

class InTrans : public StockTest {
protected:
  void SetUp() override {
    StockTest::SetUp();
    _TTableINItems items(db_.get());
    items.Open();
    // The codes serve the sort order too: A2, ÁS, B1 in the Icelandic alphabet, while they are
    // entered otherwise.
    for (const char* code : {"B1", "ÁS", "A2"}) {
      items.Insert();
      items.Obj().ItemCode->SetAsString(code);
      items.Obj().Description->SetAsString(std::string("Vara ") + code);
      items.Post();
    }
    // Stock moves only into warehouses the item is kept in.
    _TTableInWarehouse warehouses(db_.get());
    warehouses.Open();
    _TTableInItemWarehouse rows(db_.get());
    rows.Open();
    // Index 1 is keyed by item and warehouse, the pair looked up below before a row is added.
    rows.SetIndexNumber(1);
    for (const char* wh : {"BG1", "BG2"}) {
      // The warehouse itself is posted before the item rows that refer to it.
      warehouses.Insert();
      warehouses.Obj().Code->SetAsString(wh);
      warehouses.Post();
      for (const char* code : {"B1", "ÁS", "A2"}) {
        if (rows.Findkey({Variant(code), Variant(wh)})) continue;  // the default row of the item's post
        rows.Insert();
        rows.Obj().ItemCode->SetAsString(code);
        rows.Obj().Warehouse->SetAsString(wh);
        rows.Post();
      }
    }
  }
  // Posts a row with the writer's key, item, warehouse, date and quantity.
  static void AddRow(_TTableINTrans& t, int32_t origin, int32_t head, int32_t seq, const std::string& item,
                     const std::string& warehouse, uint32_t date, double quantity) {
    // After the post the table stands on the new row, which callers rely on when they edit it or
    // read its record id.
    t.Insert();
    InTransObject& o = t.Obj();
    o.Origin->SetAsInteger(origin);
    o.HeadId->SetAsInteger(head);
    o.SequenceNumber->SetAsInteger(seq);
    o.ItemCode->SetAsString(item);
    o.Warehouse->SetAsString(warehouse);
    o.JournalDate->SetAsDate(date);
    o.Quantity->SetAsFloat(quantity);
    t.Post();
  }
};

TEST_F(InTrans, WriterFindsItsRowByOriginKey) {
  {
    _TTableINTrans t(db_.get());
    t.Open();
    AddRow(t, 27, 500, 2, "B1", "BG1", 20240315, 12);
    AddRow(t, 27, 500, 1, "A2", "BG1", 20240315, 3);
    t.Edit();
    t.Obj().Vendor->SetAsString("1234");
    t.Obj().Text->SetAsString("Móttaka 500");
    t.Post();
  }
  // Dropping the connection makes the searches below read stored rows.
  db_.reset();
  auto db = Connect();
  _TTableINTrans t(db.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant(27), Variant(500), Variant(1)}));
  EXPECT_EQ(t.Obj().ItemCode->AsString(), "A2");
  EXPECT_EQ(t.Obj().Quantity->AsFloat(), 3);
  EXPECT_EQ(t.Obj().Text->AsString(), "Móttaka 500");
  // Vendor numbers are kept right-justified in twelve characters.
  EXPECT_EQ(t.Obj().Vendor->AsString(), "        1234");
  ASSERT_TRUE(t.Findkey({Variant(27), Variant(500), Variant(2)}));
  EXPECT_EQ(t.Obj().JournalDate->AsDate(), 20240315u);
  // Head and line number are the same as before, so it is the origin alone that makes this a
  // different key.
  EXPECT_FALSE(t.Findkey({Variant(26), Variant(500), Variant(1)}));
}

TEST_F(InTrans, ItemIndexesWalkAnItemsMovementsByDate) {
  _TTableINTrans t(db_.get());
  t.Open();
  // Each quantity doubles as the name of its row, so the lists below can be read as row numbers.
  // The dates are deliberately not in the order of entry.
  AddRow(t, 5, 1, 1, "B1", "BG2", 20240301, 1);
  AddRow(t, 5, 1, 2, "ÁS", "BG1", 20240310, 2);
  AddRow(t, 5, 1, 3, "B1", "BG1", 20240120, 3);
  AddRow(t, 5, 1, 4, "A2", "BG1", 20240405, 4);
  AddRow(t, 5, 1, 5, "B1", "BG1", 20240220, 5);
  auto quantities = [&] {
    std::vector<int> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(static_cast<int>(t.Obj().Quantity->AsFloat()));
    return out;
  };
  t.SetIndexNumber(2);
  // Item first, then date: A2 is row 4, ÁS is row 2, and B1 follows with 20 January, 20 February
  // and 1 March as rows 3, 5 and 1.
  EXPECT_EQ(quantities(), (std::vector<int>{4, 2, 3, 5, 1}));
  t.SetIndexNumber(4);
  t.SetRange({Variant("B1")});
  // The range cuts the walk down to B1, and the dates still rise from row to row.
  EXPECT_EQ(quantities(), (std::vector<int>{3, 5, 1}));
}

TEST_F(InTrans, AmountsFollowQuantityAndPrices) {
  _TTableINTrans t(db_.get());
  t.Open();
  t.Insert();
  InTransObject& o = t.Obj();
  struct Step {
    // Points at a field of the open row, so the steps build on each other: a value set in one step
    // is still there in the next.
    TzvField* Field;
    double Value;
    double PurchaseAmount, CostAmount;
  };
  const Step steps[] = {
      {o.Quantity, 4, 0, 0},
      {o.PurchasePrice, 2.5, 10, 0},
      {o.CostPrice, 3, 10, 12},
      {o.Quantity, -2, -5, -6},
      {o.SalesAmount, 99, -5, -6},
  };
  for (const Step& s : steps) {
    // Nothing is posted: the amounts must follow at once when a field is set. 4 x 2.5 gives 10 and
    // 4 x 3 gives 12; with the quantity at -2 they become -5 and -6. The sales amount in the last
    // step moves neither.
    s.Field->SetAsFloat(s.Value);
    EXPECT_EQ(o.PurchaseAmount->AsFloat(), s.PurchaseAmount) << s.Field->FieldName();
    EXPECT_EQ(o.CostAmount->AsFloat(), s.CostAmount) << s.Field->FieldName();
  }
  t.Cancel();
}

TEST_F(InTrans, ItemCardOfTheRow) {
  _TTableINTrans t(db_.get());
  try {
    // The table is not open yet, so there is no row whose card could be fetched, and the call must
    // raise.
    t.GetInitemsobj();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Error _TTableINTrans.GetInitemsobj");
  }
  t.Open();
  t.Insert();
  t.Obj().ItemCode->SetAsString("ás");
  // The code was typed in lower case, accent included, and still leads to the card of ÁS.
  EXPECT_EQ(t.GetInitemsobj().Description->AsString(), "Vara ÁS");
  t.Obj().ItemCode->SetAsString("NONE");
  // An unknown item gives an empty card. The card of ÁS was fetched just before and must not
  // linger.
  EXPECT_EQ(t.GetInitemsobj().ItemCode->AsString(), "");
  t.Cancel();
}

TEST_F(InTrans, SerialNumbersTakeTheRowsDirection) {
  struct Case {
    int32_t Origin;
    double Quantity;
    int32_t Status;  // 0 none, 1 out, 2 in
  };
  // Origin 7 gives status 0 for either sign. For the others the sign decides, and a quantity of
  // zero counts as in.
  const Case cases[] = {{7, -1, 0}, {7, 1, 0}, {3, -1, 1}, {5, 1, 2}, {5, 0, 2}};
  _TTableINTrans t(db_.get());
  t.Open();
  int seq = 0;
  for (const Case& c : cases) {
    t.Insert();
    t.Obj().Origin->SetAsInteger(c.Origin);
    t.Obj().SequenceNumber->SetAsInteger(++seq);
    t.Obj().ItemCode->SetAsString("B1");
    t.Obj().Warehouse->SetAsString("BG1");
    t.Obj().Quantity->SetAsFloat(c.Quantity);
    TSerialNumberCollection serials;
    serials.AddSerialNumberItem("", "SN" + std::to_string(seq), "", 0);
    // The serial numbers are handed over before the post, which stores them together with the row.
    t.SetSerialNumbers(serials);
    t.Post();
  }
  _TTableInSerialTransAction s(db_.get());
  s.Open();
  int n = 0;
  for (s.First(); !s.Eof(); s.Next(), ++n) {
    // The number after "SN" starts at 1 and leads back to the case, so SN3 belongs to cases[2].
    // The order in which the serial rows are walked therefore does not matter.
    const Case& c = cases[std::stoi(s.Obj().SerialNumber->AsString().substr(2)) - 1];
    EXPECT_EQ(s.Obj().IntransStatus->AsInteger(), c.Status) << c.Origin << " " << c.Quantity;
    EXPECT_EQ(s.Obj().LinkToTable->AsInteger(), 9227);
  }
  // One serial row for each case, also for the two whose status is 0.
  EXPECT_EQ(n, 5);
}

TEST_F(InTrans, VariationsAreKeptOnTheRowsRecordId) {
  _TTableINTrans t(db_.get());
  t.Open();
  // A row without variations goes in first. It pushes the next record id past 1, so a link to a
  // line number or a default of 1 would show up as wrong.
  AddRow(t, 5, 1, 1, "A2", "BG1", 20240301, 1);
  t.Insert();
  t.Obj().ItemCode->SetAsString("B1");
  t.Obj().Warehouse->SetAsString("BG1");
  t.Obj().Quantity->SetAsFloat(5);
  // Added while the row is still being entered, before its record id is read; the post must tie
  // the variation to the id.
  t.AddVariation("RAUÐ", "XL", 5, 0);
  t.Post();
  const int32_t id = t.Obj().RecordId->AsInteger();
  ASSERT_GT(id, 1);
  std::unique_ptr<TzvTable> rows;
  std::unique_ptr<TFieldsBaseObject> obj;
  // The factory gives the table its field object, which is why the cast below to the same type
  // holds.
  CreateOpenTable(db_.get(), rows, IDTABLEINVARIATIONITEMTRANS, obj,
                  [] { return std::make_unique<INVariationTransObject>(); });
  auto& row = static_cast<INVariationTransObject&>(*obj);
  int n = 0;
  // The field object always shows the row on which the table stands, so it need not be fetched
  // again inside the loop.
  for (rows->First(); !rows->Eof(); rows->Next(), ++n) {
    EXPECT_EQ(row.MasterTableId->AsInteger(), 9227);
    EXPECT_EQ(row.MasterTableRecId->AsInteger(), id);
    EXPECT_EQ(row.TransType->AsInteger(), 13);
    // The item code was set on the stock row and not given to AddVariation, so it must have been
    // carried over.
    EXPECT_EQ(row.SubGroup1->AsString(), "RAUÐ");
    EXPECT_EQ(row.ItemCode->AsString(), "B1");
    EXPECT_EQ(row.Quantity->AsFloat(), 5);
  }
  EXPECT_EQ(n, 1);
  // The row's delete takes its variations with it.
  t.Delete();
  // This table was opened before the delete and has to be read afresh to see it.
  rows->Refresh();
  rows->First();
  EXPECT_TRUE(rows->Eof());
}

}  // namespace
}  // namespace zv::testing

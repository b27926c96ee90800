// Bins and customers' bin lists: a new line takes its list's code, customer and receiver; an item
// names the line; the line's rules (a barcode on one bin of the lists, and of the line's item); a change of what the customer sees marks the line; an item's
// stock row in a bin is found again without a read.
#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "stock_world.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/in/bin_tables.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/stock_services.h"

namespace zv::testing {
namespace {

TEST_F(StockWorld, BinListLinesFollowTheirList) {
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  ASSERT_TRUE(items.Findkey({Variant("V1")}));
  items.Edit();
  items.Obj().Description->SetAsString("Skrúfur");
  items.Post();
  _TTableARItemReceiver receivers(db_.get());
  receivers.Open();
  receivers.Insert();
  receivers.Obj().Customer->SetAsString("100");
  receivers.Obj().Number->SetAsString("A1");
  receivers.Post();

  _TTableInWhLocationHead head(db_.get());
  head.Open();
  _TTableInWhLocationLine lines(db_.get());
  lines.Open();
  lines.ActiveMaster(&head);
  head.ActiveDetail(&lines);
  head.Insert();
  head.Obj().Code->SetAsString("LISTI1");
  head.Obj().Customer->SetAsString("100");
  head.Obj().ItemReceiver->SetAsString("A1");
  head.Post();

  lines.Insert();
  INWHLocationLineObject& o = lines.Obj();
  EXPECT_EQ(o.HeadCode->AsString(), "LISTI1");
  EXPECT_EQ(o.ItemReceiver->AsString(), "A1");
  o.ItemCode->SetAsString("V1");
  EXPECT_EQ(o.Text->AsString(), "Skrúfur");
  try {
    lines.ValidatePost();
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(e.Message.find("Staðsetningu má ekki vanta"), std::string::npos) << e.Message;
  }
  o.Code->SetAsString("H-01");
  lines.ValidatePost();
  EXPECT_TRUE(o.BarcodeChanged->AsBoolean());
  // A later reader cleared the mark; changing only the bin quantity sets it again.
  lines.Edit();
  o.BarcodeChanged->SetAsBoolean(false);
  lines.Post();
  lines.Edit();
  o.BarcodeChanged->SetAsBoolean(false);
  lines.Post();
  EXPECT_FALSE(o.BarcodeChanged->AsBoolean());
  lines.Edit();
  o.BinQuantity->SetAsFloat(12);
  lines.Post();
  EXPECT_TRUE(o.BarcodeChanged->AsBoolean());

  // A barcode of V2 in the register, and one on the list's first line.
  _TTableInBarCode codes(db_.get());
  codes.Open();
  codes.Insert();
  codes.Obj().ItemCode->SetAsString("V2");
  codes.Obj().BarCode->SetAsString("5690000000025");
  codes.Post();
  lines.Edit();
  o.Barcode->SetAsString("H01-STRIK");
  lines.Post();
  struct Case {
    const char* Item;
    const char* Receiver;
    const char* Barcode;
    const char* Message;
  };
  const Case cases[] = {
      {"", "A1", "", "Vörunúmer má ekki vanta"},
      {"ZZ", "A1", "", "Vörunúmer er ekki til"},
      {"V1", "B9", "", "Vörumóttakanda má ekki vanta"},
      {"V1", "A1", "H01-STRIK", "Strikamerki H01-STRIK er þegar tengt staðsetningu LISTI1 H-01 skuldunauts"},
      {"V1", "A1", "5690000000025",
       "Strikamerki 5690000000025 finnst í strikamerkjaskrá en er tengt vörunúmerinu V2"},
  };
  for (const Case& c : cases) {
    lines.Insert();
    o.Code->SetAsString("H-02");
    o.ItemCode->SetAsString(c.Item);
    o.ItemReceiver->SetAsString(c.Receiver);
    o.Barcode->SetAsString(c.Barcode);
    try {
      lines.ValidatePost();
      ADD_FAILURE() << c.Message;
    } catch (const EzvDatabaseError& e) {
      EXPECT_NE(e.Message.find(c.Message), std::string::npos) << e.Message;
    }
    lines.Cancel();
  }
}

TEST_F(StockWorld, ABinListLineProposesTheItemsFreeBarcodeAndABarcodeBringsItsItem) {
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  ASSERT_TRUE(items.Findkey({Variant("V1")}));
  items.Edit();
  items.Obj().Description->SetAsString("Skrúfur");
  items.Post();
  _TTableARItemReceiver receivers(db_.get());
  receivers.Open();
  receivers.Insert();
  receivers.Obj().Customer->SetAsString("100");
  receivers.Obj().Number->SetAsString("A1");
  receivers.Post();
  _TTableInBarCode codes(db_.get());
  codes.Open();
  for (auto [item, barcode] : {std::pair{"V1", "1001"}, std::pair{"V1", "1002"}, std::pair{"V1", "1003"},
                               std::pair{"V1", "1004"}, std::pair{"V2", "2001"}}) {
    codes.Insert();
    codes.Obj().ItemCode->SetAsString(item);
    codes.Obj().BarCode->SetAsString(barcode);
    codes.Post();
  }
  _TTableInWhLocationHead head(db_.get());
  head.Open();
  _TTableInWhLocationLine lines(db_.get());
  lines.Open();
  lines.ActiveMaster(&head);
  head.ActiveDetail(&lines);
  head.Insert();
  head.Obj().Code->SetAsString("LISTI1");
  head.Obj().Customer->SetAsString("100");
  head.Obj().ItemReceiver->SetAsString("A1");
  head.Post();
  INWHLocationLineObject& o = lines.Obj();
  auto line = [&](const char* bin, const char* item, const char* barcode) {
    lines.Insert();
    o.Code->SetAsString(bin);
    if (*item != 0) o.ItemCode->SetAsString(item);
    if (*barcode != 0) o.Barcode->SetAsString(barcode);
  };
  // The item's first barcode that no other bin of the lists carries.
  line("H-01", "V1", "");
  EXPECT_EQ(o.Barcode->AsString(), "1001");
  lines.ValidatePost();
  line("H-02", "V1", "");
  EXPECT_EQ(o.Barcode->AsString(), "1002");
  lines.ValidatePost();
  // An item without a free barcode leaves none; another item changes the proposal.
  line("H-03", "V2", "");
  EXPECT_EQ(o.Barcode->AsString(), "2001");
  o.ItemCode->SetAsString("V1");
  EXPECT_EQ(o.Barcode->AsString(), "1003");
  lines.Cancel();
  // Only a barcode typed: its item and the item's name come in, and the barcode stays as typed
  // (the item would propose 1003).
  line("H-04", "", "1004");
  EXPECT_EQ(o.ItemCode->AsString(), "V1");
  EXPECT_EQ(o.Text->AsString(), "Skrúfur");
  EXPECT_EQ(o.Barcode->AsString(), "1004");
  lines.ValidatePost();
  line("H-05", "V1", "");
  EXPECT_EQ(o.Barcode->AsString(), "1003");
  lines.ValidatePost();
  line("H-06", "V1", "");
  EXPECT_EQ(o.Barcode->AsString(), "");
  lines.Cancel();
  // A barcode the register does not hold brings no item.
  line("H-05", "", "9999");
  EXPECT_EQ(o.ItemCode->AsString(), "");
  lines.Cancel();
}

TEST_F(StockWorld, DeletingABinListTakesTheBarcodeRowsTiedToIt) {
  _TTableInWhLocationHead head(db_.get());
  head.Open();
  std::vector<int32_t> ids;
  for (const char* code : {"LISTI1", "LISTI2"}) {
    head.Insert();
    head.Obj().Code->SetAsString(code);
    head.Obj().Customer->SetAsString("100");
    head.Obj().ItemReceiver->SetAsString("A1");
    head.Post();
    ids.push_back(head.Obj().RecordId->AsInteger());
  }
  _TTableInBarCode codes(db_.get());
  codes.Open();
  const struct {
    const char* Barcode;
    int32_t Head;
  } rows[] = {{"1001", ids[0]}, {"1002", ids[0]}, {"1003", ids[1]}, {"1004", 0}};
  for (const auto& r : rows) {
    codes.Insert();
    codes.Obj().ItemCode->SetAsString("V1");
    codes.Obj().BarCode->SetAsString(r.Barcode);
    codes.Obj().INWhLocationRecId->SetAsInteger(r.Head);
    codes.Post();
  }
  head.SetIndexNumber(0);
  ASSERT_TRUE(head.Findkey({Variant(ids[0])}));
  head.Delete();
  std::vector<std::string> left;
  for (codes.First(); !codes.Eof(); codes.Next()) left.push_back(codes.Obj().BarCode->AsString());
  EXPECT_EQ(left, (std::vector<std::string>{"1003", "1004"}));
  head.First();
  EXPECT_EQ(head.Obj().Code->AsString(), "LISTI2");
}

TEST_F(StockWorld, ItemStockInABin) {
  _TTableINWHItemLocation bins(db_.get());
  bins.Open();
  bins.Insert();
  bins.Obj().Code->SetAsString("H-01");
  bins.Obj().ItemCode->SetAsString("V1");
  bins.Obj().Quantity->SetAsFloat(4);
  bins.Post();
  EXPECT_TRUE(LocationExistsForItemCode(*db_, "H-01", "V1"));
  EXPECT_TRUE(LocationExistsForItemCode(*db_, "H-01", "V1"));
  EXPECT_FALSE(LocationExistsForItemCode(*db_, "H-01", "V2"));
  EXPECT_FALSE(LocationExistsForItemCode(*db_, "H-02", "V1"));
}


// Another user takes the item out of the bin: the next question is answered from the file, not
// from the row read before.
TEST_F(StockWorld, ABinEmptiedSinceItWasAskedIsNoLongerTheItems) {
  _TTableINWHItemLocation bins(db_.get());
  bins.Open();
  bins.Insert();
  bins.Obj().Code->SetAsString("H-01");
  bins.Obj().ItemCode->SetAsString("V1");
  bins.Post();
  EXPECT_TRUE(LocationExistsForItemCode(*db_, "H-01", "V1"));
  {
    auto other = Connect("anna");
    _TTableINWHItemLocation theirs(other.get());
    theirs.Open();
    theirs.SetIndexNumber(_TTableINWHItemLocation::kByCodeItemCode);
    ASSERT_TRUE(theirs.Findkey({Variant("H-01"), Variant("V1")}));
    theirs.Delete();
  }
  EXPECT_FALSE(LocationExistsForItemCode(*db_, "H-01", "V1"));
  // And one this user's own other table object took out.
  bins.Insert();
  bins.Obj().Code->SetAsString("H-02");
  bins.Obj().ItemCode->SetAsString("V1");
  bins.Post();
  EXPECT_TRUE(LocationExistsForItemCode(*db_, "H-02", "V1"));
  bins.Delete();
  EXPECT_FALSE(LocationExistsForItemCode(*db_, "H-02", "V1"));
}

}  // namespace
}  // namespace zv::testing

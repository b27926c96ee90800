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

}  // namespace
}  // namespace zv::testing

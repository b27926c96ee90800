// Barcodes in customers' bin lists: a barcode once per customer's lists, the proposal of a free
// barcode, a deleted barcode cleared from heads and lines (or nothing changed while another user
// holds a head), and an item's new group written to its sales lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "foundation/exception.h"
#include "stock_world.h"
#include "tables/in/bin_barcodes.h"
#include "tables/in/bin_tables.h"
#include "tables/in/item_barcodes.h"
#include "tables/so/so_document_services.h"

namespace zv::testing {
namespace {

// Checks the barcode helpers against a small stock world built again for each test: item V1 owns
// two barcodes, the first sits on a list of customer 100 and on one of customer 200, the second is
// free. The tests mostly call the helpers directly with an open line or a database; the deletion
// test also goes through the barcode table and watches the change reach heads and lines.
// Barcodes() flattens all heads and lines into one string, so comparing it before and after shows
// a stray change in any of them. Changing the rows made in SetUp shifts the strings, counts and
// proposals expected further down.
constexpr const char* kCode = "5690000000011";
constexpr const char* kFree = "5690000000028";

class BinBarcodes : public StockWorld {
protected:
  void SetUp() override {
    StockWorld::SetUp();
    for (const char* code : {kCode, kFree}) {
      _TTableInBarCode b(db_.get());
      b.Open();
      b.Insert();
      b.Obj().ItemCode->SetAsString("V1");
      b.Obj().BarCode->SetAsString(code);
      b.Post();
    }
    h1_ = AddHead("LISTI1", "100", kCode);
    h2_ = AddHead("LISTI2", "200", kCode);
    AddLine(h1_, 1, "H-01", "100", kCode);
    AddLine(h2_, 1, "H-02", "200", kCode);
    // A bin of customer 100 without a barcode. Seen from this line, H-01 is another bin that
    // already carries kCode, which the duplicate check and the proposal both depend on.
    AddLine(h1_, 2, "H-03", "100", "");
  }
  int32_t AddHead(const char* code, const char* customer, const char* barcode) {
    _TTableInWhLocationHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().Code->SetAsString(code);
    h.Obj().Customer->SetAsString(customer);
    h.Obj().ItemReceiver->SetAsString("A1");
    h.Obj().Barcode->SetAsString(barcode);
    h.Obj().BarcodeMandatory->SetAsBoolean(true);
    h.Post();
    // Read after Post, from the row just stored; lines are tied to their list by this number in
    // HeadId.
    return h.Obj().RecordId->AsInteger();
  }
  void AddLine(int32_t head, int32_t seq, const char* code, const char* customer, const char* barcode) {
    // Written plainly: the list's own line rules are not what these tests are about.
    std::unique_ptr<TzvTable> l;
    CreateOpenTable(db_.get(), l, IDTABLEINWHLOCATIONLINES);
    l->Insert();
    l->FieldByNameZv("HeadId")->SetAsInteger(head);
    l->FieldByNameZv("SequenceNumber")->SetAsInteger(seq);
    l->FieldByNameZv("Code")->SetAsString(code);
    l->FieldByNameZv("Customer")->SetAsString(customer);
    l->FieldByNameZv("ItemReceiver")->SetAsString("A1");
    l->FieldByNameZv("ItemCode")->SetAsString("V1");
    l->FieldByNameZv("Barcode")->SetAsString(barcode);
    l->Post();
  }
  // The barcodes of the heads, then of the lines, in record order.
  std::string Barcodes() {
    std::string text;
    _TTableInWhLocationHead h(db_.get());
    h.Open();
    // The "!" marks a mandatory barcode, so a barcode cleared without its flag still shows as a
    // difference.
    for (h.First(); !h.Eof(); h.Next()) text += h.Obj().Barcode->AsString() + (h.Obj().BarcodeMandatory->AsBoolean() ? "!" : "") + ";";
    std::unique_ptr<TzvTable> l;
    CreateOpenTable(db_.get(), l, IDTABLEINWHLOCATIONLINES);
    for (l->First(); !l->Eof(); l->Next()) text += l->FieldByNameZv("Barcode")->AsString() + ";";
    return text;
  }
  int32_t h1_ = 0, h2_ = 0;
};

TEST_F(BinBarcodes, ABarcodeOncePerCustomersLists) {
  _TTableInWhLocationLine l(db_.get());
  l.Open();
  l.SetIndexNumber(0);
  // Index 0 is searched by list and sequence number, so this is H-01, which itself carries kCode.
  ASSERT_TRUE(l.Findkey({Variant(h1_), Variant(1)}));
  std::string message;
  // The line itself and another customer's list do not count.
  EXPECT_FALSE(BarcodeExistsInCustomerWarehouse(*db_, kCode, l.Obj(), message, false));
  // An empty barcode is no duplicate, even though H-03 in the same list has an empty one too.
  EXPECT_FALSE(BarcodeExistsInCustomerWarehouse(*db_, "", l.Obj(), message, false));
  ASSERT_TRUE(l.Findkey({Variant(h1_), Variant(2)}));
  // From H-03 the same question is answered with true, because H-01 belongs to the same customer.
  // The message names the bin found, not the one asking.
  EXPECT_TRUE(BarcodeExistsInCustomerWarehouse(*db_, kCode, l.Obj(), message, false));
  EXPECT_EQ(message, std::string("Strikamerki ") + kCode + " er þegar tengt staðsetningu  H-01 skuldunauts 100 í birgðageymslu A1");
  // The last argument turns the same finding from an answer into an exception.
  EXPECT_THROW(BarcodeExistsInCustomerWarehouse(*db_, kCode, l.Obj(), message, true), Exception);
  // V1's barcodes are kCode and kFree in that order; kCode is taken by H-01, so kFree is proposed.
  EXPECT_EQ(GetBarcodeForInCustomerWarehouse(*db_, l.Obj()), kFree);
  EXPECT_EQ(GetBarcodeList(*db_, "V1"), (std::vector<std::string>{kCode, kFree}));
}

TEST_F(BinBarcodes, ADeletedBarcodeLeavesHeadsAndLines) {
  const std::string before = Barcodes();
  {
    // Another user holds the second list: nothing changes, the head clearing answers false and the
    // barcode row stays.
    std::unique_ptr<TzvDefaultDatabase> other = Connect();
    _TTableInWhLocationHead held(other.get());
    held.Open();
    held.SetIndexNumber(0);
    ASSERT_TRUE(held.Findkey({Variant(h2_)}));
    // The lock comes from a second connection, since it has to stand in the way of the work done
    // through db_.
    held.Lock(lmS_NOWAIT_LOCK);
    std::string locked;
    // LISTI1 is not locked, yet it must stay as it was too: the clearing covers both lists or
    // neither. The code of the list that stopped it comes back in the last argument.
    EXPECT_FALSE(ClearBarcodeFromInCustomerWarehouseHead(*db_, kCode, &locked));
    EXPECT_EQ(locked, "LISTI2");
    EXPECT_FALSE(ClearBarcodeFromInCustomerWarehouseLine(*db_, kCode));
    EXPECT_EQ(Barcodes(), before);
    _TTableInBarCode b(db_.get());
    b.Open();
    b.SetIndexNumber(2);
    ASSERT_TRUE(b.Findkey({Variant(kCode)}));
    EXPECT_ANY_THROW(b.Delete());
    EXPECT_EQ(Barcodes(), before);
    // Released before the deletion below, which needs both heads.
    held.UnLock(0);
  }
  _TTableInBarCode b(db_.get());
  b.Open();
  b.SetIndexNumber(2);
  ASSERT_TRUE(b.Findkey({Variant(kCode)}));
  b.Delete();
  // Five empty entries, two heads and three lines. No "!" is left, so the heads' mandatory flag
  // went with the barcode.
  EXPECT_EQ(Barcodes(), ";;;;;");
  EXPECT_EQ(GetBarcodeList(*db_, "V1"), (std::vector<std::string>{kFree}));
}

TEST_F(BinBarcodes, WhereABarcodeSits) {
  AddHead("LISTI3", "300", "B3");  // a head alone
  AddLine(h1_, 3, "H-04", "100", "L2");
  AddLine(h2_, 2, "H-05", "200", "L2");  // lines alone, in two customers' lists
  struct Case {
    const char* Barcode;
    const char* Customer;
    const char* HeadDesc;
    const char* LineDesc;
    // Counts lines, not heads: B3 sits on a head alone and gives 0, while kCode gives 2 for H-01
    // and H-02. The line text stays empty when a head carries the barcode, as for kCode; for L2 on
    // two lists it is the later bin, H-05.
    int Count;
  };
  const Case cases[] = {
      {kCode, "", "Multible Locations", "", 2},
      {kCode, "200", "LISTI2", "", 1},
      {"B3", "", "LISTI3", "", 0},
      {"L2", "", "Multible Locations", "H-05", 2},
      {"L2", "200", "LISTI2", "H-05", 1},
      {"L2", "999", "", "", 0},
      {kFree, "", "", "", 0},
      {"", "", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Barcode) + "/" + c.Customer);
    // Filled beforehand so that the cases finding nothing prove both texts are emptied, not just
    // left alone.
    std::string head = "old", line = "old";
    const std::string receiver = *c.Customer ? "A1" : "";
    EXPECT_EQ(GetInCustomerWarehouseLocationDesc(*db_, c.Barcode, c.Customer, receiver, head, line), c.Count);
    EXPECT_EQ(head, c.HeadDesc);
    EXPECT_EQ(line, c.LineDesc);
  }
}

TEST_F(BinBarcodes, BarcodesOfAHeadGoWithIt) {
  _TTableInBarCode b(db_.get());
  b.Open();
  b.SetIndexNumber(2);
  ASSERT_TRUE(b.Findkey({Variant(kFree)}));
  b.Edit();
  b.Obj().INWhLocationRecId->SetAsInteger(h1_);
  b.Post();
  // Record number 0 means no list. It must succeed without deleting anything, or barcodes that
  // were not tied to a list would be lost.
  EXPECT_TRUE(DeleteInCustomerWarehouseHeadBarcode(*db_, 0));
  EXPECT_EQ(GetBarcodeList(*db_, "V1").size(), 2u);
  // Only kFree was tied to this list, so kCode survives although the list's head carries it.
  EXPECT_TRUE(DeleteInCustomerWarehouseHeadBarcode(*db_, h1_));
  EXPECT_EQ(GetBarcodeList(*db_, "V1"), (std::vector<std::string>{kCode}));
}

TEST_F(BinBarcodes, ListsOfACustomerAndTheirQuantities) {
  EXPECT_TRUE(HasARCustomerItemReceiverLocation(*db_, "100", "A1"));
  EXPECT_FALSE(HasARCustomerItemReceiverLocation(*db_, "100", "B2"));
  // Starting values that differ from the expected results: for an item not on the list the minimum
  // is set to 0, but the reorder quantity keeps its 7.
  double minimum = 5, reorder = 7, bin = 9;
  EXPECT_FALSE(LocationExistsForCustomerItemReceiver(*db_, "100", "A1", "V2", kCode, minimum, reorder, bin));
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(reorder, 7);
  EXPECT_TRUE(LocationExistsForCustomerItemReceiver(*db_, "100", "A1", "V1", kCode, minimum, reorder, bin));
  EXPECT_EQ(bin, 0);

  UpdateItemNegativeInventory(*db_, "V1", true);
  // An item that does not exist is passed over without an error.
  UpdateItemNegativeInventory(*db_, "NONE", true);
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  ASSERT_TRUE(items.Findkey({Variant("V1")}));
  EXPECT_TRUE(items.Obj().NegativeInventory->AsBoolean());
  EXPECT_EQ(FirstUnpostedInvoiceDate(*db_, 0), 0u);
}

TEST_F(BinBarcodes, ItemGroupOnSalesLines) {
  for (int32_t tableId : {IDTABLESOLINE, IDTABLESOPOSTEDLINE}) {
    std::unique_ptr<TzvTable> lines;
    CreateOpenTable(db_.get(), lines, tableId);
    int32_t seq = 0;
    // One row to change, one whose group differs from the new one only in case, and one of another
    // item.
    for (auto [item, group] : {std::pair{"V1", "G1"}, std::pair{"V1", "g2"}, std::pair{"V2", "G1"}}) {
      lines->Insert();
      lines->FieldByNameZv("HeadId")->SetAsInteger(1);
      lines->FieldByNameZv("SequenceNumber")->SetAsInteger(++seq);
      lines->FieldByNameZv("ItemCode")->SetAsString(item);
      lines->FieldByNameZv("ItemGroup")->SetAsString(group);
      lines->Post();
    }
  }
  std::vector<int32_t> senders;
  // Only the first row is rewritten: g2 already counts as G2 and keeps its spelling. The callback
  // comes once for each table, open lines before posted ones.
  UpdateItemGroupOnSalesLines(*db_, "V1", "G2", [&](TzvTable& t) { senders.push_back(t.TableID()); });
  EXPECT_EQ(senders, (std::vector<int32_t>{IDTABLESOLINE, IDTABLESOPOSTEDLINE}));
  for (int32_t tableId : {IDTABLESOLINE, IDTABLESOPOSTEDLINE}) {
    std::unique_ptr<TzvTable> lines;
    CreateOpenTable(db_.get(), lines, tableId);
    std::string groups;
    for (lines->First(); !lines->Eof(); lines->Next()) groups += lines->FieldByNameZv("ItemGroup")->AsString() + ";";
    EXPECT_EQ(groups, "G2;g2;G1;");
  }
}

}  // namespace
}  // namespace zv::testing

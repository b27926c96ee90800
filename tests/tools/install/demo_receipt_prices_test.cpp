// The receipts' price proposals and received documents on the demo installation: the settings,
// the group's margin bounds and the box item's rounding; the invoice and credit note of the local
// order imported into receipts, priced as the same line typed; and a buyer's walk through the demo
// receipt, from a vendor's item code to a posted line that gives the item its prices.
#include "tools/install/demo/po/receipt_prices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/in_items.h"
#include "tables/in/item_groups.h"
#include "tables/in/item_layouts.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tables/po/po_head.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/items.h"
#include "tools/install/demo/ip/price_rules.h"
#include "tools/install/demo/po/goods_receipts.h"
#include "tools/install/demo/po/purchase_orders.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {
namespace {

using Line = _TTablePOrderJournalLine;

class DemoReceiptPrices : public test::InstallationTest {
protected:
  DemoReceiptPrices() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    heads_ = std::make_unique<_TTablePOrderJournalHead>(db_.get());
    lines_ = std::make_unique<Line>(db_.get());
    heads_->Open();
    lines_->Open();
    heads_->ActiveDetail(lines_.get());
  }
  void TearDown() override {
    heads_->ActiveDetail(nullptr);
    lines_.reset();
    heads_.reset();
    InstallationTest::TearDown();
  }
  bool FindReceipt(const char* invoice) {
    heads_->SetIndexNumber(_TTablePOrderJournalHead::kByVendorInvoice);
    return heads_->Findkey({Variant(std::string(kDemoVendor1)), Variant(std::string(invoice))});
  }
  InItemObject& Item(_TTableINItems& items, const char* code) {
    items.Open();
    items.SetIndexNumber(1);
    EXPECT_TRUE(items.Findkey({Variant(std::string(code))})) << code;
    return items.Obj();
  }
  double OnHand(const char* item) {
    _TTableInItemWarehouse stock(db_.get());
    stock.Open();
    stock.SetIndexNumber(1);
    if (!stock.Findkey({Variant(std::string(item)), Variant(std::string(kDemoOrderWarehouse))})) return -1;
    return stock.Obj().Quantity->AsFloat();
  }
  double Calc(const char* name) { return lines_->FieldByNameZv(name)->AsFloat(); }
  POrderJournalLineObject& L() { return lines_->Obj(); }
  // Types the box item's line as the document gives it: by the vendor's code, 3 boxes at 320 less
  // 10 %.
  void TypeBoxLine() {
    lines_->Insert();
    L().VendorItemCode->SetAsString(std::string("J-") + kDemoBoxItem);
    L().UnitCode->SetAsString("ks");
    L().PUnitQuantity->SetAsFloat(3);
    L().VendorPriceInput->SetAsFloat(320);
    L().VendorDiscount->SetAsFloat(10);
  }
  std::unique_ptr<_TTablePOrderJournalHead> heads_;
  std::unique_ptr<Line> lines_;
};

TEST_F(DemoReceiptPrices, ProposalSettingsGroupBoundsAndTheBoxItemsRounding) {
  for (const auto& [index, value] : {std::pair{17158, 1}, {17160, 2}, {17161, 500}, {17165, 0}})
    EXPECT_EQ(db_->GetGeCtrlNumber(index), value) << index;
  _TTableInGroup groups(db_.get());
  groups.Open();
  groups.SetIndexNumber(1);
  ASSERT_TRUE(groups.Findkey({Variant(std::string("JÁRN"))}));
  EXPECT_DOUBLE_EQ(groups.Obj().MinProfitRatio->AsFloat(), kDemoGroupMinMargin);
  EXPECT_DOUBLE_EQ(groups.Obj().MaxProfitRatio->AsFloat(), kDemoGroupMaxMargin);
  _TTableINItems items(db_.get());
  InItemObject& item = Item(items, kDemoBoxItem);
  EXPECT_EQ(item.Group->AsString(), "JÁRN");
  EXPECT_EQ(item.PriceRoundingRule1->AsString(), kDemoPriceRoundingRule);
  // The rule rounds typed prices; the item's own price stays as the posted receipt left it.
  EXPECT_DOUBLE_EQ(item.UnitPrice1->AsFloat(), kDemoPostedReceiptPrice);
}

// The documents became receipts of the local order, each line as the buyer would have typed it.
TEST_F(DemoReceiptPrices, TheReceivedInvoiceAndCreditNoteAreReceiptsOfTheOrderPricedAsTyped) {
  _TTablePOHead orders(db_.get());
  orders.Open();
  int32_t order = 0;
  for (orders.First(); !orders.Eof(); orders.Next())
    if (orders.Obj().Reference->AsString() == kDemoLocalOrderReference)
      order = orders.Obj().PurchaseOrderNumber->AsInteger();
  ASSERT_NE(order, 0);

  struct Want {
    const char* Invoice;
    int32_t DebCred;
    int Lines;
    double Boxes;
  };
  for (const Want& w : {Want{kDemoReceivedInvoice, _cbDebet, 2, 3},
                        Want{kDemoReceivedCreditNote, _cbCredit, 1, 1}}) {
    ASSERT_TRUE(FindReceipt(w.Invoice)) << w.Invoice;
    POrderJournalHeadObject& h = heads_->Obj();
    EXPECT_EQ(h.DebCred->AsInteger(), w.DebCred) << w.Invoice;
    EXPECT_EQ(h.PurchaseOrderNumber->AsInteger(), order) << w.Invoice;
    EXPECT_EQ(h.POJournalOrigin->AsInteger(), _cbPOJHEADBDOCInvoice) << w.Invoice;
    heads_->SetDetailRange(true);
    int n = 0;
    for (lines_->First(); !lines_->Eof(); lines_->Next(), ++n) {
      if (n > 0) {
        // The plain item by the piece, no allowance.
        EXPECT_EQ(L().InputCode->AsString(), "1002");
        EXPECT_EQ(L().UnitCode->AsString(), "stk");
        EXPECT_DOUBLE_EQ(L().Quantity->AsFloat(), 10);
        EXPECT_DOUBLE_EQ(L().AmountInput->AsFloat(), 15);
        continue;
      }
      EXPECT_EQ(L().InputCode->AsString(), kDemoBoxItem) << w.Invoice;
      EXPECT_EQ(L().UnitCode->AsString(), "ks") << w.Invoice;
      EXPECT_DOUBLE_EQ(L().PUnitQuantity->AsFloat(), w.Boxes) << w.Invoice;
      EXPECT_DOUBLE_EQ(L().Quantity->AsFloat(), w.Boxes * 12) << w.Invoice;
      EXPECT_DOUBLE_EQ(L().TaxPercent->AsFloat(), 24) << w.Invoice;
      EXPECT_NEAR(L().VendorPriceInput->AsFloat(), 320, 1e-9) << w.Invoice;
      EXPECT_NEAR(L().VendorDiscount->AsFloat(), 10, 1e-9) << w.Invoice;
      EXPECT_NEAR(L().AmountInput->AsFloat(), 288, 1e-9) << w.Invoice;
    }
    EXPECT_EQ(n, w.Lines) << w.Invoice;
  }

  // The invoice's box line against the same line typed into a new receipt of the vendor.
  ASSERT_TRUE(FindReceipt(kDemoReceivedInvoice));
  lines_->First();
  const char* const compared[] = {"InputCode",        "UnitCode",  "Quantity",     "PUnitQuantity",
                                  "VendorPriceInput", "AmountInput", "TotalAmountInput", "PurchasePrice",
                                  "PurchasePriceWithTax", "CostPrice", "TotalCostAmount", "CalcPrice1"};
  std::vector<std::string> imported;
  for (const char* name : compared) imported.push_back(lines_->FieldByNameZv(name)->AsString());
  heads_->Insert();
  heads_->Obj().Vendor->SetAsString(kDemoVendor1);
  heads_->Obj().InvoiceNumber->SetAsString("TYPED-1");
  heads_->Post();
  TypeBoxLine();
  for (size_t i = 0; i < std::size(compared); ++i)
    EXPECT_EQ(lines_->FieldByNameZv(compared[i])->AsString(), imported[i]) << compared[i];
  lines_->Cancel();
}

// A buyer adds a line to the demo receipt: the vendor's code brings the item and its terms, the
// boxes count in stock units, a typed markup gives a rounded price, the head's recalculation
// proposes prices within the group's bounds, a line of an item the vendor does not sell is
// refused; booked, the line puts the goods on hand, and written as posted it prices the item; a
// credit note's turn negates the unbooked lines only.
TEST_F(DemoReceiptPrices, ABuyersLineFromTheVendorsCodeToTheItemsNewPrices) {
  ASSERT_TRUE(FindReceipt(kDemoReceiptInvoice));
  POrderJournalHeadObject& h = heads_->Obj();
  const double rate = h.CostPriceRate->AsFloat();
  ASSERT_GT(rate, 1);
  _TTableInItemVendor vendorItems(db_.get());
  vendorItems.Open();
  vendorItems.SetIndexNumber(1);
  ASSERT_TRUE(vendorItems.Findkey({Variant(std::string(kDemoBoxItem)), Variant(std::string(kDemoVendor1))}));
  const double vendorPrice = vendorItems.Obj().VendorItemPrice->AsFloat();
  const double vendorDiscount = vendorItems.Obj().VendorItemDiscount->AsFloat();

  lines_->Insert();
  L().VendorItemCode->SetAsString(std::string("J-") + kDemoBoxItem);
  EXPECT_EQ(L().InputCode->AsString(), kDemoBoxItem);
  EXPECT_EQ(L().UnitCode->AsString(), "ks");  // the item's purchase unit
  EXPECT_DOUBLE_EQ(L().TaxPercent->AsFloat(), 24);
  EXPECT_NEAR(L().VendorPriceInput->AsFloat(), vendorPrice, 1e-9);
  EXPECT_NEAR(L().VendorDiscount->AsFloat(), vendorDiscount, 1e-9);

  L().PUnitQuantity->SetAsFloat(3);
  L().VendorPriceInput->SetAsFloat(320);
  L().VendorDiscount->SetAsFloat(10);
  EXPECT_DOUBLE_EQ(L().Quantity->AsFloat(), 36);
  EXPECT_NEAR(L().AmountInput->AsFloat(), 288, 1e-9);
  EXPECT_DOUBLE_EQ(L().TotalAmountInput->AsFloat(), 864);
  EXPECT_NEAR(L().PurchasePriceWithTax->AsFloat(), 288 * 1.24, 1e-6);
  EXPECT_NEAR(L().CostPrice->AsFloat(), 288 * rate, 1e-6);
  const double costPerUnit = L().CostPrice->AsFloat() / 12;  // at the rate before the line

  // 50 % on the cost of one screw, with VAT to the nearest 5 krónur.
  lines_->FieldByNameZv("Price1MarkupPct")->SetAsFloat(50);
  const double withTax = L().SelectedPrice1WithTax->AsFloat();
  EXPECT_NEAR(std::fmod(withTax, 5), 0, 1e-9) << withTax;
  EXPECT_NEAR(withTax, costPerUnit * 1.5 * 1.24, 2.5);
  EXPECT_NEAR(L().SelectedPrice1->AsFloat(), withTax / 1.24, 1e-6);
  lines_->Post();
  const int32_t sequence = L().SequenceNumber->AsInteger();

  // The recalculation proposes price 1 by calculation, held within the group's margins; price 2
  // only where it moves more than 5 %.
  heads_->Calculate();
  lines_->First();
  while (!lines_->Eof() && L().SequenceNumber->AsInteger() != sequence) lines_->Next();
  ASSERT_FALSE(lines_->Eof());
  _TTableINItems items(db_.get());
  InItemObject& item = Item(items, kDemoBoxItem);
  // The new line lowered the receipt's rate: the cost is read again.
  const double cost = L().CostPrice->AsFloat() / 12;
  const double markup = item.ProfitRatio1->AsFloat();
  double calculated = cost * (1 + markup / 100);
  if ((calculated - cost) / calculated * 100 > kDemoGroupMaxMargin)
    calculated = cost / (1 - kDemoGroupMaxMargin / 100);
  else if (markup < kDemoGroupMinMargin)
    calculated = cost * (1 + kDemoGroupMinMargin / 100);  // the group's minimum is a markup
  calculated = std::round(calculated);  // whole krónur
  const double proposed = L().SelectedPrice1->AsFloat();
  EXPECT_NEAR(std::fmod(L().SelectedPrice1WithTax->AsFloat(), 5), 0, 1e-9);
  EXPECT_NEAR(L().SelectedPrice1WithTax->AsFloat(), calculated * 1.24, 2.5);
  // The demo item's own markup lies below the group's least margin.
  EXPECT_LT(markup, kDemoGroupMinMargin);
  if (GetPriceVisible(*db_, 2) && item.UnitPrice2->IsZero()) {
    // Any price moves more than 5 % from none.
    EXPECT_GT(L().SelectedPrice2->AsFloat(), 0);
  }

  // An item the vendor does not sell is refused, naming both codes.
  lines_->Insert();
  L().InputCode->SetAsString("4001");
  L().Quantity->SetAsFloat(1);
  L().AmountInput->SetAsFloat(100);
  try {
    lines_->Validate(nullptr);
    FAIL() << "a line of an item the vendor does not sell";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message.find("Vörunúmer  birgis \"\" er ekki tengt vörunúmeri \"4001\"!"), std::string::npos)
        << e.Message;
  }
  lines_->Cancel();

  // Booked, the 36 screws are on hand.
  const double before = OnHand(kDemoBoxItem);
  lines_->First();
  while (!lines_->Eof() && L().SequenceNumber->AsInteger() != sequence) lines_->Next();
  ASSERT_FALSE(lines_->Eof());
  lines_->BookToInTrans = true;
  lines_->Edit();
  lines_->Post();
  lines_->BookToInTrans = false;
  EXPECT_TRUE(L().BookedToIntrans->AsBoolean());
  EXPECT_NEAR(OnHand(kDemoBoxItem), before + 36, 1e-9);

  // The line written as posted gives the item the prices chosen on it.
  double postedCost = 0;
  {
    _TTablePPostedOrderJournalHead postedHeads(db_.get());
    _TTablePPostedOrderJournalLine posted(db_.get());
    postedHeads.Open();
    posted.Open();
    postedHeads.ActiveDetail(&posted);
    postedHeads.Insert();
    postedHeads.Obj().Vendor->SetAsString(kDemoVendor1);
    postedHeads.Obj().InvoiceNumber->SetAsString("VM-5101-B");
    postedHeads.Obj().Warehouse->SetAsString(kDemoOrderWarehouse);
    postedHeads.Obj().CostPriceRate->SetAsFloat(rate);
    postedHeads.Post();
    posted.Insert();
    POrderJournalLineObject& p = posted.Obj();
    p.InputCode->SetAsString(kDemoBoxItem);
    p.UnitCode->SetAsString("ks");
    p.PUnitQuantity->SetAsFloat(3);
    p.VendorPriceInput->SetAsFloat(320);
    p.VendorDiscount->SetAsFloat(10);
    posted.CalcCostPrice();
    p.SelectedPrice1->SetAsFloat(proposed);
    posted.Post();
    postedCost = p.CostPrice->AsFloat();
    postedHeads.ActiveDetail(nullptr);
  }
  _TTableINItems after(db_.get());
  InItemObject& priced = Item(after, kDemoBoxItem);
  EXPECT_DOUBLE_EQ(priced.UnitPrice1->AsFloat(), proposed);
  EXPECT_NEAR(priced.CostPrice->AsFloat(), postedCost / 12, 1e-6);

  // Turned into a credit note: the unbooked lines change sign, the booked ones stay.
  ASSERT_TRUE(FindReceipt(kDemoReceiptInvoice));
  heads_->Edit();
  heads_->Obj().DebCred->SetAsInteger(_cbCredit);
  heads_->Post();
  int booked = 0, turned = 0;
  for (lines_->First(); !lines_->Eof(); lines_->Next()) {
    if (L().LineInputType->AsInteger() != Line::kItemLine) continue;
    if (L().BookedToIntrans->AsBoolean()) {
      ++booked;
      EXPECT_GT(L().Quantity->AsFloat(), 0);
    } else {
      ++turned;
      EXPECT_LT(L().Quantity->AsFloat(), 0);
      EXPECT_LT(L().TotalAmountInput->AsFloat(), 0);
    }
  }
  EXPECT_EQ(booked, 2);  // the demo's box line and the buyer's
  EXPECT_EQ(turned, 1);
}

}  // namespace
}  // namespace zv

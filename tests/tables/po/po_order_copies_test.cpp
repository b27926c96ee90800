// A purchase order copied into what follows it: a customs declaration, a goods receipt, a stock
// journal and a sales order. The order buys item PK12 by the pack of 12 (unit codes in use) from
// a vendor in euros: 4 packs delivered at 120 a pack.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/customs_lists.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/in/unit_tables.h"
#include "tables/po/po_customs_head.h"
#include "tables/po/po_head.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_line.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/tables/ip/pricing_fixture.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv::testing {
namespace {

// Copies one purchase order into customs, receipt, stock-journal and sales records and checks
// quantities, prices, dates and texts on the other side. The fixture posts the order head and
// leaves its line filled but unposted, so a test can still change the line before copying it. A
// copy runs in a fixed order: the target tables are opened and linked, a target head is inserted
// and filled by the head's AssignTo, then a target line is inserted and filled by the line's
// AssignTo, which also takes the target head. The unit-code switch, shared through db_, decides
// where the pack size of 12 is read from.
constexpr int32_t kItemUnitCodes = 25738;  // "INITEMUNITCODES"
// The same code stands on the tariff record and on the item, which is how the customs line gets
// from the item to its tariff.
constexpr const char* kPhoneTariff = "85171300";

class PoOrderCopyTest : public PricingTest {
protected:
  // The vendor, tariff, item and unit link are written before the order, because setting the
  // vendor and the item on the order looks those records up.
  void SetUp() override {
    PricingTest::SetUp();
    db_->SetGeCtrlNumber(kItemUnitCodes, 1);
    Write<_TTableAPVendor>([](APVendorObject& o) {
      o.Number->SetAsString("5102");
      o.Name->SetAsString("Evrubirgir");
      o.CurrencyCode->SetAsString("EUR");
    });
    Write<_TTableCustCode>([](CustCodeObject& o) {
      o.CustNumber->SetAsString(kPhoneTariff);
      o.Description->SetAsString("Símar");
      // Ten percent of the line's net weight: 48 pieces at 0.25 weigh 12, so a customs line
      // expects a PPWeight of 1.2.
      o.PPpercent->SetAsFloat(10);
    });
    Item("PK12", [](InItemObject& o) {
      o.Description->SetAsString("Sími");
      o.UnitCode->SetAsString("STK");
      o.PurchaseUnitCode->SetAsString("PK");
      o.PurchaseUnitQuantity->SetAsFloat(12);  // the pack while unit codes are off
      o.NetWeight->SetAsFloat(0.25);
      o.ImportCode->SetAsString(kPhoneTariff);
      o.OriginCountry->SetAsString("DE");
      o.CustomPPCode->SetAsInteger(2);
    });
    // The pack size while unit codes are on. It holds the same 12 as the item's own purchase-unit
    // quantity, so a test can turn the switch and expect the same figures.
    Write<_TTableInItemUnitCodeLink>([](INItemUnitCodeObject& o) {
      o.ItemCode->SetAsString("PK12");
      o.UnitCode->SetAsString("PK");
      o.UnitQuantity->SetAsFloat(12);
    });
    heads_ = std::make_unique<_TTablePOHead>(db_.get());
    lines_ = std::make_unique<_TTablePOLine>(db_.get());
    heads_->Open();
    lines_->Open();
    // The line table is linked before the head is inserted, so the line inserted further down
    // belongs to this order.
    heads_->ActiveDetail(lines_.get());
    heads_->Insert();
    PurchaseOrderHeadObject& h = heads_->Obj();
    h.Vendor->SetAsString("5102");
    // Expected back as the declaration's ReportDate, and its year is the one in the expected
    // ImportReference.
    h.PurchaseOrderDate->SetAsInteger(static_cast<int32_t>(PackDate(2026, 3, 9)));
    // Eleven days after the order date, so a receipt that took the wrong one of the two dates
    // would show it.
    h.ConfirmedArrivalDate->SetAsInteger(static_cast<int32_t>(PackDate(2026, 3, 20)));
    h.ShipToNumber->SetAsString("C-77");
    h.ShipToName->SetAsString("Verslunin");
    heads_->Post();
    lines_->Insert();
    PurchaseOrderLineObject& l = lines_->Obj();
    // The item goes in first because choosing it fills in quantities, prices and the description;
    // the values set after it would otherwise be overwritten.
    l.ItemCode->SetAsString("PK12");
    l.UnitCode->SetAsString("PK");
    // Five packs ordered and four delivered, so a copy that takes the ordered quantity gives 60
    // pieces where 4 × 12 = 48 is expected.
    l.PUnitQuantity->SetAsFloat(5);
    l.PUnitQuantityDelivered->SetAsFloat(4);
    l.QuantityDelivered->SetAsFloat(48);
    // The three prices are per pack of 12: 120 euros is 10 a piece and the selling price of 36000
    // is 3000 a piece. The tests read the cost price back from the line before dividing it by 12.
    l.ForeignPrice->SetAsFloat(120);
    l.CostPrice->SetAsFloat(24000);
    l.UnitPrice->SetAsFloat(36000);
    // Differs from the item's text and from the tariff's, so a test can tell which of the three
    // was copied.
    l.ItemDescription->SetAsString("Sími í pakka");
  }
  // The tables were built on db_, so they go before the base class tears down; left to the member
  // destructors they would go after it.
  void TearDown() override {
    lines_.reset();
    heads_.reset();
    PricingTest::TearDown();
  }

  std::unique_ptr<_TTablePOHead> heads_;
  std::unique_ptr<_TTablePOLine> lines_;
};

// Follows the order into a declaration with the head first and then the line, and ends by posting
// the customs line to see its amount arrive in the declaration's total.
TEST_F(PoOrderCopyTest, ACustomsLineTakesTheFobPriceOfTheStockUnitsDelivered) {
  _TTableCustomHead customs(db_.get());
  _TTableCustomLine customLines(db_.get());
  customs.Open();
  customLines.Open();
  customs.ActiveDetail(&customLines);
  customs.Insert();
  customs.Obj().CurrencyCode->SetAsString("EUR");
  heads_->AssignTo(customs.Obj());
  EXPECT_EQ(customs.Obj().ReportDate->AsInteger(), static_cast<int32_t>(PackDate(2026, 3, 9)));
  const std::string number = heads_->Obj().PurchaseOrderNumber->AsString();
  // The order number is padded with zeros to six digits and followed by the year: order 12 would
  // give 000012-2026. The padding is computed for numbers of at most six digits.
  EXPECT_EQ(customs.Obj().ImportReference->AsString(), std::string(6 - number.size(), '0') + number + "-2026");
  customs.Post();
  customLines.Insert();
  CustomLineObject& c = customLines.Obj();
  // The line's copy also takes the declaration, since some customs-line fields depend on it, such
  // as the country used when the item has no origin.
  lines_->AssignTo(c, customs.Obj());
  EXPECT_DOUBLE_EQ(c.UnitNumber->AsFloat(), 48);
  EXPECT_DOUBLE_EQ(c.NetWeight->AsFloat(), 12);             // whole units
  EXPECT_DOUBLE_EQ(c.CurrencyFOBPrice->AsFloat(), 480);     // 4 packs at 120, not 48 × 120
  EXPECT_EQ(c.CustItemCode->AsString(), kPhoneTariff);
  EXPECT_EQ(c.CountryCode->AsString(), "DE");
  EXPECT_EQ(c.ItemDescription->AsString(), "Símar");        // the tariff's text by default
  EXPECT_EQ(c.PPCode->AsInteger(), 2);
  // Compared with a tolerance, since 1.2 has no exact binary value.
  EXPECT_NEAR(c.PPWeight->AsFloat(), 1.2, 1e-9);
  EXPECT_EQ(c.PurchaseOrderNumber->AsInteger(), heads_->Obj().PurchaseOrderNumber->AsInteger());
  customLines.Post();
  // The line's 480 reaches the declaration's total through the line's post, and the head record
  // shows it without being looked up again.
  EXPECT_DOUBLE_EQ(customs.Obj().FobPrice->AsFloat(), 480);
}

// Without unit codes the box is the item's purchase-unit quantity: the FOB price is still the
// boxes delivered at the box price.
TEST_F(PoOrderCopyTest, WithoutUnitCodesTheFobPriceIsStillThePacksDeliveredAtTheirPrice) {
  // Turned off after SetUp has filled the line, so the line still carries the unit code PK while
  // the pack size must now come from the item's PurchaseUnitQuantity.
  db_->SetGeCtrlNumber(kItemUnitCodes, 0);
  _TTableCustomHead customs(db_.get());
  _TTableCustomLine customLines(db_.get());
  customs.Open();
  customLines.Open();
  customs.ActiveDetail(&customLines);
  customs.Insert();
  heads_->AssignTo(customs.Obj());
  customs.Post();
  customLines.Insert();
  lines_->AssignTo(customLines.Obj(), customs.Obj());
  EXPECT_DOUBLE_EQ(customLines.Obj().UnitNumber->AsFloat(), 48);
  EXPECT_DOUBLE_EQ(customLines.Obj().CurrencyFOBPrice->AsFloat(), 480);  // not 48 × 120
  customLines.Cancel();
}

// One order line is copied into three targets in turn. Each target line is cancelled after its
// checks, so none of them is stored.
TEST_F(PoOrderCopyTest, TheOrderCopiesIntoAReceiptAStockJournalAndASalesOrder) {
  _TTablePOrderJournalHead receipts(db_.get());
  _TTablePOrderJournalLine receiptLines(db_.get());
  receipts.Open();
  receiptLines.Open();
  receipts.ActiveDetail(&receiptLines);
  receipts.Insert();
  heads_->AssignTo(receipts.Obj());
  POrderJournalHeadObject& r = receipts.Obj();
  EXPECT_EQ(r.POJournalOrigin->AsInteger(), _cbPOJHeadPurchaseOrder);
  // The invoice date is the day of the copy; the received date below comes from the order's
  // confirmed arrival.
  EXPECT_EQ(r.InvoiceDate->AsInteger(), static_cast<int32_t>(MachineDate()));
  EXPECT_EQ(r.ReceivedDate->AsInteger(), static_cast<int32_t>(PackDate(2026, 3, 20)));
  EXPECT_FALSE(r.InputWithTax->AsBoolean());
  receipts.Post();
  receiptLines.Insert();
  lines_->AssignTo(receiptLines.Obj(), receipts.Obj());
  EXPECT_DOUBLE_EQ(receiptLines.Obj().PUnitQuantity->AsFloat(), 4);  // delivered, not ordered
  // The order's cost price is per pack and the receipt's per piece, hence the division by 12,
  // although PUnitQuantity above still counts packs.
  EXPECT_DOUBLE_EQ(receiptLines.Obj().CostPrice->AsFloat(), lines_->Obj().CostPrice->AsFloat() / 12);  // per stock unit
  receiptLines.Cancel();

  _TTableInJournalHead journals(db_.get());
  _TTableInJournalLine journalLines(db_.get());
  journals.Open();
  journalLines.Open();
  journals.ActiveDetail(&journalLines);
  journals.Insert();
  heads_->AssignTo(journals.Obj());
  journals.Post();
  journalLines.Insert();
  lines_->AssignTo(journalLines.Obj(), journals.Obj());
  EXPECT_DOUBLE_EQ(journalLines.Obj().NumberOfPackages->AsFloat(), 48);
  // 120 euros a pack divided by 12 pieces.
  EXPECT_DOUBLE_EQ(journalLines.Obj().PurchasePrice->AsFloat(), 10);
  // For order 12 the text would read "Pöntun:12; Evrubirgir", built from the order number and the
  // vendor's name.
  EXPECT_EQ(journalLines.Obj().Text->AsString(),
            "Pöntun:" + heads_->Obj().PurchaseOrderNumber->AsString() + "; Evrubirgir");
  journalLines.Cancel();

  _TTableSoHead sales(db_.get());
  _TTableSoLine salesLines(db_.get());
  sales.Open();
  salesLines.Open();
  sales.ActiveDetail(&salesLines);
  sales.Insert();
  heads_->AssignTo(sales.Obj());
  // The customer on the sales order comes from the purchase order's ship-to name, not from its
  // vendor.
  EXPECT_EQ(sales.Obj().CName->AsString(), "Verslunin");
  sales.Cancel();
}

// What follows the order in stock units takes its prices per stock unit: a pack of 12 is 12 units
// whether a unit code or, with unit codes off, the item's purchase-unit quantity says so.
TEST_F(PoOrderCopyTest, CopiedPricesArePerStockUnitWithOrWithoutUnitCodes) {
  // Both passes expect identical figures; what changes is whether the 12 comes from the unit link
  // or from the item.
  for (const bool unitCodes : {true, false}) {
    // Adds the pass to failure messages, as the same checks run twice.
    SCOPED_TRACE(unitCodes ? "unit codes" : "purchase-unit quantity");
    db_->SetGeCtrlNumber(kItemUnitCodes, unitCodes ? 1 : 0);
    _TTablePOrderJournalHead receipts(db_.get());
    _TTablePOrderJournalLine receiptLines(db_.get());
    receipts.Open();
    receiptLines.Open();
    receipts.ActiveDetail(&receiptLines);
    receipts.Insert();
    heads_->AssignTo(receipts.Obj());
    receipts.Post();
    receiptLines.Insert();
    lines_->AssignTo(receiptLines.Obj(), receipts.Obj());
    // Taken from the line as it stands, so the check holds the copies to the order's own cost per
    // piece.
    const double cost = lines_->Obj().CostPrice->AsFloat() / 12;
    EXPECT_DOUBLE_EQ(receiptLines.Obj().CostPrice->AsFloat(), cost);
    receiptLines.Cancel();

    _TTableInJournalHead journals(db_.get());
    _TTableInJournalLine journalLines(db_.get());
    journals.Open();
    journalLines.Open();
    journals.ActiveDetail(&journalLines);
    journals.Insert();
    heads_->AssignTo(journals.Obj());
    journals.Post();
    journalLines.Insert();
    lines_->AssignTo(journalLines.Obj(), journals.Obj());
    EXPECT_DOUBLE_EQ(journalLines.Obj().NumberOfPackages->AsFloat(), 48);
    EXPECT_DOUBLE_EQ(journalLines.Obj().PurchasePrice->AsFloat(), 10);
    EXPECT_DOUBLE_EQ(journalLines.Obj().CostPrice->AsFloat(), cost);
    journalLines.Cancel();

    _TTableSoHead sales(db_.get());
    _TTableSoLine salesLines(db_.get());
    sales.Open();
    salesLines.Open();
    sales.ActiveDetail(&salesLines);
    sales.Insert();
    heads_->AssignTo(sales.Obj());
    // The sales head is still unposted when its line is inserted, unlike the receipt and journal
    // heads above.
    salesLines.Insert();
    lines_->AssignTo(salesLines.Obj(), sales.Obj());
    EXPECT_DOUBLE_EQ(salesLines.Obj().Quantity->AsFloat(), 48);
    EXPECT_DOUBLE_EQ(salesLines.Obj().UnitPrice->AsFloat(), 3000);  // 36,000 a pack
    EXPECT_DOUBLE_EQ(salesLines.Obj().CostPrice->AsFloat(), cost);
    salesLines.Cancel();
    sales.Cancel();
  }
}


// A light item without an origin on a declaration that keeps the order's texts: its weight rounds
// to nothing, its litres come from the units delivered, its country and text from the declaration
// and the order.
TEST_F(PoOrderCopyTest, ALightItemWithoutOriginOnADeclarationKeepingTheOrdersTexts) {
  // A tariff that asks for litres, which brings LiterNumber into the copied line.
  Write<_TTableCustCode>([](CustCodeObject& o) {
    o.CustNumber->SetAsString("22021000");
    o.Description->SetAsString("Gosdrykkir");
    o.GefaUppLitra->SetAsBoolean(true);
  });
  Item("DOS", [](InItemObject& o) {
    o.Description->SetAsString("Dós");
    // 48 pieces at 0.004 make 0.192: rounded to whole units the net weight is 0, while the litres
    // keep two decimals and become 0.19.
    o.NetWeight->SetAsFloat(0.004);
    o.ImportCode->SetAsString("22021000");
  });
  // Works on the line SetUp left open. The description is set last because choosing another item
  // brings in that item's own text.
  lines_->Obj().ItemCode->SetAsString("DOS");
  lines_->Obj().UnitCode->SetAsString("");
  // Ordered and delivered stand at 48 in purchase units and in pieces alike, so one purchase unit
  // is one piece and the price of 120 applies to each piece.
  lines_->Obj().PUnitQuantity->SetAsFloat(48);
  lines_->Obj().QuantityDelivered->SetAsFloat(48);
  lines_->Obj().PUnitQuantityDelivered->SetAsFloat(48);
  lines_->Obj().ItemDescription->SetAsString("Dós 33 cl");
  _TTableCustomHead customs(db_.get());
  _TTableCustomLine customLines(db_.get());
  customs.Open();
  customLines.Open();
  customs.ActiveDetail(&customLines);
  customs.Insert();
  customs.Obj().CurrencyCode->SetAsString("EUR");
  // The fallback for the line's country: the item DOS is written without an origin. It is set
  // before the line is copied, because the copy reads it from the declaration.
  customs.Obj().CountryCode->SetAsString("GB");
  // With 1 the customs line takes the order line's description; without it the first test gets the
  // tariff's text.
  customs.Obj().LineDescription->SetAsInteger(1);
  heads_->AssignTo(customs.Obj());
  customs.Post();
  customLines.Insert();
  CustomLineObject& c = customLines.Obj();
  lines_->AssignTo(c, customs.Obj());
  EXPECT_DOUBLE_EQ(c.NetWeight->AsFloat(), 0);
  EXPECT_DOUBLE_EQ(c.LiterNumber->AsFloat(), 0.19);
  EXPECT_EQ(c.CountryCode->AsString(), "GB");
  EXPECT_EQ(c.ItemDescription->AsString(), "Dós 33 cl");
  // The price is not set again after the change of item, so the 120 from SetUp still applies: 48 ×
  // 120 = 5760.
  EXPECT_DOUBLE_EQ(c.CurrencyFOBPrice->AsFloat(), 48 * 120);
  customLines.Post();
  lines_->Cancel();
}

}  // namespace
}  // namespace zv::testing

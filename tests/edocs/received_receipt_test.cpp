// Received invoices and credit notes made goods receipts: the head's values from the document,
// each line priced as the same line typed, the discounts of the price allowances, and a document
// of an unknown vendor that leaves nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "edocs/bdoc_data_service.h"
#include "edocs/bdocs_service.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/in/item_vendors.h"
#include "tests/tables/po/po_receipt_fixture.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv::testing {
namespace {

// A document line: seller's item id, quantity, price, and the price allowance (none when both
// its factor and amount are 0).
struct DocLine {
  const char* Item;
  double Quantity, Price, Factor, Amount, Base, Net;
};

std::string Num(double v) { return std::to_string(v); }

std::string Document(bool credit, const char* supplier, const char* id, const char* orderRef,
                     const std::vector<DocLine>& lines) {
  const std::string root = credit ? "CreditNote" : "Invoice";
  std::string body;
  int n = 0;
  for (const DocLine& l : lines) {
    std::string allowance;
    if (l.Factor != 0 || l.Amount != 0)
      allowance = "<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator>"
                  "<cbc:MultiplierFactorNumeric>" + Num(l.Factor) + "</cbc:MultiplierFactorNumeric><cbc:Amount>" +
                  Num(l.Amount) + "</cbc:Amount><cbc:BaseAmount>" + Num(l.Base) + "</cbc:BaseAmount></cac:AllowanceCharge>";
    // The line's number, worked out once before the expression that writes it twice.
    ++n;
    body += "<cac:" + root + "Line><cbc:ID>" + std::to_string(n) + "</cbc:ID><cbc:" +
            (credit ? "Credited" : "Invoiced") + "Quantity unitCode=\"EA\">" + Num(l.Quantity) + "</cbc:" +
            (credit ? "Credited" : "Invoiced") + "Quantity><cbc:LineExtensionAmount>" + Num(l.Net) +
            "</cbc:LineExtensionAmount><cac:Item><cbc:Name>Lína " + std::to_string(n) +
            "</cbc:Name><cac:SellersItemIdentification><cbc:ID>" + l.Item +
            "</cbc:ID></cac:SellersItemIdentification></cac:Item><cac:Price><cbc:PriceAmount>" + Num(l.Price) +
            "</cbc:PriceAmount>" + allowance + "</cac:Price></cac:" + root + "Line>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + " xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:" +
         root + "-2\" xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
         "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\"><cbc:ID>" + id +
         "</cbc:ID><cbc:IssueDate>2026-12-01</cbc:IssueDate><cbc:Note>Sending 7</cbc:Note>"
         "<cbc:DocumentCurrencyCode>ISK</cbc:DocumentCurrencyCode><cac:OrderReference><cbc:ID>" + orderRef +
         "</cbc:ID></cac:OrderReference><cac:AccountingSupplierParty><cac:Party><cac:PartyIdentification><cbc:ID>" +
         supplier + "</cbc:ID></cac:PartyIdentification></cac:Party></cac:AccountingSupplierParty>"
         "<cac:LegalMonetaryTotal><cbc:PayableAmount currencyID=\"ISK\">1000</cbc:PayableAmount>"
         "</cac:LegalMonetaryTotal>" + body + "</" + root + ">";
}

class ReceivedReceipt : public PoReceiptTest {
protected:
  void SetUp() override {
    PoReceiptTest::SetUp();
    Write<_TTableInItemVendor>([](InItemVendorObject& o) {
      o.ItemCode->SetAsString("1001");
      o.Vendor->SetAsString("5101");
      o.VendorItemCode->SetAsString("P-1");
    });
    service_ = std::make_unique<TBDOCzvDataService>(*db_);
  }
  // A received message in the ledger: the document an import makes of it names it as its origin.
  int32_t Message() {
    _TTableGeUBLHead messages(db_.get());
    messages.Open();
    messages.Insert();
    messages.Obj().MessageId->SetAsString("msg-" + std::to_string(++messageCount_));
    messages.Post();
    return messages.Obj().RecordId->AsInteger();
  }
  int messageCount_ = 0;

  void TearDown() override {
    service_.reset();
    PoReceiptTest::TearDown();
  }
  // The receipts of the vendor, newest last.
  int Receipts() {
    int n = 0;
    for (heads_->First(); !heads_->Eof(); heads_->Next()) ++n;
    return n;
  }
  std::unique_ptr<TBDOCzvDataService> service_;
  TBDocsService reader_;
};

TEST_F(ReceivedReceipt, AnInvoiceBecomesAReceiptWhoseLinesArePricedAsTyped) {
  const std::vector<DocLine> lines = {
      // A factor: the base is the list price; the net price the document's price.
      {"P-1", 3, 108, 0.1, 0, 120, 324},
      // No factor: the discount is the amount over quantity times price, the net the line's amount.
      {"P-1", 1, 50, 0, 5, 0, 45},
      // No quantity: nothing to derive from; the price is the net price.
      {"P-1", 0, 50, 0, 5, 0, 0},
  };
  const int32_t message = Message();
  // A number longer than the receipt's invoice number holds is refused naming the field, never cut;
  // nothing is written.
  const int heads = [&] {
    int n = 0;
    for (heads_->First(); !heads_->Eof(); heads_->Next()) ++n;
    return n;
  }();
  try {
    service_->InsertBDocPOJInvoice(
        reader_.ConvertInvoiceToRmObj(Document(false, "51-01", "INV-2026-000123", "PO-77", lines)), message);
    ADD_FAILURE() << "a number too long was taken";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("InvoiceNumber"), std::string::npos) << e.what();
  }
  int after = 0;
  for (heads_->First(); !heads_->Eof(); heads_->Next()) ++after;
  EXPECT_EQ(after, heads);
  service_->InsertBDocPOJInvoice(
      reader_.ConvertInvoiceToRmObj(Document(false, "51-01", "INV-2026-123", "PO-77", lines)), message);
  heads_->Last();
  POrderJournalHeadObject& h = heads_->Obj();
  EXPECT_EQ(_BOff_(h.Vendor->AsString()), "5101");
  EXPECT_EQ(h.VendorName->AsString(), "Heildsalan ehf.");
  EXPECT_EQ(h.InvoiceNumber->AsString(), "INV-2026-123");  // whole
  EXPECT_EQ(h.DebCred->AsInteger(), _cbDebet);
  EXPECT_EQ(h.POJournalOrigin->AsInteger(), _cbPOJHEADBDOCInvoice);
  EXPECT_EQ(h.OriginRecordId->AsInteger(), message);
  EXPECT_EQ(h.PurchaseOrderNumber->AsInteger(), 0);
  EXPECT_NE(heads_->FieldByNameZv("Notes")->AsString().find("Order reference number: PO-77"), std::string::npos);
  EXPECT_DOUBLE_EQ(h.InvoiceAmountInput->AsFloat(), 1000);
  struct Want {
    double Quantity, VendorPriceInput, Discount, Amount;
  };
  const Want wants[] = {{3, 120, 10, 108}, {1, 50, 10, 45}, {0, 50, 0, 50}};
  int i = 0;
  for (lines_->First(); !lines_->Eof(); lines_->Next(), ++i) {
    ASSERT_LT(i, 3);
    POrderJournalLineObject& o = lines_->Obj();
    EXPECT_EQ(o.InputCode->AsString(), "1001") << i;
    EXPECT_EQ(o.VendorItemCode->AsString(), "P-1") << i;
    EXPECT_NEAR(o.Quantity->AsFloat(), wants[i].Quantity, 1e-9) << i;
    EXPECT_NEAR(o.VendorPriceInput->AsFloat(), wants[i].VendorPriceInput, 1e-6) << i;
    EXPECT_NEAR(o.VendorDiscount->AsFloat(), wants[i].Discount, 1e-9) << i;
    EXPECT_NEAR(o.AmountInput->AsFloat(), wants[i].Amount, 1e-6) << i;
    // Priced as typed: the totals and the cost follow the net price.
    EXPECT_NEAR(o.TotalAmountInput->AsFloat(), std::round(wants[i].Amount * wants[i].Quantity), 1e-9) << i;
    EXPECT_NEAR(o.CostPrice->AsFloat(), wants[i].Amount, 1e-6) << i;
  }
  EXPECT_EQ(i, 3);
}

TEST_F(ReceivedReceipt, ACreditNoteTurnsTheReceiptAndANumberedReferenceIsTheOrder) {
  service_->InsertBDocPOJCreditNote(
      reader_.ConvertCreditNoteToRmObj(Document(true, "5101", "KR-9", "77", {{"P-1", 2, 40, 0, 0, 0, 80}})), Message());
  heads_->Last();
  EXPECT_EQ(heads_->Obj().DebCred->AsInteger(), _cbCredit);
  EXPECT_EQ(heads_->Obj().PurchaseOrderNumber->AsInteger(), 77);
  EXPECT_EQ(heads_->FieldByNameZv("Notes")->AsString().rfind("Sending 7", 0), 0u);
  EXPECT_EQ(heads_->FieldByNameZv("Notes")->AsString().find("Order reference"), std::string::npos);
  lines_->First();
  ASSERT_FALSE(lines_->Eof());
  EXPECT_NEAR(lines_->Obj().AmountInput->AsFloat(), 40, 1e-6);
  EXPECT_NEAR(lines_->Obj().Quantity->AsFloat(), 2, 1e-9);
}

TEST_F(ReceivedReceipt, AnUnknownVendorOrAFailingLineLeavesNothing) {
  const int before = Receipts();
  try {
    service_->InsertBDocPOJInvoice(
        reader_.ConvertInvoiceToRmObj(Document(false, "9999", "INV-1", "1", {{"P-1", 1, 10, 0, 0, 0, 10}})), Message());
    FAIL() << "a receipt of an unknown vendor";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Lánardrottinn númer \"9999\" er ekki til.");
  }
  // An item code the vendor does not have leaves the line without item: it cannot be counted.
  EXPECT_THROW(service_->InsertBDocPOJInvoice(
                   reader_.ConvertInvoiceToRmObj(Document(false, "5101", "INV-2", "1",
                                                          {{"P-1", 1, 10, 0, 0, 0, 10}, {"X-0", 1, 10, 0, 0, 0, 10}})),
                   Message()),
               Exception);
  EXPECT_EQ(Receipts(), before);
}

}  // namespace
}  // namespace zv::testing

// The goods-receipt demo, and a buyer's receipt on the demo installation: the costs and the other
// vendor's invoice in the landed cost, a new receipt numbered after the demo's, and deleting the
// linked purchase invoice leaving the cost line unbooked.
#include "tools/install/demo/po/goods_receipts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "lookups/purchase_lookups.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/po/po_journal_costs.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoGoodsReceipts : public test::InstallationTest {
protected:
  DemoGoodsReceipts() : InstallationTest(test::InstallationShape{test::CompanyVH(), true, 1, {}}) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    heads_ = std::make_unique<_TTablePOrderJournalHead>(db_.get());
    heads_->Open();
  }
  void TearDown() override {
    heads_.reset();
    InstallationTest::TearDown();
  }
  bool FindReceipt() {
    heads_->SetIndexNumber(_TTablePOrderJournalHead::kByVendorInvoice);
    return heads_->Findkey({Variant(std::string("5101")), Variant(std::string(kDemoReceiptInvoice))});
  }
  std::unique_ptr<_TTablePOrderJournalHead> heads_;
};

TEST_F(DemoGoodsReceipts, CostTypesAndAReceiptWithItsCostsAndABookedCostLine) {
  EXPECT_TRUE(PojTypesInPriceCalc(*db_, "FLUTN"));
  EXPECT_TRUE(PojTypesInPriceCalc(*db_, "TOLL"));
  EXPECT_FALSE(PojTypesInPriceCalc(*db_, "BANKI"));
  EXPECT_TRUE(POjTypesExists(*db_, "BANKI", false));
  ASSERT_TRUE(FindReceipt());
  POrderJournalHeadObject& h = heads_->Obj();
  EXPECT_EQ(h.VendorName->AsString().empty(), false);
  EXPECT_GT(h.CustomsCost->AsFloat(), 0);
  EXPECT_GT(h.POJournalFixedNumber->AsInteger(), 0);
  // The attached invoice, less its VAT, is part of the receipt's cost.
  const double attached = heads_->FieldByNameZv("APInvoicesAmount")->AsFloat();
  EXPECT_GT(attached, 0);
  const double base = h.InvoiceAmountInput->AsFloat() + h.CustomsCost->AsFloat();
  EXPECT_NEAR(heads_->CalcTotalCost(),
              h.CustomsCost->AsFloat() + h.PriceCargo->AsFloat() + attached + h.PercentBank->AsFloat() / 100 * base,
              1e-6);

  _TTablePOrderJournalLineApInvoice costs(db_.get());
  costs.Open();
  costs.FieldByNameZv("Booked")->SetActive(true);
  costs.FieldByNameZv("APIHeadId")->SetActive(true);
  const std::vector<Variant> key{h.RecordId->AsVariant()};
  costs.SetRange(key, key);
  costs.First();
  ASSERT_FALSE(costs.Eof());
  EXPECT_TRUE(costs.FieldByNameZv("Booked")->AsBoolean());
  const int32_t invoice = costs.FieldByNameZv("APIHeadId")->AsInteger();
  ASSERT_NE(invoice, 0);

  // The linked purchase invoice deleted, the cost line shows unbooked and stays with the receipt.
  _TTableAPInvoiceHead invoices(db_.get());
  invoices.Open();
  invoices.SetIndexNumber(0);
  ASSERT_TRUE(invoices.Findkey({Variant(invoice)}));
  invoices.Delete();
  costs.First();
  ASSERT_FALSE(costs.Eof());
  EXPECT_FALSE(costs.FieldByNameZv("Booked")->AsBoolean());
  EXPECT_EQ(costs.FieldByNameZv("APIHeadId")->AsInteger(), 0);
}

TEST_F(DemoGoodsReceipts, ANewReceiptFollowsTheDemosNumberAndGoesWithAllItHolds) {
  ASSERT_TRUE(FindReceipt());
  const int32_t demoNumber = heads_->Obj().POJournalFixedNumber->AsInteger();
  _TTablePOrderJournalLine lines(db_.get());
  lines.Open();
  heads_->ActiveDetail(&lines);
  heads_->Insert();
  POrderJournalHeadObject& h = heads_->Obj();
  EXPECT_EQ(h.POJournalFixedNumber->AsInteger(), demoNumber + 1);
  h.Vendor->SetAsString("5101");
  EXPECT_FALSE(h.VendorName->AsString().empty());
  h.InvoiceNumber->SetAsString("VM-NY");
  h.PriceCargo->SetAsFloat(1000);
  heads_->Post();
  const int32_t id = h.RecordId->AsInteger();
  EXPECT_TRUE(PoJournalExists(*db_, "5101", "VM-NY", 0, false));
  _TTablePOrderJournalLineApInvoice costs(db_.get());
  costs.Open();
  costs.AssignHeadId = id;
  costs.Insert();
  costs.Obj().Vendor->SetAsString("5101");
  costs.Obj().POType->SetAsString("TOLL");
  costs.Obj().InvoiceNumber->SetAsString("T-1");
  costs.Obj().CurAmount->SetAsFloat(500);
  costs.Post();
  heads_->Delete();
  EXPECT_FALSE(PoJournalIDExists(*db_, id, false, false));
  const std::vector<Variant> key{Variant(id)};
  costs.SetRange(key, key);
  costs.First();
  EXPECT_TRUE(costs.Eof());
  heads_->ActiveDetail(nullptr);
}

}  // namespace
}  // namespace zv

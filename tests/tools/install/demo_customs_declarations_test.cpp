// The customs demo as a clerk finds it: the import declaration made from the euro order, with its
// lines, totals and EUR entry; the export declaration and its container; the replies and the
// purchase proposal.
#include "tools/install/demo/po/customs_declarations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/in/stock_services.h"
#include "tables/po/po_customs_head.h"
#include "tables/po/po_customs_replies.h"
#include "tables/po/po_head.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_line.h"
#include "tables/po/po_proposals.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/items.h"
#include "tools/install/demo/po/purchase_orders.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {
namespace {

// Checks the customs records of the demo and then takes a new purchase order through declaration,
// copying and proposal. Heads and lines are separate table objects joined by ActiveDetail; once
// joined, a scan of the lines covers the current head's lines, and posting or deleting a line
// updates the head's totals. AssignTo copies the current order or order line into another
// document, and for a line it also takes the target's head, which therefore has to be filled
// first. References taken from Obj() stay bound to their table object and show whichever record is
// current.
class DemoCustomsDeclarations : public test::InstallationTest {
protected:
  DemoCustomsDeclarations() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoCustomsDeclarations, AnImportDeclarationOfTheEuroOrderWithItsLinesAndTotals) {
  _TTableCustomHead heads(db_.get());
  _TTableCustomLine lines(db_.get());
  heads.Open();
  lines.Open();
  // Joined before the scan, so that the count and sums below cover this declaration's lines alone.
  heads.ActiveDetail(&lines);
  heads.First();
  ASSERT_FALSE(heads.Eof());
  CustomHeadObject& h = heads.Obj();
  EXPECT_EQ(h.ReportNumber->AsString(), "IM");
  EXPECT_EQ(heads.GetEuroString(), "EUR.1");
  double weight = 0, fob = 0;
  int count = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    ++count;
    weight += lines.Obj().NetWeight->AsFloat();
    fob += lines.Obj().CurrencyFOBPrice->AsFloat();
    EXPECT_EQ(lines.Obj().CustItemCode->AsString(), kDemoTariffNumber);
    EXPECT_EQ(lines.Obj().CustRateCode->AsString(), "DE");  // the EUR entry and a German origin
    EXPECT_EQ(lines.Obj().PPCode->AsInteger(), 2);
  }
  // The exact count also guards the loop above, whose checks would pass unseen if there were no
  // lines.
  EXPECT_EQ(count, 2);
  EXPECT_DOUBLE_EQ(h.LineNettoWeight->AsFloat(), weight);
  EXPECT_DOUBLE_EQ(h.FobPrice->AsFloat(), fob);
  // Without this, a head and lines that were all zero would satisfy the comparison above.
  EXPECT_GT(fob, 0);
}

TEST_F(DemoCustomsDeclarations, AnExportDeclarationRepliesAndAProposal) {
  _TTableExportHead exports(db_.get());
  exports.Open();
  exports.First();
  ASSERT_FALSE(exports.Eof());
  EXPECT_DOUBLE_EQ(exports.FieldByNameZv("SumQuantity")->AsFloat(), 120);
  _TTableExportLineConnection connections(db_.get());
  connections.Open();
  connections.First();
  ASSERT_FALSE(connections.Eof());
  EXPECT_EQ(connections.Obj().ExtraInfo->AsString(), kDemoContainer);

  _TTableCustarHead charges(db_.get());
  _TTableCUSERRHead errors(db_.get());
  _TTableCUSGER notices(db_.get());
  _TTableCUSDOR requests(db_.get());
  // The four tables are of different types, so the loop goes through pointers to their common
  // base. It leaves each one on its first record, which the LineCounter check below reads.
  for (TzvTable* t : std::initializer_list<TzvTable*>{&charges, &errors, &notices, &requests}) {
    t->Open();
    t->First();
    EXPECT_FALSE(t->Eof()) << t->TableName();
  }
  EXPECT_EQ(charges.Obj().LineCounter->AsInteger(), 1);

  _TTablePoPropositionHead proposals(db_.get());
  _TTablePoPropositionLine proposalLines(db_.get());
  proposals.Open();
  proposalLines.Open();
  proposals.ActiveDetail(&proposalLines);
  proposals.First();
  ASSERT_FALSE(proposals.Eof());
  EXPECT_EQ(proposals.Obj().Description->AsString(), kDemoProposalDescription);
  int count = 0;
  for (proposalLines.First(); !proposalLines.Eof(); proposalLines.Next()) {
    ++count;
    EXPECT_GT(proposalLines.Obj().Quantity->AsFloat(), 0);
  }
  EXPECT_EQ(count, 2);
}

// A buyer's order of 4 boxes of 12 screws from the euro vendor, declared, copied on and proposed
// again, on the demo as it stands.
TEST_F(DemoCustomsDeclarations, AnOrderOfFourBoxesIsDeclaredCopiedOnAndProposed) {
  // Taken before the order exists, so the check near the end can measure the change instead of
  // assuming what the demo has on order.
  const TzvInventOnHand before = InVentOnHand(*db_, kDemoBoxItem, kDemoOrderWarehouse);
  _TTablePOHead orders(db_.get());
  _TTablePOLine orderLines(db_.get());
  orders.Open();
  orderLines.Open();
  orders.ActiveDetail(&orderLines);
  orders.Insert();
  // Setting the vendor also brings its currency to the order, checked as EUR after the post.
  orders.Obj().Vendor->SetAsString(kDemoVendor2);
  orders.Obj().Reference->SetAsString("INNK-TOLL");
  orders.Post();
  EXPECT_EQ(orders.Obj().CurrencyCode->AsString(), "EUR");
  orderLines.Insert();
  PurchaseOrderLineObject& o = orderLines.Obj();
  o.Warehouse->SetAsString(kDemoOrderWarehouse);
  o.ItemCode->SetAsString(kDemoBoxItem);
  EXPECT_EQ(o.UnitCode->AsString(), "ks");
  // Entered in purchase units: 4 boxes of 12 give a Quantity of 48 in the stock unit "ks".
  o.PUnitQuantity->SetAsFloat(4);
  EXPECT_DOUBLE_EQ(o.Quantity->AsFloat(), 48);
  o.ForeignPrice->SetAsFloat(24);  // a box, in euros
  orderLines.Post();

  // The declaration: rate "A" until the head has its EUR entry, then the German origin's "DE".
  _TTableCustomHead heads(db_.get());
  _TTableCustomLine lines(db_.get());
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  orders.AssignTo(heads.Obj());
  heads.Post();
  CustomHeadObject& h = heads.Obj();
  // Makes one declaration line from the order line. The delivered quantities are set only for the
  // copy: AssignTo must run before Cancel, which throws them away and leaves the order line as
  // posted, ready for the next call.
  auto declare = [&] {
    orderLines.Edit();
    o.PUnitQuantityDelivered->SetAsFloat(4);
    o.QuantityDelivered->SetAsFloat(48);
    lines.Insert();
    orderLines.AssignTo(lines.Obj(), h);
    orderLines.Cancel();
    lines.Post();
  };
  declare();
  // Bound to the line table's object, so after the second declare() it shows the second line.
  CustomLineObject& l = lines.Obj();
  EXPECT_EQ(l.CountryCode->AsString(), "DE");
  EXPECT_EQ(l.CustItemCode->AsString(), kDemoTariffNumber);
  EXPECT_EQ(l.CustRateCode->AsString(), "A");
  EXPECT_DOUBLE_EQ(l.CustRatePercent->AsFloat(), 10);
  EXPECT_DOUBLE_EQ(l.UnitNumber->AsFloat(), 48);
  // 48 × 0.05 is 2.4, which is stored as 2.
  EXPECT_DOUBLE_EQ(l.NetWeight->AsFloat(), 2);         // 48 × 0.05 kg in whole units
  EXPECT_DOUBLE_EQ(l.CurrencyFOBPrice->AsFloat(), 96);  // 48 screws at 2 euros: 4 boxes at 24
  EXPECT_EQ(l.PPCode->AsInteger(), 2);
  // Worked out from the rounded weight: 2 × 0.08 = 0.16, where the unrounded 2.4 would give 0.192.
  EXPECT_NEAR(l.PPWeight->AsFloat(), 2 * 0.08, 1e-9);  // the tariff's 8 % of the net weight
  heads.Edit();
  heads.SetEuroString("EUR.1");
  heads.Post();
  // The same order line is declared again, so the EUR entry now posted on the head is what turns
  // rate "A" at 10 % into "DE" at 0 %.
  declare();
  EXPECT_EQ(l.CustRateCode->AsString(), "DE");
  EXPECT_DOUBLE_EQ(l.CustRatePercent->AsFloat(), 0);

  // The totals follow the lines; any change of a line sets the status back to 0.
  EXPECT_DOUBLE_EQ(h.FobPrice->AsFloat(), 192);
  EXPECT_DOUBLE_EQ(h.LineNettoWeight->AsFloat(), 4);
  auto setStatus = [&](int32_t status) {
    heads.Edit();
    h.CustomReportStatus->SetAsInteger(status);
    heads.Post();
  };
  // Puts a status other than 0 on the head, so that the reset after a changed line can be seen. It
  // is set again before the delete for the same reason.
  setStatus(1);
  lines.Edit();
  l.CurrencyFOBPrice->SetAsFloat(120);
  lines.Post();
  // The second line is current and goes from 96 to 120, so the total is 96 + 120 = 216.
  EXPECT_DOUBLE_EQ(h.FobPrice->AsFloat(), 216);
  EXPECT_EQ(h.CustomReportStatus->AsInteger(), 0);
  setStatus(1);
  lines.First();
  // Removes the untouched line of 96 euros and 2 kg, leaving the edited one: 216 - 96 = 120 and 4
  // - 2 = 2.
  lines.Delete();
  EXPECT_DOUBLE_EQ(h.FobPrice->AsFloat(), 120);
  EXPECT_DOUBLE_EQ(h.LineNettoWeight->AsFloat(), 2);
  EXPECT_EQ(h.CustomReportStatus->AsInteger(), 0);
  setStatus(_cbPOCustomReportEDISent);
  // A declaration in this status may not be deleted, and the refused delete must leave the status
  // as it was.
  EXPECT_THROW(heads.Delete(), Exception);
  EXPECT_EQ(h.CustomReportStatus->AsInteger(), _cbPOCustomReportEDISent);
  heads.ActiveDetail(nullptr);

  // The same order copied into a receipt, a stock journal and a sales order.
  orderLines.Edit();
  o.PUnitQuantityDelivered->SetAsFloat(4);
  o.QuantityDelivered->SetAsFloat(48);
  {
    _TTablePOrderJournalHead receipts(db_.get());
    _TTablePOrderJournalLine receiptLines(db_.get());
    receipts.Open();
    receiptLines.Open();
    receipts.ActiveDetail(&receiptLines);
    receipts.Insert();
    // The head is copied and posted before a line is inserted, since the line's AssignTo takes the
    // receipt head as well.
    orders.AssignTo(receipts.Obj());
    EXPECT_EQ(receipts.Obj().Vendor->AsString(), orders.Obj().Vendor->AsString());
    EXPECT_EQ(receipts.Obj().PurchaseOrderNumber->AsInteger(), orders.Obj().PurchaseOrderNumber->AsInteger());
    receipts.Obj().InvoiceNumber->SetAsString("TOLL-1");
    receipts.Post();
    receiptLines.Insert();
    orderLines.AssignTo(receiptLines.Obj(), receipts.Obj());
    EXPECT_EQ(receiptLines.Obj().InputCode->AsString(), kDemoBoxItem);
    EXPECT_DOUBLE_EQ(receiptLines.Obj().PUnitQuantity->AsFloat(), 4);
    // Only the receipt head stays posted; the line was needed just for the checks.
    receiptLines.Cancel();
    receipts.ActiveDetail(nullptr);
  }
  {
    _TTableInJournalHead journals(db_.get());
    _TTableInJournalLine journalLines(db_.get());
    journals.Open();
    journalLines.Open();
    journals.ActiveDetail(&journalLines);
    journals.Insert();
    orders.AssignTo(journals.Obj());
    journals.Post();
    journalLines.Insert();
    orderLines.AssignTo(journalLines.Obj(), journals.Obj());
    // The journal line counts in stock units, 4 × 12 = 48, where the receipt line above shows the
    // 4 boxes in PUnitQuantity.
    EXPECT_DOUBLE_EQ(journalLines.Obj().NumberOfPackages->AsFloat(), 48);
    journalLines.Cancel();
    journals.ActiveDetail(nullptr);
  }
  {
    _TTableSoHead sales(db_.get());
    _TTableSoLine salesLines(db_.get());
    sales.Open();
    salesLines.Open();
    sales.ActiveDetail(&salesLines);
    sales.Insert();
    // No value is compared here: the copy passes if it does not throw, and the sales order is then
    // dropped unposted.
    orders.AssignTo(sales.Obj());
    sales.Cancel();
    sales.ActiveDetail(nullptr);
  }
  // Drops the delivered quantities again, so the order line stands as posted with its 48 screws on
  // order, which the proposal below counts on.
  orderLines.Cancel();

  // A proposal line of the screws: the stock figures with the new order on order, and 4 boxes
  // are 48 screws.
  _TTablePoPropositionHead proposals(db_.get());
  _TTablePoPropositionLine proposalLines(db_.get());
  proposals.Open();
  proposalLines.Open();
  proposals.ActiveDetail(&proposalLines);
  proposals.Insert();
  proposals.Obj().Vendor->SetAsString(kDemoVendor2);
  proposals.Post();
  proposalLines.Insert();
  PropositionLineObject& p = proposalLines.Obj();
  p.Warehouse->SetAsString(kDemoOrderWarehouse);
  p.ItemCode->SetAsString(kDemoBoxItem);
  // Read after the order was posted and compared with the figures on the proposal line while that
  // line is still unposted: they are filled in once warehouse and item are set.
  const TzvInventOnHand now = InVentOnHand(*db_, kDemoBoxItem, kDemoOrderWarehouse);
  EXPECT_DOUBLE_EQ(now.InPurchaseOrder, before.InPurchaseOrder + 48);
  EXPECT_DOUBLE_EQ(p.OnStock->AsFloat(), now.InventOnHand);
  EXPECT_DOUBLE_EQ(p.Inorder->AsFloat(), now.InPurchaseOrder);
  EXPECT_DOUBLE_EQ(p.InBackOrder->AsFloat(), now.InBackorders);
  EXPECT_EQ(p.UnitCode->AsString(), "ks");
  p.PUnitQuantity->SetAsFloat(4);
  // The proposal line converts as the order line did: 4 boxes × 12 = 48.
  EXPECT_DOUBLE_EQ(p.Quantity->AsFloat(), 48);
  proposalLines.Post();
  proposals.ActiveDetail(nullptr);
}

}  // namespace
}  // namespace zv

// The demo's scanning, fee, production, back-order, deposit and journal records tried as a new
// user would: an invoice for a customer (terms, due date, rate, salesperson) whose lines are a
// scanned weight bar code, a scanned pack, the goods-fee item and the gift box made at sale, then
// credited by a copy; the demo's back order delivered by an invoice larger than its first line;
// and the sales journal's line deleted, which leaves its invoice not transferred.
#include "tools/install/demo/so/scans_back_orders_and_journals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/in/bom_fabricate.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_deposits.h"
#include "tables/so/so_document_services.h"
#include "tables/so/so_head.h"
#include "tables/so/so_journal.h"
#include "tables/so/so_line.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/bills_of_materials.h"
#include "tools/install/demo/in/cost_methods_and_fees.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo/so/sales_posting.h"

namespace zv {
namespace {

// Runs invoices, a credit, a back-order delivery and a journal deletion through the sales tables
// and services, then compares what is stored with what was there before. New documents follow a
// fixed order: the head is posted first, its lines are then inserted as the head's active detail,
// and the detail is detached before the invoice is copied or delivered. The fixture's helpers read
// through table objects of their own, so the tables a test has open keep their place.
constexpr const char* kTermCustomer = "6403892069";  // Hafgola hf., payment term "30" (30 days)
constexpr const char* kShop = "02";                  // the shop's department

// The helpers return plain values instead of open tables, so a result taken before a change can be
// held against one taken after it. Stock() also checks the stock figures on every call, whether or
// not its result is used.
class DemoScansBackOrdersAndJournals : public test::InstallationTest {
protected:
  DemoScansBackOrdersAndJournals() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // Item and warehouse -> quantity in stock, recomputed from the stock rows; the item-warehouse
  // rows must agree with it.
  std::map<std::string, double> Stock() {
    // The key is item and warehouse with a slash between, and the rows of one pair add up with
    // their signs: 10 in and 4 out leave 6.
    std::map<std::string, double> fromRows;
    _TTableINTrans t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      fromRows[t.Obj().ItemCode->AsString() + "/" + t.Obj().Warehouse->AsString()] += t.Obj().Quantity->AsFloat();
    // Only stocked items (class 0) and items made of others (class 4) keep what is on hand.
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    _TTableInItemWarehouse w(db_.get());
    w.Open();
    for (w.First(); !w.Eof(); w.Next()) {
      // The class is read from the item's own row, so a warehouse row without an item is passed
      // over.
      if (!items.Findkey({w.Obj().ItemCode->AsVariant()})) continue;
      const int32_t itemClass = items.Obj().ItemClass->AsInteger();
      if (itemClass != 0 && itemClass != 4) continue;
      const std::string key = w.Obj().ItemCode->AsString() + "/" + w.Obj().Warehouse->AsString();
      // Where a pair has no stock rows, the [] adds it with 0, so the warehouse row must hold 0
      // too. The pair is then also in the returned map, where before.at() can find it.
      EXPECT_NEAR(w.Obj().Quantity->AsFloat(), fromRows[key], 1e-9) << key;
    }
    return fromRows;
  }
  // The open head of the reference; 0 when there is none.
  int32_t HeadByReference(const char* reference) {
    // Goes through the heads from the first, so the first match wins if several share a reference.
    // Callers must rule out 0 before using the id.
    _TTableSoHead heads(db_.get());
    heads.Open();
    for (heads.First(); !heads.Eof(); heads.Next())
      if (heads.Obj().Reference->AsString() == reference) return heads.Obj().RecordId->AsInteger();
    return 0;
  }
  struct LineSeen {
    std::string Item;
    double Quantity;
    int32_t LineType;
  };
  // Lines may be any line table that has these three fields and whose opening index starts with
  // the head's id. No head is attached, so the table is marked standalone before Open. The order
  // of the result matters, as the tests pick lines by position.
  template <class Lines>
  std::vector<LineSeen> LinesOf(int32_t headId) {
    Lines lines(db_.get());
    lines.IsStandalone = true;
    lines.Open();
    lines.SetRange({Variant(headId)}, {Variant(headId)});
    std::vector<LineSeen> out;
    for (lines.First(); !lines.Eof(); lines.Next())
      out.push_back({lines.Obj().ItemCode->AsString(), lines.Obj().Quantity->AsFloat(),
                     lines.Obj().LineType->AsInteger()});
    return out;
  }
};

TEST_F(DemoScansBackOrdersAndJournals, AnInvoiceOfScannedFeeAndMadeItemsIsCreditedByACopy) {
  const uint32_t today = MachineDate();
  // The demo already has stock, so the invoice and its credit are measured as differences from
  // this copy.
  const std::map<std::string, double> before = Stock();
  _TTableSoHead heads(db_.get());
  _TTableSoLine lines(db_.get());
  heads.SetWorkingSalesType(0);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  // A reference to the table's record object, not a copy: h shows whichever row heads stands on,
  // first the invoice and later the credit. The same goes for o and the lines.
  SOHeadObject& h = heads.Obj();
  h.SalesType->SetAsInteger(0);
  h.InvoiceDate->SetAsDate(today);
  // Choosing the customer fills in the name, payment term, due date and exchange rate checked
  // below. The invoice date is already set by then, and the due date is expected 30 days after it.
  h.Customer->SetAsString(kTermCustomer);
  EXPECT_EQ(h.CName->AsString(), "Hafgola hf.");
  EXPECT_EQ(h.PaymentTerm->AsString(), "30");
  // today is a packed date, so 30 cannot simply be added to it. It is turned into a day number,
  // moved and packed again, which carries it over the end of a month or year.
  EXPECT_EQ(static_cast<uint32_t>(h.InvoiceDueDate->AsInteger()),
            DateToPervasiveDate(PervasiveDateToDate(today) + 30));
  EXPECT_EQ(h.Exchange->AsFloat(), 1) << "a customer in the local currency";
  h.SalesPerson->SetAsString("S1");
  h.Warehouse->SetAsString("BG1");
  h.Dim1->SetAsString(kShop);  // the company books sales by department
  // The head is posted before any line is inserted, so that the lines have a stored document to
  // belong to.
  heads.Post();
  const int32_t invoice = h.RecordId->AsInteger();

  SOLineObject& o = lines.Obj();
  // One line as the user enters it: Code goes into the item code field and Item is what the field
  // must hold afterwards. Typed is 0 when the quantity has to come from the code itself.
  struct Typed {
    std::string Code;
    const char* Item;
    double Quantity;  // 0: typed after the code
    double Typed;
  };
  // In the weight code the digits 01250 are the grams, which become a quantity of 1.25 kilos.
  const Typed typed[] = {
      {"2412345012508", kDemoWeightItem, 1.25, 0},                    // 1250 grams on the scale
      {kDemoPackBarcode, kDemoPackItem, kDemoPackQuantity, 0},        // one pack
      {kDemoGoodsFeeItem, kDemoGoodsFeeItem, 0, 24},
      {kDemoBillAtSaleItem, kDemoBillAtSaleItem, 0, 2},
  };
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.Code);
    lines.Insert();
    o.ItemCode->SetAsString(t.Code);
    EXPECT_EQ(o.ItemCode->AsString(), t.Item);
    // Entered after the code, because a code can set the quantity itself, as the two scanned ones
    // do.
    if (t.Typed != 0) o.Quantity->SetAsFloat(t.Typed);
    EXPECT_NEAR(o.Quantity->AsFloat(), t.Typed != 0 ? t.Typed : t.Quantity, 1e-9);
    EXPECT_GT(o.NetAmount->AsFloat(), 0);
    lines.Post();
  }
  // The weight's price: 1.25 kilos at the kilo price with VAT, in whole krónur.
  lines.First();
  // Rounding to whole krónur can move the amount by half a króna at most, hence the tolerance.
  EXPECT_NEAR(o.NetAmountWithTax->AsFloat(), 1.25 * kDemoWeightPriceWithTax, 0.5);
  EXPECT_EQ(o.BarCode->AsString(), kDemoWeightBarcode);
  // The fee line right after its item; the gift box's components out at their cost.
  const std::vector<LineSeen> seen = LinesOf<_TTableSoLine>(invoice);
  // Four codes were typed but five lines are stored, the fee line having been added after its
  // item. That puts the fee at index 3 and the gift box at index 4.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[2].Item, kDemoGoodsFeeItem);
  EXPECT_EQ(seen[3].Item, kDemoGoodsFeeFeeItem);
  EXPECT_EQ(seen[3].LineType, 1);
  EXPECT_EQ(seen[3].Quantity, 24);
  EXPECT_EQ(seen[4].Item, kDemoBillAtSaleItem);
  lines.Last();
  // A number other than 0 ties the line to the production made at sale; the last test finds the
  // components used by such a number.
  EXPECT_NE(o.FabricationNumber->AsInteger(), 0);
  // The cost is for one box although two are sold: 100 + 60 = 160.
  EXPECT_NEAR(o.CostPrice->AsFloat(), 2 * 50 + 3 * 20, 1e-6) << "bill UPP-B: 2 x HLU-10 at 50, 3 x HLU-20 at 20";
  std::map<std::string, double> stock = Stock();
  // stock is captured by reference, so the same lambda measures the credit once stock has been
  // filled again. before.at() throws for a pair that was not there at the start.
  const auto moved = [&](const std::string& item) { return stock[item + "/BG1"] - before.at(item + "/BG1"); };
  // Two boxes at 2 and 3 pieces each take 4 and 6 out of stock.
  EXPECT_EQ(moved(kDemoBillComponent1), -4);
  EXPECT_EQ(moved(kDemoBillComponent2), -6);
  EXPECT_EQ(moved(kDemoPackItem), -kDemoPackQuantity);
  EXPECT_NEAR(moved(kDemoWeightItem), -1.25, 1e-9);
  // The lines were posted after the head, so the invoice is found again before its totals are
  // read.
  ASSERT_TRUE(heads.Findkey({Variant(invoice)}));
  const double net = h.NetAmount->AsFloat(), total = h.TotalAmount->AsFloat();
  double linesNet = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) linesNet += o.NetAmount->AsFloat();
  EXPECT_NEAR(net, linesNet, 1e-6);
  heads.ActiveDetail(nullptr);

  // Credited by a copy, checked as the user's own documents are.
  const int32_t credit = CopySoHead(*db_, invoice, false, true, nullptr, -1, false);
  ASSERT_NE(credit, 0);
  ASSERT_TRUE(heads.Findkey({Variant(credit)}));
  // h now shows the credit; the invoice's net and total were copied out before heads moved.
  EXPECT_NEAR(h.NetAmount->AsFloat(), -net, 1e-6);
  EXPECT_NEAR(h.TotalAmount->AsFloat(), -total, 1e-6);
  const std::vector<LineSeen> credited = LinesOf<_TTableSoLine>(credit);
  ASSERT_EQ(credited.size(), seen.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(credited[i].Item, seen[i].Item) << i;
    EXPECT_NEAR(credited[i].Quantity, -seen[i].Quantity, 1e-9) << i;
  }
  stock = Stock();
  // The box itself is in the list as well: neither the sale nor the credit may leave a finished
  // box behind, since its components are back in stock.
  for (const char* item : {kDemoBillComponent1, kDemoBillComponent2, kDemoBillAtSaleItem, kDemoPackItem,
                           kDemoWeightItem})
    EXPECT_NEAR(moved(item), 0, 1e-9) << item << ": the credit gives back what the invoice took";
}

TEST_F(DemoScansBackOrdersAndJournals, AnInvoiceLargerThanTheBackOrdersFirstLineDeliversIntoItsSecond) {
  const int32_t order = HeadByReference(kDemoBackOrderReference);
  ASSERT_NE(order, 0);
  _TTableSoHead heads(db_.get());
  _TTableSoLine lines(db_.get());
  heads.Open();
  ASSERT_TRUE(heads.Findkey({Variant(order)}));
  // The delivery below takes the order by its invoice number but the invoice by its record id, so
  // both kinds of key are needed.
  const int32_t orderNumber = heads.Obj().InvoiceNumber->AsInteger();
  const std::vector<LineSeen> ordered = LinesOf<_TTableSoLine>(order);
  ASSERT_EQ(ordered.size(), 2u);
  EXPECT_EQ(ordered[0].Quantity, kDemoBackOrderQuantities[0]);
  EXPECT_EQ(ordered[1].Quantity, kDemoBackOrderQuantities[1]);

  heads.SetWorkingSalesType(0);
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  heads.Obj().SalesType->SetAsInteger(0);
  heads.Obj().Customer->SetAsString(kDemoQualityCustomer);
  heads.Obj().Warehouse->SetAsString("BG1");
  heads.Obj().Dim1->SetAsString(kShop);
  heads.Post();
  const int32_t invoice = heads.Obj().RecordId->AsInteger();
  lines.Insert();
  lines.Obj().ItemCode->SetAsString(kDemoPackItem);
  // Two more than the first order line holds, so the rest must come from the second. With order
  // lines of 10 and 5, an invoice of 12 would clear the first and leave 3 on the second.
  lines.Obj().Quantity->SetAsFloat(kDemoBackOrderQuantities[0] + 2);
  lines.Post();
  heads.ActiveDetail(nullptr);

  _TTableSOPostedLineBQ posted(db_.get());
  posted.IsStandalone = true;
  posted.Open();
  // The demo has posted lines of its own, so they are counted before the delivery and that many
  // rows are skipped afterwards. This relies on new rows being read after the old ones.
  size_t postedBefore = 0;
  for (posted.First(); !posted.Eof(); posted.Next()) ++postedBefore;
  DoSoUpdateBackorderFromSalesOrder(*db_, orderNumber, invoice);
  const std::vector<LineSeen> left = LinesOf<_TTableSoLine>(order);
  // The first order line is gone once it is fully delivered, so left[0] is what was the second.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].Quantity, kDemoBackOrderQuantities[1] - 2);
  std::vector<double> delivered;
  size_t n = 0;
  for (posted.First(); !posted.Eof(); posted.Next())
    if (n++ >= postedBefore) delivered.push_back(posted.Obj().Quantity->AsFloat());
  // The single invoice line is posted as two deliveries, one for each order line it drew from.
  EXPECT_EQ(delivered, (std::vector<double>{kDemoBackOrderQuantities[0], 2}));
  // Called for the checks inside it; the returned map is not needed.
  Stock();
}

TEST_F(DemoScansBackOrdersAndJournals, DeletingTheJournalsLineLeavesItsInvoiceNotTransferred) {
  _TTableSOPostedJournalHead journals(db_.get());
  _TTableSOPostedJournalLine lines(db_.get());
  journals.Open();
  lines.Open();
  journals.ActiveDetail(&lines);
  journals.First();
  while (!journals.Eof() && journals.Obj().Code->AsString() != kDemoSalesJournalCode) journals.Next();
  ASSERT_FALSE(journals.Eof());
  // Kept in a variable because deleting the line clears the invoice's link, and the ledger journal
  // is looked up by this id at the end.
  const int32_t ledgerJournal = journals.Obj().GLPostedJournalId->AsInteger();
  ASSERT_NE(ledgerJournal, 0);
  _TTableSoPostedHead invoices(db_.get());
  invoices.Open();
  invoices.SetIndexNumber(_TTableSoHead::kBySalesTypeInvoiceNumber);
  // Both ends of the range are the same sales type and number, which narrows the posted documents
  // to the one invoice.
  invoices.SetRange({Variant(0), Variant(kDemoPostedInvoiceNumber)}, {Variant(0), Variant(kDemoPostedInvoiceNumber)});
  invoices.First();
  ASSERT_FALSE(invoices.Eof());
  EXPECT_EQ(invoices.Obj().GLPostedJournalId->AsInteger(), ledgerJournal);
  EXPECT_EQ(invoices.Obj().PostedToGeneralLedger->AsInteger(), 1);
  const double invoiceTotal = invoices.Obj().TotalAmount->AsFloat();

  // The batch rows balance, the customer's row carrying the invoice's total.
  {
    _TTableSOBatch batch(db_.get());
    batch.Open();
    batch.SetIndexNumber(1);
    const Variant head = journals.Obj().RecordId->AsVariant();
    batch.SetRange({head}, {head});
    double sum = 0, debit = 0;
    int rows = 0;
    for (batch.First(); !batch.Eof(); batch.Next(), ++rows) {
      sum += batch.Obj().AmountWithTax->AsFloat();
      EXPECT_FALSE(batch.Obj().GLAccountNumber->AsString().empty()) << batch.Obj().LedgerCode->AsString();
      if (batch.Obj().LedgerCodeType->AsInteger() == 1) debit += batch.Obj().AmountWithTax->AsFloat();
    }
    EXPECT_GE(rows, 2);
    // Amounts are signed, so a customer row of 1,240 would be met by rows of -1,000 and -240.
    EXPECT_NEAR(sum, 0, 1e-6);
    EXPECT_NEAR(debit, invoiceTotal, 1e-6);
    // Both sides equal the invoice's total because this one invoice is all the journal transfers.
    EXPECT_NEAR(journals.Obj().TotalDebet->AsFloat(), invoiceTotal, 1e-6);
    EXPECT_NEAR(journals.Obj().TotalKredit->AsFloat(), invoiceTotal, 1e-6);
  }

  lines.First();
  ASSERT_FALSE(lines.Eof());
  EXPECT_EQ(lines.Obj().InvoiceNumber->AsInteger(), kDemoPostedInvoiceNumber);
  EXPECT_EQ(lines.FieldByNameZv("SoHeadId")->AsInteger(), invoices.Obj().RecordId->AsInteger());
  lines.Delete();
  journals.ActiveDetail(nullptr);
  // The invoice was changed through other table objects, so this one is read again before its
  // fields are checked.
  invoices.Refresh();
  invoices.First();
  ASSERT_FALSE(invoices.Eof());
  EXPECT_EQ(invoices.Obj().PostedToGeneralLedger->AsInteger(), 0);
  EXPECT_EQ(invoices.Obj().GLPostedJournalId->AsInteger(), 0);
  EXPECT_EQ(invoices.Obj().LedgerVoucher->AsString(), "");
  _TTableGLPostedJournalHead ledger(db_.get());
  ledger.Open();
  EXPECT_FALSE(ledger.Findkey({Variant(ledgerJournal)})) << "the transfer's ledger journal goes with it";
}

// The step's own records: the fee order's fee line, the made gift box's production, and the
// deposit, which passes the rules of a deposit typed anew.
TEST_F(DemoScansBackOrdersAndJournals, TheFeeOrderProductionAndDepositStandAsWritten) {
  const int32_t order = HeadByReference(kDemoFeeOrderReference);
  ASSERT_NE(order, 0);
  const std::vector<LineSeen> seen = LinesOf<_TTableSoLine>(order);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].Item, kDemoGoodsFeeFeeItem);
  // The fee follows the goods piece for piece, so both lines carry the same quantity.
  EXPECT_EQ(seen[1].Quantity, seen[0].Quantity);

  const int32_t made = HeadByReference(kDemoProducedInvoiceReference);
  ASSERT_NE(made, 0);
  _TTableSoLine lines(db_.get());
  lines.IsStandalone = true;
  lines.Open();
  lines.SetRange({Variant(made)}, {Variant(made)});
  lines.First();
  ASSERT_FALSE(lines.Eof());
  const int32_t number = lines.Obj().FabricationNumber->AsInteger();
  ASSERT_NE(number, 0);
  _TTableInBOMFabricateItems rows(db_.get());
  rows.Open();
  rows.SetIndexNumber(2);
  rows.SetRange({Variant(number)}, {Variant(number)});
  // Added up by item, so the check holds even if a component is spread over several rows. The
  // totals of 4 and 6 are what two boxes take.
  std::map<std::string, double> used;
  for (rows.First(); !rows.Eof(); rows.Next()) used[rows.Obj().ItemCode->AsString()] += rows.Obj().UsedQuantity->AsFloat();
  EXPECT_EQ(used[kDemoBillComponent1], 4);
  EXPECT_EQ(used[kDemoBillComponent2], 6);

  _TTableSODeposits deposits(db_.get());
  deposits.Open();
  deposits.First();
  ASSERT_FALSE(deposits.Eof());
  EXPECT_EQ(deposits.Obj().Description->AsString(), kDemoDepositDescription);
  EXPECT_EQ(deposits.Obj().Amount->AsFloat(), kDemoDepositAmount);
  EXPECT_FALSE(deposits.Obj().PaymentTypeId->AsInteger() == 0);
  // The stored deposit is put into edit and validated unchanged, then cancelled so that nothing is
  // written.
  deposits.Edit();
  EXPECT_NO_THROW(deposits.Validate(nullptr));
  deposits.Cancel();
}

}  // namespace
}  // namespace zv

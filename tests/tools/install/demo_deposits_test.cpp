// The deposit demo and the sales totals rebuild, tried as a user would: the demo's barcodes are
// sound, its report's sums follow its lines and cancel when it is reversed, a deleted receipt
// lives on in the archive, and rebuilding the sales totals gives back what posting kept.
#include "tools/install/demo/rc/deposits.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/sales_lookups.h"
#include "tables/rc/rc_barcodes.h"
#include "tables/rc/rc_receipts.h"
#include "tables/rc/rc_reports.h"
#include "tables/ar/ar_giro_factoring.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_trans.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_head_receivables.h"
#include "tables/so/so_salesperson_warehouses.h"
#include "tables/so/so_totals.h"
#include "tables/so/so_totals_rebuild.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

// Each test starts from the full demo installation with country code IS and reads the data back
// through the program's own table classes. Stored sums, receipts and sales totals are compared
// before and after an action, so the order inside a test matters: the starting state is checked or
// saved first, then the action runs, then the tables are read again. The receivables test fills
// new records from a posted invoice and cancels each insert, so it leaves no rows behind.
class DemoDeposits : public test::InstallationTest {
protected:
  DemoDeposits() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // The index is chosen before the lookup because the three key values are matched to its fields
  // in order: barcode, period, type. A missing row gives 0, so an expected 0 cannot tell a
  // cancelled sum from one that was never stored.
  double Sum(const std::string& barcode, int32_t type) {
    _TTableGeReDMSum sums(db_.get());
    sums.Open();
    sums.SetIndexNumber(kReDMSumByBarcodePeriodType);
    return sums.Findkey({Variant(barcode), Variant(std::string(kDemoDepositPeriod)), Variant(type)})
               ? sums.Obj().Quantity->AsFloat()
               : 0;
  }
};

TEST_F(DemoDeposits, BarcodesReportsAndReceiptsAsAUserFindsThem) {
  _TTableGeReBarcodes barcodes(db_.get());
  barcodes.Open();
  int n = 0;
  for (barcodes.First(); !barcodes.Eof(); barcodes.Next(), ++n) {
    // The row is put in edit state for the check and then cancelled, so validating leaves the
    // stored barcode as it was.
    barcodes.Edit();
    std::vector<std::string> faults;
    EXPECT_TRUE(barcodes.ValidateInput(faults)) << barcodes.Obj().Barcode->AsString() << " " << faults.size();
    barcodes.Cancel();
  }
  EXPECT_EQ(n, 3);

  // The report's sums are its lines; reversed, they cancel.
  EXPECT_DOUBLE_EQ(Sum("5690527000015", kReDMLineTotal), 1200);
  _TTableGeReDMHead head(db_.get());
  head.Open();
  head.First();
  ASSERT_FALSE(head.Eof());
  // This acts on the current row, the first report head. Sum opens its own table on each call, so
  // the checks below read what is stored after the reversal.
  head.ReverseReport();
  EXPECT_DOUBLE_EQ(Sum("5690527000015", kReDMLineTotal), 0);
  EXPECT_DOUBLE_EQ(Sum("5690527000022", kReDMLineTotal), 0);

  EXPECT_EQ(RcMachineName(*db_, kDemoDepositMachine), "Skilavél 1  -  C:\\Skilavel1");
  EXPECT_NE(BatchNumberInfo(*db_, kDemoDepositBatch).find("Samtals: 47"), std::string::npos);

  // The demo deleted one receipt into the archive; deleting the other puts it beside.
  _TTableGeReceiveHead receipts(db_.get());
  receipts.Open();
  receipts.First();
  ASSERT_FALSE(receipts.Eof());
  receipts.Delete();
  // Going back to the first row and finding the end shows that the deleted receipt was the last
  // live one.
  receipts.First();
  EXPECT_TRUE(receipts.Eof());
  _TTableGeReceiveHead archive(db_.get(), true);
  archive.Open();
  _TTableGeReceiveLine archivedLines(db_.get(), true);
  archivedLines.Open();
  int heads = 0;
  for (archive.First(); !archive.Eof(); archive.Next(), ++heads) {
    const int32_t id = archive.Obj().RecordId->AsInteger();
    // The same id at both ends of the range leaves just this head's lines to be counted.
    archivedLines.SetRange({Variant(id)}, {Variant(id)});
    int lines = 0;
    for (archivedLines.First(); !archivedLines.Eof(); archivedLines.Next()) ++lines;
    EXPECT_EQ(lines, 3);
  }
  // One head comes from the demo's own delete and one from the delete above.
  EXPECT_EQ(heads, 2);
}

TEST_F(DemoDeposits, RebuildingTheSalesTotalsGivesBackWhatPostingKept) {
  using Key = std::tuple<int32_t, std::string, std::string, std::string, std::string>;
  // Reads the whole table into a map keyed by period, item, customer, salesperson and warehouse,
  // so row order does not matter. Two rows with the same key would collapse into the later one.
  auto totals = [this] {
    std::map<Key, std::pair<double, double>> rows;
    _TTableSOTotals t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      SOTotalsObject& o = t.Obj();
      rows[{o.Period->AsInteger(), o.ItemCode->AsString(), o.Customer->AsString(), o.SalesPerson->AsString(),
            o.Warehouse->AsString()}] = {o.Quantity->AsFloat(), o.NetAmount->AsFloat()};
    }
    return rows;
  };
  const auto kept = totals();
  // Without this guard, two empty maps would compare equal and the test would pass with nothing
  // rebuilt.
  ASSERT_FALSE(kept.empty());  // the demo's posted invoice counts in the totals
  CreateSoTotals(*db_);
  // The map comparison uses exact equality on the doubles, so the rebuild has to reach the same
  // quantity and net amount without any rounding difference.
  EXPECT_EQ(totals(), kept);
}

// The demo's posted invoice handed to receivables: its ledger transaction, giro and claim carry
// its customer, number and total.
TEST_F(DemoDeposits, ThePostedInvoiceMapsIntoLedgerGiroAndClaimRecords) {
  _TTableSoPostedHead heads(db_.get());
  heads.Open();
  heads.First();
  while (!heads.Eof() && heads.Obj().SalesType->AsInteger() != 0) heads.Next();
  ASSERT_FALSE(heads.Eof());
  SOHeadObject& h = heads.Obj();
  const double total = h.TotalAmount->AsFloat();
  // The head holds the number as an integer and the ledger as text, so it is converted once here;
  // 1001 would be expected as "1001" and in the text as "Reikningur: 1001".
  const std::string number = std::to_string(h.InvoiceNumber->AsInteger());

  _TTableARTrans trans(db_.get());
  trans.Open();
  trans.Insert();
  AssignTo(heads, trans.Obj(), ptStatus::_ptsMainTransaction, 0, 0, "");
  EXPECT_EQ(trans.Obj().Customer->AsString(), h.Customer->AsString());
  EXPECT_EQ(trans.Obj().InvoiceNumber->AsString(), number);
  EXPECT_DOUBLE_EQ(trans.Obj().Amount->AsFloat(), total);
  EXPECT_EQ(trans.Obj().Text->AsString(), "Reikningur: " + number);
  trans.Cancel();

  _TTableARGiroHead giros(db_.get());
  giros.Open();
  giros.Insert();
  AssignTo(heads, giros.Obj());
  EXPECT_DOUBLE_EQ(giros.Obj().Amount->AsFloat(), total);
  EXPECT_EQ(giros.Obj().Customer->AsString(), h.Customer->AsString());
  giros.Cancel();

  _TTableARBankServiceHead claims(db_.get());
  claims.Open();
  claims.Insert();
  AssignTo(heads, claims.Obj(), nullptr);
  EXPECT_EQ(claims.Obj().Customer->AsString(), h.Customer->AsString());
  EXPECT_EQ(claims.Obj().CreatedIn->AsInteger(), 1);
  claims.Cancel();
}

TEST_F(DemoDeposits, EachDemoSalespersonHasTheWarehousesHeSellsFrom) {
  _TTableSOSalesPersonWarehouse t(db_.get());
  t.Open();
  int n = 0;
  for (t.First(); !t.Eof(); t.Next(), ++n) {
    EXPECT_NO_THROW(t.Validate(nullptr));
    EXPECT_NE(t.FieldByNameZv("SalesPersonName")->AsString(), "");
  }
  // This counts rows of salesperson and warehouse together, not salespeople, so a warehouse added
  // to the demo changes it.
  EXPECT_EQ(n, 3);
}

}  // namespace
}  // namespace zv

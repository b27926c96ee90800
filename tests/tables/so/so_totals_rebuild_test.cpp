// The sales totals rebuilt from the posted lines and the pharmacy system's sales: the sums, and
// the old totals kept whole whenever the rebuild cannot finish.
#include "tables/so/so_totals_rebuild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "platform/file_system.h"
#include "tables/in/in_trans.h"
#include "tables/so/so_line.h"
#include "tables/so/so_totals.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/tables/so/raw_rows.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Takes year, month, day and turns them round, since PackDayMounthYear wants the day first.
// Swapped arguments would still compile, as all three are integers.
uint32_t TotalsDay(int y, int m, int d) { return PackDayMounthYear(d, m, y); }

// A copy of one totals record that stays valid after the table has moved on or been closed.
struct TotalsRow {
  int32_t Period;
  std::string ItemCode, Customer, SalesPerson, Warehouse;
  double NetAmount, Quantity, CostAmount, LastPrice, LastDiscount, LastQuantity;
  uint32_t LastDate;
};

// The tests write raw posted lines and stock rows, run CreateSoTotals on them and read the result
// back through Totals. Item, warehouse and salesperson are fixed in the helpers, so posted lines
// differ in their totals key by customer and month alone.
class SoTotalsRebuildTest : public test::InstallationTest {
protected:
  // The net amount is quantity times unit price; discountPercent is stored beside it and not
  // deducted. Four at 100 with 10 percent give 400.
  void PostedLine(uint32_t date, const char* customer, double quantity, double unitPrice, double costPrice,
                  double discountPercent) {
    test::RawRow(*db_, kSOPostedLineLayout, [&](TzvTable& t) {
      t.FieldByNameZv("HeadId")->SetAsInteger(1);
      // Counted up over the whole test, so that lines under the same HeadId 1 never share a
      // sequence number.
      t.FieldByNameZv("SequenceNumber")->SetAsInteger(++fSeq);
      t.FieldByNameZv("InvoiceDate")->SetAsDate(date);
      t.FieldByNameZv("ItemCode")->SetAsString("VARA");
      t.FieldByNameZv("Warehouse")->SetAsString("AD");
      t.FieldByNameZv("Customer")->SetAsString(customer);
      t.FieldByNameZv("SalesPerson")->SetAsString("JON");
      t.FieldByNameZv("Quantity")->SetAsFloat(quantity);
      t.FieldByNameZv("UnitPrice")->SetAsFloat(unitPrice);
      t.FieldByNameZv("NetAmount")->SetAsFloat(quantity * unitPrice);
      t.FieldByNameZv("NetAmountWithTax")->SetAsFloat(quantity * unitPrice * 1.24);
      t.FieldByNameZv("Discount")->SetAsFloat(1);
      t.FieldByNameZv("CostPrice")->SetAsFloat(costPrice);
      t.FieldByNameZv("DiscountPercent")->SetAsFloat(discountPercent);
    });
  }
  // Stock going out has a negative quantity, and the cost amount takes the same sign: -3 at 40
  // gives -120. The text decides whether the rebuild counts the row as a sale. No salesperson is
  // set.
  void StockRow(uint32_t date, const char* text, double quantity, double salesAmount, double costPrice) {
    test::RawRow(*db_, kInTransLayout, [&](TzvTable& t) {
      t.FieldByNameZv("JournalDate")->SetAsDate(date);
      t.FieldByNameZv("ItemCode")->SetAsString("LYF");
      t.FieldByNameZv("Warehouse")->SetAsString("AD");
      t.FieldByNameZv("Customer")->SetAsString("C1");
      t.FieldByNameZv("Quantity")->SetAsFloat(quantity);
      t.FieldByNameZv("SalesAmount")->SetAsFloat(salesAmount);
      t.FieldByNameZv("CostPrice")->SetAsFloat(costPrice);
      t.FieldByNameZv("CostAmount")->SetAsFloat(quantity * costPrice);
      t.FieldByNameZv("Text")->SetAsString(text);
    });
  }
  // A totals row no posted line stands behind: a rebuild must drop it.
  void StaleTotalsRow(TzvTable& t) {
    t.FieldByNameZv("Period")->SetAsInteger(199901);
    // An item neither helper above writes, so finding it means the old totals are still there.
    t.FieldByNameZv("ItemCode")->SetAsString("GOMUL");
    t.FieldByNameZv("Quantity")->SetAsFloat(5);
  }
  std::vector<TotalsRow> Totals() {
    _TTableSOTotals t(db_.get());
    t.Open();
    // The tests pick rows by position, so they depend on this order: period first, then item.
    t.SetIndexNumber(_TTableSOTotals::kByPeriodCombination);
    std::vector<TotalsRow> rows;
    // The object refers to the current record; its values change with each Next, which is why they
    // are copied out row by row.
    SOTotalsObject& o = t.Obj();
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({o.Period->AsInteger(), o.ItemCode->AsString(), o.Customer->AsString(),
                      o.SalesPerson->AsString(), o.Warehouse->AsString(), o.NetAmount->AsFloat(),
                      o.Quantity->AsFloat(), o.CostAmount->AsFloat(), o.LastPrice->AsFloat(),
                      o.LastDiscount->AsFloat(), o.LastQuantity->AsFloat(),
                      static_cast<uint32_t>(o.LastDate->AsInteger())});
    // Closed before the next rebuild, which refuses to run while the totals are in use.
    t.Close();
    return rows;
  }
  fs::path CompanyFile(const char* name) {
    _TTableSOTotals t(db_.get());
    // The directory is matched without regard to case, but the file name is appended as it stands.
    return ResolvePathNoCase(t.GetDirectory()) / name;
  }
  int32_t fSeq = 0;
};

TEST_F(SoTotalsRebuildTest, PostedLinesAndPharmacySalesAreSummedPerMonthAndKey) {
  test::RawRow(*db_, kSOTotalsLayout, [&](TzvTable& t) { StaleTotalsRow(t); });
  // A work file left by an aborted run holds old totals: none of them may reach the new file.
  CreateLayoutRecordFile(kSOTotalsLayout, CompanyFile("SOTOTALS.TMP").string(), *db_, true);
  {
    _TTableSOTotals leftover(db_.get());
    // The name has to be changed before Open, or the rows would land in the real totals file.
    leftover.SetTableName("SOTOTALS.TMP");
    leftover.Open();
    leftover.UpdateBalance(TotalsDay(2000, 1, 1), "LEKI", "AD", "C9", "JON", 1, 1, 0, 1, 1, 1, 0, false);
    leftover.Close();
  }
  PostedLine(TotalsDay(2024, 3, 20), "C1", 4, 100, 60, 10);
  PostedLine(TotalsDay(2024, 3, 5), "C1", 2, 90, 50, 0);
  PostedLine(TotalsDay(2024, 3, 28), "C1", -1, 100, 60, 0);  // a credit line counts with its own sign
  PostedLine(TotalsDay(2024, 4, 1), "C1", 1, 120, 60, 0);
  StockRow(TotalsDay(2024, 3, 9), "Medicor", -3, 300, 40);
  StockRow(TotalsDay(2024, 3, 9), "Talning", -7, 700, 40);  // not a pharmacy sale

  CreateSoTotals(*db_);

  const std::vector<TotalsRow> rows = Totals();
  // March for LYF, March for VARA and April for VARA. The old GOMUL row, the LEKI row of the work
  // file and the "Talning" stock row must all be missing.
  ASSERT_EQ(rows.size(), 3u);
  const TotalsRow& march = rows[0];
  EXPECT_EQ(march.Period, 202403);
  EXPECT_EQ(march.ItemCode, "LYF");
  // The stock row had no salesperson; the rebuild puts the sale under this name, taken from the
  // row's text.
  EXPECT_EQ(march.SalesPerson, "Medicor");
  // The sign is turned: -3 out of stock counts as 3 sold.
  EXPECT_DOUBLE_EQ(march.Quantity, 3);
  EXPECT_DOUBLE_EQ(march.NetAmount, 300);
  // Three sold at a unit cost of 40, one unit sold for 100.
  EXPECT_DOUBLE_EQ(march.CostAmount, 120);
  EXPECT_DOUBLE_EQ(march.LastPrice, 100);
  const TotalsRow& lines = rows[1];
  EXPECT_EQ(lines.Period, 202403);
  EXPECT_EQ(lines.ItemCode, "VARA");
  EXPECT_EQ(lines.SalesPerson, "JON");
  EXPECT_DOUBLE_EQ(lines.Quantity, 5);
  // 4 * 100, 2 * 90 and the credit line's -1 * 100 make 480; the quantities 4 + 2 - 1 make the 5
  // above.
  EXPECT_DOUBLE_EQ(lines.NetAmount, 400 + 180 - 100);
  // Each quantity times its own cost price: 4 * 60, 2 * 50 and -1 * 60 make 280.
  EXPECT_DOUBLE_EQ(lines.CostAmount, 240 + 100 - 60);
  // The last values are not sums; they come from the line with the latest date in the month, here
  // the credit line of the 28th.
  EXPECT_EQ(lines.LastDate, TotalsDay(2024, 3, 28));
  EXPECT_DOUBLE_EQ(lines.LastQuantity, -1);
  EXPECT_DOUBLE_EQ(lines.LastPrice, 100);
  EXPECT_EQ(rows[2].Period, 202404);
  EXPECT_FALSE(fs::exists(CompanyFile("SOTOTALS.TMP")));

  // A company without sales ends with empty totals; the next rebuild replaces a file just built.
  for (const char* layout : {"lines", "stock"}) {
    TzvTable t(db_.get());
    t.UseLayout(std::string(layout) == "lines" ? kSOPostedLineLayout : kInTransLayout);
    t.Open();
    // No Next in the loop: Delete leaves the table on the following record, or at the end after
    // the last one.
    for (t.First(); !t.Eof();) t.Delete();
    t.Close();
  }
  CreateSoTotals(*db_);
  EXPECT_TRUE(Totals().empty());
}

TEST_F(SoTotalsRebuildTest, TheOldTotalsStandWhenTheRebuildCannotFinish) {
  test::RawRow(*db_, kSOTotalsLayout, [&](TzvTable& t) { StaleTotalsRow(t); });
  PostedLine(TotalsDay(2024, 3, 20), "C1", 4, 100, 60, 10);
  // An ASSERT in here leaves only the lambda, not the test. GOMUL as the single row proves that
  // nothing was rebuilt, since a posted VARA line is waiting on file.
  const auto keepsTheOldTotals = [&](const char* what) {
    const std::vector<TotalsRow> rows = Totals();
    ASSERT_EQ(rows.size(), 1u) << what;
    EXPECT_EQ(rows[0].ItemCode, "GOMUL") << what;
    EXPECT_FALSE(fs::exists(CompanyFile("SOTOTALS.TMP"))) << what;
  };

  // Another user has the totals open: refused before anything is touched.
  {
    // A second connection plays the other user and has to keep the table open during the whole
    // rebuild attempt.
    std::unique_ptr<TzvDefaultDatabase> other = Connect();
    _TTableSOTotals open(other.get());
    open.Open();
    try {
      CreateSoTotals(*db_);
      ADD_FAILURE() << "rebuilt under another user";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("einhver er að vinna í fyrirtækinu"), std::string::npos) << e.what();
    }
    // Released here so that the next attempt fails because of the lines and not because of this
    // user.
    open.Close();
  }
  keepsTheOldTotals("in use");

  // The posted lines cannot be read: the step is named and the old totals stay.
  const fs::path lines = CompanyFile("SOPLINE.DAT");
  // The good file is moved aside and a text file takes its name, so the rebuild meets a file that
  // exists but cannot be read as records.
  fs::rename(lines, CompanyFile("SOPLINE.KEEP"));
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // rebuild starts.
  std::ofstream(lines) << "no record file";
  try {
    CreateSoTotals(*db_);
    ADD_FAILURE() << "rebuilt without the posted lines";
  } catch (const Exception& e) {
    // The message has to name the posted lines as the step that failed.
    EXPECT_NE(std::string(e.what()).find("sölulínur"), std::string::npos) << e.what();
  }
  keepsTheOldTotals("unreadable lines");
}

}  // namespace
}  // namespace zv

// The journal line's post and delete: its stock row and memo, the refusal of a posted line (also
// through its head), the rate item of each kind of work, and the project transaction it fills.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/pj/pj_employee_tables.h"
#include "tests/tables/pj/pj_journal_world.h"

namespace zv::testing {
namespace {

using PjJournalPost = PjJournalWorld;

TEST_F(PjJournalPost, AnItemLineTakesItsItemFromStockUntilItIsPosted) {
  _TTablePjJournalHead head(db_.get());
  _TTablePjJournalLine line(db_.get());
  OpenJournal(head, line, 1);
  const int32_t headId = head.Obj().RecordId->AsInteger();
  auto stockRow = [&](int32_t lineId) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    std::pair<double, double> row{0, 0};
    if (t.Findkey({Variant(8), Variant(headId), Variant(lineId)}))
      row = {t.Obj().Quantity->AsFloat(), t.Obj().CostAmount->AsFloat()};
    return row;
  };
  auto recountAgrees = [&] { EXPECT_DOUBLE_EQ(OnHand("VARA"), ProjectStockRows().second); };

  NewLine(line, [](PjJournalLineObject& o) {
    o.ItemNumber->SetAsString("VARA");
    o.Warehouse->SetAsString("BG1");
    o.QuantityItem->SetAsFloat(2);
  });
  line.FieldByNameZv("MemoText")->SetAsString("Tekið af lager");
  line.Post();
  const int32_t first = line.Obj().LineIdentifier->AsInteger();
  const int32_t firstSeq = line.Obj().SequenceNumber->AsInteger();
  EXPECT_EQ(line.Obj().CostPrice->AsFloat(), 150);
  EXPECT_EQ(stockRow(first), std::make_pair(-2.0, -300.0));
  EXPECT_DOUBLE_EQ(OnHand("VARA"), -2);
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEPJJOURNALLINE, headId, static_cast<int32_t>(line.LineFixedSeqNumber()), 0),
            "Tekið af lager\r\n");
  // Saving again replaces the row.
  line.Edit();
  line.Obj().QuantityItem->SetAsFloat(3);
  line.Post();
  EXPECT_EQ(stockRow(first), std::make_pair(-3.0, -450.0));
  EXPECT_EQ(ProjectStockRows().first, 1);
  recountAgrees();
  // A service item moves no stock.
  NewLine(line, [](PjJournalLineObject& o) {
    o.ItemNumber->SetAsString("THJ");
    o.Warehouse->SetAsString("BG1");
    o.QuantityItem->SetAsFloat(5);
  });
  line.Post();
  EXPECT_EQ(ProjectStockRows().first, 1);

  // Deleting the item line takes its row and its memo.
  ASSERT_TRUE(line.Findkey({Variant(headId), Variant(firstSeq)}));
  const int32_t fixed = static_cast<int32_t>(line.LineFixedSeqNumber());
  line.Delete();
  EXPECT_EQ(stockRow(first), std::make_pair(0.0, 0.0));
  EXPECT_DOUBLE_EQ(OnHand("VARA"), 0);
  EXPECT_FALSE(HasGeMemo(*db_, IDTABLEPJJOURNALLINE, headId, fixed, 0));

  // A posted line keeps its row and cannot be deleted, nor can its journal.
  NewLine(line, [](PjJournalLineObject& o) {
    o.ItemNumber->SetAsString("VARA");
    o.Warehouse->SetAsString("BG1");
    o.QuantityItem->SetAsFloat(1);
  });
  line.Post();
  const int32_t posted = line.Obj().LineIdentifier->AsInteger();
  line.Edit();
  line.Obj().Posted->SetAsBoolean(true);
  line.Obj().QuantityItem->SetAsFloat(4);
  line.Post();
  EXPECT_EQ(stockRow(posted), std::make_pair(-1.0, -150.0));
  std::string text;
  EXPECT_FALSE(line.CanDelete(text));
  EXPECT_EQ(text, "Ekki er hægt að fella bókaða færslu");
  EXPECT_ANY_THROW(line.Delete());
  EXPECT_ANY_THROW(head.Delete());
  head.Cancel();
  EXPECT_EQ(stockRow(posted), std::make_pair(-1.0, -150.0));
  recountAgrees();
  int lines = 0;
  for (line.First(); !line.Eof(); line.Next()) ++lines;
  EXPECT_EQ(lines, 2);
}

// The rate rows of job V1: for employee 7 and phase P1, for phase P1, for employee 7, for the job.
TEST_F(PjJournalPost, EachKindOfWorkFindsTheRateOfTheRightPrecedence) {
  _TTablePjTaxCodes rates(db_.get());
  rates.Open();
  // The row for the job and phase comes first among the job's phase rows, as typed in that order.
  for (auto [employee, phase, rate] : {std::tuple{"", "P1", "R-JP"}, {"", "", "R-J"}, {"7", "", "R-JE"},
                                       {"7", "P1", "R-JEP"}}) {
    rates.Insert();
    rates.Obj().JobNumber->SetAsString("V1");
    rates.Obj().Employee->SetAsString(employee);
    rates.Obj().PhaseId->SetAsString(phase);
    rates.Obj().ItemCodeForDayTime->SetAsString(rate);
    rates.Obj().ItemCodeForOverTime->SetAsString(std::string(rate) + "-Y");
    rates.Post();
  }
  Job("V2", "");
  _TTablePjJournalHead head(db_.get());
  _TTablePjJournalLine line(db_.get());
  OpenJournal(head, line, 0);
  struct Case {
    const char* Job;
    const char* Employee;
    const char* Phase;
    const char* Task;
    int32_t JobType, DriveUnit;
    const char* Rate;
  };
  const Case cases[] = {
      {"V1", "7", "P1", "", 0, 0, "R-JEP"},
      {"V1", "8", "P1", "", 0, 0, "R-JP"},
      {"V1", "7", "P2", "", 0, 0, "R-JE"},
      {"V1", "8", "P2", "", 0, 0, "R-J"},
      {"V1", "7", "P1", "", 1, 0, "R-JEP-Y"},
      {"V1", "8", "", "T1", 1, 0, "R-J-Y"},  // the job's rate wins over the task's
      {"V2", "7", "P1", "T1", 0, 0, "T-DV"},
      {"V2", "7", "P1", "", 0, 0, "P-DV"},
      {"V2", "7", "P2", "", 0, 0, "E-DV"},  // the phase has no code
      {"V2", "8", "", "", 0, 0, ""},        // nor has the employee
      {"V1", "7", "", "T1", 2, 3, "T-AKT"},  // driving never reads the rate table
      {"V1", "7", "", "T1", 2, 0, "E-AK"},
      {"V1", "7", "", "", 2, 4, ""},        // no such drive unit
      {"V1", "7", "P2", "", 3, 0, "P-DP"},
      {"V1", "7", "", "", 4, 0, ""},
      {"V9", "7", "", "", 0, 0, ""},  // no job
      {"V1", "9", "", "", 0, 0, ""},  // no employee
      {"V1", "7", "P9", "", 0, 0, ""},  // no phase
      {"V1", "7", "", "T9", 0, 0, ""},  // no task
  };
  line.Insert();
  for (const Case& c : cases) {
    PjJournalLineObject& o = line.Obj();
    o.JobNumber->SetAsString(c.Job);
    o.EmployeeNumber->SetAsString(c.Employee);
    o.PhaseId->SetAsString(c.Phase);
    o.TaskId->SetAsString(c.Task);
    o.DriveUnit->SetAsInteger(c.DriveUnit);
    EXPECT_EQ(BOff_(line.GetItemCodeForJobType(c.JobType)), c.Rate)
        << c.Job << " " << c.Employee << " " << c.Phase << " " << c.Task << " type " << c.JobType;
  }
  line.Cancel();
}

// Job VE is billed to a customer in euros (150) at price level 2; the company uses currencies.
TEST_F(PjJournalPost, ATransactionIsFilledForEachKindOfWork) {
  db_->SetGeCtrlNumber(5, 1);
  Currency("EUR", 150);
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.Insert();
  customers.Obj().Number->SetAsString("500");
  customers.Obj().CurrencyCode->SetAsString("EUR");
  customers.Obj().PriceGroup->SetAsInteger(2);
  customers.Post();
  Job("VE", "500");
  struct Case {
    int32_t Code, JobType;
    const char* Item;
    double Quantity;
    const char* Unit;
    double UnitAmount, TotalAmount, CurAmount, UnitCost, TotalCost;
  };
  const Case cases[] = {
      // The task's day rate at price 3 of the rate item; the currency amount at the payer's rate.
      {0, 0, "T-DV", 8, "klst", 80, 640, 4.27, 40, 320},
      // Driving off-road by the task's rate; its unit the drive unit's short text, cut to six.
      {0, 2, "T-AKT", 10, "Km tor", 80, 800, 5.33, 40, 400},
      // A cost line keeps its own amounts: the item's price 3 for the payer, 180.
      {1, 4, "VARA", 2, "stk", 180, 360, 2.40, 150, 300},
  };
  _TTablePjJournalHead head(db_.get());
  _TTablePjJournalLine line(db_.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    OpenJournal(head, line, c.Code);
    NewLine(line, [&](PjJournalLineObject& o) {
      o.JobNumber->SetAsString("VE");
      o.TaskId->SetAsString("T1");
      o.UnitCode->SetAsString(c.Unit);
      if (c.Code == 0) {
        // A time line priced locally: its rate of 1 is no rate of the payer's currency.
        o.CurrencyCode->SetAsString(LocalCurrency(*db_));
        o.Exchange->SetAsFloat(1);
        o.QuantityDayTime->SetAsFloat(8);
        o.QuantityDriveTime->SetAsFloat(10);
        o.DriveUnit->SetAsInteger(3);
      } else {
        o.ItemNumber->SetAsString("VARA");
        o.Warehouse->SetAsString("BG1");
        o.QuantityItem->SetAsFloat(2);
      }
    });
    _TTablePJTrans trans(db_.get());
    trans.Open();
    trans.Insert();
    PJTransObject& t = trans.Obj();
    line.AssignTo(t, c.JobType, c.Code);
    EXPECT_EQ(t.Origin->AsInteger(), 8);
    EXPECT_EQ(BOff(t.CustomerNumber->AsString()), "500");
    EXPECT_EQ(t.CurrencyCode->AsString(), "EUR");
    EXPECT_EQ(t.Exchange->AsFloat(), 150);
    EXPECT_EQ(t.ItemNumber->AsString(), c.Item);
    EXPECT_EQ(t.Quantity->AsFloat(), c.Quantity);
    EXPECT_EQ(t.UnitCode->AsString(), c.Unit == std::string("klst") || c.Code == 1 ? c.Unit : "Km tor");
    EXPECT_DOUBLE_EQ(t.UnitAmount->AsFloat(), c.UnitAmount);
    EXPECT_DOUBLE_EQ(t.TotalAmount->AsFloat(), c.TotalAmount);
    EXPECT_DOUBLE_EQ(t.CurAmount->AsFloat(), c.CurAmount);
    EXPECT_DOUBLE_EQ(t.UnitCost->AsFloat(), c.UnitCost);
    EXPECT_DOUBLE_EQ(t.TotalCost->AsFloat(), c.TotalCost);
    EXPECT_DOUBLE_EQ(t.MarginRatio->AsFloat(), c.TotalAmount - c.TotalCost);
    EXPECT_EQ(t.TaskId->AsString(), "T1");
    if (c.Code == 0) {
      // The tools fee of the same line: its own item and quantity at the payer's price level.
      line.Obj().ToolsFeeQuantity->SetAsFloat(3);
      trans.Cancel();
      trans.Insert();
      line.AssignTo(trans.Obj(), 5, 0, "THJ");
      EXPECT_EQ(trans.Obj().ItemNumber->AsString(), "THJ");
      EXPECT_EQ(trans.Obj().Quantity->AsFloat(), 3);
      EXPECT_DOUBLE_EQ(trans.Obj().UnitAmount->AsFloat(), 30);
      EXPECT_DOUBLE_EQ(trans.Obj().TotalAmount->AsFloat(), 90);
      EXPECT_EQ(trans.Obj().Exchange->AsFloat(), 150);
    }
    trans.Cancel();
    line.Cancel();
    head.Delete();
  }
}

// A payer's price group picks the item's price 1 to 3; a group outside them (never validated on the
// customer) takes price 1 and never stops the journal with a range error.
TEST_F(PjJournalPost, APayersPriceGroupOutsideTheThreePricesTakesTheFirst) {
  struct Case {
    int32_t Group;
    double UnitAmount;
  };
  const Case cases[] = {{0, 200}, {1, 190}, {2, 180}, {3, 200}, {9, 200}, {-1, 200}};
  _TTableARCustomer customers(db_.get());
  customers.Open();
  _TTablePjJournalHead head(db_.get());
  _TTablePjJournalLine line(db_.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Group);
    const std::string number = "6" + std::to_string(c.Group + 10);
    customers.Insert();
    customers.Obj().Number->SetAsString(number);
    customers.Obj().PriceGroup->SetAsInteger(c.Group);
    customers.Post();
    const std::string job = "G" + std::to_string(c.Group + 10);
    Job(job, number);
    OpenJournal(head, line, 1);
    NewLine(line, [&](PjJournalLineObject& o) {
      o.JobNumber->SetAsString(job);
      o.ItemNumber->SetAsString("VARA");
      o.Warehouse->SetAsString("BG1");
      o.QuantityItem->SetAsFloat(2);
    });
    _TTablePJTrans trans(db_.get());
    trans.Open();
    trans.Insert();
    ASSERT_NO_THROW(line.AssignTo(trans.Obj(), 4, 1));
    EXPECT_DOUBLE_EQ(trans.Obj().UnitAmount->AsFloat(), c.UnitAmount);
    EXPECT_DOUBLE_EQ(trans.Obj().TotalAmount->AsFloat(), 2 * c.UnitAmount);
    trans.Cancel();
    line.Cancel();
    head.Delete();
  }
}

}  // namespace
}  // namespace zv::testing

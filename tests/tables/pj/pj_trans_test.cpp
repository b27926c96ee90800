// Project transactions: the amounts of a typed row (the currency amount kept for its quantity),
// the job's columns and what a post does to the job and to the sequence numbers.
#include <gtest/gtest.h>

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_job.h"
#include "tests/tables/pj/pj_fixture.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

class PjTrans : public PjTablesTest {
protected:
  void SetUp() override {
    PjTablesTest::SetUp();
    _TTablePJJob t(db_.get());
    t.Open();
    for (auto [number, type] : {std::pair{"V1", _cbTimeJob}, std::pair{"INN", _cbInHouseJob}}) {
      t.Insert();
      t.Obj().Number->SetAsString(number);
      t.Obj().JobType->SetAsInteger(type);
      t.Obj().Group->SetAsString("G1");
      t.Post();
    }
  }
  uint32_t JobBegun(const std::string& number) {
    _TTablePJJob t(db_.get());
    t.Open();
    t.SetIndexNumber(kPjJobByNumber);
    EXPECT_TRUE(t.Findkey({Variant(number)}));
    return static_cast<uint32_t>(t.Obj().ActualBeginingDate->AsInteger());
  }
};

// Every edit runs the amounts again: the currency amount follows the quantity, never grows by
// itself.
TEST_F(PjTrans, TheCurrencyAmountBelongsToItsQuantity) {
  _TTablePJTrans t(db_.get());
  t.Open();
  t.EnableFieldChange = true;
  t.Insert();
  PJTransObject& o = t.Obj();
  o.Exchange->SetAsFloat(1);
  o.UnitAmount->SetAsFloat(100);
  o.Quantity->SetAsFloat(2);
  EXPECT_DOUBLE_EQ(o.TotalAmount->AsFloat(), 200);
  EXPECT_DOUBLE_EQ(o.CurAmount->AsFloat(), 200);
  o.Text->SetAsString("Annað");
  o.Text->SetAsString("Þriðja");
  EXPECT_DOUBLE_EQ(o.CurAmount->AsFloat(), 200);
  o.Quantity->SetAsFloat(3);
  EXPECT_DOUBLE_EQ(o.TotalAmount->AsFloat(), 300);
  EXPECT_DOUBLE_EQ(o.CurAmount->AsFloat(), 300);
  t.Post();
  t.Edit();
  o.Text->SetAsString("Breytt");
  EXPECT_DOUBLE_EQ(o.CurAmount->AsFloat(), 300);
  o.Quantity->SetAsFloat(1);
  EXPECT_DOUBLE_EQ(o.CurAmount->AsFloat(), 100);
  t.Cancel();

  // Without a currency amount it is the amount over the rate.
  t.Insert();
  o.Exchange->SetAsFloat(8);
  o.UnitAmount->SetAsFloat(500);
  o.Quantity->SetAsFloat(2);
  EXPECT_DOUBLE_EQ(o.TotalAmount->AsFloat(), 1000);
  EXPECT_DOUBLE_EQ(o.CurAmount->AsFloat(), 125);
  t.Cancel();
}

TEST_F(PjTrans, TheJobDecidesBillingAndThePostMovesItsBeginning) {
  _TTablePJTrans t(db_.get());
  t.Open();
  t.EnableFieldChange = true;
  t.Insert();
  t.Obj().JobNumber->SetAsString("INN");
  EXPECT_FALSE(t.Obj().ShouldBeBilled->AsBoolean());
  t.Obj().JobNumber->SetAsString("V1");
  EXPECT_TRUE(t.Obj().ShouldBeBilled->AsBoolean());
  t.Obj().JournalDate->SetAsDate(asDate(10, 3, 2026));
  t.Post();
  EXPECT_EQ(JobBegun("V1"), asDate(10, 3, 2026));
  for (int day : {12, 5}) {
    t.Insert();
    t.Obj().JobNumber->SetAsString("V1");
    t.Obj().JournalDate->SetAsDate(asDate(day, 3, 2026));
    t.Post();
  }
  EXPECT_EQ(JobBegun("V1"), asDate(5, 3, 2026));
  // The job's columns are shown beside the row.
  EXPECT_EQ(t.FieldByNameZv("Group")->AsString(), "G1");

  // Rows with their own number count on their own counter.
  t.EnableFieldChange = false;
  int32_t last = 0;
  for (int i = 0; i < 2; ++i) {
    t.Insert();
    t.Obj().Origin->SetAsInteger(_cbPjDirect);
    t.Obj().JobNumber->SetAsString("V1");
    t.Post();
    EXPECT_GT(t.Obj().SequenceNumber->AsInteger(), last);
    last = t.Obj().SequenceNumber->AsInteger();
  }
  EXPECT_EQ(db_->GetGeCtrlNumber(12), 0);  // the sales setting is left alone
}

}  // namespace
}  // namespace zv::testing

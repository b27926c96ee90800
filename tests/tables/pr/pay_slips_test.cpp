// Pay slips and payment info: the heads' deletes (an open head takes its own rows, a posted head
// only its posted lines, whatever open rows share its record id), the pay-slip line lookup and the
// employee's last pay date.
#include "tables/pr/pr_pay_slips.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/memo_services.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

TEST(PrPaySlipLayouts, FieldCounts) {
  EXPECT_EQ(kPrPaySlipHeadLayout.Fields.size(), 122u);
  EXPECT_EQ(kPrPostedPaySlipHeadLayout.Fields.size(), 122u);
  EXPECT_EQ(kPrPaymentInfoLineLayout.Fields.size(), kPrPostedPaymentInfoLineLayout.Fields.size());
}

class PaySlips : public GeTableTest {
protected:
  // Rows of a file, through a plain table on its layout.
  int Count(const TzvTableLayout& layout) {
    TzvTable t(db_.get());
    t.UseLayout(layout);
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  // A pay-slip head (open or posted) of the employee with one line; its record id.
  template <class Head, class Line>
  int32_t AddSlip(const std::string& employee, const char* year, int32_t run, uint32_t periodTo) {
    Head head(db_.get());
    head.Open();
    head.Insert();
    head.Obj().Employee->SetAsString(employee);
    head.Obj().Year->SetAsString(year);
    head.Obj().PayRunNumber->SetAsInteger(run);
    head.Obj().PeriodTo->SetAsDate(periodTo);
    head.Post();
    const int32_t id = head.Obj().RecordId->AsInteger();
    Line line(db_.get());
    line.Open();
    line.Insert();
    line.Obj().HeadId->SetAsInteger(id);
    line.Obj().SequenceNumber->SetAsInteger(1);
    line.Obj().PaymentCode->SetAsString("100");
    line.Post();
    return id;
  }
  // A payment-info line written straight into the file of the layout.
  void AddInfoLine(const TzvTableLayout& layout, int32_t headId) {
    TzvTable t(db_.get());
    t.UseLayout(layout);
    t.Open();
    t.Insert();
    t.FieldByNameZv("HeadId")->SetAsInteger(headId);
    t.FieldByNameZv("SequenceNumber")->SetAsInteger(1);
    t.FieldByNameZv("GeneralPaymentCode")->SetAsString("100");
    t.Post();
  }
  template <class Head>
  int32_t AddInfoHead(const std::string& employee, int32_t run) {
    Head head(db_.get());
    head.Open();
    head.Insert();
    head.Obj().Employee->SetAsString(employee);
    head.Obj().Year->SetAsString("2026");
    head.Obj().PayRunNumber->SetAsInteger(run);
    head.Post();
    return head.Obj().RecordId->AsInteger();
  }
  template <class Head>
  void DeleteFirst() {
    Head head(db_.get());
    head.Open();
    head.First();
    ASSERT_FALSE(head.IsEmpty());
    head.Delete();
  }
};

// The posted pay-slip head of the same record id as an open one takes its posted line only.
TEST_F(PaySlips, APostedSlipDeletesItselfAndItsPostedLinesOnly) {
  const int32_t open = AddSlip<_TTablePrPaySlipHead, _TTablePrPaySlipLine>("1", "2026", 1, PackDate(2026, 1, 31));
  const int32_t posted =
      AddSlip<_TTablePrPostedPaySlipHead, _TTablePrPostedPaySlipLine>("2", "2026", 1, PackDate(2026, 1, 31));
  ASSERT_EQ(open, posted);
  DeleteFirst<_TTablePrPostedPaySlipHead>();
  EXPECT_EQ(Count(kPrPostedPaySlipHeadLayout), 0);
  EXPECT_EQ(Count(kPrPostedPaySlipLineLayout), 0);
  EXPECT_EQ(Count(kPrPaySlipHeadLayout), 1);
  EXPECT_EQ(Count(kPrPaySlipLineLayout), 1);
  DeleteFirst<_TTablePrPaySlipHead>();
  EXPECT_EQ(Count(kPrPaySlipHeadLayout), 0);
  EXPECT_EQ(Count(kPrPaySlipLineLayout), 0);
}

// The posted payment-info head leaves the open memo, lines and slips of its record id alone;
// the open head takes them all and the employee's open slips of its own year and run, never those
// of another run (that run would be posted without his pay) and no posted slip.
TEST_F(PaySlips, PaymentInfoDeletesTakeTheirOwnFilesRows) {
  const int32_t open = AddInfoHead<_TTablePrPaymentInfoHead>("7", 3);
  AddInfoLine(kPrPaymentInfoLineLayout, open);
  InsertUpdateGeMemo(*db_, IDTABLEPRPAYMENTINFOHEAD, open, 0, 0, "Yfirvinna samþykkt", 0);
  const int32_t posted = AddInfoHead<_TTablePrPostedPaymentInfoHead>("7", 2);
  AddInfoLine(kPrPostedPaymentInfoLineLayout, posted);
  ASSERT_EQ(open, posted);
  AddSlip<_TTablePrPaySlipHead, _TTablePrPaySlipLine>("7", "2026", 3, PackDate(2026, 3, 31));
  const int32_t otherYear =
      AddSlip<_TTablePrPaySlipHead, _TTablePrPaySlipLine>("7", "2025", 12, PackDate(2025, 12, 31));
  const int32_t otherRun = AddSlip<_TTablePrPaySlipHead, _TTablePrPaySlipLine>("7", "2026", 4, PackDate(2026, 4, 30));
  AddSlip<_TTablePrPaySlipHead, _TTablePrPaySlipLine>("8", "2026", 3, PackDate(2026, 3, 31));
  AddSlip<_TTablePrPostedPaySlipHead, _TTablePrPostedPaySlipLine>("7", "2026", 2, PackDate(2026, 2, 28));

  DeleteFirst<_TTablePrPostedPaymentInfoHead>();
  EXPECT_EQ(Count(kPrPostedPaymentInfoHeadLayout), 0);
  EXPECT_EQ(Count(kPrPostedPaymentInfoLineLayout), 0);
  EXPECT_EQ(Count(kPrPaymentInfoLineLayout), 1);
  EXPECT_TRUE(HasGeMemo(*db_, IDTABLEPRPAYMENTINFOHEAD, open, 0, 0));
  EXPECT_EQ(Count(kPrPaySlipHeadLayout), 4);

  DeleteFirst<_TTablePrPaymentInfoHead>();
  EXPECT_EQ(Count(kPrPaymentInfoHeadLayout), 0);
  EXPECT_EQ(Count(kPrPaymentInfoLineLayout), 0);
  EXPECT_FALSE(HasGeMemo(*db_, IDTABLEPRPAYMENTINFOHEAD, open, 0, 0));
  EXPECT_EQ(Count(kPrPaySlipHeadLayout), 3);  // employee 8's and 7's of the other year and run
  EXPECT_EQ(Count(kPrPaySlipLineLayout), 3);
  _TTablePrPaySlipHead slips(db_.get());
  slips.Open();
  EXPECT_TRUE(slips.Findkey({Variant(otherYear)}));
  EXPECT_TRUE(slips.Findkey({Variant(otherRun)}));
  EXPECT_EQ(Count(kPrPostedPaySlipHeadLayout), 1);
  EXPECT_EQ(Count(kPrPostedPaySlipLineLayout), 1);
}

TEST_F(PaySlips, AHeadWithoutLinesOrMemosDeletesAlone) {
  AddInfoHead<_TTablePrPaymentInfoHead>("9", 1);
  DeleteFirst<_TTablePrPaymentInfoHead>();
  EXPECT_EQ(Count(kPrPaymentInfoHeadLayout), 0);
}

TEST_F(PaySlips, LineLookupAndLastPayDate) {
  EXPECT_EQ(PrEmployeeLastPayDate(*db_, "5"), 0u);
  const int32_t openId = AddSlip<_TTablePrPaySlipHead, _TTablePrPaySlipLine>("5", "2026", 4, PackDate(2026, 4, 30));
  EXPECT_EQ(PrEmployeeLastPayDate(*db_, "5"), PackDate(2026, 4, 30));  // open only
  AddSlip<_TTablePrPostedPaySlipHead, _TTablePrPostedPaySlipLine>("5", "2026", 2, PackDate(2026, 2, 28));
  AddSlip<_TTablePrPostedPaySlipHead, _TTablePrPostedPaySlipLine>("5", "2026", 1, PackDate(2026, 1, 31));
  const int32_t postedOnly =
      AddSlip<_TTablePrPostedPaySlipHead, _TTablePrPostedPaySlipLine>("6", "2026", 3, PackDate(2026, 3, 31));
  // The posted slips win over a later open one; of them the latest period.
  EXPECT_EQ(PrEmployeeLastPayDate(*db_, "5"), PackDate(2026, 2, 28));

  {
    _TTablePrPaySlipLine line(db_.get());  // an open line of a head the posted file lacks
    line.Open();
    line.Insert();
    line.Obj().HeadId->SetAsInteger(77);
    line.Obj().SequenceNumber->SetAsInteger(2);
    line.Post();
  }
  struct Case {
    int32_t HeadId, Seq;
    bool Posted;
    const char* File;  // "" none
  };
  const Case cases[] = {
      {openId, 1, false, "PRPSLINE"},
      {openId, 1, true, "PRPPSLIN"},  // the posted file holds a line of this id too
      {postedOnly, 1, true, "PRPPSLIN"},
      {postedOnly, 1, false, ""},
      {999, 1, true, ""},
      {openId, 2, false, ""},
      {77, 2, true, "PRPSLINE"},  // asked posted, found open only
  };
  for (const Case& c : cases) {
    PrPaySlipLineObject* line = GetPrPaySlipLineObject(*db_, c.HeadId, c.Seq, c.Posted);
    if (*c.File == 0) {
      EXPECT_EQ(line, nullptr) << c.HeadId << "/" << c.Seq;
      continue;
    }
    ASSERT_NE(line, nullptr) << c.HeadId;
    EXPECT_EQ(line->HeadId->AsInteger(), c.HeadId);
    const TzvTableClass file = std::string(c.File) == "PRPSLINE" ? &k_TTablePrPaySlipLineClass
                                                                 : &k_TTablePrPostedPaySlipLineClass;
    EXPECT_EQ(line, &dynamic_cast<_TTablePrPaySlipLine&>(db_->SharedTable(file)).Obj()) << c.HeadId;
  }
}


// A payment-info delete that fails at its last step (another object took the head meanwhile)
// leaves the memo, the lines and the employee's slips of the run where they were.
TEST_F(PaySlips, APaymentInfoDeleteThatFailsLeavesItsSlipsLinesAndMemo) {
  const int32_t info = AddInfoHead<_TTablePrPaymentInfoHead>("7", 3);
  AddInfoLine(kPrPaymentInfoLineLayout, info);
  InsertUpdateGeMemo(*db_, IDTABLEPRPAYMENTINFOHEAD, info, 0, 0, "Yfirvinna samþykkt", 0);
  AddSlip<_TTablePrPaySlipHead, _TTablePrPaySlipLine>("7", "2026", 3, PackDate(2026, 3, 31));
  _TTablePrPaymentInfoHead heads(db_.get());
  heads.Open();
  ASSERT_TRUE(heads.Findkey({Variant(info)}));
  {
    TzvTable raw(db_.get());
    raw.UseLayout(kPrPaymentInfoHeadLayout);
    raw.Open();
    ASSERT_TRUE(raw.Findkey({Variant(info)}));
    raw.Delete();
  }
  std::string refusal;
  try {
    heads.Delete();
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  EXPECT_EQ(refusal, "Skjalinu hefur verið eytt af öðrum notanda. Skrá: Launaupplýsingar.");
  EXPECT_EQ(Count(kPrPaymentInfoLineLayout), 1);
  EXPECT_TRUE(HasGeMemo(*db_, IDTABLEPRPAYMENTINFOHEAD, info, 0, 0));
  EXPECT_EQ(Count(kPrPaySlipHeadLayout), 1);
  EXPECT_EQ(Count(kPrPaySlipLineLayout), 1);
}

}  // namespace
}  // namespace zv::testing

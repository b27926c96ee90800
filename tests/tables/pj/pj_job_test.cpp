// The project job table: its record layout, a job written and read back through the table class,
// and the job-number key (unique, Icelandic order).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "tables/pj/pj_job.h"
#include "tests/tables/pj/pj_fixture.h"

namespace zv::testing {
namespace {

// Pins the record's layout at spot points, since a field inserted, removed or resized shifts the
// index or offset of those after it. RecordModified at 94 and Number at 102 leave 8 bytes for the
// first; the last field, index 109 of 110, starts at 1415 and so fills the one byte left of a
// 1416-byte record.
TEST(PjJobLayout, FieldsFollowTheSimpleRecordHeader) {
  EXPECT_EQ(kPJJobLayout.Fields.size(), 110u);
  struct Case {
    const char* Field;
    int Index;
    int Offset;
  };
  const Case cases[] = {
      {"RecordModified", 5, 94},  {"Number", 6, 102},          {"Name", 7, 115},
      {"JobType", 28, 356},       {"ExtraInfo1", 60, 583},     {"JanServices", 72, 747},
      {"ZipCode", 108, 1404},     {"DoNotUseEndField", 109, 1415},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayoutFieldIndex(kPJJobLayout, c.Field), c.Index) << c.Field;
    // The offset is asked for by the expected index, not by the one just looked up, so a moved
    // field and a resized one show up as separate failures.
    EXPECT_EQ(LayoutFieldOffset(kPJJobLayout, c.Index), c.Offset) << c.Field;
  }
  EXPECT_EQ(LayoutRecordLength(kPJJobLayout), 1416);
}

class PjJob : public PjTablesTest {
protected:
  // Needs an open table and leaves it on the new record. Validate is not called, and an exception
  // from Post goes on to the caller.
  void AddJob(_TTablePJJob& t, const std::string& number) {
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Post();
  }
};

TEST_F(PjJob, WrittenJobReadsBackWithItsFieldSettings) {
  {
    // This table lives only within the inner block, so the values checked below come from the
    // record read by a second table and not from fields still in memory.
    _TTablePJJob t(db_.get());
    t.Open();
    t.Insert();
    PJJobObject& o = t.Obj();
    o.Number->SetAsString("V-100");
    o.Name->SetAsString("Viðgerð á bryggju");
    o.CustomerToBill->SetAsString("42");
    o.JobType->SetAsInteger(3);
    o.JobDiscountPercent->SetAsFloat(12.5);
    o.SortOnInvoiceAfterDate->SetAsBoolean(true);
    o.DesServices->SetAsString("Þjónusta í desember");
    o.Address->SetAsString("Hafnargata 1");
    t.Post();
  }
  _TTablePJJob t(db_.get());
  t.Open();
  // Until an index is chosen the table searches by RecordId, and the first job of a fresh
  // installation gets 1.
  ASSERT_TRUE(t.Findkey({Variant(1)}));
  PJJobObject& o = t.Obj();
  EXPECT_EQ(o.Number->AsString(), "V-100");
  EXPECT_EQ(o.Name->AsString(), "Viðgerð á bryggju");
  // Right-justified: the number stands at the end of its 12 characters.
  EXPECT_EQ(o.CustomerToBill->AsString(), "          42");
  EXPECT_EQ(o.JobType->AsInteger(), 3);
  EXPECT_DOUBLE_EQ(o.JobDiscountPercent->AsFloat(), 12.5);
  EXPECT_TRUE(o.SortOnInvoiceAfterDate->AsBoolean());
  EXPECT_EQ(o.DesServices->AsString(), "Þjónusta í desember");
  EXPECT_EQ(o.Address->AsString(), "Hafnargata 1");
  // The test never sets the creator; it is filled in on the way to the file.
  EXPECT_FALSE(o.RecordCreator->AsString().empty());

  EXPECT_TRUE(t.UseDefaultRec);
  EXPECT_TRUE(o.CustomerToBill->StringRJust);
  EXPECT_TRUE(o.Supervisor->StringRJust);
  EXPECT_FALSE(o.Number->StringRJust);
  EXPECT_EQ(o.Supervisor->Viewid, 10250);
  EXPECT_EQ(o.JobType->ComboKey(), 63);
  EXPECT_FALSE(o.FarmNumber->VisibleSystemState());
  EXPECT_TRUE(o.TimonJobCode->VisibleSystemState());
}

TEST_F(PjJob, JobNumbersAreUniqueAndInIcelandicOrder) {
  _TTablePJJob t(db_.get());
  t.Open();
  // RecordIds follow this order of insertion: B1 gets 1, Á1 gets 2, and so on to Z1 with 6.
  for (const char* n : {"B1", "Á1", "A2", "a1", "Ö1", "Z1"}) AddJob(t, n);
  // A second job with a number in use is refused with the duplicate-key status.
  t.Insert();
  t.Obj().Number->SetAsString("A2");
  try {
    t.Post();
    ADD_FAILURE() << "duplicate job number accepted";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 5);
  }
  // Leaves the refused insert before the table is walked by another key.
  t.Cancel();

  t.SetIndexNumber(1);
  std::vector<std::string> order;
  for (t.First(); !t.Eof(); t.Next()) order.push_back(t.Obj().Number->AsString());
  // Case is ignored, so a1 stands before A2 by its digit; Á is a letter of its own after A, and Ö
  // comes after Z.
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "A2", "Á1", "B1", "Z1", "Ö1"}));
  ASSERT_TRUE(t.Findkey({Variant(std::string("Á1"))}));
  // Id 2 shows that the search found Á1 itself and not a1, which was inserted fourth.
  EXPECT_EQ(t.Obj().RecordId->AsInteger(), 2);
}

TEST_F(PjJob, CompanyOptionsShowOrHideFields) {
  struct Case {
    const char* What;
    std::vector<std::pair<int32_t, int32_t>> Numbers;  // control numbers set, all others 0
    std::vector<const char*> Shown;
    std::vector<const char*> Hidden;
  };
  // An extra field needs both its own number and the switch 17504: 17505 shows ExtraInfo1 and
  // 17507 shows ExtraInfo3, but 17505 alone shows nothing. Control number 20 works with the value
  // 2, where 148 does not.
  const Case cases[] = {
      {"nothing used", {},
       {"Name", "TimonJobCode", "JanServices", "IncidentNumber"},
       {"PhaseId", "PhaseRequired", "TaskId", "TaskRequired", "JobRequestRequired", "ForeignName",
        "ExtraInfo1", "ShipNumber"}},
      {"phases, tasks, requests, foreign names", {{19, 1}, {20, 2}, {148, 1}, {35, 1}},
       {"PhaseId", "PhaseRequired", "TaskId", "TaskRequired", "JobRequestRequired", "ForeignName"},
       {"ExtraInfo1", "FarmNumber"}},
      // Job requests count only with the value 1.
      {"requests 2", {{148, 2}}, {}, {"JobRequestRequired"}},
      {"extra fields 1 and 3", {{17504, 1}, {17505, 1}, {17507, 1}},
       {"ExtraInfo1", "ExtraInfo3"}, {"ExtraInfo2", "ExtraInfo4", "ExtraInfo5", "ExtraInfo6"}},
      {"extra field without the switch", {{17505, 1}}, {}, {"ExtraInfo1"}},
  };
  // Each number a case sets must be listed here too, or its value would carry over into the cases
  // after it.
  const int32_t used[] = {19, 20, 35, 148, 17504, 17505, 17506, 17507, 17508, 17509, 17510};
  db_->SetGeCtrlString(18001, "Verkbeiðandi");
  for (const Case& c : cases) {
    for (int32_t n : used) db_->SetGeCtrlNumber(n, 0);
    for (auto [n, v] : c.Numbers) db_->SetGeCtrlNumber(n, v);
    // Made anew once the case's numbers are set, so that no visibility is left from the case
    // before.
    _TTablePJJob t(db_.get());
    t.Open();
    for (const char* f : c.Shown) EXPECT_TRUE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
    for (const char* f : c.Hidden) EXPECT_FALSE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
    // The label from control string 18001 is checked in the one case that shows ExtraInfo1.
    if (std::string(c.What) == "extra fields 1 and 3") {
      EXPECT_EQ(t.Obj().ExtraInfo1->DisplayLabel(), "Verkbeiðandi");
    }
  }
}

}  // namespace
}  // namespace zv::testing

// Project journals: the head and line layouts, a journal with lines written through the head and
// line classes, and the posted copies, which read the open tables' definitions but keep their own
// record files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tests/tables/pj/pj_fixture.h"

namespace zv::testing {
namespace {

// Checks the journal tables from the record layout up to the head and line classes. The layout
// test compares field counts, record lengths and offsets with fixed numbers. The other tests
// mostly run the same steps for the open and the posted classes, holding either through a pointer
// to the open class, and tell them apart by employee: 7 in the open journal, 12 in the posted one.
// WriteJournal stores a journal through a matching head and line class, and Lines reads a line
// table back with a new object.
TEST(PjJournalLayouts, HeadAndLineRecords) {
  struct Case {
    const TzvTableLayout* Layout;
    size_t Fields;
    int Length;
    const char* Field;
    int Offset;
  };
  // The offsets count from 0. The end field at 327 in a head of 328 bytes, and at 551 in a line of
  // 552, is therefore a single byte that closes the record.
  const Case cases[] = {
      // The head's own header: HeadType at 30, then its 10-byte filler, stamps from 44.
      {&kPjJournalHeadLayout, 42, 328, "HeadType", 30},
      {&kPjJournalHeadLayout, 42, 328, "FixedFiller", 34},
      {&kPjJournalHeadLayout, 42, 328, "RecordCreator", 44},
      {&kPjJournalHeadLayout, 42, 328, "JournalCode", 102},
      {&kPjJournalHeadLayout, 42, 328, "JournalDateTo", 254},
      {&kPjJournalHeadLayout, 42, 328, "DoNotUseEndField", 327},
      {&kPjPostedJournalHeadLayout, 42, 328, "LineIdentifier", 298},
      // The line header: HeadId, SequenceNumber, LineType, the sum-line range and the filler.
      {&kPjJournalLineLayout, 62, 552, "SequenceNumber", 4},
      {&kPjJournalLineLayout, 62, 552, "FixedFiller", 17},
      {&kPjJournalLineLayout, 62, 552, "JournalLineType", 102},
      {&kPjJournalLineLayout, 62, 552, "QuantityDayTime", 245},
      {&kPjJournalLineLayout, 62, 552, "DoNotUseEndField", 551},
      {&kPjPostedJournalLineLayout, 62, 552, "LineIdentifier", 411},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Layout->Fields.size(), c.Fields) << c.Layout->PhysicalName;
    EXPECT_EQ(LayoutRecordLength(*c.Layout), c.Length) << c.Layout->PhysicalName;
    // A field added or resized moves every field after it, so offsets near the start, middle and
    // end show roughly where a layout has shifted.
    EXPECT_EQ(LayoutFieldOffset(*c.Layout, LayoutFieldIndex(*c.Layout, c.Field)), c.Offset)
        << c.Layout->PhysicalName << " " << c.Field;
  }
}

class PjJournal : public PjTablesTest {
protected:
  // A journal of the head class with lines of the line class: returns the head's record id.
  template <class Head, class Line>
  int32_t WriteJournal(const std::string& employee, const std::vector<double>& hours) {
    // Head and Line must be of the same kind, both open or both posted, as the two calls in each
    // test pair them.
    Head head(db_.get());
    head.Open();
    Line line(db_.get());
    line.Open();
    head.Insert();
    head.Obj().EmployeeNumber->SetAsString(employee);
    head.Obj().Description->SetAsString("Tímar " + employee);
    // The head is saved before it is linked, so each line posted below has a record to belong to
    // and to be counted in.
    head.Post();
    head.ActiveDetail(&line);
    for (double h : hours) {
      line.Insert();
      line.Obj().JobNumber->SetAsString("V-100");
      line.Obj().QuantityDayTime->SetAsFloat(h);
      line.Post();
    }
    int32_t id = head.Obj().RecordId->AsInteger();
    // Unlinked while both objects exist: `line` is declared after `head` and is destroyed first.
    head.ActiveDetail(nullptr);
    return id;
  }
  // (head id, sequence number, hours) of every line of a line table as a fresh object reads it.
  template <class Line>
  std::vector<std::string> Lines() {
    Line line(db_.get());
    line.Open();
    // Read without a head, so the lines of every journal in the file come back.
    line.IsStandalone = true;
    std::vector<std::string> rows;
    for (line.First(); !line.Eof(); line.Next())
      rows.push_back(std::to_string(line.Obj().HeadId->AsInteger()) + "/" +
                     std::to_string(line.Obj().SequenceNumber->AsInteger()) + "/" +
                     line.Obj().QuantityDayTime->AsString());
    return rows;
  }
};

TEST_F(PjJournal, LinesBelongToTheirHeadInEachFile) {
  int32_t open = WriteJournal<_TTablePjJournalHead, _TTablePjJournalLine>("7", {8, 6});
  int32_t posted = WriteJournal<_TTablePjPostedJournalHead, _TTablePjPostedJournalLine>("12", {4});
  // Both journals get id 1, though one is written after the other: each file numbers its own
  // records.
  EXPECT_EQ(open, 1);
  EXPECT_EQ(posted, 1);

  std::vector<std::string> openLines = Lines<_TTablePjJournalLine>();
  std::vector<std::string> postedLines = Lines<_TTablePjPostedJournalLine>();
  ASSERT_EQ(openLines.size(), 2u);
  ASSERT_EQ(postedLines.size(), 1u);
  // The text before the first slash is the head id, so this checks that the line belongs to
  // journal 1.
  EXPECT_EQ(openLines[0].substr(0, 2), "1/");
  EXPECT_NE(openLines[0], openLines[1]);
  EXPECT_EQ(postedLines[0].substr(0, 2), "1/");

  struct Case {
    bool Posted;
    const char* Employee;  // right-justified in its 12 characters
    int LineCounter;
  };
  for (const Case& c : {Case{false, "           7", 2}, Case{true, "          12", 1}}) {
    // The posted class derives from the open one, so one pointer type serves both and the checks
    // below run through the same calls.
    std::unique_ptr<_TTablePjJournalHead> head =
        c.Posted ? std::make_unique<_TTablePjPostedJournalHead>(db_.get())
                 : std::make_unique<_TTablePjJournalHead>(db_.get());
    head->Open();
    // Id 1 exists in both files, so the employee and the line counter show which file was read: 7
    // with two lines, or 12 with one.
    ASSERT_TRUE(head->Findkey({Variant(1)})) << c.Posted;
    EXPECT_EQ(head->Obj().EmployeeNumber->AsString(), c.Employee);
    EXPECT_EQ(head->Obj().LineCounter->AsInteger(), c.LineCounter);
    EXPECT_TRUE(head->Obj().EmployeeNumber->StringRJust);
    EXPECT_EQ(head->IsPostedTable, c.Posted);
    // Both heads carry the open head's table id; both read the open head's definition.
    EXPECT_EQ(head->TableID(), 9729);
    // Neither file name contains the other, so finding one of them rules out the other.
    EXPECT_EQ(head->Filename().find(c.Posted ? "PJPJHEAD.DAT" : "PJJHEAD.DAT") != std::string::npos, true)
        << head->Filename();
  }
}

TEST_F(PjJournal, LineFindsItsHeadOfTheMatchingKind) {
  WriteJournal<_TTablePjJournalHead, _TTablePjJournalLine>("7", {8});
  WriteJournal<_TTablePjPostedJournalHead, _TTablePjPostedJournalLine>("12", {4});
  struct Case {
    bool Posted;
    int32_t TableId;
    const char* Employee;
  };
  // The line tables have an id each, unlike the heads, which share one.
  for (const Case& c : {Case{false, 9730, "           7"}, Case{true, 9735, "          12"}}) {
    std::unique_ptr<_TTablePjJournalLine> line =
        c.Posted ? std::make_unique<_TTablePjPostedJournalLine>(db_.get())
                 : std::make_unique<_TTablePjJournalLine>(db_.get());
    line->Open();
    EXPECT_EQ(line->TableID(), c.TableId);
    // The line supplies a head table of its own kind, with no link made beforehand. Journal 1 is
    // in both files, so the employee found below proves that it is the right one.
    _TTablePjJournalHead* head = line->GetMasterTable();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->IsPostedTable, c.Posted);
    ASSERT_TRUE(head->Findkey({Variant(1)}));
    EXPECT_EQ(head->Obj().EmployeeNumber->AsString(), c.Employee);
    line->First();
    // Stops here on an empty table, before a field is read from a record that is not there.
    ASSERT_FALSE(line->Eof());
    EXPECT_EQ(line->Obj().HeadId->AsInteger(), 1);
  }
}

TEST_F(PjJournal, LineFieldsFollowTheWayWorkIsEntered) {
  struct Case {
    int32_t EntryTimeType;  // control number 34: clock times when not 0
    int32_t ToolsFee;       // control number 138
    int32_t Phases;         // control number 19
    std::vector<const char*> Shown;
    std::vector<const char*> Hidden;
  };
  // The first case has the three settings off and the second has them on. With clock times on, the
  // time fields appear and the overtime quantity is hidden.
  const Case cases[] = {
      {0, 0, 0, {"QuantityDayTime", "QuantityOverTime"},
       {"FromTime", "ToTime", "SubtractTime", "ToolsFeeType", "ToolsFeeQuantity", "PhaseId", "JobRequestId"}},
      {1, 1, 1, {"FromTime", "ToTime", "SubtractTime", "ToolsFeeType", "ToolsFeeQuantity", "PhaseId"},
       {"QuantityOverTime", "TaskId"}},
  };
  for (const Case& c : cases) {
    // Set before the line object is created and opened, so that it is built under these settings.
    // Each case sets all three, so nothing is carried over from the one before.
    db_->SetGeCtrlNumber(34, c.EntryTimeType);
    db_->SetGeCtrlNumber(138, c.ToolsFee);
    db_->SetGeCtrlNumber(19, c.Phases);
    // The posted lines must show and hide the same fields as the open ones.
    for (bool posted : {false, true}) {
      std::unique_ptr<_TTablePjJournalLine> line =
          posted ? std::make_unique<_TTablePjPostedJournalLine>(db_.get())
                 : std::make_unique<_TTablePjJournalLine>(db_.get());
      line->Open();
      for (const char* f : c.Shown)
        EXPECT_TRUE(line->FieldByNameZv(f)->VisibleSystemState()) << c.EntryTimeType << posted << " " << f;
      for (const char* f : c.Hidden)
        EXPECT_FALSE(line->FieldByNameZv(f)->VisibleSystemState()) << c.EntryTimeType << posted << " " << f;
    }
  }
}

}  // namespace
}  // namespace zv::testing

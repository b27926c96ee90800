// The built program's -Modified repair on the project tables: jobs, open and posted journal heads
// and lines made on an installation of the installation maker, some with the modification stamp
// of an older version (empty).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tests/tool/action_fixture.h"

namespace zv::test {
namespace {

class ModifiedProjects : public ActionFixture {
protected:
  template <class Head, class Line>
  void AddJournal(TzvDefaultDatabase& db, int lines) {
    Head head(&db);
    head.Open();
    Line line(&db);
    line.Open();
    head.Insert();
    head.Obj().EmployeeNumber->SetAsString("7");
    head.Obj().Description->SetAsString("Tímar");
    head.Post();
    head.ActiveDetail(&line);
    for (int i = 0; i < lines; ++i) {
      line.Insert();
      line.Obj().Text->SetAsString("lína " + std::to_string(i));
      line.Post();
    }
    head.ActiveDetail(nullptr);
  }
  // The record positions of a company record file, in the order the records were written.
  std::vector<int32_t> Positions(const char* stem) {
    std::vector<int32_t> positions;
    sqlite3* db = nullptr;
    const std::string file = dir_ + "DATA/COMPANY/VH/" + stem + ".DAT";
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT position FROM records ORDER BY position", -1, &s, nullptr),
              SQLITE_OK);
    while (sqlite3_step(s) == SQLITE_ROW) positions.push_back(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return positions;
  }
  // Empties the modification stamp of the n-th record written (from 1), as older versions left it.
  void ClearModified(const char* stem, const TzvTableLayout& layout, int32_t nth) {
    const std::string file = dir_ + "DATA/COMPANY/VH/" + stem + ".DAT";
    std::vector<int32_t> positions = Positions(stem);
    ASSERT_LE(static_cast<size_t>(nth), positions.size()) << stem;
    const int32_t position = positions[static_cast<size_t>(nth - 1)];
    for (const char* field : {"RecordModified", "RecordModifier"}) {
      int index = LayoutFieldIndex(layout, field);
      ZeroRecordBytes(file, position, LayoutFieldOffset(layout, index), layout.Fields[index].Size);
    }
  }
};

TEST_F(ModifiedProjects, StampsEmptyModificationsFromTheCreation) {
  Install("modified_pj", {{"VH", "Vélsmiðja Hafnar hf."}});
  {
    auto db = Open("VH");
    _TTablePJJob jobs(db.get());
    jobs.Open();
    for (const char* n : {"V-1", "V-2", "V-3"}) {
      jobs.Insert();
      jobs.Obj().Number->SetAsString(n);
      jobs.Post();
    }
    AddJournal<_TTablePjJournalHead, _TTablePjJournalLine>(*db, 2);
    AddJournal<_TTablePjPostedJournalHead, _TTablePjPostedJournalLine>(*db, 3);
  }
  struct Clear {
    const char* Stem;
    const TzvTableLayout* Layout;
    std::vector<int32_t> Positions;
  };
  const Clear clears[] = {{"PJJOB", &kPJJobLayout, {2, 3}},
                          {"PJJHEAD", &kPjJournalHeadLayout, {1}},
                          {"PJPJHEAD", &kPjPostedJournalHeadLayout, {}},
                          {"PJJLINE", &kPjJournalLineLayout, {1, 2}},
                          {"PJPJLINE", &kPjPostedJournalLineLayout, {2}}};
  for (const Clear& c : clears)
    for (int32_t p : c.Positions) ClearModified(c.Stem, *c.Layout, p);

  // A table with nothing to fix prints nothing; -Table without -To asks for no export.
  EXPECT_EQ(Run({"-Modified", "-Company", "VH", "-Table", "PJJOB,PJJHEAD,PJPJHEAD,pjjline,PJPJLINE.DAT"}),
            (std::vector<std::string>{"Table PJJOB.DAT: 2 changed records",
                                      "Table PJJHEAD.DAT: 1 changed records",
                                      "Table PJJLINE.DAT: 2 changed records",
                                      "Table PJPJLINE.DAT: 1 changed records",
                                      "VH - Modification stamps set : 6 records in 5 tables"}));

  // Every record now carries a modification stamp; the repaired ones took their creation's.
  auto db = Open("VH");
  _TTablePJJob jobs(db.get());
  _TTablePjJournalHead heads(db.get());
  _TTablePjPostedJournalHead postedHeads(db.get());
  _TTablePjJournalLine lines(db.get());
  _TTablePjPostedJournalLine postedLines(db.get());
  lines.IsStandalone = postedLines.IsStandalone = true;
  struct Check {
    TzvTable* Table;
    int Records;
  };
  for (const Check& c : {Check{&jobs, 3}, Check{&heads, 1}, Check{&postedHeads, 1}, Check{&lines, 2},
                         Check{&postedLines, 3}}) {
    TzvTable& t = *c.Table;
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next(), ++n) {
      EXPECT_NE(t.FieldByNameZv("RecordModified")->AsDateTime(), 0.0) << t.TableName();
      EXPECT_EQ(t.FieldByNameZv("RecordModifier")->AsString(), "jon") << t.TableName();
      EXPECT_LE(t.FieldByNameZv("RecordCreated")->AsDateTime(),
                t.FieldByNameZv("RecordModified")->AsDateTime())
          << t.TableName();
    }
    EXPECT_EQ(n, c.Records) << t.TableName();
  }
}

}  // namespace
}  // namespace zv::test

// TzvTable over real record files: open and close, walking, keys, ranges, writing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>

#include "engine/db_error.h"
#include "engine/dictionary_tables.h"
#include "engine/table_def.h"
#include "engine/table_registry.h"
#include "tests/engine/zv_table_fixture.h"

namespace zv::testing {
namespace {

using V = std::vector<Variant>;

TEST_F(TableTest, OpensFromTheDefinitionAndReadsNoRecord) {
  TzvTable& t = OpenTable();
  EXPECT_TRUE(t.Active());
  EXPECT_EQ(t.zvFieldCount(), 4);
  EXPECT_EQ(t.RecFixedSize(), 40);
  EXPECT_EQ(t.DisplayName(), "Línur");
  EXPECT_EQ(t.IndexCount(), 3);
  EXPECT_EQ(t.IndexFieldNames(), "RecordId");
  EXPECT_TRUE(t.HasACS());
  EXPECT_EQ(F(t, "RecordId").DataType(), ftAutoInc);
  // Record image + calculated area (TableIdField, Bookmark and, as the first field is RecordId,
  // the lookup field LineNextSeqNumber_: flag and value each) + 7.
  EXPECT_EQ(t.DatasetRecordBufferSize(), 40 + 15 + 7);
  EXPECT_EQ(t.RecordCount(), 0);
  t.Close();
  EXPECT_FALSE(t.Active());
}

TEST_F(TableTest, OpenErrorsCarryTheirNumbers) {
  struct Case {
    const char* name;
    std::function<void(TzvTable&)> setup;
    int32_t number;
  };
  std::vector<Case> cases = {
      {"no table name", [](TzvTable& t) { t.SetTableName(""); }, dberr::NoTableName},
      {"missing file", [](TzvTable& t) { t.SetTableName("NOFILE.DAT"); }, 12},
      {"missing definition", [](TzvTable& t) { t.SetTableDefFileName("NODEF"); }, dberr::TableDef},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TzvTable& t = NewTable();
    c.setup(t);
    try {
      t.Open();
      ADD_FAILURE() << "opened";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, c.number);
      EXPECT_NE(e.RawText().find("Open error in table: "), std::string::npos) << e.RawText();
    }
    EXPECT_FALSE(t.Active());
  }
  // A failed open closed the file again: another table can open it exclusively.
  TzvTable& x = NewTable();
  x.SetOpenMode(omEXCLUSIVE);
  EXPECT_NO_THROW(x.Open());
}

TEST_F(TableTest, DirectoryRules) {
  TzvTable& t = NewTable();
  t.SetDirectory("/tmp/x");
  EXPECT_EQ(t.GetDirectory(), "/tmp/x\\");
  t.SetDirectory("C:");
  EXPECT_EQ(t.GetDirectory(), "C:");
  t.SetDirectory("");
  t.SetDatapath("COMPANY");
  t.UseCompany = true;
  try {
    t.GetDirectory();
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::NoCompany);
  }
  db_.SetDontThrowErrorIfNoCompany(true);
  EXPECT_EQ(t.GetDirectory(), db_.Directory() + "COMPANY\\");

  TzvTable& open = OpenTable();
  try {
    open.SetDirectory("/elsewhere");
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::DBDir);
  }
  EXPECT_EQ(open.GetDirectory(), dir_.string() + "\\");
}

TEST_F(TableTest, InsertThenWalkForwardsAndBackwards) {
  TzvTable& t = OpenTable();
  for (int id : {3, 1, 2}) AddLine(t, id, 10, "n" + std::to_string(id), id * 1.5);
  EXPECT_EQ(t.RecordCount(), 3);
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{1, 2, 3}));
  t.Last();
  EXPECT_EQ(IdsToStart(t), (std::vector<int>{3, 2, 1}));
  // Prior after First on a forward buffer, and Next again.
  t.First();
  t.Next();
  t.Prior();
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 1);
  EXPECT_TRUE(t.Bof() || F(t, "RecordId").AsInteger() == 1);
}

TEST_F(TableTest, EmptyTableFirstGivesEof) {
  TzvTable& t = OpenTable();
  t.First();
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(t.Bof());
  t.Next();
  EXPECT_TRUE(t.Eof());
}

// Commits to a record file, watched past the record manager: SQLite's data version of a connection
// of its own moves whenever another connection commits to the file. (The file's description row
// counts only the commits that change its count of records.)
class CommitWatch {
 public:
  explicit CommitWatch(const std::filesystem::path& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
  }
  ~CommitWatch() { sqlite3_close(db_); }
  CommitWatch(const CommitWatch&) = delete;
  CommitWatch& operator=(const CommitWatch&) = delete;
  int64_t Version() const {
    sqlite3_stmt* s = nullptr;
    int64_t v = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(TableTest, EditPostsAndUnchangedEditWritesNothing) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "Anna", 1);
  const CommitWatch watch(dir_ / "ZVLINES.DAT");
  const int64_t inserted = watch.Version();
  ASSERT_GE(inserted, 0);
  t.First();
  t.Edit();
  F(t, "Name").SetAsString("Björn");
  t.Post();
  TzvTable& other = OpenTable();
  other.First();
  EXPECT_EQ(F(other, "Name").AsString(), "Björn");
  const int64_t edited = watch.Version();
  EXPECT_NE(edited, inserted);

  // An edit that changes no byte of the record posts without a write to the file.
  t.Edit();
  t.Post();
  EXPECT_EQ(t.State(), dsBrowse);
  EXPECT_EQ(watch.Version(), edited);
  // Nor does one that sets a field to the value it has.
  t.Edit();
  F(t, "Name").SetAsString("Björn");
  t.Post();
  EXPECT_EQ(watch.Version(), edited);
}

TEST_F(TableTest, DuplicateKeyInsertRaisesWithTablePrefixAndCancels) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "a", 1);
  try {
    AddLine(t, 1, 11, "b", 2);
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 5);
    EXPECT_EQ(e.RawText().rfind("[ZVLINES.DAT] ", 0), 0u) << e.RawText();
    EXPECT_NE(e.Message.find(" \"1\" er þegar til í Línur."), std::string::npos) << e.Message;
  }
  EXPECT_EQ(t.State(), dsBrowse);
  EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(TableTest, DeleteThenNextAndCounts) {
  TzvTable& t = OpenTable();
  for (int id = 1; id <= 4; ++id) AddLine(t, id, 10, "x", id);
  EXPECT_EQ(t.RecordCount(), 4);
  int delta = 0;
  t.OnRecordChange = [&](TzvTable&, int32_t d) { delta += d; };
  t.First();
  t.Next();  // on 2
  t.Delete();
  EXPECT_EQ(delta, -1);
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 3);
  t.Next();
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 4);
  // Deleting every record from the first on.
  t.First();
  while (!t.Eof()) t.Delete();
  EXPECT_EQ(t.GetRealRecordCount(), 0);
}

TEST_F(TableTest, FindkeyFindNearestAndLocate) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "Örn", 1);
  AddLine(t, 2, 10, "Anna", 2);
  AddLine(t, 3, 20, "Ásta", 3);
  AddLine(t, 5, 20, "Bára", 5);
  EXPECT_TRUE(t.Findkey(V{3}));
  EXPECT_EQ(F(t, "Name").AsString(), "Ásta");
  EXPECT_FALSE(t.Findkey(V{4}));
  try {
    t.Findkey(V{1, 2});
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::RangeError);
  }
  t.FindNearest(V{4}, true);
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 5);
  t.FindNearest(V{4}, false);
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 3);

  // Names in Icelandic order on key 2; Locate finds through key 1 (HeadId;Name) too.
  t.SetIndexNumber(2);
  t.First();
  std::vector<std::string> names;
  for (; !t.Eof(); t.Next()) names.push_back(F(t, "Name").AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"Anna", "Ásta", "Bára", "Örn"}));
  t.SetIndexNumber(0);
  EXPECT_TRUE(t.Locate("HeadId;Name", V{20, "Bára"}));
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 5);
  EXPECT_EQ(t.IndexNumber(), 0);
  EXPECT_FALSE(t.Locate("Amount", V{2.0}));
  // A partial key: the missing segments take their lowest values.
  t.SetIndexNumber(1);
  EXPECT_FALSE(t.Findkey(V{20}));
  t.FindNearest(V{20}, true);
  EXPECT_EQ(F(t, "Name").AsString(), "Ásta");
  t.FindNearest(V{20}, false);
  EXPECT_EQ(F(t, "Name").AsString(), "Bára");
  t.SetIndexNumber(0);
  EXPECT_EQ(t.IndexForFields("HeadId", false), 1);
  EXPECT_EQ(t.IndexForFields("HeadId", true), -1);
}

// A look-up shows the record it finds, or a record of nothing (every field empty, nothing left of
// an earlier record in the read buffer's image) when it misses, whatever the table read before:
// walks that fill the read buffer with one record or many, a hit or a miss on another key or
// another value, on a key of one or two segments; and a walk after a miss reads every record.
TEST_F(TableTest, LookupsShowTheRecordFoundOrNothingWhateverWasReadBefore) {
  struct Step {
    const char* what;  // "walk", "ranged walk" (many records in the buffer at once) or "find"
    int key;
    V values;
    int expectId;  // the record found; 0: a miss
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"a miss then a hit", {{"find", 0, V{4}, 0}, {"find", 0, V{3}, 3}}},
      {"a hit then a miss", {{"find", 0, V{3}, 3}, {"find", 0, V{4}, 0}}},
      {"the key changed between two hits", {{"find", 0, V{1}, 1}, {"find", 0, V{5}, 5}, {"find", 0, V{1}, 1}}},
      {"the same miss twice, then a hit", {{"find", 0, V{9}, 0}, {"find", 0, V{9}, 0}, {"find", 0, V{2}, 2}}},
      {"a walk, then a miss", {{"walk", 0, {}, 0}, {"find", 0, V{4}, 0}}},
      {"a ranged walk, then a miss and a hit",
       {{"ranged walk", 1, {}, 0}, {"find", 0, V{7}, 0}, {"find", 0, V{5}, 5}}},
      {"two segments: a hit, a miss on the second one, a hit",
       {{"find", 1, V{20, "Bára"}, 5}, {"find", 1, V{20, "Anna"}, 0}, {"find", 1, V{10, "Anna"}, 2}}},
      {"two segments after a ranged walk: a miss, a hit on the other key",
       {{"ranged walk", 1, {}, 0}, {"find", 1, V{30, "Örn"}, 0}, {"find", 0, V{1}, 1}}},
  };
  struct Line {
    int head;
    const char* name;
  };
  const std::map<int, Line> lines = {{1, {10, "Örn"}}, {2, {10, "Anna"}}, {3, {20, "Ásta"}}, {5, {20, "Bára"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TzvTable& t = OpenTable();
    if (t.RecordCount() == 0)
      for (const auto& [id, line] : lines) AddLine(t, id, line.head, line.name, id * 1.5);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE(::testing::Message() << "step " << i << ": " << step.what);
      t.SetIndexNumber(step.key);
      if (std::string(step.what) == "walk") {
        t.First();
        EXPECT_EQ(IdsToEnd(t).size(), lines.size());
        continue;
      }
      if (std::string(step.what) == "ranged walk") {
        t.SetRange(V{10}, V{20});
        t.First();
        EXPECT_EQ(IdsToEnd(t).size(), lines.size());
        t.CancelRange();
        continue;
      }
      EXPECT_EQ(t.Findkey(step.values), step.expectId != 0);
      if (step.expectId == 0) {
        EXPECT_EQ(F(t, "RecordId").AsInteger(), 0);
        EXPECT_EQ(F(t, "HeadId").AsInteger(), 0);
        EXPECT_EQ(F(t, "Name").AsString(), "");
        EXPECT_EQ(F(t, "Amount").AsFloat(), 0);
        const uint8_t* image = t.ReadBuffer();
        EXPECT_TRUE(std::all_of(image, image + t.RecFixedSize(), [](uint8_t b) { return b == 0; }));
      } else {
        const Line& line = lines.at(step.expectId);
        EXPECT_EQ(F(t, "RecordId").AsInteger(), step.expectId);
        EXPECT_EQ(F(t, "HeadId").AsInteger(), line.head);
        EXPECT_EQ(F(t, "Name").AsString(), line.name);
        EXPECT_EQ(F(t, "Amount").AsFloat(), step.expectId * 1.5);
      }
    }
    t.SetIndexNumber(1);
    t.SetRange(V{10}, V{20});
    t.First();
    EXPECT_EQ(IdsToEnd(t), (std::vector<int>{2, 1, 3, 5}));
    t.CancelRange();
    t.First();
    EXPECT_EQ(IdsToEnd(t), (std::vector<int>{2, 1, 3, 5}));
    t.Close();
  }
}

TEST_F(TableTest, RangesOnHeadId) {
  TzvTable& t = OpenTable();
  int id = 0;
  for (int head : {10, 20, 20, 20, 30})
  {
    ++id;
    AddLine(t, id, head, "n" + std::to_string(id), 0);
  }
  t.SetIndexNumber(1);
  t.SetRange(V{20}, V{20});
  EXPECT_TRUE(t.RangeALike());
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{2, 3, 4}));
  t.Last();
  EXPECT_EQ(IdsToStart(t), (std::vector<int>{4, 3, 2}));
  EXPECT_EQ(t.GetRealRecordCount(), 3);
  // An empty range.
  t.SetRange(V{25}, V{25});
  t.First();
  EXPECT_TRUE(t.Eof());
  // Findkey cancels the range.
  t.SetIndexNumber(0);
  t.SetRange(V{1}, V{2});
  EXPECT_TRUE(t.Findkey(V{5}));
  EXPECT_FALSE(t.RangeStartActive());
  // Too many values.
  try {
    t.SetRange(V{1, 2}, V{});
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::RangeError);
  }
}

TEST_F(TableTest, KeyAlignment) {
  TzvTable& t = OpenTable();
  t.SetIndexNumber(1);
  struct Case {
    V start, end;
    bool alike;
  };
  for (const Case& c : std::vector<Case>{{V{10, "a"}, V{10, "e"}, true},
                                         {V{10}, V{12}, true},
                                         {V{10, "a"}, V{11, "e"}, false},
                                         {V{10}, V{}, false}}) {
    t.SetRange(c.start, c.end);
    EXPECT_EQ(t.RangeALike(), c.alike);
  }
}

// A range whose start and end differ before the last segment is not a stretch of the index: each
// segment lies between its own start and end value, as the conditions of the extended get hold them.
// (10, "f") and (11, "b") lie between (10, "c") and (11, "e") in key order but outside that box.
TEST_F(TableTest, ARangeOfSeveralSegmentsHoldsEachSegmentBetweenItsOwnBounds) {
  TzvTable& t = OpenTable();
  int id = 0;
  for (const auto& [head, name] : std::vector<std::pair<int, const char*>>{
           {10, "a"}, {10, "d"}, {10, "f"}, {11, "b"}, {11, "d"}, {11, "g"}, {12, "d"}})
    AddLine(t, ++id, head, name, 0);
  t.SetIndexNumber(1);
  t.SetRange(V{10, "c"}, V{11, "e"});
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{2, 5}));
  t.Last();
  EXPECT_EQ(IdsToStart(t), (std::vector<int>{5, 2}));
}

TEST_F(TableTest, SaveAndRestoreRangeKeepsTheCount) {
  TzvTable& t = OpenTable();
  int id = 0;
  for (int head : {10, 20, 20, 30}) AddLine(t, ++id, head, "n", 0);
  t.SetIndexNumber(1);
  t.SetRange(V{20}, V{20});
  t.First();
  t.SaveRange();
  t.CancelRange();
  t.First();
  EXPECT_EQ(IdsToEnd(t).size(), 4u);
  t.RestoreRange();
  EXPECT_EQ(t.GetRangeActiveCount(), 1);
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{2, 3}));
  // A delete loop after the restore stays inside the range.
  t.First();
  while (!t.Eof()) t.Delete();
  t.CancelRange();
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{1, 4}));
}

TEST_F(TableTest, BookmarksAndDeletedRecords) {
  TzvTable& t = OpenTable();
  for (int id = 1; id <= 3; ++id) AddLine(t, id, 10, "x", 0);
  t.First();
  t.Next();
  TBookmark b = t.GetBookmark();
  ASSERT_EQ(b.size(), 4u);
  t.Last();
  t.GotoBookmark(b);
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 2);
  EXPECT_EQ(t.CompareBookmarks(zvBookmarkToTBookmark({100}), zvBookmarkToTBookmark({40})), 60);

  TzvTable& other = OpenTable();
  ASSERT_TRUE(other.Findkey(V{2}));
  other.Delete();
  t.Last();
  EXPECT_FALSE(t.BookmarkValid(b));
  EXPECT_THROW(t.GotoBookmark(b), EzvInvalidBookmarkError);
}

TEST_F(TableTest, MasterDetail) {
  TzvTable& master = OpenTable();
  AddLine(master, 10, 0, "m10", 0);
  AddLine(master, 20, 0, "m20", 0);
  TzvTable& detail = OpenTable();
  AddLine(detail, 1, 10, "d", 0);
  AddLine(detail, 2, 20, "d", 0);
  AddLine(detail, 3, 20, "d", 0);
  detail.SetIndexNumber(1);
  master.EnableControls();
  TDataSource source(&master);
  detail.SetDataSource(&source);
  detail.SetMasterFields("RecordId");
  ASSERT_TRUE(master.Findkey(V{20}));
  detail.First();
  EXPECT_EQ(IdsToEnd(detail), (std::vector<int>{2, 3}));
  ASSERT_TRUE(master.Findkey(V{10}));
  EXPECT_EQ(F(detail, "RecordId").AsInteger(), 1);
  // A master linked back to its detail.
  TDataSource back(&detail);
  try {
    master.SetDataSource(&back);
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::CircularDataLink);
  }
  detail.SetDataSource(nullptr);
}

TEST_F(TableTest, AllFieldsOffSwitchesEveryDataFieldOffAndNeedsAnOpenTable) {
  TzvTable& t = OpenTable();
  auto activeCount = [&t] {
    int n = 0;
    for (int i = 0; i < t.zvFieldCount(); ++i) n += t.zvFieldList().Fields(i)->Active() ? 1 : 0;
    return n;
  };
  ASSERT_GT(t.zvFieldCount(), 2);
  t.SetAllFields(false);
  EXPECT_FALSE(t.AllFields());
  EXPECT_EQ(activeCount(), 0);
  F(t, "Name").SetActive(true);
  EXPECT_EQ(activeCount(), 1);
  t.SetAllFields(true);
  EXPECT_EQ(activeCount(), t.zvFieldCount());
  t.Close();
  try {
    t.SetAllFields(false);
    ADD_FAILURE() << "set on a closed table";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10009);
    EXPECT_NE(e.RawText().find("Allfields can not be set in inactive table"), std::string::npos) << e.RawText();
  }
}

TEST_F(TableTest, SupplementalIndexesAndFieldSubsets) {
  TzvTable& t = OpenTable();
  for (int id = 1; id <= 4; ++id) AddLine(t, id, 10, "x", 10.0 - id);
  int k = t.CreateIndex({"Amount"}, true, -1, true, true, false, true);
  EXPECT_EQ(k, 3);
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{4, 3, 2, 1}));
  // Only the active fields travel; the others read as zero.
  t.SetIndexNumber(0);
  t.SetAllFields(false);
  F(t, "RecordId").SetActive(true);
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{1, 2, 3, 4}));
  t.First();
  EXPECT_EQ(F(t, "Name").AsString(), "");
  // An index sharing the first segment keeps the range on it; a different first segment
  // cancels the range.
  t.SetAllFields(true);
  int byHead = t.CreateIndex({"HeadId"}, true, -1, true, true, false, false);
  t.SetIndexNumber(1);
  t.SetRange(V{10}, V{10});
  t.SetIndexNumber(byHead);
  EXPECT_TRUE(t.RangeStartActive());
  EXPECT_EQ(t.RangeStartList().Fields(0)->AsInteger(), 10);
  t.First();
  EXPECT_EQ(IdsToEnd(t).size(), 4u);
  t.SetIndexNumber(2);
  EXPECT_FALSE(t.RangeStartActive());
  t.Close();
  t.Open();
  EXPECT_EQ(t.IndexCount(), 3);
}

TEST_F(TableTest, OpensByTableIdWithFieldsDeclaredInCode) {
  CreateLayoutRecordFile(kTableDefLayout, (dir_ / "TABLEDEF.DAT").string(), db_, true);
  TzvTable& t = NewTable();
  t.SetTableName(IdTableConsToFileName(12128, ".DAT"));
  t.SetTableID(12128);
  t.SetTableDefFileName("#");
  t.OnCreateTableDefFile = [](TzvTable&, const std::string& path) {
    EXPECT_EQ(path, "");
    auto reader = std::make_unique<TTableTabFiler>("", false, 0, nullptr);
    for (const TTableTabFieldDef& d : LayoutFieldDefs(kTableDefLayout))
      reader->AddDef(std::make_unique<TTableTabFieldDef>(d));
    return reader;
  };
  t.Open();
  EXPECT_EQ(t.TableName(), "TABLEDEF.DAT");
  EXPECT_EQ(t.RecFixedSize(), LayoutRecordLength(kTableDefLayout));
  t.Insert();
  F(t, "TableId").SetAsInteger(7);
  F(t, "TableName").SetAsString("SEVEN");
  t.Post();
  t.First();
  EXPECT_EQ(F(t, "TableName").AsString(), "SEVEN");
  EXPECT_EQ(t.FieldByNameZv("TableIdField")->AsInteger(), 12128);
  EXPECT_EQ(t.FieldByNameZv("Bookmark")->AsInteger(), TBookmarkTozvBookmark(t.GetBookmark()));
}

// A definition (a dictionary row, a definition file) whose field does not lie whole in the record
// is refused at the open, naming the field: a negative offset too, which once passed, the field then
// read and written some 64 kB past the record's start.
TEST_F(TableTest, AFieldOutsideTheRecordIsRefusedAtTheOpen) {
  CreateLayoutRecordFile(kTableDefLayout, (dir_ / "TABLEDEF.DAT").string(), db_, true);
  struct Case {
    const char* what;
    int32_t offset, size;
  };
  const int32_t length = LayoutRecordLength(kTableDefLayout);
  for (const Case& c : {Case{"a negative offset", -4, 4}, Case{"a negative size", 4, -4},
                        Case{"past the end", length - 2, 4}}) {
    SCOPED_TRACE(c.what);
    TzvTable& t = NewTable();
    t.SetTableName(IdTableConsToFileName(12128, ".DAT"));
    t.SetTableID(12128);
    t.SetTableDefFileName("#");
    t.OnCreateTableDefFile = [&c](TzvTable&, const std::string&) {
      auto reader = std::make_unique<TTableTabFiler>("", false, 0, nullptr);
      for (const TTableTabFieldDef& d : LayoutFieldDefs(kTableDefLayout))
        reader->AddDef(std::make_unique<TTableTabFieldDef>(d));
      TTableTabFieldDef stray = LayoutFieldDefs(kTableDefLayout).back();
      stray.FieldName = "Stray";
      stray.RecOffset = c.offset;
      stray.FieldSize = c.size;
      reader->AddDef(std::make_unique<TTableTabFieldDef>(stray));
      return reader;
    };
    try {
      t.Open();
      ADD_FAILURE() << "opened";
    } catch (const EzvDatabaseError& e) {
      EXPECT_NE(e.RawText().find("Field Stray lies outside the record"), std::string::npos) << e.RawText();
    }
  }
}

TEST_F(TableTest, SequenceValueWhereNoRecordIsFound) {
  TzvTable& t = OpenTable();
  AddLine(t, 7, 10, "x", 0);
  AddLine(t, 9, 10, "x", 0);
  int k = t.CreateIndex({"HeadId", "RecordId"}, true, -1, true, false, false, true);
  t.SetSeqNumberIndexNumer(k);
  EXPECT_FALSE(t.Findkey(V{10, 8}));
  EXPECT_EQ(t.CurrSeqValue(), 7);
  EXPECT_FALSE(t.Findkey(V{5, 1}));
  EXPECT_EQ(t.CurrSeqValue(), 0);
}

TEST_F(TableTest, RefreshLeavesARecordThatLeftTheRange) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "x", 0);
  AddLine(t, 2, 20, "x", 0);
  AddLine(t, 3, 20, "x", 0);
  t.SetIndexNumber(1);
  t.SetRange(V{20}, V{20});
  t.First();
  ASSERT_EQ(F(t, "RecordId").AsInteger(), 2);
  TzvTable& other = OpenTable();
  ASSERT_TRUE(other.Findkey(V{2}));
  other.Edit();
  F(other, "HeadId").SetAsInteger(30);
  other.Post();
  t.Refresh();
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 3);
  // Without a range: a record deleted by another table gives way to the next one.
  t.CancelRange();
  t.SetIndexNumber(0);
  t.First();
  ASSERT_TRUE(other.Findkey(V{1}));
  other.Delete();
  t.Refresh();
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 2);
}

TEST_F(TableTest, RecordNumbersAndEstimates) {
  TzvTable& t = OpenTable();
  for (int id = 1; id <= 10; ++id) AddLine(t, id, id, "x", 0);
  t.First();
  t.Next();
  EXPECT_EQ(t.RecNo(), 5);  // few records: half the count
  t.SetRecNo(8);            // ignored below 20
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 2);
  t.SetIndexNumber(1);
  t.SetRange(V{3}, V{6});
  EXPECT_EQ(t.RecordCount(), 4);
  int estimate = t.EstimatedRecordCount();
  EXPECT_GE(estimate, 0);
  EXPECT_LE(estimate, 10);
}

TEST_F(TableTest, EventsInTheFrameworksOrder) {
  TzvTable& t = NewTable();
  std::vector<std::string> log;
  auto on = [&log](const char* name) { return [&log, name](TDataSet&) { log.push_back(name); }; };
  t.BeforeOpen = on("BeforeOpen");
  t.AfterOpen = on("AfterOpen");
  t.BeforeClose = on("BeforeClose");
  t.AfterClose = on("AfterClose");
  t.BeforeInsert = on("BeforeInsert");
  t.AfterInsert = on("AfterInsert");
  t.OnNewRecord = on("OnNewRecord");
  t.BeforeEdit = on("BeforeEdit");
  t.AfterEdit = on("AfterEdit");
  t.BeforePost = on("BeforePost");
  t.AfterPost = on("AfterPost");
  t.BeforeCancel = on("BeforeCancel");
  t.AfterCancel = on("AfterCancel");
  t.BeforeDelete = on("BeforeDelete");
  t.AfterDelete = on("AfterDelete");
  t.BeforeScroll = on("BeforeScroll");
  t.AfterScroll = on("AfterScroll");
  struct Step {
    const char* name;
    std::function<void()> run;
    std::vector<std::string> events;
  };
  std::vector<Step> steps = {
      {"open", [&] { t.Open(); }, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
      {"insert",
       [&] {
         t.Insert();
         F(t, "RecordId").SetAsInteger(1);
       },
       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
      {"post", [&] { t.Post(); }, {"BeforePost", "AfterPost", "AfterScroll"}},
      {"edit", [&] { t.Edit(); }, {"BeforeEdit", "AfterEdit"}},
      {"cancel edit", [&] { t.Cancel(); }, {"BeforeCancel", "AfterCancel"}},
      {"append and cancel",
       [&] {
         t.Append();
         log.clear();
         t.Cancel();
       },
       {"BeforeCancel", "BeforeScroll", "AfterCancel", "AfterScroll"}},
      {"delete", [&] { t.Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
      {"close", [&] { t.Close(); }, {"BeforeClose", "AfterClose"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    log.clear();
    s.run();
    EXPECT_EQ(log, s.events);
  }
}

TEST_F(TableTest, ControlsSeeDataEventsOnlyWhenEnabled) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "x", 0);
  struct Counter : TDataLink {
    int changes = 0;
    void RecordChanged(TField*) override { ++changes; }
  } link;
  TDataSource source(&t);
  link.SetDataSource(&source);
  EXPECT_TRUE(t.ControlsDisabled());  // a new table starts with its controls disabled
  t.First();
  EXPECT_EQ(link.changes, 0);
  t.EnableControls();
  int after = link.changes;
  t.First();
  EXPECT_GT(link.changes, after);
  t.DisableControls();
  after = link.changes;
  t.First();
  EXPECT_EQ(link.changes, after);
  t.EnableControls();
}


// Ranges given by a text of leading values, by start values alone, read out as a list, and at the
// ends of a 32-bit key segment; which other indexes could take the range over.
TEST_F(TableTest, KeyRangeTextsStartOnlyRangesAndThe32BitEnds) {
  TzvTable& t = OpenTable();
  int id = 0;
  for (const auto& [head, name] : std::vector<std::pair<int32_t, const char*>>{
           {10, "a"}, {20, "b"}, {20, "d"}, {20, "f"}, {30, "a"}, {INT32_MIN, "m"}, {INT32_MAX, "x"}})
    AddLine(t, ++id, head, name, 0);
  t.SetIndexNumber(1);

  // "20" and the value "c": inside head 20, the nearest record at or after name "c".
  t.SetKeyRangeValue("20", "c");
  EXPECT_EQ(t.GetRangeActiveCount(), 1);
  EXPECT_TRUE(t.RangeALike());
  t.GotoNearest(true);
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{3, 4}));
  // A numeric segment given "12,20" takes its last part.
  t.SetKeyRangeValue("12,20", "a");
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{2, 3, 4}));
  try {
    t.SetKeyRangeValue("20;b;c", "");
    ADD_FAILURE() << "three items on two segments";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::RangeError);
    EXPECT_NE(e.RawText().find("[SetKeyRangeValue] Out of range"), std::string::npos) << e.RawText();
  }

  // A start alone bounds the read from below only.
  t.SetRange(V{20}, V{});
  EXPECT_TRUE(t.RangeStartActive());
  EXPECT_FALSE(t.RangeEndActive());
  EXPECT_EQ(t.GetRangeActiveCount(), 1);
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{2, 3, 4, 5, 7}));
  EXPECT_TRUE(t.IndexNumberHasValidRange(1));
  for (int other : {0, 2, 3, -1}) EXPECT_FALSE(t.IndexNumberHasValidRange(other)) << other;

  // The ends of the segment, and a value past 32 bits that must not wrap onto a head.
  t.SetRange(V{INT32_MIN}, V{INT32_MIN});
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{6}));
  t.SetRange(V{INT32_MAX}, V{INT32_MAX});
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{7}));
  t.SetRange(V{(int64_t{1} << 32) + 20}, V{(int64_t{1} << 32) + 20});
  t.First();
  EXPECT_TRUE(t.Eof());

  // The names of a range, repeats included; the range goes afterwards.
  EXPECT_EQ(t.RangeValues(1, V{20}, "Name"), (std::vector<std::string>{"b", "d", "f"}));
  EXPECT_FALSE(t.RangeStartActive());
}

}  // namespace
}  // namespace zv::testing

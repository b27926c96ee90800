// The built program's modification-stamp repair and table timing on the sales document tables.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "recman/file_spec.h"
#include "recman/key_encoding.h"
#include "tables/so/so_copies.h"
#include "tests/tool/action_fixture.h"

namespace zv::test {
namespace {

class SalesActions : public ActionFixture {
protected:
  // Writes a head of the class with `lines` lines to company VH.
  template <class THead, class TLine>
  void AddDocument(int lines) {
    auto db = Open("VH");
    THead head(db.get());
    TLine line(db.get());
    head.Open();
    line.Open();
    head.ActiveDetail(&line);
    head.Insert();
    head.Obj().Customer->SetAsString("100");
    head.Post();
    for (int i = 0; i < lines; ++i) {
      line.Insert();
      line.Obj().ItemCode->SetAsString("V" + std::to_string(i));
      line.Post();
    }
  }
  std::string File(const char* stem) { return dir_ + "DATA/COMPANY/VH/" + stem + ".DAT"; }
  // Empties the modification stamps of the records at the given places in file order (0 first),
  // as older versions left them, and moves their entries of the file's key on RecordModified (key
  // `key`) with them, as the record manager would have filed them.
  void ClearModified(const TzvTableLayout& layout, int key, std::initializer_list<int> places) {
    const int modifier = LayoutFieldOffset(layout, LayoutFieldIndex(layout, "RecordModifier"));
    const int modified = LayoutFieldOffset(layout, LayoutFieldIndex(layout, "RecordModified"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File(layout.PhysicalName).c_str(), &db), SQLITE_OK);
    for (int place : places) {
      sqlite3_stmt* st = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT position, data FROM records ORDER BY position LIMIT 1 OFFSET ?1",
                                   -1, &st, nullptr),
                SQLITE_OK);
      sqlite3_bind_int(st, 1, place);
      ASSERT_EQ(sqlite3_step(st), SQLITE_ROW) << layout.PhysicalName << " " << place;
      const int32_t position = sqlite3_column_int(st, 0);
      std::string data(static_cast<const char*>(sqlite3_column_blob(st, 1)),
                       static_cast<size_t>(sqlite3_column_bytes(st, 1)));
      sqlite3_finalize(st);
      std::memset(data.data() + modifier, 0, 21);
      std::memset(data.data() + modified, 0, 8);
      std::string entry;
      const uint8_t zero[8] = {};
      recman::EncodeValue(recman::kTypeTimeStamp, 8, zero, nullptr, entry);
      recman::AppendPosition(entry, static_cast<uint32_t>(position));
      ASSERT_EQ(sqlite3_prepare_v2(db,
                                   "UPDATE records SET data = ?1 WHERE position = ?2; ", -1, &st, nullptr),
                SQLITE_OK);
      sqlite3_bind_blob(st, 1, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 2, position);
      EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
      sqlite3_finalize(st);
      ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE key_entries SET entry = ?1 WHERE key_number = ?2 AND position = ?3",
                                   -1, &st, nullptr),
                SQLITE_OK);
      sqlite3_bind_blob(st, 1, entry.data(), static_cast<int>(entry.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 2, key);
      sqlite3_bind_int(st, 3, position);
      EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
      EXPECT_EQ(sqlite3_changes(db), 1);
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
  }
};

TEST_F(SalesActions, ModifiedStampsTheSalesDocumentsFromTheirCreation) {
  Install("modsales", {{"VH", "Vélsmiðja Hafnar hf."}});
  AddDocument<_TTableSoHead, _TTableSoLine>(3);
  AddDocument<_TTableSoHead, _TTableSoLine>(0);
  AddDocument<_TTableSoPostedHead, _TTableSoPostedLine>(2);
  ClearModified(kSOHeadLayout, 27, {0, 1});
  ClearModified(kSOLineLayout, 11, {1});
  ClearModified(kSOPostedLineLayout, 11, {0, 1});

  EXPECT_EQ(Run({"-Modified", "-Company", "VH", "-Table", "SOHEAD,SOPHEAD,SOLINE,SOPLINE"}),
            (std::vector<std::string>{"Table SOHEAD.DAT: 2 changed records",
                                      "Table SOLINE.DAT: 1 changed records",
                                      "Table SOPLINE.DAT: 2 changed records",
                                      "Error cleaning up company VH : To File not supplied!"}));

  // Every record carries a modification stamp again: a repaired one its creation, the posted head
  // (edited by its lines, never cleared) its own later one.
  auto db = Open("VH");
  struct Case {
    std::unique_ptr<TzvTable> Table;
    int Records;
    bool ModifiedIsCreated;
  };
  Case cases[] = {{std::make_unique<_TTableSoHead>(db.get()), 2, true},
                  {std::make_unique<_TTableSoLine>(db.get()), 3, true},
                  {std::make_unique<_TTableSoPostedHead>(db.get()), 1, false},
                  {std::make_unique<_TTableSoPostedLine>(db.get()), 2, true}};
  for (Case& c : cases) {
    TzvTable& t = *c.Table;
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next(), ++n) {
      const double created = t.FieldByNameZv("RecordCreated")->AsDateTime();
      const double modified = t.FieldByNameZv("RecordModified")->AsDateTime();
      EXPECT_EQ(t.FieldByNameZv("RecordModifier")->AsString(), "jon") << t.TableName();
      EXPECT_GT(created, 0) << t.TableName();
      if (c.ModifiedIsCreated)
        EXPECT_NEAR(modified, created, 0.5 / 86400000.0) << t.TableName() << " " << n;
      else
        EXPECT_GT(modified, created) << t.TableName();
    }
    EXPECT_EQ(n, c.Records) << t.TableName();
  }
}

TEST_F(SalesActions, BenchmarkTimesThePostedInvoiceLines) {
  Install("benchsales", {{"VH", "Vélsmiðja Hafnar hf."}});
  AddDocument<_TTableSoPostedHead, _TTableSoPostedLine>(4);
  std::vector<std::string> lines = Run({"-Benchmark", "-Table", "SOPLINE"});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "[Company VH]");
  EXPECT_EQ(lines[1], "Table SOPLINE.DAT: Start 4 reading records");
  EXPECT_EQ(lines[2].rfind("Table SOPLINE.DAT: Done reading in  ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "Error cleaning up company VH : To File not supplied!");
}

}  // namespace
}  // namespace zv::test

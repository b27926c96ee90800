// The database's record check: a record whose time stamp holds bytes no program wrote fails the
// walk that takes it up, whichever fields the reader asks for, also when a filter turns it away;
// without the check the walk hands it over as before.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/record_file_status.h"
#include "tests/engine/zv_table_fixture.h"

namespace zv::testing {
namespace {

inline constexpr TzvFieldDecl kStampFields[] = {
    {"RecordId", idtInteger, 4},
    {"Made", idtTimeStamp, 8},
};
inline constexpr TzvKeyDecl kStampKeys[] = {{0, {"RecordId"}}};
inline const TzvTableLayout kStampLayout{
    .PhysicalName = "ZVSTAMPS", .TableId = 0, .DisplayName = "Stimplar", .Fields = kStampFields,
    .Keys = kStampKeys};

class RecordCheckTest : public TableTest {
protected:
  // Records 1 to 4 with the stamps given as (milliseconds, day) straight in their bytes.
  TzvTable& StampTable(const std::vector<std::pair<int32_t, int32_t>>& stamps) {
    WriteLayoutDefFiles(kStampLayout, dir_.string() + "/");
    const std::string file = (dir_ / "ZVSTAMPS.DAT").string();
    CreateLayoutRecordFile(kStampLayout, file, db_, true);
    {
      TzvTable t(&db_);
      t.SetTableName("ZVSTAMPS.DAT");
      t.SetDirectory(dir_.string());
      t.Open();
      for (size_t i = 0; i < stamps.size(); ++i) {
        t.Insert();
        F(t, "RecordId").SetAsInteger(static_cast<int32_t>(i + 1));
        t.Post();
      }
    }
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    for (size_t i = 0; i < stamps.size(); ++i) {
      int32_t bytes[2] = {stamps[i].first, stamps[i].second};
      sqlite3_stmt* s = nullptr;
      EXPECT_EQ(sqlite3_prepare_v2(db, "UPDATE records SET data = substr(data, 1, 4) || ?1 WHERE position = ?2", -1,
                                   &s, nullptr),
                SQLITE_OK);
      sqlite3_bind_blob(s, 1, bytes, sizeof bytes, SQLITE_TRANSIENT);
      sqlite3_bind_int(s, 2, static_cast<int>(i + 1));
      EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    auto t = std::make_unique<TzvTable>(&db_);
    t->SetTableName("ZVSTAMPS.DAT");
    t->SetDirectory(dir_.string());
    tables_.push_back(std::move(t));
    return *tables_.back();
  }
  // The record ids of a walk, or the walk's error.
  static std::string Walk(TzvTable& t) {
    std::string ids;
    try {
      for (t.First(); !t.Eof(); t.Next()) ids += std::to_string(F(t, "RecordId").AsInteger());
    } catch (const EzvDatabaseError& e) {
      return std::to_string(e.ErrorNumber) + " " + e.what();
    }
    return ids;
  }
};

TEST_F(RecordCheckTest, AStampOutOfRangeFailsTheWalkThatTakesItUp) {
  const std::string damaged = "2 Færsla á stað 3 í ZVSTAMPS.DAT er skemmd: reiturinn Made geymir ekkert gilt gildi.";
  struct Case {
    const char* name;
    std::pair<int32_t, int32_t> third;  // the third record's stamp
    bool check;
    bool filterAll;  // a filter event turns every record away
    std::string result;
  };
  const Case cases[] = {
      // None, a date and time, and the Boolean form of true (1 ms of day 0) are stored forms.
      {"none", {0, 0}, true, false, "1234"},
      {"date and time", {86399999, 739000}, true, false, "1234"},
      {"true", {1, 0}, true, false, "1234"},
      {"time of day past its end", {86400000, 739000}, true, false, damaged},
      {"negative time", {-1, -1}, true, false, damaged},
      {"negative day", {0, -5}, true, false, damaged},
      {"turned away by a filter", {-1, -1}, true, true, damaged},
      {"no check", {-1, -1}, false, false, "1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TzvTable& t = StampTable({{0, 0}, {1000, 739000}, c.third, {0, 0}});
    db_.SetCheckRecordValues(c.check);
    t.Open();
    if (c.filterAll) {
      t.SetOnFilterRecord([](TDataSet&, bool& accept) { accept = false; });
      t.SetFiltered(true);
    }
    // Only the record id is read: the stamp fails the record all the same.
    EXPECT_EQ(Walk(t), c.result);
    t.Close();
    tables_.clear();
    std::filesystem::remove(dir_ / "ZVSTAMPS.DAT");
  }
}

// Whatever the check, an edit of a damaged record is refused before anything is written: a post
// would add to its garbage or carry it on. It may still be read and deleted.
TEST_F(RecordCheckTest, AnEditOfADamagedRecordIsRefusedWhateverTheCheckAndItsDeleteGoes) {
  for (const bool check : {false, true}) {
    SCOPED_TRACE(check ? "check on" : "check off");
    TzvTable& t = StampTable({{0, 0}, {-1, -1}});
    t.Open();
    db_.SetCheckRecordValues(check);
    if (!check) ASSERT_TRUE(t.Findkey({Variant(2)}));
    try {
      if (check) t.Findkey({Variant(2)});
      t.Edit();
      ADD_FAILURE() << "edited a damaged record";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, rmstatus::IoError);
      EXPECT_STREQ(e.what(), "Færsla á stað 2 í ZVSTAMPS.DAT er skemmd: reiturinn Made geymir ekkert gilt gildi.");
    }
    EXPECT_EQ(t.State(), dsBrowse);
    db_.SetCheckRecordValues(false);
    ASSERT_TRUE(t.Findkey({Variant(2)}));
    ASSERT_NO_THROW(t.Delete());
    EXPECT_EQ(Walk(t), "1");
    t.Close();
    tables_.clear();
    std::filesystem::remove(dir_ / "ZVSTAMPS.DAT");
  }
}

}  // namespace
}  // namespace zv::testing

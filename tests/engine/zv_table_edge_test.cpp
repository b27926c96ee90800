// TzvTable edge cases: what reaches the record manager (the extended-get request, calls saved at
// range ends), other clients' locks and changes, post errors and their handler, key forms of
// the less common types, record sizes at open.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/db_error.h"
#include "engine/record_object.h"
#include "recman/btrcallid.h"
#include "tests/engine/zv_table_fixture.h"

namespace zv::testing {
namespace {

using V = std::vector<Variant>;

// Counts the calls that reach the record manager and keeps the last extended-get request.
struct CallLog {
  static inline int calls = 0;
  static inline std::vector<uint8_t> lastExtRequest;
  static inline int busyOperation = -1;  // answered 85 (the storage busy past its wait) while set
  static int16_t Entry(uint16_t op, void* pos, void* data, uint32_t* len, void* key, uint8_t keyLength,
                       int8_t keyNumber, const void* client) {
    ++calls;
    if (op % 100 == busyOperation) return 85;
    if ((op == 36 || op == 37) && data) {
      uint16_t n;
      std::memcpy(&n, data, 2);
      auto* p = static_cast<uint8_t*>(data);
      lastExtRequest.assign(p, p + n);
    }
    return recman::BTRCALLID(op, pos, data, len, key, keyLength, keyNumber, client);
  }
};

class TableEdgeTest : public TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    SetRecordManagerEntry(&CallLog::Entry);
  }
  void TearDown() override {
    SetRecordManagerEntry(nullptr);
    TableTest::TearDown();
  }
};

// A seek or a step that meets the file busy with another user's work past the wait is said in
// words, the status kept.
TEST_F(TableEdgeTest, AReadThatMeetsTheFileBusyIsSaidInWords) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "a", 0);
  const struct {
    const char* What;
    int Operation;
    std::function<void()> Read;
  } cases[] = {
      {"a seek", rmop::GetEqual, [&] { t.Findkey(V{1}); }},
      {"a step to the first record", rmop::GetGreaterOrEqual, [&] { t.First(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    CallLog::busyOperation = c.Operation;
    try {
      c.Read();
      ADD_FAILURE() << "read";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 85);
      EXPECT_EQ(e.Message, "Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund.");
    }
    CallLog::busyOperation = -1;
  }
}

TEST_F(TableEdgeTest, ExtendedGetRequestForATwoFieldRange) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "a", 0);
  t.SetIndexNumber(1);
  t.SetRange(V{10, "a"}, V{10, "z"});
  t.First();
  const std::vector<uint8_t>& r = CallLog::lastExtRequest;
  ASSERT_GE(r.size(), 8u);
  EXPECT_EQ(std::string(r.begin() + 2, r.begin() + 4), "UC");
  EXPECT_EQ(r[4] | (r[5] << 8), 1);  // key-aligned, first request: one reject allowed
  EXPECT_EQ(r[6] | (r[7] << 8), 4);
  // Conditions: end (HeadId <=, Name <=), then start (>=, >=); Name is collated (+32).
  struct Cond {
    uint8_t type, compare, connector;
  };
  std::vector<Cond> want = {{1, 6, 1}, {11, 6 + 32, 1}, {1, 5, 1}, {11, 5 + 32, 0}};
  size_t at = 8;
  for (const Cond& c : want) {
    ASSERT_LT(at + 7, r.size());
    EXPECT_EQ(r[at], c.type);
    uint16_t length = static_cast<uint16_t>(r[at + 1] | (r[at + 2] << 8));
    EXPECT_EQ(r[at + 5], c.compare);
    EXPECT_EQ(r[at + 6], c.connector);
    at += 7 + length;
  }
  // Records to return and one field: the whole record.
  EXPECT_EQ(r[at + 2] | (r[at + 3] << 8), 1);
  EXPECT_EQ(r[at + 4] | (r[at + 5] << 8), 37);
  EXPECT_EQ(at + 8, r.size());
}

TEST_F(TableEdgeTest, RangeEndsCostNoFurtherCalls) {
  TzvTable& t = OpenTable();
  for (int id = 1; id <= 3; ++id) AddLine(t, id, id <= 2 ? 10 : 20, "x", 0);
  t.SetIndexNumber(1);
  t.SetRange(V{10}, V{10});
  t.First();
  t.Next();
  t.Next();
  EXPECT_TRUE(t.Eof());
  int before = CallLog::calls;
  t.Next();
  t.Next();
  EXPECT_EQ(CallLog::calls, before);
  // An empty table: the repeated Next at the end costs nothing either.
  t.SetRange(V{15}, V{15});
  t.First();
  EXPECT_TRUE(t.Eof());
  before = CallLog::calls;
  t.Next();
  EXPECT_EQ(CallLog::calls, before);
}

TEST_F(TableEdgeTest, OnRecordReadFalseEndsTheRead) {
  TzvTable& t = OpenTable();
  for (int id = 1; id <= 3; ++id) AddLine(t, id, 10, "x", 0);
  t.OnRecordRead = [](TzvTable&, int32_t) { return false; };
  t.First();
  EXPECT_TRUE(t.Eof());
}

TEST_F(TableEdgeTest, ALockedRecordCannotBeWrittenOrDeleted) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "x", 0);
  TzvDatabase other;
  other.SetDirectory(dir_.string());
  other.SetTableDefPath(dir_.string());
  other.Open();
  {
    TzvTable locker(&other);
    locker.SetTableName("ZVLINES.DAT");
    locker.SetDirectory(dir_.string());
    locker.Open();
    ASSERT_TRUE(locker.Findkey(V{1}));
    // A single no-wait lock on the record through the locker's position.
    TBookmark b = locker.GetBookmark();
    PositionBlock pos{};
    KeyBufferType name{};
    std::string path = dir_.string() + "/ZVLINES.DAT";
    std::memcpy(name, path.data(), path.size());
    std::string owner = PervasiveOwner();
    uint16_t length = static_cast<uint16_t>(owner.size());
    ASSERT_EQ(other.CallPervasive(rmop::Open, pos, owner.data(), length, name, 0), 0);
    std::vector<uint8_t> rec(64, 0);
    std::memcpy(rec.data(), b.data(), 4);
    length = static_cast<uint16_t>(rec.size());
    KeyBufferType key{};
    ASSERT_EQ(other.CallPervasive(rmop::GetDirect + LockModeBias(lmS_NOWAIT_LOCK), pos, rec.data(),
                                  length, key, 0),
              0);

    t.First();
    t.Edit();
    F(t, "Name").SetAsString("y");
    try {
      t.Post();
      ADD_FAILURE();
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 84);
      // In words: another user holds the record; the record manager's status stays the error's.
      EXPECT_EQ(e.Message, "Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund.");
      // The post's file goes before the record manager's own text, for the log.
      EXPECT_EQ(e.RawText().rfind("[ZVLINES.DAT] ", 0), 0u) << e.RawText();
    }
    EXPECT_EQ(t.State(), dsBrowse);
    try {
      t.Delete();
      ADD_FAILURE();
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 84);
      EXPECT_EQ(e.Message, "Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund.");
    }
    EXPECT_FALSE(t.InDeleteProcess());
    // The connection's lock test finds the table's file and current record.
    TzvLockInformation info{};
    EXPECT_TRUE(db_.RecordLocked(t, info, true));
    length = 0;
    other.CallPervasive(rmop::Close, pos, nullptr, length, key, 0);
  }
  other.Close();
  t.First();
  t.Delete();
  EXPECT_EQ(t.GetRealRecordCount(), 0);
}

TEST_F(TableEdgeTest, ConflictRetryKeepsTheUsersChanges) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "x", 1);
  TzvDatabase other;
  other.SetDirectory(dir_.string());
  other.SetTableDefPath(dir_.string());
  other.Open();
  TzvTable changer(&other);
  changer.SetTableName("ZVLINES.DAT");
  changer.SetDirectory(dir_.string());
  changer.Open();

  auto changeBehind = [&](double amount) {
    ASSERT_TRUE(changer.Findkey(V{1}));
    changer.Edit();
    F(changer, "Amount").SetAsFloat(amount);
    changer.Post();
  };
  for (bool retry : {false, true}) {
    SCOPED_TRACE(retry);
    t.RetryUpdateAfterConflict = retry;
    ASSERT_TRUE(t.Findkey(V{1}));
    t.Edit();
    F(t, "Name").SetAsString(retry ? "retried" : "lost");
    changeBehind(retry ? 3 : 2);
    if (!retry) {
      try {
        t.Post();
        ADD_FAILURE();
      } catch (const EzvDatabaseError& e) {
        EXPECT_EQ(e.ErrorNumber, 80);
      }
    } else {
      t.Post();
      ASSERT_TRUE(changer.Findkey(V{1}));
      EXPECT_EQ(F(changer, "Name").AsString(), "retried");
    }
  }
  changer.Close();
  other.Close();
}

// A table whose own delete reads the record it deletes, as a line's delete takes its amount off its
// head's total.
class TAmountAtDelete : public TzvTable {
public:
  using TzvTable::TzvTable;
  double Seen = 0;

protected:
  void InternalDelete() override {
    Seen = FieldByNameZv("Amount")->AsFloat();
    TzvTable::InternalDelete();
  }
};

// A table whose own delete refuses before the record manager's delete, as a module's delete does
// when another user removed or holds what it guards.
class TRefusingDelete : public TzvTable {
public:
  using TzvTable::TzvTable;

protected:
  void InternalDelete() override { throw Exception("Færslan er horfin."); }
};

// A delete refused after it began leaves the table out of delete mode (two stations, seeds 109,
// 112 and 118 of the deposit reports' long run: a report's delete refused that way left its screen
// deleting, and every line deleted on that screen afterwards was taken as one its report took with
// it, so that the report kept counting it).
TEST_F(TableEdgeTest, ADeleteRefusedByTheTablesOwnRuleLeavesDeleteMode) {
  AddLine(OpenTable(), 1, 10, "x", 1);
  TRefusingDelete t(&db_);
  t.SetTableName("ZVLINES.DAT");
  t.SetDirectory(dir_.string());
  t.Open();
  ASSERT_TRUE(t.Findkey(V{1}));
  EXPECT_THROW(t.Delete(), Exception);
  EXPECT_FALSE(t.InDeleteProcess());
  EXPECT_EQ(t.State(), dsBrowse);
  EXPECT_TRUE(t.Findkey(V{1}));
}

// A delete works on the record as it is stored, as an edit does (it read what this table had last
// seen, while the record manager deleted the record as stored: a head's total or a balance taken
// down by the old amount kept the new one). Another client's change since this table read the
// record refuses the delete made on the old picture; the table then shows the record as stored,
// and a delete from there reads that.
TEST_F(TableEdgeTest, ADeleteReadsTheRecordAsStoredNotAsLastSeen) {
  AddLine(OpenTable(), 1, 10, "x", 1);
  TAmountAtDelete t(&db_);
  t.SetTableName("ZVLINES.DAT");
  t.SetDirectory(dir_.string());
  t.Open();
  TzvDatabase other;
  other.SetDirectory(dir_.string());
  other.SetTableDefPath(dir_.string());
  other.Open();
  TzvTable changer(&other);
  changer.SetTableName("ZVLINES.DAT");
  changer.SetDirectory(dir_.string());
  changer.Open();
  ASSERT_TRUE(t.Findkey(V{1}));
  ASSERT_TRUE(changer.Findkey(V{1}));
  changer.Edit();
  F(changer, "Amount").SetAsFloat(5);
  changer.Post();
  EXPECT_THROW(t.Delete(), EzvDatabaseError);
  EXPECT_EQ(t.Seen, 0);
  EXPECT_EQ(F(t, "Amount").AsFloat(), 5);
  t.Delete();
  EXPECT_EQ(t.Seen, 5);
  EXPECT_FALSE(changer.Findkey(V{1}));
  changer.Close();
  other.Close();
}

// A table that read ahead stands in the record manager past its current record. When another
// user deletes that record, an edit, delete or lock of it is refused with the record manager's 43
// (deleted by another user) and touches none of the records read with it.
TEST_F(TableEdgeTest, ARecordAnotherUserDeletedIsRefusedAndNoOtherRecordIsWritten) {
  TzvTable& t = OpenTable();
  for (int id = 1; id <= 3; ++id) AddLine(t, id, 10, std::string(1, static_cast<char>('a' + id - 1)), id);
  TzvDatabase other;
  other.SetDirectory(dir_.string());
  other.SetTableDefPath(dir_.string());
  other.Open();
  TzvTable deleter(&other);
  deleter.SetTableName("ZVLINES.DAT");
  deleter.SetDirectory(dir_.string());
  deleter.Open();
  const std::function<void()> steps[] = {
      [&] {
        t.Edit();
        F(t, "Name").SetAsString("over");
        t.Post();
      },
      [&] { t.Delete(); },
      [&] { t.Lock(lmS_NOWAIT_LOCK); },
  };
  t.SetIndexNumber(1);
  t.SetRange(V{10, "a"}, V{10, "z"});
  for (const auto& step : steps) {
    t.First();
    ASSERT_EQ(F(t, "RecordId").AsInteger(), 1);
    ASSERT_TRUE(deleter.Findkey(V{1}));
    deleter.Delete();
    try {
      db_.StartTransaction();
      step();
      db_.Commit();
      ADD_FAILURE() << "a deleted record was written";
    } catch (const EzvDatabaseError& e) {
      db_.Rollback();
      EXPECT_EQ(e.ErrorNumber, rmstatus::InvalidRecordAddress);
    }
    if (t.State() == dsEdit) t.Cancel();
    std::vector<std::pair<int, std::string>> rows;
    for (deleter.First(); !deleter.Eof(); deleter.Next())
      rows.emplace_back(F(deleter, "RecordId").AsInteger(), F(deleter, "Name").AsString());
    EXPECT_EQ(rows, (std::vector<std::pair<int, std::string>>{{2, "b"}, {3, "c"}}));
    AddLine(deleter, 1, 10, "a", 1);
  }
  deleter.Close();
  other.Close();
}

TEST_F(TableEdgeTest, BeforePostErrorHandlerSeesOnlyCheckFailures) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "x", 0);
  int handled = 0;
  TDataAction answer = daAbort;
  t.OnBeforePostError = [&](TzvTable&, std::exception&, TDataAction& action) {
    ++handled;
    action = answer;
  };
  t.BeforePost = [](TDataSet&) { throw EDatabaseError("Reitur vantar"); };
  t.Insert();
  F(t, "RecordId").SetAsInteger(2);
  EXPECT_THROW(t.Post(), EAbort);
  EXPECT_EQ(handled, 1);
  answer = daFail;
  t.Insert();
  F(t, "RecordId").SetAsInteger(2);
  try {
    t.Post();
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, "Reitur vantar");
  }
  EXPECT_EQ(handled, 2);
  // A failure of the write itself passes the handler by.
  t.BeforePost = nullptr;
  t.Insert();
  F(t, "RecordId").SetAsInteger(1);
  EXPECT_THROW(t.Post(), EzvDatabaseError);
  EXPECT_EQ(handled, 2);
}

TEST_F(TableEdgeTest, CachedCountFollowsInsertsAndDeletes) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "x", 0);
  EXPECT_EQ(t.RecordCount(), 1);  // counted and cached
  int before = CallLog::calls;
  AddLine(t, 2, 10, "x", 0);
  int afterInsert = CallLog::calls;
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(CallLog::calls, afterInsert);  // from the cache
  (void)before;
  t.RecordCountReturns0 = true;
  EXPECT_EQ(t.RecordCount(), 0);
}

TEST_F(TableEdgeTest, BookmarkListWalksTheRange) {
  TzvTable& t = OpenTable();
  for (int id = 1; id <= 4; ++id) AddLine(t, id, id % 2 ? 10 : 20, "x", 0);
  t.SetIndexNumber(1);
  t.SetRange(V{20}, V{20});
  t.First();
  t.Next();
  int32_t current = TBookmarkTozvBookmark(t.GetBookmark());
  std::vector<int32_t> list;
  EXPECT_EQ(t.BookmarkList(&list, current), 1);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(t.BookmarkList(nullptr, current), -1);
}

// Keys on a 32-bit Boolean, a time stamp and a character field: Locate builds each segment in
// its stored form and finds the record.
constexpr TzvFieldDecl kFlagFields[] = {
    {"RecordId", idtInteger, 4}, {"Active", idtLongBool, 4}, {"Stamp", idtTimeStamp, 8}, {"Code", idtChar, 1}};
constexpr TzvKeyDecl kFlagKeys[] = {
    {0, {"RecordId"}},
    {kdDuplicates, {"Active"}},
    {kdDuplicates, {"Stamp"}},
    {kdDuplicates, {"Code"}},
};
const TzvTableLayout kFlagLayout{
    .PhysicalName = "ZVFLAGS", .TableId = 0, .DisplayName = "Flags", .Fields = kFlagFields,
    .Keys = kFlagKeys};

TEST_F(TableEdgeTest, LocateByBooleanStampAndCharacterKeys) {
  WriteLayoutDefFiles(kFlagLayout, dir_.string() + "/");
  CreateLayoutRecordFile(kFlagLayout, (dir_ / "ZVFLAGS.DAT").string(), db_, true);
  TzvTable& t = NewTable();
  t.SetTableName("ZVFLAGS.DAT");
  t.Open();
  const double stamp = 45000.5;
  for (int id = 1; id <= 3; ++id) {
    t.Insert();
    F(t, "RecordId").SetAsInteger(id);
    F(t, "Active").SetAsBoolean(id == 2);
    F(t, "Stamp").SetAsDateTime(stamp + id);
    F(t, "Code").SetAsString(std::string(1, static_cast<char>('A' + id)));
    t.Post();
  }
  struct Case {
    const char* field;
    Variant value;
    int id;
  };
  for (const Case& c : std::vector<Case>{{"Active", Variant(true), 2},
                                         {"Stamp", Variant::OfDate(stamp + 3), 3},
                                         {"Code", Variant("B"), 1}}) {
    SCOPED_TRACE(c.field);
    ASSERT_TRUE(t.Locate(c.field, V{c.value}));
    EXPECT_EQ(F(t, "RecordId").AsInteger(), c.id);
  }
}

TEST_F(TableEdgeTest, RecordSizesAtOpen) {
  // A variable-length file: 2000 more bytes in the image and the memo field at the end.
  static constexpr TzvFieldDecl memoFields[] = {{"RecordId", idtInteger, 4}, {"Text", idtZString, 20}};
  static constexpr TzvKeyDecl memoKeys[] = {
      {0, {"RecordId"}},
  };
  static const TzvTableLayout memoLayout{"ZVMEMO", 0, "Memo", 0, memoFields, 0, memoKeys, true};
  WriteLayoutDefFiles(memoLayout, dir_.string() + "/");
  CreateLayoutRecordFile(memoLayout, (dir_ / "ZVMEMO.DAT").string(), db_, true);
  TzvTable& m = NewTable();
  m.SetTableName("ZVMEMO.DAT");
  m.Open();
  EXPECT_TRUE(m.VarRec());
  EXPECT_EQ(m.RecordSize(), 24 + 2000);
  ASSERT_EQ(m.zvFieldCount(), 3);
  EXPECT_EQ(m.zvFieldList().Fields(2)->FieldName(), "TheMemo");
  EXPECT_EQ(m.zvFieldList().Fields(2)->RecOffset(), 24);

  // A record that cannot fit the read buffer is refused at open.
  static constexpr TzvFieldDecl bigFields[] = {{"RecordId", idtInteger, 4},
                                               {"Text", idtZString, 6200}};
  static const TzvTableLayout bigLayout{"ZVBIG", 0, "Big", 0, bigFields, 0, memoKeys, true};
  WriteLayoutDefFiles(bigLayout, dir_.string() + "/");
  CreateLayoutRecordFile(bigLayout, (dir_ / "ZVBIG.DAT").string(), db_, true);
  TzvTable& b = NewTable();
  b.SetTableName("ZVBIG.DAT");
  try {
    b.Open();
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::InvalidRecSize);
  }
}

// A table class whose record object is larger than the file.
class ObjectTable : public TzvTable {
public:
  using TzvTable::TzvTable;
  TFieldsBaseObject object{{"RecordId", "HeadId", "Name", "Amount", "DoNotUseEndField"}, "ZVLINES", 80};

protected:
  void DoCreateFields() override { LinkObjToFields(object); }
};

TEST_F(TableEdgeTest, RecordObjectLargerThanTheFile) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    ObjectTable t(&db_);
    t.SetTableName("ZVLINES.DAT");
    t.SetDirectory(dir_.string());
    t.SkipObjCheck = skip;
    if (skip) {
      EXPECT_NO_THROW(t.Open());
    } else {
      try {
        t.Open();
        ADD_FAILURE();
      } catch (const EzvDatabaseError& e) {
        EXPECT_EQ(e.ErrorNumber, -103);
      }
    }
  }
}

}  // namespace
}  // namespace zv::testing

// Record stamps, line sequence numbers, running head line numbers and record locks of TzvTable,
// on real record files made from declared layouts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"

namespace zv::testing {
namespace {

// Lines of a document under a head: a unique (head, sequence) index, a short creator field.
constexpr TzvFieldDecl kIntLineFields[] = {
    {"RecordId", idtLongInt, 4}, {"HeadId", idtLongInt, 4}, {"SequenceNumber", idtLongInt, 4},
    {"RecordCreator", idtZString, 9}, {"RecordCreated", idtTimeStamp, 8},
    {"RecordModifier", idtZString, 21}, {"RecordModified", idtDateTime, 8}, {"Name", idtZString, 21},
};
constexpr TzvFieldDecl kFloatLineFields[] = {
    {"RecordId", idtLongInt, 4}, {"HeadId", idtLongInt, 4}, {"SequenceNumber", idtDouble, 8},
    {"RecordCreator", idtZString, 9}, {"RecordCreated", idtTimeStamp, 8},
    {"RecordModifier", idtZString, 21}, {"RecordModified", idtDateTime, 8}, {"Name", idtZString, 21},
};
constexpr TzvKeyDecl kStampedLineKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};
const TzvTableLayout kIntLines{
    .PhysicalName = "ZVSEQI", .TableId = 0, .DisplayName = "Línur", .Fields = kIntLineFields,
    .Keys = kStampedLineKeys};
const TzvTableLayout kFloatLines{
    .PhysicalName = "ZVSEQF", .TableId = 0, .DisplayName = "Línur", .Fields = kFloatLineFields,
    .Keys = kStampedLineKeys};

constexpr TzvFieldDecl kHeadFields[] = {
    {"RecordId", idtLongInt, 4}, {"FixedFiller", idtByte, 14}, {"Name", idtZString, 21}
};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
};
const TzvTableLayout kHeads{
    .PhysicalName = "ZVHEADS", .TableId = 0, .DisplayName = "Hausar", .Fields = kHeadFields,
    .Keys = kHeadKeys};

class StampsTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_stamps_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Connect(db_, "JON");
    for (const TzvTableLayout* l : {&kIntLines, &kFloatLines, &kHeads}) {
      WriteLayoutDefFiles(*l, dir_.string() + "/");
      CreateLayoutRecordFile(*l, (dir_ / (std::string(l->PhysicalName) + ".DAT")).string(), db_, true);
    }
  }
  void TearDown() override {
    tables_.clear();
    db_.Close();
    db2_.Close();
    std::filesystem::remove_all(dir_);
  }
  void Connect(TzvDatabase& db, const char* user) {
    db.SetDirectory(dir_.string());
    db.SetTableDefPath(dir_.string());
    db.SetUserId(user);
    db.Open();
  }

  template <typename T = TzvTable>
  T& Open(const TzvTableLayout& layout, TzvDatabase& db) {
    auto t = std::make_unique<T>(&db);
    t->SetTableName(std::string(layout.PhysicalName) + ".DAT");
    t->SetDirectory(dir_.string());
    t->Open();
    T& ref = *t;
    tables_.push_back(std::move(t));
    return ref;
  }
  TzvTable& Lines(const TzvTableLayout& layout) {
    TzvTable& t = Open(layout, db_);
    t.SetSeqNumberIndexNumer(1);
    t.SetIndexNumber(1);
    return t;
  }

  static TzvField& F(TzvTable& t, const char* name) { return *t.FieldByNameZv(name); }
  static void AppendLine(TzvTable& t, int head, const std::string& name, double seq = 0) {
    t.Append();
    F(t, "HeadId").SetAsInteger(head);
    F(t, "Name").SetAsString(name);
    if (seq != 0) F(t, "SequenceNumber").SetAsFloat(seq);
    t.Post();
  }
  // The sequence numbers under a head, in index order.
  static std::vector<double> Seqs(TzvTable& t, int head) {
    std::vector<double> out;
    for (t.First(); !t.Eof(); t.Next())
      if (F(t, "HeadId").GetAsInteger() == head) out.push_back(F(t, "SequenceNumber").GetAsFloat());
    return out;
  }
  // Puts the cursor on the line with that sequence number under a head limited by a range.
  static void CursorOn(TzvTable& t, int head, double seq) {
    t.SetRange({Variant(head)}, {Variant(head)});
    t.EnableControls();
    for (t.First(); !t.Eof(); t.Next())
      if (F(t, "SequenceNumber").GetAsFloat() == seq) return;
    FAIL() << "no line " << seq;
  }

  std::filesystem::path dir_;
  TzvDatabase db_;
  TzvDatabase db2_;
  std::vector<std::unique_ptr<TzvTable>> tables_;
};

// ---- stamps

TEST_F(StampsTest, InsertStampsCreatorAndModifierEditOnlyTheModifier) {
  TzvTable& t = Lines(kIntLines);
  AppendLine(t, 1, "a");
  t.First();
  EXPECT_EQ(F(t, "RecordCreator").GetAsString(), "JON");
  EXPECT_EQ(F(t, "RecordModifier").GetAsString(), "JON");
  const double today = std::floor(LocalNow());
  EXPECT_EQ(std::floor(F(t, "RecordCreated").GetAsDateTime()), today);
  EXPECT_EQ(std::floor(F(t, "RecordModified").GetAsDateTime()), today);

  db_.SetUserId("ANNA");
  t.Edit();
  F(t, "Name").SetAsString("b");
  t.Post();
  t.First();
  EXPECT_EQ(F(t, "RecordCreator").GetAsString(), "JON");
  EXPECT_EQ(F(t, "RecordModifier").GetAsString(), "ANNA");
}

TEST_F(StampsTest, LongUserIdIsCutToTheFieldAndNeverRunsIntoTheNext) {
  db_.SetUserId("ÞÓRÐURSIGURÐSSON");  // 16 characters into a field of 8 and its zero
  TzvTable& t = Lines(kIntLines);
  AppendLine(t, 1, "a");
  t.First();
  EXPECT_EQ(F(t, "RecordCreator").GetAsString(), "ÞÓRÐURSI");
  EXPECT_EQ(std::floor(F(t, "RecordCreated").GetAsDateTime()), std::floor(LocalNow()));
  EXPECT_EQ(F(t, "RecordModifier").GetAsString(), "ÞÓRÐURSIGURÐSSON");
}

TEST_F(StampsTest, NoStampSwitchesKeepACallersValueButFillAnEmptyField) {
  TzvTable& t = Lines(kIntLines);
  t.TakeStampRecordsOff();
  t.Append();
  F(t, "HeadId").SetAsInteger(1);
  F(t, "RecordCreator").SetAsString("IMPORT");
  F(t, "RecordCreated").SetAsDateTime(EncodeDate(2020, 1, 2));
  t.Post();
  AppendLine(t, 1, "b");
  t.First();
  EXPECT_EQ(F(t, "RecordCreator").GetAsString(), "IMPORT");
  EXPECT_EQ(F(t, "RecordCreated").GetAsDateTime(), EncodeDate(2020, 1, 2));
  EXPECT_EQ(F(t, "RecordModifier").GetAsString(), "JON");
  t.Next();
  EXPECT_EQ(F(t, "RecordCreator").GetAsString(), "JON");
  t.SetStampRecordsOn();
  EXPECT_FALSE(t.NoStampRecordCreator || t.NoStampRecordCreated || t.NoStampRecordModifier ||
               t.NoStampRecordModified);
}

// ---- sequence numbers

TEST_F(StampsTest, AppendedLinesGetHalfAStepAfterTheLastUnderTheirHead) {
  struct Case {
    const TzvTableLayout* layout;
    std::vector<double> expected;
  };
  for (const Case& c : {Case{&kIntLines, {20000, 40000, 60000}}, Case{&kFloatLines, {100, 200, 300}}}) {
    TzvTable& t = Lines(*c.layout);
    AppendLine(t, 7, "other head");
    for (int i = 0; i < 3; ++i) AppendLine(t, 5, "x");
    EXPECT_EQ(Seqs(t, 5), c.expected) << c.layout->PhysicalName;
    EXPECT_EQ(Seqs(t, 7), std::vector<double>{c.expected[0]});
  }
}

TEST_F(StampsTest, InsertWithoutRangeOrWithControlsDisabledTakesATenthOfTheStep) {
  struct Case {
    const TzvTableLayout* layout;
    double first, second;
  };
  for (const Case& c : {Case{&kIntLines, 20000, 22000}, Case{&kFloatLines, 100, 110}}) {
    TzvTable& t = Lines(*c.layout);
    AppendLine(t, 5, "first");
    t.First();
    t.Insert();
    F(t, "HeadId").SetAsInteger(5);
    t.Post();
    EXPECT_EQ(Seqs(t, 5), (std::vector<double>{c.first, c.second})) << c.layout->PhysicalName;
  }
}

TEST_F(StampsTest, InsertBeforeTheCursorTakesTheMiddleOrFailsWithoutRoom) {
  // After a post the cursor is on the new line: a second insert goes before it.
  for (const TzvTableLayout* layout : {&kFloatLines, &kIntLines}) {
    TzvTable& t = Lines(*layout);
    for (double s : {1000.0, 2000.0, 7000.0, 8000.0}) AppendLine(t, 3, "x", s);
    CursorOn(t, 3, 2000);
    for (int i = 0; i < 2; ++i) {
      t.Insert();
      F(t, "HeadId").SetAsInteger(3);
      t.Post();
    }
    t.CancelRange();
    EXPECT_EQ(Seqs(t, 3), (std::vector<double>{1000, 1250, 1500, 2000, 7000, 8000})) << layout->PhysicalName;
  }
  TzvTable& t = *tables_.back();

  for (double s : {7.0, 8.0}) AppendLine(t, 4, "y", s);
  CursorOn(t, 4, 8);
  t.Insert();
  F(t, "HeadId").SetAsInteger(4);
  try {
    t.Post();
    FAIL() << "expected 10018";
  } catch (EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::InsertLine);
    EXPECT_NE(e.RawText().find("No room for newline in table \"ZVSEQI.DAT\". Try to insert it elsewhere."),
              std::string::npos)
        << e.what();
    // The user reads where the line cannot go, in words naming the register.
    EXPECT_EQ(std::string(e.what()),
              "Ekki er rúm fyrir nýja línu á þessum stað í " + t.RegisterName() + ". Settu línuna inn annars staðar.");
  }
  t.CancelRange();
  EXPECT_EQ(Seqs(t, 4), (std::vector<double>{7, 8}));
}

// A line appended after the last number a 32-bit sequence field has room for is refused, never
// numbered below its head's first line.
TEST_F(StampsTest, AnAppendPastTheLastIntegerSequenceNumberIsRefusedNotWrapped) {
  TzvTable& t = Lines(kIntLines);
  AppendLine(t, 6, "x", 2147480000.0);
  AppendLine(t, 6, "y");  // takes a number between the last line and the field's last value
  EXPECT_THROW(
      {
        for (int i = 0; i < 40; ++i) AppendLine(t, 6, "z");
      },
      std::exception);
  for (double s : Seqs(t, 6)) {
    EXPECT_GE(s, 2147480000.0);
    EXPECT_LE(s, 2147483647.0);
  }
}

TEST_F(StampsTest, ALineWithASequenceNumberKeepsIt) {
  TzvTable& t = Lines(kFloatLines);
  AppendLine(t, 1, "x", 12.5);
  AppendLine(t, 1, "y");
  EXPECT_EQ(Seqs(t, 1), (std::vector<double>{12.5, 112.5}));
}

// A line moved to another head takes the number after that head's last line; the reads that find
// it leave the line's own read standing, so a change another client stored since is not written
// over: the move answers the record manager's 80 and the stored line keeps the other's change.
TEST_F(StampsTest, ALineMovedToTheEndOfAnotherHeadIsRefusedWhenAnotherClientChangedIt) {
  Connect(db2_, "ANNA");
  struct Case {
    const TzvTableLayout* layout;
    bool changedMeanwhile;
    double seqThere;  // its number under head 2 once moved
  };
  for (const Case& c : {Case{&kIntLines, false, 40000}, Case{&kFloatLines, false, 200},
                        Case{&kIntLines, true, 0}, Case{&kFloatLines, true, 0}}) {
    SCOPED_TRACE(std::string(c.layout->PhysicalName) + (c.changedMeanwhile ? " changed" : " unchanged"));
    tables_.clear();
    TzvTable& mine = Lines(*c.layout);
    for (mine.First(); !mine.Eof(); mine.First()) mine.Delete();
    AppendLine(mine, 1, "moved");
    AppendLine(mine, 1, "stays");
    AppendLine(mine, 2, "there");
    mine.SetRange({Variant(1)}, {Variant(1)});
    mine.First();
    ASSERT_EQ(F(mine, "Name").AsString(), "moved");
    mine.Edit();
    if (c.changedMeanwhile) {
      TzvTable& theirs = Open(*c.layout, db2_);
      theirs.SetIndexNumber(1);
      theirs.SetRange({Variant(1)}, {Variant(1)});
      theirs.First();
      theirs.Edit();
      F(theirs, "Name").SetAsString("theirs");
      theirs.Post();
    }
    F(mine, "HeadId").SetAsInteger(2);
    mine.StampSeqNumberAtEnd();
    int status = 0;
    try {
      mine.Post();
    } catch (EzvDatabaseError& e) {
      status = e.ErrorNumber;
      mine.Cancel();
    }
    mine.CancelRange();
    if (c.changedMeanwhile) {
      EXPECT_EQ(status, 80);
      std::vector<std::string> underOne;
      for (mine.SetRange({Variant(1)}, {Variant(1)}), mine.First(); !mine.Eof(); mine.Next())
        underOne.push_back(F(mine, "Name").AsString());
      mine.CancelRange();
      EXPECT_EQ(underOne, (std::vector<std::string>{"theirs", "stays"}));
      EXPECT_EQ(Seqs(mine, 2).size(), 1u);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(Seqs(mine, 2).back(), c.seqThere);
      EXPECT_EQ(Seqs(mine, 1).size(), 1u);
    }
  }
}

// A table whose write meets a line another client stored under the number it just chose.
class RacingLines : public TzvTable {
public:
  using TzvTable::TzvTable;
  std::function<void(TzvTable&)> BeforeStore;

protected:
  void CheckRequiredFields() override {
    if (BeforeStore) std::exchange(BeforeStore, nullptr)(*this);
  }
};

TEST_F(StampsTest, UniqueSequenceIndexChoosesAgainWhenAnotherClientTookTheNumber) {
  Connect(db2_, "ANNA");
  RacingLines& mine = Open<RacingLines>(kIntLines, db_);
  mine.SetSeqNumberIndexNumer(1);
  mine.SetIndexNumber(1);
  TzvTable& theirs = Open(kIntLines, db2_);
  AppendLine(mine, 9, "first");  // 20000, and the next append chooses 40000
  double raced = 0;
  mine.BeforeStore = [&](TzvTable& t) {
    raced = F(t, "SequenceNumber").GetAsFloat();
    AppendLine(theirs, 9, "theirs", raced);
  };
  AppendLine(mine, 9, "mine");
  EXPECT_EQ(raced, 40000);
  EXPECT_EQ(Seqs(mine, 9), (std::vector<double>{20000, 40000, 60000}));

  // A number the caller gave is not chosen again: the duplicate is reported.
  mine.Append();
  F(mine, "HeadId").SetAsInteger(9);
  F(mine, "SequenceNumber").SetAsInteger(40000);
  try {
    mine.Post();
    FAIL() << "expected status 5";
  } catch (EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 5);
  }
}

// ---- running line number of a head

TEST_F(StampsTest, NextUniqHeadLineNumberCountsFromOneAndStoresTheNext) {
  TzvTable& h = Open(kHeads, db_);
  h.Append();
  F(h, "Name").SetAsString("head");
  h.Post();
  h.First();
  EXPECT_EQ(h.NextUniqHeadLineNumber(), 1);
  EXPECT_EQ(h.NextUniqHeadLineNumber(), 2);
  h.Refresh();
  h.First();
  EXPECT_EQ(F(h, "FixedFiller").AsHeadFixedFiller().LineNextSeqNumber, 3u);
  h.Edit();
  EXPECT_EQ(h.NextUniqHeadLineNumber(), 3);  // in edit only the buffer changes
  h.Cancel();
  EXPECT_EQ(F(h, "FixedFiller").AsHeadFixedFiller().LineNextSeqNumber, 3u);

  TzvTable& lines = Lines(kIntLines);  // no fixed filler: no running number
  AppendLine(lines, 1, "x");
  lines.First();
  EXPECT_EQ(lines.NextUniqHeadLineNumber(), 0);
}

// ---- locks

TEST_F(StampsTest, LockHoldsAgainstAnotherClientUntilUnlocked) {
  Connect(db2_, "ANNA");
  TzvTable& a = Open(kHeads, db_);
  TzvTable& b = Open(kHeads, db2_);
  for (const char* n : {"one", "two"}) {
    a.Append();
    F(a, "Name").SetAsString(n);
    a.Post();
  }
  EXPECT_EQ(a.Lock(lmNONE).RecPtr, 0);
  EXPECT_FALSE(a.IsLocked());
  a.First();
  TzvTableBookmark held = a.Lock(lmS_NOWAIT_LOCK);
  EXPECT_NE(held.RecPtr, 0);
  EXPECT_TRUE(a.IsLocked());
  EXPECT_EQ(F(a, "Name").GetAsString(), "one");

  b.First();
  for (TzvLockModes mode : {lmS_NOWAIT_LOCK, lmM_NOWAIT_LOCK}) {
    try {
      b.Lock(mode);
      FAIL() << "expected status 84";
    } catch (EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 84);
      // In words; the record manager's own text goes to the log.
      EXPECT_EQ(std::string(e.what()), "Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund.");
    }
    EXPECT_FALSE(b.IsLocked());
  }
  b.Next();
  EXPECT_NE(b.Lock(lmS_NOWAIT_LOCK).RecPtr, 0);  // another record is free
  b.UnLock(0);

  a.UnLock(0);
  EXPECT_FALSE(a.IsLocked());
  b.First();
  EXPECT_EQ(b.Lock(lmS_NOWAIT_LOCK).RecPtr, held.RecPtr);

  // Freeing another position still clears the table's own lock position.
  a.Next();
  a.Lock(lmM_NOWAIT_LOCK);
  a.UnLock(held.RecPtr);
  EXPECT_FALSE(a.IsLocked());
}

}  // namespace
}  // namespace zv::testing

// The connection against the embedded record manager itself: files made in a temporary folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/client_id.h"
#include "engine/database.h"
#include "engine/database_table.h"
#include "engine/db_error.h"
#include "engine/record_manager_call.h"

namespace zv {
namespace {

constexpr uint16_t kCreate = 14;  // only tests make files; the engine never does

// A record file of 16-byte records with a unique 4-byte integer key at the start.
class RecordFileTest : public ::testing::Test {
protected:
  // Process id and test name make the folder unique, so test programs running side by side do not
  // share files. Leftovers from an earlier process with the same id are removed first. A failed
  // assertion in here keeps the test body from running.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_engine_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "T.DAT").string();

    uint8_t spec[32] = {};
    TableSpecification file{};
    file.RecordLength = 16;
    file.PageSize = 4096;
    file.NumberOfIndexes = 1;
    KeySpecification key{};
    // Key positions count from 1, so this key covers bytes 0 to 3 of the record, where Insert
    // writes the id.
    key.KeyPosition = 1;
    key.KeyLength = 4;
    key.KeyFlags = 0x0100;  // extended type
    key.ExtendedKeyType = 1;  // integer
    // Create expects the file specification with the key specifications directly behind it: bytes
    // 0 to 15 and 16 to 31 here, 32 in all, which is the length passed.
    std::memcpy(spec, &file, 16);
    std::memcpy(spec + 16, &key, 16);
    PositionBlock pos{};
    KeyBufferType name{};
    // The path travels in the key buffer and must keep its terminating zero, hence the + 1.
    std::memcpy(name, path_.c_str(), path_.size() + 1);
    uint16_t length = sizeof spec;
    TTableClientID maker = GetDefaultClientID();
    ASSERT_EQ(BTRVID(kCreate, pos, spec, length, name, 0, maker), 0);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Opens the test file for the connection and answers the record manager's status, 0 for success.
  // The owner name goes in the data buffer and the path in the key buffer. The caller must keep
  // pos, since it stands for the open file in every later call.
  int16_t OpenFile(TzvDatabase& db, PositionBlock& pos) {
    KeyBufferType name{};
    std::memcpy(name, path_.c_str(), path_.size() + 1);
    std::string owner = PervasiveOwner();
    uint16_t length = static_cast<uint16_t>(owner.size());
    return db.CallPervasive(rmop::Open, pos, owner.data(), length, name, OpenModeKeyNumber(omNORMAL));
  }

  // Adds a record whose first four bytes are id in the machine's byte order, as the integer key
  // expects; the other twelve stay zero. The key is unique, so a test must use a new id for each
  // insert.
  int16_t Insert(TzvDatabase& db, PositionBlock& pos, int32_t id) {
    uint8_t record[16] = {};
    std::memcpy(record, &id, 4);
    KeyBufferType key{};
    uint16_t length = 16;
    return db.CallPervasive(rmop::Insert, pos, record, length, key, 0);
  }

  std::filesystem::path dir_;
  std::string path_;
};

// A table reduced to what the lock test needs: a path, a record position and a record size. The
// size must equal the RecordLength the file was made with; the remaining methods do nothing or
// answer empty.
class FileTable : public TzvDatabaseTable {
public:
  FileTable(std::string path, int32_t position) : path_(std::move(path)), position_(position) {}
  TzvTable* AsTable() override { return nullptr; }
  TzvTableClass TableClass() const override { return nullptr; }
  std::string TableNameForDatabase() const override { return "T.DAT"; }
  void OpenForDatabase() override {}
  void CloseForDatabase() override {}
  void RefreshForDatabase() override {}
  bool CancelOnPostExceptions() const override { return false; }
  void CancelForDatabase() override {}
  int32_t ActiveRecordPosition() const override { return position_; }
  std::string FullFileName() const override { return path_; }
  int RecordSize() const override { return 16; }
  void DatabaseDestroyed() override {}

private:
  std::string path_;
  int32_t position_;
};

TEST_F(RecordFileTest, ConnectionWorksUnderItsOwnClientIdUntilItCloses) {
  TzvDatabase db;
  db.Open();
  PositionBlock pos{};
  ASSERT_EQ(OpenFile(db, pos), 0);
  ASSERT_EQ(Insert(db, pos, 7), 0);

  // Another connection cannot use this connection's position block.
  TzvDatabase other;
  other.Open();
  uint8_t data[4] = {};
  uint16_t length = 4;
  KeyBufferType key{};
  EXPECT_EQ(other.CallPervasive(rmop::GetPosition, pos, data, length, key, 0), rmstatus::FileNotOpen);
  // The record manager may write the length back, so it is set again before each call that depends
  // on it.
  length = 4;
  EXPECT_EQ(db.CallPervasive(rmop::GetPosition, pos, data, length, key, 0), 0);

  // Closing stops the record manager for the client id: its files are closed with it.
  TTableClientID id = db.ClientID();
  db.Close();
  length = 4;
  // ACallPervasive takes the client id as an argument, so the old id can still be tried after the
  // connection has let go of it.
  EXPECT_EQ(ACallPervasive(rmop::GetPosition, pos, data, length, key, 0, id), rmstatus::FileNotOpen);
}

TEST_F(RecordFileTest, LockTestOnAnUnlockedRecordDisturbsNothing) {
  TzvDatabase db;
  db.Open();
  PositionBlock pos{};
  ASSERT_EQ(OpenFile(db, pos), 0);
  ASSERT_EQ(Insert(db, pos, 1), 0);
  int32_t position = 0;
  uint16_t length = 4;
  KeyBufferType key{};
  ASSERT_EQ(db.CallPervasive(rmop::GetPosition, pos, &position, length, key, 0), 0);

  FileTable table(path_, position);
  TzvLockInformation info{};
  // With false the test runs under a temporary client id, with true under the connection's own.
  // The second call opens and closes the same file once more for db, so it is the one that could
  // upset pos.
  EXPECT_FALSE(db.RecordLocked(table, info, false));
  EXPECT_FALSE(db.RecordLocked(table, info, true));
  // The connection's own handle is still open and positioned.
  int32_t again = 0;
  length = 4;
  EXPECT_EQ(db.CallPervasive(rmop::GetPosition, pos, &again, length, key, 0), 0);
  EXPECT_EQ(again, position);

  // A missing file is no lock.
  FileTable missing((dir_ / "NONE.DAT").string(), position);
  EXPECT_FALSE(db.RecordLocked(missing, false));
}

// Reads the record with key id through the connection's handle; answers the status.
int16_t Find(TzvDatabase& db, PositionBlock& pos, int32_t id) {
  uint8_t record[16] = {};
  KeyBufferType key{};
  // GetEqual looks up the value in the key buffer, here through key 0, the file's single index.
  std::memcpy(key, &id, 4);
  uint16_t length = 16;
  return db.CallPervasive(rmop::GetEqual, pos, record, length, key, 0);
}

TEST_F(RecordFileTest, NestedTransactionsCommitAndRollBackAtTheOutermostLevel) {
  TzvDatabase db, reader;
  db.SetCompany("01");
  db.Open();
  reader.Open();
  PositionBlock pos{}, readerPos{};
  ASSERT_EQ(OpenFile(db, pos), 0);
  ASSERT_EQ(OpenFile(reader, readerPos), 0);

  // Two starts make one transaction in the record manager with two levels on the stack; the insert
  // belongs to that one transaction.
  db.StartTransaction();
  db.StartTransaction();
  ASSERT_EQ(Insert(db, pos, 1), 0);
  db.Commit();  // inner: nothing is committed yet
  // The reader is a separate client and sees committed records only. It gets an answer at once
  // instead of waiting for the writer.
  EXPECT_EQ(Find(reader, readerPos, 1), rmstatus::KeyValueNotFound);
  db.Commit();
  EXPECT_EQ(Find(reader, readerPos, 1), 0);

  db.StartTransaction();
  db.StartTransaction();
  ASSERT_EQ(Insert(db, pos, 2), 0);
  db.Rollback();  // inner: only pops
  // Looked up through db, which sees its own uncommitted insert. Finding it proves that the inner
  // rollback undid nothing.
  EXPECT_EQ(Find(db, pos, 2), 0);
  db.Rollback();
  EXPECT_EQ(Find(db, pos, 2), rmstatus::KeyValueNotFound);
  EXPECT_EQ(Find(reader, readerPos, 2), rmstatus::KeyValueNotFound);
  EXPECT_FALSE(db.TransactionActive());
}

TEST_F(RecordFileTest, LockTestSeesAnotherConnectionsLock) {
  TzvDatabase holder, tester;
  holder.Open();
  tester.Open();
  PositionBlock pos{};
  ASSERT_EQ(OpenFile(holder, pos), 0);
  ASSERT_EQ(Insert(holder, pos, 5), 0);
  int32_t position = 0;
  uint16_t length = 4;
  KeyBufferType key{};
  ASSERT_EQ(holder.CallPervasive(rmop::GetPosition, pos, &position, length, key, 0), 0);
  uint8_t record[16] = {};
  // GetDirect reads the wanted position from the first four bytes of the data buffer and then puts
  // the record in the same buffer. The position is therefore lost after the call.
  std::memcpy(record, &position, 4);
  length = 16;
  ASSERT_EQ(holder.CallPervasive(rmop::GetDirect + LockModeBias(lmS_NOWAIT_LOCK), pos, record,
                                 length, key, 0),
            0);

  FileTable table(path_, position);
  TzvLockInformation info{};
  // Excluding its own locks changes nothing for the tester, which holds none; the holder's lock
  // still counts.
  EXPECT_TRUE(tester.RecordLocked(table, info, true));
  EXPECT_EQ(int{info.ClientID.ClientIdentifier}, int{holder.ClientID().ClientIdentifier});
  EXPECT_TRUE(tester.RecordLocked(table, false));
  // The holder's own lock does not count when it excludes itself.
  EXPECT_FALSE(holder.RecordLocked(table, true));

  // Released, the record is free for everyone.
  std::memcpy(record, &position, 4);
  // The buffer holds the position again in place of the record read. Key number -1 tells Unlock to
  // release the record at that position, so four bytes are enough.
  length = 4;
  ASSERT_EQ(holder.CallPervasive(rmop::Unlock, pos, record, length, key, -1), 0);
  EXPECT_FALSE(tester.RecordLocked(table, true));
}

}  // namespace
}  // namespace zv

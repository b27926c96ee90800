// The record file's format: a file of the format before (which kept the record count in its
// description) is upgraded when opened for writing, also when the opening process is killed
// half-way; a file of a newer format is refused; the count is counted, and positions are taken in
// blocks that no two processes share.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "child_process.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

// A file read past the record manager, as the sqlite3 shell reads it.
class Raw {
 public:
  explicit Raw(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
  ~Raw() { sqlite3_close(db_); }
  int64_t Scalar(const std::string& sql) const {
    sqlite3_stmt* s = nullptr;
    int64_t v = -99;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
  }
  bool Exec(const std::string& sql) const { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
  // Every record by its position.
  std::map<int64_t, std::string> Records() const {
    std::map<int64_t, std::string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT position, data FROM records", -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW)
        out[sqlite3_column_int64(s, 0)].assign(static_cast<const char*>(sqlite3_column_blob(s, 1)),
                                               static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    sqlite3_finalize(s);
    return out;
  }
  // The key entries, in order, each with the position it leads to.
  std::vector<std::pair<std::string, int64_t>> Entries() const {
    std::vector<std::pair<std::string, int64_t>> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT e.entry, r.position FROM key_entries e JOIN records r ON r.entry = e.record "
                           "UNION ALL SELECT entry, position FROM records ORDER BY 1",
                           -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW)
        out.emplace_back(std::string(static_cast<const char*>(sqlite3_column_blob(s, 0)),
                                     static_cast<size_t>(sqlite3_column_bytes(s, 0))),
                         sqlite3_column_int64(s, 1));
    sqlite3_finalize(s);
    return out;
  }
  sqlite3* db_ = nullptr;
};

class RecmanFileFormat : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    // Key 0 the id, key 1 the name with duplicates.
    ASSERT_EQ(Create("T.DAT", CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}},
                                                {{5, 12, kKeyModifiable | kKeyDuplicates, kTypeZeroString}}})),
              0);
  }
  // Records 1..n, every third deleted again, so the positions have gaps. Written by a process of
  // its own, as a build of format 4 would have: this process never had the file open.
  void Fill(int32_t n) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const Client me = MakeClient('F', 'F');
      Block b{};
      if (Open(b, "T.DAT", 0, "", &me) != 0) _exit(3);
      for (int32_t id = 1; id <= n; ++id) {
        std::string r = Rec16(id, "n" + std::to_string(id % 7));
        if (Insert(b, r, 0, &me) != 0) _exit(4);
        uint32_t len = 16;
        if (id % 3 == 0 && Call(kOpDelete, b, r.data(), len, key_.data(), 0, &me) != 0) _exit(5);
      }
      _exit(Close(b, &me) == 0 ? 0 : 6);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // Makes the file as a build of format 4 left it: its format number, and its count stored.
  void MakeFormat4() {
    Raw raw(PathOf("T.DAT"));
    ASSERT_TRUE(raw.Exec("UPDATE file_spec SET record_count = (SELECT count(*) FROM records); PRAGMA user_version=4"));
  }
  uint32_t StatCount(Block& b, const Client* client = nullptr) {
    std::vector<uint8_t> stat(kStatSize);
    uint32_t len = kStatSize;
    EXPECT_EQ(Call(kOpStat, b, stat.data(), len, key_.data(), 0, client), 0);
    uint32_t count = 0;
    std::memcpy(&count, stat.data() + 6, 4);
    return count;
  }
  int16_t Direct(Block& b, uint32_t position, std::string& out) {
    out.assign(16, '\0');
    std::memcpy(out.data(), &position, 4);
    uint32_t len = 16;
    return Call(kOpGetDirect, b, out.data(), len, key_.data(), 0);
  }
  // A child process that opens the file, inserts `ids` outside a transaction and closes it.
  void InsertInChild(const std::vector<int32_t>& ids, std::vector<uint32_t>* positions = nullptr) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      const Client me = MakeClient('C', 'H');
      Block b{};
      if (Open(b, "T.DAT", 0, "", &me) != 0) _exit(3);
      for (int32_t id : ids) {
        std::string r = Rec16(id, "child");
        if (Insert(b, r, 0, &me) != 0) _exit(4);
        Send(fds[1], static_cast<int>(Position(b, &me)));
      }
      Close(b, &me);
      _exit(0);
    }
    close(fds[1]);
    for (size_t i = 0; i < ids.size(); ++i) {
      const int p = Receive(fds[0]);
      if (positions != nullptr) positions->push_back(static_cast<uint32_t>(p));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
};

TEST_F(RecmanFileFormat, RecmanAFileOfFormat4IsUpgradedKeepingEveryRecordPositionKeyAndTheCount) {
  Fill(200);
  MakeFormat4();
  std::map<int64_t, std::string> records;
  std::vector<std::pair<std::string, int64_t>> entries;
  int64_t high = 0;
  {
    Raw raw(PathOf("T.DAT"));
    records = raw.Records();
    entries = raw.Entries();
    high = raw.Scalar("SELECT position_high FROM file_spec");
    ASSERT_EQ(raw.Scalar("SELECT record_count FROM file_spec"), static_cast<int64_t>(records.size()));
  }
  Block b{};
  ASSERT_EQ(Open(b, "T.DAT"), 0);
  EXPECT_EQ(StatCount(b), records.size());
  {
    Raw raw(PathOf("T.DAT"));
    EXPECT_EQ(raw.Scalar("PRAGMA user_version"), 5);
    EXPECT_EQ(raw.Scalar("SELECT record_count FROM file_spec"), -1) << "the count is no longer kept";
    EXPECT_EQ(raw.Records(), records);
    EXPECT_EQ(raw.Entries(), entries);
    EXPECT_EQ(raw.Scalar("SELECT position_high FROM file_spec"), high);
  }
  for (const auto& [position, data] : records) {
    std::string got;
    ASSERT_EQ(Direct(b, static_cast<uint32_t>(position), got), 0) << position;
    EXPECT_EQ(got, data);
  }
  std::string r = Rec16(1000, "new");
  ASSERT_EQ(Insert(b, r), 0);
  EXPECT_GT(Position(b), high) << "a position of the format-4 file is never given again";
  EXPECT_EQ(StatCount(b), records.size() + 1);
  ASSERT_EQ(Close(b), 0);
}

// A read-only open reads the file of format 4 as it is, with its stored count, and writes nothing
// of it: older builds still read it. The first open for writing upgrades it, also while the
// read-only handle is open, and the read-only handle then counts as the upgraded file does.
TEST_F(RecmanFileFormat, RecmanAReadOnlyOpenLeavesAFileOfFormat4AsItIs) {
  Fill(30);
  MakeFormat4();
  std::map<int64_t, std::string> records;
  {
    Raw raw(PathOf("T.DAT"));
    records = raw.Records();
  }
  Block reader{};
  ASSERT_EQ(Open(reader, "T.DAT", kOpenReadOnly), 0);
  EXPECT_EQ(StatCount(reader), records.size());
  for (const auto& [position, data] : records) {
    std::string got;
    ASSERT_EQ(Direct(reader, static_cast<uint32_t>(position), got), 0) << position;
    EXPECT_EQ(got, data);
  }
  std::string refused = Rec16(500, "no");
  EXPECT_EQ(Insert(reader, refused), kStatusAccessDenied);
  {
    Raw raw(PathOf("T.DAT"));
    EXPECT_EQ(raw.Scalar("PRAGMA user_version"), 4) << "a read-only open upgraded the file";
    EXPECT_EQ(raw.Scalar("SELECT record_count FROM file_spec"), static_cast<int64_t>(records.size()));
  }
  Block writer{};
  ASSERT_EQ(Open(writer, "T.DAT"), 0);
  {
    Raw raw(PathOf("T.DAT"));
    EXPECT_EQ(raw.Scalar("PRAGMA user_version"), 5) << "an open for writing upgrades the file";
    EXPECT_EQ(raw.Scalar("SELECT record_count FROM file_spec"), -1);
  }
  std::string r = Rec16(1000, "new");
  ASSERT_EQ(Insert(writer, r), 0);
  EXPECT_EQ(StatCount(writer), records.size() + 1);
  EXPECT_EQ(StatCount(reader), records.size() + 1);
  ASSERT_EQ(Close(writer), 0);
  ASSERT_EQ(Close(reader), 0);
}

// The upgrade is one write transaction: a process killed at any point of its open leaves the file
// whole, of format 4 with its count or of format 5, and every record where it was.
TEST_F(RecmanFileFormat, RecmanAProcessKilledWhileUpgradingLeavesTheFileWholeInOneFormat) {
  Fill(120);
  MakeFormat4();
  std::map<int64_t, std::string> records;
  {
    Raw raw(PathOf("T.DAT"));
    records = raw.Records();
  }
  auto openInChild = [&] {
    const pid_t child = fork();
    if (child == 0) {
      const Client me = MakeClient('K', 'K');
      Block b{};
      _exit(Open(b, "T.DAT", 0, "", &me) == 0 ? 0 : 3);
    }
    return child;
  };
  // How long an open takes here: the kills are spread over it and a little beyond.
  const auto t0 = std::chrono::steady_clock::now();
  {
    const pid_t child = openInChild();
    ASSERT_GE(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  constexpr int kRounds = 60;
  std::map<int64_t, int> formats;
  for (int round = 0; round < kRounds; ++round) {
    MakeFormat4();
    const pid_t child = openInChild();
    ASSERT_GE(child, 0);
    std::this_thread::sleep_for(whole * round * 3 / (2 * kRounds));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    Raw raw(PathOf("T.DAT"));
    ASSERT_EQ(raw.Scalar("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"), 0) << round;
    const int64_t format = raw.Scalar("PRAGMA user_version");
    ++formats[format];
    const int64_t stored = raw.Scalar("SELECT record_count FROM file_spec");
    if (format == 4)
      EXPECT_EQ(stored, static_cast<int64_t>(records.size())) << round;
    else
      EXPECT_TRUE(format == 5 && stored == -1) << round << ": format " << format << ", count " << stored;
    EXPECT_EQ(raw.Records(), records) << round;
  }
  // The kills met the file in both formats.
  EXPECT_GT(formats[4], 0);
  EXPECT_GT(formats[5], 0);
  Block b{};
  ASSERT_EQ(Open(b, "T.DAT"), 0);
  EXPECT_EQ(StatCount(b), records.size());
  ASSERT_EQ(Close(b), 0);
}

TEST_F(RecmanFileFormat, RecmanAFileOfANewerFormatIsRefusedAndToldApart) {
  {
    Raw raw(PathOf("T.DAT"));
    ASSERT_TRUE(raw.Exec("PRAGMA user_version=6"));
  }
  Block b{};
  EXPECT_EQ(Open(b, "T.DAT"), kStatusNotARecordFile);
  EXPECT_TRUE(NewerRecordFileFormat(PathOf("T.DAT").c_str()));
  EXPECT_FALSE(OlderRecordFileFormat(PathOf("T.DAT").c_str()));
  {
    Raw raw(PathOf("T.DAT"));
    EXPECT_EQ(raw.Scalar("PRAGMA user_version"), 6) << "left as it was";
    ASSERT_TRUE(raw.Exec("PRAGMA user_version=3"));
  }
  EXPECT_EQ(Open(b, "T.DAT"), kStatusNotARecordFile);
  EXPECT_FALSE(NewerRecordFileFormat(PathOf("T.DAT").c_str()));
  EXPECT_TRUE(OlderRecordFileFormat(PathOf("T.DAT").c_str()));
}

// Two processes released together, each inserting outside a transaction and in transactions of
// one record: no position is given twice, and the count is every record.
TEST_F(RecmanFileFormat, RecmanTwoProcessesInsertingAtOnceNeverShareAPosition) {
  constexpr int32_t kEach = 400;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      close(go[1]);
      const Client me = MakeClient('P', static_cast<char>('A' + c));
      Block b{};
      if (Open(b, "T.DAT", 0, "", &me) != 0) _exit(3);
      if (Receive(go[0]) != 1) _exit(4);
      std::ofstream out(PathOf("positions" + std::to_string(c)));
      for (int32_t i = 0; i < kEach; ++i) {
        const int32_t id = (c + 1) * 100000 + i;
        std::string r = Rec16(id, "p");
        const bool inTransaction = i % 3 == 1;
        if (inTransaction && Tx(kOpBeginTransaction, me) != 0) _exit(5);
        if (Insert(b, r, 0, &me) != 0) _exit(6);
        const uint32_t position = Position(b, &me);
        if (inTransaction && Tx(kOpEndTransaction, me) != 0) _exit(7);
        out << id << ' ' << position << '\n';
      }
      out.close();
      Close(b, &me);
      _exit(out ? 0 : 8);
    }
  }
  close(go[0]);
  Send(go[1], 1);
  Send(go[1], 1);
  close(go[1]);
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::map<uint32_t, int32_t> idAt;
  for (int c = 0; c < 2; ++c) {
    std::ifstream in(PathOf("positions" + std::to_string(c)));
    int32_t id;
    uint32_t position;
    while (in >> id >> position) EXPECT_TRUE(idAt.emplace(position, id).second) << "position " << position << " twice";
  }
  EXPECT_EQ(idAt.size(), 2u * kEach);
  Block b{};
  ASSERT_EQ(Open(b, "T.DAT"), 0);
  EXPECT_EQ(StatCount(b), 2u * kEach);
  for (const auto& [position, id] : idAt) {
    std::string got;
    ASSERT_EQ(Direct(b, position, got), 0) << position;
    EXPECT_EQ(IdOf(got), id) << position;
  }
  ASSERT_EQ(Close(b), 0);
}

// An insert refused as a duplicate was to take a new block: the block was never stored, so another
// process may take those positions, and this one must not hand them out.
TEST_F(RecmanFileFormat, RecmanARefusedInsertLeavesNoBlockThatWasNeverStored) {
  InsertInChild({1});
  Block b{};
  ASSERT_EQ(Open(b, "T.DAT"), 0);
  std::string r = Rec16(1, "again");
  ASSERT_EQ(Insert(b, r), kStatusDuplicateKey);
  std::vector<uint32_t> theirs;
  InsertInChild({2, 3}, &theirs);
  r = Rec16(4, "mine");
  ASSERT_EQ(Insert(b, r), 0);
  const uint32_t mine = Position(b);
  for (uint32_t p : theirs) EXPECT_NE(mine, p);
  std::map<uint32_t, int32_t> idAt{{theirs[0], 2}, {theirs[1], 3}, {mine, 4}};
  for (const auto& [position, id] : idAt) {
    std::string got;
    ASSERT_EQ(Direct(b, position, got), 0) << position;
    EXPECT_EQ(IdOf(got), id) << position;
  }
  EXPECT_EQ(StatCount(b), 4u);
  ASSERT_EQ(Close(b), 0);
}

TEST_F(RecmanFileFormat, RecmanThePositionOfADeletedHighestRecordIsNeverGivenAgain) {
  Block b{};
  ASSERT_EQ(Open(b, "T.DAT"), 0);
  uint32_t highest = 0;
  for (int32_t id = 1; id <= 3; ++id) {
    std::string r = Rec16(id, "x");
    ASSERT_EQ(Insert(b, r), 0);
    highest = Position(b);
  }
  std::string r = Rec16(3, "x");
  uint32_t len = 16;
  ASSERT_EQ(Call(kOpDelete, b, r.data(), len, key_.data(), 0), 0);
  r = Rec16(4, "x");
  ASSERT_EQ(Insert(b, r), 0);
  EXPECT_GT(Position(b), highest);
  highest = Position(b);
  len = 16;
  ASSERT_EQ(Call(kOpDelete, b, r.data(), len, key_.data(), 0), 0);
  ASSERT_EQ(Close(b), 0);
  // Neither another process nor this one after opening the file again.
  std::vector<uint32_t> theirs;
  InsertInChild({5}, &theirs);
  EXPECT_GT(theirs.at(0), highest);
  ASSERT_EQ(Open(b, "T.DAT"), 0);
  r = Rec16(6, "x");
  ASSERT_EQ(Insert(b, r), 0);
  EXPECT_GT(Position(b), theirs.at(0));
  EXPECT_EQ(StatCount(b), 4u);
  ASSERT_EQ(Close(b), 0);
}

TEST_F(RecmanFileFormat, RecmanTheCountIsRightInsideATransactionAfterItAndAfterAnotherProcessCommits) {
  Block b{};
  ASSERT_EQ(Open(b, "T.DAT"), 0);
  for (int32_t id = 1; id <= 5; ++id) {
    std::string r = Rec16(id, "c");
    ASSERT_EQ(Insert(b, r), 0);
  }
  EXPECT_EQ(StatCount(b), 5u);
  ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
  std::string r = Rec16(6, "c");
  ASSERT_EQ(Insert(b, r), 0);
  EXPECT_EQ(StatCount(b), 6u) << "inside the transaction";
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  EXPECT_EQ(StatCount(b), 6u) << "after it";
  // Counted once: another process's commit is seen at the next count.
  InsertInChild({7, 8, 9});
  EXPECT_EQ(StatCount(b), 9u) << "after another process's commit";
  r = Rec16(9, "c");
  ASSERT_EQ(Get(kOpGetEqual, b, r, 0), 0);
  uint32_t len = 16;
  ASSERT_EQ(Call(kOpDelete, b, r.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(StatCount(b), 8u) << "after a delete";
  ASSERT_EQ(Close(b), 0);
}

// The documented ways to read a record file with sqlite3 still hold for this format.
TEST_F(RecmanFileFormat, RecmanAFileReadsWithTheDocumentedQueries) {
  Fill(9);
  Raw raw(PathOf("T.DAT"));
  EXPECT_EQ(raw.Scalar("PRAGMA application_id"), 0x5A565246);
  EXPECT_EQ(raw.Scalar("PRAGMA user_version"), 5);
  EXPECT_EQ(raw.Scalar("SELECT record_count FROM file_spec"), -1);
  EXPECT_EQ(raw.Scalar("SELECT count(*) FROM records"), 6);
  EXPECT_EQ(raw.Scalar("SELECT count(*) FROM (SELECT position, data FROM records WHERE entry < x'01' ORDER BY entry)"), 6);
  EXPECT_EQ(raw.Scalar("SELECT count(*) FROM (SELECT r.data FROM key_entries e JOIN records r ON r.entry = e.record "
                       "WHERE e.entry >= x'01' AND e.entry < x'02' ORDER BY e.entry)"),
            6);
  EXPECT_GE(raw.Scalar("SELECT position_high FROM file_spec"), raw.Scalar("SELECT max(position) FROM records"));
  // The count is answered from the position index, the smallest b-tree of the records.
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw.db_, "EXPLAIN QUERY PLAN SELECT count(*) FROM records", -1, &s, nullptr), SQLITE_OK);
  std::string plan;
  while (sqlite3_step(s) == SQLITE_ROW) plan += reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
  sqlite3_finalize(s);
  EXPECT_NE(plan.find("records_position"), std::string::npos) << plan;
}

}  // namespace
}  // namespace recman::test

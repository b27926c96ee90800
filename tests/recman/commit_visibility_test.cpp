// A commit over several record files as other processes see it: never part of it. A writer
// process deletes order heads with their lines in one transaction while a reader process, outside
// any transaction, scans the heads and then the lines; and a writer stopped and killed between
// its two file applications leaves nothing torn for a reader that had the files open already.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "recman/transactions.h"
#include "child_process.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

// Heads hold ids 1..kHeads; lines of head h hold ids h*100+1.. (HEADS.DAT commits first: the
// files of a commit go in path order, so a torn view shows lines whose head is gone).
constexpr int kHeads = 20;
constexpr int kLinesPerHead = 5;

// One client of the record manager in a child process, with the heads and lines files open.
class Orders {
 public:
  explicit Orders(char letter) : client_(MakeClient('O', letter)) {}

  bool Open(const std::string& dir) {
    return OpenFile(dir + "/HEADS.DAT", heads_) == 0 && OpenFile(dir + "/LINES.DAT", lines_) == 0;
  }

  // Inserts every head and line in one transaction.
  bool InsertAll() {
    if (Plain(kOpBeginTransaction + kConcurrentTransactionBias)) return false;
    for (int h = 1; h <= kHeads; ++h) {
      if (Insert(heads_, Rec16(h, "head"))) return false;
      for (int l = 1; l <= kLinesPerHead; ++l)
        if (Insert(lines_, Rec16(h * 100 + l, "line"))) return false;
    }
    return Plain(kOpEndTransaction) == 0;
  }

  // Deletes every head and line in one transaction.
  bool DeleteAll() {
    if (Plain(kOpBeginTransaction + kConcurrentTransactionBias)) return false;
    for (Block* b : {&heads_, &lines_}) {
      std::string r;
      int16_t st = Get(kOpGetGreaterOrEqual, *b, r);
      while (st == 0) {
        uint32_t len = 16;
        if (BTRCALLID(kOpDelete, b->data(), r.data(), &len, key_.data(), 255, 0, client_.data())) return false;
        st = Get(kOpGetNext, *b, r);
      }
      if (st != kStatusEndOfFile) return false;
    }
    return Plain(kOpEndTransaction) == 0;
  }

  // Reads the ids of the heads, then of the lines, each file whole. False on any other status
  // than the end of a file.
  bool Scan(std::set<int>& heads, std::vector<int>& lines) {
    heads.clear();
    lines.clear();
    std::vector<int> ids;
    if (!ScanFile(heads_, ids)) return false;
    heads.insert(ids.begin(), ids.end());
    return ScanFile(lines_, lines);
  }

 private:
  int16_t OpenFile(const std::string& path, Block& b) {
    key_.fill(0);
    std::memcpy(key_.data(), path.c_str(), path.size());
    uint32_t len = 0;
    return BTRCALLID(kOpOpen, b.data(), nullptr, &len, key_.data(), 255, 0, client_.data());
  }
  int16_t Plain(uint16_t op) {
    Block scratch{};
    uint32_t len = 0;
    return BTRCALLID(op, scratch.data(), nullptr, &len, nullptr, 0, 0, client_.data());
  }
  int16_t Insert(Block& b, std::string r) {
    uint32_t len = static_cast<uint32_t>(r.size());
    return BTRCALLID(kOpInsert, b.data(), r.data(), &len, key_.data(), 255, 0, client_.data());
  }
  int16_t Get(uint16_t op, Block& b, std::string& r) {
    if (op == kOpGetGreaterOrEqual) key_.fill(0);
    r.assign(16, '\0');
    uint32_t len = 16;
    return BTRCALLID(op, b.data(), r.data(), &len, key_.data(), 255, 0, client_.data());
  }
  bool ScanFile(Block& b, std::vector<int>& ids) {
    std::string r;
    int16_t st = Get(kOpGetGreaterOrEqual, b, r);
    for (; st == 0; st = Get(kOpGetNext, b, r)) ids.push_back(IdOf(r));
    return st == kStatusEndOfFile;
  }

  Client client_;
  Block heads_{}, lines_{};
  std::array<uint8_t, 256> key_{};
};

int TornLines(const std::set<int>& heads, const std::vector<int>& lines) {
  int torn = 0;
  for (int id : lines) torn += heads.count(id / 100) == 0;
  return torn;
}


// Rows in a record file as SQLite has them committed, read past the record manager.
int StoredRecords(const std::string& path) {
  sqlite3* db = nullptr;
  int n = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM records", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return n;
}

// Child processes of a test, killed and reaped when it leaves early; Wait reaps one as it ends.
class Children {
 public:
  ~Children() {
    for (pid_t p : pids_) {
      kill(p, SIGKILL);
      waitpid(p, nullptr, 0);
    }
  }
  pid_t Add(pid_t p) {
    if (p > 0) pids_.insert(p);
    return p;
  }
  int Wait(pid_t p) {
    int status = 0;
    waitpid(p, &status, 0);
    pids_.erase(p);
    return status;
  }

 private:
  std::set<pid_t> pids_;
};

void CloseAll(std::initializer_list<int> fds) {
  for (int fd : fds) close(fd);
}

class RecmanCommitVisibility : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    for (const char* f : {"HEADS.DAT", "LINES.DAT"}) ASSERT_EQ(Create(f, CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  }
};

// The writer's rounds: a few dozen in every run, many more on request
// (ZV_RECMAN_VISIBILITY_ROUNDS); a count, not a time, so a busy machine runs the same rounds.
int VisibilityRounds() {
  const char* text = std::getenv("ZV_RECMAN_VISIBILITY_ROUNDS");
  const int asked = text ? std::atoi(text) : 0;
  return asked > 0 ? asked : 60;
}

// Writer: round after round, inserts the orders, tells the reader, and deletes them all in one
// transaction; the next round starts when the reader has seen them gone. Round -1 ends the reader.
[[noreturn]] void DeletingWriter(const std::string& dir, int toReader, int fromReader) {
  Orders o('W');
  if (!o.Open(dir)) _exit(3);
  const int rounds = VisibilityRounds();
  for (int round = 0; round < rounds; ++round) {
    if (!o.InsertAll()) _exit(4);
    Send(toReader, round);
    if (!o.DeleteAll()) _exit(5);
    if (Receive(fromReader) != round) _exit(6);
  }
  Send(toReader, -1);
  _exit(0);
}

// Reader: scans heads then lines until a scan finds both empty, and counts the rounds in which
// some scan saw a line whose head was gone. Reports rounds, torn rounds and scans.
[[noreturn]] void ScanningReader(const std::string& dir, int fromWriter, int toWriter, int report) {
  Orders o('R');
  if (!o.Open(dir)) _exit(3);
  int rounds = 0, tornRounds = 0, scans = 0;
  std::set<int> heads;
  std::vector<int> lines;
  for (int round; (round = Receive(fromWriter)) >= 0;) {
    bool torn = false;
    do {
      if (!o.Scan(heads, lines)) _exit(4);
      ++scans;
      torn = torn || TornLines(heads, lines) > 0;
    } while (!heads.empty() || !lines.empty());
    ++rounds;
    tornRounds += torn;
    Send(toWriter, round);
  }
  Send(report, rounds);
  Send(report, tornRounds);
  Send(report, scans);
  _exit(0);
}

TEST_F(RecmanCommitVisibility, RecmanReaderNeverSeesLinesWhoseHeadADeletingCommitRemoved) {
  int toReader[2], toWriter[2], report[2];
  ASSERT_EQ(pipe(toReader), 0);
  ASSERT_EQ(pipe(toWriter), 0);
  ASSERT_EQ(pipe(report), 0);
  Children children;
  // Each child keeps only its own ends, so that either one's death ends the other's wait.
  pid_t reader = children.Add(fork());
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    CloseAll({toReader[1], toWriter[0], report[0]});
    ScanningReader(dir_.string(), toReader[0], toWriter[1], report[1]);
  }
  pid_t writer = children.Add(fork());
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    CloseAll({toReader[0], toWriter[1], report[0], report[1]});
    DeletingWriter(dir_.string(), toReader[1], toWriter[0]);
  }
  CloseAll({toReader[0], toReader[1], toWriter[0], toWriter[1], report[1]});
  const int rounds = Receive(report[0]), tornRounds = Receive(report[0]), scans = Receive(report[0]);
  close(report[0]);
  int status = children.Wait(writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
  status = children.Wait(reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader status " << status;
  EXPECT_GE(rounds, 20);
  EXPECT_GT(scans, rounds);  // scans ran while the deletions were committed
  EXPECT_EQ(tornRounds, 0) << "of " << rounds << " rounds, " << scans << " scans";
}

// The writer's hook between its two file applications: it stops, for the test to kill it there.

TEST_F(RecmanCommitVisibility, RecmanWriterKilledBetweenTwoFilesLeavesNothingTornForAnOpenReader) {
  {
    Orders setup('S');
    ASSERT_TRUE(setup.Open(dir_.string()));
    ASSERT_TRUE(setup.InsertAll());
  }
  // The reader opens the files before the kill, so no opening replays the log for it.
  int ready[2], go[2], report[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(report), 0);
  Children children;
  pid_t reader = children.Add(fork());
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    CloseAll({ready[0], go[1], report[0]});
    Orders o('R');
    if (!o.Open(dir_.string())) _exit(3);
    Send(ready[1], 1);
    if (Receive(go[0]) != 1) _exit(4);
    std::set<int> heads;
    std::vector<int> lines;
    if (!o.Scan(heads, lines)) _exit(5);
    Send(report[1], static_cast<int>(heads.size()));
    Send(report[1], static_cast<int>(lines.size()));
    _exit(0);
  }
  CloseAll({ready[1], go[0], report[1]});
  ASSERT_EQ(Receive(ready[0]), 1);

  pid_t writer = children.Add(fork());
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    SetCommitProbe(StopBetweenFiles);
    Orders o('W');
    if (!o.Open(dir_.string())) _exit(3);
    o.DeleteAll();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, WUNTRACED), writer);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the writer did not stop between its files: " << status;
  // The kill lands between the two applications: the heads are gone from the disk, the lines not.
  EXPECT_EQ(StoredRecords(PathOf("HEADS.DAT")), 0);
  EXPECT_EQ(StoredRecords(PathOf("LINES.DAT")), kHeads * kLinesPerHead);
  kill(writer, SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(children.Wait(writer)));

  Send(go[1], 1);
  const int heads = Receive(report[0]), lines = Receive(report[0]);
  status = children.Wait(reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader status " << status;
  // The whole commit (its log finished it) or none of it, never the heads gone and lines left.
  EXPECT_TRUE((heads == 0 && lines == 0) || (heads == kHeads && lines == kHeads * kLinesPerHead))
      << heads << " heads, " << lines << " lines";
  EXPECT_EQ(StoredRecords(PathOf("HEADS.DAT")), 0);
  EXPECT_EQ(StoredRecords(PathOf("LINES.DAT")), 0);
  CloseAll({ready[0], go[1], report[0]});
}

}  // namespace
}  // namespace recman::test

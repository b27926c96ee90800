// Transactions of several processes writing the same records, writers inserting at once without a
// lock, and transactions whose records trade unique key values among themselves. Writers increment one balance row, each in a transaction
// that also inserts a ledger row, pinned to one core so that they are switched in the middle of
// their calls: every increment is kept or its writer was told (80 or 84) and tried again. A
// transaction that swaps, shifts or cycles unique key values commits whole, a reader in another
// process sees the old values or the new ones, and a real duplicate in the final state keeps
// nothing.
//
// ZV_RECMAN_CONTENTION_ROUNDS sets the increments per writer (default 100) for a longer run.
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "recman/sync_setting.h"
#include "child_process.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

// BALANCE.DAT: id (key 0) and a 64-bit balance at offset 8. LEDGER.DAT: one row per increment.
std::string BalanceRecord(int32_t id, int64_t balance) {
  std::string r = Rec16(id, "");
  std::memcpy(r.data() + 8, &balance, 8);
  return r;
}

int64_t BalanceOf(const std::string& r) {
  int64_t v = 0;
  if (r.size() >= 16) std::memcpy(&v, r.data() + 8, 8);
  return v;
}

int Rounds() {
  const char* v = std::getenv("ZV_RECMAN_CONTENTION_ROUNDS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 100;
}

// The first core this process may run on: every writer runs there.
int OneCore() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return -1;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) return c;
  return -1;
}

// A client of its own in a child process.
class Client16 {
 public:
  explicit Client16(char letter, uint16_t thread = 1) : client_(MakeClient('W', letter, thread)) {}

  int16_t Open(const std::string& path, Block& b) {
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
  int16_t Begin() { return Plain(kOpBeginTransaction + kConcurrentTransactionBias); }
  int16_t Insert(Block& b, std::string r) {
    uint32_t len = static_cast<uint32_t>(r.size());
    return BTRCALLID(kOpInsert, b.data(), r.data(), &len, key_.data(), 255, 0, client_.data());
  }
  int16_t GetEqual(Block& b, int key, int32_t value, std::string& r) {
    key_.fill(0);
    std::memcpy(key_.data(), &value, 4);
    r.assign(16, '\0');
    uint32_t len = 16;
    return BTRCALLID(kOpGetEqual, b.data(), r.data(), &len, key_.data(), 255, static_cast<int8_t>(key),
                     client_.data());
  }
  int16_t Update(Block& b, int key, std::string r) {
    uint32_t len = static_cast<uint32_t>(r.size());
    return BTRCALLID(kOpUpdate, b.data(), r.data(), &len, key_.data(), 255, static_cast<int8_t>(key),
                     client_.data());
  }
  // The values of the 4-byte field at `offset` of every record, walked on key `key`; false on a
  // status other than the end of the file.
  bool Walk(Block& b, int key, size_t offset, std::vector<int32_t>& out) {
    out.clear();
    key_.fill(0);
    std::string r(16, '\0');
    uint32_t len = 16;
    int16_t st = BTRCALLID(kOpGetFirst, b.data(), r.data(), &len, key_.data(), 255, static_cast<int8_t>(key),
                           client_.data());
    for (; st == 0; st = BTRCALLID(kOpGetNext, b.data(), r.data(), &len, key_.data(), 255,
                                   static_cast<int8_t>(key), client_.data())) {
      int32_t v;
      std::memcpy(&v, r.data() + offset, 4);
      out.push_back(v);
      len = 16;
    }
    return st == kStatusEndOfFile;
  }

 private:
  Client client_;
  std::array<uint8_t, 256> key_{};
};

// -1 unless a whole value arrived.
int ReceiveWhole(int fd) {
  int value = -1;
  return read(fd, &value, sizeof value) == sizeof value ? value : -1;
}

// One writer: `rounds` increments of the balance, each with its ledger row, in one transaction
// each; a transaction refused for a conflict (80), a record in use (84) or a deadlock (78) is
// abandoned and tried again after 1-5 ms. Reports its retries; exits non-zero on any other status.
[[noreturn]] void Incrementer(const std::string& dir, int index, int rounds, int core, int report) {
  if (core >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  SetRecordManagerSyncs(false);
  Client16 c(static_cast<char>('a' + index));
  Block balance{}, ledger{};
  if (c.Open(dir + "/BALANCE.DAT", balance) || c.Open(dir + "/LEDGER.DAT", ledger)) _exit(3);
  int retries = 0, longest = 0;
  for (int i = 1; i <= rounds; ++i) {
    for (int run = 0;; ++run) {
      longest = std::max(longest, run);
      if (c.Begin()) _exit(4);
      std::string r;
      int16_t st = c.Insert(ledger, Rec16((index + 1) * 1000000 + i, "post"));
      if (st == 0) st = c.GetEqual(balance, 0, 1, r);
      if (st == 0) st = c.Update(balance, 0, BalanceRecord(1, BalanceOf(r) + 1));
      if (st == 0) {
        st = c.Plain(kOpEndTransaction);
      } else {
        c.Plain(kOpAbortTransaction);
      }
      if (st == 0) break;
      if (st != kStatusConflict && st != kStatusRecordInUse && st != kStatusDeadlock) _exit(10);
      ++retries;
      usleep(static_cast<useconds_t>(1000 + (retries * 7919 + index * 104729) % 4000));  // 1-5 ms
    }
  }
  const int pair[2] = {retries, longest};  // one write: the writers share the pipe
  (void)!write(report, pair, sizeof pair);
  _exit(0);
}

class RecmanConcurrentWrites : public RecmanTest, public ::testing::WithParamInterface<int> {};

TEST_P(RecmanConcurrentWrites, RecmanIncrementsOfOneRowByWritersOnOneCoreAreAllKept) {
  const int writers = GetParam();
  ASSERT_EQ(Create("BALANCE.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  ASSERT_EQ(Create("LEDGER.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  Block b{};
  ASSERT_EQ(Open(b, "BALANCE.DAT"), 0);
  std::string row = BalanceRecord(1, 0);
  ASSERT_EQ(Insert(b, row), 0);
  ASSERT_EQ(Close(b), 0);

  const int rounds = Rounds();
  const int core = OneCore();
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  std::vector<pid_t> pids;
  for (int i = 0; i < writers; ++i) {
    pid_t p = fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
      close(report[0]);
      Incrementer(dir_.string(), i, rounds, core, report[1]);
    }
    pids.push_back(p);
  }
  close(report[1]);
  // A writer's report: its retries, then the most in a row one increment took.
  int retries = 0, longest = 0;
  for (int i = 0; i < 2 * writers; ++i) {
    const int value = std::max(0, ReceiveWhole(report[0]));
    if (i % 2) longest = std::max(longest, value);
    else retries += value;
  }
  close(report[0]);
  std::printf("%d writers, %d increments each: %d retries, at most %d in a row\n", writers, rounds, retries, longest);
  for (pid_t p : pids) {
    int status = 0;
    waitpid(p, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
  }

  ASSERT_EQ(Open(b, "BALANCE.DAT"), 0);
  key_.fill(0);
  int32_t one = 1;
  std::memcpy(key_.data(), &one, 4);
  ASSERT_EQ(Get(kOpGetEqual, b, row, 0), 0);
  EXPECT_EQ(BalanceOf(row), int64_t(writers) * rounds) << retries << " retries";
  Block l{};
  ASSERT_EQ(Open(l, "LEDGER.DAT"), 0);
  uint32_t rows = 0;
  std::string r;
  key_.fill(0);
  for (int16_t st = Get(kOpGetFirst, l, r, 0); st == 0; st = Get(kOpGetNext, l, r, 0)) ++rows;
  EXPECT_EQ(rows, uint32_t(writers) * uint32_t(rounds));
  Close(l);
  Close(b);
}

INSTANTIATE_TEST_SUITE_P(Writers, RecmanConcurrentWrites, ::testing::Values(2, 4));

// One poster into a file shaped as the ledger's transactions (key 0 an auto-increment value, key
// 1 the writer, with duplicates), without any lock: in turn a transaction of three records that
// also counts them in a shared balance row, and a record of its own. A clash answered 80 or 84 is
// tried again; reports its retries and the first other status (0: none).
[[noreturn]] void Poster(const std::string& dir, int index, int rounds, int core, int report) {
  if (core >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  SetRecordManagerSyncs(false);
  Client16 c(static_cast<char>('a' + index));
  Block trans{}, balance{};
  int retries = 0, other = 0;
  if (c.Open(dir + "/TRANS.DAT", trans) || c.Open(dir + "/BALANCE.DAT", balance)) other = -1;
  for (int i = 0; i < rounds && other == 0; ++i) {
    const bool inTransaction = i % 2 == 0;
    for (;;) {
      int16_t st = inTransaction ? c.Begin() : 0;
      for (int r = 0; st == 0 && r < (inTransaction ? 3 : 1); ++r) {
        std::string row = Rec16(0, "");
        std::memcpy(row.data() + 4, &index, 4);
        st = c.Insert(trans, row);
      }
      if (inTransaction) {
        std::string b;
        if (st == 0) st = c.GetEqual(balance, 0, 1, b);
        if (st == 0) st = c.Update(balance, 0, BalanceRecord(1, BalanceOf(b) + 3));
        if (st == 0) st = c.Plain(kOpEndTransaction);
        else c.Plain(kOpAbortTransaction);
      }
      if (st == 0) break;
      if (st != kStatusConflict && st != kStatusRecordInUse) {
        other = st;
        break;
      }
      ++retries;
    }
  }
  const int pair[2] = {retries, other};  // one write: the writers share the pipe
  (void)!write(report, pair, sizeof pair);
  _exit(0);
}

class RecmanPostersWithoutALock : public RecmanTest, public ::testing::WithParamInterface<int> {};

// Writers posting at once without a lock: every clash is one to retry (80 or 84), never a
// duplicate key (5), which would tell the writer its record can never go in; every record is
// kept, each with an auto-increment value of its own, and every count in the balance.
TEST_P(RecmanPostersWithoutALock, RecmanClashesAnswerOnlyStatusesToRetry) {
  const int writers = GetParam();
  ASSERT_EQ(Create("TRANS.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeAutoIncrement}},
                                                 {{5, 4, kKeyDuplicates, kTypeInteger}}})),
            0);
  ASSERT_EQ(Create("BALANCE.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  Block b{};
  ASSERT_EQ(Open(b, "BALANCE.DAT"), 0);
  std::string row = BalanceRecord(1, 0);
  ASSERT_EQ(Insert(b, row), 0);
  const int rounds = Rounds();
  const int core = OneCore();
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  std::vector<pid_t> pids;
  for (int i = 0; i < writers; ++i) {
    pid_t p = fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
      close(report[0]);
      Poster(dir_.string(), i, rounds, core, report[1]);
    }
    pids.push_back(p);
  }
  close(report[1]);
  int retries = 0;
  for (int i = 0; i < writers; ++i) {
    int pair[2] = {0, -2};
    EXPECT_EQ(read(report[0], pair, sizeof pair), static_cast<ssize_t>(sizeof pair));
    retries += pair[0];
    EXPECT_EQ(pair[1], 0) << "a writer was answered " << pair[1];
  }
  close(report[0]);
  for (pid_t p : pids) waitpid(p, nullptr, 0);
  std::printf("%d writers, %d rounds each: %d retries\n", writers, rounds, retries);

  const uint32_t expected = uint32_t(writers) * uint32_t(rounds / 2 * 3 + rounds / 2);
  Block t{};
  ASSERT_EQ(Open(t, "TRANS.DAT"), 0);
  std::set<int32_t> ids;
  uint32_t rows = 0;
  std::string r;
  key_.fill(0);
  for (int16_t st = Get(kOpGetFirst, t, r, 0); st == 0; st = Get(kOpGetNext, t, r, 0), ++rows) ids.insert(IdOf(r));
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(ids.size(), rows);
  key_.fill(0);
  int32_t one = 1;
  std::memcpy(key_.data(), &one, 4);
  ASSERT_EQ(Get(kOpGetEqual, b, row, 0), 0);
  EXPECT_EQ(BalanceOf(row), int64_t(writers) * (rounds / 2) * 3);
  Close(t);
  Close(b);
}

INSTANTIATE_TEST_SUITE_P(Writers, RecmanPostersWithoutALock, ::testing::Values(2, 4));

// NUMBERS.DAT: id (key 0) and number (key 1) at offset 4, both unique and modifiable.
class RecmanKeyTrades : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("NUMBERS.DAT", CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}},
                                                      {{5, 4, kKeyModifiable, kTypeInteger}}})),
              0);
    ASSERT_EQ(Open(file_, "NUMBERS.DAT"), 0);
    for (int32_t i = 1; i <= 3; ++i) {
      std::string r = Record(i, i);
      ASSERT_EQ(Insert(file_, r), 0);
    }
  }
  void TearDown() override {
    Close(file_);
    RecmanTest::TearDown();
  }

  static std::string Record(int32_t id, int32_t number) {
    std::string r = Rec16(id, "");
    std::memcpy(r.data() + 4, &number, 4);
    return r;
  }

  // Sets field `key` (0: id, 1: number) of the record holding `from` there to `to`.
  int16_t Change(int key, int32_t from, int32_t to) {
    key_.fill(0);
    std::memcpy(key_.data(), &from, 4);
    std::string r;
    if (int16_t st = Get(kOpGetEqual, file_, r, static_cast<int8_t>(key))) return st;
    std::memcpy(r.data() + 4 * key, &to, 4);
    uint32_t len = 16;
    return Call(kOpUpdate, file_, r.data(), len, key_.data(), static_cast<int8_t>(key));
  }

  // (id, number) of every record, walked on key `key`.
  std::vector<std::pair<int32_t, int32_t>> Rows(int key) {
    std::vector<std::pair<int32_t, int32_t>> out;
    std::string r;
    key_.fill(0);
    for (int16_t st = Get(kOpGetFirst, file_, r, static_cast<int8_t>(key)); st == 0;
         st = Get(kOpGetNext, file_, r, static_cast<int8_t>(key))) {
      int32_t number;
      std::memcpy(&number, r.data() + 4, 4);
      out.emplace_back(IdOf(r), number);
    }
    return out;
  }

  int16_t Plain(uint16_t op) {
    Block scratch{};
    uint32_t len = 0;
    return Call(op, scratch, nullptr, len, nullptr, 0);
  }

  Block file_{};
};

struct Trade {
  const char* name;
  int key;                                  // the field changed
  std::vector<std::pair<int32_t, int32_t>> steps;  // value from -> to, in the transaction's order
  std::vector<std::pair<int32_t, int32_t>> after;  // (id, number) on key 0 after End
};

TEST_F(RecmanKeyTrades, RecmanSwapsShiftsAndCyclesOfUniqueValuesCommitWhole) {
  const std::vector<Trade> trades = {
      {"swap of two numbers", 1, {{1, 99}, {2, 1}, {99, 2}}, {{1, 2}, {2, 1}, {3, 3}}},
      {"shift of numbers", 1, {{3, 4}, {2, 3}, {1, 2}}, {{1, 2}, {2, 3}, {3, 4}}},
      {"cycle of three numbers", 1, {{1, 99}, {3, 1}, {2, 3}, {99, 2}}, {{1, 2}, {2, 3}, {3, 1}}},
      {"shift of ids (the rows move)", 0, {{3, 4}, {2, 3}, {1, 2}}, {{2, 1}, {3, 2}, {4, 3}}},
      {"swap of two ids", 0, {{1, 99}, {2, 1}, {99, 2}}, {{1, 2}, {2, 1}, {3, 3}}},
  };
  for (const Trade& t : trades) {
    SCOPED_TRACE(t.name);
    TearDown();
    SetUp();
    ASSERT_EQ(Plain(kOpBeginTransaction), 0);
    for (auto [from, to] : t.steps) ASSERT_EQ(Change(t.key, from, to), 0) << from << " -> " << to;
    ASSERT_EQ(Plain(kOpEndTransaction), 0);
    EXPECT_EQ(Rows(0), t.after);
    auto byNumber = t.after;
    std::sort(byNumber.begin(), byNumber.end(), [](auto a, auto b) { return a.second < b.second; });
    EXPECT_EQ(Rows(1), byNumber);
  }
}

TEST_F(RecmanKeyTrades, RecmanADuplicateInTheFinalStateKeepsNothing) {
  const Client other = MakeClient('O', 'T');
  Block b{};
  ASSERT_EQ(Open(b, "NUMBERS.DAT", 0, "", &other), 0);
  ASSERT_EQ(Plain(kOpBeginTransaction), 0);
  ASSERT_EQ(Change(1, 3, 4), 0);
  ASSERT_EQ(Change(1, 2, 3), 0);
  ASSERT_EQ(Change(1, 1, 2), 0);
  // Another client takes number 4 before End: the shift's final state holds it twice.
  std::string r = Record(7, 4);
  ASSERT_EQ(Insert(b, r, 0, &other), 0);
  EXPECT_EQ(Plain(kOpEndTransaction), kStatusDuplicateKey);
  EXPECT_EQ(Rows(0), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 2}, {3, 3}, {7, 4}}));
  EXPECT_EQ(Rows(1), Rows(0));
  Close(b, &other);
}

// A reader process walks the numbers while the test shifts them up and down, one transaction a
// shift: every walk finds the three records, with the old numbers or the new ones.
TEST_F(RecmanKeyTrades, RecmanAReaderSeesAShiftBeforeOrAfterNeverHalfWay) {
  constexpr int kShifts = 200;
  int stop[2], report[2];
  ASSERT_EQ(pipe(stop), 0);
  ASSERT_EQ(pipe(report), 0);
  pid_t reader = fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    close(stop[1]);
    close(report[0]);
    Client16 c('r');
    Block b{};
    if (c.Open(PathOf("NUMBERS.DAT"), b)) _exit(3);
    const std::vector<int32_t> low{1, 2, 3}, high{2, 3, 4};
    Send(report[1], 1);
    int scans = 0, torn = 0;
    std::vector<int32_t> numbers;
    for (pollfd p{stop[0], POLLIN, 0}; poll(&p, 1, 0) == 0; ++scans) {
      if (!c.Walk(b, 1, 4, numbers)) _exit(4);
      torn += numbers != low && numbers != high;
    }
    Send(report[1], scans);
    Send(report[1], torn);
    _exit(0);
  }
  close(stop[0]);
  close(report[1]);
  ASSERT_EQ(ReceiveWhole(report[0]), 1);
  int commits = 0;
  for (int round = 0; round < kShifts; ++round) {
    const bool up = round % 2 == 0;
    ASSERT_EQ(Plain(kOpBeginTransaction), 0);
    if (up)
      for (int32_t n : {3, 2, 1}) ASSERT_EQ(Change(1, n, n + 1), 0);
    else
      for (int32_t n : {2, 3, 4}) ASSERT_EQ(Change(1, n, n - 1), 0);
    ASSERT_EQ(Plain(kOpEndTransaction), 0) << "round " << round;
    ++commits;
  }
  close(stop[1]);
  const int scans = ReceiveWhole(report[0]), torn = ReceiveWhole(report[0]);
  close(report[0]);
  int status = 0;
  waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader status " << status;
  EXPECT_EQ(commits, kShifts);
  EXPECT_GT(scans, 0);
  EXPECT_EQ(torn, 0) << "of " << scans << " walks";
}

}  // namespace
}  // namespace recman::test

// Record positions taken by transactions: one per record inserted, never two alike across
// processes, and a bookmark taken inside a transaction still right after End.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>

#include "recman_fixture.h"

namespace recman::test {
namespace {

// The file's position high-water mark as stored, read past the record manager.
int64_t PositionHigh(const std::string& path) {
  sqlite3* db = nullptr;
  int64_t high = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT position_high FROM file_spec WHERE id = 1", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      high = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return high;
}

class RecmanPositions : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("T.DAT", CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}}})), 0);
  }
  int16_t Tx(uint16_t op, const Client& client) {
    Block scratch{};
    uint32_t len = 0;
    return BTRCALLID(op, scratch.data(), nullptr, &len, nullptr, 0, 0, client.data());
  }
  int16_t Direct(Block& b, uint32_t position, std::string& out, const Client* client = nullptr) {
    out.assign(16, '\0');
    std::memcpy(out.data(), &position, 4);
    uint32_t len = 16;
    return Call(kOpGetDirect, b, out.data(), len, key_.data(), 0, client);
  }

  // One inserting process: transactions of 1 to 4 inserts; each record's bookmark, taken inside its
  // transaction, is written to `out` as "id position".
  [[noreturn]] void Inserter(const std::string& file, const std::string& out, int32_t base,
                             char letter) {
    const Client me = MakeClient('P', letter);
    Block b{};
    if (Open(b, file, 0, "", &me) != 0) _exit(3);
    std::ofstream f(out);
    int32_t id = base;
    for (int round = 0; round < 150; ++round) {
      if (Tx(kOpBeginTransaction, me) != 0) _exit(4);
      std::vector<std::pair<int32_t, uint32_t>> taken;
      for (int i = 0; i <= round % 4; ++i) {
        std::string r = Rec16(++id, "p");
        if (Insert(b, r, 0, &me) != 0) _exit(5);
        taken.emplace_back(id, Position(b, &me));
      }
      if (Tx(kOpEndTransaction, me) != 0) _exit(6);
      for (auto [i, p] : taken) f << i << ' ' << p << '\n';
    }
    f.close();
    Close(b, &me);
    _exit(f ? 0 : 7);
  }
};

// The process takes positions from the file in blocks (the mark stored stands at most a block
// above the last position given); within them each record takes one, consecutively.
TEST_F(RecmanPositions, RecmanEachTransactionTakesThePositionsOfItsRecordsOnly) {
  constexpr int64_t kBlock = 64;
  Block b{};
  ASSERT_EQ(Open(b, "T.DAT"), 0);
  const int64_t before = PositionHigh(PathOf("T.DAT"));
  uint32_t last = 0;
  for (int32_t id = 1; id <= 1000; ++id) {
    ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
    std::string r = Rec16(id, "x");
    ASSERT_EQ(Insert(b, r), 0);
    last = Position(b);
    ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  }
  EXPECT_EQ(static_cast<int64_t>(last), before + 1000);
  EXPECT_GE(PositionHigh(PathOf("T.DAT")), static_cast<int64_t>(last));
  EXPECT_LT(PositionHigh(PathOf("T.DAT")) - last, kBlock);

  // Transactions of several inserts take exactly as many, following on from the last one's.
  for (int32_t n : {2, 3, 7, 300}) {
    ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
    for (int32_t i = 0; i < n; ++i) {
      std::string r = Rec16(10000 * n + i, "y");
      ASSERT_EQ(Insert(b, r), 0);
      EXPECT_EQ(Position(b), last + 1) << n << " " << i;
      last = Position(b);
    }
    ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
    EXPECT_GE(PositionHigh(PathOf("T.DAT")), static_cast<int64_t>(last)) << n;
    EXPECT_LT(PositionHigh(PathOf("T.DAT")) - last, kBlock) << n;
  }

  // An aborted insert's position is never handed out again.
  ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
  std::string r = Rec16(5000, "gone");
  ASSERT_EQ(Insert(b, r), 0);
  const uint32_t aborted = Position(b);
  ASSERT_EQ(Tx(kOpAbortTransaction, client_), 0);
  ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
  r = Rec16(5001, "kept");
  ASSERT_EQ(Insert(b, r), 0);
  EXPECT_GT(Position(b), aborted);
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  std::string got;
  EXPECT_EQ(Direct(b, aborted, got), kStatusInvalidRecordAddress);
  ASSERT_EQ(Close(b), 0);
}

TEST_F(RecmanPositions, RecmanATransactionTakesTheLastPositionsThenAnswersFileFull) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PathOf("T.DAT").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE file_spec SET position_high = 2147483642 WHERE id = 1", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  Block b{};
  ASSERT_EQ(Open(b, "T.DAT"), 0);
  ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
  std::vector<uint32_t> taken;
  for (int32_t id = 1; id <= 5; ++id) {
    std::string r = Rec16(id, "last");
    ASSERT_EQ(Insert(b, r), 0) << id;
    taken.push_back(Position(b));
  }
  std::string r = Rec16(6, "none");
  EXPECT_EQ(Insert(b, r), kStatusFileFull);
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  EXPECT_EQ(taken, (std::vector<uint32_t>{2147483643, 2147483644, 2147483645, 2147483646, 2147483647}));
  std::string got;
  EXPECT_EQ(Direct(b, 2147483647, got), 0);
  EXPECT_EQ(IdOf(got), 5);
  EXPECT_EQ(PositionHigh(PathOf("T.DAT")), 2147483647);
  ASSERT_EQ(Close(b), 0);
}

// Inside one process: a transaction whose reservation another one followed gives nothing back,
// and a plain insert between them takes a position of its own.
TEST_F(RecmanPositions, RecmanInterleavedTransactionsNeverShareAPosition) {
  const Client other = MakeClient('A', 'C');
  Block a{}, b{};
  ASSERT_EQ(Open(a, "T.DAT"), 0);
  ASSERT_EQ(Open(b, "T.DAT", 0, "", &other), 0);
  std::map<uint32_t, int32_t> idAt;
  auto put = [&](Block& blk, int32_t id, const Client* c) {
    std::string r = Rec16(id, "z");
    ASSERT_EQ(Insert(blk, r, 0, c), 0);
    EXPECT_TRUE(idAt.emplace(Position(blk, c), id).second) << id;
  };
  ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
  ASSERT_EQ(Tx(kOpBeginTransaction, other), 0);
  for (int32_t id = 1; id <= 3; ++id) put(a, id, nullptr);  // leaves a reserved position unused
  put(b, 11, &other);  // reserved behind it
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  put(a, 21, nullptr);  // outside any transaction, above both reservations
  put(a, 22, nullptr);
  put(b, 12, &other);
  ASSERT_EQ(Tx(kOpEndTransaction, other), 0);
  put(a, 23, nullptr);
  for (auto [position, id] : idAt) {
    std::string got;
    ASSERT_EQ(Direct(a, position, got), 0) << position;
    EXPECT_EQ(IdOf(got), id) << position;
  }
  EXPECT_GE(PositionHigh(PathOf("T.DAT")), static_cast<int64_t>(idAt.rbegin()->first));
  ASSERT_EQ(Close(b, &other), 0);
  ASSERT_EQ(Close(a), 0);
}

TEST_F(RecmanPositions, RecmanTwoProcessesInsertingAtOnceGetDistinctPositions) {
  const std::string outA = PathOf("a.txt"), outB = PathOf("b.txt");
  pid_t a = fork();
  ASSERT_GE(a, 0);
  if (a == 0) Inserter("T.DAT", outA, 100000, 'A');
  pid_t b = fork();
  if (b == 0) Inserter("T.DAT", outB, 200000, 'B');
  int status = 0;
  waitpid(a, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_GE(b, 0);
  waitpid(b, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  std::map<uint32_t, int32_t> idAt;
  for (const std::string& out : {outA, outB}) {
    std::ifstream f(out);
    int32_t id;
    uint32_t position;
    while (f >> id >> position) {
      EXPECT_NE(position, 0u);
      EXPECT_TRUE(idAt.emplace(position, id).second) << "position " << position << " given twice";
    }
  }
  ASSERT_EQ(idAt.size(), 2u * (150 / 4 * 10 + 1 + 2));  // 37 full cycles of 1+2+3+4, then 1 and 2
  Block blk{};
  ASSERT_EQ(Open(blk, "T.DAT"), 0);
  for (auto [position, id] : idAt) {
    std::string got;
    ASSERT_EQ(Direct(blk, position, got), 0) << position;
    EXPECT_EQ(IdOf(got), id) << position;
  }
  ASSERT_EQ(Close(blk), 0);
  // Reservations lost to the other process waste at most as many as their transaction inserted.
  EXPECT_LE(PositionHigh(PathOf("T.DAT")), static_cast<int64_t>(2 * idAt.size()));
}


// Every call on a handle leaves the position of its current record in the position block, where a
// reader takes each record's bookmark instead of asking Get Position after it: along a walk both
// ways, by key, by position, through a transaction's own writes, and 0 after a delete.
TEST_F(RecmanPositions, RecmanEachCallLeavesTheCurrentRecordsPositionInTheBlock) {
  Block b{};
  ASSERT_EQ(Open(b, "T.DAT"), 0);
  for (int32_t id = 1; id <= 6; ++id) {
    std::string r = Rec16(id * 10, "w");
    ASSERT_EQ(Insert(b, r), 0);
  }
  auto inBlock = [&b] {
    uint32_t v;
    std::memcpy(&v, b.data() + kBlockCurrencyOffset, 4);
    return v;
  };
  std::string got;
  auto walk = [&](uint16_t start, uint16_t step) {
    int records = 0;
    for (int16_t st = Get(start, b, got, 0); st == 0; st = Get(step, b, got, 0)) {
      ++records;
      EXPECT_NE(inBlock(), 0u) << records;
      EXPECT_EQ(inBlock(), Position(b)) << records;
    }
    return records;
  };
  EXPECT_EQ(walk(kOpGetFirst, kOpGetNext), 6);
  EXPECT_EQ(walk(kOpGetLast, kOpGetPrevious), 6);
  const int32_t thirty = 30;
  std::memcpy(key_.data(), &thirty, 4);
  ASSERT_EQ(Get(kOpGetEqual, b, got, 0), 0);
  const uint32_t ofThirty = Position(b);
  EXPECT_EQ(inBlock(), ofThirty);
  ASSERT_EQ(Get(kOpGetFirst, b, got, 0), 0);
  ASSERT_EQ(Direct(b, ofThirty, got), 0);
  EXPECT_EQ(inBlock(), ofThirty);

  ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
  std::string r = Rec16(35, "own");
  ASSERT_EQ(Insert(b, r), 0);
  EXPECT_EQ(inBlock(), Position(b));
  EXPECT_EQ(walk(kOpGetFirst, kOpGetNext), 7);
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);

  // A delete leaves the handle on no record: Get Position answers none, and the block says 0.
  ASSERT_EQ(Get(kOpGetFirst, b, got, 0), 0);
  uint32_t length = static_cast<uint32_t>(got.size());
  ASSERT_EQ(Call(kOpDelete, b, got.data(), length, key_.data(), 0), 0);
  EXPECT_EQ(inBlock(), 0u);
  int32_t none = 0;
  length = 4;
  EXPECT_EQ(Call(kOpGetPosition, b, &none, length, key_.data(), 0), kStatusPositionNotSet);
  ASSERT_EQ(Get(kOpGetNext, b, got, 0), 0);
  EXPECT_EQ(IdOf(got), 20);
  EXPECT_EQ(inBlock(), Position(b));
  ASSERT_EQ(Close(b), 0);
  EXPECT_EQ(inBlock(), 0u);
}

}  // namespace
}  // namespace recman::test

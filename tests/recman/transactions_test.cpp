// Concurrent transactions and record locks: what other clients see, implicit and explicit locks,
// waits that end and waits that cannot (78), and locks held by other processes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

#include "recman/write_set.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

class RecmanTransactions : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("T.DAT", CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}},
                                                 {{5, 12, kKeyDuplicates | kKeyModifiable, kTypeZeroString}}})),
              0);
    ASSERT_EQ(Open(a_, "T.DAT"), 0);
    ASSERT_EQ(Open(b_, "T.DAT", 0, "", &other_), 0);
    for (int32_t id : {10, 20, 30}) {
      std::string r = Rec16(id, "n" + std::to_string(id));
      ASSERT_EQ(Insert(a_, r), 0);
      positions_[id] = Position(a_);
    }
  }
  void TearDown() override {
    uint32_t len = 0;
    Block scratch{};
    BTRCALLID(kOpReset, scratch.data(), nullptr, &len, nullptr, 0, 0, other_.data());
    RecmanTest::TearDown();
  }
  int16_t GetId(Block& b, int32_t id, std::string& out, const Client* client = nullptr) {
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    return Get(kOpGetEqual, b, out, 0, client);
  }
  std::vector<int32_t> All(Block& b, const Client* client = nullptr, int8_t key = 0) {
    std::vector<int32_t> ids;
    key_.fill(0);
    std::string r;
    int16_t st = Get(kOpGetGreaterOrEqual, b, r, key, client);
    while (st == 0) {
      ids.push_back(IdOf(r));
      st = Get(kOpGetNext, b, r, key, client);
    }
    return ids;
  }
  int16_t Lock(Block& b, uint32_t position, uint16_t bias, const Client* client = nullptr) {
    std::string buf(64, '\0');
    std::memcpy(buf.data(), &position, 4);
    uint32_t len = 64;
    return Call(static_cast<uint16_t>(kOpGetDirect + bias), b, buf.data(), len, key_.data(), 0, client);
  }
  int16_t Unlock(Block& b, uint32_t position, const Client* client = nullptr) {
    uint32_t len = 4;
    return Call(kOpUnlock, b, &position, len, key_.data(), -1, client);
  }
  int16_t UpdateName(Block& b, int32_t id, const std::string& name, const Client* client = nullptr) {
    std::string r;
    if (int16_t st = GetId(b, id, r, client)) return st;
    std::string changed = Rec16(id, name);
    uint32_t len = 16;
    return Call(kOpUpdate, b, changed.data(), len, key_.data(), 0, client);
  }

  const Client other_ = MakeClient('A', 'C');
  const Client begin_ = other_;
  Block a_{}, b_{};
  std::map<int32_t, uint32_t> positions_;
};

TEST_F(RecmanTransactions, RecmanUncommittedWritesAreSeenOnlyByTheirClient) {
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  EXPECT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), kStatusTransactionIsActive);
  std::string r = Rec16(15, "n15");
  ASSERT_EQ(Insert(a_, r), 0);
  const uint32_t pos15 = Position(a_);
  r = Rec16(25, "n25");
  ASSERT_EQ(Insert(a_, r), 0);
  ASSERT_EQ(UpdateName(a_, 30, "changed"), 0);
  ASSERT_EQ(GetId(a_, 20, r), 0);
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpDelete, a_, nullptr, len, key_.data(), 0), 0);

  // A second handle of the same client sees the merged view in key order.
  Block a2{};
  ASSERT_EQ(Open(a2, "T.DAT"), 0);
  EXPECT_EQ(All(a2), (std::vector<int32_t>{10, 15, 25, 30}));
  std::string seen;
  ASSERT_EQ(GetId(a2, 30, seen), 0);
  EXPECT_EQ(NameOf(seen), "changed");
  // Others see only committed data.
  EXPECT_EQ(All(b_, &other_), (std::vector<int32_t>{10, 20, 30}));
  ASSERT_EQ(GetId(b_, 30, seen, &other_), 0);
  EXPECT_EQ(NameOf(seen), "n30");
  // A duplicate of an uncommitted record is refused inside the transaction.
  r = Rec16(15, "again");
  EXPECT_EQ(Insert(a_, r), kStatusDuplicateKey);

  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  EXPECT_EQ(All(b_, &other_), (std::vector<int32_t>{10, 15, 25, 30}));
  ASSERT_EQ(GetId(b_, 15, seen, &other_), 0);
  EXPECT_EQ(Position(b_, &other_), pos15);  // bookmarks taken inside the transaction stay right
  EXPECT_EQ(Tx(kOpEndTransaction, client_), kStatusEndTransactionError);
}

// An End refused with 5 because another client stored a key a write of the transaction gave
// meanwhile: the first write of many, whether the set stays in memory or not, is found, and every
// handle of the client on the file answers Stat Extended 3 with the other's record and the key.
TEST_F(RecmanTransactions, RecmanAnEndRefusedForADuplicateKeyTellsWhoseRecordHoldsItAndOnWhichKey) {
  auto duplicate = [this](Block& b) {
    std::array<uint8_t, 8> info{};
    std::memcpy(info.data(), "ExSt", 4);
    info[4] = 3;
    uint32_t len = 8;
    EXPECT_EQ(Call(kOpStatExtended, b, info.data(), len, key_.data(), 0), 0);
    uint32_t position = 0, key = 0;
    std::memcpy(&position, &info[0], 4);
    std::memcpy(&key, &info[4], 4);
    return std::pair{position, key};
  };
  const size_t usual = WriteSetBound();
  for (const size_t bound : {usual, size_t{64}}) {
    SCOPED_TRACE(bound);
    SetWriteSetBound(bound);
    Block a2{};
    ASSERT_EQ(Open(a2, "T.DAT"), 0);
    ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
    std::string r = Rec16(15, "mine");
    ASSERT_EQ(Insert(a_, r), 0);
    r = Rec16(15, "theirs");
    ASSERT_EQ(Insert(b_, r, 0, &other_), 0);
    const uint32_t theirs = Position(b_, &other_);
    for (int32_t id = 100; id < 240; ++id) {
      r = Rec16(id, "n");
      ASSERT_EQ(Insert(a_, r), 0);
    }
    EXPECT_EQ(Tx(kOpEndTransaction, client_), kStatusDuplicateKey);
    EXPECT_EQ(duplicate(a_), (std::pair{theirs, 0u}));
    EXPECT_EQ(duplicate(a2), (std::pair{theirs, 0u}));
    EXPECT_EQ(All(a_), (std::vector<int32_t>{10, 15, 20, 30}));
    // The next End that commits tells of no refusal.
    ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
    ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
    EXPECT_EQ(duplicate(a_), (std::pair{0u, 0u}));
    ASSERT_EQ(GetId(b_, 15, r, &other_), 0);
    uint32_t len = 0;
    ASSERT_EQ(Call(kOpDelete, b_, nullptr, len, key_.data(), 0, &other_), 0);
    ASSERT_EQ(Call(kOpClose, a2, nullptr, len, key_.data(), 0), 0);
  }
  SetWriteSetBound(usual);
}

TEST_F(RecmanTransactions, RecmanAbortDropsTheWritesAndFailedEndLeavesNoTransaction) {
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  ASSERT_EQ(UpdateName(a_, 10, "gone"), 0);
  std::string r = Rec16(40, "n40");
  ASSERT_EQ(Insert(a_, r), 0);
  ASSERT_EQ(Tx(kOpAbortTransaction, client_), 0);
  EXPECT_EQ(All(a_), (std::vector<int32_t>{10, 20, 30}));
  std::string seen;
  ASSERT_EQ(GetId(b_, 10, seen, &other_), 0);
  EXPECT_EQ(NameOf(seen), "n10");
  EXPECT_EQ(Tx(kOpAbortTransaction, client_), kStatusTransactionError);

  // Another client commits the same unique key first: End fails with 5 and nothing of the
  // transaction stays, not even its other records.
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  r = Rec16(50, "mine");
  ASSERT_EQ(Insert(a_, r), 0);
  r = Rec16(60, "mine too");
  ASSERT_EQ(Insert(a_, r), 0);
  std::string theirs = Rec16(60, "theirs");
  ASSERT_EQ(Insert(b_, theirs, 0, &other_), 0);
  EXPECT_EQ(Tx(kOpEndTransaction, client_), kStatusDuplicateKey);
  EXPECT_EQ(All(b_, &other_), (std::vector<int32_t>{10, 20, 30, 60}));
  EXPECT_EQ(Tx(kOpAbortTransaction, client_), kStatusTransactionError);  // none open
}

TEST_F(RecmanTransactions, RecmanWrittenRecordsAreImplicitlyLockedUntilEnd) {
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  ASSERT_EQ(UpdateName(a_, 20, "mine"), 0);
  EXPECT_EQ(UpdateName(b_, 20, "theirs", &other_), kStatusRecordInUse);
  EXPECT_EQ(Lock(b_, positions_[20], kSingleNoWaitLock, &other_), kStatusRecordInUse);
  // The blocked client can ask who holds it.
  std::vector<uint8_t> info(104, 0);
  std::memcpy(info.data(), "ExSt", 4);
  info[4] = 6;
  uint32_t len = 104;
  ASSERT_EQ(Call(kOpStatExtended, b_, info.data(), len, key_.data(), 0, &other_), 0);
  EXPECT_EQ(std::memcmp(info.data(), client_.data(), 16), 0);
  int32_t flags;
  std::memcpy(&flags, &info[16], 4);
  EXPECT_TRUE(flags & 0x0001) << flags;  // implicit
  EXPECT_TRUE(flags & 0x0040) << flags;  // record lock
  int32_t level;
  std::memcpy(&level, &info[28], 4);
  EXPECT_EQ(level, 1);
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  EXPECT_EQ(UpdateName(b_, 20, "theirs", &other_), 0);
}

// The holder another client reads is the holder as it is now, through every turn of the
// holder's transactions: a lock taken in a later transaction, a lock kept over its End and over
// the next Begin.
TEST_F(RecmanTransactions, RecmanTheHolderMetIsInTheTransactionItIsInNow) {
  auto holderLevel = [this](int32_t& level, uint32_t& elapsedMs) {
    std::vector<uint8_t> info(104, 0);
    std::memcpy(info.data(), "ExSt", 4);
    info[4] = 6;
    uint32_t len = 104;
    ASSERT_EQ(Call(kOpStatExtended, b_, info.data(), len, key_.data(), 0, &other_), 0);
    std::memcpy(&elapsedMs, &info[20], 4);
    std::memcpy(&level, &info[28], 4);
  };
  // A lock taken and freed outside a transaction: the file holds this client's record since.
  ASSERT_EQ(Lock(a_, positions_[20], kMultipleNoWaitLock), 0);
  ASSERT_EQ(Unlock(a_, positions_[20]), 0);
  const uint32_t p = positions_[10];
  struct Step {
    const char* what;
    uint16_t op;
    int32_t level;
  } steps[] = {
      {"a lock taken in the next transaction", kOpBeginTransaction + kConcurrentTransactionBias, 1},
      {"kept over End", kOpEndTransaction, 0},
      {"kept over the next Begin", kOpBeginTransaction + kConcurrentTransactionBias, 1},
  };
  for (const Step& step : steps) {
    ASSERT_EQ(Tx(step.op, client_), 0) << step.what;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the transaction's age shows
    if (&step == steps) ASSERT_EQ(Lock(a_, p, kSingleNoWaitLock), 0);
    EXPECT_EQ(Lock(b_, p, kSingleNoWaitLock, &other_), kStatusRecordInUse) << step.what;
    int32_t level = -1;
    uint32_t elapsedMs = 0;
    holderLevel(level, elapsedMs);
    EXPECT_EQ(level, step.level) << step.what;
    EXPECT_EQ(elapsedMs >= 20, step.level == 1) << step.what << ": " << elapsedMs << " ms";
  }
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
}

TEST_F(RecmanTransactions, RecmanExplicitLocksConflictWaitAndDeadlock) {
  const uint32_t p = positions_[10];
  ASSERT_EQ(Lock(a_, p, kSingleNoWaitLock), 0);
  EXPECT_EQ(Lock(b_, p, kSingleNoWaitLock, &other_), kStatusRecordInUse);
  EXPECT_EQ(Lock(b_, p, kMultipleNoWaitLock, &other_), kStatusRecordInUse);
  // Waiting on a holder on the same thread could never end.
  EXPECT_EQ(Lock(b_, p, kSingleWaitLock, &other_), kStatusDeadlock);
  EXPECT_EQ(UpdateName(b_, 10, "x", &other_), kStatusRecordInUse);
  // Mixing single and multiple locks on one handle is refused.
  EXPECT_EQ(Lock(a_, positions_[20], kMultipleNoWaitLock), 93);
  ASSERT_EQ(Unlock(a_, 0), 0);  // key number -1 frees a multiple lock: the single one stays
  EXPECT_EQ(Lock(b_, p, kMultipleNoWaitLock, &other_), kStatusRecordInUse);
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpUnlock, a_, nullptr, len, key_.data(), 0), 0);  // the single lock
  EXPECT_EQ(Lock(b_, p, kMultipleNoWaitLock, &other_), 0);
  EXPECT_EQ(Unlock(b_, 999, &other_), 0);  // not locked: fine
  // A client never conflicts with itself; closing a second handle keeps the first one's lock.
  Block again{};
  ASSERT_EQ(Open(again, "T.DAT", 0, "", &other_), 0);
  EXPECT_EQ(Lock(again, p, kMultipleNoWaitLock, &other_), 0);
  len = 0;
  ASSERT_EQ(Call(kOpClose, again, nullptr, len, key_.data(), -1, &other_), 0);
  EXPECT_EQ(Lock(a_, p, kSingleNoWaitLock), kStatusRecordInUse);
  // Closing the handle that took it frees it.
  ASSERT_EQ(Close(b_, &other_), 0);
  EXPECT_EQ(Lock(a_, p, kSingleNoWaitLock), 0);
}

TEST_F(RecmanTransactions, RecmanWaitOnAnotherThreadEndsWhenTheLockIsFreed) {
  const uint32_t p = positions_[30];
  ASSERT_EQ(Lock(a_, p, kMultipleNoWaitLock), 0);
  int16_t waited = -1;
  std::atomic<bool> done{false};
  std::thread t([&] {
    const Client third = MakeClient('A', 'D', 2);
    Block b{};
    std::array<uint8_t, 256> path{};
    const std::string file = PathOf("T.DAT");
    std::memcpy(path.data(), file.c_str(), file.size());
    uint32_t len = 0;
    if (BTRCALLID(kOpOpen, b.data(), nullptr, &len, path.data(), 255, 0, third.data()) == 0) {
      std::string buf(64, '\0');
      std::memcpy(buf.data(), &p, 4);
      len = 64;
      std::array<uint8_t, 256> key{};
      waited = BTRCALLID(kOpGetDirect + kMultipleWaitLock, b.data(), buf.data(), &len, key.data(), 255, 0, third.data());
      BTRCALLID(kOpReset, b.data(), nullptr, &len, nullptr, 0, 0, third.data());
    }
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(done.load());  // still waiting
  ASSERT_EQ(Unlock(a_, p), 0);
  t.join();
  EXPECT_EQ(waited, 0);
}

TEST_F(RecmanTransactions, RecmanLocksHoldAcrossProcessesAndDieWithTheirHolder) {
  const uint32_t p = positions_[20];
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const std::string file = PathOf("T.DAT");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child's record manager starts afresh (its parent's state is not inherited).
    const Client mine = MakeClient('A', 'B');  // the same letters as the parent's client
    Block b{};
    std::array<uint8_t, 256> path{};
    std::memcpy(path.data(), file.c_str(), file.size());
    uint32_t len = 0;
    char go = 0;
    int16_t st = BTRCALLID(kOpOpen, b.data(), nullptr, &len, path.data(), 255, 0, mine.data());
    std::string buf(64, '\0');
    std::memcpy(buf.data(), &p, 4);
    len = 64;
    std::array<uint8_t, 256> key{};
    if (st == 0) st = BTRCALLID(kOpGetDirect + kMultipleNoWaitLock, b.data(), buf.data(), &len, key.data(), 255, 0, mine.data());
    char answer = st == 0 ? 'L' : 'E';
    (void)!write(toParent[1], &answer, 1);
    (void)!read(toChild[0], &go, 1);  // 'U': unlock, anything else: wait to be killed
    if (go == 'U') {
      uint32_t position = p;
      len = 4;
      BTRCALLID(kOpUnlock, b.data(), &position, &len, key.data(), 255, -1, mine.data());
      (void)!write(toParent[1], "U", 1);
      (void)!read(toChild[0], &go, 1);
    }
    _exit(0);
  }
  char got = 0;
  ASSERT_EQ(read(toParent[0], &got, 1), 1);
  ASSERT_EQ(got, 'L');
  EXPECT_EQ(Lock(a_, p, kMultipleNoWaitLock), kStatusRecordInUse);
  std::vector<uint8_t> info(104, 0);
  std::memcpy(info.data(), "ExSt", 4);
  info[4] = 6;
  uint32_t len = 104;
  ASSERT_EQ(Call(kOpStatExtended, a_, info.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(std::memcmp(info.data(), client_.data(), 16), 0);  // same letters, another process
  int32_t flags;
  std::memcpy(&flags, &info[16], 4);
  EXPECT_FALSE(flags & 0x0800);  // not this process
  ASSERT_EQ(write(toChild[1], "U", 1), 1);
  ASSERT_EQ(read(toParent[0], &got, 1), 1);
  EXPECT_EQ(Lock(a_, p, kMultipleNoWaitLock), 0);
  ASSERT_EQ(Unlock(a_, p), 0);
  ASSERT_EQ(write(toChild[1], "X", 1), 1);
  waitpid(child, nullptr, 0);

  // A holder killed while it holds the lock: the kernel frees it.
  child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const Client mine = MakeClient('Q', 'Q');
    Block b{};
    std::array<uint8_t, 256> path{};
    std::memcpy(path.data(), file.c_str(), file.size());
    uint32_t l = 0;
    BTRCALLID(kOpOpen, b.data(), nullptr, &l, path.data(), 255, 0, mine.data());
    std::string buf(64, '\0');
    std::memcpy(buf.data(), &p, 4);
    l = 64;
    std::array<uint8_t, 256> key{};
    int16_t st = BTRCALLID(kOpGetDirect + kSingleNoWaitLock, b.data(), buf.data(), &l, key.data(), 255, 0, mine.data());
    char answer = st == 0 ? 'L' : 'E';
    (void)!write(toParent[1], &answer, 1);
    for (;;) pause();
  }
  ASSERT_EQ(read(toParent[0], &got, 1), 1);
  ASSERT_EQ(got, 'L');
  EXPECT_EQ(Lock(a_, p, kSingleNoWaitLock), kStatusRecordInUse);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(Lock(a_, p, kSingleNoWaitLock), 0);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

// The implicit locks of another process's transaction: its written records refuse locks and
// writes until its End, and go with the process when it is killed.
TEST_F(RecmanTransactions, RecmanWritesOfAnotherProcessTransactionHoldUntilEnd) {
  const std::string file = PathOf("T.DAT");
  for (const bool killed : {false, true}) {
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const Client mine = MakeClient('Q', 'R');
      Block b{}, scratch{};
      std::array<uint8_t, 256> path{}, key{};
      std::memcpy(path.data(), file.c_str(), file.size());
      uint32_t len = 0;
      int16_t st = BTRCALLID(kOpOpen, b.data(), nullptr, &len, path.data(), 255, 0, mine.data());
      uint8_t none[4] = {};
      len = 4;
      if (st == 0) st = BTRCALLID(kOpBeginTransaction + kConcurrentTransactionBias, scratch.data(), none, &len, key.data(), 255, 0, mine.data());
      for (int32_t id : {20, 30}) {  // an update and a delete
        std::string r(16, '\0');
        std::memcpy(key.data(), &id, 4);
        len = 16;
        if (st == 0) st = BTRCALLID(kOpGetEqual, b.data(), r.data(), &len, key.data(), 255, 0, mine.data());
        r = Rec16(id, "child");
        len = 16;
        if (st == 0) st = BTRCALLID(id == 20 ? kOpUpdate : kOpDelete, b.data(), r.data(), &len, key.data(), 255, 0, mine.data());
      }
      char answer = st == 0 ? 'W' : 'E';
      (void)!write(toParent[1], &answer, 1);
      char go = 0;
      (void)!read(toChild[0], &go, 1);
      len = 4;
      st = BTRCALLID(kOpEndTransaction, scratch.data(), none, &len, key.data(), 255, 0, mine.data());
      answer = st == 0 ? 'C' : 'E';
      (void)!write(toParent[1], &answer, 1);
      (void)!read(toChild[0], &go, 1);
      _exit(0);
    }
    char got = 0;
    ASSERT_EQ(read(toParent[0], &got, 1), 1);
    ASSERT_EQ(got, 'W');
    for (int32_t id : {20, 30}) {
      EXPECT_EQ(Lock(a_, positions_[id], kSingleNoWaitLock), kStatusRecordInUse) << id;
      EXPECT_EQ(Lock(b_, positions_[id], kMultipleNoWaitLock, &other_), kStatusRecordInUse) << id;
    }
    EXPECT_EQ(UpdateName(a_, 20, "parent"), kStatusRecordInUse);
    std::vector<uint8_t> info(104, 0);
    std::memcpy(info.data(), "ExSt", 4);
    info[4] = 6;
    uint32_t len = 104;
    ASSERT_EQ(Call(kOpStatExtended, a_, info.data(), len, key_.data(), 0), 0);
    EXPECT_EQ(std::memcmp(info.data(), MakeClient('Q', 'R').data(), 16), 0);
    int32_t flags;
    std::memcpy(&flags, &info[16], 4);
    EXPECT_TRUE(flags & 0x0001);  // an implicit lock
    EXPECT_EQ(Lock(a_, positions_[10], kSingleNoWaitLock), 0);  // a record it did not write
    if (killed) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    } else {
      ASSERT_EQ(write(toChild[1], "E", 1), 1);
      ASSERT_EQ(read(toParent[0], &got, 1), 1);
      EXPECT_EQ(got, 'C');
    }
    EXPECT_EQ(Lock(a_, positions_[20], kSingleNoWaitLock), 0);
    std::string seen;
    ASSERT_EQ(GetId(a_, 20, seen), 0);
    EXPECT_EQ(NameOf(seen), killed ? "n20" : "child");
    EXPECT_EQ(GetId(b_, 30, seen, &other_), killed ? 0 : kStatusKeyNotFound);
    if (!killed) {
      ASSERT_EQ(write(toChild[1], "X", 1), 1);
      waitpid(child, nullptr, 0);
    }
    ASSERT_EQ(Unlock(a_, positions_[20]), 0);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
    if (!killed) {  // put them back for the second round
      std::string r = Rec16(30, "n30");
      ASSERT_EQ(Insert(a_, r), 0);
      positions_[30] = Position(a_);
      ASSERT_EQ(UpdateName(a_, 20, "n20"), 0);
    }
  }
}

// A large transaction commits whole and frees its locks.
TEST_F(RecmanTransactions, RecmanTwentyThousandUpdatesInOneTransactionCommit) {
  constexpr int32_t kCount = 20000;
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  for (int32_t id = 100; id < 100 + kCount; ++id) {
    std::string r = Rec16(id, "new");
    ASSERT_EQ(Insert(a_, r), 0);
  }
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  std::string r;
  key_.fill(0);
  int32_t updated = 0;
  for (int16_t st = Get(kOpGetGreaterOrEqual, a_, r, 0); st == 0; st = Get(kOpGetNext, a_, r, 0)) {
    if (IdOf(r) < 100) continue;
    std::string changed = Rec16(IdOf(r), "upd");
    uint32_t len = 16;
    ASSERT_EQ(Call(kOpUpdate, a_, changed.data(), len, key_.data(), 0), 0);
    ++updated;
  }
  EXPECT_EQ(updated, kCount);
  uint32_t someone = 0;
  ASSERT_EQ(GetId(a_, 100 + kCount / 2, r), 0);
  someone = Position(a_);
  EXPECT_EQ(Lock(b_, someone, kSingleNoWaitLock, &other_), kStatusRecordInUse);
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  EXPECT_EQ(Lock(b_, someone, kSingleNoWaitLock, &other_), 0);
  for (int32_t id : {100, 100 + kCount - 1}) {
    ASSERT_EQ(GetId(b_, id, r, &other_), 0);
    EXPECT_EQ(NameOf(r), "upd");
  }
}

// A run of a transaction's inserts may check unique keys in one read snapshot: a read after it
// still sees what another process committed meanwhile, and a value that process took is refused
// at the insert or at End, never kept twice.
TEST_F(RecmanTransactions, RecmanReadsAfterTransactionInsertsSeeAnotherProcessCommit) {
  const std::string file = PathOf("T.DAT");
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  std::string mine = Rec16(40, "mine");
  ASSERT_EQ(Insert(a_, mine), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const Client them = MakeClient('Q', 'R');
    Block b{};
    std::array<uint8_t, 256> path{};
    std::memcpy(path.data(), file.c_str(), file.size());
    uint32_t len = 0;
    int16_t st = BTRCALLID(kOpOpen, b.data(), nullptr, &len, path.data(), 255, 0, them.data());
    for (int32_t id : {50, 60}) {
      std::string r = Rec16(id, "theirs");
      std::array<uint8_t, 256> key{};
      len = 16;
      if (st == 0) st = BTRCALLID(kOpInsert, b.data(), r.data(), &len, key.data(), 255, 0, them.data());
    }
    _exit(st == 0 ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string clash = Rec16(60, "clash");
  const int16_t inserted = Insert(a_, clash);
  std::string seen;
  ASSERT_EQ(GetId(a_, 50, seen), 0);
  EXPECT_EQ(NameOf(seen), "theirs");
  if (inserted == 0) {
    EXPECT_EQ(Tx(kOpEndTransaction, client_), kStatusDuplicateKey);
  } else {
    EXPECT_EQ(inserted, kStatusDuplicateKey);
    EXPECT_EQ(Tx(kOpEndTransaction, client_), 0);
  }
  ASSERT_EQ(GetId(b_, 60, seen, &other_), 0);
  EXPECT_EQ(NameOf(seen), "theirs");
  EXPECT_EQ(GetId(b_, 40, seen, &other_), inserted == 0 ? kStatusKeyNotFound : 0);
}

TEST_F(RecmanTransactions, RecmanExplicitLocksSurviveEndAndResetFreesEverything) {
  const uint32_t p10 = positions_[10];
  ASSERT_EQ(Lock(a_, p10, kMultipleNoWaitLock), 0);  // taken before Begin, as the company lock is
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  ASSERT_EQ(UpdateName(a_, 20, "in tx"), 0);
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  EXPECT_EQ(Lock(b_, p10, kMultipleNoWaitLock, &other_), kStatusRecordInUse);
  EXPECT_EQ(Lock(b_, positions_[20], kMultipleNoWaitLock, &other_), 0);  // the implicit one went
  ASSERT_EQ(Unlock(b_, positions_[20], &other_), 0);

  // Reset aborts the open transaction and frees its locks and the explicit ones.
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  ASSERT_EQ(UpdateName(a_, 30, "dropped"), 0);
  uint32_t len = 0;
  Block scratch{};
  ASSERT_EQ(Call(kOpReset, scratch, nullptr, len, nullptr, 0), 0);
  EXPECT_EQ(Lock(b_, p10, kMultipleNoWaitLock, &other_), 0);
  EXPECT_EQ(UpdateName(b_, 30, "theirs", &other_), 0);
  std::string seen;
  ASSERT_EQ(GetId(b_, 30, seen, &other_), 0);
  EXPECT_EQ(NameOf(seen), "theirs");
  EXPECT_EQ(Tx(kOpEndTransaction, client_), kStatusEndTransactionError);
}

TEST_F(RecmanTransactions, RecmanExclusiveOpenShutsOutOtherProcesses) {
  int toParent[2];
  ASSERT_EQ(pipe(toParent), 0);
  const std::string file = PathOf("T.DAT");
  ASSERT_EQ(Close(a_), 0);
  ASSERT_EQ(Close(b_, &other_), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const Client mine = MakeClient('X', 'X');
    Block b{};
    std::array<uint8_t, 256> path{};
    std::memcpy(path.data(), file.c_str(), file.size());
    uint32_t len = 0;
    int16_t st = BTRCALLID(kOpOpen, b.data(), nullptr, &len, path.data(), 255, kOpenExclusive, mine.data());
    char answer = st == 0 ? 'X' : 'E';
    (void)!write(toParent[1], &answer, 1);
    for (;;) pause();
  }
  char got = 0;
  ASSERT_EQ(read(toParent[0], &got, 1), 1);
  ASSERT_EQ(got, 'X');
  Block b{};
  EXPECT_EQ(Open(b, "T.DAT"), kStatusFileInUse);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(Open(b, "T.DAT"), 0);
  close(toParent[0]);
  close(toParent[1]);
}

}  // namespace
}  // namespace recman::test

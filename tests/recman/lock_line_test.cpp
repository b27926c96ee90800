// Clients of several processes waiting for one record's lock: they are served in the order they
// came, also before a holder that releases and asks again at once, and a waiter or holder that is
// killed keeps nobody waiting.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

#include "child_process.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

constexpr auto kWaitingByNow = std::chrono::milliseconds(250);  // a started waiter has met the lock

class RecmanLockLine : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("LINE.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
    ASSERT_EQ(Open(b_, "LINE.DAT"), 0);
    std::string r = Rec16(1, "one");
    ASSERT_EQ(Insert(b_, r), 0);
    ASSERT_EQ(pipe(taken_), 0);
    ASSERT_EQ(pipe(ready_), 0);
  }
  void TearDown() override {
    for (pid_t p : children_) {
      kill(p, SIGKILL);
      waitpid(p, nullptr, 0);
    }
    for (int fd : {taken_[0], taken_[1], ready_[0], ready_[1]}) close(fd);
    Close(b_);
    RecmanTest::TearDown();
  }

  // Reads record 1 with a single wait lock.
  int16_t LockOne(Block& b, const Client* client = nullptr) {
    int32_t id = 1;
    std::memcpy(key_.data(), &id, 4);
    std::string r;
    return Get(kOpGetEqual + kSingleWaitLock, b, r, 0, client);
  }
  int16_t UnlockOne(Block& b, const Client* client = nullptr) {
    uint32_t len = 0;
    return Call(kOpUnlock, b, nullptr, len, key_.data(), 0, client);
  }

  // A child that waits for record 1's lock (it says so first), reports `mark` once it holds it,
  // holds it for `hold` and lets it go.
  pid_t Waiter(int mark, std::chrono::milliseconds hold) {
    const pid_t p = fork();
    if (p == 0) {
      const Client me = MakeClient('L', static_cast<char>('a' + mark));
      Block b{};
      if (Open(b, "LINE.DAT", 0, "", &me) != 0) _exit(3);
      Send(ready_[1], mark);
      if (LockOne(b, &me) != 0) _exit(4);
      Send(taken_[1], mark);
      std::this_thread::sleep_for(hold);
      _exit(UnlockOne(b, &me) == 0 ? 0 : 5);
    }
    children_.push_back(p);
    return p;
  }
  // A child that takes record 1's lock, says so and holds it until it is killed.
  pid_t Holder() {
    const pid_t p = fork();
    if (p == 0) {
      const Client me = MakeClient('L', 'H');
      Block b{};
      if (Open(b, "LINE.DAT", 0, "", &me) != 0 || LockOne(b, &me) != 0) _exit(3);
      Send(ready_[1], 0);
      for (;;) pause();
    }
    children_.push_back(p);
    return p;
  }
  void StartWaiter(int mark, std::chrono::milliseconds hold = std::chrono::milliseconds(50)) {
    Waiter(mark, hold);
    ASSERT_EQ(Receive(ready_[0]), mark);
    std::this_thread::sleep_for(kWaitingByNow);
  }
  // The marks reported so far, without waiting for more.
  std::vector<int> TakenSoFar() {
    fcntl(taken_[0], F_SETFL, O_NONBLOCK);
    std::vector<int> marks;
    for (int mark; read(taken_[0], &mark, sizeof mark) == sizeof mark;) marks.push_back(mark);
    return marks;
  }
  static int Reap(pid_t p) {
    int status = 0;
    if (waitpid(p, &status, 0) != p) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  Block b_{};
  int taken_[2] = {-1, -1};
  int ready_[2] = {-1, -1};
  std::vector<pid_t> children_;
};

// The holder lets the record go and asks for it again at once: the two waiters get it first, in
// the order they came.
TEST_F(RecmanLockLine, WaitersGetTheRecordInTheOrderTheyCameBeforeTheHolderAgain) {
  ASSERT_EQ(LockOne(b_), 0);
  StartWaiter(1);
  StartWaiter(2);
  ASSERT_EQ(UnlockOne(b_), 0);
  ASSERT_EQ(LockOne(b_), 0);
  EXPECT_EQ(TakenSoFar(), (std::vector<int>{1, 2}));
  ASSERT_EQ(UnlockOne(b_), 0);
  for (pid_t p : children_) EXPECT_EQ(Reap(p), 0);
  children_.clear();
}

// A waiter killed in the line, and a holder killed while others wait: the record goes on to the
// next waiter.
TEST_F(RecmanLockLine, AKilledWaiterOrHolderKeepsNobodyWaiting) {
  ASSERT_EQ(LockOne(b_), 0);
  const pid_t first = Waiter(1, std::chrono::milliseconds(0));
  ASSERT_EQ(Receive(ready_[0]), 1);
  std::this_thread::sleep_for(kWaitingByNow);
  StartWaiter(2, std::chrono::milliseconds(0));
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  ASSERT_EQ(UnlockOne(b_), 0);
  EXPECT_EQ(Receive(taken_[0]), 2);  // a waiter that stays stuck fails here by the test's timeout

  const pid_t holder = Holder();
  ASSERT_EQ(Receive(ready_[0]), 0);
  std::thread killer([holder] {
    std::this_thread::sleep_for(kWaitingByNow);
    kill(holder, SIGKILL);
  });
  EXPECT_EQ(LockOne(b_), 0);
  killer.join();
  EXPECT_EQ(UnlockOne(b_), 0);
}

// A write in a transaction takes the record's implicit lock: it meets another process's explicit
// lock on that record (and on no other), and passes once that holder was killed with the lock.
TEST_F(RecmanLockLine, ATransactionsWriteMeetsAnotherProcesssExplicitLockUntilItsHolderDies) {
  std::string two = Rec16(2, "two");
  ASSERT_EQ(Insert(b_, two), 0);
  const pid_t holder = Holder();
  ASSERT_EQ(Receive(ready_[0]), 0);
  auto update = [this](int32_t id, const std::string& name) {
    std::memcpy(key_.data(), &id, 4);
    std::string r;
    if (int16_t st = Get(kOpGetEqual, b_, r, 0)) return st;
    r = Rec16(id, name);
    uint32_t len = static_cast<uint32_t>(r.size());
    return Call(kOpUpdate, b_, r.data(), len, key_.data(), 0);
  };
  ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
  EXPECT_EQ(update(2, "deux"), 0);
  EXPECT_EQ(update(1, "uno"), kStatusRecordInUse);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(update(1, "uno"), 0);
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  std::string r;
  int32_t id = 1;
  std::memcpy(key_.data(), &id, 4);
  ASSERT_EQ(Get(kOpGetEqual, b_, r, 0), 0);
  EXPECT_EQ(NameOf(r), "uno");
}

// A transaction that wrote a record holds it: asking for the record's wait lock afterwards (as a
// post that keeps a booking's counters does, twice in one transaction) takes it at once, also
// while another process stands in the record's line waiting for that very transaction. It stood
// behind the waiter, which waited for it: both waited out the bound of the wait.
TEST_F(RecmanLockLine, AWriterAskingForTheLockOfItsOwnRecordDoesNotStandBehindItsWaiter) {
  int32_t id = 1;
  std::memcpy(key_.data(), &id, 4);
  std::string r;
  ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
  ASSERT_EQ(Get(kOpGetEqual, b_, r, 0), 0);
  r = Rec16(1, "uno");
  uint32_t len = static_cast<uint32_t>(r.size());
  ASSERT_EQ(Call(kOpUpdate, b_, r.data(), len, key_.data(), 0), 0);
  const pid_t waiter = Waiter(1, std::chrono::milliseconds(0));
  ASSERT_EQ(Receive(ready_[0]), 1);
  std::this_thread::sleep_for(kWaitingByNow);
  // A writer that stands behind its waiter is let go by the waiter's end, not kept for the bound.
  std::atomic<bool> done = false;
  std::thread stopper([&done, waiter] {
    for (int i = 0; i < 50 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!done) kill(waiter, SIGKILL);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(LockOne(b_), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  done = true;
  stopper.join();
  EXPECT_EQ(UnlockOne(b_), 0);
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
}

// Two clients of one process draw one record in turn, each in transactions of its own (wait lock,
// update, unlock, end), as two users drawing numbers from one counter row do: a client that finds
// the other standing in the line while nobody holds the record waits its turn, never 78.
TEST_F(RecmanLockLine, TwoClientsOfOneProcessTakingTurnsNeverMeetADeadlock) {
  constexpr int kRounds = 25;
  auto draw = [this](char who, std::vector<int16_t>& statuses) {
    const Client me = MakeClient('T', who);
    Block b{};
    if (Open(b, "LINE.DAT", 0, "", &me) != 0) {
      statuses.push_back(-1);
      return;
    }
    std::array<uint8_t, 256> key{};
    const int32_t id = 1;
    std::memcpy(key.data(), &id, 4);
    for (int i = 0; i < kRounds; ++i) {
      int16_t st = Tx(kOpBeginTransaction, me);
      std::string r(16, '\0');
      uint32_t len = static_cast<uint32_t>(r.size());
      if (st == 0) st = Call(kOpGetEqual + kSingleWaitLock, b, r.data(), len, key.data(), 0, &me);
      if (st == 0) {
        r = Rec16(1, std::string(1, who) + std::to_string(i));
        len = static_cast<uint32_t>(r.size());
        st = Call(kOpUpdate, b, r.data(), len, key.data(), 0, &me);
      }
      uint32_t none = 0;
      if (st == 0) st = Call(kOpUnlock, b, nullptr, none, key.data(), 0, &me);
      statuses.push_back(st);
      Tx(st == 0 ? kOpEndTransaction : kOpAbortTransaction, me);
    }
    Close(b, &me);
  };
  std::vector<int16_t> first, second;
  std::thread a(draw, 'a', std::ref(first));
  std::thread c(draw, 'b', std::ref(second));
  a.join();
  c.join();
  EXPECT_EQ(first, std::vector<int16_t>(kRounds, 0));
  EXPECT_EQ(second, std::vector<int16_t>(kRounds, 0));
}

// A client that wrote the record in its transaction, and so holds it until the end, asks for its
// lock again while another process waits in the record's line for it: the record is the asker's
// already, so it gets the lock at once. Waiting its turn behind the waiter, who waits for the
// asker's commit, would be a wait that never ends.
TEST_F(RecmanLockLine, AClientHoldingTheRecordByItsWriteTakesItsLockPastAWaiter) {
  ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
  ASSERT_EQ(LockOne(b_), 0);
  std::string r = Rec16(1, "written");
  uint32_t len = static_cast<uint32_t>(r.size());
  ASSERT_EQ(Call(kOpUpdate, b_, r.data(), len, key_.data(), 0), 0);
  ASSERT_EQ(UnlockOne(b_), 0);
  StartWaiter(1);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(LockOne(b_), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
  EXPECT_EQ(TakenSoFar(), std::vector<int>{});
  ASSERT_EQ(UnlockOne(b_), 0);
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  for (pid_t p : children_) EXPECT_EQ(Reap(p), 0);
  children_.clear();
}

}  // namespace
}  // namespace recman::test

// Waits that close a circle across processes: each process holds a record and asks, with a
// waiting lock, for the record the next one holds. The newest waiter is refused with 78 and the
// others get their records; nobody waits out the bound (84).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "child_process.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

class RecmanLockCircle : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    for (const char* name : {"A.DAT", "B.DAT", "C.DAT"}) {
      ASSERT_EQ(Create(name, CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}}})), 0);
      Block b{};
      ASSERT_EQ(Open(b, name), 0);
      for (int32_t id = 1; id <= 3; ++id) {
        std::string r = Rec16(id, "n");
        ASSERT_EQ(Insert(b, r), 0);
        positions_[name].push_back(Position(b));
      }
      ASSERT_EQ(Close(b), 0);
    }
  }

  std::map<std::string, std::vector<uint32_t>> positions_;
};

// One process of a circle: where its record lies and how it holds it.
struct Member {
  const char* file;
  int record;     // 0-based
  bool written;   // held by its transaction's write (an implicit lock)
  bool locked = !written;  // held by an explicit lock (also inside the transaction when written)
};

// Runs in a child: holds `mine`, tells the parent, waits for the go, asks for `wanted` with a
// waiting lock and answers the status; then lets everything go and answers again.
[[noreturn]] void RunMember(const std::string& folder, const Member& mine, uint32_t minePosition,
                            const Member& wanted, uint32_t wantedPosition, uint16_t thread, int toParent,
                            int fromParent) {
  const Client client = MakeClient('A', 'B', thread);
  std::array<uint8_t, 256> key{};
  auto open = [&](Block& b, const char* name) {
    std::array<uint8_t, 256> path{};
    const std::string file = folder + "/" + name;
    std::memcpy(path.data(), file.c_str(), file.size());
    uint32_t len = 0;
    return BTRCALLID(kOpOpen, b.data(), nullptr, &len, path.data(), 255, 0, client.data());
  };
  auto read = [&](Block& b, uint32_t position, uint16_t bias, std::string& record) {
    record.assign(16, '\0');
    std::memcpy(record.data(), &position, 4);
    uint32_t len = 16;
    return BTRCALLID(static_cast<uint16_t>(kOpGetDirect + bias), b.data(), record.data(), &len, key.data(), 255, 0,
                     client.data());
  };
  Block own{}, other{};
  std::string record;
  int16_t st = open(own, mine.file);
  if (st == 0) st = open(other, wanted.file);
  if (st == 0 && mine.written) {
    uint32_t len = 0;
    Block scratch{};
    st = BTRCALLID(1019, scratch.data(), nullptr, &len, nullptr, 0, 0, client.data());
    if (st == 0) st = read(own, minePosition, mine.locked ? kMultipleWaitLock : 0, record);
    if (st == 0) {
      record[8] = 'w';
      len = 16;
      st = BTRCALLID(kOpUpdate, own.data(), record.data(), &len, key.data(), 255, 0, client.data());
    }
  } else if (st == 0) {
    st = read(own, minePosition, kMultipleNoWaitLock, record);
  }
  Send(toParent, st);
  if (st != 0 || Receive(fromParent) != 1) _exit(1);
  Send(toParent, read(other, wantedPosition, kMultipleWaitLock, record));
  uint32_t len = 0;
  Block scratch{};
  if (mine.written) BTRCALLID(kOpAbortTransaction, scratch.data(), nullptr, &len, nullptr, 0, 0, client.data());
  BTRCALLID(kOpReset, scratch.data(), nullptr, &len, nullptr, 0, 0, client.data());
  _exit(0);
}

TEST_F(RecmanLockCircle, RecmanNewestWaiterOfACircleAcrossProcessesIsRefusedWith78) {
  struct Case {
    const char* what;
    std::vector<Member> members;  // member i asks for the record of member i + 1, the last for the first's
  };
  const Case cases[] = {
      {"two processes, one file", {{"A.DAT", 0, false}, {"A.DAT", 1, false}}},
      {"two processes, two files", {{"A.DAT", 0, false}, {"B.DAT", 0, false}}},
      {"a transaction's write and a lock", {{"A.DAT", 2, true}, {"B.DAT", 1, false}}},
      {"three processes, three files", {{"A.DAT", 1, false}, {"B.DAT", 2, true}, {"C.DAT", 0, false}}},
      {"locked and written in transactions, one file", {{"A.DAT", 0, true, true}, {"A.DAT", 1, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t n = c.members.size();
    std::vector<pid_t> children;
    std::vector<std::array<int, 2>> up(n), down(n);
    for (size_t i = 0; i < n; ++i) {
      ASSERT_EQ(pipe(up[i].data()), 0);
      ASSERT_EQ(pipe(down[i].data()), 0);
      const Member& mine = c.members[i];
      const Member& wanted = c.members[(i + 1) % n];
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0)
        RunMember(dir_.string(), mine, positions_[mine.file][mine.record], wanted,
                  positions_[wanted.file][wanted.record], static_cast<uint16_t>(i + 1), up[i][1], down[i][0]);
      children.push_back(child);
    }
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(Receive(up[i][0]), 0) << "member " << i << " holds its record";
    for (size_t i = 0; i < n; ++i) Send(down[i][1], 1);
    std::vector<int> answers;
    for (size_t i = 0; i < n; ++i) answers.push_back(Receive(up[i][0]));
    EXPECT_EQ(std::count(answers.begin(), answers.end(), int(kStatusDeadlock)), 1);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 0), int(n) - 1);
    for (pid_t child : children) waitpid(child, nullptr, 0);
    for (size_t i = 0; i < n; ++i)
      for (int fd : {up[i][0], up[i][1], down[i][0], down[i][1]}) close(fd);
  }
}

// A waiter whose holder let go of the record stays on record as waiting until it wakes and looks
// again. Here it cannot (it is stopped): the holder that let go now asks for the waiter's record,
// and the stale wait must close no circle. That client waits instead, and both get their records
// once the waiter runs on.
TEST_F(RecmanLockCircle, AWaitWhoseHolderLetGoClosesNoCircle) {
  const uint32_t first = positions_["A.DAT"][0];
  const uint32_t second = positions_["B.DAT"][0];
  const std::string folder = dir_.string();
  // Each child holds its record with a lock, asks for the other's with a waiting lock when told,
  // lets its own go first when `letGo`, and answers the status of the ask.
  auto run = [&folder](const char* mineFile, uint32_t mine, const char* wantedFile, uint32_t wanted, bool letGo,
                       uint16_t thread, int toParent, int fromParent) {
    const Client client = MakeClient('A', 'B', thread);
    std::array<uint8_t, 256> key{};
    auto open = [&](Block& b, const char* name) {
      std::array<uint8_t, 256> path{};
      const std::string file = folder + "/" + name;
      std::memcpy(path.data(), file.c_str(), file.size());
      uint32_t len = 0;
      return BTRCALLID(kOpOpen, b.data(), nullptr, &len, path.data(), 255, 0, client.data());
    };
    auto read = [&](Block& b, uint32_t position, uint16_t bias) {
      std::string record(16, '\0');
      std::memcpy(record.data(), &position, 4);
      uint32_t len = 16;
      return BTRCALLID(static_cast<uint16_t>(kOpGetDirect + bias), b.data(), record.data(), &len, key.data(), 255, 0,
                       client.data());
    };
    Block own{}, other{};
    int16_t st = open(own, mineFile);
    if (st == 0) st = open(other, wantedFile);
    if (st == 0) st = read(own, mine, kMultipleNoWaitLock);
    Send(toParent, st);
    if (st != 0 || Receive(fromParent) != 1) _exit(1);
    if (letGo) {
      uint32_t position = mine;
      uint32_t len = 4;
      (void)BTRCALLID(kOpUnlock, own.data(), &position, &len, key.data(), 255, -1, client.data());
    }
    Send(toParent, read(other, wanted, kMultipleWaitLock));
    uint32_t len = 0;
    Block scratch{};
    BTRCALLID(kOpReset, scratch.data(), nullptr, &len, nullptr, 0, 0, client.data());
    _exit(0);
  };
  std::array<int, 2> waiterUp{}, waiterDown{}, holderUp{}, holderDown{};
  for (auto* p : {&waiterUp, &waiterDown, &holderUp, &holderDown}) ASSERT_EQ(pipe(p->data()), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) run("A.DAT", first, "B.DAT", second, true, 1, holderUp[1], holderDown[0]);
  const pid_t waiter = fork();
  ASSERT_GE(waiter, 0);
  if (waiter == 0) run("B.DAT", second, "A.DAT", first, false, 2, waiterUp[1], waiterDown[0]);
  ASSERT_EQ(Receive(holderUp[0]), 0);
  ASSERT_EQ(Receive(waiterUp[0]), 0);
  // The waiter asks for the holder's record and, once it waits, is stopped where it waits.
  Send(waiterDown[1], 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(waiter, SIGSTOP);
  // The holder lets its record go and asks for the waiter's.
  Send(holderDown[1], 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(waiter, SIGCONT);
  EXPECT_EQ(Receive(waiterUp[0]), 0) << "the waiter gets the record let go";
  EXPECT_EQ(Receive(holderUp[0]), 0) << "the holder that let go waits its turn, no circle";
  waitpid(holder, nullptr, 0);
  waitpid(waiter, nullptr, 0);
  for (auto* p : {&waiterUp, &waiterDown, &holderUp, &holderDown})
    for (int fd : *p) close(fd);
}

}  // namespace
}  // namespace recman::test

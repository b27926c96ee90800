// Two clients in two processes on one record: a read that waited for another client's lock shows
// what that client committed, and transactions inserting at once are each given an
// auto-increment value of their own, in blocks that End gives back unused.
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "child_process.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

class RecmanTwoClients : public RecmanTest {
 protected:
  int16_t Update(Block& b, std::string record, const Client* client = nullptr) {
    uint32_t len = static_cast<uint32_t>(record.size());
    return Call(kOpUpdate, b, record.data(), len, key_.data(), 0, client);
  }
  // Waits for the child and answers its exit code (-1 when it did not end normally).
  static int Reap(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// The reader has read the record before (so its file keeps that snapshot) and then waits for the
// writer's lock: what it reads once the lock is its own is the writer's committed record.
TEST_F(RecmanTwoClients, ALockedReadThatWaitedShowsWhatTheHolderCommitted) {
  ASSERT_EQ(Create("LOCKS.DAT", CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}}})), 0);
  {
    Block b{};
    ASSERT_EQ(Open(b, PathOf("LOCKS.DAT")), 0);
    std::string r = Rec16(1, "v0");
    ASSERT_EQ(Insert(b, r), 0);
    ASSERT_EQ(Close(b), 0);
  }
  struct Case {
    const char* Name;
    uint16_t Operation;  // with the wait lock's bias
  };
  const Case cases[] = {{"direct", kOpGetDirect}, {"equal", kOpGetEqual}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string name = "v" + std::to_string(++round);
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t writer = fork();
    if (writer == 0) {
      const Client me = MakeClient('W', 'R');
      Block b{};
      std::string r;
      int32_t id = 1;
      std::memcpy(key_.data(), &id, 4);
      if (Open(b, PathOf("LOCKS.DAT"), 0, "", &me) != 0) _exit(3);
      if (Tx(kOpBeginTransaction + kConcurrentTransactionBias, me) != 0) _exit(4);
      if (Get(kOpGetEqual + kSingleWaitLock, b, r, 0, &me) != 0) _exit(5);
      if (Update(b, Rec16(1, name), &me) != 0) _exit(6);
      Send(toParent[1], 1);
      if (Receive(toChild[0]) != 1) _exit(7);
      usleep(200000);  // the reader is waiting for the lock by now
      _exit(Tx(kOpEndTransaction, me) == 0 ? 0 : 8);
    }
    ASSERT_GT(writer, 0);
    Block b{};
    ASSERT_EQ(Open(b, PathOf("LOCKS.DAT")), 0);
    ASSERT_EQ(Receive(toParent[0]), 1);
    std::string r;
    int32_t id = 1;
    std::memcpy(key_.data(), &id, 4);
    ASSERT_EQ(Get(kOpGetEqual, b, r, 0), 0);
    EXPECT_EQ(NameOf(r), "v" + std::to_string(round - 1));  // not committed yet
    const uint32_t position = Position(b);
    Send(toChild[1], 1);
    r.assign(16, '\0');
    std::memcpy(r.data(), &position, 4);
    uint32_t len = 16;
    ASSERT_EQ(Call(static_cast<uint16_t>(c.Operation + kSingleWaitLock), b, r.data(), len, key_.data(), 0), 0);
    EXPECT_EQ(NameOf(r), name);
    EXPECT_EQ(Reap(writer), 0);
    // What the lock read is what an update compares: it is not refused as changed meanwhile.
    EXPECT_EQ(Update(b, Rec16(1, name)), 0);
    ASSERT_EQ(Close(b), 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
  }
}

// Both transactions insert before either ends: each record is given a value of its own, and both
// commit.
TEST_F(RecmanTwoClients, TransactionsInsertingAtOnceGetAutoIncrementValuesOfTheirOwn) {
  ASSERT_EQ(Create("AUTO.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeAutoIncrement}}})), 0);
  {
    Block b{};
    ASSERT_EQ(Open(b, PathOf("AUTO.DAT")), 0);
    std::string r = Rec16(0, "first");
    ASSERT_EQ(Insert(b, r), 0);
    ASSERT_EQ(Close(b), 0);
  }
  int toParent[2], toChildren[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChildren), 0);
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = fork();
    if (children[i] == 0) {
      const Client me = MakeClient('I', static_cast<char>('A' + i));
      Block b{};
      if (Open(b, PathOf("AUTO.DAT"), 0, "", &me) != 0) _exit(3);
      if (Tx(kOpBeginTransaction + kConcurrentTransactionBias, me) != 0) _exit(4);
      std::string r = Rec16(0, i == 0 ? "a" : "b");
      if (Insert(b, r, 0, &me) != 0) _exit(5);
      Send(toParent[1], IdOf(r));
      if (Receive(toChildren[0]) != 1) _exit(6);
      const int16_t st = Tx(kOpEndTransaction, me);
      _exit(st == 0 ? 0 : 10 + st);
    }
    ASSERT_GT(children[i], 0);
  }
  std::set<int> given;
  for (int i = 0; i < 2; ++i) given.insert(Receive(toParent[0]));
  for (int i = 0; i < 2; ++i) Send(toChildren[1], 1);
  EXPECT_EQ(Reap(children[0]), 0);
  EXPECT_EQ(Reap(children[1]), 0);
  EXPECT_EQ(given, (std::set<int>{2, 3}));
  Block b{};
  ASSERT_EQ(Open(b, PathOf("AUTO.DAT")), 0);
  std::set<std::string> names;
  std::string r;
  for (int16_t st = Get(kOpGetFirst, b, r, 0); st == 0; st = Get(kOpGetNext, b, r, 0)) names.insert(NameOf(r));
  EXPECT_EQ(names, (std::set<std::string>{"first", "a", "b"}));
  // A later insert goes on above both.
  r = Rec16(0, "later");
  ASSERT_EQ(Insert(b, r), 0);
  EXPECT_EQ(IdOf(r), 4);
  ASSERT_EQ(Close(b), 0);
  for (int fd : {toParent[0], toParent[1], toChildren[0], toChildren[1]}) close(fd);
}

// A transaction inserting many records is given its values in blocks: another client inserting
// meanwhile goes above the block, the transaction's values stay its own, and what it did not use
// is free again after End when nobody went above it.
TEST_F(RecmanTwoClients, AutoIncrementValuesOfATransactionStayItsOwnAndLeaveNoGapAfterEnd) {
  ASSERT_EQ(Create("AUTO.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeAutoIncrement}}})), 0);
  const Client other = MakeClient('O', 'T');
  Block mine{}, theirs{};
  ASSERT_EQ(Open(mine, PathOf("AUTO.DAT")), 0);
  ASSERT_EQ(Open(theirs, PathOf("AUTO.DAT"), 0, "", &other), 0);
  auto insert = [&](Block& b, const Client* c) {
    std::string r = Rec16(0, "x");
    EXPECT_EQ(Insert(b, r, 0, c), 0);
    return IdOf(r);
  };
  std::set<int> given;
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  for (int i = 0; i < 5; ++i) given.insert(insert(mine, nullptr));
  const int between = insert(theirs, &other);
  EXPECT_GT(between, *given.rbegin());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(given.insert(insert(mine, nullptr)).second);
  EXPECT_FALSE(given.count(between));
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  const int after = insert(theirs, &other);
  EXPECT_GT(after, std::max(between, *given.rbegin()));

  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  int last = 0;
  for (int i = 0; i < 7; ++i) {
    const int id = insert(mine, nullptr);
    EXPECT_EQ(id, after + 1 + i);
    last = id;
  }
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  EXPECT_EQ(insert(theirs, &other), last + 1);
  ASSERT_EQ(Close(theirs, &other), 0);
  ASSERT_EQ(Close(mine), 0);
}

}  // namespace
}  // namespace recman::test

/*
 * Checks the pool of two-letter client ids and the transaction stack, both of which are shared by
 * the whole process. The fixture therefore empties the stack and renews the pool around every
 * test. Ids come either from the pool through GetNewClientID or straight from Id, which takes
 * nothing from the pool. The stack accepts both kinds, since it finds entries by comparing company
 * and client id.
 */
#include "engine/client_id.h"
#include "tests/engine/client_id_text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/exception.h"

namespace zv {
namespace {

TTableClientID Id(char a, char b, uint16_t thread) {
  TTableClientID id{};
  id.ServiceAgentID[0] = a;
  id.ServiceAgentID[1] = b;
  id.ClientIdentifier = thread;
  return id;
}

using testing::ClientIdLetters;

class ClientIds : public ::testing::Test {
protected:
  // The pool has to be set up again after it is freed. A fresh pool holds AA back for the default
  // id, so the first new pair is AB.
  void SetUp() override {
    FreeClientMap();
    InitClientMap();
    FreeTransactionInfoStack();
  }
  // Tests here keep pairs allocated and may stop halfway at a failed assertion, so the shared
  // state is renewed again for whatever runs next in the process.
  void TearDown() override {
    FreeClientMap();
    InitClientMap();
    FreeTransactionInfoStack();
  }
};

TEST_F(ClientIds, PairsAreHandedOutInOrderAndReused) {
  TTableClientID first = GetNewClientID();
  TTableClientID second = GetNewClientID();
  EXPECT_EQ(ClientIdLetters(first), "AB");
  EXPECT_EQ(ClientIdLetters(second), "AC");
  EXPECT_EQ(int{first.ClientIdentifier}, CurrentThreadIdLow16());
  for (uint8_t b : first.Filler) EXPECT_EQ(b, 0);
  FreeClientID(first);
  FreeClientID(first);                // twice: nothing
  FreeClientID(Id('Q', 'Q', 1));      // never allocated: nothing
  // The first free pair is taken, not the one after the last handed out: AB was freed and AC is
  // still held, so AB comes back and then AD follows.
  EXPECT_EQ(ClientIdLetters(GetNewClientID()), "AB");
  EXPECT_EQ(ClientIdLetters(GetNewClientID()), "AD");
}

TEST_F(ClientIds, The676thAllocationFails) {
  std::vector<TTableClientID> ids;
  // Two letters give 26 * 26 = 676 pairs; AA is held back, which leaves 675, from AB to ZZ.
  for (int i = 0; i < 675; ++i) ids.push_back(GetNewClientID());
  EXPECT_EQ(ClientIdLetters(ids.back()), "ZZ");
  try {
    GetNewClientID();
    FAIL() << "676th allocation succeeded";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "All zvdb Sessions are out!");
  }
  // With AA as pair 0, ids[100] is pair 101 = 3 * 26 + 23, so DX. It is the single free pair at
  // this point and must be the next one handed out.
  FreeClientID(ids[100]);
  EXPECT_EQ(ClientIdLetters(GetNewClientID()), ClientIdLetters(ids[100]));
  // Releasing AA makes it available.
  FreeClientID(GetDefaultClientID());
  // The pool was full again after the previous allocation, so this pair can come from nowhere but
  // the release of AA.
  EXPECT_EQ(ClientIdLetters(GetNewClientID()), "AA");
}

TEST_F(ClientIds, DefaultAndSameness) {
  TTableClientID def = GetDefaultClientID();
  EXPECT_TRUE(IsDefaultClientId(def));
  EXPECT_EQ(int{def.ClientIdentifier}, CurrentThreadIdLow16());
  // The letters alone decide: AA is the default on any thread, and AB is not, even with thread
  // part 0.
  EXPECT_TRUE(IsDefaultClientId(Id('A', 'A', 9)));
  EXPECT_FALSE(IsDefaultClientId(Id('A', 'B', 0)));

  TTableClientID a = Id('A', 'B', 5);
  TTableClientID b = a;
  b.Filler[3] = 7;  // the filler does not count
  EXPECT_TRUE(IsSameClientId(a, b));
  EXPECT_FALSE(IsSameClientId(a, Id('A', 'B', 6)));  // another thread
  EXPECT_FALSE(IsSameClientId(a, Id('A', 'C', 5)));
}

TEST_F(ClientIds, ThreadPartComesFromTheAllocatingThread) {
  TTableClientID other{};
  // Joining at once makes the result readable here and fixes the order of the two allocations. The
  // pair stays taken after its thread has ended, so the next one differs.
  std::thread([&] { other = GetNewClientID(); }).join();
  TTableClientID mine = GetNewClientID();
  EXPECT_NE(ClientIdLetters(other), ClientIdLetters(mine));
  // Same letters by hand on two threads are still two connections for the stack.
  TTableClientID forged = mine;
  // The cast wraps 65535 to 0, so the forged thread part differs from the real one whatever the
  // thread.
  forged.ClientIdentifier = static_cast<uint16_t>(mine.ClientIdentifier + 1);
  PushTransactionInfoStack({"01", mine, true});
  EXPECT_FALSE(HasStackEntry("01", forged));
}

TEST_F(ClientIds, StackPopsTheConnectionsTopmostEntryWhereverItLies) {
  TTableClientID a = Id('A', 'B', 1);
  TTableClientID b = Id('A', 'C', 1);
  // From the bottom the stack becomes 01/a, 01/a nested, 02/b, 01/b. The topmost entry for 01/a is
  // thus the second, under two entries of another connection.
  PushTransactionInfoStack({"01", a, true});
  PushTransactionInfoStack({"01", a, false});
  PushTransactionInfoStack({"02", b, true});
  PushTransactionInfoStack({"01", b, true});

  TDefaultDBTransactionInfoRec e;
  ASSERT_TRUE(PeekTransactionInfoStack("01", a, e));
  EXPECT_FALSE(e.Began);  // the nested one, below the other connections' entries
  ASSERT_TRUE(PopTransactionInfoStack("01", a, e));
  EXPECT_FALSE(e.Began);
  // The listing shows the thread part and not the letters, so a and b both appear as 1.
  EXPECT_EQ(PrintTransactionInfoStack(),
            "[Stack size = 3]\n[ClientID = 1, CompanyID = 01]\n[ClientID = 1, CompanyID = 02]\n"
            "[ClientID = 1, CompanyID = 01]");
  ASSERT_TRUE(PopTransactionInfoStack("01", a, e));
  EXPECT_TRUE(e.Began);
  EXPECT_FALSE(HasStackEntry("01", a));
  // Filled beforehand to show that a pop that finds nothing leaves the caller's record as it was.
  TDefaultDBTransactionInfoRec untouched{"keep", Id('X', 'Y', 3), true};
  EXPECT_FALSE(PopTransactionInfoStack("01", a, untouched));
  EXPECT_EQ(untouched.CompanyId, "keep");
  EXPECT_TRUE(HasStackEntry("02", b));
  EXPECT_TRUE(HasStackEntry("01", b));
  EXPECT_EQ(RemoveTransactionInfoStackEntries("02", b), 1);
  EXPECT_EQ(RemoveTransactionInfoStackEntries("01", b), 1);
  EXPECT_TRUE(TransactionInfoStackIsEmpty());
  EXPECT_EQ(PrintTransactionInfoStack(), "[Stack empty]");
}

TEST_F(ClientIds, CompanyIdsDifferingInCaseAreOneConnection) {
  TTableClientID a = Id('A', 'B', 1);
  // Nine letters but ten bytes in UTF-8, because of the æ: the limit counts characters, not bytes.
  PushTransactionInfoStack({"fyrirtæki", a, true});
  EXPECT_TRUE(HasStackEntry("FYRIRTÆKI", a));
  // At most 9 characters are kept, so a longer id matches by its first nine.
  EXPECT_TRUE(HasStackEntry("Fyrirtækið", a));
  EXPECT_FALSE(HasStackEntry("fyrirtæk", a));
  TDefaultDBTransactionInfoRec e;
  EXPECT_TRUE(PopTransactionInfoStack("FyrirTÆKI", a, e));
  // The entry comes back as it was pushed, not in the spelling used to find it.
  EXPECT_EQ(e.CompanyId, "fyrirtæki");
  EXPECT_TRUE(TransactionInfoStackIsEmpty());
}

TEST_F(ClientIds, StackIsSharedSafelyBetweenThreads) {
  std::vector<std::thread> threads;
  // Four threads use the pairs BA to BD, and each pops what it has just pushed. An entry lost or
  // taken by the wrong thread would leave the stack non-empty at the end.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      TTableClientID id = Id('B', static_cast<char>('A' + t), static_cast<uint16_t>(t));
      for (int i = 0; i < 200; ++i) {
        PushTransactionInfoStack({"01", id, i == 0});
        TDefaultDBTransactionInfoRec e;
        PopTransactionInfoStack("01", id, e);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_TRUE(TransactionInfoStackIsEmpty());
}

}  // namespace
}  // namespace zv

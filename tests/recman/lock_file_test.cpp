// The lock file beside a record file: what holding many record locks costs the kernel, and how a
// process of the lock file's previous format and one of this format keep each other out of a
// file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "recman/lock_table.h"
#include "recman_fixture.h"
#include "tests/support/kernel_locks.h"

namespace recman::test {
namespace {

// The previous format: each client held a write lock on one byte of these, its slot.
constexpr off_t kPreviousSlots = off_t(1) << 32;
constexpr off_t kPreviousSlotCount = 1024;

class RecmanLockFile : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("L.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
    ASSERT_EQ(Open(a_, "L.DAT"), 0);
    ASSERT_EQ(Open(b_, "L.DAT", 0, "", &other_), 0);
    ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
    for (int32_t id = 1; id <= kRecords; ++id) {
      std::string r = Rec16(id, "n");
      ASSERT_EQ(Insert(a_, r), 0);
      positions_.push_back(Position(a_));
    }
    ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  }
  void TearDown() override {
    Reset(other_);
    RecmanTest::TearDown();
  }
  // Ends the client's session: its handles close and its locks go.
  static void Reset(const Client& client) {
    uint32_t len = 0;
    Block scratch{};
    BTRCALLID(kOpReset, scratch.data(), nullptr, &len, nullptr, 0, 0, client.data());
  }
  int16_t Lock(Block& b, uint32_t position, const Client* client = nullptr) {
    std::string buf(64, '\0');
    std::memcpy(buf.data(), &position, 4);
    uint32_t len = 64;
    return Call(static_cast<uint16_t>(kOpGetDirect + kMultipleNoWaitLock), b, buf.data(), len, key_.data(), 0,
                client);
  }
  std::string LockPath() const { return PathOf("L.DAT") + "-lock"; }

  // The locks the kernel keeps on the lock file, of every process and description.
  int KernelLocks() const { return zv::testing::KernelLocksOn(LockPath()); }

  static constexpr int32_t kRecords = 300;
  const Client other_ = MakeClient('A', 'C');
  Block a_{}, b_{};
  std::vector<uint32_t> positions_;
};

// A record lock is a word in the lock file's table: every lock taken walks the kernel's list of
// the file's locks, so that list must not grow with the locks held.
TEST_F(RecmanLockFile, HeldRecordLocksAddNothingToTheKernelsLockList) {
  ASSERT_EQ(Lock(a_, positions_[0]), 0);
  const int withOne = KernelLocks();
  ASSERT_GT(withOne, 0);
  for (size_t i = 1; i < positions_.size(); ++i) ASSERT_EQ(Lock(a_, positions_[i]), 0) << i;
  EXPECT_EQ(KernelLocks(), withOne);
  // Held all the same, against another client, and freed by Unlock -2.
  EXPECT_EQ(Lock(b_, positions_[kRecords / 2], &other_), kStatusRecordInUse);
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpUnlock, a_, nullptr, len, key_.data(), -2), 0);
  EXPECT_EQ(Lock(b_, positions_[kRecords / 2], &other_), 0);
}

// A client of the previous format could not read this format's locks, nor this one its: whichever
// comes second to a file answers 2 for every lock there while the other holds its slot.
TEST_F(RecmanLockFile, AClientOfThePreviousFormatAndOneOfThisFormatKeepEachOtherOut) {
  const int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(fd, 0);
  auto takeSlot = [fd](off_t slot, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kPreviousSlots + slot;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
  };
  // Nobody of this format holds the file (the records were written in a transaction).
  Reset(client_);
  Reset(other_);
  ASSERT_EQ(Open(a_, "L.DAT"), 0);
  // A previous client in its slot: this format's client meets it at its first lock, and later,
  // and so does a write outside a transaction, which must not pass a lock it cannot see.
  ASSERT_TRUE(takeSlot(3, F_WRLCK));
  EXPECT_EQ(Lock(a_, positions_[0]), kStatusIoError);
  EXPECT_EQ(Lock(a_, positions_[0]), kStatusIoError);
  int32_t id = 2;
  std::memcpy(key_.data(), &id, 4);
  std::string r;
  ASSERT_EQ(Get(kOpGetEqual, a_, r, 0), 0);
  r = Rec16(2, "changed");
  uint32_t len = static_cast<uint32_t>(r.size());
  EXPECT_EQ(Call(kOpUpdate, a_, r.data(), len, key_.data(), 0), kStatusIoError);
  ASSERT_TRUE(takeSlot(3, F_UNLCK));
  ASSERT_EQ(Lock(a_, positions_[0]), 0);
  // This format's client holds the file: no slot of the previous format can be taken.
  for (off_t slot : {off_t(0), off_t(3), kPreviousSlotCount - 1}) EXPECT_FALSE(takeSlot(slot, F_WRLCK)) << slot;
  ::close(fd);
}

// A key-value lock file: a client of its older format locked a byte a value; while it holds one,
// this format answers 2 and says it was kept out, which passes once that client lets go. A process
// made by fork inherits its parent's clients: one it abandons and drops leaves the parent's locks
// held.
TEST_F(RecmanLockFile, AKeyValueFilesClientIsKeptOutByAnOlderOneAndAbandonedAfterFork) {
  const std::string path = PathOf("V.DAT") + "-keys";
  LockHolder me{};
  me.pid = ::getpid();
  LockHolder holder;
  const int older = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(older, 0);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 987654321;
  fl.l_len = 1;
  ASSERT_EQ(::fcntl(older, F_OFD_SETLK, &fl), 0);
  auto parent = std::make_unique<ClientLocks>(path, me, LockFileKind::kKeyValues);
  EXPECT_EQ(parent->TryLock(77, kLockExplicit, holder), kStatusIoError);
  EXPECT_TRUE(parent->KeptOut());
  ::close(older);
  ASSERT_EQ(parent->TryLock(77, kLockExplicit, holder), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    parent->Abandon();
    parent.reset();
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ClientLocks other(path, me, LockFileKind::kKeyValues);
  EXPECT_EQ(other.TryLock(77, kLockExplicit, holder), kStatusRecordInUse);
  parent.reset();
  EXPECT_EQ(other.TryLock(77, kLockExplicit, holder), 0);
}

}  // namespace
}  // namespace recman::test

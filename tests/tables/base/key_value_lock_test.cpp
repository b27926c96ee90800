// Locks on a value of a register's key, whether or not a record holds it: held to the end of the
// transaction, taken again by their own connection, refused at once to another connection of the
// same thread, waited for by another process until the holder commits, free once a holder is
// killed; what holding many costs the kernel, and how a process of the lock file's older format
// and one of this format keep each other out.
#include "engine/key_value_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "tests/facade/company_processes.h"
#include "tests/support/kernel_locks.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

using KeyValueLocks = test::InstallationTest;

// The status another connection's take of `value` ends in: 0 when it was taken (and let go).
int32_t TakeStatus(TzvDefaultDatabase& db, const std::string& value) {
  try {
    const TKeyValueHold hold(db.SharedTable(IDTABLEARCUSTOMERS), value);
  } catch (const EzvDatabaseError& e) {
    return e.ErrorNumber;
  }
  return 0;
}

// The locks the kernel keeps on a file, of every process and description.
int KernelLocks(const std::string& path) { return KernelLocksOn(path); }

// The lock file's older format: a write lock on one byte a value, hashed anywhere below 2^62.
bool OlderFormatLock(int fd, off_t place, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = place;
  fl.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool WaitFor(const std::filesystem::path& file) {
  for (int i = 0; i < 6000 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return std::filesystem::exists(file);
}

TEST_F(KeyValueLocks, HeldToTheTransactionsEndAndRefusedAtOnceOnTheHoldersThread) {
  auto other = Connect("bjorn");
  TzvTable& members = db_->SharedTable(IDTABLEARCUSTOMERS);
  db_->StartTransaction();
  { const TKeyValueHold hold(members, "9901"); }  // gone, but its transaction is open
  { const TKeyValueHold again(members, "9901"); }  // its own connection takes it again
  struct Case {
    const char* Value;
    int32_t Status;
  } whileHeld[] = {{"9901", rmstatus::RecordInUse}, {" 9901 ", rmstatus::RecordInUse}, {"9902", 0}};
  for (const Case& c : whileHeld) EXPECT_EQ(TakeStatus(*other, c.Value), c.Status) << c.Value;
  db_->Commit();
  EXPECT_EQ(TakeStatus(*other, "9901"), 0);
  // Outside a transaction the hold goes with its object.
  { const TKeyValueHold hold(members, "9903"); }
  EXPECT_EQ(TakeStatus(*other, "9903"), 0);
}

TEST_F(KeyValueLocks, AnotherProcessWaitsUntilTheHolderCommits) {
  const std::filesystem::path taken = dir_ / "taken";
  db_->StartTransaction();
  { const TKeyValueHold hold(db_->SharedTable(IDTABLEARCUSTOMERS), "7701"); }
  const pid_t child = testing_company::RunChild([&] {
    auto other = Connect("bjorn");
    const int32_t status = TakeStatus(*other, "7701");
    testing_company::Touch(taken);
    return status == 0 ? 0 : 3;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_FALSE(std::filesystem::exists(taken));
  db_->Commit();
  EXPECT_EQ(testing_company::WaitChild(child, std::chrono::seconds(60)), 0);
  EXPECT_TRUE(std::filesystem::exists(taken));
}

// Every lock taken walks the kernel's list of the file's locks, so that list must not grow with
// the values held (a group add holds one a member until its transaction ends).
TEST_F(KeyValueLocks, HeldValuesAddNothingToTheKernelsLockList) {
  auto other = Connect("bjorn");
  TzvTable& members = db_->SharedTable(IDTABLEARCUSTOMERS);
  const std::string keys = members.FullFileName() + "-keys";
  db_->StartTransaction();
  { const TKeyValueHold hold(members, "50000"); }
  const int withOne = KernelLocks(keys);
  ASSERT_GT(withOne, 0);
  for (int value = 50001; value < 50300; ++value) const TKeyValueHold hold(members, std::to_string(value));
  EXPECT_EQ(KernelLocks(keys), withOne);
  EXPECT_EQ(TakeStatus(*other, "50150"), rmstatus::RecordInUse);
  db_->Commit();
  EXPECT_EQ(TakeStatus(*other, "50150"), 0);
}

TEST_F(KeyValueLocks, AKilledHoldersValueIsFreeAtOnce) {
  const std::filesystem::path holding = dir_ / "holding";
  const pid_t holder = testing_company::RunChild([&] {
    auto other = Connect("bjorn");
    other->StartTransaction();
    { const TKeyValueHold hold(other->SharedTable(IDTABLEARCUSTOMERS), "6601"); }
    testing_company::Touch(holding);
    for (;;) ::pause();
    return 0;
  });
  if (!WaitFor(holding)) {
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    FAIL() << "the holder never held the value";
  }
  std::atomic<int32_t> status{-1};
  std::thread taker([&] { status = TakeStatus(*db_, "6601"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(status.load(), -1);  // still waiting for the holder
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  taker.join();
  EXPECT_EQ(status.load(), 0);
}

// A process of the older format cannot read this format's words, nor this format its byte locks:
// each waits while the other holds a value of the register.
TEST_F(KeyValueLocks, AnOlderFormatHolderAndThisFormatKeepEachOtherOut) {
  TzvTable& members = db_->SharedTable(IDTABLEARCUSTOMERS);
  const std::string keys = members.FullFileName() + "-keys";
  const int fd = ::open(keys.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(fd, 0);
  const off_t olderPlace = 123456789012345;
  ASSERT_TRUE(OlderFormatLock(fd, olderPlace, F_WRLCK));
  std::atomic<bool> taken{false};
  std::thread taker([&] {
    const TKeyValueHold hold(members, "4401");
    taken = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_FALSE(taken.load());
  ASSERT_TRUE(OlderFormatLock(fd, olderPlace, F_UNLCK));
  taker.join();
  EXPECT_TRUE(taken.load());
  db_->StartTransaction();
  { const TKeyValueHold hold(members, "4401"); }
  const off_t places[] = {0, 1, off_t(1) << 32, olderPlace, (off_t(1) << 62) - 1};
  for (const off_t place : places) EXPECT_FALSE(OlderFormatLock(fd, place, F_WRLCK)) << place;
  db_->Commit();
  EXPECT_TRUE(OlderFormatLock(fd, olderPlace, F_WRLCK));
  ::close(fd);
}

}  // namespace
}  // namespace zv::testing

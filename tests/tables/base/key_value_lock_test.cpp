// Locks on a value of a register's key, whether or not a record holds it: held to the end of the
// transaction, taken again by their own connection, refused at once to another connection of the
// same thread, waited for by another process until the holder commits.
#include "tables/base/key_value_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "tests/facade/company_processes.h"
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

}  // namespace
}  // namespace zv::testing

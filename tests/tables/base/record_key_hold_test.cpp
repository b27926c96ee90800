// Holds of a record's key: shared by the rows naming the record, taken alone by its delete; held
// to the end of the transaction, taken again by their own connection at no cost, a shared one
// made exclusive, refused at once to another connection of the same thread, and waited for by
// another process (made by fork while the hold was had) until the holder commits.
#include "engine/record_key_hold.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "tests/facade/company_processes.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

using RecordKeyHolds = test::InstallationTest;

// What a hold of `key` by the connection `db` in a transaction of its own came to: "taken",
// "waited", or the status it was refused with.
std::string HoldIn(TzvDefaultDatabase& db, const char* key, TzvKeyHold mode) {
  db.StartTransaction();
  std::string result;
  try {
    result = HoldRecordKey(db.SharedTable(IDTABLEARCUSTOMERS), {Variant(key)}, mode) ? "waited" : "taken";
  } catch (const EzvDatabaseError& e) {
    result = std::to_string(e.ErrorNumber);
  }
  db.Rollback();
  return result;
}

TEST_F(RecordKeyHolds, SharedHoldsGoTogetherAndAnExclusiveOneGoesAlone) {
  auto other = Connect("bjorn");
  TzvTable& members = db_->SharedTable(IDTABLEARCUSTOMERS);
  const std::string inUse = std::to_string(rmstatus::RecordInUse);
  db_->StartTransaction();
  EXPECT_FALSE(HoldRecordKey(members, {Variant("K1")}, TzvKeyHold::Shared));
  EXPECT_FALSE(HoldRecordKey(members, {Variant("K1")}, TzvKeyHold::Shared));  // its own, again
  EXPECT_FALSE(HoldRecordKey(members, {Variant("K2")}, TzvKeyHold::Shared));
  EXPECT_FALSE(HoldRecordKey(members, {Variant("K2")}, TzvKeyHold::Exclusive));  // made exclusive
  EXPECT_FALSE(HoldRecordKey(members, {Variant("K2")}, TzvKeyHold::Shared));     // covered by it
  struct Case {
    const char* Key;
    TzvKeyHold Mode;
    std::string Result;  // of the other connection, on this thread
  } whileHeld[] = {
      {"K1", TzvKeyHold::Shared, "taken"},    {"k1 ", TzvKeyHold::Shared, "taken"},
      {"K1", TzvKeyHold::Exclusive, inUse},   {" k1", TzvKeyHold::Exclusive, inUse},
      {"K2", TzvKeyHold::Shared, inUse},      {"K2", TzvKeyHold::Exclusive, inUse},
      {"K3", TzvKeyHold::Exclusive, "taken"},
  };
  for (const Case& c : whileHeld)
    EXPECT_EQ(HoldIn(*other, c.Key, c.Mode), c.Result) << c.Key << " " << static_cast<int>(c.Mode);
  db_->Commit();
  EXPECT_EQ(HoldIn(*other, "K1", TzvKeyHold::Exclusive), "taken");
  EXPECT_EQ(HoldIn(*other, "K2", TzvKeyHold::Exclusive), "taken");
  // Outside a transaction nothing is held.
  EXPECT_FALSE(HoldRecordKey(members, {Variant("K4")}, TzvKeyHold::Exclusive));
  EXPECT_EQ(HoldIn(*other, "K4", TzvKeyHold::Exclusive), "taken");
}

// A process made by fork while this one holds the key starts with nothing held: its hold waits
// for this one's commit, a shared one behind an exclusive and an exclusive one behind a shared.
TEST_F(RecordKeyHolds, AnotherProcessWaitsUntilTheHolderCommits) {
  const std::pair<TzvKeyHold, TzvKeyHold> cases[] = {{TzvKeyHold::Exclusive, TzvKeyHold::Shared},
                                                     {TzvKeyHold::Shared, TzvKeyHold::Exclusive}};
  int round = 0;
  for (const auto& [held, asked] : cases) {
    const std::string key = "P" + std::to_string(round);
    const std::filesystem::path taken = dir_ / ("taken" + std::to_string(round++));
    db_->StartTransaction();
    (void)HoldRecordKey(db_->SharedTable(IDTABLEARCUSTOMERS), {Variant(key)}, held);
    const pid_t child = testing_company::RunChild([&, asked] {
      auto other = Connect("bjorn");
      const std::string result = HoldIn(*other, key.c_str(), asked);
      testing_company::Touch(taken);
      return result == "waited" ? 0 : 3;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(std::filesystem::exists(taken));
    db_->Commit();
    EXPECT_EQ(testing_company::WaitChild(child, std::chrono::seconds(60)), 0);
    EXPECT_TRUE(std::filesystem::exists(taken));
  }
}

}  // namespace
}  // namespace zv::testing

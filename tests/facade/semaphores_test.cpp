// Semaphores on control-number rows and the record-lock questions, within one process and across
// processes, including a holder that is killed.
#include <string>

#include "company_processes.h"
#include "tests/support/two_station_rounds.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/semaphores.h"
#include "tests/support/raised_message.h"
#include "vocabulary/setting_keys.h"

namespace zv {
namespace {

using namespace testing_company;
using Semaphores = CompanyProcesses;

constexpr int32_t kAutoAllocation = 20584;
constexpr int32_t kAnySemaphore = 25873;  // "TESTINGTASKSEMAPHORE"

using zv::test::kNothingRaised;
using zv::test::RaisedMessage;

TEST_F(Semaphores, OneHolderPerCompany) {
  auto anna = Connect("anna");
  auto bjorn = Connect("bjorn");
  ASSERT_FALSE(anna->GetGeCtrlNumberExists(kAnySemaphore));
  EXPECT_FALSE(DbSemaphoreInProcess(*bjorn, kAnySemaphore));
  EXPECT_FALSE(anna->GetGeCtrlNumberExists(kAnySemaphore));  // asking makes no row

  int32_t annas = 0;
  ASSERT_TRUE(DbSemaphoreOn(*anna, kAnySemaphore, annas));
  EXPECT_NE(annas, 0);
  EXPECT_TRUE(anna->GetGeCtrlNumberExists(kAnySemaphore));
  EXPECT_EQ(anna->GetGeCtrlNumber_noMap(kAnySemaphore),
            GetControlNumberKeyDefaultValue(kAnySemaphore));
  EXPECT_FALSE(DbSemaphoreInProcess(*anna, kAnySemaphore));  // its own lock is nobody else's

  int32_t bjorns = 0;
  EXPECT_TRUE(DbSemaphoreInProcess(*bjorn, kAnySemaphore));
  EXPECT_FALSE(DbSemaphoreOn(*bjorn, kAnySemaphore, bjorns));
  EXPECT_EQ(bjorns, 0);
  DbSemaphoreOff(*bjorn, bjorns);  // a bookmark of 0: nothing

  // A holder may hold several semaphores at once.
  ASSERT_TRUE(UnimazeRetreiveSemaphoreOn(*anna));
  ASSERT_TRUE(InsertFromUBLSemaphoreOn(*anna));
  EXPECT_TRUE(UnimazeRetreiveSemaphoreInProcess(*bjorn));
  EXPECT_TRUE(InsertFromUBLSemaphoreInProcess(*bjorn));
  EXPECT_FALSE(UnimazeRetreiveSemaphoreOn(*bjorn));

  DbSemaphoreOff(*anna, annas);
  EXPECT_EQ(annas, 0);
  UnimazeRetreiveSemaphoreOff(*anna);
  EXPECT_FALSE(DbSemaphoreInProcess(*bjorn, kAnySemaphore));
  EXPECT_TRUE(InsertFromUBLSemaphoreInProcess(*bjorn));  // still held
  InsertFromUBLSemaphoreOff(*anna);
  EXPECT_TRUE(DbSemaphoreOn(*bjorn, kAnySemaphore, bjorns));
  EXPECT_TRUE(UnimazeRetreiveSemaphoreOn(*bjorn));
  EXPECT_TRUE(UnimazeRetreiveSemaphoreInProcess(*anna));
}

TEST_F(Semaphores, AutoAllocationNamesTheUserOfItsRow) {
  auto anna = Connect("anna");
  auto bjorn = Connect("bjorn");
  EXPECT_EQ(SOAutoAllocationSemaphoreFailMessage(*anna, 2, "x"), "");
  EXPECT_FALSE(SOAutoAllocationSemaphoreInProcess(*bjorn, 2));
  ASSERT_TRUE(SOAutoAllocationSemaphoreOn(*anna, 2));

  const std::string busy = "Autoallocation in process. Can not proceed. anna";
  EXPECT_EQ(RaisedMessage([&] { SOAutoAllocationSemaphoreOn(*bjorn, 2); }, kNothingRaised), busy);
  EXPECT_EQ(RaisedMessage([&] { SOAutoAllocationSemaphoreInProcess(*bjorn, 2); }, kNothingRaised), busy);
  EXPECT_TRUE(SOAutoAllocationSemaphoreInProcess(*bjorn, 0));
  // Any other action goes on to the lock, which the engine refuses.
  try {
    SOAutoAllocationSemaphoreOn(*bjorn, 0);
    ADD_FAILURE() << "a held semaphore was taken";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 84);
  }

  SOAutoAllocationSemaphoreOnOff(*anna);
  SOAutoAllocationSemaphoreOnOff(*anna);  // nothing held: nothing done
  EXPECT_TRUE(SOAutoAllocationSemaphoreOn(*bjorn, 2));
}

TEST_F(Semaphores, RecordLockQuestionsByClassAndId) {
  auto anna = Connect("anna");
  auto bjorn = Connect("bjorn");
  anna->SetGeCtrlNumber(kAnySemaphore, 3);
  _TTableGeControlNumbers* t = GetGeControlNumbersTable(*anna);
  t->SetIndexNumber(1);
  ASSERT_TRUE(t->Findkey({GetControlNumberKey(kAnySemaphore)}));
  const int32_t id = t->Obj().RecordId->AsInteger();

  // A record that does not exist counts as locked, or is named in the error.
  EXPECT_TRUE(bjorn->isRecordLocked(&k_TTableGeControlNumbersClass, id + 1000, false));
  EXPECT_EQ(RaisedMessage([&] { bjorn->isRecordLocked(&k_TTableGeControlNumbersClass, id + 1000, true); }, kNothingRaised),
            "Færsla með auðkenni " + std::to_string(id + 1000) + " finnst ekki í Stýritölur");

  EXPECT_FALSE(bjorn->isRecordLocked(&k_TTableGeControlNumbersClass, id, true));
  const int32_t held = t->Lock(lmM_NOWAIT_LOCK).RecPtr;
  EXPECT_TRUE(bjorn->isRecordLocked(&k_TTableGeControlNumbersClass, id, false));
  const std::string message =
      RaisedMessage([&] { bjorn->isRecordLocked(&k_TTableGeControlNumbersClass, id, true); }, kNothingRaised);
  EXPECT_EQ(message.rfind("Ekki er hægt að vinna í þessari færslu þar sem hún er læst.\n User/Task Number: ", 0),
            0u)
      << message;
  EXPECT_NE(message.find("/" + std::to_string(anna->ClientID().ClientIdentifier)), std::string::npos)
      << message;
  // The holder's own lock counts only when it does not exclude itself.
  EXPECT_TRUE(anna->isRecordLocked(*t, false, false));
  EXPECT_FALSE(anna->isRecordLocked(*t, false, true));
  t->UnLock(held);
  EXPECT_FALSE(bjorn->isRecordLocked(&k_TTableGeControlNumbersClass, id, false));
}

TEST_F(Semaphores, AKilledHolderFreesItsSemaphores) {
  pid_t child = RunChild([&] {
    SetDisplayName("barn");
    auto db = Connect("barn");
    int32_t bookmark = 0;
    if (!DbSemaphoreOn(*db, kAnySemaphore, bookmark)) return 3;
    if (!SOAutoAllocationSemaphoreOn(*db, 2)) return 4;
    Touch(File("holding"));
    // Held until killed; a test that never kills it lets it go after a while.
    std::this_thread::sleep_for(60s);
    return 0;
  });
  ASSERT_GT(child, 0);
  ASSERT_TRUE(WaitForFile(File("holding"), 60s));

  auto anna = Connect("anna");
  int32_t bookmark = 0;
  EXPECT_TRUE(DbSemaphoreInProcess(*anna, kAnySemaphore));
  EXPECT_FALSE(DbSemaphoreOn(*anna, kAnySemaphore, bookmark));
  EXPECT_EQ(RaisedMessage([&] { SOAutoAllocationSemaphoreOn(*anna, 2); }, kNothingRaised),
            "Autoallocation in process. Can not proceed. barn");

  ASSERT_EQ(::kill(child, SIGKILL), 0);
  EXPECT_EQ(WaitChild(child, 30s), -1);

  EXPECT_FALSE(DbSemaphoreInProcess(*anna, kAnySemaphore));
  EXPECT_TRUE(DbSemaphoreOn(*anna, kAnySemaphore, bookmark));
  EXPECT_FALSE(SOAutoAllocationSemaphoreInProcess(*anna, 2));
  EXPECT_TRUE(SOAutoAllocationSemaphoreOn(*anna, 2));
}

// Two processes taking one semaphore at the same moment, its row missing at the start of each
// round so that both may make it: exactly one holds it, the other is told it is taken.
TEST_F(Semaphores, TwoProcessesTakingOneSemaphoreAtOnceLetOneThrough) {
  const testing::TTwoUserRound c{
      [&](int) {
        auto db = Connect("jon");
        _TTableGeControlNumbers t(db.get());
        t.Open();
        t.SetIndexNumber(1);
        if (t.Findkey({Variant(GetControlNumberKey(kAnySemaphore))})) t.Delete();
      },
      [&](int round, int station, const std::function<void()>& together) {
        auto db = Connect(station == 0 ? "anna" : "bjorn");
        together();
        int32_t bookmark = 0;
        bool taken = false;
        try {
          taken = DbSemaphoreOn(*db, kAnySemaphore, bookmark);
        } catch (const std::exception& e) {
          return testing::StationRefusal(*db, e, "", station, round);
        }
        // The holder keeps it until the other has asked.
        const fs::path meet = dir_ / ("round" + std::to_string(round));
        Touch(meet / ("asked" + std::to_string(station)));
        if (taken) WaitForFile(meet / ("asked" + std::to_string(1 - station)), 60s);
        return taken ? 0 : 1;
      },
      [&](int, int first, int second) { return testing::OneTakenOneRefused(first, second, 1, 1); },
  };
  const testing::TTwoUserRounds r = testing::RunTwoUserRounds(dir_, testing::TwoUserRounds(), c);
  EXPECT_TRUE(r.Failures.empty()) << ::testing::PrintToString(r.Failures);
}

}  // namespace
}  // namespace zv

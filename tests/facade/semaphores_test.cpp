// Semaphores on control-number rows and the record-lock questions, within one process and across
// processes, including a holder that is killed.
#include <string>

#include "company_processes.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/ge/control_tables.h"
#include "vocabulary/setting_keys.h"

namespace zv {
namespace {

using namespace testing_company;
using Semaphores = CompanyProcesses;

constexpr int32_t kAutoAllocation = 20584;
constexpr int32_t kAnySemaphore = 25873;  // "TESTINGTASKSEMAPHORE"

std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST_F(Semaphores, OneHolderPerCompany) {
  auto anna = Connect("anna");
  auto bjorn = Connect("bjorn");
  ASSERT_FALSE(anna->GetGeCtrlNumberExists(kAnySemaphore));
  EXPECT_FALSE(bjorn->DbSemaphoreInProcess(kAnySemaphore));
  EXPECT_FALSE(anna->GetGeCtrlNumberExists(kAnySemaphore));  // asking makes no row

  int32_t annas = 0;
  ASSERT_TRUE(anna->DbSemaphoreOn(kAnySemaphore, annas));
  EXPECT_NE(annas, 0);
  EXPECT_TRUE(anna->GetGeCtrlNumberExists(kAnySemaphore));
  EXPECT_EQ(anna->GetGeCtrlNumber_noMap(kAnySemaphore),
            GetControlNumberKeyDefaultValue(kAnySemaphore));
  EXPECT_FALSE(anna->DbSemaphoreInProcess(kAnySemaphore));  // its own lock is nobody else's

  int32_t bjorns = 0;
  EXPECT_TRUE(bjorn->DbSemaphoreInProcess(kAnySemaphore));
  EXPECT_FALSE(bjorn->DbSemaphoreOn(kAnySemaphore, bjorns));
  EXPECT_EQ(bjorns, 0);
  bjorn->DbSemaphoreOff(bjorns);  // a bookmark of 0: nothing

  // A holder may hold several semaphores at once.
  ASSERT_TRUE(anna->UnimazeRetreiveSemaphoreOn());
  ASSERT_TRUE(anna->InsertFromUBLSemaphoreOn());
  EXPECT_TRUE(bjorn->UnimazeRetreiveSemaphoreInProcess());
  EXPECT_TRUE(bjorn->InsertFromUBLSemaphoreInProcess());
  EXPECT_FALSE(bjorn->UnimazeRetreiveSemaphoreOn());

  anna->DbSemaphoreOff(annas);
  EXPECT_EQ(annas, 0);
  anna->UnimazeRetreiveSemaphoreOff();
  EXPECT_FALSE(bjorn->DbSemaphoreInProcess(kAnySemaphore));
  EXPECT_TRUE(bjorn->InsertFromUBLSemaphoreInProcess());  // still held
  anna->InsertFromUBLSemaphoreOff();
  EXPECT_TRUE(bjorn->DbSemaphoreOn(kAnySemaphore, bjorns));
  EXPECT_TRUE(bjorn->UnimazeRetreiveSemaphoreOn());
  EXPECT_TRUE(anna->UnimazeRetreiveSemaphoreInProcess());
}

TEST_F(Semaphores, AutoAllocationNamesTheUserOfItsRow) {
  auto anna = Connect("anna");
  auto bjorn = Connect("bjorn");
  EXPECT_EQ(anna->SOAutoAllocationSemaphoreFailMessage(2, "x"), "");
  EXPECT_FALSE(bjorn->SOAutoAllocationSemaphoreInProcess(2));
  ASSERT_TRUE(anna->SOAutoAllocationSemaphoreOn(2));

  const std::string busy = "Autoallocation in process. Can not proceed. anna";
  EXPECT_EQ(MessageOf([&] { bjorn->SOAutoAllocationSemaphoreOn(2); }), busy);
  EXPECT_EQ(MessageOf([&] { bjorn->SOAutoAllocationSemaphoreInProcess(2); }), busy);
  EXPECT_TRUE(bjorn->SOAutoAllocationSemaphoreInProcess(0));
  // Any other action goes on to the lock, which the engine refuses.
  try {
    bjorn->SOAutoAllocationSemaphoreOn(0);
    ADD_FAILURE() << "a held semaphore was taken";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 84);
  }

  anna->SOAutoAllocationSemaphoreOnOff();
  anna->SOAutoAllocationSemaphoreOnOff();  // nothing held: nothing done
  EXPECT_TRUE(bjorn->SOAutoAllocationSemaphoreOn(2));
}

TEST_F(Semaphores, RecordLockQuestionsByClassAndId) {
  auto anna = Connect("anna");
  auto bjorn = Connect("bjorn");
  anna->SetGeCtrlNumber(kAnySemaphore, 3);
  _TTableGeControlNumbers* t = anna->GetGeControlNumbersTable();
  t->SetIndexNumber(1);
  ASSERT_TRUE(t->Findkey({GetControlNumberKey(kAnySemaphore)}));
  const int32_t id = t->Obj().RecordId->AsInteger();

  // A record that does not exist counts as locked, or is named in the error.
  EXPECT_TRUE(bjorn->isRecordLocked(&k_TTableGeControlNumbersClass, id + 1000, false));
  EXPECT_EQ(MessageOf([&] { bjorn->isRecordLocked(&k_TTableGeControlNumbersClass, id + 1000, true); }),
            "Færsla með auðkenni " + std::to_string(id + 1000) + " finnst ekki í Stýritölur");

  EXPECT_FALSE(bjorn->isRecordLocked(&k_TTableGeControlNumbersClass, id, true));
  const int32_t held = t->Lock(lmM_NOWAIT_LOCK).RecPtr;
  EXPECT_TRUE(bjorn->isRecordLocked(&k_TTableGeControlNumbersClass, id, false));
  const std::string message =
      MessageOf([&] { bjorn->isRecordLocked(&k_TTableGeControlNumbersClass, id, true); });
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
    if (!db->DbSemaphoreOn(kAnySemaphore, bookmark)) return 3;
    if (!db->SOAutoAllocationSemaphoreOn(2)) return 4;
    Touch(File("holding"));
    // Held until killed; a test that never kills it lets it go after a while.
    std::this_thread::sleep_for(60s);
    return 0;
  });
  ASSERT_GT(child, 0);
  ASSERT_TRUE(WaitForFile(File("holding"), 60s));

  auto anna = Connect("anna");
  int32_t bookmark = 0;
  EXPECT_TRUE(anna->DbSemaphoreInProcess(kAnySemaphore));
  EXPECT_FALSE(anna->DbSemaphoreOn(kAnySemaphore, bookmark));
  EXPECT_EQ(MessageOf([&] { anna->SOAutoAllocationSemaphoreOn(2); }),
            "Autoallocation in process. Can not proceed. barn");

  ASSERT_EQ(::kill(child, SIGKILL), 0);
  EXPECT_EQ(WaitChild(child, 30s), -1);

  EXPECT_FALSE(anna->DbSemaphoreInProcess(kAnySemaphore));
  EXPECT_TRUE(anna->DbSemaphoreOn(kAnySemaphore, bookmark));
  EXPECT_FALSE(anna->SOAutoAllocationSemaphoreInProcess(2));
  EXPECT_TRUE(anna->SOAutoAllocationSemaphoreOn(2));
}

}  // namespace
}  // namespace zv

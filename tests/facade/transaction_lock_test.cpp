// The company-wide transaction lock: its hooks, its row, a second transaction that waits or shows
// who blocks it, in one process and across processes.
#include <string>
#include <vector>

#include "company_processes.h"
#include "engine/db_error.h"
#include "foundation/exception.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_shared_tables.h"
#include "vocabulary/setting_keys.h"

namespace zv {
namespace {

using namespace testing_company;

// One call of the lock display.
struct Shown {
  // Null in the closing call, which comes with an empty Text once the lock is granted; otherwise
  // the facade whose start is being held up.
  TzvDefaultDatabase* Sender;
  std::string Text;
};

// Fixture for transactions that take the lock row. A nonzero fStransactionBookmark means that this
// facade holds the row, and 0 that it does not.
class TransactionLock : public CompanyProcesses {
protected:
  void TearDown() override {
    // The display hook outlives a test, while the lambdas put in it capture that test's locals by
    // reference. It is emptied here so that no later transaction calls into a finished test.
    TransactionLockShower = nullptr;
    CompanyProcesses::TearDown();
  }

  // A connected facade that takes the company-wide lock in its transactions.
  std::unique_ptr<TzvDefaultDatabase> LoggedOn(const std::string& user) {
    auto db = Connect(user);
    // Needs the company connection made first: the hooks depend on a company setting, and a facade
    // without a company gets none.
    db->SetTransactionLockHooks();
    return db;
  }

  // Whether anyone holds the lock row (asked by a fresh client).
  bool LockRowHeld(TzvDefaultDatabase& asker) {
    _TTableGeControlNumbers* t = GetGeControlNumbersTable(asker);
    t->SetIndexNumber(1);
    // A missing row counts as free. The first false asks for an answer instead of an exception,
    // the second makes the asker's own lock count too. The call moves the asker's shared
    // control-number table.
    return t->Findkey({GetControlNumberKey(1)}) && asker.isRecordLocked(*t, false, false);
  }

  // Checks a display text against "Blocking user is NAME/NUMBER locking records for N seconds".
  static void ExpectBlockingText(const std::string& text, const std::string& nameAndNumber) {
    // For "barn/7" and the text "Blocking user is barn/7 locking records for 12 seconds", cutting
    // the head leaves "12 seconds". Its last 8 characters must be " seconds", and what remains,
    // "12", must be all digits. The length check ensures at least one character before the suffix.
    // A failed ASSERT leaves this helper, not the calling test.
    const std::string head = "Blocking user is " + nameAndNumber + " locking records for ";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    std::string seconds = text.substr(head.size());
    ASSERT_GT(seconds.size(), std::string(" seconds").size()) << text;
    EXPECT_EQ(seconds.substr(seconds.size() - 8), " seconds") << text;
    seconds.resize(seconds.size() - 8);
    EXPECT_EQ(seconds.find_first_not_of("0123456789"), std::string::npos) << text;
  }
};

TEST_F(TransactionLock, HooksFollowTheCompanySetting) {
  auto db = Connect("anna");
  db->SetTransactionLockHooks();
  EXPECT_TRUE(db->OnStartTransaction && db->OnOnStartError && db->OnRollbackTransaction &&
              db->OnCommitTransaction);
  db->SetGeCtrlNumber(24949, 1);
  // The hooks already set are replaced by calling this again after the setting has changed; 1
  // turns the company lock off.
  db->SetTransactionLockHooks();
  EXPECT_FALSE(db->OnStartTransaction || db->OnOnStartError || db->OnRollbackTransaction ||
               db->OnCommitTransaction);

  // Without the lock two connections run transactions in the company side by side.
  auto other = LoggedOn("bjorn");
  db->StartTransaction();
  other->StartTransaction();
  EXPECT_FALSE(LockRowHeld(*db));
  other->Commit();
  db->Commit();

  auto none = std::make_unique<TzvDefaultDatabase>();
  none->SetTransactionLockHooks();  // no company: no hooks
  EXPECT_FALSE(none->OnStartTransaction);
}

TEST_F(TransactionLock, OutermostTransactionHoldsTheRowItMakes) {
  auto anna = LoggedOn("anna");
  auto bjorn = LoggedOn("bjorn");
  EXPECT_FALSE(anna->GetGeCtrlNumberExists(1));
  anna->StartTransaction();
  EXPECT_TRUE(anna->GetGeCtrlNumberExists(1));
  EXPECT_NE(anna->fStransactionBookmark, 0);
  anna->StartTransaction();  // nested: no second lock
  anna->Commit();
  // Asked after the inner commit, which must leave the row locked until the outermost transaction
  // ends.
  EXPECT_TRUE(LockRowHeld(*bjorn));

  // A waiting start on the same thread can never be granted: it is refused, not begun.
  try {
    bjorn->StartTransaction();
    ADD_FAILURE() << "two transactions held the company lock";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 78);
  }
  // A refused start must leave no open transaction and no bookmark, since bjorn starts again on
  // this same connection below.
  EXPECT_FALSE(bjorn->TransactionActive());
  EXPECT_EQ(bjorn->fStransactionBookmark, 0);

  anna->Rollback();
  EXPECT_EQ(anna->fStransactionBookmark, 0);
  EXPECT_FALSE(LockRowHeld(*bjorn));
  bjorn->StartTransaction();
  // This writes another row of the table that holds the lock row, so the lock must cover the one
  // record and not the whole table.
  bjorn->SetGeCtrlNumber(25873, 5);  // work inside the locked transaction
  bjorn->Commit();
  EXPECT_FALSE(LockRowHeld(*anna));
  // Read past anna's cache, so that the stored row is what gets compared.
  EXPECT_EQ(anna->GetGeCtrlNumber_noMap(25873), 5);
}

TEST_F(TransactionLock, HooksCalledOutOfOrderSayWhich) {
  // Connected without LoggedOn, because the hooks are called directly here and no transaction is
  // started.
  auto db = Connect("anna");
  struct Case {
    void (TzvDefaultDatabase::*Hook)(TzvDatabase&);
    const char* Text;
  };
  // These three hooks expect a start to have come before them; called with no lock held, each must
  // raise its own text.
  const Case cases[] = {
      {&TzvDefaultDatabase::myOnStartError, "Wrong call to myOnStartError"},
      {&TzvDefaultDatabase::myOnRollbackTransaction, "Wrong call to myOnRollbackTransaction Rollback"},
      {&TzvDefaultDatabase::myOnCommitTransaction, "Wrong call to myOnCommitTransaction Commit"},
  };
  for (const Case& c : cases) {
    try {
      ((*db).*c.Hook)(*db);
      ADD_FAILURE() << c.Text;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.Text);
    }
  }
  db->myOnStartTransaction(*db);
  const int32_t held = db->fStransactionBookmark;
  try {
    db->myOnStartTransaction(*db);
    ADD_FAILURE() << "the lock was taken twice";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Wrong call to myOnStartTransaction Start");
  }
  // The refused second start must not overwrite the bookmark, which the commit hook then brings
  // back to 0.
  EXPECT_EQ(db->fStransactionBookmark, held);
  db->myOnCommitTransaction(*db);
  EXPECT_EQ(db->fStransactionBookmark, 0);
}

TEST_F(TransactionLock, DisplayShowsTheBlockingUserUntilTheLockIsFree) {
  auto anna = LoggedOn("anna");
  auto bjorn = LoggedOn("bjorn");
  anna->StartTransaction();
  std::vector<Shown> shown;
  // With a display set, a blocked start reports and tries again instead of being refused with
  // error 78. That lets one thread play both sides: call 1 reports anna, call 2 reports her and
  // commits her transaction, the next try succeeds, and call 3 closes the display.
  TransactionLockShower = [&](TzvDefaultDatabase* sender, const std::string& text) {
    shown.push_back({sender, text});
    if (shown.size() == 2) anna->Commit();  // the holder finishes while the other waits
    // Throwing from the display is the way out of the retries if the lock is never released.
    if (shown.size() > 50) throw Exception("the lock never came free");
  };
  bjorn->StartTransaction();
  EXPECT_TRUE(bjorn->TransactionActive());
  EXPECT_NE(bjorn->fStransactionBookmark, 0);
  ASSERT_EQ(shown.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(shown[i].Sender, bjorn.get());
    ExpectBlockingText(shown[i].Text, CurrentDisplayName() + "/" +
                                          std::to_string(anna->ClientID().ClientIdentifier));
  }
  EXPECT_EQ(shown[2].Sender, nullptr);
  EXPECT_EQ(shown[2].Text, "");
  bjorn->Commit();
}

TEST_F(TransactionLock, ASecondProcessWaitsForTheCommit) {
  pid_t child = RunChild([&] {
    auto db = LoggedOn("barn");
    db->StartTransaction();
    Touch(File("holding"));
    if (!WaitForFile(File("go"), 30s)) return 3;
    std::this_thread::sleep_for(100ms);
    // Touched before the commit, so the file is sure to exist by the time the parent can get the
    // lock. The pause before it gives the parent time to reach its waiting start.
    Touch(File("committing"));
    db->Commit();
    return 0;
  });
  ASSERT_GT(child, 0);
  ASSERT_TRUE(WaitForFile(File("holding"), 60s));
  auto anna = LoggedOn("anna");
  // Sent once anna is connected, so that logging on does not use up the child's pause.
  Touch(File("go"));
  anna->StartTransaction();  // waits for the child's commit
  EXPECT_TRUE(fs::exists(File("committing")));
  anna->Commit();
  EXPECT_EQ(WaitChild(child, 60s), 0);
}

TEST_F(TransactionLock, ASecondProcessWithADisplayRetriesAndNamesTheHolder) {
  pid_t child = RunChild([&] {
    SetDisplayName("barn");
    auto db = LoggedOn("barn");
    db->StartTransaction();
    // The file carries the child's client number, which the parent needs for the expected
    // "barn/number" text.
    Touch(File("holding"), std::to_string(db->ClientID().ClientIdentifier));
    if (!WaitForFile(File("go"), 60s)) return 3;
    db->Commit();
    return 0;
  });
  ASSERT_GT(child, 0);
  ASSERT_TRUE(WaitForFile(File("holding"), 60s));
  int number = -1;
  std::ifstream(File("holding")) >> number;

  auto anna = LoggedOn("anna");
  std::vector<Shown> shown;
  TransactionLockShower = [&](TzvDefaultDatabase* sender, const std::string& text) {
    shown.push_back({sender, text});
    // The third report lets the child commit. More reports may come before it does, so the test
    // asks for at least 4 calls, three reports and the closing one, not an exact count.
    if (shown.size() == 3) Touch(File("go"));
    if (shown.size() > 200) throw Exception("the lock never came free");
  };
  anna->StartTransaction();
  ASSERT_GE(shown.size(), 4u);
  // Stops before the last entry, which is the closing call and is checked separately.
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    EXPECT_EQ(shown[i].Sender, anna.get());
    ExpectBlockingText(shown[i].Text, "barn/" + std::to_string(number));
  }
  EXPECT_EQ(shown.back().Sender, nullptr);
  EXPECT_EQ(shown.back().Text, "");
  anna->Commit();
  EXPECT_EQ(WaitChild(child, 60s), 0);
}

}  // namespace
}  // namespace zv

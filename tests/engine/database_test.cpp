/*
 * Drives TzvDatabase against a fake record manager that logs every call and answers with the
 * status a test has set for the operation. A typical test sets a status, works the connection, and
 * then compares the logged operations, the raised message and the state left behind. FakeTable
 * does the same for registered tables by logging what the connection asks of it. The client id
 * pool and the transaction stack belong to the whole process, so the fixture resets them, and the
 * first connection opened in a test gets the pair AB.
 */
#include "engine/database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/client_id.h"
#include "tests/engine/client_id_text.h"
#include "engine/database_table.h"
#include "engine/db_error.h"
#include "engine/transaction_ends.h"
#include "tests/engine/fake_record_manager.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

using testing::FakeRecordManager;

using testing::ClientIdLetters;

// A registered table as the connection sees it; records what the connection asks of it.
class FakeTable : public TzvDatabaseTable {
public:
  // The class may be null in tests that never look the table up by class.
  FakeTable(TzvTableClass cls, std::string name) : cls_(cls), name_(std::move(name)) {}
  TzvTable* AsTable() override { return nullptr; }
  TzvTableClass TableClass() const override { return cls_; }
  std::string TableNameForDatabase() const override { return name_; }
  void OpenForDatabase() override { Log.push_back("open " + name_); }
  void CloseForDatabase() override { Log.push_back("close " + name_); }
  void RefreshForDatabase() override { Log.push_back("refresh " + name_); }
  bool CancelOnPostExceptions() const override { return CancelOnPost; }
  void CancelForDatabase() override { Log.push_back("cancel " + name_); }
  int32_t ActiveRecordPosition() const override { return Position; }
  // A fixed folder, so that a test can compare the whole path the connection passes to Open.
  std::string FullFileName() const override { return "/data/COMPANY/01/" + name_; }
  // Turns up again as the data length of the read that tests for a lock.
  int RecordSize() const override { return 120; }
  void DatabaseDestroyed() override { Log.push_back("gone " + name_); }

  std::vector<std::string> Log;
  // Decides whether a rollback cancels the table's pending record.
  bool CancelOnPost = true;
  int32_t Position = 0x01020304;

private:
  TzvTableClass cls_;
  std::string name_;
};

// The fake is a member, so it exists before SetUp and outlives the locals of a test body. A
// connection that closes in its destructor still reaches the fake and not a real record manager.
class Database : public ::testing::Test {
protected:
  void SetUp() override {
    FreeClientMap();
    InitClientMap();
    FreeTransactionInfoStack();
  }
  void TearDown() override { FreeTransactionInfoStack(); }

  FakeRecordManager rm;
};

using zv::test::RaisedMessageOf;

// What a failure here shows for work that raised nothing.
constexpr std::string_view kNothing = "<nothing raised>";

TEST_F(Database, OpensAndClosesUnderItsOwnClientId) {
  // Kept outside the block so that the id can be compared with the logged call once the connection
  // has cleared its own.
  TTableClientID seen{};
  {
    TzvDatabase db;
    EXPECT_EQ(db.DatabaseName(), "zvDatabase");
    EXPECT_FALSE(db.Connected());
    db.Open();
    EXPECT_TRUE(db.Connected());
    seen = db.ClientID();
    EXPECT_EQ(ClientIdLetters(seen), "AB");
    EXPECT_EQ(int{seen.ClientIdentifier}, CurrentThreadIdLow16());
    EXPECT_TRUE(rm.Calls.empty());  // connecting asks nothing of the record manager

    TzvDatabase other;
    // Setting the property does the same as Open and takes the next pair.
    other.SetConnected(true);
    EXPECT_EQ(ClientIdLetters(other.ClientID()), "AC");

    db.Close();
    EXPECT_FALSE(db.Connected());
    // Stop goes out under the connection's id, so it must be sent before that id is cleared and
    // its pair given back.
    ASSERT_EQ(rm.Operations(), std::vector<uint16_t>{rmop::Stop});
    EXPECT_TRUE(IsSameClientId(rm.Calls[0].ClientId, seen));
    // A cleared id has two zero bytes for letters; the string is built by count because a literal
    // would end at the first zero.
    EXPECT_EQ(ClientIdLetters(db.ClientID()), std::string(2, '\0'));
    db.Close();  // not connected: nothing
    EXPECT_EQ(rm.Calls.size(), 1u);
  }
  // Both pairs were given back.
  EXPECT_EQ(ClientIdLetters(GetNewClientID()), "AB");
  EXPECT_EQ(ClientIdLetters(GetNewClientID()), "AC");
}

TEST_F(Database, EngineStopIsSkippedForANonDefaultConnectionOnTheDefaultPair) {
  TzvDatabase db;
  // An id set before Open is kept, and no pair is taken from the pool. Stop closes the files of
  // its client id, so a connection that merely borrows AA leaves it out.
  db.SetClientID(GetDefaultClientID());
  db.Open();
  db.Close();
  EXPECT_EQ(rm.Count(rmop::Stop), 0);

  db.SetIsDefault(true);
  // The id has to be set again, since the Close above cleared it.
  db.SetClientID(GetDefaultClientID());
  db.Open();
  rm.Status[rmop::Stop] = 20;
  std::string message = RaisedMessageOf<EzvDatabaseError>([&] { db.Close(); }, kNothing);
  EXPECT_EQ(message, "Database error number: 20 - \"RECORD MANAGER INACTIVE\" \n\n\nError stopping db-engine (20).");
  EXPECT_FALSE(db.Connected());  // closed even though the stop failed
}

TEST_F(Database, NestedTransactionsReachTheRecordManagerOnlyAtTheOutermostLevel) {
  TzvDatabase db;
  db.SetCompany("01");
  db.Open();
  int started = 0, committed = 0;
  db.OnStartTransaction = [&](TzvDatabase&) { ++started; };
  db.OnCommitTransaction = [&](TzvDatabase&) { ++committed; };
  // The stack depth goes 1, 2, 1, 0. Begin is sent on the step from 0 to 1 and End on the step
  // from 1 to 0; the steps between touch only the stack.
  db.StartTransaction();
  db.StartTransaction();
  EXPECT_TRUE(db.TransactionActive());
  db.Commit();
  EXPECT_EQ(rm.Count(rmop::EndTransaction), 0);
  db.Commit();
  EXPECT_EQ(rm.Operations(),
            (std::vector<uint16_t>{rmop::BeginConcurrentTransaction, rmop::EndTransaction}));
  EXPECT_EQ(rm.Calls[0].DataLength, 4u);
  EXPECT_EQ(rm.Calls[0].KeyNumber, 0);
  // The hooks follow the record manager's transaction and not the calls: two starts and two
  // commits fire each of them once.
  EXPECT_EQ(started, 1);
  EXPECT_EQ(committed, 1);
  EXPECT_TRUE(TransactionInfoStackIsEmpty());

  // An inner rollback only pops; the outer commit ends the transaction.
  rm.Calls.clear();
  db.StartTransaction();
  db.StartTransaction();
  db.Rollback();
  db.Commit();
  EXPECT_EQ(rm.Operations(),
            (std::vector<uint16_t>{rmop::BeginConcurrentTransaction, rmop::EndTransaction}));
  EXPECT_FALSE(db.TransactionActive());
}

// Work waiting on the open transaction learns how its outermost level ends: not at an inner
// commit or rollback, the latest registered first, at once without a transaction, and a failed
// commit counts as a rollback.
TEST_F(Database, WorkWaitingOnTheTransactionLearnsHowItsOutermostLevelEnds) {
  TzvDatabase db;
  db.SetCompany("01");
  db.Open();
  std::vector<std::string> ends;
  // Registers work that notes its name with + for a commit and - for a rollback, so the order and
  // the outcome can be read from one string.
  auto waiting = [&](const char* name) {
    WhenTransactionEnds(db, [&ends, name](bool committed) { ends.push_back(std::string(name) + (committed ? "+" : "-")); });
  };
  waiting("none");
  EXPECT_EQ(ends, (std::vector<std::string>{"none+"}));

  struct Case {
    bool InnerRollback;
    bool OuterRollback;
    int EndStatus;  // the record manager's answer to the outermost commit
    const char* Ends;
  };
  // The work a is registered at level 1 and b at level 2. The latest is told first, so b precedes
  // a in every case, and both get the outcome of the outer level even where the inner one went the
  // other way.
  const Case cases[] = {
      {false, false, 0, "b+a+"},
      {true, false, 0, "b+a+"},   // an inner rollback only pops
      {false, true, 0, "b-a-"},
      {false, false, 39, "b-a-"},  // the commit failed: nothing was written
  };
  for (const Case& c : cases) {
    ends.clear();
    // Written in every round, also as 0, so that no round inherits the status of the one before.
    rm.Status[rmop::EndTransaction] = c.EndStatus;
    db.StartTransaction();
    waiting("a");
    db.StartTransaction();
    waiting("b");
    if (c.InnerRollback) db.Rollback();
    else db.Commit();
    // One level is still open here, so even b, registered inside the level that just ended, must
    // not have been told.
    EXPECT_TRUE(ends.empty());
    try {
      if (c.OuterRollback) db.Rollback();
      else db.Commit();
    } catch (const EzvDatabaseError&) {
      // Only the case with status 39 may raise. The waiting work must have been told even though
      // Commit left by an exception.
      EXPECT_NE(c.EndStatus, 0);
    }
    std::string all;
    for (const std::string& e : ends) all += e;
    EXPECT_EQ(all, c.Ends);
    EXPECT_FALSE(db.TransactionActive());
  }
}

TEST_F(Database, CompaniesDifferingInCaseShareTheirTransactions) {
  TzvDatabase db;
  db.SetCompany("abc");
  db.Open();
  db.StartTransaction();
  // Pushed as abc and found as ABC under the same client id.
  EXPECT_TRUE(HasStackEntry("ABC", db.ClientID()));
  db.Commit();
  EXPECT_TRUE(TransactionInfoStackIsEmpty());
}

TEST_F(Database, CommitOrRollbackWithoutATransaction) {
  TzvDatabase db;
  db.SetCompany("01");
  db.Open();
  // The messages name the thread part of the client id, not its letters.
  std::string id = std::to_string(db.ClientID().ClientIdentifier);
  try {
    db.Commit();
    FAIL();
  } catch (const EzvDatabaseError&) {
    FAIL() << "a plain exception was expected";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Transaction Commit error. No transaction active. ClientID = " + id + ", Company = 01");
  }
  // While another error is being handled a rollback puts its message first; a commit does not.
  try {
    // The call is made inside a handler, so another exception is current while it raises its own.
    // That one leaves the inner handler and is caught by the outer block.
    try {
      throw Exception("Posting failed");
    } catch (const Exception&) {
      db.Commit();
    }
  } catch (const Exception& e) {
    // Comparing rfind from position 0 with 0 asks whether the message starts with this text, so
    // "Posting failed" does not stand before it.
    EXPECT_EQ(e.Message.rfind("Transaction Commit error.", 0), 0u);
  }
  try {
    try {
      throw Exception("Posting failed");
    } catch (const Exception&) {
      db.Rollback();
    }
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Posting failed\nTransaction Rollback error. No transaction active. ClientID = " +
                             id + ", Company = 01");
  }
  // The stack alone answers whether a transaction is active; the record manager is not asked, even
  // for the rollback.
  EXPECT_TRUE(rm.Calls.empty());
}

TEST_F(Database, FailedStartPushesNothing) {
  TzvDatabase db;
  db.Open();
  bool startError = false;
  db.OnOnStartError = [&](TzvDatabase&) { startError = true; };
  rm.Status[rmop::BeginConcurrentTransaction] = 37;
  EXPECT_EQ(RaisedMessageOf<EzvDatabaseError>([&] { db.StartTransaction(); }, kNothing),
            "Database error number: 37 - \"TRANSACTION IS ACTIVE\" \n\n\nError Starting transaction (37).");
  EXPECT_TRUE(startError);
  // Had the failed start left an entry on the stack, the next start would count as nested and
  // never reach the record manager.
  EXPECT_FALSE(db.TransactionActive());
}

TEST_F(Database, FailedCommitLeavesNoTransactionOpen) {
  TzvDatabase db;
  db.Open();
  int hooks = 0;
  // Counts the hook, which fires for the outermost commit even when the record manager refuses it.
  db.OnCommitTransaction = [&](TzvDatabase&) { ++hooks; };
  db.StartTransaction();
  rm.Status[rmop::EndTransaction] = 39;
  try {
    db.Commit();
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 39);
    EXPECT_EQ(e.Message, "Database error number: 39 - \"END TRANSACTION ERROR\" \n\n\nError Commiting (39).");
  }
  // A refused End leaves the transaction standing, so Abort must follow it. The error raised still
  // carries 39 from End and not the status of Abort.
  EXPECT_EQ(rm.Operations(), (std::vector<uint16_t>{rmop::BeginConcurrentTransaction,
                                                    rmop::EndTransaction, rmop::AbortTransaction}));
  EXPECT_EQ(hooks, 1);
  EXPECT_FALSE(db.TransactionActive());
}

// A commit refused for another user's work, or for a key another user stored meanwhile, is said in
// words with the status kept as the error's number; the transaction is ended and aborted either
// way. A status no user's work causes keeps the record manager's text.
TEST_F(Database, ACommitRefusedForAnotherUsersWorkIsSaidInWords) {
  // The words replace the whole message, while ErrorNumber keeps the status for code that has to
  // tell the cases apart; 84 and 78 read the same to the user.
  const struct {
    int16_t Status;
    std::string Words;  // "" for the record manager's own text
  } cases[] = {
      {80, "Skjalinu hefur verið breytt af öðrum notanda."},
      {84, "Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund."},
      {78, "Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund."},
      {43, "Skjalinu hefur verið eytt af öðrum notanda."},
      {5, "Annar notandi skráði á meðan færslu með sama lykli og færsla sem átti að vista. Ekkert var vistað; "
          "reyndu aftur."},
      {39, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Status);
    // A new connection in each round, so that no round depends on what a failed commit left in the
    // previous one.
    TzvDatabase db;
    db.Open();
    // The connection of the round before sent its Stop when it was destroyed, after that round's
    // checks. Without clearing, that call would head this round's list.
    rm.Calls.clear();
    db.StartTransaction();
    rm.Status[rmop::EndTransaction] = c.Status;
    try {
      db.Commit();
      ADD_FAILURE() << "committed";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, c.Status);
      // Status 39 has no words of its own, so only the part of the message added by Commit is
      // looked for.
      if (c.Words.empty())
        EXPECT_NE(e.Message.find("Error Commiting (39)."), std::string::npos) << e.Message;
      else
        EXPECT_EQ(e.Message, c.Words);
    }
    EXPECT_EQ(rm.Operations(), (std::vector<uint16_t>{rmop::BeginConcurrentTransaction, rmop::EndTransaction,
                                                      rmop::AbortTransaction}));
    EXPECT_FALSE(db.TransactionActive());
    rm.Status.erase(rmop::EndTransaction);
  }
}

TEST_F(Database, RollbackCancelsPendingRecordsAfterASuccessfulAbort) {
  TzvDatabase db;
  db.Open();
  FakeTable keep(nullptr, "A.DAT"), cancel(nullptr, "B.DAT");
  // This table asks to be left alone, so its log must stay empty where the other one is cancelled.
  keep.CancelOnPost = false;
  db.AddDataset(&keep);
  db.AddDataset(&cancel);
  int rolledBack = 0;
  db.OnRollbackTransaction = [&](TzvDatabase&) { ++rolledBack; };
  db.StartTransaction();
  db.Rollback();
  EXPECT_EQ(cancel.Log, std::vector<std::string>{"cancel B.DAT"});
  EXPECT_TRUE(keep.Log.empty());
  EXPECT_EQ(rolledBack, 1);

  db.StartTransaction();
  // Set after the second start, so that the abort alone fails.
  rm.Status[rmop::AbortTransaction] = 36;
  EXPECT_EQ(RaisedMessageOf<EzvDatabaseError>([&] { db.Rollback(); }, kNothing),
            "Database error number: 36 - \"TRANSACTION ERROR\" \n\n\nError in rollback (36).");
  // The one entry is from the first rollback.
  EXPECT_EQ(cancel.Log.size(), 1u);  // no cancel after a failed abort
  EXPECT_EQ(rolledBack, 2);          // the hook fires anyway
  EXPECT_FALSE(db.TransactionActive());
  // The tables are declared after db and so are destroyed before it. While registered they would
  // be told of its end through dangling pointers, so they are removed first.
  db.RemoveDataset(&keep);
  db.RemoveDataset(&cancel);
}

TEST_F(Database, ClosingWithATransactionOpenCommitsItAndForgetsEveryLevel) {
  TTableClientID first{};
  {
    TzvDatabase db;
    db.SetCompany("01");
    db.Open();
    first = db.ClientID();
    db.StartTransaction();
    db.StartTransaction();
    // Drops the Begin from the log, so that what follows is the work of Close alone.
    rm.Calls.clear();
    // Close finishes its work first and raises afterwards: it commits, stops the record manager,
    // clears the stack and disconnects, and the exception then reports the open transaction.
    try {
      db.Close();
      FAIL();
    } catch (const EzvDatabaseError&) {
      FAIL() << "a plain exception was expected";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, "Error when closing database - Transaction was active!");
    }
    // Two levels were open, yet a single End is sent, since the record manager knows one
    // transaction.
    EXPECT_EQ(rm.Operations(), (std::vector<uint16_t>{rmop::EndTransaction, rmop::Stop}));
    EXPECT_FALSE(db.Connected());
    EXPECT_TRUE(TransactionInfoStackIsEmpty());
  }
  // A later connection on the same pair, thread and company is not nested: its start and commit
  // reach the record manager.
  rm.Calls.clear();
  TzvDatabase again;
  again.SetCompany("01");
  again.Open();
  // The rest proves something only if the client id really is the same one: then a forgotten stack
  // entry would turn the next start into a nested one.
  EXPECT_TRUE(IsSameClientId(again.ClientID(), first));
  again.StartTransaction();
  again.Commit();
  EXPECT_EQ(rm.Operations(),
            (std::vector<uint16_t>{rmop::BeginConcurrentTransaction, rmop::EndTransaction}));
}

TEST_F(Database, RegisteredTables) {
  // Each class info points to its parent, with none for the base. A lookup by class follows that
  // chain upwards from the table's own class.
  static const TzvTableClassInfo base{"TzvTable"};
  static const TzvTableClassInfo customer{"_TTableARCustomer", &base};
  static const TzvTableClassInfo other{"_TTableOther", &base};
  TzvDatabase db;
  FakeTable a(&customer, "ARCUST.DAT"), b(&other, "GLJOURN.DAT");
  db.AddDataset(&a);
  // A null table is ignored and takes no index, which is why b is at index 1.
  db.AddDataset(nullptr);
  db.AddDataset(&b);
  EXPECT_EQ(db.DataSetCount(), 2);
  EXPECT_EQ(db.GetDataSet(1), &b);
  // Valid indexes run from 0 to DataSetCount() - 1, here 0 and 1; anything beyond raises.
  EXPECT_THROW(db.GetDataSet(2), Exception);
  // Both tables descend from the base; a is found because it was registered first.
  EXPECT_EQ(db.TableExistsInDatabase(&base), &a);  // a subclass counts
  EXPECT_EQ(db.TableExistsInDatabase(&other), &b);
  // File names are compared without regard to case.
  EXPECT_EQ(db.TableExistsInDatabase("gljourn.dat"), &b);
  EXPECT_EQ(db.TableExistsInDatabase("NONE.DAT"), nullptr);
  // Opening and refreshing the tables works without a connection. Open itself asks nothing of
  // them, while Close closes them, which gives the three entries compared below.
  db.OpenDataSets();
  db.RefreshDataSets();
  db.Open();
  db.Close();
  EXPECT_EQ(a.Log, (std::vector<std::string>{"open ARCUST.DAT", "refresh ARCUST.DAT", "close ARCUST.DAT"}));
  db.RemoveDataset(&a);
  EXPECT_EQ(db.DataSetCount(), 1);
  {
    // The connection goes away with the table still registered and tells it so, letting the table
    // drop its pointer.
    TzvDatabase gone;
    gone.AddDataset(&a);
  }
  EXPECT_EQ(a.Log.back(), "gone ARCUST.DAT");
  db.RemoveDataset(&b);
}

TEST_F(Database, SettersKeepTheirRules) {
  TzvDatabase db;
  struct Case {
    const char* value;
    const char* stored;
  };
  // A backslash is appended unless the value is empty or already ends in a backslash or a colon.
  // So D:\\DATA gains one and C: stays, and a path with forward slashes gets a backslash too.
  for (const Case& c : {Case{"C:", "C:"}, Case{"D:\\DATA", "D:\\DATA\\"}, Case{"", ""},
                        Case{"D:\\DATA\\", "D:\\DATA\\"}, Case{"/srv/data", "/srv/data\\"}}) {
    db.SetDirectory(c.value);
    EXPECT_EQ(db.Directory(), c.stored);
    db.SetEmptyDirectory(c.value);
    EXPECT_EQ(db.EmptyDirectory(), c.stored);
  }
  std::string folder = ::testing::TempDir();
  db.SetTableDefPath(folder);
  EXPECT_EQ(db.TableDefPath().back(), '\\');
  // Setting the stored value once more must neither double the backslash nor fail the check that
  // the folder exists.
  db.SetTableDefPath(db.TableDefPath());
  EXPECT_EQ(db.TableDefPath(), folder + "\\");
  EXPECT_EQ(RaisedMessageOf<EzvDatabaseError>([&] { db.SetTableDefPath("/no/such/folder"); }, kNothing),
            "Database error number: 10025 - \"DBDir\" \n\n\nDirectory \"/no/such/folder\" not exists in database \"zvDatabase\".");

  db.SetDatabaseName("Main");
  db.SetDirectory("D:\\DATA");
  db.Open();
  EXPECT_EQ(RaisedMessageOf<EzvDatabaseError>([&] { db.SetDirectory("E:\\"); }, kNothing),
            "Database error number: 10025 - \"DBDir\" \n\n\nCant set directory when connected in database \"Main\".");
  // A refused setter leaves the old value in place.
  EXPECT_EQ(db.Directory(), "D:\\DATA\\");
  db.SetEmptyDirectory("E:");  // always allowed
  EXPECT_EQ(RaisedMessageOf<EzvDatabaseError>([&] { db.SetTableDefPath(folder); }, kNothing),
            "Database error number: 10027 - \"DBDef\" \n\n\nCant set tabledefpath when connected in database \"Main\".");
  EXPECT_EQ(RaisedMessageOf<EzvDatabaseError>([&] { db.SetCountryDependentCode("IS"); }, kNothing),
            "Database error number: 10026 - \"DBComp\" \n\n\nCant set \"CountryDependentCode\" when connected in database \"Main\".");
  EXPECT_EQ(RaisedMessageOf<EzvDatabaseError>([&] { db.SetClientID(TTableClientID{}); }, kNothing),
            "Database error number: 10028 - \"ClientId\" \n\n\nCant set ClientId when connected in database \"Main\".");
  // The company may be filled in once on an open connection, while it is still empty. After that a
  // change is refused like the other settings.
  db.SetCompany("01");  // connected without a company: allowed
  EXPECT_EQ(db.Company(), "01");
  EXPECT_EQ(RaisedMessageOf<EzvDatabaseError>([&] { db.SetCompany("02"); }, kNothing),
            "Database error number: 10026 - \"DBComp\" \n\n\nCant set company when connected in database \"Main\".");
  EXPECT_EQ(db.Company(), "01");
}

TEST_F(Database, CloneAndAssignCarryTheSettings) {
  TzvDatabase db;
  db.SetDirectory("D:\\DATA");
  db.SetTableDefPath(::testing::TempDir());
  db.SetUserId("admin");
  db.SetCountryDependentCode("IS");
  db.SetCompany("01");
  // The clone takes its company from the argument and the rest of its settings from db. It comes
  // back connected, although db itself was never opened.
  auto clone = db.CloneDatabase("02");
  EXPECT_TRUE(clone->Connected());
  EXPECT_EQ(clone->Company(), "02");
  EXPECT_EQ(clone->Directory(), "D:\\DATA\\");
  EXPECT_EQ(clone->TableDefPath(), db.TableDefPath());
  EXPECT_EQ(clone->UserId(), "admin");
  EXPECT_EQ(clone->CountryDependentCode(), "IS");
  // The name starts with that of the source and is then made different, so the two can be told
  // apart by name.
  EXPECT_EQ(clone->DatabaseName().rfind("zvDatabase", 0), 0u);
  EXPECT_NE(clone->DatabaseName(), "zvDatabase");
  // The source holds no pair, so the clone gets the first one.
  EXPECT_EQ(ClientIdLetters(clone->ClientID()), "AB");

  TzvDatabase target;
  db.AssignProperties(target);
  // Unlike a clone, the target takes over the company as well.
  EXPECT_EQ(target.Company(), "01");
  EXPECT_EQ(target.UserId(), "admin");
  EXPECT_EQ(target.Directory(), "D:\\DATA\\");
}

TEST_F(Database, RecordLockedAsksUnderATemporaryClientIdAndGivesItBack) {
  TzvDatabase db;
  db.Open();
  FakeTable table(nullptr, "ARCUST.DAT");
  // The lock test reads the record by position with a lock that does not wait, which is GetDirect
  // + 400. Status 84 says that somebody else holds the record.
  rm.Status[rmop::GetDirect + 400] = 84;
  // Plays the record manager's answer on who holds the lock by writing it into the caller's data
  // buffer.
  rm.OnCall = [](uint16_t op, void* data, uint32_t*) {
    if (op == rmop::StatExtended) {
      auto* info = static_cast<TzvLockInformation*>(data);
      info->ClientID.ClientIdentifier = 4242;
      std::strcpy(info->DisplayName, "jon");
    }
  };
  TzvLockInformation info{};
  EXPECT_TRUE(db.RecordLocked(table, info, false));
  EXPECT_EQ(int{info.ClientID.ClientIdentifier}, 4242);
  EXPECT_STREQ(info.DisplayName, "jon");
  // Open, the refused lock read, the question who holds it, and Reset, which ends everything done
  // under the temporary id.
  ASSERT_EQ(rm.Operations(), (std::vector<uint16_t>{rmop::Open, rmop::GetDirect + 400,
                                                    rmop::StatExtended, rmop::Reset}));
  EXPECT_EQ(rm.Calls[0].Key, "/data/COMPANY/01/ARCUST.DAT");
  EXPECT_EQ(rm.Calls[0].DataLength, 8u);  // the owner name
  EXPECT_EQ(rm.Calls[0].KeyNumber, 0);
  EXPECT_EQ(rm.Calls[1].DataLength, 120u);
  EXPECT_FALSE(IsSameClientId(rm.Calls[0].ClientId, db.ClientID()));
  // AB belongs to db, so the temporary id was AC; getting AC here shows that it was returned.
  EXPECT_EQ(ClientIdLetters(GetNewClientID()), "AC");  // the temporary pair came back

  // Excluding itself: its own client id, and the file is closed again with key number -1.
  rm.Calls.clear();
  // With no status set the lock read succeeds, which means that the record was free.
  rm.Status.clear();
  EXPECT_FALSE(db.RecordLocked(table, true));
  // Under the connection's own id a Reset would also hit its other files and locks, so just the
  // file opened for the test is closed.
  ASSERT_EQ(rm.Operations(), (std::vector<uint16_t>{rmop::Open, rmop::GetDirect + 400, rmop::Close}));
  EXPECT_TRUE(IsSameClientId(rm.Calls[0].ClientId, db.ClientID()));
  EXPECT_EQ(rm.Calls[2].KeyNumber, -1);

  // The file held exclusively by someone else counts as locked.
  rm.Calls.clear();
  rm.Status[rmop::Open] = 85;
  EXPECT_TRUE(db.RecordLocked(table, false));
  // The file could not be opened, so there is no lock read, but the holder is still asked for and
  // the temporary id is reset.
  EXPECT_EQ(rm.Operations(), (std::vector<uint16_t>{rmop::Open, rmop::StatExtended, rmop::Reset}));

  // Another open failure is no lock, and nothing is reset.
  rm.Calls.clear();
  rm.Status[rmop::Open] = 12;
  EXPECT_FALSE(db.RecordLocked(table, false));
  EXPECT_EQ(rm.Operations(), (std::vector<uint16_t>{rmop::Open}));

  rm.Calls.clear();
  rm.Status.clear();
  // The record is free in this case, yet a failing Reset raises instead of being passed over.
  rm.Status[rmop::Reset] = 3;
  EXPECT_EQ(RaisedMessageOf<EzvDatabaseError>([&] { db.RecordLocked(table, false); }, kNothing),
            "Database error number: 3 - \"FILE NOT OPEN\" \n\n\nError stopping db-lock-engine (3).");
}

TEST_F(Database, BaseVirtualsAndCallPervasive) {
  TzvDatabase db;
  // The base class answers no, empty or zero to questions about users, company names and saved
  // views; these are virtuals for a subclass to fill in.
  EXPECT_FALSE(db.UserIsAdmin("admin"));
  EXPECT_FALSE(db.UserHasAdminRights());
  EXPECT_EQ(db.CompanyName(), "");
  TSaveViewInfo view = db.LoadViewInfo(1, "admin", 0, 0, 0);
  for (uint8_t b : view.Bytes) ASSERT_EQ(b, 0);
  EXPECT_FALSE(db.HasViewInfo(1, "admin", 0, 0, 0));
  // One more than the number of characters asked for.
  EXPECT_EQ(TzvDatabase::StringSize(30), 31);
  EXPECT_TRUE(db.HTMLEncodeStrings());
  EXPECT_TRUE(db.DoLogDatabaseChanges());

  db.Open();
  PositionBlock pos{};
  KeyBufferType key{};
  uint16_t length = 0;
  // The caller passes no client id: CallPervasive adds the connection's own and hands the status
  // back without raising.
  EXPECT_EQ(db.CallPervasive(rmop::GetNext, pos, nullptr, length, key, 2), 0);
  EXPECT_TRUE(IsSameClientId(rm.Calls.back().ClientId, db.ClientID()));
}

}  // namespace
}  // namespace zv

// Bank accounts and their lines: the account's rules, rename and delete refusals, the statement
// balances a delete takes, a pin code never shown or exported in clear; statement lines posted
// to their customers once however often the posting runs, a changed reference naming the
// customer anew; settlement lines checked and their delete keeping the account's totals.
#include "tables/gl/gl_bank_account.h"
#include "tables/gl/gl_bank_trans.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/json_record_writer.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "lookups/public_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/change_log.h"
#include "tables/ge/change_log_writer.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_aux_tables.h"
#include "tests/tables/ar/rule_check.h"
#include "tests/support/station_refusals.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/gl/gl_fixture.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

// Serves both as a customer's number and as the leading text of a statement line's reference, so
// the reference test can check that one leads to the other.
constexpr const char* kPerson = "0101302989";

// Fixture with ledger account 7800, two customers and one bank account, whose record id is kept in
// account_. AddLine and Status work on whatever account_ holds, so a test reaches another account
// by changing that field. The helpers open their own tables, so what they read comes from posted
// rows and not from the edit buffer of a test's table.
class BankTest : public GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    // PostRow answers a message that is empty on success. The ledger account is stored before
    // AddAccount runs below, because the bank account names it.
    ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [](GLAccountObject& o) {
                o.Number->SetAsString("7800");
                o.Name->SetAsString("Banki");
              }),
              "");
    for (const char* number : {"17", kPerson}) {
      _TTableARCustomer c(db_.get());
      c.Open();
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString("Jón");
      c.Post();
    }
    account_ = AddAccount("0101-26-1234");
  }
  // _SystemCountry is global and the account rules test changes it, so it is put back here.
  // TearDown also runs after a failed ASSERT, which a reset at the end of the test body would not.
  void TearDown() override {
    _SystemCountry = country_;
    GlTest::TearDown();
  }
  // Adds a bank account and answers its record id, the value that statement and settlement lines
  // carry in HeadId. The callback runs after the defaults, so it can overwrite them, and before
  // Post.
  int32_t AddAccount(const char* number, const std::function<void(GLBankAccountObject&)>& more = {}) {
    _TTableGLBankAccount t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().BankAccount->SetAsString(number);
    t.Obj().AccountNumber->SetAsString("7800");
    if (more) more(t.Obj());
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  // A statement line of the account; answers its sequence number.
  int32_t AddLine(const std::function<void(GLBankTransObject&)>& fill) {
    _TTableGlBankTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().HeadId->SetAsInteger(account_);
    t.Obj().SequenceNumber->SetAsInteger(++lines_);
    t.Obj().BankDate->SetAsDate(D(5, 3, 2024));
    // This status together with the confirmation is what the customer posting accepts. A test
    // makes a line unfit by changing a single field in fill, which runs last for that reason.
    t.Obj().PostStatus->SetAsInteger(3);
    t.Obj().ConfirmedTransaction->SetAsBoolean(true);
    fill(t.Obj());
    t.Post();
    return t.Obj().SequenceNumber->AsInteger();
  }
  // Looks the line up by account and sequence number and answers its transfer status. The check is
  // an EXPECT because gtest's ASSERT cannot be used in a function that returns a value; a line not
  // found fails the test but execution goes on.
  int32_t Status(int32_t sequence) {
    _TTableGlBankTrans t(db_.get());
    t.Open();
    EXPECT_TRUE(t.Findkey({Variant(account_), Variant(sequence)}));
    return t.Obj().JournalTransferStatus->AsInteger();
  }
  // Collects the amounts of the whole customer transaction table, without filtering by bank
  // account, so it suits only tests whose transactions all come from the lines they expect.
  std::vector<double> CustomerAmounts() {
    _TTableARTrans t(db_.get());
    t.Open();
    std::vector<double> v;
    for (t.First(); !t.Eof(); t.Next()) v.push_back(t.Obj().Amount->AsFloat());
    return v;
  }
  int32_t account_ = 0;
  int32_t lines_ = 0;
  // Taken when the fixture object is built, before SetUp and the test body run, so it holds the
  // country from before a test changed it.
  std::string country_ = _SystemCountry;
};

TEST_F(BankTest, AccountRulesReportTheirMessages) {
  struct Case {
    const char* What;
    const char* Country;
    std::function<void(GLBankAccountObject&)> Fill;
    const char* Message;  // empty: accepted
  };
  const Case cases[] = {
      {"a plain account", "IS", [](GLBankAccountObject&) {}, ""},
      {"a number of blanks", "IS", [](GLBankAccountObject& o) { o.BankAccount->SetAsString("   "); },
       "Bankareikning má ekki vanta"},
      {"an unknown ledger account", "IS", [](GLBankAccountObject& o) { o.AccountNumber->SetAsString("9999"); },
       "Bókhaldslykillinn 9999 er ekki til."},
      {"an unknown bank in Iceland", "IS", [](GLBankAccountObject& o) { o.BankCode->SetAsString("9876"); },
       "Bankinn 9876 er ekki til."},
      {"an unknown bank elsewhere", "DK", [](GLBankAccountObject& o) { o.BankCode->SetAsString("9876"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The country is set before the rules run because it decides the bank check: code 9876 is
    // refused under IS and accepted under DK.
    _SystemCountry = c.Country;
    _TTableGLBankAccount t(db_.get());
    t.Open();
    t.Insert();
    // A usable number is set first, so that a case breaks just the rule it is about. The ledger
    // account stays as Insert left it, and the first case expects the rules to accept that.
    t.Obj().BankAccount->SetAsString("0111-05-5555");
    c.Fill(t.Obj());
    const BrokenRules b = CheckRules(t);
    // An accepted case must give no message at all, while a refused one only needs its message to
    // be among those reported.
    if (*c.Message == 0) {
      EXPECT_EQ(b.Messages, "");
    } else {
      EXPECT_TRUE(b.Has(c.Message)) << b.Messages;
    }
    // Drops the inserted row, so no case leaves an account behind.
    t.Cancel();
  }
}

TEST_F(BankTest, AnAccountWithLinesKeepsItsNumberAndCannotBeDeleted) {
  _TTableGLBankAccount t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(account_)}));
  t.Edit();
  t.Obj().BankAccount->SetAsString("0101-26-9999");
  EXPECT_EQ(CheckRules(t).Messages, "") << "no lines yet: the number may change";
  t.Post();
  AddLine([](GLBankTransObject& o) { o.Amount->SetAsFloat(10); });
  ASSERT_TRUE(t.Findkey({Variant(account_)}));
  t.Edit();
  t.Obj().BankAccount->SetAsString("0101-26-1111");
  EXPECT_TRUE(CheckRules(t).Has("Númer bankareiknings má ekki breyta")) << CheckRules(t).Messages;
  // Ends the refused edit, so the delete below works on the stored row and not on a pending
  // change.
  t.Cancel();
  std::string reason;
  EXPECT_FALSE(t.CanDelete(reason));
  EXPECT_EQ(reason, "Bankareikningur á sér hreyfingar og því má ekki fella hann!");
  // The engine's delete does not ask CanDelete: the table's own delete refuses.
  try {
    t.Delete();
    // Reached only if Delete returns without throwing; without this line a delete that went
    // through would pass the try block unnoticed.
    ADD_FAILURE() << "an account with lines was deleted";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Bankareikningur á sér hreyfingar og því má ekki fella hann!");
  }
  EXPECT_TRUE(t.Findkey({Variant(account_)}));
}

TEST_F(BankTest, DeletingAnAccountTakesItsStatementBalances) {
  const int32_t other = AddAccount("0515-26-2222");
  // Both accounts get a balance row, so the test also shows that the delete takes no more than its
  // own. The balance's BankAccount holds the account's record id as text, not the account number.
  for (int32_t id : {account_, other}) {
    _TTableGLBankStatementBalance b(db_.get());
    b.Open();
    b.Insert();
    b.Obj().BankAccount->SetAsString(std::to_string(id));
    b.Obj().AccountPeriod->SetAsString("2024");
    b.Post();
  }
  _TTableGLBankAccount t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(account_)}));
  std::string reason;
  ASSERT_TRUE(t.CanDelete(reason)) << reason;
  t.Delete();
  _TTableGLBankStatementBalance b(db_.get());
  b.Open();
  // The first row must belong to the other account and the next step must reach the end, which
  // together prove that exactly one row is left.
  b.First();
  ASSERT_FALSE(b.Eof());
  EXPECT_EQ(b.Obj().BankAccount->AsString(), std::to_string(other));
  b.Next();
  EXPECT_TRUE(b.Eof());
}

TEST_F(BankTest, ThePinCodeIsNeverShownOrExportedInClear) {
  _TTableGLBankAccount t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(account_)}));
  t.Edit();
  t.Obj().PinCode->SetAsString("4711");
  t.Post();
  EXPECT_EQ(t.Obj().PinCode->AsString(), "4711") << "stored as typed";
  EXPECT_EQ(t.Obj().PinCode->GetDisplayText(), "**********");
  TzvJsonRecordWriter writer(t);
  std::string json;
  writer.AppendRecord(json);
  EXPECT_EQ(json.find("4711"), std::string::npos) << json;
  EXPECT_NE(json.find("\"PinCode\""), std::string::npos) << "masked, not left out";
  // The change log keeps neither the old nor the deleted pin code.
  t.Edit();
  t.Obj().PinCode->SetAsString("9999");
  // The name is changed along with the pin code as a control: finding BankAccountName in the log
  // shows that the change was logged, so the missing pin codes are not the result of an empty log.
  t.Obj().BankAccountName->SetAsString("Veltureikningur");
  WriteChangeLogEntry(*db_, t, _cbDBAUpdate);
  t.Post();
  // Writes the entry for a delete without deleting the row, which is enough to see what such an
  // entry would contain.
  WriteChangeLogEntry(*db_, t, _cbDBADelete);
  _TTableGeChangeLine lines(db_.get());
  lines.Open();
  std::string log;
  for (lines.First(); !lines.Eof(); lines.Next()) log += lines.FieldByNameZv("TheMemo")->AsString();
  EXPECT_NE(log.find("BankAccountName"), std::string::npos) << log;
  EXPECT_EQ(log.find("4711"), std::string::npos) << log;
  EXPECT_EQ(log.find("9999"), std::string::npos) << log;
  // Stricter than for the JSON: there the field's name stays with a masked value, here not even
  // the name may appear.
  EXPECT_EQ(log.find("PinCode"), std::string::npos) << log;
}

// Six lines differ in one respect or another, and only the plain one and the reversal become
// customer transactions. The amount changes sign on the way: 5000 on the statement becomes -5000
// for the customer, and -300 becomes 300.
TEST_F(BankTest, ConfirmedLinesArePostedToTheirCustomersOnce) {
  const int32_t plain = AddLine([](GLBankTransObject& o) {
    o.Customer->SetAsString("17");
    o.Amount->SetAsFloat(5000);
  });
  const int32_t unconfirmed = AddLine([](GLBankTransObject& o) {
    o.Customer->SetAsString("17");
    o.Amount->SetAsFloat(1);
    o.ConfirmedTransaction->SetAsBoolean(false);
  });
  const int32_t missing = AddLine([](GLBankTransObject& o) {
    o.Customer->SetAsString("404");
    o.Amount->SetAsFloat(2);
  });
  const int32_t reversal = AddLine([](GLBankTransObject& o) {
    o.Customer->SetAsString("17");
    o.Description->SetAsString("Bakfært ");
    o.Amount->SetAsFloat(-300);
  });
  // This line names no customer, only a reference. It yields no transaction but is still marked,
  // with status 2, unlike the unfit lines that stay at 0.
  const int32_t claim = AddLine([](GLBankTransObject& o) {
    o.Reference->SetAsString("BIK 123");
    o.Amount->SetAsFloat(3);
  });
  const int32_t otherState = AddLine([](GLBankTransObject& o) {
    o.Customer->SetAsString("17");
    o.PostStatus->SetAsInteger(1);
    o.Amount->SetAsFloat(4);
  });
  std::vector<std::string> progress;
  // The second run uses a fresh table object, so only the stored transfer status can tell it that
  // the lines are done. It must find nothing to post.
  for (int run = 0; run < 2; ++run) {
    _TTableGlBankTrans t(db_.get());
    t.Open();
    t.OnProgress = [&](const std::string& text, bool done) {
      // Only the closing message of a run is kept, giving one text for each of the two runs.
      if (done) progress.push_back(text);
    };
    t.PostBankTransToCustomer(account_);
  }
  EXPECT_EQ(CustomerAmounts(), (std::vector<double>{-5000, 300}));
  EXPECT_EQ(progress, (std::vector<std::string>{"Vinnslu lokið.  Bjó til 2 hreyfingar.",
                                                "Engar hreyfingar uppfylltu skilyrði"}));
  EXPECT_EQ(Status(plain), 1);
  EXPECT_EQ(Status(unconfirmed), 0);
  EXPECT_EQ(Status(missing), 0);
  EXPECT_EQ(Status(reversal), 1);
  EXPECT_EQ(Status(claim), 2);
  EXPECT_EQ(Status(otherState), 0);
  _TTableARTrans ar(db_.get());
  ar.Open();
  ar.First();
  EXPECT_EQ(ar.Obj().DebCred->AsInteger(), 1);
  EXPECT_EQ(ar.Obj().ARRecordType->AsInteger(), 1);
  EXPECT_EQ(ar.Obj().Origin->AsInteger(), 19);
  // HeadId and SequenceNumber together lead back from the customer transaction to the statement
  // line it was made from.
  EXPECT_EQ(ar.Obj().HeadId->AsInteger(), account_);
  EXPECT_EQ(ar.Obj().SequenceNumber->AsInteger(), plain);
  EXPECT_EQ(_BOff(ar.Obj().Customer->AsString()), "17");
}

TEST_F(BankTest, AChangedReferenceNamesTheCustomerAnewAndSettledLinesStay) {
  const int32_t sequence = AddLine([](GLBankTransObject& o) {
    o.Reference->SetAsString(kPerson);
    o.Amount->SetAsFloat(10);
  });
  _TTableGlBankTrans t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(account_), Variant(sequence)}));
  EXPECT_EQ(t.Obj().Customer->AsString(), "") << "a new line's reference sets nothing";
  t.Edit();
  // Other text follows the customer number, so the match must not require the whole reference to
  // equal it.
  t.Obj().Reference->SetAsString(std::string(kPerson) + " mars");
  t.Post();
  EXPECT_EQ(_BOff(t.Obj().Customer->AsString()), kPerson);
  EXPECT_EQ(t.FieldByNameZv("CustomerName")->AsString(), "Jón");
  t.Edit();
  // A reference that matches no customer must clear the one found before, not leave it standing.
  t.Obj().Reference->SetAsString("Leiga");
  t.Post();
  EXPECT_EQ(t.Obj().Customer->AsString(), "");
  t.Edit();
  t.Obj().IsBankSettled->SetAsBoolean(true);
  t.Post();
  std::string reason;
  EXPECT_FALSE(t.CanDelete(reason));
  EXPECT_EQ(reason, "Ekki má fella afstemmdar bankafærslur.");
}

TEST_F(BankTest, DeletingSettlementLinesKeepsTheTotals) {
  struct Case {
    const char* What;
    int32_t Origin;
    bool Marked;
    bool WithoutBankTrans;
    double Ledger, LedgerSettled, Bank, BankSettled;  // after the delete, all 1000 before
  };
  // Worked through with the amount of 300: an unmarked ledger line lowers only TotalLedger, from
  // 1000 to 700. A marked one lowers TotalLedgerSettled too, and both bank totals as well when the
  // account settles without bank lines. A marked bank line lowers the two bank totals, and a line
  // of another origin changes nothing.
  const Case cases[] = {
      {"reconciled ledger side, settled without bank lines", _cbJLineGeneralLedger, true, true, 700, 700, 700, 700},
      {"ledger side", _cbJLineGeneralLedger, false, false, 700, 1000, 1000, 1000},
      {"reconciled bank side", _cbJLineBankTransaction, true, false, 1000, 1000, 700, 700},
      {"another origin", _cbJLineProjects, true, true, 1000, 1000, 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The cases share one account number, so the account is found again by its record id.
    const int32_t id = AddAccount("0101-26-7777", [&](GLBankAccountObject& o) {
      for (TzvField* f : {o.TotalLedger, o.TotalLedgerSettled, o.TotalBank, o.TotalBankSettled}) f->SetAsFloat(1000);
      o.SettlementWithoutBankTrans->SetAsBoolean(c.WithoutBankTrans);
    });
    _TTableGLBankSettlementLine l(db_.get());
    l.Open();
    l.Insert();
    l.Obj().HeadId->SetAsInteger(id);
    l.Obj().Origin->SetAsInteger(c.Origin);
    l.Obj().Amount->SetAsFloat(300);
    l.Obj().IsMarkt->SetAsBoolean(c.Marked);
    l.Post();
    // The totals are read only after both Post and Delete, so the expected values are the net
    // effect of the two.
    l.Delete();
    _TTableGLBankAccount a(db_.get());
    a.Open();
    ASSERT_TRUE(a.Findkey({Variant(id)}));
    EXPECT_DOUBLE_EQ(a.Obj().TotalLedger->AsFloat(), c.Ledger);
    EXPECT_DOUBLE_EQ(a.Obj().TotalLedgerSettled->AsFloat(), c.LedgerSettled);
    EXPECT_DOUBLE_EQ(a.Obj().TotalBank->AsFloat(), c.Bank);
    EXPECT_DOUBLE_EQ(a.Obj().TotalBankSettled->AsFloat(), c.BankSettled);
  }
}

// PostJournalType decides where PostSubAccount is looked up. Going by the messages, 0 and 4 mean
// ledger accounts, 1 customers, 2 suppliers, 3 projects and 5 assets, while 6 accepts any text.
TEST_F(BankTest, SettlementLinesNameExistingSubAccounts) {
  struct Case {
    int32_t Type;
    const char* Sub;
    const char* Message;
  };
  const Case cases[] = {
      {0, "7800", ""},
      {0, "1", "Bókhaldslykillinn \"1\" er ekki til."},
      {1, "17", ""},
      {1, "404", "Skuldunauturinn \"404\" er ekki til."},
      {2, "V1", "Lánardrottinn \"V1\" er ekki til."},
      {3, "J1", "Verkið \"J1\" er ekki til."},
      {4, "2", "Bókhaldslykillinn \"2\" er ekki til."},
      {5, "E1", "Eignin \"E1\" er ekki til."},
      {6, "anything", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type);
    _TTableGLBankSettlementLine l(db_.get());
    l.Open();
    l.Insert();
    l.Obj().HeadId->SetAsInteger(account_);
    l.Obj().PostJournalType->SetAsInteger(c.Type);
    l.Obj().PostSubAccount->SetAsString(c.Sub);
    const BrokenRules b = CheckRules(l);
    if (*c.Message == 0) {
      EXPECT_EQ(b.Messages, "");
    } else {
      EXPECT_TRUE(b.Has(c.Message)) << b.Messages;
      // The rule must also mark the field at fault, and no other.
      EXPECT_EQ(b.Marked, "PostSubAccount");
    }
    l.Cancel();
  }
}

// Two users posting one account's statement lines to the customers at the same moment: each line
// becomes one customer transaction, whichever user gets there first; the later user makes none
// or is refused in words, never a raw database error.
TEST_F(BankTest, TwoUsersPostingOneAccountAtOnceMakeEachTransactionOnce) {
  constexpr int kLines = 3;
  // Adding 100 keeps the last group at four digits: round 0 gives 0101-26-9100 and round 7 gives
  // 0101-26-9107.
  auto accountOf = [](int round) { return "0101-26-9" + std::to_string(100 + round); };
  // Indexed by round, which relies on Prepare running once for each round, in order from 0.
  std::vector<int32_t> accounts;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "posting", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             accounts.push_back(AddAccount(accountOf(round).c_str()));
             // AddLine writes to account_, so the new id is swapped in while the lines are made
             // and the fixture's id waits in the vector. The second swap puts both back; without
             // it accounts[round] would name the fixture's account, which has no lines here.
             std::swap(account_, accounts.back());
             for (int i = 0; i < kLines; ++i) AddLine([](GLBankTransObject& o) {
               o.Customer->SetAsString("17");
               o.Amount->SetAsFloat(1000);
             });
             std::swap(account_, accounts.back());
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableGlBankTrans t(db.get());
               t.Open();
               // Called after connecting and opening the table, so that the two stations compete
               // in the posting itself and not in the setup.
               together();
               t.PostBankTransToCustomer(accounts[round]);
               // The answer is 0 when the posting ran through, even if it made nothing, 1 when it
               // was refused in words, and 3 for any other exception, which Check counts as a
               // failure.
               return 0;
             } catch (const std::exception& e) {
               if (RefusedInWords(e)) return 1;
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableARTrans ar(db_.get());
             ar.Open();
             int made = 0;
             // Transactions from earlier rounds are still in the table, so only those of this
             // round's account are counted.
             for (ar.First(); !ar.Eof(); ar.Next()) made += ar.Obj().HeadId->AsInteger() == accounts[round] ? 1 : 0;
             // Answers 0 and 1 with three transactions pass, as do 0 and 0. Two refusals fail even
             // if the count is right, and six transactions fail because the lines were posted
             // twice.
             if (first > 1 || second > 1 || (first != 0 && second != 0) || made != kLines)
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                      std::to_string(made) + " transactions made of " + std::to_string(kLines) + " lines";
             return "";
           }});
  // One bad round is enough to fail the test; the texts that Check returned are printed to show
  // which.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing

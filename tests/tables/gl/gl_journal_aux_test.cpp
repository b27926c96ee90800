// The ledger's journal-side tables and checks: journal-text rules, a VAT result's links going
// with it, a ledger row's export rows going with it, the system's balance journals, bank accounts
// with lines and the main bank account.
#include "tables/gl/gl_journal_aux.h"

#include <gtest/gtest.h>

#include "tables/ge/dimensions.h"
#include "tables/ge/ge_links.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_aux_tables.h"
#include "tables/system/public_lists.h"
#include "tables/gl/gl_bank_account.h"
#include "tables/gl/gl_bank_trans.h"
#include "tables/gl/gl_checks.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_trans.h"
#include "lookups/ledger_lookups.h"
#include "tests/tables/gl/gl_fixture.h"

namespace zv::testing {
namespace {

// Checks the journal-side tables of the ledger and the helper functions that answer questions
// about them. The base fixture gives only the periods 2024 and 2025, so each test posts the
// accounts, keys or dimensions it needs. Rule tests compare the message of a refused row with the
// expected one, where an empty message means the row was stored. Delete tests remove a parent row
// through its table and then count what is left in the dependent table. The remaining tests set up
// a few rows and compare the helpers' answers with a table of cases.
class GlJournalAux : public GlTest {
protected:
  // The row's validation message, empty when it passes.
  static std::string CheckMessage(TzvTable& t) {
    // Only the database error becomes a message; any other exception passes through and fails the
    // test.
    try {
      t.Validate(nullptr);
      return {};
    } catch (const EzvDatabaseError& e) {
      return e.Message;
    }
  }
  // Takes a temporary, so a table can be built in the call itself; it is opened here, and the
  // caller passes it unopened.
  int Count(TzvTable&& t) {
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(GlJournalAux, AJournalTextNeedsCodeTextAndAPostingAccount) {
  // Type 0 takes postings and type 1 does not, so 1999 exists and is still refused in case B.
  for (auto [number, type] : {std::pair{"1000", 0}, std::pair{"1999", 1}})
    ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [&](GLAccountObject& o) {
                o.Number->SetAsString(number);
                o.Name->SetAsString("Lykill");
                o.AccountType->SetAsInteger(type);
              }),
              "");
  // P1 is the only dimension row posted; P9 and S9 in the cases are unknown.
  ASSERT_EQ(PostRow<_TTableGEDim2>(*db_, [](GeDim2Object& o) {
              o.Number->SetAsString("P1");
              o.Name->SetAsString("Verk");
            }),
            "");
  // Several rows break more than one rule to pin the order of the checks. The blank code comes
  // before the blank text, and in case C the unknown P9 is reported before the unknown S9. Case E
  // repeats S9 with the valid P1, so the refusal moves on to Dim3, whose label is "Sjóður".
  struct Case {
    const char* Code;
    const char* Text;
    const char* Account;
    const char* Dim2;
    const char* Dim3;
    const char* Message;  // the first rule that fails, on its field; empty: stored
    const char* Field;    // as the message names it: its label
  } cases[] = {
      {"LAUN", "Laun ", "1000", "P1", "", "", ""},
      {"  ", "", "", "", "", "Slá verður inn kóda.", "Code"},
      {"D", "", "", "", "", "Dagbókartexti er tómur", "Text"},
      {"A", "x", "4010", "", "", "Innsleginn bókhaldslykill er ekki til.", "Account"},
      {"B", "x", "1999", "", "", "Bókhaldslykill 1999 er ekki bókunarlykill.", "Account"},
      {"C", "x", "", "P9", "S9", "Innslegið verkefni er ekki til.", "Dim2"},
      {"E", "x", "", "P1", "S9", "Innslegið viðfangsefni er ekki til.", "Sjóður"},
  };
  for (const Case& c : cases) {
    // Kept in a variable because a refused row is tried twice, once for its message and once for
    // the label of the field.
    auto fill = [&](GLJournalTextObject& o) {
      o.Code->SetAsString(c.Code);
      o.Text->SetAsString(c.Text);
      o.Account->SetAsString(c.Account);
      o.Dim2->SetAsString(c.Dim2);
      o.Dim3->SetAsString(c.Dim3);
    };
    const std::string message = PostRow<_TTableGLJournalText>(*db_, fill);
    if (*c.Message == 0) {
      EXPECT_EQ(message, "") << c.Code;
    } else {
      // The rule's words alone, the error pointing at the rule's field.
      EXPECT_EQ(message, c.Message) << c.Code;
      EXPECT_EQ(RefusedFieldLabel<_TTableGLJournalText>(*db_, fill), c.Field) << c.Code;
    }
    // An account that exists is not reported missing.
    if (std::string(c.Code) == "B") {
      EXPECT_FALSE(Contains(message, "ekki til")) << message;
    }
  }
  // The text keeps its trailing blank.
  _TTableGLJournalText t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("LAUN")}));
  EXPECT_EQ(t.Obj().Text->AsString(), "Laun ");
}

TEST_F(GlJournalAux, AVatResultTakesOnlyItsOwnLinks) {
  _TTableGLElectronicVATResults results(db_.get());
  results.Open();
  int32_t ids[2] = {};
  for (int i = 0; i < 2; ++i) {
    results.Insert();
    results.Obj().VATNumber->SetAsString("1234567");
    results.Obj().VATNumberEx->SetAsString("1234567");
    // The two results start on 1 January and 1 March 2024 but share one VAT number, so only the
    // record id in the link key tells their links apart.
    results.Obj().PeriodFrom->SetAsDate(D(1, 1 + 2 * i, 2024));
    results.Post();
    ids[i] = results.Obj().RecordId->AsInteger();
  }
  {
    // The block ends this table object before the result is deleted; what is left is read through
    // a new one.
    _TTableGeLinks links(db_.get());
    links.Open();
    for (int32_t id : ids)
      for (int n = 0; n < 2; ++n) {
        links.Insert();
        links.Obj().SystemUnit->SetAsInteger(8);
        // The key is built from the result's record id and VAT number, and the delete has to find
        // the links by it. KeyTo is 0 or 1, so the two links of a result differ.
        links.Obj().KeyFrom->SetAsString("GLVATRES-" + std::to_string(id) + "-1234567");
        links.Obj().KeyTo->SetAsString(std::to_string(n));
        links.Post();
      }
  }
  // Index 0 is searched by record id.
  results.SetIndexNumber(0);
  ASSERT_TRUE(results.Findkey({Variant(ids[0])}));
  // Nothing in the test deletes a link. Of the four links the two of the first result must go with
  // it, and the two of the second must stay.
  results.Delete();
  _TTableGeLinks links(db_.get());
  links.Open();
  int left = 0;
  for (links.First(); !links.Eof(); links.Next(), ++left)
    EXPECT_EQ(links.Obj().KeyFrom->AsString(), "GLVATRES-" + std::to_string(ids[1]) + "-1234567");
  EXPECT_EQ(left, 2);
  EXPECT_EQ(Count(_TTableGLElectronicVATResults(db_.get())), 1);
}

TEST_F(GlJournalAux, ALedgerRowTakesTheExportRowsOfItsOwnLine) {
  // The ledger row is tied to its export rows by head 7 and sequence number 1.
  const int32_t first = Post(100, D(1, 3, 2024), [](GLTransObject& o) {
    o.HeadId->SetAsInteger(7);
    o.SequenceNumber->SetAsFloat(1);
  });
  {
    _TTableGlExportTrans x(db_.get());
    x.Open();
    for (int seq : {1, 1, 2}) {
      x.Insert();
      x.Obj().HeadId->SetAsInteger(7);
      x.Obj().SequenceNumber->SetAsFloat(seq);
      x.Post();
    }
  }
  // An empty function makes Change delete the row instead of editing it.
  Change(first, {});
  _TTableGlExportTrans x(db_.get());
  x.Open();
  int left = 0;
  for (x.First(); !x.Eof(); x.Next(), ++left) EXPECT_EQ(x.Obj().SequenceNumber->AsFloat(), 2);
  EXPECT_EQ(left, 1);
}

TEST_F(GlJournalAux, TheSystemsBalanceJournalsAreKnownByCodeAndDescription) {
  // Code and description count only as a pair. LB with the text that belongs to LE is not a system
  // journal, nor is XX with a valid text or OS with "Opnun". Case is ignored, also for letters
  // such as Ö and Ð.
  struct Case {
    const char* Code;
    const char* Description;
    bool System;
  } cases[] = {
      {"OS", "opnunarstöður", true}, {"os", "OPNUNARSTÖÐUR", true}, {"OS", "Opnun", false},
      {"SS", "Samanburðarstöður", true}, {"AS", "Aðalbókarstöður", true}, {"LE", "Lokafærslur eigna", true},
      {"LF", "Lokafærslur framtals", true}, {"LB", "Lokafærslur búnaðargjalds", true},
      {"LB", "Lokafærslur eigna", false}, {"XX", "Opnunarstöður", false},
  };
  _TTableGLJournalHead t(db_.get());
  t.Open();
  // One pending row is refilled for every case and never posted; the helper is given the row
  // object itself.
  t.Insert();
  for (const Case& c : cases) {
    t.Obj().Code->SetAsString(c.Code);
    t.Obj().Description->SetAsString(c.Description);
    EXPECT_EQ(GLJournalIsSystemJournal(*db_, t.Obj()), c.System) << c.Code << " " << c.Description;
  }
  t.Cancel();
}

TEST_F(GlJournalAux, BankAccountsWithLinesAndTheMainAccount) {
  auto addAccount = [&](bool main) {
    _TTableGLBankAccount t(db_.get());
    t.Open();
    t.Insert();
    // The count of accounts grows with each call, so each new account gets a number of its own.
    t.Obj().BankAccount->SetAsString("0101-26-" + std::to_string(Count(_TTableGLBankAccount(db_.get()))));
    t.Obj().IsMainAccount->SetAsBoolean(main);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  };
  // With no bank account at all the answer is 0, not an error.
  EXPECT_EQ(GLMainBankAccountId(*db_), 0);
  const int32_t a = addAccount(false);
  // The only account is the main one, marked or not.
  EXPECT_EQ(GLMainBankAccountId(*db_), a);
  const int32_t b = addAccount(false);
  // With two accounts and no mark there is no main account, so the answer falls back to 0 until
  // the marked third one is added.
  EXPECT_EQ(GLMainBankAccountId(*db_), 0);
  const int32_t c = addAccount(true);
  EXPECT_EQ(GLMainBankAccountId(*db_), c);
  {
    _TTableGlBankTrans t(db_.get());
    t.Open();
    t.Insert();
    // HeadId holds the record id of the bank account: a gets a statement line, b a settlement
    // line, and c nothing.
    t.Obj().HeadId->SetAsInteger(a);
    t.Obj().SequenceNumber->SetAsInteger(1);
    t.Post();
    _TTableGLBankSettlementLine s(db_.get());
    s.Open();
    s.Insert();
    s.Obj().HeadId->SetAsInteger(b);
    s.Obj().SequenceNumber->SetAsInteger(1);
    s.Post();
  }
  // Each of the two narrow checks must see its own table only, and the general one must be true
  // when either is.
  struct Case {
    int32_t Id;
    bool Statement, Settlement;
  } cases[] = {{a, true, false}, {b, false, true}, {c, false, false}};
  for (const Case& k : cases) {
    EXPECT_EQ(GLBankAccountHasTransactionsInGLBankTransactionsTable(*db_, k.Id), k.Statement) << k.Id;
    EXPECT_EQ(GLBankAccountHasTransactionsInGLBankSettleLineTable(*db_, k.Id), k.Settlement) << k.Id;
    EXPECT_EQ(GLBankAccountHasTransactions(*db_, k.Id), k.Statement || k.Settlement) << k.Id;
  }
}

TEST_F(GlJournalAux, OneStatementBalancePerBankAccountAndPeriod) {
  auto add = [&](const char* bank, const char* period) {
    return PostRow<_TTableGLBankStatementBalance>(*db_, [&](GLBankStatementBalanceObject& o) {
      o.BankAccount->SetAsString(bank);
      o.AccountPeriod->SetAsString(period);
    });
  };
  // The same period on two accounts and two periods on one account are both fine; only the pair
  // must be unique.
  EXPECT_EQ(add("1", "2024"), "");
  EXPECT_EQ(add("2", "2024"), "");
  EXPECT_EQ(add("1", "2025"), "");
  EXPECT_TRUE(Contains(add("1", "2024"), "Þegar er til færsla fyrir tiltekið bókhaldstímabil á völdum reikning"));
  EXPECT_TRUE(Contains(add("1", ""), "Slá verður inn bókhaldstímabil."));
  // The period must be one of those the fixture posted, 2024 or 2025.
  EXPECT_TRUE(Contains(add("1", "2030"), "Innslegið bókhaldstímabil ekki til."));
  // The existing row may be saved again.
  _TTableGLBankStatementBalance t(db_.get());
  t.Open();
  // Index 1 is searched by bank account and then period, the order of the key values below.
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("1"), Variant("2024")}));
  t.Edit();
  t.Obj().EndOfMonthBalance01->SetAsFloat(125000);
  // The search for a duplicate has to leave out the row being saved, or no stored balance could be
  // edited.
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Post();
  // A row moved onto the period another row of its account holds is refused with the same words.
  ASSERT_TRUE(t.Findkey({Variant("1"), Variant("2025")}));
  t.Edit();
  // Account 1 already has a row for 2024, so this edit makes a duplicate that an insert-only check
  // would let through.
  t.Obj().AccountPeriod->SetAsString("2024");
  EXPECT_TRUE(Contains(CheckMessage(t), "Þegar er til færsla fyrir tiltekið bókhaldstímabil á völdum reikning"));
  t.Cancel();
}

TEST_F(GlJournalAux, ATextKeySetupNeedsAKnownKeyOnceAndAnOffsetAccount) {
  ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [](GLAccountObject& o) {
              o.Number->SetAsString("7000");
              o.Name->SetAsString("Banki");
            }),
            "");
  // 01 and 02 are the known keys; 09 is left out on purpose for the third case.
  for (const char* key : {"01", "02"}) {
    _TTableBankTransactionKey k(db_.get());
    k.Open();
    k.Insert();
    k.Obj().TransactionKey->SetAsString(key);
    k.Obj().Description->SetAsString("Innlögn");
    k.Post();
  }
  // The order matters. The first case stores 01, and the second is refused because of it. The last
  // two use 02, which is known and not yet set up, so that the check gets as far as the offset
  // account.
  struct Case {
    const char* Key;
    const char* Account;
    const char* Message;  // the first rule that fails; empty: stored
  } cases[] = {
      {"01", "7000", ""},
      {"01", "7000", "Til er færsla fyrir textalykilinn 01"},
      {"09", "7000", "Textalykilinn 09 er ekki til"},
      {"", "7000", "Nauðsynlegt að fylla út textalykil."},
      {"02", "", "Nauðsynlegt að fylla út bókhaldslykil mótfærslu."},
      {"02", "4010", "Bókhaldslykillinn \"4010\" er ekki til."},
  };
  for (const Case& c : cases) {
    const std::string message =
        PostRow<_TTableGLBankTransactionKeySetup>(*db_, [&](GLBankTransactionKeySetupObject& o) {
          o.TransactionKey->SetAsString(c.Key);
          o.ContraAccount->SetAsString(c.Account);
        });
    if (*c.Message == 0) {
      EXPECT_EQ(message, "") << c.Key;
    } else {
      EXPECT_TRUE(Contains(message, c.Message)) << c.Key << ": " << message;
    }
  }
}

TEST_F(GlJournalAux, AnAccountHasTransactionsInAnyPeriodAndOnlyAPostingAccountTakesPostings) {
  // 100 is the beginning of 1000 and has no rows of its own, so a search by prefix would wrongly
  // find the postings of 1000.
  for (auto [number, type] : {std::pair{"100", 0}, std::pair{"1000", 0}, std::pair{"2000", 0}, std::pair{"1999", 1}})
    ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [&](GLAccountObject& o) {
                o.Number->SetAsString(number);
                o.Name->SetAsString("Lykill");
                o.AccountType->SetAsInteger(type);
              }),
              "");
  // Dated on the last day of the last period, so a search that stops at an earlier period misses
  // it.
  Post(100, D(31, 12, 2025));
  // The function runs after Post has set account 1000, so the row lands on 2000 instead.
  Post(5, D(1, 1, 2024), [](GLTransObject& o) { o.Account->SetAsString("2000"); });
  // A row outlives its period: the account it is on keeps it all the same.
  _TTableGeAccountPeriod p(db_.get());
  p.Open();
  p.SetIndexNumber(1);
  ASSERT_TRUE(p.Findkey({Variant("2024")}));
  p.Delete();
  // The two answers are independent: 100 has no transactions but takes postings, while 1999 exists
  // and takes none. A missing account, 10, and an empty one give false for both.
  struct Case {
    const char* Account;
    bool Transactions, Postable;
  } cases[] = {{"1000", true, true}, {"2000", true, true}, {"100", false, true},
               {"1999", false, false}, {"10", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(GLAccountHasTransactions(*db_, c.Account), c.Transactions) << c.Account;
    EXPECT_EQ(PostableAccount(*db_, c.Account), c.Postable) << c.Account;
  }
}

}  // namespace
}  // namespace zv::testing

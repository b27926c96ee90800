// Whether a GL journal line may be stored: its messages in order with the first field marked, the
// offset account's checks behind their prefix, warnings only with a list, and the VAT code that
// would lose its VAT.
#include <gtest/gtest.h>

#include "foundation/locale_manager.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/general_lists.h"
#include "tables/do/do_registers.h"
#include "tables/ge/currency_tables.h"
#include "tables/do/do_supporters.h"
#include "tables/gl/gl_dimensions.h"
#include "tables/or/or_funds.h"
#include "tables/pj/pj_job.h"
#include "tests/tables/ar/rule_check.h"
#include "tests/tables/gl/gl_journal_fixture.h"

namespace zv::testing {
namespace {

// Adds two accounts with posting rules of their own to the journal fixture, and two helpers that
// build a line in line_ and judge it. Both helpers insert, fill, check and cancel, so no case
// stores a line and the next one starts on a fresh record. They share line_, so a test that drives
// it directly has to cancel it as well.
class GlJournalValidate : public GlJournalTest {
protected:
  // The base SetUp comes first because the accounts are posted through db_. PostRow answers with
  // the message text, so an empty string means the row was stored; anything else ends the setup
  // here.
  void SetUp() override {
    GlJournalTest::SetUp();
    // 9000 is closed to posting through LedgerClosed. It serves both as a line's own account and
    // as an offset account, to show the same message without and with the prefix.
    ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [](GLAccountObject& o) {
                o.Number->SetAsString("9000");
                o.Name->SetAsString("Lokaður");
                o.LedgerClosed->SetAsBoolean(true);
              }),
              "");
    ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [](GLAccountObject& o) {
                o.Number->SetAsString("9100");
                o.Name->SetAsString("Aðeins debet");
                // With 1 here the account is meant for debits. A credit still passes but brings a
                // warning, so this account separates warnings from refusals.
                o.DebCredProposal->SetAsInteger(1);
              }),
              "");
  }
  // A new line on the account with the amount, changed by `more`, checked.
  BrokenRules Check(const std::string& account, double amount,
                    const std::function<void(_TTableGLJournalLine&)>& more = {}) {
    // The line is built in the insert buffer and never posted. The defaults make a line with
    // nothing to complain of on an open account such as 4000, so a message in a case comes from
    // what that case changed.
    line_->Insert();
    GLJournalLineObject& o = line_->Obj();
    o.JournalDate->SetAsDate(D(15, 3, 2024));
    o.Voucher->SetAsString("17");
    o.Account->SetAsString(account);
    o.Text->SetAsString("Sala");
    o.CurAmount->SetAsFloat(amount);
    // Runs after the defaults so that it can overwrite them, for example blank the text or move
    // the date. An empty std::function throws when called, hence the test before it; the good line
    // in the first table passes {}.
    if (more) more(*line_);
    BrokenRules b = CheckRules(*line_);
    // Discards the unsaved line, so the next Insert begins from a clean record.
    line_->Cancel();
    return b;
  }
  // Builds the line as Check does but leaves Voucher unset. An ordinary debit therefore already
  // gives the warning about an empty voucher, and tests on the result must count it in.
  std::vector<std::string> Warnings(const std::string& account, double amount,
                                    const std::function<void(_TTableGLJournalLine&)>& more = {}) {
    line_->Insert();
    GLJournalLineObject& o = line_->Obj();
    o.JournalDate->SetAsDate(D(15, 3, 2024));
    o.Account->SetAsString(account);
    o.Text->SetAsString("Sala");
    o.CurAmount->SetAsFloat(amount);
    if (more) more(*line_);
    std::vector<std::string> warnings;
    // Calls Validate directly with a list, because the warnings are wanted here and not the broken
    // rules that CheckRules gathers.
    line_->Validate(&warnings);
    line_->Cancel();
    return warnings;
  }
};

TEST_F(GlJournalValidate, MessagesComeInOrderWithTheFirstFieldMarked) {
  // Messages is the whole expected text, a newline after each message, so a change of order fails
  // as well as a change of wording. The last row breaks two rules by one value: a date of 0 is
  // both missing and outside the period, and the closed account is reported after them. Marked is
  // then JournalDate, the field of the first message.
  struct Case {
    const char* What;
    std::string Account;
    double Amount;
    std::function<void(_TTableGLJournalLine&)> More;
    const char* Messages;
    const char* Marked;
  } cases[] = {
      {"a good line", "4000", -1240, {}, "", ""},
      {"no sub-account: no account checks", "", 0, {},
       "Reikning má ekki vanta\nUpphæð má ekki vanta\n", "SubaccountInput"},
      {"a missing account", "4999", 100, {}, "Bókhaldslykill er ekki til\n", "Account"},
      {"a date outside the period", "4000", 100,
       [](_TTableGLJournalLine& t) { t.Obj().JournalDate->SetAsDate(D(1, 1, 2025)); },
       "Dagsetning er utan bókhaldstímabils\n", "JournalDate"},
      {"no text", "4000", 100, [](_TTableGLJournalLine& t) { t.Obj().Text->SetAsString(""); },
       "Texta má ekki vanta\n", "Text"},
      {"a closed offset account behind its prefix", "4000", 100,
       [](_TTableGLJournalLine& t) { t.FieldByNameZv("OffsetAccount")->SetAsString("9000"); },
       "[Mótbókunarlykill 9000]: Lokað fyrir bókun á bókhaldslykil\n", "OffsetAccount"},
      {"a closed account and no date", "9000", 100,
       [](_TTableGLJournalLine& t) { t.Obj().JournalDate->SetAsDate(0); },
       "Dagsetningu má ekki vanta\nDagsetning er utan bókhaldstímabils\nLokað fyrir bókun á bókhaldslykil\n",
       "JournalDate"},
  };
  for (const Case& c : cases) {
    // An empty account with amount 0 gives two messages but marks SubaccountInput, the field of
    // the first, and nothing about the account not existing is added.
    const BrokenRules b = Check(c.Account, c.Amount, c.More);
    EXPECT_EQ(b.Messages, c.Messages) << c.What;
    EXPECT_EQ(b.Marked, c.Marked) << c.What;
  }
}

// The dates at a period's edges: its first and last day and a leap day are in it, the next
// year's first day is not, and a closed December refuses its last day only.
TEST_F(GlJournalValidate, DatesAtThePeriodsEdgesAndAClosedLastMonth) {
  {
    // The table lives in its own block, so it is gone before the lines are checked, and the closed
    // December is already stored by then.
    _TTableGeAccountPeriod t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // The key search has to succeed before Edit, or the flag would be set on whatever row the
    // table stood on.
    ASSERT_TRUE(t.Findkey({Variant("2024")}));
    t.Edit();
    t.Obj().DesemberClosed->SetAsBoolean(true);
    t.Post();
  }
  // HeadPeriod 0000 stands for no period on the head, and the line is then judged by the period
  // its date falls in. So 1 January 2025 is refused under 2024 but accepted under 0000, while 1
  // January 2026 is refused there too because no period holds it.
  struct Case {
    const char* What;
    uint32_t Date;
    const char* HeadPeriod;
    const char* Messages;
  } cases[] = {
      {"the first day", D(1, 1, 2024), "2024", ""},
      {"a leap day", D(29, 2, 2024), "2024", ""},
      {"the last open day", D(30, 11, 2024), "2024", ""},
      {"the last day, its month closed", D(31, 12, 2024), "2024", "Mánuður er lokaður samkvæmt bókhaldstímabili\n"},
      {"the next year's first day", D(1, 1, 2025), "2024", "Dagsetning er utan bókhaldstímabils\n"},
      {"no period on the head: the date's own", D(1, 1, 2025), "0000", ""},
      {"no period on the head, a closed month", D(31, 12, 2024), "0000",
       "Mánuður er lokaður samkvæmt bókhaldstímabili\n"},
      {"no period holds the date", D(1, 1, 2026), "0000", "Dagsetning er utan bókhaldstímabils\n"},
  };
  // The head stays in edit mode through the loop and is never posted. The line check sees the
  // unsaved period, which is how the same date can give different answers from one case to the
  // next.
  head_->Edit();
  for (const Case& c : cases) {
    head_->Obj().AccountPeriod->SetAsString(c.HeadPeriod);
    // The case's date replaces the 15 March 2024 that Check has set, since the lambda runs after
    // the defaults.
    const BrokenRules b = Check("4000", 100, [&](_TTableGLJournalLine& t) { t.Obj().JournalDate->SetAsDate(c.Date); });
    EXPECT_EQ(b.Messages, c.Messages) << c.What;
  }
  // Drops the last period written to the head, leaving the stored head as the fixture made it.
  head_->Cancel();
}

// A foreign amount a penny off the rate times the foreign amount is refused, whatever the doubles
// make of the difference (1000.01 - 10 x 100 is 0.00999999999999).
TEST_F(GlJournalValidate, AnAmountAPennyOffTheRateTimesTheForeignAmountIsRefused) {
  db_->SetGeCtrlNumber(5, 1);  // currencies in use
  _TTableCurrencyHead currencies(db_.get());
  currencies.Open();
  currencies.Insert();
  currencies.Obj().CurrencyCode->SetAsString("USD");
  currencies.Obj().NumberOfDecimals->SetAsInteger(2);
  currencies.Post();
  // The account has to use currency for a line on it to carry one; the other accounts in these
  // tests are posted in the home currency.
  ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [](GLAccountObject& o) {
              o.Number->SetAsString("7100");
              o.Name->SetAsString("Gjaldeyrir");
              o.UseCurrency->SetAsBoolean(true);
            }),
            "");
  // The refusal works in both directions and at different sizes: 10 x 100 is 1000, so 1000.01 and
  // 999.99 both fail, and so does 100000.01 against 1000 x 100. A difference below a penny is let
  // through: 1000.004 is 0.004 off and passes.
  const struct {
    double Foreign, Rate, Amount;
    bool Refused;
  } cases[] = {{10, 100, 1000.01, true},     {10, 100, 999.99, true}, {1, 100, 100.01, true},
               {1000, 100, 100000.01, true}, {10, 100, 1000, false},  {10, 100, 1000.004, false}};
  for (const auto& c : cases) {
    const BrokenRules b = Check("7100", c.Foreign, [&](_TTableGLJournalLine& t) {
      t.Obj().CurrencyCode->SetAsString("USD");
      t.Obj().Exchange->SetAsFloat(c.Rate);
      t.Obj().CurAmount->SetAsFloat(c.Foreign);
      // Amount is written last, so that the figure of the case stands even if setting the rate or
      // the foreign amount fills it in.
      t.Obj().Amount->SetAsFloat(c.Amount);
    });
    // Looks for the one message about the mismatch and compares its presence with Refused, so
    // another message on the line would not decide the case.
    EXPECT_EQ(b.Messages.find("Misræmi milli upphæðar") != std::string::npos, c.Refused)
        << c.Foreign << " x " << c.Rate << " against " << c.Amount << ": " << b.Messages;
  }
}

TEST_F(GlJournalValidate, WarningsReachOnlyACallerWithAList) {
  // A debit on the debit-only account leaves just the voucher warning; the credit below adds the
  // account's warning ahead of it.
  EXPECT_EQ(Warnings("9100", 100), std::vector<std::string>{"Fylgiskjal er autt"});
  const std::vector<std::string> credit = Warnings("9100", -100);
  // The size is asserted before the elements are read, because indexing past the end of a vector
  // is undefined.
  ASSERT_EQ(credit.size(), 2u);
  EXPECT_EQ(credit[0], "Á bókhaldslykli er merkt við einungis leyft að bóka debet upphæð");
  EXPECT_EQ(credit[1], "Fylgiskjal er autt");
  // Without a list the line passes with nothing to say.
  line_->Insert();
  line_->Obj().JournalDate->SetAsDate(D(15, 3, 2024));
  line_->Obj().Account->SetAsString("9100");
  line_->Obj().Text->SetAsString("Sala");
  line_->Obj().CurAmount->SetAsFloat(-100);
  // The same credit that gave two warnings above must pass without an exception when there is no
  // list to put them in.
  EXPECT_NO_THROW(line_->Validate(nullptr));
  line_->Cancel();
}

TEST_F(GlJournalValidate, AVatCodeWithoutItsVatAccountIsRefused) {
  // Without the VAT account the split would write no VAT line and store the gross amount.
  _TTableGLAccount accounts(db_.get());
  accounts.Open();
  accounts.SetIndexNumber(1);
  // The account must be found before Delete, which removes the row the table stands on.
  ASSERT_TRUE(accounts.Findkey({Variant("2860")}));
  accounts.Delete();
  // Account 4000 carries the code S24, whose VAT account was 2860. The line itself names no VAT
  // code, so the refusal comes through the account's own.
  EXPECT_EQ(Check("4000", -1240).Messages, "VSK lykill VSK flokks S24 er ekki til\n");
  // A code of no percent asks for no VAT account.
  EXPECT_EQ(Check("4100", -1240).Messages, "");
}

TEST_F(GlJournalValidate, ASubLedgerLineNeedsItsRecordAndPostingGroup) {
  // Each type looks in a register of its own: 1 customers, 2 vendors, 3 jobs, 5 assets and 8
  // supporters. The number 999 is in none of them, and the message tells which register was asked.
  struct Case {
    int32_t Type;
    const char* Sub;
    const char* Message;
  } cases[] = {
      {1, "999", "Skuldunautur er ekki til"},
      {2, "999", "Lánardrottinn er ekki til"},
      {3, "999", "Verknúmer ekki til"},
      {5, "999", "Eign er ekki til"},
      {8, "999", "Supporter 999 does not exist"},
  };
  for (const Case& c : cases) {
    const BrokenRules b = Check("7000", 100, [&](_TTableGLJournalLine& t) {
      t.Obj().JournalType->SetAsInteger(c.Type);
      t.Obj().SubAccount->SetAsString(c.Sub);
      // Set again after the type and the sub-account, so the line is on 7000 even if setting those
      // changes the account.
      t.Obj().Account->SetAsString("7000");
    });
    // Looks for the message among others that may come with it, but the marked field must be the
    // sub-account input for each type.
    EXPECT_TRUE(b.Has(c.Message)) << c.Type << " " << b.Messages;
    EXPECT_EQ(b.Marked, "SubaccountInput") << c.Type;
  }
}


// A supporter line names a gift type, and, where the company uses them, an event and an active
// appeal that collects for the line's fund.
TEST_F(GlJournalValidate, ASupporterLineNeedsItsGiftTypeEventAndLinkedAppeal) {
  db_->SetGeCtrlNumber(17184, 1);  // "DO-USEAPPEALS"
  db_->SetGeCtrlNumber(17185, 1);  // "DO-USEEVENTS"
  // Works for different tables because both parameters are generic: the table object lives for the
  // call, and fill sets the fields between Insert and Post.
  auto add = [](auto table, auto fill) {
    table.Open();
    table.Insert();
    fill(table.Obj());
    table.Post();
  };
  add(_TTableDoSupporter(db_.get()), [](DoSupporterObject& o) {
    o.IdNumber->SetAsString("S1");
    o.SurName->SetAsString("Dal");
  });
  add(_TTableDoGiftType(db_.get()), [](DoGiftTypeObject& o) { o.GiftType->SetAsString("PEN"); });
  add(_TTableDoEventType(db_.get()), [](DoEventTypeObject& o) { o.EventType->SetAsString("TON"); });
  // JOL is active and GML is not, and the link below ties just JOL to F1. GML thus breaks two
  // rules at once, being inactive and unlinked.
  for (const char* code : {"JOL", "GML"})
    add(_TTableDoAppeal(db_.get()), [code](DoAppealObject& o) {
      o.AppealCode->SetAsString(code);
      o.IsActive->SetAsBoolean(std::string(code) == "JOL");
    });
  add(_TTableDoAppealFundLink(db_.get()), [](DOAppealFundObject& o) {
    o.AppealCode->SetAsString("JOL");
    o.FundCode->SetAsString("F1");
  });
  // An empty event is accepted, but an empty gift type is looked up and refused, which leaves two
  // spaces in its message where the code would stand. An unknown appeal gives two messages, since
  // the link to the fund is checked even when the appeal does not exist.
  struct Case {
    const char *gift, *event, *appeal, *fund;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"PEN", "TON", "JOL", "F1", {}},
      {"PEN", "", "JOL", "F1", {}},
      {"XX", "", "JOL", "F1", {"Gift type XX does not exist"}},
      {"", "", "JOL", "F1", {"Gift type  does not exist"}},
      {"PEN", "ZZ", "JOL", "F1", {"Event type \"ZZ\" does not exist"}},
      {"PEN", "", "NONE", "F1",
       {"Appeal \"NONE\" does not exist", "Appeal \"NONE\" and fund \"F1\" are not linked"}},
      {"PEN", "", "GML", "F1", {"Appeal \"GML\" is inactive", "Appeal \"GML\" and fund \"F1\" are not linked"}},
      {"PEN", "", "JOL", "F2", {"Appeal \"JOL\" and fund \"F2\" are not linked"}},
  };
  for (const Case& c : cases) {
    const BrokenRules b = Check("7000", 100, [&](_TTableGLJournalLine& t) {
      t.Obj().JournalType->SetAsInteger(8);
      t.Obj().SubAccount->SetAsString("S1");
      t.FieldByNameZv("GiftType")->SetAsString(c.gift);
      t.FieldByNameZv("Event")->SetAsString(c.event);
      t.FieldByNameZv("Appeal")->SetAsString(c.appeal);
      // The fund travels in Dim3, and the appeal's link is looked up with it.
      t.Obj().Dim3->SetAsString(c.fund);
    });
    for (const std::string& m : c.messages) EXPECT_TRUE(b.Has(m)) << m << " in " << b.Messages;
    // Counting catches messages that were not expected, which the loop above cannot. For the
    // appeal NONE the word Appeal must occur twice and Gift type and Event type not at all.
    for (const char* word : {"Gift type", "Event type", "Appeal"}) {
      size_t count = 0;
      for (size_t at = b.Messages.find(word); at != std::string::npos; at = b.Messages.find(word, at + 1)) ++count;
      size_t expected = 0;
      // rfind from position 0 is a test for starting with the word; the result counts as 0 or 1.
      for (const std::string& m : c.messages) expected += m.rfind(word, 0) == 0;
      EXPECT_EQ(count, expected) << word << " in " << b.Messages;
    }
  }
}

// The vendor, supporter, job and fund a line names are judged by what their own registers hold.
TEST_F(GlJournalValidate, ALineIsJudgedByTheVendorSupporterJobAndFundItNames) {
  db_->SetGeCtrlNumber(21, 1);  // "PJ-JOBNOTSTARTED"
  struct TVendorRow {
    const char* Number;
    bool Blocked;
    const char* LedgerCode;
  };
  // Each vendor breaks one rule: V1 is blocked though it has a posting group, V2 has no group, and
  // V3 names a group that does not exist.
  for (const TVendorRow& v : {TVendorRow{"V1", true, "LC"}, TVendorRow{"V2", false, ""}, TVendorRow{"V3", false, "NOPE"}})
    StoreRow<_TTableAPVendor>(*db_, [&](APVendorObject& o) {
      o.Number->SetAsString(v.Number);
      o.Name->SetAsString("Birgir");
      o.Blocked->SetAsBoolean(v.Blocked);
      o.LedgerCode->SetAsString(v.LedgerCode);
    });
  struct TSupporterRow {
    const char* Number;
    bool Active, ExcludeEmails;
  };
  // S2 is refused for being inactive. S3 is active, and its ExcludeEmails flag is what refuses a
  // letter, so it fails just when the line asks for one.
  for (const TSupporterRow& r : {TSupporterRow{"S2", false, false}, TSupporterRow{"S3", true, true}})
    StoreRow<_TTableDoSupporter>(*db_, [&](DoSupporterObject& o) {
      o.IdNumber->SetAsString(r.Number);
      o.SurName->SetAsString("Dal");
      o.IsActive->SetAsBoolean(r.Active);
      o.ExcludeEmails->SetAsBoolean(r.ExcludeEmails);
    });
  StoreRow<_TTablePJJob>(*db_, [](PJJobObject& o) {
    o.Number->SetAsString("J1");
    // Status 0 is a job that has not started, which the control number set above makes a reason to
    // refuse.
    o.JobStatus->SetAsInteger(0);
  });
  StoreRow<_TTableDoFund>(*db_, [](DoFundObject& o) {
    o.FundCode->SetAsString("F9");
    o.Closed->SetAsBoolean(true);
  });
  // The fund rows use type 0 and no sub-account, so a fund is judged on a plain ledger line too.
  // F9 is stored as closed and F8 is not stored at all.
  struct Case {
    int32_t Type;
    const char* Sub;
    const char* Fund;
    bool Letter;
    const char* Message;
  } cases[] = {
      {2, "V1", "", false, "Lánardrottinn er lokaður og því má ekki bóka á hann"},
      {2, "V2", "", false, "Vantar að tilgreina bókunarflokk fyrir lánardrottinn"},
      {2, "V3", "", false, "Bókunarflokkur lánardrottna er ekki til"},
      {8, "S2", "", false, "Supporter S2 is not active"},
      {8, "S3", "", true, "Supporter S3 can not have letter"},
      {3, "J1", "", false, "Óleyfilegt að skrá á verk með stöðu \"Ekki hafið\""},
      {0, "", "F9", false, "Viðfangsefni er lokað og því má ekki bóka á viðfangsefnið"},
      {0, "", "F8", false, "Viðfangsefni er ekki til"},
  };
  for (const Case& c : cases) {
    const BrokenRules b = Check("7000", 100, [&](_TTableGLJournalLine& t) {
      t.Obj().JournalType->SetAsInteger(c.Type);
      t.Obj().SubAccount->SetAsString(c.Sub);
      t.Obj().Account->SetAsString("7000");
      t.Obj().Dim3->SetAsString(c.Fund);
      // The field is looked up by name and set only when found. The S3 row depends on it: without
      // the flag its message would not come.
      if (TzvField* letter = t.FieldByNameZv("Letter")) letter->SetAsBoolean(c.Letter);
    });
    EXPECT_TRUE(b.Has(c.Message)) << c.Sub << c.Fund << ": " << b.Messages;
  }
  // An active supporter who takes letters, and an open fund, pass their own checks.
  const BrokenRules open = Check("7000", 100, [](_TTableGLJournalLine& t) {
    t.Obj().JournalType->SetAsInteger(8);
    t.Obj().SubAccount->SetAsString("S3");
  });
  // S3 without the letter flag must bring no message naming it. Other messages, such as one about
  // the gift type, are left out of the judgement.
  EXPECT_EQ(open.Messages.find("Supporter S3"), std::string::npos) << open.Messages;
}

// An account's own rules: posted only by machine, a heading, a project of its own or none, and
// references that must be an identity number or a job.
TEST_F(GlJournalValidate, AnAccountsRulesOnPostingProjectsAndReferences) {
  db_->SetGeCtrlNumber(3, 1);  // projects in use
  // One account for each rule. DirectPosting set to true means machine posting only, so a line
  // entered here is refused. For projects 2 demands the account's own and 3 demands none; for
  // references 2 demands the account's own, 5 an identity number and 6 a job.
  struct TAccountRow {
    const char* Number;
    std::function<void(GLAccountObject&)> Fill;
  } accounts[] = {
      {"8000", [](GLAccountObject& o) { o.DirectPosting->SetAsBoolean(true); }},
      {"8100", [](GLAccountObject& o) { o.AccountType->SetAsInteger(1); }},
      {"8200", [](GLAccountObject& o) {
         o.Dim2AllowPosting->SetAsInteger(2);
         o.Dim2->SetAsString("P1");
       }},
      {"8300", [](GLAccountObject& o) { o.Dim2AllowPosting->SetAsInteger(3); }},
      {"8400", [](GLAccountObject& o) { o.RefAllowPosting->SetAsInteger(5); }},
      {"8500", [](GLAccountObject& o) { o.RefAllowPosting->SetAsInteger(6); }},
      {"8600", [](GLAccountObject& o) {
         o.RefAllowPosting->SetAsInteger(2);
         o.Reference->SetAsString("R1");
       }},
  };
  for (const TAccountRow& a : accounts)
    StoreRow<_TTableGLAccount>(*db_, [&](GLAccountObject& o) {
      o.Number->SetAsString(a.Number);
      o.Name->SetAsString("Reglur");
      a.Fill(o);
    });
  // P3 is closed and P9 is left out. On 8200, P9 gives two messages, because being the wrong
  // project does not stop the check that it exists.
  for (auto [number, closed] : {std::pair{"P1", false}, std::pair{"P2", false}, std::pair{"P3", true}})
    StoreRow<_TTableGEDim2>(*db_, [&](GeDim2Object& o) {
      o.Number->SetAsString(number);
      o.Closed->SetAsBoolean(closed);
    });
  StoreRow<_TTablePJJob>(*db_, [](PJJobObject& o) { o.Number->SetAsString("J1"); });
  // R2 is stored and R1 is not, so the two reference rules can be told apart: R2 exists but is not
  // the one 8600 demands, while R1 is the right one but is not in the register.
  StoreRow<_TTableGeReference>(*db_, [](GeReferenceObject& o) { o.Number->SetAsString("R2"); });
  // The two identity numbers differ in the ninth digit, the check digit. The first eight digits
  // 01013029 times the weights 3 2 7 6 5 4 3 2 add up to 47, which leaves 3 on division by 11, and
  // 11 - 3 is 8. So 0101302989 passes and 0101302979 fails.
  struct Case {
    const char *Account, *Project, *Reference;
    const char* Messages;
  } cases[] = {
      {"8000", "", "", "Einungis bein bókun (vélræn bókun) leyfð á bókhaldslykil\n"},
      {"8100", "", "", "Bókhaldslykill verður að vera bókunarlykill\n"},
      {"8200", "", "", "Vantar að skrá verkefni\n"},
      {"8200", "P1", "", ""},
      {"8200", "P2", "", "Verkefni er ekki það sama og bókunarlykill krefst\n"},
      {"8200", "P9", "", "Verkefni er ekki það sama og bókunarlykill krefst\nVerkefni er ekki til\n"},
      {"7000", "P3", "", "Verkefni er lokað og því má ekki bóka á verkefnið\n"},
      {"8300", "P1", "", "Verkefni má ekki slá inn, þ.e. verður að vera autt\n"},
      {"8400", "", "", "Tilvísun verður að vera lögleg kennitala\n"},
      {"8400", "", "0101302979", "Tilvísun verður að vera lögleg kennitala\n"},
      {"8400", "", "0101302989", ""},
      {"8500", "", "J9", "Tilvísun er ekki til í verkaskrá\n"},
      {"8500", "", "J1", ""},
      {"8600", "", "", "Vantar að skrá tilvísun\n"},
      {"8600", "", "R2", "Tilvísun er ekki sú sama og bókunarlykill krefst\n"},
      {"8600", "", "R1", "Tilvísun er ekki til\n"},
  };
  for (const Case& c : cases) {
    const BrokenRules b = Check(c.Account, 100, [&](_TTableGLJournalLine& t) {
      t.Obj().Dim2->SetAsString(c.Project);
      t.Obj().Reference->SetAsString(c.Reference);
    });
    EXPECT_EQ(b.Messages, c.Messages) << c.Account << " " << c.Project << " " << c.Reference;
  }
}

// Departments in use: one is asked for, the account's own where its rule says so, and where
// departments are tied to accounts only a tied one, except on a VAT line.
TEST_F(GlJournalValidate, ADepartmentIsAskedForAndMustBeTheAccountsOwn) {
  db_->SetGeCtrlNumber(2, 1);  // departments in use
  // D3 is closed, and D9 in the checks below is never stored.
  for (auto [number, closed] : {std::pair{"D1", false}, std::pair{"D2", false}, std::pair{"D3", true}})
    StoreRow<_TTableGEDim1>(*db_, [&](GEDim1Object& o) {
      o.Number->SetAsString(number);
      o.Closed->SetAsBoolean(closed);
    });
  StoreRow<_TTableGLAccount>(*db_, [](GLAccountObject& o) {
    o.Number->SetAsString("8700");
    o.Name->SetAsString("Deild");
    // With 1 the account accepts its own department D1 and refuses another, even one that is open.
    o.Dim1AllowPosting->SetAsInteger(1);
    o.Dim1->SetAsString("D1");
  });
  // The code defaults to 0, an ordinary line; the last checks pass 2 for a VAT line.
  auto check = [&](const char* account, const char* dim, int32_t code = 0) {
    return Check(account, 100, [&](_TTableGLJournalLine& t) {
             t.Obj().Dim1->SetAsString(dim);
             t.Obj().Code->SetAsInteger(code);
           }).Messages;
  };
  EXPECT_EQ(check("7000", ""), "Vantar að skrá deild\n");
  // Has to come before the tie is stored: D2 is accepted on 7000 while no department is tied to
  // it, and the same line is refused afterwards.
  EXPECT_EQ(check("7000", "D2"), "");
  EXPECT_EQ(check("7000", "D9"), "Deild er ekki til\n");
  EXPECT_EQ(check("7000", "D3"), "Deild er lokuð og því má ekki bóka á deildina\n");
  EXPECT_EQ(check("8700", "D1"), "");
  EXPECT_EQ(check("8700", "D2"), "Deild er ekki sú sem að bókunarlykill krefst\n");
  // From here on 7000 is tied to D1, which changes the answers for that account below.
  StoreRow<_TTableGLDimAccount>(*db_, [](GLDimAccountObject& o) {
    o.Dim->SetAsString("D1");
    o.AccountNumber->SetAsString("7000");
  });
  EXPECT_EQ(check("7000", "D1"), "");
  EXPECT_EQ(check("7000", "D2"), "Ekki má bóka á valin bókhaldslykil í þessarri deild.\n");
  EXPECT_EQ(check("7000", "D2", 2), "");
  // A VAT line is let off the tie between departments and accounts but not the account's own rule,
  // so 8700 still insists on D1.
  EXPECT_EQ(check("8700", "D2", 2), "Deild er ekki sú sem að bókunarlykill krefst\n");
}

// Outside Iceland a line may change the account's VAT code only where the account allows it, and
// only to a code of the account's direction (income takes output VAT, expenses input VAT); current
// liabilities are not asked; an offset account with a code of its own is held to it.
TEST_F(GlJournalValidate, VatCodesOfAccountsElsewhereThanIceland) {
  // The country is a global that other tests in the same process may read, so its value is kept
  // here and put back at the end.
  const std::string country = _SystemCountry;
  _SystemCountry = "GB";
  ASSERT_EQ(PostRow<_TTableGETaxCodes>(*db_, [](GETaxObject& o) {
              o.Number->SetAsString("I24");
              // Tax type 0 makes I24 an input code, the opposite direction of S24.
              o.TaxType->SetAsInteger(0);
              o.Percent->SetAsFloat(24);
              o.AccountNumber->SetAsString("2860");
            }),
            "");
  struct TAccountRow {
    const char* Number;
    int32_t SubGroup;
    bool VatChanges;
  };
  // Subgroup 0 is income, 1 an expense and 11 a current liability. None of the three is given a
  // VAT code, so the direction is judged from the subgroup: 8010 takes S24 and refuses I24, and
  // 8020 the reverse. 8030 does not allow changes and still takes S24.
  for (const TAccountRow& a : {TAccountRow{"8010", 0, true}, TAccountRow{"8020", 1, true}, TAccountRow{"8030", 11, false}})
    StoreRow<_TTableGLAccount>(*db_, [&](GLAccountObject& o) {
      o.Number->SetAsString(a.Number);
      o.Name->SetAsString("Erlendis");
      o.SubGroup->SetAsInteger(a.SubGroup);
      o.GLJournalVATChanges->SetAsBoolean(a.VatChanges);
    });
  // An unknown code such as ZZ gives just the message that it does not exist, though 7000 allows
  // no change of code either. In the last row the line has no code while the offset account 4000
  // has S24, which counts as a change and is reported behind the prefix.
  struct Case {
    const char *Account, *TaxCode, *Offset;
    const char* Messages;
  } cases[] = {
      {"7000", "I24", "", "Ekki leyfilegt að breyta um VSK flokk fyrir valinn bókhaldslykil\n"},
      {"8010", "S24", "", ""},
      {"8010", "I24", "", "Valin VSK flokkur er með aðra tegund (inn/út) en VSK flokkur valins bókhaldskykils\n"},
      {"8020", "I24", "", ""},
      {"8020", "S24", "", "Valin VSK flokkur er með aðra tegund (inn/út) en VSK flokkur valins bókhaldskykils\n"},
      {"8030", "S24", "", ""},
      {"7000", "ZZ", "", "VSK flokkur bókhaldslykils er ekki til\n"},
      {"7000", "", "4000",
       "[Mótbókunarlykill 4000]: Ekki leyfilegt að breyta um VSK flokk fyrir valinn bókhaldslykil\n"},
  };
  for (const Case& c : cases) {
    const BrokenRules b = Check(c.Account, 100, [&](_TTableGLJournalLine& t) {
      t.Obj().TaxCode->SetAsString(c.TaxCode);
      t.FieldByNameZv("OffsetAccount")->SetAsString(c.Offset);
    });
    EXPECT_EQ(b.Messages, c.Messages) << c.Account << " " << c.TaxCode << " " << c.Offset;
  }
  _SystemCountry = country;
}

// A blocked customer may be credited, with a word of warning, but not debited.
TEST_F(GlJournalValidate, ABlockedCustomerMayBeCreditedButNotDebited) {
  StoreRow<_TTableARCustomer>(*db_, [](ARCustomerObject& o) {
    o.Number->SetAsString("C1");
    o.Name->SetAsString("Lokaður");
    o.Blocked->SetAsBoolean(true);
  });
  // Shared by Check and Warnings so that both judge the same line. The account is set last, to
  // keep it on 7000 whatever the customer brings with it.
  auto customer = [](_TTableGLJournalLine& t) {
    t.Obj().JournalType->SetAsInteger(1);
    t.Obj().SubAccount->SetAsString("C1");
    t.Obj().Account->SetAsString("7000");
  };
  EXPECT_EQ(Check("7000", 100, customer).Messages, "Skuldunautur er lokaður og því má ekki bóka á hann\n");
  EXPECT_EQ(Check("7000", -100, customer).Messages, "");
  const std::vector<std::string> warnings = Warnings("7000", -100, customer);
  // Searches the list instead of comparing it whole, because Warnings leaves the voucher empty and
  // that has a warning of its own.
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Athugið að skuldunautur er lokaður."), warnings.end());
}

// A vendor line's payment slip by its type: whose identity number the reference must be, and
// which of slip number, bank, ledger, account and due date it needs.
TEST_F(GlJournalValidate, APaymentSlipNeedsWhatItsTypeAsksFor) {
  StoreRow<_TTableAPVendor>(*db_, [](APVendorObject& o) {
    o.Number->SetAsString("V1");
    o.Name->SetAsString("Birgir");
    // This is the number the reference is compared with. The type 0 row uses 0101302988, which
    // differs in the last digit alone and must be refused.
    o.SSNumber->SetAsString("0101302989");
    o.LedgerCode->SetAsString("LC");
  });
  // Type 2 needs all five fields but no due date. Type 0 wants the vendor's identity number, and
  // type 1 the company's and a due date, except that with account type 66 it does not ask whose
  // number it is. Type 3 wants the slip number and the account. HasNot names the demands that
  // belong to other types.
  struct Case {
    int32_t Type;
    const char *Reference, *SlipNumber, *Bank, *BankAccType, *BankAccount;
    std::vector<std::string> Has, HasNot;
  } cases[] = {
      {2, "", "", "", "", "",
       {"Tilvísun/kennitala í OCR má ekki vanta", "Seðilnúmer í OCR má ekki vanta", "Banka í OCR má ekki vanta",
        "Höfuðbók í OCR má ekki vanta", "Reikningsnúmer í OCR má ekki vanta"},
       {"kennitala lánardrottins", "kennitala fyrirtækisins", "Gjalddaga"}},
      {0, "0101302988", "", "9999", "16", "123",
       {"Í tilvísun/kennitala í OCR skal vera kennitala lánardrottins", "Banki í OCR er ekki til"},
       {"Seðilnúmer", "Gjalddaga", "Reikningsnúmer"}},
      {1, "0101302989", "5", "", "16", "",
       {"Í tilvísun/kennitala í OCR skal vera kennitala fyrirtækisins", "Gjalddaga í OCR má ekki vanta"},
       {"kennitala lánardrottins", "Reikningsnúmer"}},
      {1, "0101302989", "5", "", "66", "",
       {"Gjalddaga í OCR má ekki vanta"},
       {"kennitala lánardrottins", "kennitala fyrirtækisins"}},
      {3, "0101302989", "", "", "", "",
       {"Seðilnúmer í OCR má ekki vanta", "Reikningsnúmer í OCR má ekki vanta"},
       {"kennitala lánardrottins"}},
  };
  for (const Case& c : cases) {
    // The lambda never sets a due date, which is why both type 1 rows expect the message about it.
    const BrokenRules b = Check("7000", 100, [&](_TTableGLJournalLine& t) {
      GLJournalLineObject& o = t.Obj();
      o.JournalType->SetAsInteger(2);
      o.SubAccount->SetAsString("V1");
      o.Account->SetAsString("7000");
      o.UseOCR->SetAsBoolean(true);
      o.TypeOfPaymentSlip->SetAsInteger(c.Type);
      o.OCRPaymentReference->SetAsString(c.Reference);
      o.OCRSlipNumber->SetAsString(c.SlipNumber);
      o.OCRBank->SetAsString(c.Bank);
      o.OCRBankAccType->SetAsString(c.BankAccType);
      o.OCRBankAccount->SetAsString(c.BankAccount);
    });
    for (const std::string& m : c.Has) EXPECT_TRUE(b.Has(m)) << c.Type << ": " << m << " in " << b.Messages;
    for (const std::string& m : c.HasNot) EXPECT_FALSE(b.Has(m)) << c.Type << ": " << m << " in " << b.Messages;
  }
}

}  // namespace
}  // namespace zv::testing

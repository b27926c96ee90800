// The chart of accounts: its rules and their messages, the fields the company's settings hide,
// the delete guard (transactions in any period, budget rows) and the dependants a delete takes.
#include "tables/gl/gl_account.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/table_def.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "lookups/ledger_lookups.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_aux_tables.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_budget.h"
#include "tables/gl/gl_trans.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Stores accounts in a chart seeded with one VAT code, one department and one account, then checks
// which are refused and in what words, which fields show, and what happens to rows in other tables
// when an account is deleted or renumbered. AddAccount gives back the refusal as text, empty for
// success, while Write posts supporting rows directly and lets errors through. Changes to existing
// accounts go through Findkey, Edit, an optional Validate and Post, with Cancel after a refusal.
// The global country is saved by the fixture and put back in TearDown.
class ChartOfAccounts : public GeTableTest {
protected:
  // The shared currency register lies in the COMMON folder of the country.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // The rows written here are the known values the tests rely on: VAT code S1, department 10 named
  // Skrifstofa and account 1000 named Sjóður. Other codes in the refusal cases, such as X9 or 77,
  // are unknown because they are missing here.
  void SetUp() override {
    GeTableTest::SetUp();
    Write<_TTableGETaxCodes>([](GETaxObject& o) {
      o.Number->SetAsString("S1");
      o.Percent->SetAsFloat(24);
    });
    Write<_TTableGEDim1>([](GEDim1Object& o) {
      o.Number->SetAsString("10");
      o.Name->SetAsString("Skrifstofa");
    });
    ASSERT_EQ(AddAccount("1000", "Sjóður"), "");
  }
  void TearDown() override {
    _SystemCountry = country_;
    GeTableTest::TearDown();
  }
  // Posts one row without calling Validate and without catching anything, so a supporting row that
  // is refused fails the test with an exception instead of going unnoticed.
  template <class T, class Fill>
  void Write(Fill fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t.Obj());
    t.Post();
  }
  std::string AddAccount(const char* number, const char* name,
                         const std::function<void(GLAccountObject&)>& more = nullptr) {
    return PostRow<_TTableGLAccount>(*db_, [&](GLAccountObject& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString(name);
      // Runs after the number and name are set, so a case can overwrite them as well. The default
      // nullptr makes an empty function, which tests as false here.
      if (more) more(o);
    });
  }
  // Takes an rvalue so that a table made in the call itself can be passed. It counts the rows of
  // the whole table, whichever account they belong to.
  int Count(TzvTable&& t) {
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  // Taken when the fixture object is built, before SetUp and the test body, so TearDown gives back
  // the country from before the test.
  std::string country_ = _SystemCountry;
};

TEST_F(ChartOfAccounts, RulesReportTheirMessages) {
  struct Case {
    const char* What;
    std::function<void(GLAccountObject&)> Fill;
    const char* Message;  // empty: stored
  };
  // Each case changes one thing on an otherwise plain account, so the message can be traced to
  // that change. An empty message means that the account must be stored.
  const Case cases[] = {
      {"plain account with a known VAT code", [](GLAccountObject& o) { o.TaxCode->SetAsString("S1"); }, ""},
      {"unknown VAT code", [](GLAccountObject& o) { o.TaxCode->SetAsString("X9"); }, "VSK flokkurinn X9 er ekki til."},
      {"kind out of range", [](GLAccountObject& o) { o.AccountType->SetAsInteger(2); }, "Röng tegund."},
      {"group out of range", [](GLAccountObject& o) { o.Group->SetAsInteger(5); }, "Rangur flokkur."},
      {"unknown reverse account", [](GLAccountObject& o) { o.ReverseAccount->SetAsString("9999"); },
       "Mótlykillinn 9999 er ekki til."},
      {"unknown year-end account", [](GLAccountObject& o) { o.OpeningAccount->SetAsString("9998"); },
       "Áramótasaldólykillinn 9998 er ekki til."},
      {"known reverse account", [](GLAccountObject& o) { o.ReverseAccount->SetAsString("1000"); }, ""},
      {"debit/credit proposal 3", [](GLAccountObject& o) { o.DebCredProposal->SetAsInteger(3); },
       "Rangur debet/kredit kódi."},
      {"unknown department, whatever its rule", [](GLAccountObject& o) { o.Dim1->SetAsString("77"); },
       "Deildin 77 er ekki til."},
      {"department required but empty", [](GLAccountObject& o) { o.Dim1AllowPosting->SetAsInteger(1); },
       "Deild verður að slá inn, því deild er skilyrt."},
      {"department rule 2 is out of range", [](GLAccountObject& o) { o.Dim1AllowPosting->SetAsInteger(2); },
       "Rangt skilyrði fyrir deild."},
      {"unknown project with rule 0 passes", [](GLAccountObject& o) { o.Dim2->SetAsString("P9"); }, ""},
      {"unknown project with rule 2", [](GLAccountObject& o) {
         // The rule number decides whether the project is looked up at all: with 0 the unknown P9
         // passed in the case above, with 2 it is refused. A department, by contrast, is looked up
         // even when its rule is left untouched.
         o.Dim2->SetAsString("P9");
         o.Dim2AllowPosting->SetAsInteger(2);
       }, "Verkefnið P9 er ekki til."},
      {"unknown fund with rule 3 passes", [](GLAccountObject& o) {
         // For the fund, rule 3 lets an unknown code through, and rule 1 in the next case refuses
         // the same F9.
         o.Dim3->SetAsString("F9");
         o.Dim3AllowPosting->SetAsInteger(3);
       }, ""},
      {"unknown fund with rule 1", [](GLAccountObject& o) {
         o.Dim3->SetAsString("F9");
         o.Dim3AllowPosting->SetAsInteger(1);
       }, "Viðfangsefnið F9 er ekki til."},
      {"reference required but empty", [](GLAccountObject& o) { o.RefAllowPosting->SetAsInteger(2); },
       "Tilvísun verður að slá inn, því tilvísun er skilyrt."},
      {"reference rule 7", [](GLAccountObject& o) { o.RefAllowPosting->SetAsInteger(7); },
       "Rangt skilyrði fyrir tilvísun."},
      {"sub-group 12", [](GLAccountObject& o) { o.SubGroup->SetAsInteger(12); }, "Rangur undirflokkur."},
      {"negative line space", [](GLAccountObject& o) { o.LineSpaceOnBD->SetAsInteger(-1); },
       "Línubil í sundurliðun má ekki vera negatíft."},
      {"sum type 2", [](GLAccountObject& o) { o.BSSumType->SetAsInteger(2); },
       "Röng samtölutegund í ársreikningi."},
      {"currencies off: an unknown currency passes", [](GLAccountObject& o) { o.CurrencyCode->SetAsString("QQQ"); },
       ""},
  };
  int n = 2000;
  for (const Case& c : cases) {
    // The numbers run from 2001 up, one for each case, so an account stored by one case cannot be
    // refused as a duplicate in a later one. They also stay clear of the seeded 1000.
    const std::string number = std::to_string(++n);
    const std::string message = AddAccount(number.c_str(), "Lykill", c.Fill);
    if (*c.Message == 0) {
      EXPECT_EQ(message, "") << c.What;
    } else {
      EXPECT_TRUE(Contains(message, c.Message)) << c.What << ": " << message;
    }
  }
}

TEST_F(ChartOfAccounts, NumbersMustBeGivenAndUnique) {
  // Three blanks count as no number at all.
  EXPECT_TRUE(Contains(AddAccount("   ", "Autt"), "Slá verður inn bókhaldslykil."));
  EXPECT_TRUE(Contains(AddAccount("1000", "Tvöfaldur"), "Bókhaldslykillinn 1000 er til"));
  // Saving the account itself again is no clash with itself.
  _TTableGLAccount t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("1000")}));
  t.Edit();
  t.Obj().Name->SetAsString("Sjóður og bankar");
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Post();
  // Read back through the lookup and not from the table object, which shows that the new name
  // reached the database.
  EXPECT_EQ(AccountName(*db_, "1000"), "Sjóður og bankar");
}

TEST_F(ChartOfAccounts, CurrencyRulesApplyOnlyWithForeignCurrencies) {
  // Setting 5 turns foreign currencies on. With it off, the same unknown QQQ is stored, as the
  // last case of the rules test shows.
  db_->SetGeCtrlNumber(5, 1);
  const std::string unknown =
      AddAccount("2100", "Gjaldeyrir", [](GLAccountObject& o) { o.CurrencyCode->SetAsString("QQQ"); });
  EXPECT_TRUE(Contains(unknown, "Gjaldmiðillinn QQQ er ekki til.")) << unknown;
  // A fixed currency without a currency code is refused; the case sets the flag and leaves the
  // code empty.
  EXPECT_TRUE(Contains(AddAccount("2101", "Fastur", [](GLAccountObject& o) { o.CurrencyFixed->SetAsBoolean(true); }),
                       "Þegar valið er að nota fastan gjaldmiðil verður að skrá gjaldmiðil."));
}

TEST_F(ChartOfAccounts, AChartWhoseDefinitionsCarryTheFormerFlagNamesStillOpens) {
  _TTableGLAccount t(db_.get());
  // Has to be in place before Open, which is where the table gets its field definitions. The
  // handler hands out the usual layout with two flags under their former names.
  t.OnCreateTableDefFile = [](TzvTable&, const std::string&) {
    auto reader = std::make_unique<TTableTabFiler>("", false, 0, nullptr);
    // The definition is copied in the loop, so the renaming touches the copy alone and the layout
    // the other tests use stays as it is.
    for (TTableTabFieldDef d : LayoutFieldDefs(kGLAccountLayout)) {
      if (d.FieldName == "OnBalanceSheet") d.FieldName = "OnBalanceBS";
      if (d.FieldName == "OnBalanceDetail") d.FieldName = "OnBalanceBD";
      reader->AddDef(std::make_unique<TTableTabFieldDef>(d));
    }
    return reader;
  };
  t.Open();
  t.Insert();
  // The default of a new account reaches the flag although its definition came in as OnBalanceBD.
  EXPECT_TRUE(t.Obj().OnBalanceDetail->AsBoolean());
  // Compares pointers: looking the field up by its present name must give the very field the row
  // object holds, not a second one beside it.
  EXPECT_EQ(t.FieldByNameZv("OnBalanceSheet"), t.Obj().OnBalanceSheet);
  t.Cancel();
}

TEST_F(ChartOfAccounts, ANewAccountHasItsDefaults) {
  _TTableGLAccount t(db_.get());
  t.Open();
  t.Insert();
  GLAccountObject& o = t.Obj();
  EXPECT_TRUE(o.CurrencyAdjusted->AsBoolean());
  EXPECT_TRUE(o.OnBalanceDetail->AsBoolean());
  // The field names the export writes.
  TzvField* detail = t.FieldByNameZv("OnBalanceDetail");
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(detail->AsBoolean());
  EXPECT_NE(t.FieldByNameZv("OnBalanceSheet"), nullptr);
  // In a chart with the present definitions the former name finds nothing, so old names are not
  // kept as a second way in.
  EXPECT_EQ(t.FieldByNameZv("OnBalanceBS"), nullptr);
  EXPECT_EQ(o.LeftMarginOnBD->AsInteger(), 4);
  EXPECT_EQ(o.SubGroup->AsInteger(), 1);
  t.Cancel();
}

TEST_F(ChartOfAccounts, FieldsFollowTheCompanysSettingsAndCountry) {
  struct Case {
    const char* What;
    const char* Country;
    int32_t Dim1, Currency, SubName;
    std::vector<const char*> Shown, Hidden;
  };
  // TaxCode shows for Iceland and Denmark but not for the USA, and RSKCode for Iceland alone among
  // the three. Departments, currencies and sub-names follow their settings, which the second case
  // turns on together.
  const Case cases[] = {
      {"Iceland, nothing on", "IS", 0, 0, 0, {"RSKCode", "TaxCode"},
       {"Dim1", "Dim1AllowPosting", "CurrencyCode", "SubName", "GLJournalVATChanges", "RSK408Code", "PjItemCode"}},
      {"Iceland, departments, currencies, sub-names", "IS", 1, 1, 1, {"Dim1", "CurrencyCode", "TxtBDSubName"},
       {"GLJournalVATChanges"}},
      {"Denmark", "DK", 0, 0, 0, {"GLJournalVATChanges", "TaxCode"}, {"RSKCode"}},
      {"USA", "US", 0, 0, 0, {}, {"TaxCode", "GLJournalVATChanges", "RSKCode"}},
  };
  for (const Case& c : cases) {
    _SystemCountry = c.Country;
    // All three settings are written in each round, as the database is shared by the cases;
    // without the zeros the Icelandic values of the second case would carry over to Denmark.
    db_->SetGeCtrlNumber(2, c.Dim1);
    db_->SetGeCtrlNumber(5, c.Currency);
    db_->SetGeCtrlNumber(16395, c.SubName);
    // A new table object is opened after the country and settings are in place, so the visibility
    // read below belongs to this case.
    _TTableGLAccount t(db_.get());
    t.Open();
    for (const char* f : c.Shown) EXPECT_TRUE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
    for (const char* f : c.Hidden) EXPECT_FALSE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
  }
}

TEST_F(ChartOfAccounts, DeletingIsRefusedForUsedAccountsAndTakesDependantsOtherwise) {
  ASSERT_EQ(AddAccount("4010", "Sala"), "");
  ASSERT_EQ(AddAccount("5010", "Laun"), "");
  ASSERT_EQ(AddAccount("6010", "Húsnæði"), "");
  // A row in period 0 (no period of the company) still binds the account.
  Write<_TTableGlTGrans>([](GLTransObject& o) {
    o.Account->SetAsString("4010");
    o.PeriodId->SetAsInteger(0);
    o.Amount->SetAsFloat(-1000);
  });
  Write<_TTableGLBudget>([](GLBudgetObject& o) {
    o.AccountNumber->SetAsString("5010");
    o.AccountPeriod->SetAsString("2026");
  });
  // Account 6010 gets two department links, so the delete has to take several rows and not just
  // the first it finds.
  for (const char* dim : {"10", "20"})
    Write<_TTableGLDimAccount>([&](GLDimAccountObject& o) {
      o.Dim->SetAsString(dim);
      o.AccountNumber->SetAsString("6010");
    });
  Write<_TTableGLAccountMapping>([](GLAccountMappingObject& o) {
    o.ZVAccountNumber->SetAsString("6010");
    o.ForeignAccountNumber->SetAsString("F-6010");
  });
  // A link of another account in the same department 10. It must outlive the delete, which would
  // not happen if rows were picked by department.
  Write<_TTableGLDimAccount>([](GLDimAccountObject& o) {
    o.Dim->SetAsString("10");
    o.AccountNumber->SetAsString("1000");
  });
  struct Case {
    const char* Number;
    const char* Refusal;
  };
  const Case cases[] = {
      {"4010", "Bókhaldslykill á sér hreyfingar og því má ekki fella hann!"},
      {"5010", "Bókhaldslykill er tengdur fjárhagsáætlun og því má ekki fella hann!"},
      {"6010", ""},
  };
  _TTableGLAccount t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  for (const Case& c : cases) {
    ASSERT_TRUE(t.Findkey({Variant(c.Number)})) << c.Number;
    std::string error;
    // CanDelete gives its answer twice, as the return value and as the text in error, and the two
    // must agree: false with the exact message, or true with the text left empty.
    EXPECT_EQ(t.CanDelete(error), *c.Refusal == 0) << c.Number;
    EXPECT_EQ(error, c.Refusal) << c.Number;
  }
  // The engine's delete does not ask CanDelete: the table's own delete refuses an account with
  // postings, whose rows would lose it.
  ASSERT_TRUE(t.Findkey({Variant("4010")}));
  try {
    t.Delete();
    // Reached when Delete returns without throwing. ADD_FAILURE records the failure and lets the
    // test go on, so the checks below still run.
    ADD_FAILURE() << "an account with postings was deleted";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Bókhaldslykill á sér hreyfingar og því má ekki fella hann!");
  }
  EXPECT_TRUE(AccountExists(*db_, "4010", false));
  ASSERT_TRUE(t.Findkey({Variant("6010")}));
  t.Delete();
  EXPECT_FALSE(AccountExists(*db_, "6010", false));
  // Three links were written, two for 6010 and one for 1000, so one is left after the delete. The
  // single mapping belonged to 6010, which leaves none.
  EXPECT_EQ(Count(_TTableGLDimAccount(db_.get())), 1) << "the other account's link stays";
  EXPECT_EQ(Count(_TTableGLAccountMapping(db_.get())), 0);
}

TEST_F(ChartOfAccounts, AnAccountWithPostingsKeepsItsNumber) {
  ASSERT_EQ(AddAccount("4010", "Sala"), "");
  ASSERT_EQ(AddAccount("5010", "Laun"), "");
  Write<_TTableGlTGrans>([](GLTransObject& o) {
    o.Account->SetAsString("4010");
    o.Amount->SetAsFloat(-1000);
  });
  // The two accounts differ in having postings: 4010 has one ledger row and 5010 has none, so the
  // same change of number is refused for the first and saved for the second.
  struct Case {
    const char* From;
    const char* To;
    const char* Refusal;  // empty: saved
  } cases[] = {
      {"4010", "4011", "Bókhaldslykli 4010 má ekki breyta í 4011, því hreyfingar eru til á honum."},
      {"5010", "5011", ""},
  };
  _TTableGLAccount t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  for (const Case& c : cases) {
    ASSERT_TRUE(t.Findkey({Variant(c.From)})) << c.From;
    t.Edit();
    t.Obj().Number->SetAsString(c.To);
    std::string refusal;
    try {
      // Validate comes first, as when a card is saved, so the refusal expected here is the wording
      // of that check. A post without it is refused in other words, as the next test shows.
      t.Validate(nullptr);
      t.Post();
    } catch (const EzvDatabaseError& e) {
      refusal = e.Message;
      // Ends the edit, so that the next case can look up its own account on the same table object.
      t.Cancel();
    }
    if (*c.Refusal == 0) {
      EXPECT_EQ(refusal, "") << c.From;
    } else {
      EXPECT_NE(refusal.find(c.Refusal), std::string::npos) << refusal;
    }
    // Looks for the old number: it must still be there after a refusal and be gone after a save,
    // which also shows that the account was renumbered and not copied.
    EXPECT_EQ(AccountExists(*db_, c.From, false), *c.Refusal != 0) << c.From;
  }
}

// A new number, posted with or without the card's validation, takes the budgets, mappings and
// department links its delete would take along; an account with postings keeps its number, refused
// at the write itself.
TEST_F(ChartOfAccounts, ANewNumberTakesTheAccountsOwnRowsAlongAndPostingsKeepIt) {
  ASSERT_EQ(AddAccount("4010", "Sala"), "");
  ASSERT_EQ(AddAccount("6010", "Húsnæði"), "");
  Write<_TTableGlTGrans>([](GLTransObject& o) {
    o.Account->SetAsString("4010");
    o.Amount->SetAsFloat(-1000);
  });
  // Both accounts get the same dependants, so the ledger row of 4010 is the one difference between
  // them. By the order of the counts below, 6010 starts as {0, 1, 1, 2} and 4010 as {1, 1, 1, 2}.
  for (const char* account : {"4010", "6010"}) {
    Write<_TTableGLBudget>([&](GLBudgetObject& o) {
      o.AccountNumber->SetAsString(account);
      o.AccountPeriod->SetAsString("2026");
    });
    Write<_TTableGLAccountMapping>([&](GLAccountMappingObject& o) {
      o.ZVAccountNumber->SetAsString(account);
      o.ForeignAccountNumber->SetAsString(std::string("F-") + account);
    });
    for (const char* dim : {"10", "20"})
      Write<_TTableGLDimAccount>([&](GLDimAccountObject& o) {
        o.Dim->SetAsString(dim);
        o.AccountNumber->SetAsString(account);
      });
  }
  // Ledger rows, budgets, mappings and department links of an account number.
  auto rows = [&](const std::string& number) {
    auto count = [&](TzvTable&& t, const char* field) {
      t.Open();
      int n = 0;
      // The comparison is true or false and adds 1 or 0 to the count.
      for (t.First(); !t.Eof(); t.Next()) n += _BOff_(t.FieldByNameZv(field)->AsString()) == number;
      return n;
    };
    return std::vector<int>{count(_TTableGlTGrans(db_.get()), "Account"),
                            count(_TTableGLBudget(db_.get()), "AccountNumber"),
                            count(_TTableGLAccountMapping(db_.get()), "ZVAccountNumber"),
                            count(_TTableGLDimAccount(db_.get()), "AccountNumber")};
  };
  // The cases depend on their order: the second starts from 6011, which exists because the first
  // renamed 6010. Together they take the same account through a change with validation and one
  // without.
  struct Case {
    const char* From;
    const char* To;
    bool Validated;
    const char* Refusal;  // empty: saved
  } cases[] = {
      {"6010", "6011", true, ""},
      {"6011", "6012", false, ""},
      {"4010", "4011", false, "Bókhaldslyklar 4010 er notað í Fjárhagsfærslur og því má ekki breyta lyklinum."},
  };
  _TTableGLAccount t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.From);
    // Taken before the edit, as the yardstick for both outcomes: after a save these counts must
    // appear under the new number, after a refusal they must still stand under the old one.
    const std::vector<int> before = rows(c.From);
    ASSERT_TRUE(t.Findkey({Variant(c.From)}));
    t.Edit();
    t.Obj().Number->SetAsString(c.To);
    std::string refusal;
    try {
      // Without Validate the change meets just the checks made by Post itself, which is why 4010
      // is refused here in a different wording from the one in the test above.
      if (c.Validated) t.Validate(nullptr);
      t.Post();
    } catch (const EzvDatabaseError& e) {
      refusal = e.Message;
      t.Cancel();
    }
    EXPECT_EQ(refusal, c.Refusal);
    const bool moved = *c.Refusal == 0;
    // One zero for each of the four tables that rows counts.
    const std::vector<int> none(4, 0);
    EXPECT_EQ(rows(c.From), moved ? none : before);
    // After a refusal the new number must have no rows at all. A dependant moved before the
    // refusal and not taken back would show up here.
    EXPECT_EQ(rows(c.To), moved ? before : none);
    EXPECT_EQ(AccountExists(*db_, c.From, false), !moved);
    EXPECT_EQ(AccountExists(*db_, c.To, false), moved);
  }
}

TEST_F(ChartOfAccounts, DepartmentLinksShowTheirNames) {
  // The link stores two numbers and no names, so the names read below have to come from the
  // department and account that SetUp wrote.
  Write<_TTableGLDimAccount>([](GLDimAccountObject& o) {
    o.Dim->SetAsString("10");
    o.AccountNumber->SetAsString("1000");
  });
  _TTableGLDimAccount t(db_.get());
  t.Open();
  t.First();
  EXPECT_EQ(t.FieldByNameZv("DimName")->AsString(), "Skrifstofa");
  EXPECT_EQ(t.FieldByNameZv("AccountName")->AsString(), "Sjóður");
  EXPECT_EQ(t.FieldByNameZv("DimName")->DisplayLabel(), "Nafn deildar");
}

}  // namespace
}  // namespace zv::testing

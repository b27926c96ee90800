// The ledger lookups on an installation: not-exists messages, bank accounts found in every
// zero-padded form, the department an account implies, vouchers of a period, funds as the third
// dimension, lookups in other companies and the ledger's rows of the view-id table.
#include "lookups/ledger_lookups.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "lookups/lookup_dispatch.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_bank_account.h"
#include "tables/gl/gl_trans.h"
#include "tables/or/or_funds.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

// Fixture for the ledger tests. They write their rows through the helpers below and then call the
// lookups on db_, which works in company VH; FT is there as the other company and starts without
// any of these rows.
class LedgerLookups : public test::InstallationTest {
protected:
  LedgerLookups() : InstallationTest(test::CompaniesVHAndFT()) {}
  // The tax collectors and depreciation groups lie in the COMMON folder of the country.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // Writes one record of table class T: a local table object is opened, the caller's fill sets the
  // fields between Insert and Post, and the object is gone on return. The lookups therefore have
  // to find the record through tables of their own. A null db means db_.
  template <class T, class Fill>
  void Write(Fill fill, TzvDefaultDatabase* db = nullptr) {
    T t(db ? db : db_.get());
    t.Open();
    t.Insert();
    fill(t.Obj());
    t.Post();
  }
  // dim1 is the account's own department, which GLDimAccount falls back on. Type 0 is an account
  // that can be posted to, while type 1 is reported as not postable by AccountExistsInCompany.
  void Account(const char* number, const char* name, const char* dim1 = "", int type = 0,
               TzvDefaultDatabase* db = nullptr) {
    Write<_TTableGLAccount>([&](GLAccountObject& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString(name);
      o.Dim1->SetAsString(dim1);
      o.AccountType->SetAsInteger(type);
    }, db);
  }
  // Ties an account to one department. Calling it again with another department gives the account
  // several links, and then no single link decides in GLDimAccount.
  void Link(const char* dim, const char* account) {
    Write<_TTableGLDimAccount>([&](GLDimAccountObject& o) {
      o.Dim->SetAsString(dim);
      o.AccountNumber->SetAsString(account);
    });
  }
};

using zv::test::kNothingRaised;
using zv::test::RaisedMessage;

TEST_F(LedgerLookups, MissesRaiseOnlyWhenAsked) {
  Account("1000", "Sjóður");
  TzvDefaultDatabase& db = *db_;
  EXPECT_FALSE(AccountExists(db, "4010", false));
  EXPECT_EQ(RaisedMessage([&] { AccountExists(db, "4010", true); }, kNothingRaised), "Bókhaldslykill \"4010\" er ekki til.");
  // An empty key is a miss like any other and is quoted as empty. The caption is "Númer" here, not
  // the "Bókhaldslykill" of AccountExists.
  EXPECT_EQ(RaisedMessage([&] { GLAccountExists(db, "", true); }, kNothingRaised), "Númer \"\" er ekki til.");
  EXPECT_EQ(RaisedMessage([&] { Dim3Exists(db, "F1", true); }, kNothingRaised), "Sjóður \"F1\" er ekki til.");
  // A key of two parts is quoted with a blank between them, department first.
  EXPECT_EQ(RaisedMessage([&] { GLDimAccountExists(db, "10", "1000", true); }, kNothingRaised),
            "Deild/Reikningslykill \"10 1000\" er ekki til.");
  // Lookup takes the raise flag as its argument, so each row can be run both silently and raising.
  struct Case {
    std::function<bool(bool)> Lookup;
    const char* Message;
  };
  const Case cases[] = {
      {[&](bool r) { return FAAssetsExists(db, "E1", r); }, "Eign \"E1\" er ekki til."},
      {[&](bool r) { return FAAssetGroupExists(db, "G1", r); }, "Eignaflokkur \"G1\" er ekki til."},
      {[&](bool r) { return FAAssetsLedgerCodeExists(db, "L1", r); }, "Eignabókunarflokkur \"L1\" er ekki til."},
      {[&](bool r) { return TaxCollectorExists(db, "99", r); }, "Innheimtuembætti \"99\" er ekki til."},
      {[&](bool r) { return DepreciationGroupExists(db, "D9", r); }, "Fyrningarflokkur \"D9\" er ekki til."},
      {[&](bool r) { return GLBankTransactionKeyExists(db, "K", r); }, "Textalykill \"K\" er ekki til."},
      {[&](bool r) { return GLStofnunExists(db, "45", r); }, "Stofnun \"45\" er ekki til."},
      {[&](bool r) { return GLMalaflokkurExists(db, "04", r); }, "Málaflokkur \"04\" er ekki til."},
  };
  // The silent call comes first: it must return false, and an exception from it would end the
  // test. The raising call must then give the caption with the key.
  for (const Case& c : cases) {
    EXPECT_FALSE(c.Lookup(false)) << c.Message;
    EXPECT_EQ(RaisedMessage([&] { c.Lookup(true); }, kNothingRaised), c.Message);
  }
  // A name lookup has no raise flag; an unknown account simply has an empty name.
  EXPECT_EQ(AccountName(db, "4010"), "");
  // After the misses above, a hit leaves the shared table on index 1 at the found record, so a
  // caller can read further fields without a second seek. It is an ASSERT because the checks below
  // read that record.
  ASSERT_TRUE(AccountExists(db, "1000", false));
  TzvTable& shared = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
  EXPECT_EQ(shared.IndexNumber(), 1);
  EXPECT_EQ(shared.FieldByNameZv("Number")->AsString(), "1000");
}

TEST_F(LedgerLookups, BankAccountsAreFoundInEveryZeroPaddedForm) {
  // The account is stored seven digits wide, and the cases below ask for it in narrower and wider
  // forms.
  Write<_TTableGLBankAccount>([](GLBankAccountObject& o) {
    o.BankCode->SetAsString("0101");
    o.BankAccGroup->SetAsString("26");
    o.BankAccount->SetAsString("0012345");
    o.BankAccountName->SetAsString("Veltureikningur");
  });
  struct Case {
    const char* Account;
    bool Found;
  };
  // The same number is found with no zeros, and padded to seven, eight or ten digits, though only
  // "0012345" is stored. A different number misses, and so does one of twelve digits, which is
  // wider than the padded forms.
  const Case cases[] = {{"12345", true}, {"00012345", true}, {"0012345", true}, {"0000012345", true},
                        {"12346", false}, {"123456789012", false}};
  for (const Case& c : cases)
    EXPECT_EQ(GLBankaccountExits(*db_, "0101", "26", c.Account, false), c.Found) << c.Account;
  // The key of the message is the account one zero past the widest form searched.
  EXPECT_EQ(RaisedMessage([&] { GLBankaccountExits(*db_, "0101", "26", "12346", true); }, kNothingRaised),
            "Bankareikningur \"0101-26-00000012346\" er ekki til.");
  // An account already wider than the padded forms is not cut: twelve digits are quoted as
  // thirteen, with the one zero in front.
  EXPECT_EQ(RaisedMessage([&] { GLBankaccountExits(*db_, "0101", "26", "123456789012", true); }, kNothingRaised),
            "Bankareikningur \"0101-26-0123456789012\" er ekki til.");
  // The names are asked for by record id, so the id is read back from the only record in the
  // table.
  _TTableGLBankAccount t(db_.get());
  t.Open();
  t.First();
  const int32_t id = t.Obj().RecordId->AsInteger();
  EXPECT_EQ(GLBankaccountName(*db_, id), "Veltureikningur [0101-26-0012345]");
  // An empty company code reads in the current company and gives the same text as the plain
  // lookup.
  EXPECT_EQ(GLBankaccountNameInCompany(*db_, "", id), "Veltureikningur [0101-26-0012345]");
  EXPECT_EQ(GLBankaccountNameInCompany(*db_, "FT", id), "") << "missing in the other company";
  EXPECT_EQ(GLBankaccountNameInCompany(*db_, "NOPE", id), "") << "no such company";
}

// A single link gives the department. With no link or several, the account's own department
// counts, and if that is empty too the caller's default "X" comes back. No case here has both a
// single link and an own department.
TEST_F(LedgerLookups, TheDepartmentAnAccountImplies) {
  Account("1000", "Sjóður");
  Account("2000", "Birgðir", "30");
  Account("3000", "Sala", "");
  Account("4000", "Laun", "40");
  Link("10", "1000");
  Link("10", "3000");
  Link("20", "3000");
  Link("10", "4000");
  Link("20", "4000");
  struct Case {
    const char* Account;
    bool Dim1On;
    const char* Expected;
  };
  const Case cases[] = {
      {"1000", true, "10"},   // one link
      {"2000", true, "30"},   // no link: its own department
      {"3000", true, "X"},    // two links, no own department
      {"4000", true, "40"},   // two links: its own department
      {"9999", true, "X"},    // no such account
      {"1000", false, "X"},   // departments not in use
  };
  for (const Case& c : cases) {
    // Control number 2 switches departments on or off. It is set anew for each case because the
    // value stays in db_ from one case to the next.
    db_->SetGeCtrlNumber(2, c.Dim1On ? 1 : 0);
    EXPECT_EQ(GLDimAccount(*db_, c.Account, "X"), c.Expected) << c.Account << " " << c.Dim1On;
  }
  // Counts the links through the shared table. A range left on one account would hide the others,
  // so all five must show: one for 1000 and two each for 3000 and 4000.
  TzvTable& links = db_->SharedTable(IDTABLEGLDIMACCOUNT);
  links.SetIndexNumber(2);
  links.First();
  int n = 0;
  for (; !links.Eof(); links.Next()) ++n;
  EXPECT_EQ(n, 5) << "no range left behind";
}

TEST_F(LedgerLookups, VouchersAreSoughtInTheirOwnPeriod) {
  // The account is the same in every row because the search goes by period and voucher alone.
  auto post = [&](int32_t period, const char* voucher) {
    Write<_TTableGlTGrans>([&](GLTransObject& o) {
      o.Account->SetAsString("1000");
      o.PeriodId->SetAsInteger(period);
      o.Voucher->SetAsString(voucher);
    });
  };
  post(2025, "17");
  post(2026, "18");
  struct Case {
    const char* Period;
    const char* Voucher;
    bool Found;
  };
  // Leading blanks in the voucher do not matter. An empty period matches nothing; it does not mean
  // every period.
  const Case cases[] = {
      {"2025", "17", true}, {"2025", "  17", true}, {"2025", "18", false},  // 18 is of 2026 only
      {"2026", "18", true}, {"2024", "17", false}, {"2026", "19", false}, {"", "17", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VoucherExists(*db_, c.Period, c.Voucher), c.Found) << c.Period << "/" << c.Voucher;
}

TEST_F(LedgerLookups, FundsAreTheThirdDimension) {
  Write<_TTableDoFund>([](DoFundObject& o) {
    o.FundCode->SetAsString("F1");
    o.Name->SetAsString("Styrktarsjóður");
  });
  EXPECT_EQ(Dim3Name(*db_, "F1"), "Styrktarsjóður");
  struct Case {
    int32_t Type;
    const char* Number;
    bool Exists;
  };
  // Type 0 accepts any number. Type 3 looks among the funds, and the same "F1" under types 1 and 4
  // misses because it is stored only as a fund.
  const Case cases[] = {{0, "anything", true}, {3, "F1", true}, {3, "F2", false}, {1, "F1", false}, {4, "F1", false}};
  for (const Case& c : cases) EXPECT_EQ(DimExists(*db_, c.Type, c.Number), c.Exists) << c.Type << c.Number;
  // Setting both flags turns the capitalised singular into the lower-case plural. In the name
  // caption the first flag alone gives lower case and leaves the singular.
  EXPECT_EQ(Dim3Caption(true, true), "sjóðir");
  EXPECT_EQ(Dim3Caption(false, false), "Sjóður");
  EXPECT_EQ(Dim3NameCaption(true, false), "heiti sjóðs");
}

TEST_F(LedgerLookups, OtherCompaniesAreReachedOnlyThroughTheRegister) {
  {
    // This connection lives only inside the block, so it is closed before the lookups on db_ reach
    // into FT themselves.
    std::unique_ptr<TzvDefaultDatabase> ft = Connect("jon", "FT");
    Account("7000", "Summa", "", 1, ft.get());
    Account("7010", "Bókanlegur", "", 0, ft.get());
  }
  // An out parameter beside the result. 7010 leaves it true and 7000, found as well, turns it
  // false, so a caller needs both answers before posting to an account.
  bool postable = true;
  EXPECT_TRUE(AccountExistsInCompany(*db_, "FT", "7010", postable));
  EXPECT_TRUE(postable);
  EXPECT_TRUE(AccountExistsInCompany(*db_, "FT", "7000", postable));
  EXPECT_FALSE(postable);
  // 7010 was written in FT only, so VH must not find it.
  EXPECT_FALSE(AccountExistsInCompany(*db_, "VH", "7010", postable));
  // A company code the register does not hold (a path, say) opens nothing.
  EXPECT_FALSE(AccountExistsInCompany(*db_, "../FT", "7010", postable));
  // The flag was already false from 7000; the misses since then must not have set it to true.
  EXPECT_FALSE(postable);
  EXPECT_FALSE(Dim1ExistsInCompany(*db_, "", "10"));
}

TEST_F(LedgerLookups, ViewIdRowsNameAccountsFundsAndPeriods) {
  Account("1000", "Sjóður");
  Write<_TTableDoFund>([](DoFundObject& o) {
    o.FundCode->SetAsString("F1");
    o.Name->SetAsString("Styrktarsjóður");
  });
  // The table is opened only to lend its fields. The dispatcher goes by the field's view id and
  // the value passed in, so no record has to be current.
  _TTableGLAccount t(db_.get());
  t.Open();
  TzvField* reverse = t.FieldByNameZv("ReverseAccount");
  TzvField* dim3 = t.FieldByNameZv("Dim3");
  EXPECT_EQ(LookupDescription(*db_, &t, reverse, "1000", Variant()), "Sjóður");
  EXPECT_EQ(LookupDescription(*db_, &t, reverse, "4010", Variant()), "");
  EXPECT_EQ(LookupDescription(*db_, &t, dim3, "F1", Variant()), "Styrktarsjóður");
  // Existence goes through the same field as the name, and an unknown account gives false without
  // raising.
  EXPECT_TRUE(ViewIdExists(*db_, reverse, "1000"));
  EXPECT_FALSE(ViewIdExists(*db_, reverse, "4010"));
}

// Each key must match whole. A key cut to the field's width would find the twenty sevens, and one
// that lost its odd letter or ended at the NUL would find "1000".
TEST_F(LedgerLookups, AKeyAtTheEdgesFindsOnlyItsOwnRecord) {
  // Twenty characters fill the account number field exactly, so one more no longer fits.
  const std::string twenty(20, '7');
  Account("1000", "Sjóður");
  Account(twenty.c_str(), "Langur");
  TzvDefaultDatabase& db = *db_;
  struct Case {
    std::string Key;
    bool Found;
  };
  // The length 6 in the NUL case counts four digits, the NUL and the X. Without it the string
  // would end at the NUL and be the valid key "1000".
  const Case cases[] = {
      {"1000", true},
      {twenty, true},
      {twenty + "7", false},                 // one letter too long for the field
      {"1000\xC4\x80", false},               // a letter the code page cannot hold
      {std::string("1000\0X", 6), false},    // a NUL inside the key
      {"1000 ", true},                       // trailing blanks are padding, not part of a code
      {"", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of what is expected, so a lookup that raises fails the check below
    // instead of passing by chance.
    bool found = !c.Found;
    std::string raised;
    try {
      found = AccountExists(db, c.Key, false);
    } catch (const Exception& e) {
      raised = e.Message;
    }
    EXPECT_EQ(found, c.Found) << "[" << c.Key << "] raised: " << raised;
    std::string name;
    try {
      // The name has to agree with the existence test: empty exactly when the key is not found. A
      // raise becomes a non-empty text, so it fails the check for a key that should be missing.
      name = AccountName(db, c.Key);
    } catch (const Exception& e) {
      name = "raised: " + e.Message;
    }
    EXPECT_EQ(name.empty(), !c.Found) << "[" << c.Key << "] " << name;
  }
}

}  // namespace
}  // namespace zv

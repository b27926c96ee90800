// The items' posting groups: every account a posting account whose VAT code fits its use, the
// customer and vendor posting groups they pair with, and the job-accounting pairs filled whole.
#include "tables/in/in_posting_tables.h"

#include <gtest/gtest.h>

#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

// Fixture with a small register of VAT codes, accounts and paired groups. Tests fill a group
// through Check and compare the broken rules, without storing the group.
class PostingGroups : public ItemTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    ItemTest::SetUp();
    // TaxType 1 marks the output VAT codes that sales accounts need, and 0 the input codes that
    // purchase accounts need. Both kinds exist at 24 and at 0 percent, so type and percent can be
    // wrong independently.
    AddRow(IDTABLEGETAXCODES, {{"Number", std::string("U24")}, {"TaxType", 1}, {"Percent", 24.0}});
    AddRow(IDTABLEGETAXCODES, {{"Number", std::string("U0")}, {"TaxType", 1}, {"Percent", 0.0}});
    AddRow(IDTABLEGETAXCODES, {{"Number", std::string("I24")}, {"TaxType", 0}, {"Percent", 24.0}});
    AddRow(IDTABLEGETAXCODES, {{"Number", std::string("I0")}, {"TaxType", 0}, {"Percent", 0.0}});
    // Numbers from 3000 serve as sales accounts and those from 4000 as purchase accounts. 3020 and
    // 4020 have no VAT code, 3030 and 4030 carry a code of the opposite type, and 3040 names a
    // code, XX, that is not in the register.
    const std::pair<const char*, const char*> accounts[] = {
        {"3000", "U24"}, {"3010", "U0"}, {"3020", ""}, {"3030", "I24"}, {"3040", "XX"},
        {"4000", "I24"}, {"4010", "I0"}, {"4020", ""}, {"4030", "U24"}};
    for (const auto& [number, tax] : accounts)
      AddRow(IDTABLEGLCHARTOFACCOUNTS, {{"Number", std::string(number)}, {"TaxCode", std::string(tax)}});
    // Exists but has account type 1, so it passes the existence rule and fails the one that asks
    // for a posting account.
    AddRow(IDTABLEGLCHARTOFACCOUNTS, {{"Number", std::string("3999")}, {"AccountType", 1}});
    // One group in each of the three registers. Any other code, such as X, counts as unknown.
    AddRow(IDTABLEARLEDGERCODES, {{"CustLedgerCode", std::string("I")}});
    AddRow(IDTABLEAPLEDGERCODES, {{"VendorLedgerCode", std::string("V")}});
    AddRow(IDTABLEPJLEDGERCODES, {{"PjJobLedgerCode", std::string("P")}});
  }
  // Sets the fields by name, so one helper can fill tables of different types.
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
  // T is the table under test and O its field object. The rules are checked while the row is still
  // being inserted, and the row is then cancelled, so the cases can reuse the same group code
  // without meeting a duplicate.
  template <class T, class O>
  BrokenRules Check(const std::function<void(O&)>& fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t.Obj());
    BrokenRules broken = CheckRules(t);
    t.Cancel();
    return broken;
  }
};

TEST_F(PostingGroups, SalesAccountsAndTheirVatCodes) {
  struct Case {
    const char* WithVat;
    const char* WithoutVat;
    std::vector<std::string> Messages;  // empty: accepted
  };
  // With VAT the account needs an output code above 0 percent, so 3010 (U0), 3030 (input) and 3020
  // (no code) fail. Without VAT, 3010 and 3020 pass, while 3000 fails for its 24 percent.
  const Case cases[] = {
      {"3000", "3010", {}},
      {"3000", "3020", {}},  // no VAT code without VAT is fine
      {"", "", {}},
      {"3010", "", {"sem er með 0% VSK prósentu."}},
      {"3030", "", {"að vera tengdur VSK flokki sem er útskattsflokkur."}},
      {"3020", "", {"að vera tengdur VSK flokki sem er útskattsflokkur."}},
      {"3999", "", {"fyrir sölutekjur með VSK verður\nað vera af tegundinni bókunarlykill."}},
      {"9999", "", {"Innsleginn bókhaldslykill fyrir sölutekjur með VSK er ekki til."}},
      {"", "3000", {"annað hvort\nað vera tengdur VSK flokki sem er útskattsflokkur"}},
      {"", "3030", {"annað hvort\nað vera tengdur VSK flokki sem er útskattsflokkur"}},
      {"", "3040", {"tengdur VSK flokki sem er ekki til."}},
  };
  for (const Case& c : cases) {
    // The group code and the customer group are valid, so the two accounts are what can break a
    // rule.
    const BrokenRules broken = Check<_TTableInSalesLedgerCodes, InSalesLedgerCodesObject>([&](auto& o) {
      o.SalesLedgerCode->SetAsString("S001");
      o.CustomerLedgerCode->SetAsString("I");
      o.SalesAccountVSK->SetAsString(c.WithVat);
      o.SalesAccountNoVSK->SetAsString(c.WithoutVat);
    });
    // An accepted case must give no message at all. For the others the listed messages must be
    // present, and further ones are allowed.
    if (c.Messages.empty()) {
      EXPECT_EQ(broken.Messages, "") << c.WithVat << "/" << c.WithoutVat;
    }
    for (const std::string& m : c.Messages) EXPECT_TRUE(broken.Has(m)) << broken.Messages << " / " << m;
  }
  // Leaves the group's own code out and names an unknown customer group, to show that one run
  // reports both.
  const BrokenRules missing = Check<_TTableInSalesLedgerCodes, InSalesLedgerCodesObject>([](auto& o) {
    o.CustomerLedgerCode->SetAsString("X");
  });
  EXPECT_TRUE(missing.Has("Slá verður inn bókunarflokk."));
  EXPECT_TRUE(missing.Has("Innsleginn bókunarflokkur skuldunauta er ekki til."));
  EXPECT_EQ(missing.Marked, "SalesLedgerCode");  // every message on the first field that failed
}

TEST_F(PostingGroups, StockAccountsAreCheckedOnlyWithInventoryHandlingOne) {
  struct Case {
    int32_t Handling;
    const char* Consumption;
    const char* Message;
  };
  // 9999 does not exist, yet it passes with the setting at 0 and 2. With 1 it is reported, as is
  // 3999, which exists but is not a posting account.
  const Case cases[] = {
      {0, "9999", ""}, {2, "9999", ""},
      {1, "9999", "Innsleginn bókhaldslykill fyrir vörunotkun er ekki til."},
      {1, "3999", "Valinn bókhaldslykill fyrir vörunotkun verður\nað vera af tegundinni bókunarlykill."},
  };
  for (const Case& c : cases) {
    // The setting has to be in place before Check runs, since it decides whether the stock
    // accounts are looked at.
    db_->SetGeCtrlNumber(109, c.Handling);
    const BrokenRules broken = Check<_TTableInSalesLedgerCodes, InSalesLedgerCodesObject>([&](auto& o) {
      o.SalesLedgerCode->SetAsString("S001");
      o.CustomerLedgerCode->SetAsString("I");
      o.ConsumptionAccount->SetAsString(c.Consumption);
      // A valid account, so the consumption account is the one that can fail.
      o.InventoryAccount->SetAsString("3000");
    });
    if (std::string(c.Message).empty())
      EXPECT_EQ(broken.Messages, "") << c.Handling;
    else
      EXPECT_TRUE(broken.Has(c.Message)) << broken.Messages;
  }
}

TEST_F(PostingGroups, PurchaseAccountsAndTheirVatCodes) {
  struct Case {
    const char* WithVat;
    const char* WithoutVat;
    std::vector<std::string> Messages;
    size_t Count = 0;  // how many messages, when it matters
  };
  // The mirror of the sales cases with input codes: 4000 (24 percent) belongs with VAT, 4010 (0
  // percent) without. 4030 carries an output code and fails on both sides, while 4020, with no
  // code, is accepted without VAT.
  const Case cases[] = {
      {"4000", "4010", {}},
      {"4000", "4020", {}},
      // No VAT code on the with-VAT account: one message, the type and percent checks skipped.
      {"4020", "", {"að vera tengdur VSK flokki sem er innskattsflokkur."}, 1},
      {"4030", "", {"að vera tengdur VSK flokki sem er innskattsflokkur."}},
      {"4010", "", {"innskatts VSK flokki sem er með 0% VSK prósentu."}},
      {"", "4000", {"verður að\nvera tengdur innskatts VSK flokki sem er með 0% VSK prósentu."}},
      {"", "4030", {"án VSK verður\nað vera tengdur VSK flokki sem er innskattsflokkur."}},
  };
  for (const Case& c : cases) {
    const BrokenRules broken = Check<_TTableINPurchaseLedgerCodes, INPurchaseLedgerCodesObject>([&](auto& o) {
      o.PurchaseLedgerCode->SetAsString("I001");
      o.VendorLedgerCode->SetAsString("V");
      o.PurchaseAccountVSK->SetAsString(c.WithVat);
      o.PurchaseAccountNoVSK->SetAsString(c.WithoutVat);
    });
    if (c.Messages.empty()) {
      EXPECT_EQ(broken.Messages, "") << c.WithVat << "/" << c.WithoutVat;
    }
    for (const std::string& m : c.Messages) EXPECT_TRUE(broken.Has(m)) << broken.Messages << " / " << m;
    if (c.Count == 1) {
      // Looks for a second " - " after the first, taking one to stand for each message. A text
      // with none would pass too, as npos + 1 wraps to 0, but the check for the expected message
      // above has already ruled out an empty result.
      EXPECT_EQ(broken.Messages.find(" - ", broken.Messages.find(" - ") + 1), std::string::npos);
    }
  }
}

// The posting group a purchase or job-accounting group pairs with must exist in its own register.
TEST_F(PostingGroups, PairedPostingGroupsMustExist) {
  struct Case {
    const char* Code;
    const char* Message;  // empty: accepted
  };
  // The three outcomes for a paired code: found, unknown and left out. An unknown code and an
  // empty one have different messages.
  const Case vendorCases[] = {
      {"V", ""}, {"X", "Innsleginn bókunarflokkur lánardrottna er ekki til."},
      {"", "Slá verður inn bókunarflokk lánardrottna."}};
  for (const Case& c : vendorCases) {
    // The purchase accounts stay empty, which is accepted, so the vendor group alone decides the
    // result.
    const BrokenRules broken = Check<_TTableINPurchaseLedgerCodes, INPurchaseLedgerCodesObject>([&](auto& o) {
      o.PurchaseLedgerCode->SetAsString("I001");
      o.VendorLedgerCode->SetAsString(c.Code);
    });
    if (std::string(c.Message).empty()) {
      EXPECT_EQ(broken.Messages, "") << c.Code;
    } else {
      EXPECT_TRUE(broken.Has(c.Message)) << broken.Messages;
      // The mark must fall on the paired field, not on the group's own code, which is valid here.
      EXPECT_EQ(broken.Marked, "VendorLedgerCode");
    }
  }
  const Case jobCases[] = {
      {"P", ""}, {"X", "Innsleginn bókunarflokkur verka er ekki til."}, {"", "Slá verður inn bókunarflokk verka."}};
  for (const Case& c : jobCases) {
    // The account pairs stay empty, which counts as not filled at all and breaks no rule.
    const BrokenRules broken = Check<_TTableInJobAccountingLedgerCodes, InJobLedgerCodesObject>([&](auto& o) {
      o.JobAccountingLedgerCode->SetAsString("J1");
      o.JobLedgerCode->SetAsString(c.Code);
    });
    if (std::string(c.Message).empty()) {
      EXPECT_EQ(broken.Messages, "") << c.Code;
    } else {
      EXPECT_TRUE(broken.Has(c.Message)) << broken.Messages;
      EXPECT_EQ(broken.Marked, "JobLedgerCode");
    }
  }
}

TEST_F(PostingGroups, JobAccountingPairsAreFilledWholeOrNotAtAll) {
  struct Case {
    const char* Expected;
    const char* WorkInProgress;
    const char* Debit;
    const char* Credit;
    const char* Message;
  };
  // The first case fills one pair and leaves the other empty, which is allowed. The next two fill
  // half of a pair. In the last two the pair is whole, so the account itself is at fault: 3000 has
  // a 24 percent code and 9999 does not exist.
  const Case cases[] = {
      {"", "", "3020", "3010", ""},
      {"", "", "3020", "", "Verður að fylla út bæði eða hvorugt: Debet og kredit bókun kostnaðarverðs."},
      {"3020", "", "", "", "Verður að fylla út bæði eða hvorugt: Væntar sölutekjur og Verk í vinnslu."},
      {"3000", "3020", "", "", "verður annað hvort\nað vera tengdur VSK flokki sem er útskattsflokkur"},
      {"9999", "3020", "", "", "Innsleginn bókhaldslykill fyrir \"9999\" er ekki til."},
  };
  for (const Case& c : cases) {
    // Both codes are valid throughout, so the four accounts decide the outcome.
    const BrokenRules broken = Check<_TTableInJobAccountingLedgerCodes, InJobLedgerCodesObject>([&](auto& o) {
      o.JobAccountingLedgerCode->SetAsString("J1");
      o.JobLedgerCode->SetAsString("P");
      o.ExpectedSalesAccount->SetAsString(c.Expected);
      o.WorkInProgressAccount->SetAsString(c.WorkInProgress);
      o.CostPriceDebitAccount->SetAsString(c.Debit);
      o.CostPriceCreditAccount->SetAsString(c.Credit);
    });
    if (std::string(c.Message).empty())
      EXPECT_EQ(broken.Messages, "");
    else
      EXPECT_TRUE(broken.Has(c.Message)) << broken.Messages;
  }
}

}  // namespace
}  // namespace zv::testing

// Departments and projects: their fields by setting and country, their rules, the department
// delete guard and the department VAT flag.
#include "tables/ge/dimensions.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/locale_manager.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_bank_account.h"
#include "tables/system/public_lists.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Checks the department and project tables through real posts: which fields show, which rows are
// refused and with what message, when a department may be deleted, and how its VAT flag is read.
// Tests post rows through AddDepartment or PostRow and compare the returned text, where an empty
// string means the row was accepted; Write stores the supporting rows. The country is a global
// that the field test changes, so the fixture saves it at construction and puts it back
// afterwards.
class Dimensions : public GeTableTest {
protected:
  // The industry codes are a list of the country's folder.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // Runs even after a failed assertion. The field test ends with the country at "DK", which later
  // tests in the same process would otherwise inherit.
  void TearDown() override {
    _SystemCountry = country_;
    GeTableTest::TearDown();
  }
  std::string AddDepartment(const char* number, const char* name, bool skipVat = false) {
    return PostRow<_TTableGEDim1>(*db_, [&](GEDim1Object& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString(name);
      o.SkipVAT->SetAsBoolean(skipVat);
    });
  }
  // Posts directly and returns no message, so it suits rows that set the scene rather than rows
  // whose refusal is under test.
  template <class T, class Fill>
  void Write(Fill fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t.Obj());
    t.Post();
  }
  std::string country_ = _SystemCountry;
};

TEST_F(Dimensions, DepartmentFieldsShowBySettingAndCountry) {
  struct Case {
    const char* What;
    const char* Country;
    int32_t Municipal, Building;
    std::vector<const char*> Shown, Hidden;
  };
  // A field in neither list is simply not checked: the Denmark case, for one, says nothing about
  // SkipVAT.
  const Case cases[] = {
      {"Iceland, plain", "IS", 0, 0, {"SkipIncomeVAT", "VSKNumber", "SkipVAT"},
       {"GLSveitCOFOGCode", "DimType", "IsInBuildBuisness"}},
      {"municipal, building", "IS", 1, 1, {"GLSveitCOFOGCode", "IsInBuildBuisness"}, {"DimType"}},
      {"Denmark", "DK", 0, 2, {"Number"}, {"SkipIncomeVAT", "VSKNumber", "IsInBuildBuisness"}},
  };
  for (const Case& c : cases) {
    _SystemCountry = c.Country;
    db_->SetGeCtrlNumber(16400, c.Municipal);
    db_->SetGeCtrlNumber(16660, c.Building);
    // Opened inside the loop, after the country and both settings are in place, so no case sees a
    // table opened under the previous one.
    _TTableGEDim1 t(db_.get());
    t.Open();
    for (const char* f : c.Shown) EXPECT_TRUE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
    for (const char* f : c.Hidden) EXPECT_FALSE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
    EXPECT_EQ(t.Obj().GLSveitCOFOGCode->SubViewid, c.Municipal == 1 ? 38 : 0) << c.What;
  }
  // The last case's state still holds here: the projects are opened with country "DK", 16400 at 0
  // and 16660 at 2.
  _TTableGEDim2 projects(db_.get());
  projects.Open();
  for (const char* f : {"GLCompanyAccount", "CompanyID", "GLKIAccount"})
    EXPECT_FALSE(projects.FieldByNameZv(f)->VisibleSystemState()) << f;
  EXPECT_TRUE(projects.FieldByNameZv("BankAccount")->VisibleSystemState());
}

TEST_F(Dimensions, DepartmentsNeedNumberNameAndAKnownUser) {
  EXPECT_EQ(AddDepartment("01", "Skrifstofa"), "");
  // Blanks alone count as no number, and below as no name.
  EXPECT_TRUE(Contains(AddDepartment("  ", "Lager"), "Slá verður inn númer deildar."));
  EXPECT_TRUE(Contains(AddDepartment("02", " "), "Slá verður inn heiti deildar"));
  // Number and name are valid here and in the rows below, so only the unknown reference can cause
  // the refusal.
  const std::string user = PostRow<_TTableGEDim1>(*db_, [](GEDim1Object& o) {
    o.Number->SetAsString("03");
    o.Name->SetAsString("Sala");
    o.SiUser->SetAsString("enginn");
  });
  EXPECT_TRUE(Contains(user, "Notandinn enginn er ekki til")) << user;
  const std::string approver = PostRow<_TTableGEDim1>(*db_, [](GEDim1Object& o) {
    o.Number->SetAsString("04");
    o.Name->SetAsString("Innkaup");
    o.DimApproverer->SetAsString("999");
  });
  EXPECT_TRUE(Contains(approver, "Samþykkjandinn 999 er ekki til")) << approver;
  {
    _TTableIsat95 t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Code->SetAsString("01.1");
    t.Obj().Description->SetAsString("Ræktun nytjajurta");
    t.Post();
  }
  // Only "01.1" was stored above, so "05" is accepted and "06", with "99.9", is refused.
  auto industry = [&](const char* number, const char* code) {
    return PostRow<_TTableGEDim1>(*db_, [&](GEDim1Object& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString("Rækt");
      o.ISAT95->SetAsString(code);
    });
  };
  EXPECT_EQ(industry("05", "01.1"), "");
  const std::string unknown = industry("06", "99.9");
  EXPECT_TRUE(Contains(unknown, "Atvinnugreinin 99.9 er ekki til")) << unknown;
}

TEST_F(Dimensions, ADepartmentWithBalancesStaysOnlyWhileTiedToAccounts) {
  ASSERT_EQ(AddDepartment("01", "Skrifstofa"), "");
  ASSERT_EQ(AddDepartment("02", "Lager"), "");
  Write<_TTableGLAccBalance>([](GLAccBalanceObject& o) {
    o.AccountNumber->SetAsString("1000");
    o.AccountPeriod->SetAsString("2025");
    o.RecordType->SetAsInteger(1);
    o.Dim->SetAsString("01");
    o.Debet03->SetAsFloat(500);
  });
  // Looks the department up by number in a newly opened table, and clears the text so that an
  // earlier refusal can't pass for this one.
  auto canDelete = [&](const char* number, std::string& error) {
    _TTableGEDim1 t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    EXPECT_TRUE(t.Findkey({Variant(number)}));
    error.clear();
    return t.CanDelete(error);
  };
  std::string error;
  EXPECT_TRUE(canDelete("01", error)) << "no ties to accounts: balances are only a breakdown";
  // The tie names department 02 but account 1000, which holds 01's balance of 500. From here 01 is
  // refused, while 02, tied and without a balance, may still go.
  Write<_TTableGLDimAccount>([](GLDimAccountObject& o) {
    o.Dim->SetAsString("02");
    o.AccountNumber->SetAsString("1000");
  });
  EXPECT_FALSE(canDelete("01", error));
  EXPECT_EQ(error, "Deild á sér hreyfingar og því má ekki fella hana!");
  EXPECT_TRUE(canDelete("02", error)) << error;
  // Deleted without asking (a screen that asked before the tie came): the department stays.
  _TTableGEDim1 t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  // Delete acts on the current row, so the test stops here if 01 isn't found.
  ASSERT_TRUE(t.Findkey({Variant("01")}));
  EXPECT_THROW(t.Delete(), Exception);
  EXPECT_TRUE(t.Findkey({Variant("01")}));
}

TEST_F(Dimensions, AProjectsBankAccountIsTheRecordIdOfOne) {
  Write<_TTableGLBankAccount>([](GLBankAccountObject& o) { o.BankAccount->SetAsString("0101-26-1234"); });
  _TTableGLBankAccount banks(db_.get());
  banks.Open();
  banks.First();
  // Projects store the account's record id as text, not its account number.
  const std::string id = std::to_string(banks.Obj().RecordId->AsInteger());
  auto project = [&](const char* number, const std::string& bank) {
    return PostRow<_TTableGEDim2>(*db_, [&](GeDim2Object& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString("Verk");
      o.BankAccount->SetAsString(bank);
    });
  };
  EXPECT_EQ(project("P1", id), "");
  EXPECT_EQ(project("P2", ""), "");
  // The whole text must be an id: if the id is 1, "1A" is refused rather than read as 1.
  EXPECT_TRUE(Contains(project("P3", id + "A"), "Bankareikningurinn " + id + "A er ekki til"));
  EXPECT_TRUE(Contains(project("P4", "999"), "Bankareikningurinn 999 er ekki til"));
  EXPECT_TRUE(Contains(project(" ", id), "Slá verður inn númer verkefnis."));
  EXPECT_TRUE(Contains(PostRow<_TTableGEDim2>(*db_, [](GeDim2Object& o) { o.Number->SetAsString("P5"); }),
                       "Slá verður inn heiti verkefnis"));
}

TEST_F(Dimensions, TheDepartmentVatFlag) {
  ASSERT_EQ(AddDepartment("01", "Undanþegin", true), "");
  ASSERT_EQ(AddDepartment("02", "Venjuleg", false), "");
  EXPECT_TRUE(SkipTaxInDim(*db_, "01"));
  EXPECT_FALSE(SkipTaxInDim(*db_, "02"));
  // An unknown or empty department number reads as not exempt instead of raising an error.
  EXPECT_FALSE(SkipTaxInDim(*db_, "99"));
  EXPECT_FALSE(SkipTaxInDim(*db_, ""));
}

}  // namespace
}  // namespace zv::testing

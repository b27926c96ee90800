// The person view: its columns and captions, how it is switched on, and what it shows of the
// registers a row links to.
#include "tables/ge/crm_person.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ge/calendar_types.h"
#include "tables/ge/ge_person.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

constexpr const char* kId = "0103852379";  // born 1 March 1985

// Dated texts of the member kind host the main view ("_"); a second view with its own prefixes
// stands beside it, without the membership columns.
class CRMPersonView : public GeTableTest {
protected:
  // The national register is a list of the country's folder.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    GeTableTest::SetUp();
    host_ = std::make_unique<_TTableGeDateTexts>(db_.get());
    host_->SetAType(1);
    payer_ = std::make_unique<TCRMPerson>(*host_);
    payer_->DoMemberExtra = false;
    payer_->DoCreateCalcFields("Payer", "Greiðandi");
    host_->Open();
    payer_->DoCreateFields();
  }
  void TearDown() override {
    payer_.reset();
    host_.reset();
    GeTableTest::TearDown();
  }
  std::unique_ptr<_TTableGeDateTexts> host_;
  std::unique_ptr<TCRMPerson> payer_;
};

TEST_F(CRMPersonView, TwoViewsHaveTheirOwnColumnsAndCaptions) {
  int main = 0, payer = 0;
  for (TzvField* f : host_->LookupList()) {
    const std::string name = f->FieldName();
    if (name.rfind("Payer", 0) == 0) ++payer;
    else if (name.rfind("_", 0) == 0) ++main;
  }
  EXPECT_EQ(main, 45);
  EXPECT_EQ(payer, 40);
  EXPECT_EQ(host_->FieldByNameZv("PayerName")->DisplayLabel(), "Greiðandi/Nafn");
  EXPECT_EQ(host_->FieldByNameZv("PayerCRMLinkType_")->DisplayLabel(), "Greiðandi");
  EXPECT_EQ(host_->FieldByNameZv("_Name")->DisplayLabel(), "Nafn");
  EXPECT_EQ(host_->FieldByNameZv("_MembershipNumberLooup")->DisplayLabel(), "Félaganúmer");
  EXPECT_EQ(host_->FieldByNameZv("PayerMemberStart"), nullptr);
}

TEST_F(CRMPersonView, AColumnWithTheHandlerSwitchesTheWholeViewOn) {
  payer_->SetActive(false);
  host_->FieldByNameZv("PayerAAge")->SetActive(true);
  host_->FieldByNameZv("PayerUrl_")->SetActive(true);
  EXPECT_FALSE(payer_->Active());
  host_->FieldByNameZv("PayerName")->SetActive(true);
  EXPECT_TRUE(payer_->Active());
  EXPECT_TRUE(payer_->Field(TCRMPerson::kPhone)->Active());
  // A dated-text host is no customer table: its attribute column stays off.
  EXPECT_FALSE(payer_->Field(TCRMPerson::kAttributes)->Active());
  payer_->HideAll();
  EXPECT_FALSE(payer_->Active());
  EXPECT_FALSE(payer_->Field(TCRMPerson::kName)->VisibleSystemState());
}

TEST_F(CRMPersonView, ARowShowsTheRegisterItLinksTo) {
  {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString("42");
    c.Obj().Name->SetAsString("Jóna");
    c.Obj().SSNumber->SetAsString(kId);
    c.Obj().BankAccountIdNumber->SetAsString(kId);
    c.Obj().Blocked->SetAsBoolean(true);
    c.Post();
    _TTableCRProspect p(db_.get());
    p.Open();
    p.Insert();
    p.Obj().IdNumber->SetAsString("555");
    p.Obj().FullName->SetAsString("Mögulegur");
    p.Obj().HomePhone->SetAsString("5551234");
    p.Post();
  }
  payer_->SetActive(true);
  struct Case {
    int32_t Kind;
    const char* Number;
    const char* Name;
    int32_t Gender;
    int32_t TableId;
  } cases[] = {
      {1, "42", "Jóna", 0, 8448},                     // the customer file
      {0, "555", "Mögulegur", 3, 11264},              // a prospect
      {0, "555", "Mögulegur", 3, 11264},              // the register stands on it already
      {1, "4242", "Finnst ekki í þjóðskrá", 3, 8448},  // neither customer nor in the register
      {6, "42", "", 3, 10324},                         // all persons: no register of its own
      {7, "42", "Jóna", 0, 10832},                    // a beneficiary is read from the customers
      {11, "42", "Jóna", 0, 10569},                   // members are kept in the customer file
  };
  for (const Case& c : cases) {
    payer_->Field(TCRMPerson::kName)->SetAsString("");
    payer_->DoOnLookupfields(c.Kind, c.Number, "");
    EXPECT_EQ(payer_->Field(TCRMPerson::kName)->AsString(), c.Name) << c.Kind << " " << c.Number;
    EXPECT_EQ(payer_->Field(TCRMPerson::kGender)->AsInteger(), c.Gender) << c.Kind;
    EXPECT_EQ(payer_->TableID(), c.TableId) << c.Kind;
  }
  payer_->DoOnLookupfields(1, "42", "");
  EXPECT_TRUE(payer_->Field(TCRMPerson::kIsBlocked)->AsBoolean());
  EXPECT_FALSE(payer_->Field(TCRMPerson::kIsactive)->AsBoolean());
  EXPECT_EQ(payer_->Field(TCRMPerson::kBankAccIdNumber)->AsString(), "") << "the owner is the person";
  EXPECT_EQ(payer_->Field(TCRMPerson::kBirthDayYear)->AsInteger(), 1985);
  EXPECT_EQ(payer_->Field(TCRMPerson::kBirthDay)->AsString(), "1. mars");
  payer_->DoOnLookupfields(0, "555", "");
  EXPECT_EQ(payer_->Field(TCRMPerson::kPhone)->AsString(), "5551234");
  // An identity number that passes its check but names 31 February gives no birthday, age 0.
  {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.SetIndexNumber(1);
    ASSERT_TRUE(c.Findkey({Variant("42")}));
    c.Edit();
    c.Obj().SSNumber->SetAsString("3102851029");
    c.Post();
  }
  payer_->Field(TCRMPerson::kBirthDay)->SetAsString("");
  payer_->Field(TCRMPerson::kBirthDayYear)->SetAsInteger(0);
  payer_->Field(TCRMPerson::kAAge)->SetAsInteger(7);
  payer_->ForceRefresh = true;
  payer_->DoOnLookupfields(1, "42", "");
  EXPECT_EQ(payer_->Field(TCRMPerson::kBirthDay)->AsString(), "");
  EXPECT_EQ(payer_->Field(TCRMPerson::kBirthDayYear)->AsInteger(), 0);
  EXPECT_EQ(payer_->Field(TCRMPerson::kAAge)->AsInteger(), 0);
  payer_->DoOnLookupfields(0, "555", "");
  // A blank number or an inactive view change the gender alone.
  payer_->Field(TCRMPerson::kGender)->SetAsInteger(1);
  payer_->DoOnLookupfields(1, "  ", "");
  EXPECT_EQ(payer_->Field(TCRMPerson::kGender)->AsInteger(), 3);
  EXPECT_EQ(payer_->Field(TCRMPerson::kName)->AsString(), "Mögulegur");
}

}  // namespace
}  // namespace zv::testing

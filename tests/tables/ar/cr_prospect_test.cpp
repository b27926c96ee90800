// CRM prospects: the record as other registers read it, new prospects' defaults, the number
// shared with customers, and the person row every posted prospect writes.
#include "tables/ar/cr_prospect.h"

#include <gtest/gtest.h>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/ge_person.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

constexpr const char* kId = "0103852379";  // a legal identity number

class CRProspects : public CompanyTest {
protected:
  void AddProspect(const std::string& number, const std::string& name) {
    _TTableCRProspect t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().IdNumber->SetAsString(number);
    t.Obj().FullName->SetAsString(name);
    t.Obj().HomePhone->SetAsString("5551234");
    t.Post();
  }
  void AddCustomer(const std::string& number) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString("Viðskiptavinur");
    // As the prospect conversion does: the customer may take a prospect's number.
    t.SetCheckIfProspectExists(false);
    t.Post();
  }
};

TEST_F(CRProspects, TheRecordLiesWhereOtherRegistersReadIt) {
  ExpectFieldsAt(kCRProspectLayout, {{"IdNumber", 102, 13}, {"FullName", 225, 51},
                                     {"Email", 735, 101}, {"CreditCardNumber", 1066, 17},
                                     {"BankAccountNumber", 1166, 35}, {"CountyCode", 1318, 5},
                                     {"ARating", 1398, 7}});
  EXPECT_EQ(LayoutRecordLength(kCRProspectLayout), 1524);
  EXPECT_EQ(kCRProspectLayout.Keys.size(), 34u);
}

TEST_F(CRProspects, ANewProspectHasNoGenderTheCountryAndEveryPermission) {
  _TTableCRProspect t(db_.get());
  t.Open();
  t.Insert();
  CRProspectObject& o = t.Obj();
  EXPECT_EQ(o.Gender->AsInteger(), 3);
  EXPECT_EQ(o.CountryCode->AsString(), "IS");
  for (TzvField* f : {o.AllowEmail, o.AllowBulkEmail, o.AllowPhoneCall, o.AllowMail, o.AllowVisit})
    EXPECT_TRUE(f->AsBoolean()) << f->FieldName();
  t.Cancel();
}

TEST_F(CRProspects, APostWritesThePersonRowAndACustomersNumberIsRefused) {
  AddProspect(kId, "Jón Jónsson");
  _TTableGePerson persons(db_.get());
  persons.Open();
  persons.SetIndexNumber(1);
  ASSERT_TRUE(persons.Findkey({Variant(0), Variant(kId)}));
  EXPECT_EQ(persons.Obj().FullName->AsString(), "Jón Jónsson");
  EXPECT_EQ(persons.Obj().Phone1->AsString(), "5551234");
  EXPECT_NE(persons.Obj().LinkRecordId->AsInteger(), 0);

  AddCustomer("4711");
  _TTableCRProspect t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().IdNumber->SetAsString("4711");
  try {
    t.Post();
    FAIL() << "a customer's number was taken";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::CustProspRecordExists);
    EXPECT_NE(std::string(e.what()).find("Customer exists \"4711\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(t.State(), dsInsert);
  t.Cancel();
  EXPECT_FALSE(persons.Findkey({Variant(0), Variant("4711")}));

  // An edit that keeps its number posts even though a customer has that number since.
  AddCustomer(kId);
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant(kId)}));
  t.Edit();
  t.Obj().FullName->SetAsString("Jón J. Jónsson");
  t.Post();
  ASSERT_TRUE(persons.Findkey({Variant(0), Variant(kId)}));
  EXPECT_EQ(persons.Obj().FullName->AsString(), "Jón J. Jónsson");
}

}  // namespace
}  // namespace zv::testing

// The general tables on the demo installation, the way a new user meets them: the customer's
// address edited through the persons register reaches its prospect twin and the customer file,
// deleting the person takes its twin, customer and links along, the next period fits and posts,
// and each demo group type shows its labels and refuses a duplicate.
#include <gtest/gtest.h>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/person_link.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/ar/periods_taxes_and_persons.h"

namespace zv {
namespace {

// The fixture runs the general tables on the full demo with country code IS. Customers() hands a
// test a persons table already standing on the demo person, ready to edit or delete, while
// PersonAddress() and CustomerExists() open their own tables, so they check what was stored and
// not the edited object's own fields.
class DemoGeneral : public test::InstallationTest {
protected:
  DemoGeneral() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // The person type and the customer link table are set before Open(), and the persons table takes
  // ownership of the link table. A missing row is reported with EXPECT_TRUE, since an ASSERT
  // cannot be used in a function that returns a value; the caller still gets the table then, but
  // not on the demo person.
  std::unique_ptr<_TTableGePerson> Customers() {
    auto t = std::make_unique<_TTableGePerson>(db_.get());
    t->SetPersonType(kPersonCustomer);
    t->SetLinkTable(std::make_unique<_TTableARCustomer>());
    t->Open();
    t->SetIndexNumber(1);
    EXPECT_TRUE(t->Findkey({Variant(kPersonCustomer), Variant(kDemoPersonNumber)}));
    return t;
  }
  // Index 1 is keyed by person type and number, so one number can stand once as customer and once
  // as prospect. "-" means no such row, which keeps a deleted person apart from one with an empty
  // address.
  std::string PersonAddress(int32_t type) {
    _TTableGePerson t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    return t.Findkey({Variant(type), Variant(kDemoPersonNumber)}) ? t.Obj().Address1->AsString() : "-";
  }
  bool CustomerExists() {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.SetIndexNumber(1);
    return c.Findkey({Variant(kDemoPersonNumber)});
  }
};

TEST_F(DemoGeneral, TheCustomersAddressReachesItsProspectTwinAndTheCustomerFile) {
  EXPECT_EQ(PersonAddress(kPersonProspect), "Laugavegur 10");
  EXPECT_EQ(PersonAddress(kPersonCustomer), "Laugavegur 10");
  ASSERT_TRUE(CustomerExists());
  auto customers = Customers();
  customers->Edit();
  customers->Obj().Address1->SetAsString("Skólavörðustígur 5");
  customers->Post();
  EXPECT_EQ(PersonAddress(kPersonProspect), "Skólavörðustígur 5");
  _TTableARCustomer c(db_.get());
  c.Open();
  c.SetIndexNumber(1);
  ASSERT_TRUE(c.Findkey({Variant(kDemoPersonNumber)}));
  EXPECT_EQ(c.Obj().Address1->AsString(), "Skólavörðustígur 5");
  // The edit touched only the address, so the name must come through the update unchanged.
  EXPECT_EQ(c.Obj().Name->AsString(), "Guðrún Jónsdóttir");
}

TEST_F(DemoGeneral, TheProspectAndTheSubscriberStandWhereAUserLooksForThem) {
  _TTableCRProspect prospects(db_.get());
  prospects.Open();
  prospects.SetIndexNumber(1);
  ASSERT_TRUE(prospects.Findkey({Variant(kDemoProspectNumber)}));
  EXPECT_EQ(prospects.Obj().FullName->AsString(), "Hótel Geysir ehf.");
  {
    _TTableGePerson persons(db_.get());
    persons.Open();
    persons.SetIndexNumber(1);
    ASSERT_TRUE(persons.Findkey({Variant(kPersonProspect), Variant(kDemoProspectNumber)}));
    EXPECT_EQ(persons.Obj().Phone2->AsString(), "4806800");
  }
  // The subscribers of the demo paper, filtered on its code, show their subscription.
  _TTableGePerson subscribers(db_.get());
  subscribers.SetPersonType(kPersonSubscriber);
  subscribers.Open();
  subscribers.SetIndexNumber(1);
  // The range gives only the first key field, the type, so it spans subscribers of every number;
  // the filter below narrows them to the demo subscription.
  subscribers.SetRange({Variant(kPersonSubscriber)}, {Variant(kPersonSubscriber)});
  subscribers.ActivateFilterLinkOnExtraNumber(kDemoSubscription);
  subscribers.SetFiltered(true);
  int shown = 0;
  for (subscribers.First(); !subscribers.Eof(); subscribers.Next()) {
    // Counted because the checks in the loop would pass unseen if the filter let no row through.
    ++shown;
    EXPECT_EQ(subscribers.Obj().FullName->AsString(), "Sumarbústaður Guðrúnar");
    EXPECT_EQ(subscribers.GEPLink(plQuantity)->AsFloat(), 2);
    EXPECT_EQ(subscribers.GEPLink(plContactInfo)->AsString(), "Guðrún Jónsdóttir");
  }
  EXPECT_EQ(shown, 1);
  // A new issue count written on the row reaches the link.
  subscribers.First();
  // The loop ended at Eof, so First() has to bring the row back before it can be edited.
  subscribers.Edit();
  subscribers.GEPLink(plQuantity)->SetAsFloat(4);
  subscribers.Post();
  _TTableGePersonLink links(db_.get());
  links.Open();
  // Index 12 finds the link by subscription, person type and person number. A separate table reads
  // it, so the 4 must have been stored by the person's Post().
  links.SetIndexNumber(12);
  ASSERT_TRUE(links.Findkey({Variant(kDemoSubscription), Variant(kPersonSubscriber),
                             Variant(subscribers.Obj().Number->AsString())}));
  EXPECT_EQ(links.Obj().Quantity->AsFloat(), 4);
}

TEST_F(DemoGeneral, DeletingThePersonTakesItsTwinCustomerAndLinks) {
  auto customers = Customers();
  std::string error;
  ASSERT_TRUE(customers->CanDelete(error)) << error;
  customers->Delete();
  EXPECT_EQ(PersonAddress(kPersonProspect), "-");
  EXPECT_EQ(PersonAddress(kPersonCustomer), "-");
  EXPECT_FALSE(CustomerExists());
  _TTableGePersonLink links(db_.get());
  links.Open();
  // Every link is scanned, as the person's number may stand at either end.
  for (links.First(); !links.Eof(); links.Next()) {
    EXPECT_NE(_BOff(links.Obj().FromNumber->AsString()), kDemoPersonNumber);
    EXPECT_NE(_BOff(links.Obj().ToNumber->AsString()), kDemoPersonNumber);
  }
}

TEST_F(DemoGeneral, TheNextPeriodAfterThisYearFitsAndPosts) {
  const int year = DateYear(MachineDate());
  _TTableGeAccountPeriod t(db_.get());
  t.Open();
  t.Insert();
  // Insert() alone proposes the period: in 2026 it would be "2027", starting on 1 January 2027.
  EXPECT_EQ(t.Obj().PeriodId->AsString(), std::to_string(year + 1));
  EXPECT_EQ(t.Obj().FromDate->AsDate(), PackDate(year + 1, 1, 1));
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Post();
  t.SetIndexNumber(1);
  EXPECT_TRUE(t.Findkey({Variant(std::to_string(year + 1))}));
}

TEST_F(DemoGeneral, EachDemoGroupTypeShowsItsLabelsAndRefusesADuplicate) {
  // An empty Label means the label is not checked for that type, as with HEILD.
  const struct {
    int32_t Type;
    const char* Code;
    const char* Name;
    const char* Label;
  } cases[] = {{2, "HEILD", "Skuldun.flokkar", ""}, {28, "SKIL", "Ástæðukóðar", "Kóði"},
               {19, "MAKI", "Tengsl", "Tengsl"}};
  for (const auto& c : cases) {
    _TTableGeGroups t(db_.get());
    t.Open();
    t.SetGroupType(c.Type);
    EXPECT_EQ(t.DisplayName(), c.Name);
    if (*c.Label) {
      EXPECT_EQ(t.Obj().Group->DisplayLabel(), c.Label);
    }
    // The code must already exist, or the insert below would be no duplicate.
    EXPECT_TRUE(GeGroupsExists(*db_, c.Type, c.Code));
    t.Insert();
    t.Obj().Group->SetAsString(c.Code);
    try {
      t.Validate(nullptr);
      // Reached only when Validate() did not throw. The failure is not fatal, so the row is still
      // cancelled and the remaining types are tried.
      ADD_FAILURE() << c.Code << " accepted twice";
    } catch (const EzvDatabaseError& e) {
      EXPECT_NE(e.Message.find("Þegar er til færsla með þessu gildi!"), std::string::npos);
    }
    t.Cancel();
  }
}

}  // namespace
}  // namespace zv

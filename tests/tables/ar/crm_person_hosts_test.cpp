// The tables that carry person columns: each shows the party its row names, and the view's rules
// for attribute and membership columns follow the host.
#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_attributes.h"
#include "tables/ar/cr_samples.h"
#include "tables/ge/communication_log.h"
#include "tables/ge/crm_person.h"
#include "tests/tables/ar/crm_fixture.h"

namespace zv::testing {
namespace {

class CRMPersonHosts : public CrmTest {
protected:
  void SetUp() override {
    CrmTest::SetUp();
    _TTableARCustomer c(db_.get());
    c.Open();
    for (auto [number, name] : {std::pair{"42", "Jóna Jónsdóttir"}, {"43", "Vinnustaður ehf."}}) {
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString(name);
      c.Post();
    }
  }
};

TEST_F(CRMPersonHosts, EveryHostShowsTheNameOfItsRowsParty) {
  // The link's attribute exists: the communication's view reads the party's attribute texts.
  const int32_t head = Add<_TTableCRAttributeHead>({{"Attribute", "A"}});
  Add<_TTableCRAttributeLink>({{"CRMLinkType", "1"}, {"CRMNumber", "42"}, {"HeadId", std::to_string(head)}});
  Add<_TTableCRSampleLine>({{"SampleRecordId", "1"}, {"MemberType", "1"}, {"Member", "42"}});
  Add<_TTableGECommunication>({{"MemberType", "1"}, {"Member", "42"}});
  _TTableCRAttributeLink links(db_.get());
  _TTableCRSampleLine lines(db_.get());
  _TTableGECommunication log(db_.get());
  log.MemberType = 1;
  struct Host {
    TzvTable& Table;
    TCRMPerson& View;
  } hosts[] = {{links, links.CRMPerson()}, {lines, lines.CRMPerson()}, {log, log.CRMPerson()}};
  for (Host& h : hosts) {
    h.Table.Open();
    h.View.SetActive(true);
    h.Table.First();
    EXPECT_EQ(h.Table.FieldByNameZv("Name")->AsString(), "Jóna Jónsdóttir") << h.Table.TableID();
    EXPECT_EQ(h.View.TableID(), 8448) << h.Table.TableID();
  }
  // The link is one attribute itself: the view's attribute columns stay hidden on it.
  EXPECT_FALSE(links.CRMPerson().Field(TCRMPerson::kAttributes)->VisibleSystemState());
  EXPECT_TRUE(log.CRMPerson().Field(TCRMPerson::kAttributes)->VisibleSystemState());
}

TEST_F(CRMPersonHosts, ASampleLineShowsMembershipColumnsAndTheCustomerBesideTheParty) {
  Add<_TTableCRSampleLine>({{"SampleRecordId", "1"}, {"MemberType", "1"}, {"Member", "42"}, {"Customer", "43"}});
  _TTableCRSampleLine lines(db_.get());
  lines.Open();
  TCRMPerson& member = lines.CRMPerson();
  member.SetActive(true);
  EXPECT_TRUE(member.Field(TCRMPerson::kMemberStart)->Active());
  EXPECT_TRUE(member.Field(TCRMPerson::kMemberGroups)->Active());
  EXPECT_FALSE(member.Field(TCRMPerson::kAttributes)->Active()) << "attributes belong to customer screens";
  EXPECT_EQ(lines.FieldByNameZv("CustomerName")->DisplayLabel(), "Skuldun./Nafn");
  lines.First();
  EXPECT_EQ(lines.FieldByNameZv("Name")->AsString(), "Jóna Jónsdóttir");
  // The customer's own columns are filled only beside a workplace, the customer's key.
  EXPECT_EQ(lines.FieldByNameZv("CustomerName")->AsString(), "");
}

}  // namespace
}  // namespace zv::testing

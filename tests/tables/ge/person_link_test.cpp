// Person links: the person columns of either party, the relation groups' names and colours, and
// the member fee that follows the state of its subscriptions.
#include "tables/ge/person_link.h"

#include <gtest/gtest.h>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/ge_person.h"
#include "tables/or/or_member_tables.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Checks the columns a person link looks up from other tables, and the way posting a link carries
// over to its member fee. The lookup test stores persons and relation groups first, then posts one
// link per case and reads the looked-up columns after a refresh. The fee test flips links between
// active and inactive and reads the fee through a table object of its own.
class PersonLinks : public GeTableTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void AddPerson(int32_t type, const std::string& number, const std::string& name) {
    _TTableGePerson t(db_.get());
    t.SetPersonType(type);
    t.Open();
    t.Insert();
    // An empty number is left unset; the caller reads back the number the row was stored with.
    if (!number.empty()) t.Obj().Number->SetAsString(number);
    t.Obj().FullName->SetAsString(name);
    t.Post();
  }
  int32_t AddLink(_TTableGePersonLink& links, int32_t fee, bool inactive) {
    links.Insert();
    GePersonLinkObject& l = links.Obj();
    l.FromPersonType->SetAsInteger(1);
    l.FromNumber->SetAsString("100");
    l.ToPersonType->SetAsInteger(10);
    // Counting from the records present gives successive links different numbers.
    l.ToNumber->SetAsString(std::to_string(links.RecordCount() + 1));
    l.ORMemFeeRecordId->SetAsInteger(fee);
    l.Inactive->SetAsBoolean(inactive);
    links.Post();
    return l.RecordId->AsInteger();
  }
  bool FeeDisabled(int32_t fee) {
    _TTableORMemberFee f(db_.get());
    f.Open();
    f.SetIndexNumber(0);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that answers a bool.
    EXPECT_TRUE(f.Findkey({Variant(fee)}));
    return f.Obj().IsDisabled->AsBoolean();
  }
};

TEST_F(PersonLinks, ALinkShowsEitherPartyAndItsRelationGroups) {
  AddPerson(6, "11", "Frá-aðili");
  AddPerson(6, "22", "Til-aðili");
  for (auto [code, name, color] : {std::tuple{"MAKI", "Maki", 255}, std::tuple{"BARN", "Barn", 65280}}) {
    _TTableGeGroups g(db_.get());
    g.SetGroupType(19);
    g.Open();
    g.Insert();
    g.Obj().Group->SetAsString(code);
    g.Obj().Description->SetAsString(name);
    g.Obj().Color->SetAsInteger(color);
    g.Post();
  }
  // The person view reads the subscribers' register for type 10.
  AddPerson(10, "", "Áskrifandi");
  std::string subscriber;
  {
    _TTableGePerson t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // Only one person of type 10 was added, so the first row in this range is the subscriber.
    t.SetRange({Variant(10)}, {Variant(10)});
    t.First();
    subscriber = t.Obj().Number->AsString();
  }
  struct Case {
    bool UseCRMPerson;
    bool LookupFrom;
    int32_t ToType;
    std::string ToNumber;
    const char* Name;
  } cases[] = {{false, true, 6, "22", "Frá-aðili"}, {false, false, 6, "22", "Til-aðili"},
               {true, false, 10, subscriber, "Áskrifandi"}, {true, true, 10, subscriber, ""}};
  for (const Case& c : cases) {
    _TTableGePersonLink links(db_.get());
    // The choice of register and party is made before Open; the person view is activated only
    // after it.
    links.UseCRMPerson = c.UseCRMPerson;
    links.LookupFrom = c.LookupFrom;
    links.GePersonObjActive = true;
    links.Open();
    if (c.UseCRMPerson) links.CRMPerson().SetActive(true);
    links.Insert();
    GePersonLinkObject& l = links.Obj();
    l.FromPersonType->SetAsInteger(6);
    l.FromNumber->SetAsString("11");
    l.ToPersonType->SetAsInteger(c.ToType);
    l.ToNumber->SetAsString(c.ToNumber);
    // The two codes feed separate columns: this one gives RelationDesc and RelationColor ("Maki",
    // 255), RelationLinkType gives RelationToDesc and RelationToColor ("Barn", 65280). Different
    // codes expose a mix-up between them.
    l.ExtraLinkNumber->SetAsString("MAKI");
    l.RelationLinkType->SetAsString("BARN");
    l.RelationRecordId->SetAsInteger(99);
    links.Post();
    links.Refresh();
    links.First();
    // The view has no register of all persons (type 6): it shows no name for the from party.
    const char* nameField = c.UseCRMPerson ? "_Name" : "FullName_";
    EXPECT_EQ(links.FieldByNameZv(nameField)->AsString(), c.Name) << c.UseCRMPerson << c.LookupFrom;
    EXPECT_EQ(links.RelationDesc()->AsString(), "Maki");
    EXPECT_EQ(links.RelationToDesc()->AsString(), "Barn");
    EXPECT_EQ(links.RelationColor()->AsInteger(), 255);
    EXPECT_EQ(links.RelationToColor()->AsInteger(), 65280);
    // Removes the link so that First in the next case lands on that case's own row.
    links.Delete();
  }
}

TEST_F(PersonLinks, AMemberFeeIsDisabledExactlyWhenAllItsSubscriptionsAre) {
  int32_t fee = 0;
  {
    _TTableORMemberFee f(db_.get());
    f.Open();
    f.Insert();
    f.Obj().Member->SetAsString("100");
    f.Post();
    fee = f.Obj().RecordId->AsInteger();
  }
  _TTableGePersonLink links(db_.get());
  links.Open();
  const int32_t first = AddLink(links, fee, false);
  const int32_t second = AddLink(links, fee, false);
  // The calls below take the inactive flags of first and second through yes/no, yes/yes and
  // no/yes; only yes/yes disables the fee. A failed ASSERT leaves the lambda, not the test.
  auto setInactive = [&](int32_t id, bool inactive) {
    links.SetIndexNumber(0);
    ASSERT_TRUE(links.Findkey({Variant(id)}));
    links.Edit();
    links.Obj().Inactive->SetAsBoolean(inactive);
    links.Post();
  };
  setInactive(first, true);
  EXPECT_FALSE(FeeDisabled(fee)) << "one subscription is still active";
  setInactive(second, true);
  EXPECT_TRUE(FeeDisabled(fee));
  setInactive(first, false);
  EXPECT_FALSE(FeeDisabled(fee));
  // Written from the fee itself, a subscription leaves the fee alone.
  links.SetUpdatingFromORMemberFee(true);
  // The second link is still inactive, so this post makes both inactive and would disable the fee
  // as before. That it stays enabled shows the flag at work.
  setInactive(first, true);
  EXPECT_FALSE(FeeDisabled(fee));
}

}  // namespace
}  // namespace zv::testing

// The person columns of the registers read directly (supporters, workplaces, work organisations,
// event participants, customer contacts), of members (their groups and current workplace) and
// the member register's workplace columns, and the customers a view may create when its host
// asks it to.
#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_samples.h"
#include "tables/do/do_supporters.h"
#include "tables/em/em_participants.h"
#include "tables/ge/crm_person.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_tables.h"
#include "tables/or/or_work_organisation.h"
#include "tables/or/member_workplace.h"
#include "tables/ormember/or_member.h"
#include "tables/system/public_lists.h"
#include "tests/tables/ar/crm_fixture.h"

namespace zv::testing {
namespace {

// Each test stores its rows through short-lived tables on the shared db_, then reads them back
// through a live view. Most tests use a sample line's person view: DoOnLookupfields takes a kind,
// a number and an owner, and the answer is read from the view's columns. The workplace test uses
// the member register instead, where moving to a member fills the V_ columns. Those columns are
// also kept in the database's cache, so a test that changes careers must clear that cache before
// it can see the change.
class CRMPersonRegisters : public CrmTest {
protected:
  void AddCustomer(const std::string& number, const std::string& name, int recType = 0, bool blocked = false) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString(name);
    c.Obj().RecType->SetAsInteger(recType);
    c.Obj().Blocked->SetAsBoolean(blocked);
    c.Post();
  }
  // Careers start on 1 January and end on 31 December, so 2001 and 2005 give 1.1.2001 to
  // 31.12.2005. Neither the member nor the company has to exist yet: the workplace test writes
  // careers before it adds their members, and one for a company it never adds.
  void AddCareer(const std::string& member, const std::string& company, const std::string& workplace,
                 int yearFrom, int yearTo, const std::string& description, bool hourly = false) {
    _TTableORMemCareer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Member->SetAsString(member);
    c.Obj().Company->SetAsString(company);
    c.Obj().Workplace->SetAsString(workplace);
    c.Obj().DateFrom->SetAsDateTime(EncodeDate(yearFrom, 1, 1));
    // A yearTo of 0 leaves DateTo unset, and that is how the tests make an open career.
    if (yearTo != 0) c.Obj().DateTo->SetAsDateTime(EncodeDate(yearTo, 12, 31));
    c.Obj().Description->SetAsString(description);
    c.Obj().HourlyJob->SetAsBoolean(hourly);
    c.Post();
  }
  // A sample line's person columns, switched on.
  struct View {
    _TTableCRSampleLine Lines;
    explicit View(TzvDatabase* db) : Lines(db) {
      Lines.Open();
      Lines.CRMPerson().SetActive(true);
    }
    // The person view is reached through Lines, so a reference taken from here must not outlive
    // this View.
    TCRMPerson& Person() { return Lines.CRMPerson(); }
    std::string Text(TCRMPerson::Column c) { return Person().Field(c)->AsString(); }
  };
};

// Hits and misses alternate on one view, so a value left by a hit would show in the miss after it.
// The name survives a miss, but Gender does not: it reads 3 after a miss even where the hit before
// it gave 1 or 2.
TEST_F(CRMPersonRegisters, DirectRegistersFillTheirColumnsAndMissesWriteNothing) {
  AddCustomer("700", "Eigandi ehf.");
  // The name column is put together from three fields, surname first: Dal, Eva and Rós show as
  // "Dal, Eva Rós".
  Add<_TTableDoSupporter>({{"IdNumber", "55"}, {"FirstName", "Eva"}, {"MiddleName", "Rós"}, {"SurName", "Dal"},
                           {"IsActive", "1"}, {"BankAccountIdNumber", "0103852379"}, {"Gender", "1"}});
  {
    _TTableDoSupporter s(db_.get());
    s.Open();
    s.SetIndexNumber(1);
    ASSERT_TRUE(s.Findkey({Variant("55")}));
    s.Edit();
    s.FieldByNameZv("BirthDate")->SetAsDateTime(EncodeDate(1985, 3, 1));
    s.Post();
  }
  // A workplace is found by customer and number together: 10 under owner 700 is a hit, the same 10
  // under 701 a miss. The contact below follows the same rule.
  Add<_TTableARWorkPlace>({{"Customer", "700"}, {"Number", "10"}, {"Name", "Verkstæði"}, {"PhoneLocal", "5551010"}});
  Add<_TTableORWorkOrganisation>({{"Number", "VF"}, {"Name", "Verkfræðingafélagið"}, {"Phone1", "5552020"}});
  // The participant's number is known only once the row is stored, so its case holds an empty
  // number and the loop puts this id in its place.
  const int32_t participant =
      Add<_TTableEMParticipants>({{"ParticipantName", "Gestur Gestsson"}, {"ParticipantEmail", "gestur@demo.is"}});
  Add<_TTableARContact>({{"Customer", "700"}, {"Number", "0103852379"}, {"Name", "Tengiliður"}, {"Fax", "5553030"}});
  View v(db_.get());
  struct Case {
    int32_t Kind;
    const char* Number;
    const char* Owner;
    const char* Name;       // "" : a miss, the columns keep what they held
    int32_t Gender;
    TCRMPerson::Column Extra;
    const char* ExtraValue;
    int32_t TableId;
  } cases[] = {
      {2, "55", "", "Dal, Eva Rós", 1, TCRMPerson::kBankAccIdNumber, "0103852379", IDTABLEDOSUPPORTERS},
      {2, "56", "", "", 3, TCRMPerson::kName, "áður", IDTABLEDOSUPPORTERS},
      {5, "10", "700", "Verkstæði", 2, TCRMPerson::kPhone2, "5551010", IDTABLEARWORKPLACE},
      {5, "10", "701", "", 3, TCRMPerson::kName, "áður", IDTABLEARWORKPLACE},
      {9, "VF", "", "Verkfræðingafélagið", 2, TCRMPerson::kPhone, "5552020", IDTABLEORWORKORGANISATION},
      {9, "XX", "", "", 3, TCRMPerson::kName, "áður", IDTABLEORWORKORGANISATION},
      {14, "", "", "Gestur Gestsson", 3, TCRMPerson::kEMail, "gestur@demo.is", IDTABLEORWORKORGANISATION},
      {14, "abc", "", "", 3, TCRMPerson::kName, "áður", IDTABLEORWORKORGANISATION},
      // No identity number of its own: the link number, a personal one, shows as its parts.
      {17, "0103852379", "700", "Tengiliður", 3, TCRMPerson::kSSNumber, "010385-2379", IDTABLEARCONTACTS},
      {17, "0103852379", "701", "", 3, TCRMPerson::kName, "áður", IDTABLEARCONTACTS},
  };
  // The order of the cases matters. The kind 14 rows expect the work organisations' table id
  // because the kind 9 rows run just before them; moved elsewhere, they would need another
  // TableId.
  for (const Case& c : cases) {
    // The marker is written anew before each lookup, so a miss that cleared the name or kept the
    // previous hit's name would both be noticed.
    v.Person().Field(TCRMPerson::kName)->SetAsString("áður");
    const std::string number = c.Kind == 14 && *c.Number == 0 ? std::to_string(participant) : c.Number;
    v.Person().DoOnLookupfields(c.Kind, number, c.Owner);
    const std::string where = std::to_string(c.Kind) + " " + number + " " + c.Owner;
    EXPECT_EQ(v.Text(TCRMPerson::kName), *c.Name ? c.Name : "áður") << where;
    EXPECT_EQ(v.Person().Field(TCRMPerson::kGender)->AsInteger(), c.Gender) << where;
    EXPECT_EQ(v.Text(c.Extra), c.ExtraValue) << where;
    // Participants keep the register reported before them.
    EXPECT_EQ(v.Person().TableID(), c.TableId) << where;
  }
  // A supporter keeps a birth date, no identity number: the year and day, no age.
  v.Person().Field(TCRMPerson::kAAge)->SetAsInteger(7);
  v.Person().DoOnLookupfields(2, "55", "");
  EXPECT_EQ(v.Person().Field(TCRMPerson::kBirthDayYear)->AsInteger(), 1985);
  EXPECT_EQ(v.Text(TCRMPerson::kBirthDay), "1. mars");
  // 7 is the age written before the lookup, so the supporter lookup neither computes nor clears
  // this column.
  EXPECT_EQ(v.Person().Field(TCRMPerson::kAAge)->AsInteger(), 7);
  EXPECT_TRUE(v.Person().Field(TCRMPerson::kIsactive)->AsBoolean());
}

// The member has a career closed in 2005 at place 11 and an open one at place 10, and the view
// must show 10.
TEST_F(CRMPersonRegisters, AMemberShowsItsGroupsAndItsCurrentWorkplace) {
  AddCustomer("300", "Félagi Fríða", 2);
  AddCustomer("400", "Vinnuveitandi hf.");
  Add<_TTableARWorkPlace>({{"Customer", "400"}, {"Number", "10"}, {"Name", "Verkstæði"}});
  Add<_TTableARWorkPlace>({{"Customer", "400"}, {"Number", "11"}, {"Name", "Lager"}});
  AddCareer("300", "400", "11", 2001, 2005, "Lagerstarf");
  AddCareer("300", "400", "10", 2006, 0, "Smíðar");
  const int32_t head = Add<_TTableORGrouphead>({{"GroupType", "11"}, {"Group", "FÉLAG"}, {"Description", "Félagshópar"}});
  const int32_t other = Add<_TTableORGrouphead>({{"GroupType", "11"}, {"Group", "ANNAR"}});
  int seq = 0;
  // Stores a group line and finds it again by head and code to learn its LineId, which the link to
  // the member needs.
  auto line = [&](int32_t headId, const std::string& code) {
    Add<_TTableORGroupline>({{"HeadId", std::to_string(headId)}, {"SequenceNumber", std::to_string(++seq)},
                             {"SubGroup", code}, {"Description", "Hópur " + code}});
    _TTableORGroupline t(db_.get());
    t.Open();
    t.SetIndexNumber(2);
    EXPECT_TRUE(t.Findkey({Variant(headId), Variant(code)}));
    return t.Obj().LineId->AsInteger();
  };
  for (auto [headId, code] : {std::pair{head, "A"}, {head, "B"}, {other, "C"}})
    Add<_TTableORGrouplink>({{"HeadId", std::to_string(headId)}, {"LineId", std::to_string(line(headId, code))},
                             {"SequenceNumber", std::to_string(++seq)}, {"Member", "300"}});
  // The member is linked to A and B under FÉLAG and to C under ANNAR. With this setting naming
  // FÉLAG, the groups column shows only A and B.
  db_->SetGeCtrlString(24755, "FÉLAG");
  View v(db_.get());
  v.Person().DoOnLookupfields(11, "300", "");
  EXPECT_EQ(v.Text(TCRMPerson::kName), "Félagi Fríða");
  EXPECT_EQ(v.Text(TCRMPerson::kMemberGroups), "A, B");
  EXPECT_EQ(v.Text(TCRMPerson::kMemberWorkPlaceNumber), "10");
  EXPECT_EQ(v.Text(TCRMPerson::kMemberWorkPlaceName), "Verkstæði");

  // The group lookups behind it.
  EXPECT_EQ(ORGroup(*db_, other), "ANNAR");
  EXPECT_EQ(ORGroupName(*db_, 11, "FÉLAG"), "Félagshópar");
  // An unknown head id gives an empty text, not an exception.
  EXPECT_EQ(ORGroup(*db_, 9999), "");
  std::vector<std::string> list{"kept"};
  OrMembershipSubGroupsFromSetup(*db_, "300", list, true, "ENGINN");
  EXPECT_EQ(list, std::vector<std::string>{"kept"});  // no such head group: untouched
  OrMembershipSubGroupsFromSetup(*db_, "300", list, true, "");
  EXPECT_EQ(list, std::vector<std::string>{"kept"});  // none named and setting 24728 empty
  // With the setting filled, an empty group name falls back to it. The list is then replaced, not
  // added to: "kept" is gone, and it holds the description "Hópur C", where the person column
  // shows codes.
  db_->SetGeCtrlString(24728, "ANNAR");
  OrMembershipSubGroupsFromSetup(*db_, "300", list, true, "");
  EXPECT_EQ(list, std::vector<std::string>{"Hópur C"});
  try {
    // With true as the last argument, a missing group is reported by an exception that quotes its
    // name.
    ORGroupExists(*db_, 11, "ENGINN", true);
    FAIL() << "a missing head group passed";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("\"ENGINN\" er ekki til."), std::string::npos) << e.what();
  }
}

TEST_F(CRMPersonRegisters, TheWorkplaceColumnsTakeTheOpenCareerOrWhatIsFound) {
  AddCustomer("400", "Vinnuveitandi hf.");
  AddCustomer("401", "Lokað hf.", 0, true);
  Add<_TTableARWorkPlace>({{"Customer", "400"}, {"Number", "10"}, {"Name", "Verkstæði"}, {"Address1", "Smiðjuvegi 1"}});
  // This place carries its customer's own number. Member 304's career names no place, so this one
  // supplies V_Name while V_Number stays empty.
  Add<_TTableARWorkPlace>({{"Customer", "400"}, {"Number", "400"}, {"Name", "Aðalstöð"}});
  struct Case {
    const char* Member;
    // True makes a closed career count: member 301, whose only career ended in 2004, shows nothing
    // with false and place 10 with true.
    bool IgnoreClosed;
    const char* Customer;
    const char* CustomerName;
    // True also when no career was found at all; it is false for an unknown company (303) and for
    // a blocked one (305).
    bool CustomerActive;
    const char* Number;
    const char* Name;
    const char* Address1;
    bool Hourly;
  } cases[] = {
      {"301", false, "", "", true, "", "", "", false},                                // only a closed career
      {"301", true, "400", "Vinnuveitandi hf.", true, "10", "Verkstæði", "Smiðjuvegi 1", true},
      {"302", false, "", "", true, "", "", "", false},                                // no careers
      {"303", false, "999", "", false, "10", "Verkstæði", "Smiðjuvegi 1", false},     // company unknown
      {"304", false, "400", "Vinnuveitandi hf.", true, "", "Aðalstöð", "", false},    // the company's own place
      {"305", false, "401", "Lokað hf.", false, "77", "Lokað hf.", "", false},        // no such place
  };
  AddCareer("301", "400", "10", 2001, 2004, "Smíðar", true);
  // Company 999 has no customer row, so its name stays empty, yet place 10 is still found by its
  // number and shows the name and address stored under customer 400.
  AddCareer("303", "999", "10", 2010, 0, "");
  AddCareer("304", "400", "", 2010, 0, "");
  // Customer 401 has no place 77: the number is shown as the career gives it, and the customer's
  // name stands in for the place's name.
  AddCareer("305", "401", "77", 2010, 0, "");
  for (const Case& c : cases) {
    AddCustomer(c.Member, "Félagi " + std::string(c.Member), 2);
    // Member 301 is read twice with opposite settings, and the columns kept from the first read
    // must not answer the second.
    db_->DatabaseCache().ClearCacheForMemberWorkplace();
    _TTableORMember members(db_.get());
    members.Open();
    // The view is switched on and set up before Findkey, so that the move to the member already
    // fills the columns under this case's setting.
    members.MemberWorkplace().SetActive(true);
    members.MemberWorkplace().SetIgnoreClosedRecords(c.IgnoreClosed);
    members.SetIndexNumber(1);
    ASSERT_TRUE(members.Findkey({Variant(c.Member)})) << c.Member;
    auto text = [&](const char* field) { return _BOff(members.FieldByNameZv(field)->AsString()); };
    EXPECT_EQ(text("V_Customer"), c.Customer) << c.Member;
    EXPECT_EQ(text("V_CustomerName"), c.CustomerName) << c.Member;
    EXPECT_EQ(members.FieldByNameZv("V_CustomerActive")->AsBoolean(), c.CustomerActive) << c.Member;
    EXPECT_EQ(text("V_Number"), c.Number) << c.Member;
    EXPECT_EQ(text("V_Name"), c.Name) << c.Member;
    EXPECT_EQ(text("V_Address1"), c.Address1) << c.Member;
    EXPECT_EQ(members.FieldByNameZv("V_HourlyJob")->AsBoolean(), c.Hourly) << c.Member;
  }
  // A member made on the member register is a member-only record.
  _TTableORMember members(db_.get());
  members.Open();
  members.Insert();
  EXPECT_EQ(members.Obj().RecType->AsInteger(), _cbCRTMember);
  // The insert was only needed to see the default type; cancelling it leaves no row behind.
  members.Cancel();
  EXPECT_THROW(members.MemberWorkplace().GetFields(17), Exception);
  EXPECT_EQ(members.MemberWorkplace().GetFields(5)->FieldName(), "V_Name");
  // The columns are kept per member: a later career shows only in a database opened after it.
  members.MemberWorkplace().SetActive(true);
  members.SetIndexNumber(1);
  ASSERT_TRUE(members.Findkey({Variant("302")}));
  AddCareer("302", "400", "10", 2020, 0, "");
  // Moving away and back makes the register read member 302 afresh. It still shows no workplace,
  // since the empty answer from the first visit was kept.
  ASSERT_TRUE(members.Findkey({Variant("301")}));
  ASSERT_TRUE(members.Findkey({Variant("302")}));
  EXPECT_EQ(_BOff(members.FieldByNameZv("V_Number")->AsString()), "");
  db_->DatabaseCache().ClearCacheForMemberWorkplace();
  // The register already stands on 302, so after the clear a Refresh is enough to fill the columns
  // from the new career.
  members.Refresh();
  EXPECT_EQ(_BOff(members.FieldByNameZv("V_Number")->AsString()), "10");
}

TEST_F(CRMPersonRegisters, AHostThatAsksMakesCustomersOfMembersAndTheNationalRegister) {
  AddCustomer("300", "Félagi", 2);
  {
    _TTableNation n(db_.get());
    n.Open();
    n.Insert();
    n.Obj().PersIdNumber->SetAsString("1203894569");
    n.Obj().Name->SetAsString("Jóna Jónsdóttir");
    n.Obj().Address->SetAsString("Hafnarstræti 1");
    n.Obj().Zipcode->SetAsString("101");
    n.Post();
  }
  View v(db_.get());
  // A view does not create customers by default, so the host has to set this before the lookup.
  v.Person().CreateIfNotExist = true;
  v.Person().DoOnLookupfields(1, "300", "");
  v.Person().CreateIfNotExist = true;
  v.Person().DoOnLookupfields(1, "1203894569", "");
  EXPECT_EQ(v.Text(TCRMPerson::kName), "Jóna Jónsdóttir");
  EXPECT_NE(v.Person().RecordID(), 0);  // the new customer's own record, not the register's row
  v.Person().DoOnLookupfields(1, "9999", "");  // in neither: nothing made
  _TTableARCustomer c(db_.get());
  c.Open();
  c.SetIndexNumber(1);
  ASSERT_TRUE(c.Findkey({Variant("300")}));
  // Member 300 already had a row in the customer file; looking it up as a customer widened that
  // row's type.
  EXPECT_EQ(c.Obj().RecType->AsInteger(), _cbCRTCustomAndMember);
  ASSERT_TRUE(c.Findkey({Variant("1203894569")}));
  EXPECT_EQ(c.Obj().RecType->AsInteger(), _cbCRTCustomer);
  EXPECT_FALSE(c.Findkey({Variant("9999")}));
}

}  // namespace
}  // namespace zv::testing

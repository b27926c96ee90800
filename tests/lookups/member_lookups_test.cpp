// The membership lookups on company VH: the code registers by their codes, the dated histories
// with their scans and walks, the group lookups by codes, elections, days without service and
// allergies, and the view-id rows that name them.
#include "lookups/member_lookups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/company_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/group_tables.h"
#include "tables/ge/memo_services.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_elections.h"
#include "tables/or/or_registers.h"
#include "tables/or/or_subscriptions.h"
#include "tables/or/or_work_organisation.h"
#include "tests/support/raised_message.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

using zv::test::RaisedMessage;

// A field and its value; numbers and packed dates go in as their decimal digits.
using Values = std::vector<std::pair<const char*, std::string>>;

// Record ids and packed dates both pass through here. Add reads the digits back with std::stoi, so
// the value has to fit a signed 32-bit integer.
std::string Digits(uint32_t value) { return std::to_string(value); }

// Fixture for the membership tests, on the database db_ of its base class. Rows of every table go
// in through Add by field name, and the ids it returns tie heads, lines and links together.
class MemberLookups : public CompanyTest {
protected:
  // Inserts one record of table class T, sets the given fields in the order listed and returns the
  // id of the posted record. A field that is not listed keeps what Insert gave it.
  template <class T>
  int32_t Add(const Values& values) {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) {
      TzvField* f = t.FieldByNameZv(field);
      // Text and boolean fields take the text as it is, so "1" sets a flag. Any other type goes
      // through std::stoi, which throws on a text that does not start with a number or is beyond
      // 32 bits.
      if (f->DataType() == ftString || f->DataType() == ftBoolean) f->SetAsString(value);
      else f->SetAsInteger(std::stoi(value));
    }
    t.Post();
    // Read only after Post, when the record has been stored. Group lines are identified by LineId,
    // the other tables used here by RecordId.
    return t.FieldByNameZv(std::is_same_v<T, _TTableORGroupline> ? "LineId" : "RecordId")->AsInteger();
  }
};

TEST_F(MemberLookups, CodeRegistersAnswerTheirNameOrTheirCaption) {
  Add<_TTableORCourse>({{"Course", "RAF"}, {"Description", "Rafvirkjun"}});
  Add<_TTableORGraduation>({{"Graduation", "SV"}, {"Description", "Sveinspróf"}});
  Add<_TTableORInstitution>({{"Number", "TS"}, {"Name", "Tækniskólinn"}});
  Add<_TTableORWorkOrganisation>({{"Number", "RS"}, {"Name", "Rafiðnaðarsambandið"}});
  Add<_TTableORFeeType>({{"Feetype", "ARG"}, {"Description", "Árgjald"}});
  Add<_TTableORFeeHead>({{"Number", "BLAD"}, {"Name", "Fréttablað félagsins"}});
  TzvDefaultDatabase& db = *db_;
  // One row for each register: a name lookup that answers empty on a miss and, where there is one,
  // an existence lookup that can raise with the register's caption.
  struct Case {
    const char* code;
    std::function<std::string(const std::string&)> name;
    std::function<bool(const std::string&, bool)> exists;  // null: never raises
    const char* expected;
    const char* caption;
  };
  const Case cases[] = {
      {"RAF", [&](auto& c) { return ORCourseName(db, c); }, [&](auto& c, bool r) { return ORCourseExists(db, c, r); },
       "Rafvirkjun", "Námskeið/Nám"},
      {"SV", [&](auto& c) { return ORGraduationName(db, c); },
       [&](auto& c, bool r) { return ORGraduationExists(db, c, r); }, "Sveinspróf", "Útskrift/próf"},
      {"TS", [&](auto& c) { return ORInstitutionName(db, c); },
       [&](auto& c, bool r) { return ORInstitutionExists(db, c, r); }, "Tækniskólinn", "Skóli/Stofnun"},
      {"RS", [&](auto& c) { return ORWorkOrganisationName(db, c); },
       [&](auto& c, bool r) { return ORWorkOrganisationExists(db, c, r); }, "Rafiðnaðarsambandið", "Fagfélag"},
      {"ARG", [&](auto& c) { return ORFeeTypeName(db, c); }, [&](auto& c, bool r) { return ORFeeTypeExists(db, c, r); },
       "Árgjald", "Tegund gjalds"},
      {"BLAD", [&](auto& c) { return ORFeeHeadName(db, c); }, nullptr, "Fréttablað félagsins", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.name(c.code), c.expected) << c.code;
    EXPECT_EQ(c.name("NONE"), "") << c.code;
    // The fee heads have neither an existence lookup nor a caption. Going on would call an empty
    // std::function, which throws, and build a string from a null pointer.
    if (!c.exists) continue;
    EXPECT_FALSE(c.exists("NONE", false)) << c.code;
    EXPECT_EQ(RaisedMessage([&] { c.exists("NONE", true); }), std::string(c.caption) + " \"NONE\" er ekki til.") << c.code;
  }
}

TEST_F(MemberLookups, ViewIdRowsNameTheRegisterRows) {
  Add<_TTableORCourse>({{"Course", "RAF"}, {"Description", "Rafvirkjun"}});
  Add<_TTableORFeeType>({{"Feetype", "ARG"}, {"Description", "Árgjald"}});
  const int32_t head = Add<_TTableORGrouphead>({{"GroupType", "11"}, {"Group", "FÉLÖG"}});
  Add<_TTableORGroupline>({{"HeadId", Digits(head)}, {"SubGroup", "VR"}, {"Description", "Verslunarmenn"}});
  // Opened only to lend its Course field, which is pointed at a different table for each case.
  _TTableORMemEducation educations(db_.get());
  educations.Open();
  struct Case {
    int32_t viewId;
    const char* value;
    Variant recordId;
    const char* expected;
  };
  // A subgroup code is unique only within its head group, so the record id has to say which head
  // is meant. "VR" is named under head and not under head + 1, where no group exists.
  const Case cases[] = {
      {IDTABLEORCOURSE, "RAF", Variant::Null(), "Rafvirkjun"},
      {IDTABLEORFEETYPE, "ARG", Variant::Null(), "Árgjald"},
      {IDTABLEORGROUPLINE, "VR", Variant(head), "Verslunarmenn"},  // the row names its head group
      {IDTABLEORGROUPLINE, "VR", Variant(head + 1), ""},
      {IDTABLEORGRADUA, "XX", Variant::Null(), ""},
  };
  TzvField* f = educations.FieldByNameZv("Course");
  for (const Case& c : cases) {
    // The view id alone decides which table names the value, whatever the field is called. Each
    // pass overwrites the one before.
    f->Viewid = c.viewId;
    EXPECT_EQ(LookupDescription(*db_, &educations, f, c.value, c.recordId), c.expected) << c.viewId;
  }
}

// Three levels hang together: the head group by type and code, the subgroup under the head's id,
// and the member's link, which carries the ids of both. The lookups by codes have to find each
// level before they can seek the next.
TEST_F(MemberLookups, SubgroupsAndLinksByTheirCodes) {
  TzvDefaultDatabase& db = *db_;
  const int32_t head = Add<_TTableORGrouphead>({{"GroupType", "11"}, {"Group", "FÉLÖG"}, {"Description", "Félög"}});
  const int32_t line = Add<_TTableORGroupline>({{"HeadId", Digits(head)}, {"SubGroup", "VR"}, {"Description", "V"}});
  Add<_TTableORGrouplink>({{"HeadId", Digits(head)}, {"LineId", Digits(line)}, {"Member", "9501"}});

  // The first overload starts from the head's id; the one below finds the head by group type and
  // code and must reach the same subgroup.
  EXPECT_TRUE(ORSubGroupExists(db, head, "VR", false));
  EXPECT_TRUE(ORSubGroupExists(db, 11, "FÉLÖG", "VR", false));
  EXPECT_FALSE(ORSubGroupExists(db, 11, "FÉLÖG", "EFL", false));
  // These two answer with an id and not a bool: non-zero for a hit, 0 for a miss.
  EXPECT_NE(ORGrouplineExists(db, 11, "FÉLÖG", "VR", true), 0);
  EXPECT_NE(ORGrouplinkExists(db, 11, "FÉLÖG", "VR", "9501", true), 0);
  EXPECT_EQ(ORGroupName(db, head), "Félög");
  EXPECT_EQ(ORSubGroupName(db, line), "V");
  EXPECT_EQ(ORSubGroupName(db, 11, "FÉLÖG", "VR"), "V");
  // An unknown head group gives an empty name, although a subgroup "VR" exists under another head.
  EXPECT_EQ(ORSubGroupName(db, 11, "ANNAÐ", "VR"), "");

  // A missing head group or subgroup is no link, and says nothing even when asked to.
  EXPECT_EQ(ORGrouplinkExists(db, 11, "ANNAÐ", "VR", "9501", true), 0);
  EXPECT_EQ(ORGrouplinkExists(db, 11, "FÉLÖG", "EFL", "9501", true), 0);
  // Here group and subgroup both exist and only the member's link is missing. This is the one miss
  // of the link lookup where the raise flag has an effect.
  EXPECT_EQ(ORGrouplinkExists(db, 11, "FÉLÖG", "VR", "9502", false), 0);
  // The message has to name the group, the subgroup and the member. Only those parts are checked,
  // not the whole sentence.
  const std::string noLink = RaisedMessage([&] { ORGrouplinkExists(db, 11, "FÉLÖG", "VR", "9502", true); });
  EXPECT_NE(noLink.find(":FÉLÖG "), std::string::npos) << noLink;
  EXPECT_NE(noLink.find(":VR "), std::string::npos) << noLink;
  EXPECT_NE(noLink.find("\"9502\" er ekki til."), std::string::npos) << noLink;
  // The two lookups quote the same miss differently: the line lookup gives the subgroup alone, the
  // subgroup lookup gives group and subgroup joined by a slash.
  EXPECT_NE(RaisedMessage([&] { ORGrouplineExists(db, 11, "FÉLÖG", "EFL", true); }).find("\"EFL\" er ekki til."),
            std::string::npos);
  EXPECT_NE(RaisedMessage([&] { ORSubGroupExists(db, 11, "FÉLÖG", "EFL", true); }).find("\"FÉLÖG/EFL\" er ekki til."),
            std::string::npos);
}

TEST_F(MemberLookups, DatedHistoriesScanAndWalkTheirRows) {
  TzvDefaultDatabase& db = *db_;
  const uint32_t may = PackDate(2020, 5, 1), june = PackDate(2020, 6, 1);
  // Careers: the second row of the same member and start date is the one at that workplace; a row
  // of another start date is not looked at.
  Add<_TTableORMemCareer>({{"Member", "9501"}, {"DateFrom", Digits(may)}, {"Company", "100"}, {"Workplace", "A"}});
  // Same member, start date and company as the row before, so only the workplace tells them apart.
  // The scan has to go past the first row to return this one.
  const int32_t second =
      Add<_TTableORMemCareer>({{"Member", "9501"}, {"DateFrom", Digits(may)}, {"Company", "100"}, {"Workplace", "B"}});
  Add<_TTableORMemCareer>({{"Member", "9501"}, {"DateFrom", Digits(june)}, {"Company", "200"}, {"Workplace", "C"}});
  EXPECT_EQ(ORMemCareerExists(db, "9501", may, "100", "B", false), second);
  // Company 200 with workplace C does exist, but from June. Asked for with the May date it is a
  // miss.
  EXPECT_EQ(ORMemCareerExists(db, "9501", may, "200", "C", false), 0);
  // The message quotes the member and the start date, not the company or workplace that failed to
  // match.
  EXPECT_EQ(RaisedMessage([&] { ORMemCareerExists(db, "9501", may, "200", "C", true); }),
            "Vinnuferill \"9501 [" + FormattedDate(may) + "]\" er ekki til.");

  // Applications: a membership row of the kind "Umsókn" (5), or of 16 as stored before, is one.
  Add<_TTableORMemberShip>({{"Member", "9501"}, {"DateFrom", Digits(may)}, {"MembershipType", "16"},
                            {"ApplicationNumber", "7"}, {"MembershipNumber", "M-1"}});
  // A membership of type 1 also carries an application number, 8, but is not an application and
  // must not be found as one.
  Add<_TTableORMemberShip>({{"Member", "9502"}, {"DateFrom", Digits(may)}, {"MembershipType", "1"},
                            {"ApplicationNumber", "8"}});
  Add<_TTableORMemberShip>({{"Member", "9502"}, {"DateFrom", Digits(june)}, {"MembershipType", "5"},
                            {"ApplicationNumber", "10"}});
  // 7 is found through type 16 and 10 through type 5. 8 has a row of the wrong type, and 9 has no
  // row at all.
  EXPECT_TRUE(ORMemberShipApplicationExists(db, 7));
  EXPECT_FALSE(ORMemberShipApplicationExists(db, 8));
  EXPECT_FALSE(ORMemberShipApplicationExists(db, 9));
  EXPECT_TRUE(ORMemberShipApplicationExists(db, 10));
  // Sought by membership number, the lookup answers with the member's number; sought by member and
  // date, as below, it answers with a record id.
  EXPECT_EQ(_BOff_(ORMemberShipExists(db, "M-1")), "9501");
  EXPECT_NE(ORMemberShipExists(db, "9501", may, false), 0);

  // Fees: walking back from the member's last, the first that runs past today and is not disabled.
  const uint32_t today = MachineDate();
  // The day is taken off the unpacked date and the result packed again, so the first of a month
  // gives the last day of the month before.
  const uint32_t yesterday = DateToPervasiveDate(PervasiveDateToDate(today) - 1);
  // The member's only fee ended yesterday: the row exists, but it is no longer valid.
  Add<_TTableORMemberFee>({{"Member", "9503"}, {"DateFrom", Digits(may)}, {"DateTo", Digits(yesterday)}});
  EXPECT_EQ(ORMemberFeeValidExists(db, "9503", may, false), 0);
  EXPECT_EQ(RaisedMessage([&] { ORMemberFeeValidExists(db, "9503", may, true); }),
            "Greisluskrá \"9503 [" + FormattedDate(may) + "]\" er ekki til.");
  // An end date of 0 means the fee has no end, so it counts as running past today.
  const int32_t open = Add<_TTableORMemberFee>({{"Member", "9503"}, {"DateFrom", Digits(june)}, {"DateTo", "0"}});
  EXPECT_EQ(ORMemberFeeValidExists(db, "9503", may, false), open);
  // Starts last of the member's fees, so the walk back meets it first. It is open-ended too, and
  // only the disabled flag rules it out.
  Add<_TTableORMemberFee>(
      {{"Member", "9503"}, {"DateFrom", Digits(PackDate(2021, 1, 1))}, {"DateTo", "0"}, {"IsDisabled", "1"}});
  EXPECT_EQ(ORMemberFeeValidExists(db, "9503", may, false), open);  // the disabled one is skipped
  // The date given is the earliest start that counts. From July 2020 on there is only the disabled
  // fee; the open one began in June and is out of reach.
  EXPECT_EQ(ORMemberFeeValidExists(db, "9503", PackDate(2020, 7, 1), false), 0);
  EXPECT_EQ(ORMemberFeeExists(db, "9503", june, false), open);  // a key search ends the range
  // The walk reaches the first fee of the range too.
  const int32_t first = Add<_TTableORMemberFee>({{"Member", "9504"}, {"DateFrom", Digits(may)}, {"DateTo", "0"}});
  // The later fee has ended, so the walk must step back once more to the open fee from May, the
  // very first row in the range.
  Add<_TTableORMemberFee>({{"Member", "9504"}, {"DateFrom", Digits(june)}, {"DateTo", Digits(yesterday)}});
  EXPECT_EQ(ORMemberFeeValidExists(db, "9504", may, false), first);
  // A member without any fee gives an empty range and the answer 0.
  EXPECT_EQ(ORMemberFeeValidExists(db, "9505", may, false), 0);
}

TEST_F(MemberLookups, ElectionsMealDataAndApplicationGroups) {
  TzvDefaultDatabase& db = *db_;
  // The ballot's record id is its key, and the lookups below take it as text.
  const int32_t ballot = Add<_TTableORElectionBallot>({{"Title", "Stjórnarkjör"}, {"VoterType", "11"}});
  // A voter is a customer: the voter's post logs him under his customer record.
  Add<_TTableARCustomer>({{"Number", "9501"}, {"Name", "Jón Jónsson"}});
  Add<_TTableORElectionVoter>({{"BallotId", Digits(ballot)}, {"Number", "9501"}, {"VoterType", "11"}});
  EXPECT_TRUE(ORElectionBallotExists(db, Digits(ballot), true));
  EXPECT_FALSE(ORElectionBallotExists(db, Digits(ballot + 1), false));
  // A text that is no number is an ordinary miss and is quoted as typed.
  EXPECT_EQ(RaisedMessage([&] { ORElectionBallotExists(db, "12a", true); }), "Kosning \"12a\" er ekki til.");
  // A fraction behaves differently from "12a": a message is expected here although the raise flag
  // is false.
  EXPECT_NE(RaisedMessage([&] { ORElectionBallotExists(db, "1.5", false); }), "");
  EXPECT_TRUE(ORElectionVoterExists(db, "9501", false));
  // The plain voter lookup goes by the number alone; this one also requires the given ballot.
  EXPECT_TRUE(ORElectionVoterExistsInBallot(db, "9501", Digits(ballot), false));
  EXPECT_EQ(RaisedMessage([&] { ORElectionVoterExistsInBallot(db, "9502", Digits(ballot), true); }),
            "Kjósandi / kosning \"9502/" + Digits(ballot) + "\" er ekki til.");

  // A day without service quotes the packed date's digits.
  const uint32_t day = PackDate(2024, 12, 24);
  Add<_TTableMeNoDate>({{"NoDate", Digits(day)}, {"GroupTypeRecordId", "1"}, {"GroupRecordId", "2"}});
  EXPECT_TRUE(MemberNoDateExists(db, static_cast<int32_t>(day), 1, 2, false));
  // The day exists for group 2 but not for group 3. All three values have to match, though the
  // message quotes only the day.
  EXPECT_EQ(RaisedMessage([&] { MemberNoDateExists(db, static_cast<int32_t>(day), 1, 3, true); }),
            "Frídagur \"" + Digits(day) + "\" er ekki til.");

  // Allergies: no rows is false and leaves the whole table in view.
  Add<_TTableMeAllergies>({{"MemberNumber", "9501"}, {"AllergyId", "GL"}});
  // A second member's row, so that a range left on one member would show in the count below.
  Add<_TTableMeAllergies>({{"MemberNumber", "9502"}, {"AllergyId", "HN"}});
  EXPECT_TRUE(MeAllergyExists(db, "9501", false));
  EXPECT_FALSE(MeAllergyExists(db, "9509", false));
  // This message is a fixed sentence, without the member number that was sought.
  EXPECT_EQ(RaisedMessage([&] { MeAllergyExists(db, "9509", true); }), "Villa við sérfæði");
  // The last lookup missed on member 9509. Had its range stayed on the shared table, the count
  // would be 0 and not 2.
  TzvTable& allergies = db.SharedTable(IDTABLEMEALLERG);
  int rows = 0;
  for (allergies.First(); !allergies.Eof(); allergies.Next()) ++rows;
  EXPECT_EQ(rows, 2);

  // Application groups: the found group carries its letter texts; a title only counts on a group
  // that is no job-title application.
  const int32_t group = Add<_TTableORMemberApplicationGroup>({{"ApplicationType", "INN"}, {"JobTitle", "RAF"}});
  // Has the same title as INN, but the job-title flag keeps it from counting.
  Add<_TTableORMemberApplicationGroup>({{"ApplicationType", "STH"}, {"JobTitle", "RAF"}, {"IsJobTitleApplication", "1"}});
  Add<_TTableORMemberApplicationGroup>({{"ApplicationType", "AUK"}});
  // The text is stored apart from the group, tied to it by the table id and the group's record id.
  // The existence lookup brings it into the AcceptText field of the shared table.
  InsertUpdateGeMemo(db, IDTABLEORMEMBERAPPLICATIONGROUP, group, 101, 0, "Velkomin í félagið", 0, nullptr);
  ASSERT_TRUE(ORMemberApplicationGroupExists(db, "INN"));
  // The memo keeps its text as lines.
  EXPECT_EQ(db.SharedTable(IDTABLEORMEMBERAPPLICATIONGROUP).FieldByNameZv("AcceptText")->AsString(),
            "Velkomin í félagið\r\n");
  // Only INN has a title and no job-title flag. STH fails on the flag, AUK on the empty title and
  // XXX because there is no such group.
  EXPECT_TRUE(OrMemberApplicationGroupHasTitle(db, "INN"));
  EXPECT_FALSE(OrMemberApplicationGroupHasTitle(db, "STH"));
  EXPECT_FALSE(OrMemberApplicationGroupHasTitle(db, "AUK"));
  EXPECT_FALSE(OrMemberApplicationGroupHasTitle(db, "XXX"));
}

// The lookup is given a member number and no group type, so it has to find the member whichever
// type the row belongs to, negative types included.
TEST_F(MemberLookups, AMemberIsFoundInTheDataGroupsOfEveryGroupType) {
  // Group types at both ends of their range and in between; members that sort before, between
  // and after others of their type.
  const std::pair<const char*, const char*> lines[] = {
      {"5", "0101"}, {"5", "0300"}, {"9", "0200"}, {"-3", "0500"}, {"2147483647", "0900"}, {"-2147483648", "0050"}};
  _TTableGEGroupLine t(db_.get());
  t.Open();
  for (auto& [type, member] : lines) {
    t.Insert();
    t.Obj().HeadId->SetAsInteger(1);
    t.Obj().GroupTypeRecordId->SetAsInteger(std::stoi(type));
    t.Obj().MemberNumber->SetAsString(member);
    t.Post();
  }
  TzvDefaultDatabase& db = *db_;
  TzvTable& shared = db.SharedTable(IDTABLEGEDATALINES);
  // Set beforehand so that the last check can tell whether the lookup puts the caller's index
  // back.
  shared.SetIndexNumber(0);
  // The number must match whole: "01" is only the start of "0101" and misses. "0102" falls between
  // the two members of type 5, "0999" sorts after every member, and an empty number finds nothing.
  const std::pair<const char*, bool> cases[] = {{"0101", true},  {"0300", true},  {"0200", true}, {"0500", true},
                                                {"0900", true},  {"0050", true},  {"0100", false}, {"01", false},
                                                {"0102", false}, {"0999", false}, {"", false}};
  for (auto& [member, found] : cases) EXPECT_EQ(MemberIsInGeGroupLine(db, member), found) << member;
  // A hit in the code lookups may leave the shared table on the index it used; this lookup has to
  // restore the one it found.
  EXPECT_EQ(shared.IndexNumber(), 0);
}

TEST_F(MemberLookups, MembersByNumberAndMembershipCompanies) {
  TzvDefaultDatabase& db = *db_;
  // A member's name and e-mail come from the customer record with the same number, so writing a
  // customer is enough for the lookups below.
  _TTableARCustomer c(db_.get());
  c.Open();
  c.Insert();
  c.Obj().Number->SetAsString("9501");
  c.Obj().Name->SetAsString("Jón Jónsson");
  c.Obj().Email->SetAsString("jon@example.is");
  c.Post();
  EXPECT_EQ(ORMemberName(db, "9501"), "Jón Jónsson");
  EXPECT_EQ(ORMemberEmail(db, "9501"), "jon@example.is");
  EXPECT_EQ(ORMemberName(db, "9599"), "");

  EXPECT_EQ(MembershipName(db, "NONE"), "");
  // Despite its name this lookup answers with a text, and a miss that does not raise gives an
  // empty one.
  EXPECT_EQ(MembershipCompanyCompanyExists(db, "NONE", false), "");
  // The code and the union number are sought by separate lookups, each with its own caption; the
  // number is quoted as its digits.
  EXPECT_EQ(RaisedMessage([&] { MembershipExists(db, "NONE", true); }), "Aðildarfélag \"NONE\" er ekki til.");
  EXPECT_EQ(RaisedMessage([&] { MembershipLaborUnionNumberExists(db, 123, true); }),
            "Númer aðildarfélag \"123\" er ekki til.");
}

}  // namespace
}  // namespace zv::testing

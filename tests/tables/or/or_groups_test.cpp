// The two-level grouping on company VH: head deletes and their cascade, link rules, the bulk
// adds, copies and moves, and the group lookups.
#include <gtest/gtest.h>

#include "engine/db_error.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/crm_person.h"
#include "tables/in/in_items.h"
#include "tables/in/item_groups.h"
#include "tables/in/item_lookup_objects.h"
#include "tables/or/member_workplace.h"
#include "tables/or/or_group_operations.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_point_rules.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

using ORGroupsTestValues = std::vector<std::pair<const char*, std::string>>;

class ORGroups : public test::InstallationTest {
protected:
  template <class T>
  int32_t Add(const ORGroupsTestValues& values) {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    t.Post();
    return t.FieldByNameZv(std::is_same_v<T, _TTableORGroupline> ? "LineId" : "RecordId")->AsInteger();
  }
  template <class T>
  int Count() {
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  void AddMember(const std::string& number, bool blocked = false, bool dead = false) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString("Félagi " + number);
    c.Obj().RecType->SetAsInteger(2);
    c.Obj().Blocked->SetAsBoolean(blocked);
    c.Obj().Dead->SetAsBoolean(dead);
    c.Post();
  }
  int32_t Head(const std::string& group, bool multi = false) {
    return Add<_TTableORGrouphead>(
        {{"GroupType", "11"}, {"Group", group}, {"AllowMultiSelection", multi ? "1" : "0"}});
  }
  int32_t Line(int32_t head, const std::string& code) {
    return Add<_TTableORGroupline>({{"HeadId", std::to_string(head)}, {"SubGroup", code}});
  }
  int32_t Link(int32_t head, int32_t line, const std::string& member) {
    return Add<_TTableORGrouplink>(
        {{"HeadId", std::to_string(head)}, {"LineId", std::to_string(line)}, {"Member", member}});
  }
  // The links of the member in the head group, as "subgroup" codes in link order.
  std::vector<std::string> Where(int32_t head, const std::string& member) {
    std::vector<std::string> codes;
    _TTableORGrouplink t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().HeadId->AsInteger() == head && t.Obj().Member->AsString() == member)
        codes.push_back(ORGetSubGroup(*db_, t.Obj().LineId->AsInteger()));
    return codes;
  }
  // Validates and posts a new link; answers the validation's message, "" when it passed.
  std::string TryLink(int32_t head, int32_t line, const std::string& member) {
    _TTableORGrouplink t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().HeadId->SetAsInteger(head);
    t.Obj().LineId->SetAsInteger(line);
    t.Obj().Member->SetAsString(member);
    try {
      t.Validate(nullptr);
      t.Post();
    } catch (const std::exception& e) {
      t.Cancel();
      return e.what();
    }
    return "";
  }
};

// An attached link table once ranged by its LineId index with the head's RecordId: deleting a
// head whose RecordId is another head's subgroup's LineId took that subgroup's links and left
// its own.
TEST_F(ORGroups, HeadDeleteTakesItsOwnLinksThroughAnAttachedLinkTable) {
  const int32_t other = Head("ANNAR");
  const int32_t otherLines[] = {Line(other, "A1"), Line(other, "A2")};
  const int32_t head = Head("FYRSTI");
  const int32_t line = Line(head, "F1");
  ASSERT_EQ(otherLines[1], head) << "the case needs a head whose RecordId is another's LineId";
  Link(other, otherLines[1], "10");
  Link(other, otherLines[1], "11");
  Link(head, line, "10");
  Link(head, 999, "12");  // a link whose subgroup is gone: only the head's link table finds it

  _TTableORGrouphead heads(db_.get());
  _TTableORGrouplink links(db_.get());
  heads.Open();
  links.Open();
  links.LinkMaster(&heads);
  heads.SetIndexNumber(kORHeadById);
  ASSERT_TRUE(heads.Findkey({Variant(head)}));
  heads.Delete();

  EXPECT_EQ(Where(other, "10"), std::vector<std::string>{"A2"});
  EXPECT_EQ(Where(other, "11"), std::vector<std::string>{"A2"});
  EXPECT_TRUE(Where(head, "10").empty());
  EXPECT_TRUE(Where(head, "12").empty());
  EXPECT_EQ(ORGetSubGroup(*db_, line), "");
  EXPECT_EQ(ORGetGroupType(*db_, head), -1);
  EXPECT_EQ(ORGetGroupType(*db_, other), 11);
}

TEST_F(ORGroups, HeadDeleteStopsAtASubgroupAPointRuleCountsFrom) {
  const int32_t head = Head("PUNKTAR");
  const int32_t line = Line(head, "P1");
  Line(head, "P2");
  Link(head, line, "10");
  Add<_TTableORMemberPointCalcRules>({{"RuleType", "3"}, {"SubGroupID", std::to_string(line)}});
  try {
    OrGroupDelete(*db_, head);
    FAIL() << "deleted";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("upphafspunkta"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Count<_TTableORGroupline>(), 2);
  EXPECT_EQ(Where(head, "10"), std::vector<std::string>{"P1"});
  EXPECT_EQ(ORGetGroup(*db_, head), "PUNKTAR");
}

TEST_F(ORGroups, LinkRulesKeepOneRegistrationWhereTheHeadAsks) {
  AddMember("10");
  const int32_t single = Head("EINN");
  const int32_t s1 = Line(single, "S1"), s2 = Line(single, "S2");
  const int32_t multi = Head("MARGIR", true);
  const int32_t m1 = Line(multi, "M1"), m2 = Line(multi, "M2");
  EXPECT_EQ(TryLink(single, s1, "10"), "");
  EXPECT_NE(TryLink(single, s1, "10").find("er þegar skráð/-ur."), std::string::npos);
  EXPECT_NE(TryLink(single, s2, "10").find("sem leyfir ekki margskráningar"), std::string::npos);
  EXPECT_NE(TryLink(single, s2, "77").find("er ekki til."), std::string::npos);
  EXPECT_EQ(TryLink(multi, m1, "10"), "");
  EXPECT_EQ(TryLink(multi, m2, "10"), "");
  // Editing a link without changing it finds only itself.
  _TTableORGrouplink t(db_.get());
  t.Open();
  t.SetIndexNumber(kORLinkByHeadMember);
  ASSERT_TRUE(t.Findkey({Variant(single), Variant("10")}));
  t.Edit();
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Cancel();
}

// A link naming a head group that is not its subgroup's counted the member, and his points, under
// both head groups.
TEST_F(ORGroups, ALinkToASubgroupOfAnotherHeadIsRefused) {
  AddMember("10");
  const int32_t first = Head("FYRRI"), second = Head("SEINNI");
  const int32_t f1 = Line(first, "F1"), s1 = Line(second, "S1");
  struct Case {
    int32_t Head, Line;
    const char* Refusal;
  } cases[] = {
      {first, s1, "Undirhópur \"S1\" tilheyrir ekki yfirhóp \"FYRRI\"."},
      {second, f1, "Undirhópur \"F1\" tilheyrir ekki yfirhóp \"SEINNI\"."},
      {first, f1, ""},
  };
  for (const Case& c : cases) {
    const std::string got = TryLink(c.Head, c.Line, "10");
    if (*c.Refusal == 0)
      EXPECT_EQ(got, "");
    else
      EXPECT_NE(got.find(c.Refusal), std::string::npos) << got;
  }
  EXPECT_EQ(Where(first, "10"), std::vector<std::string>{"F1"});
  EXPECT_TRUE(Where(second, "10").empty());
  // Nor is a stored link edited to name the other head.
  _TTableORGrouplink t(db_.get());
  t.Open();
  t.SetIndexNumber(kORLinkByHeadMember);
  ASSERT_TRUE(t.Findkey({Variant(first), Variant("10")}));
  t.Edit();
  t.Obj().HeadId->SetAsInteger(second);
  EXPECT_THROW(t.Post(), Exception);
  t.Cancel();
  EXPECT_EQ(Where(first, "10"), std::vector<std::string>{"F1"});
}

TEST_F(ORGroups, ALinkEditedIntoAnotherSubgroupAndASubgroupMovedToAnotherHead) {
  AddMember("10");
  AddMember("11");
  const int32_t multi = Head("MARGIR", true);
  const int32_t m1 = Line(multi, "M1"), m2 = Line(multi, "M2");
  Link(multi, m1, "10");
  Link(multi, m1, "11");
  Link(multi, m2, "10");
  _TTableORGrouplink t(db_.get());
  t.Open();
  t.SetIndexNumber(kORLinkByHeadMember);
  struct Case {
    const char* Member;
    std::string Refusal;  // part of the validation's message, "" when the move passes
  } cases[] = {{"10", "er þegar skráð/-ur."}, {"11", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Member);
    ASSERT_TRUE(t.Findkey({Variant(multi), Variant(c.Member)}));
    ASSERT_EQ(t.Obj().LineId->AsInteger(), m1);
    t.Edit();
    t.Obj().LineId->SetAsInteger(m2);
    std::string got;
    try {
      t.Validate(nullptr);
      t.Post();
    } catch (const std::exception& e) {
      got = e.what();
      t.Cancel();
    }
    if (c.Refusal.empty())
      EXPECT_EQ(got, "");
    else
      EXPECT_NE(got.find(c.Refusal), std::string::npos) << got;
  }
  EXPECT_EQ(Where(multi, "11"), std::vector<std::string>{"M2"});
  // A subgroup with links stays under its head; one without moves, after the other head's lines.
  const int32_t other = Head("ANNAR");
  Line(other, "A1");
  _TTableORGroupline lines(db_.get());
  lines.Open();
  lines.SetIndexNumber(kORLineById);
  for (auto [line, refused] : {std::pair{m1, true}, std::pair{Line(multi, "M3"), false}}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(lines.Findkey({Variant(line)}));
    lines.Edit();
    lines.Obj().HeadId->SetAsInteger(other);
    if (refused) {
      EXPECT_THROW(lines.Post(), EzvDatabaseError);
      lines.Cancel();
    } else {
      EXPECT_NO_THROW(lines.Post());
    }
  }
  EXPECT_EQ(Where(multi, "10"), (std::vector<std::string>{"M1", "M2"}));
}

// Once a call made the head group or a subgroup, the rest of its list was linked untested: a key
// standing twice got two links, and twice in a single-registration head group.
TEST_F(ORGroups, AddingAListTestsEveryEntryAlsoAfterMakingTheGroup) {
  for (const char* m : {"10", "11", "12"}) AddMember(m);
  EXPECT_EQ(OrAddMembersToGroup(*db_, {"10;Fyrsti", "11", "10;Aftur"}, 11, "NYR", "N1", "Nýr hópur", "Fyrsti", nullptr,
                                true),
            2);
  const int32_t head = ORGetGroup(*db_, 11, "NYR");
  EXPECT_EQ(Where(head, "10"), std::vector<std::string>{"N1"});
  // No subgroup named: each entry names its own; the later one wins in a single-registration head.
  EXPECT_EQ(OrAddMembersToGroup(*db_, {"12;A", "12;B", "11;"}, 11, "TVEIR", "", "", "", nullptr, true), 3);
  const int32_t two = ORGetGroup(*db_, 11, "TVEIR");
  EXPECT_EQ(Where(two, "12"), std::vector<std::string>{"B"});
  EXPECT_EQ(Where(two, "11"), std::vector<std::string>{"IMPORT"});
  // Keys missing from the register are skipped; the same list again adds nothing.
  EXPECT_EQ(OrAddMembersToGroup(*db_, {"10", "99"}, 11, "NYR", "N1", "", "", nullptr, true), 0);
  EXPECT_EQ(Where(head, "99").size(), 0u);
  EXPECT_THROW(OrAddMembersToGroup(*db_, {"10"}, 42, "X", "Y", "", "", nullptr, true), Exception);
  EXPECT_EQ(ORGetGroup(*db_, 42, "X"), 0) << "the refused call left its head group";
}

// Two users adding one member to a head group of single registration at the same moment, into one
// subgroup or into two: each tested for the member's link before the other wrote, and both wrote.
TEST_F(ORGroups, TwoUsersAddingOneMemberToASingleRegistrationHeadAtOnceLeaveOneLink) {
  for (const bool oneSubgroup : {true, false}) {
    SCOPED_TRACE(oneSubgroup ? "one subgroup" : "two subgroups");
    const std::string group = oneSubgroup ? "EINN" : "TVEIR";
    auto member = [&](int round) { return group + std::to_string(round); };
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / group, TwoUserRounds(),
        {.Prepare = [&](int round) { AddMember(member(round)); },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 together();
                 OrAddMemberToGroup(*db, 11, member(round), group, oneSubgroup || station == 0 ? "A" : "B", "", "");
                 return 0;
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, "Annar notandi", station, round);
               }
             },
         .Check =
             [&](int round, int, int) -> std::string {
               const std::vector<std::string> where = Where(ORGetGroup(*db_, 11, group), member(round));
               return where.size() == 1 ? "" : std::to_string(where.size()) + " links";
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

TEST_F(ORGroups, ACopyWithinASingleRegistrationHeadIsRefusedAMovePasses) {
  AddMember("10");
  const int32_t head = Head("EINN");
  const int32_t a = Line(head, "A"), b = Line(head, "B");
  const int32_t link = Link(head, a, "10");
  EXPECT_THROW(OrGroupLinkMoveFromOneToAnother(*db_, 11, head, b, {link}, false), Exception);
  EXPECT_EQ(Where(head, "10"), std::vector<std::string>{"A"});
  const int logged = Count<_TTableGeActionLogg>();
  OrGroupLinkMoveFromOneToAnother(*db_, 11, head, b, {link}, true);
  EXPECT_EQ(Where(head, "10"), std::vector<std::string>{"B"});
  // The source's removal and the move itself.
  EXPECT_EQ(Count<_TTableGeActionLogg>(), logged + 2);
}

TEST_F(ORGroups, AMoveToASubgroupTheMemberIsAlreadyInTakesHimOutOfTheSource) {
  AddMember("10");
  const int32_t head = Head("MARGIR", true);
  const int32_t a = Line(head, "A"), b = Line(head, "B");
  const int32_t fromA = Link(head, a, "10");
  const int32_t inB = Link(head, b, "10");
  OrGroupLinkMoveFromOneToAnother(*db_, 11, head, b, {fromA}, false);  // a copy adds nothing
  EXPECT_EQ(Where(head, "10"), (std::vector<std::string>{"A", "B"}));
  OrGroupLinkMoveFromOneToAnother(*db_, 11, head, b, {inB}, true);  // onto itself: he stays
  EXPECT_EQ(Where(head, "10"), (std::vector<std::string>{"A", "B"}));
  OrGroupLinkMoveFromOneToAnother(*db_, 11, head, b, {fromA}, true);
  EXPECT_EQ(Where(head, "10"), std::vector<std::string>{"B"});
}

TEST_F(ORGroups, RecordLinksGoByGroupTypeAndWithTheirHeadGone) {
  const int32_t members = Head("FELAGAR");
  const int32_t customers = Add<_TTableORGrouphead>({{"GroupType", "1"}, {"Group", "VIDSK"}});
  Link(members, Line(members, "F"), "10");
  Link(customers, Line(customers, "V"), "10");
  Link(4242, 4243, "10");  // its head group is gone, and its subgroup with it
  DeleteORGroupLink(*db_, 11, "        10", nullptr);
  EXPECT_TRUE(Where(members, "10").empty());
  EXPECT_TRUE(Where(4242, "10").empty());
  EXPECT_EQ(Where(customers, "10"), std::vector<std::string>{"V"});
}

TEST_F(ORGroups, GroupNamesCountsAndTheirBreakDown) {
  AddMember("10");
  AddMember("11", true);
  AddMember("12", false, true);
  const int32_t single = Head("EINN");
  const int32_t multi = Head("MARGIR", true);
  const int32_t line = Line(single, "S1");
  for (const char* m : {"10", "11", "12", "13"}) Link(single, line, m);
  Link(multi, Line(multi, "M1"), "10");
  Link(single, 999, "10");  // its subgroup is gone
  EXPECT_EQ(ReturnORGroupName(*db_, "10"), (std::vector<std::string>{"EINN", "S1", "", "", "", ""}));

  _TTableORGroupline lines(db_.get());
  lines.Open();
  lines.SetShowCountBreakDown(true);
  lines.SetIndexNumber(kORLineById);
  ASSERT_TRUE(lines.Findkey({Variant(line)}));
  auto count = [&](const char* f) { return lines.FieldByNameZv(f)->AsInteger(); };
  EXPECT_EQ(count("Count"), 4);
  EXPECT_EQ(count("ActiveCount"), 1);
  EXPECT_EQ(count("InactiveCount"), 2);  // the blocked one and the one not in the file
  EXPECT_EQ(count("DeadCount"), 1);
  EXPECT_EQ(lines.FieldByNameZv("Group")->AsString(), "EINN");
  EXPECT_TRUE(ORMemberInGroup(*db_, 11, "10", "EINN", "S1"));
  EXPECT_FALSE(ORMemberInGroup(*db_, 11, "10", "EINN", "S2"));
  EXPECT_EQ(ReturnORFirstSubGroupNameforMemberInGroup(*db_, 11, "MARGIR", "10"), "M1");
}

TEST_F(ORGroups, LinkColumnsShowTheLinkedRecordOfTheGroupType) {
  AddMember("10");
  const int32_t members = Head("FELAGAR");
  const int32_t memberLine = Line(members, "F");
  Link(members, memberLine, "10");
  const int32_t itemHead = Add<_TTableORGrouphead>({{"GroupType", "12"}, {"Group", "VORUR"}});
  const int32_t itemLine = Line(itemHead, "V");
  const int32_t groupLine = Add<_TTableORGroupline>({{"HeadId", std::to_string(itemHead)}, {"SubGroup", "VF"},
                                                     {"MembersAreGroup", "1"}});
  Add<_TTableINItems>({{"ItemCode", "SKRUFA"}, {"Description", "Skrúfa"}});
  Add<_TTableInGroup>({{"GroupId", "JARN"}, {"Description", "Járnvörur"}});
  Add<_TTableORGrouplink>({{"HeadId", std::to_string(itemHead)}, {"LineId", std::to_string(itemLine)},
                           {"Member", "SKRUFA"}});
  Add<_TTableORGrouplink>({{"HeadId", std::to_string(itemHead)}, {"LineId", std::to_string(groupLine)},
                           {"Member", "JARN"}});

  // Members: the person and workplace columns, off until switched on.
  _TTableORGrouplink people(db_.get());
  people.Open();
  people.SetIndexNumber(kORLinkByHeadLineMember);
  const std::vector<Variant> key{Variant(members), Variant(memberLine), Variant("10")};
  ASSERT_TRUE(people.Findkey(key));
  EXPECT_EQ(people.FieldByNameZv("Name")->AsString(), "");
  people.CRMPerson().SetActive(true);
  people.MemberWorkplace().SetActive(true);
  ASSERT_TRUE(people.Findkey(key));
  EXPECT_EQ(people.FieldByNameZv("Name")->AsString(), "Félagi 10");
  EXPECT_TRUE(people.FieldByNameZv("V_CustomerActive")->AsBoolean());
  EXPECT_EQ(people.FieldByNameZv("Description__IN"), nullptr);

  // Items: an item's columns, or the item group's where the subgroup holds groups.
  _TTableORGrouplink items(db_.get());
  items.SetGroupType(12);
  items.Open();
  items.Items().SetActive(true);
  items.ItemsGroup().SetActive(true);
  EXPECT_EQ(items.FieldByNameZv("Name"), nullptr);
  EXPECT_FALSE(items.FieldByNameZv("Description__IG")->Visible());
  items.SetIndexNumber(kORLinkByHeadLineMember);
  ASSERT_TRUE(items.Findkey({Variant(itemHead), Variant(itemLine), Variant("SKRUFA")}));
  EXPECT_EQ(items.FieldByNameZv("Description__IN")->AsString(), "Skrúfa");
  ASSERT_TRUE(items.Findkey({Variant(itemHead), Variant(groupLine), Variant("JARN")}));
  EXPECT_EQ(items.FieldByNameZv("Description__IG")->AsString(), "Járnvörur");
  items.SetUpForGroupInput();
  EXPECT_TRUE(items.FieldByNameZv("Description__IG")->Visible());
  EXPECT_FALSE(items.FieldByNameZv("Description__IN")->Visible());
  EXPECT_EQ(items.Obj().Member->Viewid, 9220);

  // Group type -1: no register columns at all.
  _TTableORGrouplink bare(db_.get());
  bare.SetGroupType(-1);
  bare.Open();
  EXPECT_EQ(bare.FieldByNameZv("Name"), nullptr);
  EXPECT_EQ(bare.FieldByNameZv("V_Customer"), nullptr);
}

TEST_F(ORGroups, ACompanysMembersAndChosenRecordsGoIntoASubgroup) {
  AddMember("10");
  AddMember("11", true);
  AddMember("12");
  // The unblocked ones, then the blocked ones after emptying the subgroup.
  ORAddMembersToGroupFromCompany(*db_, "", "FRA", "VIRK", "", "", 0, false, nullptr);
  const int32_t head = ORGetGroup(*db_, 11, "FRA");
  EXPECT_EQ(Where(head, "10"), std::vector<std::string>{"VIRK"});
  EXPECT_TRUE(Where(head, "11").empty());
  ORAddMembersToGroupFromCompany(*db_, "", "FRA", "VIRK", "", "", 1, true, nullptr);
  EXPECT_TRUE(Where(head, "10").empty());
  EXPECT_EQ(Where(head, "11"), std::vector<std::string>{"VIRK"});
  ORAddMembersToGroupFromCompany(*db_, "XX", "FRA", "VIRK", "", "", 2, false, nullptr);  // no such company
  EXPECT_TRUE(Where(head, "12").empty());

  // Chosen customer-file records: one already there is skipped; a refusal keeps what was linked.
  const int32_t single = Head("EINN");
  const int32_t a = Line(single, "A"), b = Line(single, "B");
  Link(single, a, "12");
  auto recordId = [&](const char* number) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.SetIndexNumber(1);
    EXPECT_TRUE(c.Findkey({Variant(std::string(number))}));
    return c.Obj().RecordId->AsInteger();
  };
  OrMemberMoveToGroupLink(*db_, 11, single, b, {recordId("10"), recordId("10"), 999999});
  EXPECT_EQ(Where(single, "10"), std::vector<std::string>{"B"});
  EXPECT_THROW(OrMemberMoveToGroupLink(*db_, 11, single, b, {recordId("11"), recordId("12")}), Exception);
  EXPECT_EQ(Where(single, "11"), std::vector<std::string>{"B"});
  EXPECT_EQ(Where(single, "12"), std::vector<std::string>{"A"});
}

// A link validated on a screen while another user deletes its subgroup, or the whole head group,
// is refused at its post: the delete took the subgroup's links, and a link stored after it would
// name a subgroup that is gone.
TEST_F(ORGroups, ALinkToASubgroupDeletedSinceItsScreenWasReadIsRefused) {
  AddMember("10");
  for (const bool wholeHead : {false, true}) {
    SCOPED_TRACE(wholeHead ? "head group deleted" : "subgroup deleted");
    const int32_t head = Head(wholeHead ? "FARINN" : "EFTIR");
    const int32_t line = Line(head, "S1");
    _TTableORGrouplink t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().HeadId->SetAsInteger(head);
    t.Obj().LineId->SetAsInteger(line);
    t.Obj().Member->SetAsString("10");
    t.Validate(nullptr);
    {
      auto other = Connect("bjorn");
      if (wholeHead) {
        _TTableORGrouphead heads(other.get());
        heads.Open();
        heads.SetIndexNumber(0);
        ASSERT_TRUE(heads.Findkey({Variant(head)}));
        heads.Delete();
      } else {
        _TTableORGroupline lines(other.get());
        lines.Open();
        lines.SetIndexNumber(kORLineById);
        ASSERT_TRUE(lines.Findkey({Variant(line)}));
        lines.Delete();
      }
    }
    EXPECT_THROW(t.Post(), Exception);
    t.Cancel();
    int left = 0;
    _TTableORGrouplink links(db_.get());
    links.Open();
    for (links.First(); !links.Eof(); links.Next()) left += links.Obj().LineId->AsInteger() == line ? 1 : 0;
    EXPECT_EQ(left, 0);
  }
}

// A subgroup and a point rule counting from it, each acted on after the screen of the other was
// read: the rule validated while the subgroup was there is refused once another user deleted it,
// and the subgroup's delete, asked while no rule counted from it, is refused once another user
// added one.
TEST_F(ORGroups, ASubgroupAndAPointRuleCountingFromItMeetAtTheWrite) {
  const int32_t head = Head("PUNKTAR");
  auto countRules = [&](int32_t line) {
    int n = 0;
    _TTableORMemberPointCalcRules rules(db_.get());
    rules.Open();
    for (rules.First(); !rules.Eof(); rules.Next()) n += rules.FieldByNameZv("SubGroupID")->AsInteger() == line ? 1 : 0;
    return n;
  };
  {
    const int32_t line = Line(head, "FER");
    _TTableORMemberPointCalcRules rule(db_.get());
    rule.Open();
    rule.Insert();
    rule.FieldByNameZv("RuleType")->SetAsInteger(3);
    rule.FieldByNameZv("SubGroupID")->SetAsInteger(line);
    rule.Validate(nullptr);
    {
      auto other = Connect("bjorn");
      _TTableORGroupline lines(other.get());
      lines.Open();
      lines.SetIndexNumber(kORLineById);
      ASSERT_TRUE(lines.Findkey({Variant(line)}));
      lines.Delete();
    }
    EXPECT_THROW(rule.Post(), Exception);
    rule.Cancel();
    EXPECT_EQ(countRules(line), 0);
  }
  {
    const int32_t line = Line(head, "VERDUR");
    _TTableORGroupline lines(db_.get());
    lines.Open();
    lines.SetIndexNumber(kORLineById);
    ASSERT_TRUE(lines.Findkey({Variant(line)}));
    std::string why;
    ASSERT_TRUE(lines.CanDelete(why));
    {
      auto other = Connect("bjorn");
      _TTableORMemberPointCalcRules rule(other.get());
      rule.Open();
      rule.Insert();
      rule.FieldByNameZv("RuleType")->SetAsInteger(3);
      rule.FieldByNameZv("SubGroupID")->SetAsInteger(line);
      rule.Validate(nullptr);
      rule.Post();
    }
    try {
      lines.Delete();
      ADD_FAILURE() << "deleted";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("upphafspunkta"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ORGetSubGroup(*db_, line), "VERDUR");
    EXPECT_EQ(countRules(line), 1);
  }
}

}  // namespace
}  // namespace zv::testing

// Two users adding the same member to a group of users or of companies, the same number to the
// member companies, or granting one right, at the same moment, each past the validation before the other wrote: stored
// once, and the later user meets the rule's words, never the record manager's status. Two users touching one record's
// stamp at once both get through; of two users deleting one company group, one takes it with its lines and links and
// the other meets another user's work in words. A group deleted while another user adds a company to
// it leaves no company in a group that is gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "tables/system/company.h"
#include "tables/base/record_cascades.h"
#include "foundation/exception.h"
#include "dataset/variant.h"
#include "tables/system/rights_services.h"
#include "tables/system/user_groups.h"
#include "tables/system/user_rights.h"
#include "tables/system/users.h"
#include "tests/support/head_and_line_rounds.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv {
namespace {

using testing::OneTakenOneRefused;
using testing::RunTwoUserRounds;
using testing::StationRefusal;
using testing::TTwoUserRounds;
using testing::TwoUserRounds;

// The stations write over connections of their own, while the fixture's db_ prepares a round and
// counts afterwards what was stored.
class GroupsTwoUsers : public test::InstallationTest {
protected:
  GroupsTwoUsers() : InstallationTest(test::CompaniesVHAndFT()) {}
  // The base must run first, since db_ is used right after it. anna and bjorn are both the names
  // the stations connect under and the members the cases put into groups.
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableUsers users(db_.get());
    users.Open();
    for (const char* id : {"anna", "bjorn"}) {
      users.Insert();
      users.Obj().UserId->SetAsString(id);
      users.Post();
    }
  }

  // A group head of each kind, made before a round; answers its record id.
  int32_t AddUserGroup(const std::string& id) {
    // The answer is the record id and not the code, because the lines of a user group point at
    // their head through HeadId.
    _TTableUserGroupHead heads(db_.get());
    heads.Open();
    heads.Insert();
    heads.Obj().UserGroupId->SetAsString(id);
    heads.Post();
    return heads.Obj().RecordId->AsInteger();
  }
  // A company group is pointed at in two ways: its company lines carry this record id in HeadId,
  // its user links carry the code in CompanyGroupId. Cases about links therefore look rows up by
  // code.
  int32_t AddCompanyGroup(const std::string& id) {
    _TTableCompanyGroupHead heads(db_.get());
    heads.Open();
    heads.Insert();
    heads.Obj().CompanyGroupId->SetAsString(id);
    heads.Post();
    return heads.Obj().RecordId->AsInteger();
  }

  // The rows of `T` for which `mine` holds, read in this process after a round.
  template <class T>
  int Count(const std::function<bool(T&)>& mine) {
    // The table is opened anew for each count and read from first to last, so the count rests on
    // what the stations have stored and not on an earlier cursor.
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) n += mine(t) ? 1 : 0;
    return n;
  }
};

// A case: what each station fills in a new row of its table (validated, then posted once both
// have validated), the rows of the round counted afterwards, and what a refusal must say (empty:
// both writes are to be taken).
struct TGroupRace {
  const char* Name;
  // Runs before the stations start, and is null where a round needs nothing beforehand.
  std::function<void(int round)> Prepare;
  // Calls `together` once, at the point where both stations must have arrived before either goes
  // on. Where that call stands decides which race is tried. An exception leaving Write is judged
  // against Refusal.
  std::function<void(TzvDefaultDatabase& db, int round, int station, const std::function<void()>& together)> Write;
  std::function<int(int round)> Stored;
  // The rows Stored should count after the round, whichever station came first.
  int Wanted;
  std::string Refusal;
};

TEST_F(GroupsTwoUsers, OneMemberAddedTwiceAtOnceIsStoredOnceAndRefusedInWords) {
  std::vector<int32_t> heads;  // the group of each round, made before the stations start
  // The condition groups as (same || station == 0): with `same` both stations take anna, without
  // it station 1 takes bjorn.
  auto user = [](int station, bool same) { return same || station == 0 ? "anna" : "bjorn"; };
  auto userGroupLine = [&](bool same) {
    // `same` is captured by value because the returned function outlives the call that had it as a
    // parameter; `heads` and `user` live as long as the test body and can be referred to.
    return [&, same](TzvDefaultDatabase& db, int round, int station, const std::function<void()>& together) {
      _TTableUserGroupLine t(&db);
      t.Open();
      t.Insert();
      // The round is the index, so Prepare has to add exactly one id per round, in order.
      t.Obj().HeadId->SetAsInteger(heads[round]);
      t.Obj().UserId->SetAsString(user(station, same));
      // Both stations validate while neither row is stored, so neither can see the duplicate here.
      // The refusal has to come out of Post.
      t.Validate(nullptr);
      together();
      t.Post();
    };
  };
  auto userGroupLines = [&](int round) {
    return Count<_TTableUserGroupLine>([&](auto& t) { return t.Obj().HeadId->AsInteger() == heads[round]; });
  };
  // Each case has a letter prefix of its own for its keys and adds the round number, so rows left
  // by earlier rounds and cases do not clash with new ones or enter their counts. The second case
  // is the counterpart of the first: two different users at once must both be stored.
  const std::vector<TGroupRace> cases = {
      {"one user into one user group", [&](int round) { heads.push_back(AddUserGroup("UG" + std::to_string(round))); },
       userGroupLine(true), userGroupLines, 1, "Notandi anna er nú þegar til."},
      {"two users into one user group",
       [&](int round) { heads.push_back(AddUserGroup("UH" + std::to_string(round))); }, userGroupLine(false),
       userGroupLines, 2, ""},
      {"one user into one company group",
       [&](int round) { heads.push_back(AddCompanyGroup("CU" + std::to_string(round))); },
       [&](TzvDefaultDatabase& db, int round, int, const std::function<void()>& together) {
         // The link names its group by code, so the record id kept by Prepare is not needed here.
         _TTableCompanyGroupLink t(&db);
         t.Open();
         t.Insert();
         t.Obj().CompanyGroupId->SetAsString("CU" + std::to_string(round));
         t.Obj().ItemId->SetAsString("anna");
         t.Validate(nullptr);
         together();
         t.Post();
       },
       [&](int round) {
         return Count<_TTableCompanyGroupLink>(
             [&](auto& t) { return t.Obj().CompanyGroupId->AsString() == "CU" + std::to_string(round); });
       },
       1, "Notandi anna er nú þegar til."},
      {"one company into one company group",
       [&](int round) { heads.push_back(AddCompanyGroup("CC" + std::to_string(round))); },
       [&](TzvDefaultDatabase& db, int round, int, const std::function<void()>& together) {
         _TTableCompanyGroupLine t(&db);
         t.Open();
         t.Insert();
         t.Obj().HeadId->SetAsInteger(heads[round]);
         t.Obj().ItemId->SetAsString("VH");
         t.Validate(nullptr);
         together();
         t.Post();
       },
       [&](int round) {
         return Count<_TTableCompanyGroupLine>([&](auto& t) { return t.Obj().HeadId->AsInteger() == heads[round]; });
       },
       1, "Fyrirtækið VH er nú þegar til."},
      {"one member company number", nullptr,
       [&](TzvDefaultDatabase& db, int round, int station, const std::function<void()>& together) {
         _TTableMembershipCompany t(&db);
         t.Open();
         t.Insert();
         t.Obj().Number->SetAsString("N" + std::to_string(round));
         // The labour union numbers differ by station, K3-0 and K3-1 in round 3, so Number is the
         // one value that can clash.
         t.Obj().LaborUnionNumber->SetAsString("K" + std::to_string(round) + "-" + std::to_string(station));
         t.Validate(nullptr);
         together();
         t.Post();
       },
       [&](int round) {
         return Count<_TTableMembershipCompany>(
             [&](auto& t) { return t.Obj().Number->AsString() == "N" + std::to_string(round); });
       },
       1, "er þegar til."},
      {"one labour union number on two member companies", nullptr,
       [&](TzvDefaultDatabase& db, int round, int station, const std::function<void()>& together) {
         _TTableMembershipCompany t(&db);
         t.Open();
         t.Insert();
         // The case above turned round: here the numbers differ by station and the labour union
         // number is shared.
         t.Obj().Number->SetAsString("M" + std::to_string(round) + "-" + std::to_string(station));
         t.Obj().LaborUnionNumber->SetAsString("L" + std::to_string(round));
         t.Validate(nullptr);
         together();
         t.Post();
       },
       [&](int round) {
         return Count<_TTableMembershipCompany>(
             [&](auto& t) { return t.Obj().LaborUnionNumber->AsString() == "L" + std::to_string(round); });
       },
       1, "er þegar til á öðru aðildarfélagi."},
      {"one group's user link touched by two",
       [&](int round) {
         // No id is kept for this case, since the link is written, stamped and counted by the
         // group's code.
         AddCompanyGroup("CS" + std::to_string(round));
         _TTableCompanyGroupLink t(db_.get());
         t.Open();
         t.Insert();
         t.Obj().CompanyGroupId->SetAsString("CS" + std::to_string(round));
         t.Obj().ItemId->SetAsString("anna");
         t.Post();
       },
       [&](TzvDefaultDatabase& db, int round, int, const std::function<void()>& together) {
         // The stamp is one call with no validation step of its own to wait behind, so the
         // stations line up just before it.
         together();
         StampTableRecord(db, &k_TTableCompanyGroupLinkClass, 1, {Variant("CS" + std::to_string(round))});
       },
       [&](int round) {
         // A link still carrying "jon" as its modifier does not count, so 1 means that the row is
         // there and that a station's stamp reached it.
         return Count<_TTableCompanyGroupLink>([&](auto& t) {
           return t.Obj().CompanyGroupId->AsString() == "CS" + std::to_string(round) &&
                  t.Obj().RecordModifier->AsString() != "jon";
         });
       },
       1, ""},
      {"one company group deleted by two",
       [&](int round) {
         // The group gets one company line and one user link, so a delete that took the head alone
         // would leave rows behind for the count to find.
         heads.push_back(AddCompanyGroup("CX" + std::to_string(round)));
         _TTableCompanyGroupLine lines(db_.get());
         lines.Open();
         lines.Insert();
         lines.Obj().HeadId->SetAsInteger(heads.back());
         lines.Obj().ItemId->SetAsString("VH");
         lines.Post();
         _TTableCompanyGroupLink links(db_.get());
         links.Open();
         links.Insert();
         links.Obj().CompanyGroupId->SetAsString("CX" + std::to_string(round));
         links.Obj().ItemId->SetAsString("anna");
         links.Post();
       },
       [&](TzvDefaultDatabase& db, int round, int, const std::function<void()>& together) {
         _TTableCompanyGroupHead h(&db);
         h.Open();
         h.SetIndexNumber(1);
         // Both stations find the head before either deletes it. Without that, the later one could
         // fail with "no group" and the delete of a record already taken would not be tried.
         if (!h.Findkey({Variant("CX" + std::to_string(round))})) throw Exception("no group");
         together();
         h.Delete();
       },
       [&](int round) {
         // Heads, lines and links are added up, so 0 requires that all three went. A single
         // leftover line would make it 1 and fail the round, even if the head is gone.
         return Count<_TTableCompanyGroupHead>(
                    [&](auto& t) { return t.Obj().CompanyGroupId->AsString() == "CX" + std::to_string(round); }) +
                Count<_TTableCompanyGroupLine>([&](auto& t) { return t.Obj().HeadId->AsInteger() == heads[round]; }) +
                Count<_TTableCompanyGroupLink>(
                    [&](auto& t) { return t.Obj().CompanyGroupId->AsString() == "CX" + std::to_string(round); });
       },
       0, "notand"},
      {"one right of a group granted by two", nullptr,
       [&](TzvDefaultDatabase& db, int round, int station, const std::function<void()>& together) {
         // Looking for the right and writing it both lie inside this one call, so the stations
         // meet before it. They pass different values, 1 and 2; the case asks for one row and two
         // successes, not for whose value stays.
         together();
         UpdateUserRights(db, {"R" + std::to_string(round), 10250, 0, 0, 0, station + 1, false, 0});
       },
       [&](int round) {
         return Count<_TTableUserRights>(
             [&](auto& t) { return t.Obj().RightsId->AsString() == "R" + std::to_string(round); });
       },
       1, ""},
  };
  for (const TGroupRace& c : cases) {
    // The ids are looked up by round and the rounds begin again with each case; without this, a
    // case would find the groups of the one before it.
    heads.clear();
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / "two" / c.Name, TwoUserRounds(),
        {.Prepare = c.Prepare,
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               // Each station opens its own connection under its own user, so the two meet as
               // separate users and not as two tables of one session.
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 c.Write(*db, round, station, together);
                 return 0;
               } catch (const std::exception& e) {
                 // Turns the exception into the station's answer, measured against the words the
                 // case expects; an empty Refusal means that no error is expected at all.
                 return StationRefusal(*db, e, c.Refusal, station, round, c.Name);
               }
             },
         .Check =
             [&](int round, int first, int second) -> std::string {
               const int stored = c.Stored(round);
               // With a refusal expected, either station may be the one turned away. Without one,
               // both must answer 0 and the count must match; a wrong count alone is enough to
               // fail the round.
               if (!c.Refusal.empty()) return OneTakenOneRefused(first, second, stored, c.Wanted);
               if (first == 0 && second == 0 && stored == c.Wanted) return "";
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                      std::to_string(stored) + " stored where " + std::to_string(c.Wanted) + " should be";
             }});
    // The streamed part is evaluated only when the expectation fails, so front() is not reached on
    // an empty list.
    EXPECT_TRUE(rounds.Failures.empty()) << c.Name << ": " << rounds.Failures.front();
  }
}

TEST_F(GroupsTwoUsers, ACompanyAddedToAGroupAnotherUserDeletesLeavesNoLineOfAGoneGroup) {
  // Kept across the rounds because lines are counted by the head's record id, which has to be
  // known after the head itself is gone.
  std::vector<int32_t> heads;
  const std::string id = "CD";
  const testing::TTwoUserRounds rounds = testing::RunHeadDeletedWhileALineIsWritten(
      dir_ / "line of a deleted group", TwoUserRounds(), [this](const std::string& user) { return Connect(user); },
      {.MakeHead = [&](int round) { heads.push_back(AddCompanyGroup(id + std::to_string(round))); },
       .DeleteHead =
           [&](TzvDefaultDatabase& db, int round, const std::function<void()>& together) {
             _TTableCompanyGroupHead h(&db);
             h.Open();
             // Findkey searches the index chosen here, so the one on the group's code must be set
             // before it.
             h.SetIndexNumber(_TTableCompanyGroupHead::kByCompanyGroupId);
             if (!h.Findkey({Variant(id + std::to_string(round))})) throw Exception("no group");
             // The head is already found when the stations meet, so the delete and the line's Post
             // are what overlap.
             together();
             h.Delete();
           },
       .WriteLine =
           [&](TzvDefaultDatabase& db, int round, const std::function<void()>& together) {
             _TTableCompanyGroupLine t(&db);
             t.Open();
             t.Insert();
             t.Obj().HeadId->SetAsInteger(heads[round]);
             t.Obj().ItemId->SetAsString("VH");
             // Validated while the group still exists. If the delete comes first, it is Post that
             // has to notice that the head is gone.
             t.Validate(nullptr);
             together();
             t.Post();
           },
       .HeadThere =
           [&](int round) {
             return Count<_TTableCompanyGroupHead>(
                        [&](auto& t) { return t.Obj().CompanyGroupId->AsString() == id + std::to_string(round); }) > 0;
           },
       .Lines =
           [&](int round) {
             // Works without the head: a line left behind would still carry the old record id and
             // be counted.
             return Count<_TTableCompanyGroupLine>([&](auto& t) { return t.Obj().HeadId->AsInteger() == heads[round]; });
           }});
  // The result has to hold in each round, not just in some, since which station comes first can
  // change from one round to the next.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv

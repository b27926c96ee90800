// Two users doing one thing to one member at the same moment, each past the validation before the
// other wrote: what the rules refuse (a second open tax card, a second movement of a start date,
// a second link or voter, a subgroup code twice) is stored once and the later user is refused in
// the rule's words; what both may do (two months of a career) is stored whole. Members in the
// customer register and members only named by number both hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/or/member_logs.h"
#include "tables/or/or_elections.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_registers.h"
#include "tables/or/or_tax_cards.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

// Registered once for each test by `SetUp`, because the career case logs its months at this
// employer.
constexpr const char* kTwoUsersEmployer = "5501012340";

int32_t TwoUsersDay(int m, int d) { return static_cast<int32_t>(PackDate(2024, m, d)); }
int32_t TwoUsersLastDay(int m) { return static_cast<int32_t>(PackDate(2024, m + 1, 1)) - 1; }

// A member's number for the case and round: "0101" case "99" round.
std::string TwoUsersMemberOf(int caseNumber, int round) {
  // Both numbers are cut to two digits, so the result always has ten characters and fits the
  // buffer. Case 3 in round 7 gives "0101039907". Numbers differ for rounds 0 to 99 and repeat
  // after that.
  char text[16];
  std::snprintf(text, sizeof text, "0101%02d99%02d", caseNumber % 100, round % 100);
  return text;
}

// Counts the rows of a table for which `counted` is true.
template <class T, class F>
int TwoUsersCountRows(TzvDefaultDatabase& db, const F& counted) {
  // Reads every row through the test's own connection, so it counts what the stations left in the
  // database and not what they hold themselves.
  T t(&db);
  t.Open();
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) n += counted(t) ? 1 : 0;
  return n;
}

// Holds the rows the cases start from and the frame that runs one case over many rounds with two
// stations.
class ORTwoUsers : public test::InstallationTest {
protected:
  void SetUp() override {
    // The base has to run first, because `AddCustomer` writes through the connection it sets up.
    InstallationTest::SetUp();
    // The employer is stored with record type 0, where members get the default of 2.
    AddCustomer(kTwoUsersEmployer, 0);
  }
  void AddCustomer(const std::string& number, int32_t recType = 2) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString("Aðili " + number);
    c.Obj().RecType->SetAsInteger(recType);
    c.Post();
  }
  int32_t Head(const std::string& group) {
    _TTableORGrouphead t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().GroupType->SetAsInteger(ORGroupType::kMembers);
    t.Obj().Group->SetAsString(group);
    // Turning this off is what makes a second subgroup under the same head a breach, as one of the
    // cases needs.
    t.Obj().AllowMultiSelection->SetAsBoolean(false);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  int32_t Line(int32_t head, const std::string& code) {
    _TTableORGroupline t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().HeadId->SetAsInteger(head);
    t.Obj().SubGroup->SetAsString(code);
    t.Post();
    // A link names its subgroup by this line id together with the id of the head.
    return t.Obj().LineId->AsInteger();
  }
  int32_t Ballot() {
    _TTableORElectionBallot b(db_.get());
    b.Open();
    b.Insert();
    b.Obj().Title->SetAsString("Stjórnarkjör");
    b.Obj().DateFrom->SetAsDateTime(60000);
    b.Obj().DateTo->SetAsDateTime(60001);
    b.Post();
    return b.Obj().RecordId->AsInteger();
  }

  // A case: what each round starts from, what a station does (it reads and validates, calls
  // together(), then writes), and what the round leaves stored. `Refusal` is the rule's words
  // the later user meets; empty when both are to be taken.
  struct TCase {
    const char* What;
    std::function<void(int round)> Prepare;
    std::function<void(TzvDefaultDatabase& db, int round, int station, const std::function<void()>& together)> Work;
    std::function<std::string(int round)> Stored;  // empty when what is stored is right
    std::string Refusal;
  };

  // Runs the case's rounds; answers what they came to.
  TTwoUserRounds Run(const TCase& c, int caseNumber) {
    return RunTwoUserRounds(
        dir_ / ("case" + std::to_string(caseNumber)), TwoUserRounds(),
        {.Prepare = c.Prepare,
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               // A new connection is opened for each station in each round, under a different user
               // name for each of the two.
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 c.Work(*db, round, station, together);
                 return 0;
               } catch (const std::exception& e) {
                 // The exception is measured against the case's refusal words and becomes the
                 // station's answer, which `Check` reads. An answer of 0 means the work went
                 // through.
                 return StationRefusal(*db, e, c.Refusal, station, round);
               }
             },
         .Check = [&](int round, int first, int second) -> std::string {
           const std::string stored = c.Stored(round);
           // Where both may write, both must answer 0. Where the rule refuses, the answers must
           // add up to 1: one station through and one properly refused.
           const bool answered = c.Refusal.empty() ? first == 0 && second == 0 : first + second == 1;
           // An empty text means the round held. The answers alone are not enough, since two
           // polite answers could still leave wrong rows behind.
           if (answered && stored.empty()) return "";
           return "stations answered " + std::to_string(first) + " and " + std::to_string(second) +
                  (stored.empty() ? "" : ", " + stored);
         }});
  }
};

// Validates a new row of `table` filled by `fill`, meets the other station, and posts it.
template <class T>
void TwoUsersValidateMeetPost(TzvDefaultDatabase& db, const std::function<void(T&)>& fill,
                              const std::function<void()>& together) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t);
  // The order matters: both stations validate while neither row is stored, then meet, then write.
  // If they met first, one could see the other's row already at validation, and the check at the
  // write would go untried.
  t.Validate(nullptr);
  together();
  // A refusal is not caught here but goes on to the station's frame in `Run`, which turns it into
  // an answer.
  t.Post();
}

// Gives an empty text when the count is right, as `Stored` must, and otherwise a text such as "2
// cards stored where 1 should be".
std::string TwoUsersWant(const char* what, int stored, int wanted) {
  if (stored == wanted) return "";
  return std::to_string(stored) + " " + what + " stored where " + std::to_string(wanted) + " should be";
}

TEST_F(ORTwoUsers, RulesCheckedBeforeTheWriteHoldAtTheWrite) {
  // Each case's own rows, by round.
  std::vector<int32_t> heads, lines, twoHeads, twoLines, others, ballots, codeHeads;
  // Cases that need rows of their own add the ids to the lists above in `Prepare` and read them by
  // `[round]`. This holds as long as `Prepare` runs once a round, in order from round 0.
  const std::vector<TCase> cases = {
      {"two open tax cards of a member not in the register", nullptr,
       [](TzvDefaultDatabase& db, int round, int station, const auto& together) {
         TwoUsersValidateMeetPost<_TTableOrTaxCard>(db, [&](_TTableOrTaxCard& t) {
           t.Obj().Member->SetAsString(TwoUsersMemberOf(1, round));
           // Station 0 starts its card on 1 January and station 1 on 1 February. Neither sets an
           // end, so both are open cards of one member.
           t.Obj().DateFrom->SetAsInteger(TwoUsersDay(station + 1, 1));
           t.Obj().Percent->SetAsFloat(100);
         }, together);
       },
       [&](int round) {
         return TwoUsersWant("cards", TwoUsersCountRows<_TTableOrTaxCard>(*db_, [&](auto& t) {
           return t.Obj().Member->AsString().find(TwoUsersMemberOf(1, round)) != std::string::npos;
         }), 1);
       },
       "Einungis má hafa eina þannig færslu."},
      {"two months of a career of a member not in the register", nullptr,
       [](TzvDefaultDatabase& db, int round, int station, const auto& together) {
         // The career is read and written inside one call, with no separate validation to wait
         // behind, so the stations meet just before it.
         together();
         const int month = station + 1;
         // Both stations log the same member at the same employer, station 0 for January and
         // station 1 for February. Neither write may undo the other.
         ORLoggMemberCareer(db, TwoUsersMemberOf(2, round), kTwoUsersEmployer, "", "", TwoUsersDay(month, 1),
                            TwoUsersLastDay(month), 100, "", "");
       },
       [&](int round) -> std::string {
         for (int month : {1, 2}) {
           // A month counts as kept when some row starts by its first day and is open or reaches
           // the end that was logged. One row joined over both months passes as well as two
           // separate ones.
           const bool covered = TwoUsersCountRows<_TTableORMemCareer>(*db_, [&](auto& t) {
             return t.Obj().Member->AsString().find(TwoUsersMemberOf(2, round)) != std::string::npos &&
                    t.Obj().DateFrom->AsInteger() <= TwoUsersDay(month, 1) &&
                    (t.Obj().DateTo->AsInteger() == 0 || t.Obj().DateTo->AsInteger() >= TwoUsersLastDay(month));
           }) > 0;
           if (!covered) return "month " + std::to_string(month) + " lost";
         }
         return "";
       },
       ""},
      {"two movements of one start date", [&](int round) { AddCustomer(TwoUsersMemberOf(3, round)); },
       [](TzvDefaultDatabase& db, int round, int, const auto& together) {
         TwoUsersValidateMeetPost<_TTableORMemberMovements>(db, [&](_TTableORMemberMovements& t) {
           t.FieldByNameZv("Member")->SetAsString(TwoUsersMemberOf(3, round));
           // Both stations use 1 March, since the rule is about two movements with the same start.
           t.FieldByNameZv("DateFrom")->SetAsInteger(TwoUsersDay(3, 1));
         }, together);
       },
       [&](int round) {
         return TwoUsersWant("movements", TwoUsersCountRows<_TTableORMemberMovements>(*db_, [&](auto& t) {
           return t.FieldByNameZv("Member")->AsString().find(TwoUsersMemberOf(3, round)) != std::string::npos;
         }), 1);
       },
       "með þessari dagsetningu frá"},
      {"one member linked twice into one subgroup",
       [&](int round) {
         AddCustomer(TwoUsersMemberOf(4, round));
         // Every round gets a new head, so links from earlier rounds cannot cause a refusal in
         // this one.
         heads.push_back(Head("A" + std::to_string(round)));
         lines.push_back(Line(heads.back(), "S1"));
       },
       [&](TzvDefaultDatabase& db, int round, int, const auto& together) {
         TwoUsersValidateMeetPost<_TTableORGrouplink>(db, [&](_TTableORGrouplink& t) {
           t.Obj().HeadId->SetAsInteger(heads[round]);
           t.Obj().LineId->SetAsInteger(lines[round]);
           t.Obj().Member->SetAsString(TwoUsersMemberOf(4, round));
         }, together);
       },
       [&](int round) {
         return TwoUsersWant("links", TwoUsersCountRows<_TTableORGrouplink>(*db_, [&](auto& t) {
           // The head belongs to this round alone, so counting the links under it is enough and
           // the member need not be compared.
           return t.Obj().HeadId->AsInteger() == heads[round];
         }), 1);
       },
       "er þegar skráð/-ur."},
      {"one member linked into two subgroups of a head of one registration",
       [&](int round) {
         AddCustomer(TwoUsersMemberOf(5, round));
         twoHeads.push_back(Head("B" + std::to_string(round)));
         twoLines.push_back(Line(twoHeads.back(), "S1"));
         others.push_back(Line(twoHeads.back(), "S2"));
       },
       [&](TzvDefaultDatabase& db, int round, int station, const auto& together) {
         TwoUsersValidateMeetPost<_TTableORGrouplink>(db, [&](_TTableORGrouplink& t) {
           t.Obj().HeadId->SetAsInteger(twoHeads[round]);
           // The stations choose different subgroups, S1 and S2, so this is not the same link
           // twice. What refuses the second is that the head allows one registration only.
           t.Obj().LineId->SetAsInteger(station == 0 ? twoLines[round] : others[round]);
           t.Obj().Member->SetAsString(TwoUsersMemberOf(5, round));
         }, together);
       },
       [&](int round) {
         return TwoUsersWant("links", TwoUsersCountRows<_TTableORGrouplink>(*db_, [&](auto& t) {
           return t.Obj().HeadId->AsInteger() == twoHeads[round];
         }), 1);
       },
       "sem leyfir ekki margskráningar"},
      {"one voter added twice to a ballot",
       [&](int round) {
         AddCustomer(TwoUsersMemberOf(6, round));
         ballots.push_back(Ballot());
       },
       [&](TzvDefaultDatabase& db, int round, int, const auto& together) {
         TwoUsersValidateMeetPost<_TTableORElectionVoter>(db, [&](_TTableORElectionVoter& t) {
           // The voter row holds the ballot's id as text, so the number is converted here and
           // again where the rows are counted.
           t.Obj().BallotId->SetAsString(std::to_string(ballots[round]));
           t.Obj().Number->SetAsString(TwoUsersMemberOf(6, round));
           t.Obj().VoterType->SetAsInteger(kORElectionMemberVoters);
         }, together);
       },
       [&](int round) {
         return TwoUsersWant("voters", TwoUsersCountRows<_TTableORElectionVoter>(*db_, [&](auto& t) {
           return t.Obj().BallotId->AsString() == std::to_string(ballots[round]);
         }), 1);
       },
       "Kjósandi er nú þegar til staðar í kosningu."},
      {"one subgroup code added twice", [&](int round) { codeHeads.push_back(Head("C" + std::to_string(round))); },
       [&](TzvDefaultDatabase& db, int round, int, const auto& together) {
         TwoUsersValidateMeetPost<_TTableORGroupline>(db, [&](_TTableORGroupline& t) {
           // Both stations add the code S1 under the same new head, so the code is free when each
           // of them validates.
           t.Obj().HeadId->SetAsInteger(codeHeads[round]);
           t.Obj().SubGroup->SetAsString("S1");
         }, together);
       },
       [&](int round) {
         return TwoUsersWant("subgroups", TwoUsersCountRows<_TTableORGroupline>(*db_, [&](auto& t) {
           return t.Obj().HeadId->AsInteger() == codeHeads[round];
         }), 1);
       },
       "er þegar til."},
  };
  // Setting this variable runs only the cases whose description contains its text: "voter" picks
  // the ballot case alone. When it is not set, all cases run.
  const char* only = std::getenv("ZV_TWO_USER_CASE");
  for (size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    if (only != nullptr && std::string(c.What).find(only) == std::string::npos) continue;
    SCOPED_TRACE(c.What);
    // The number comes from the place in the list and not from how many cases have run, so a case
    // keeps its directory name when others are passed over. Member numbers use the case numbers
    // written in the cases themselves.
    const TTwoUserRounds rounds = Run(c, static_cast<int>(i) + 1);
    // A race may go well by chance, so every round has to hold. The texts of the rounds that did
    // not are printed.
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing

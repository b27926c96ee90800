// Two users putting one thing at the same moment where it may be once, each past the validation
// before the other wrote: an application on a meeting, a person invited to a meeting, a member on
// a typed-in remittance journal, the customer of a new employer two journals name. It is stored
// once, and the later user meets the rule's words.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/ge_person.h"
#include "tables/or/journal_services.h"
#include "tables/or/or_meetings.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

// Runs two stations, logged in as different users on their own connections, that write the same
// thing at one moment, round after round. A station fills its record, waits in together() for the
// other, and then writes, so neither has seen the other's row beforehand. A count over the table
// afterwards shows how many rows came through. In the first test one station must be refused with
// the rule's words; in the second both must succeed though one customer is made.
constexpr const char* kOnceMember = "0101302129";
constexpr const char* kOnceEmployer = "5501012340";
constexpr int32_t kMeetingPersonKind = 20;

class OROnceTwoUsers : public test::InstallationTest {
protected:
  void AddCustomer(const std::string& number, int32_t recType) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString("Aðili " + number);
    c.Obj().RecType->SetAsInteger(recType);
    c.Post();
  }
  int32_t NewMeeting() {
    _TTableORMeetingHead h(db_.get());
    h.Open();
    h.Insert();
    h.Post();
    return h.FieldByNameZv("RecordId")->AsInteger();
  }
  // An open application of a member of its own.
  void AddApplication(int32_t number) {
    // The number fills six digits after 0101, so 503 becomes 0101000503; the remainder keeps it at
    // ten characters, which fit the buffer with the closing null.
    char member[16];
    std::snprintf(member, sizeof member, "0101%06d", number % 1000000);
    _TTableORMemberShip t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString(member);
    t.Obj().DateFrom->SetAsInteger(PackDate(2024, 11, 1));
    t.Obj().MembershipType->SetAsInteger(5);
    t.Obj().ApplicationNumber->SetAsInteger(number);
    t.Obj().ApplicationType->SetAsString("ALM");
    t.Obj().MembershipStatus->SetAsInteger(1);
    t.Post();
  }
  void AddPerson(const std::string& number) {
    _TTableGePerson t(db_.get());
    t.SetPersonType(kMeetingPersonKind);
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Post();
  }
  // A typed-in journal of the employer; answers its record id.
  int32_t NewJournal() {
    _TTableORJournalHead head(db_.get());
    head.Open();
    head.Insert();
    head.Obj().DateFrom->SetAsInteger(static_cast<int32_t>(PackDate(2024, 11, 1)));
    head.Obj().Customer->SetAsString(kOnceEmployer);
    head.Obj().WorkplaceId->SetAsString("1");
    head.Obj().MembershipCompany->SetAsString("EFLING");
    head.Obj().JournalCreateType->SetAsInteger(0);
    head.Post();
    return head.Obj().RecordId->AsInteger();
  }
};

TEST_F(OROnceTwoUsers, TwoUsersPuttingOneThingWhereItIsOnceStoreItOnce) {
  // Both are there for the journal case: the member is the line's supporter and the employer the
  // journal's customer.
  AddCustomer(kOnceMember, 2);
  AddCustomer(kOnceEmployer, 0);
  // Prepare must have set the round's entry before a station or the count uses it, since a missing
  // round would read as 0 through operator[].
  std::map<int, int32_t> heads;  // the round's meeting or journal
  auto application = [](int round) { return 500 + round; };
  // Built from the round alone, so Prepare, both stations and the count arrive at the same number:
  // round 3 gives 0202000003.
  auto person = [](int round) {
    char text[16];
    std::snprintf(text, sizeof text, "0202%06d", round);
    return std::string(text);
  };
  struct Case {
    const char* What;
    std::function<void(int round)> Prepare;
    // Connected as the station's user: writes the station's row, calling together() between its
    // validation and its post.
    std::function<void(TzvDefaultDatabase&, int round, const std::function<void()>& together)> Write;
    // Counts the round's rows once both stations have answered; the head id leaves out rows from
    // other rounds.
    std::function<int(int round)> Stored;
    const char* Refusal;
  };
  // The stations meet between validation and post, so the refusal has to come at the post. With
  // together() any earlier, the slower station could be turned away by Validate, and the case
  // would prove nothing about the post.
  auto validateAndPost = [](TzvTable& t, const std::function<void()>& together) {
    t.Validate(nullptr);
    together();
    t.Post();
  };
  const Case cases[] = {
      {"one application on one meeting",
       [&](int round) {
         heads[round] = NewMeeting();
         AddApplication(application(round));
       },
       [&](TzvDefaultDatabase& db, int round, const std::function<void()>& together) {
         _TTableORMeetingLine t(&db);
         t.Open();
         t.Insert();
         t.FieldByNameZv("HeadId")->SetAsInteger(heads[round]);
         t.FieldByNameZv("ApplicationNumber")->SetAsInteger(application(round));
         validateAndPost(t, together);
       },
       [&](int round) {
         _TTableORMeetingLine t(db_.get());
         t.Open();
         int n = 0;
         for (t.First(); !t.Eof(); t.Next())
           n += t.FieldByNameZv("HeadId")->AsInteger() == heads[round] &&
                t.FieldByNameZv("ApplicationNumber")->AsInteger() == application(round);
         return n;
       },
       "er nú þegar skráð á fund"},
      {"one person invited to one meeting",
       [&](int round) {
         heads[round] = NewMeeting();
         AddPerson(person(round));
       },
       [&](TzvDefaultDatabase& db, int round, const std::function<void()>& together) {
         _TTableORMeetingPerson t(&db);
         t.Open();
         t.Insert();
         t.FieldByNameZv("HeadId")->SetAsInteger(heads[round]);
         t.FieldByNameZv("SSNumber")->SetAsString(person(round));
         validateAndPost(t, together);
       },
       [&](int round) {
         _TTableORMeetingPerson t(db_.get());
         t.Open();
         int n = 0;
         for (t.First(); !t.Eof(); t.Next())
           n += t.FieldByNameZv("HeadId")->AsInteger() == heads[round] &&
                _BOff_(t.FieldByNameZv("SSNumber")->AsString()) == person(round);
         return n;
       },
       "Fundarmaður er núþegar skráður á fundinn."},
      {"one member on one typed-in journal", [&](int round) { heads[round] = NewJournal(); },
       [&](TzvDefaultDatabase& db, int round, const std::function<void()>& together) {
         _TTableORJournalHead head(&db);
         head.Open();
         // Without its journal the line would have no master to belong to, so the station stops
         // here with a text that is not the rule's.
         if (!head.Findkey({Variant(heads[round])})) throw Exception("the round's journal is not there");
         _TTableORJournalLine t(&db);
         t.Open();
         // The head id is not set by hand; it comes from the linked journal, and the count below
         // finds the line by that id.
         t.LinkMaster(&head);
         t.Insert();
         t.Obj().Supporter->SetAsString(kOnceMember);
         t.Obj().Fund1Amount->SetAsFloat(5000);
         validateAndPost(t, together);
       },
       [&](int round) {
         _TTableORJournalLine t(db_.get());
         t.Open();
         int n = 0;
         for (t.First(); !t.Eof(); t.Next())
           n += t.Obj().HeadId->AsInteger() == heads[round] && _BOff(t.Obj().Supporter->AsString()) == kOnceMember;
         return n;
       },
       "er þegar skráður á þessa skilagrein."},
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const Case& k = cases[c];
    SCOPED_TRACE(k.What);
    // Each case gets a directory of its own, case0, case1 and case2, so the cases do not share
    // one.
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(c)), TwoUserRounds(),
        {.Prepare = k.Prepare,
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               // Each station opens its own connection under its own user; sharing db_ would make
               // it one user writing twice.
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 k.Write(*db, round, together);
                 // 0 tells Check that the row was stored; an exception is answered through
                 // StationRefusal, which is given the words the rule should use.
                 return 0;
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, k.Refusal, station, round);
               }
             },
         .Check = [&](int round, int first, int second) { return OneTakenOneRefused(first, second, k.Stored(round), 1); }});
    // A race can go well by chance, so every round has to hold; the failures are printed when one
    // does not.
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

// Two journals naming one new employer booked at once: the customer for the journal is made once,
// and neither user's booking fails on the other's.
TEST_F(OROnceTwoUsers, TwoUsersMakingTheCustomerOfOneNewEmployerMakeItOnce) {
  // A new number each round: round 0 gives 5501019910. The length stays at ten digits up to round
  // 89.
  auto employer = [](int round) { return "55010199" + std::to_string(10 + round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "employer", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               // Carries the number and name to the service; it is never posted itself and is
               // cancelled afterwards, so a stored customer comes from ORCreateCustomerForJournal.
               _TTableARCustomer named(db.get());
               named.Open();
               named.Insert();
               named.Obj().Number->SetAsString(employer(round));
               named.Obj().Name->SetAsString("Vinnuveitandi " + employer(round));
               // Both stations have their record filled before either asks for the customer, so
               // the two calls run against each other.
               together();
               ORCreateCustomerForJournal(*db, named, nullptr);
               named.Cancel();
               return 0;
             } catch (const std::exception& e) {
               // No refusal words are given, because here neither user should be turned away.
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableARCustomer c(db_.get());
             const int made =
                 CountStored(c, [&](auto& t) { return _BOff_(t.Obj().Number->AsString()) == employer(round); });
             // Unlike the test above, both stations must answer 0, and one customer must exist. An
             // empty text passes the round; the other return says what went wrong.
             if (first == 0 && second == 0 && made == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(made) + " made";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing

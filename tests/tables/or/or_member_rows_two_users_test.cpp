// Two users writing rows of members (and weights of a course) at the same moment, each past the
// validation before the other wrote: a second membership period or career of one member on one
// start date, one membership number on two members, or two overlapping weight periods of one
// course, is stored once and the later user meets the rule's words. A member held in the engine's
// order (his record, then his number) while another user logs his career takes turns with it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/record_references.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/or/career_history.h"
#include "tables/or/membership_periods.h"
#include "lookups/member_lookups.h"
#include "tables/or/member_lock.h"
#include "engine/key_value_lock.h"
#include "tables/or/member_logs.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_point_rules.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

constexpr const char* kRowsEmployer = "5501012340";

std::string RowsMember(int caseNumber, int round, int which) {
  char text[16];
  std::snprintf(text, sizeof text, "0202%02d%02d%02d", caseNumber % 100, round % 100, which % 100);
  return text;
}

class ORMemberRowsTwoUsers : public test::InstallationTest {
protected:
  void AddCustomer(const std::string& number, int32_t recType = 2) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString("Aðili " + number);
    c.Obj().RecType->SetAsInteger(recType);
    c.Post();
  }
  // Counts the rows of `table` whose field `field` holds `text`.
  int CountRows(TzvTable& table, const char* field, const std::string& text) {
    table.Open();
    int n = 0;
    for (table.First(); !table.Eof(); table.Next())
      n += table.FieldByNameZv(field)->AsString().find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

// A case: the table a station writes a row of, the rows' fields (by station) and the marker field
// that tells the round's rows apart. Course weights ride along: one course's periods kept apart.
struct TRowsCase {
  const char* What;
  int Members;  // 1: both stations write for one member; 2: each for a member of his own; 0: none
  std::function<std::unique_ptr<TzvTable>(TzvDatabase*)> Make;
  std::function<void(TzvTable&, const std::string& member, int station, const std::string& marker)> Fill;
  const char* Marker;
  const char* Refusal;
};

TEST_F(ORMemberRowsTwoUsers, RulesOfOneStartDateAndOneNumberHoldAtTheWrite) {
  AddCustomer(kRowsEmployer, 0);
  const int32_t leapDay = static_cast<int32_t>(PackDate(2024, 2, 29));
  const TRowsCase cases[] = {
      {"two periods of one member on one start date", 1,
       [](TzvDatabase* d) { return std::make_unique<_TTableORMemberShip>(d); },
       [&](TzvTable& t, const std::string& member, int, const std::string& marker) {
         t.FieldByNameZv("Member")->SetAsString(member);
         t.FieldByNameZv("DateFrom")->SetAsInteger(leapDay);
         t.FieldByNameZv("Description")->SetAsString(marker);
       },
       "Description", "með þessari dagsetningu frá"},
      {"one membership number given to two members", 2,
       [](TzvDatabase* d) { return std::make_unique<_TTableORMemberShip>(d); },
       [&](TzvTable& t, const std::string& member, int station, const std::string& marker) {
         t.FieldByNameZv("Member")->SetAsString(member);
         t.FieldByNameZv("DateFrom")->SetAsInteger(leapDay + station);
         t.FieldByNameZv("MembershipNumber")->SetAsString(marker);
       },
       "MembershipNumber", "Þegar er skráð félagsnúmer"},
      {"two careers of one member, employer and start date", 1,
       [](TzvDatabase* d) { return std::make_unique<_TTableORMemCareer>(d); },
       [&](TzvTable& t, const std::string& member, int station, const std::string& marker) {
         t.FieldByNameZv("Member")->SetAsString(member);
         t.FieldByNameZv("Company")->SetAsString(kRowsEmployer);
         t.FieldByNameZv("DateFrom")->SetAsInteger(leapDay);
         t.FieldByNameZv("WorkPercentage")->SetAsFloat(50 + station);
         t.FieldByNameZv("Description")->SetAsString(marker);
       },
       "Description", "með þessari dagsetningu frá"},
      {"two overlapping weight periods of one course", 0,
       [](TzvDatabase* d) { return std::make_unique<_TTableORCourseWeight>(d); },
       [&](TzvTable& t, const std::string&, int station, const std::string& marker) {
         t.FieldByNameZv("Course")->SetAsString(marker);
         t.FieldByNameZv("DateFrom")->SetAsInteger(station == 0 ? PackDate(2024, 1, 1) : PackDate(2024, 3, 1));
         t.FieldByNameZv("DateTo")->SetAsInteger(station == 0 ? PackDate(2024, 6, 30) : PackDate(2024, 12, 31));
       },
       "Course", "fellur innan annarrar færslu"},
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const TRowsCase& k = cases[c];
    SCOPED_TRACE(k.What);
    auto marker = [c](int round) { return "M" + std::to_string(c) + "-" + std::to_string(round); };
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(c)), TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               for (int m = 0; m < k.Members; ++m) AddCustomer(RowsMember(c, round, m));
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 std::unique_ptr<TzvTable> t = k.Make(db.get());
                 t->Open();
                 t->Insert();
                 k.Fill(*t, RowsMember(c, round, k.Members == 1 ? 0 : station), station, marker(round));
                 t->Validate(nullptr);
                 together();
                 t->Post();
                 return 0;
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, k.Refusal, station, round);
               }
             },
         .Check =
             [&](int round, int first, int second) {
               std::unique_ptr<TzvTable> t = k.Make(db_.get());
               return OneTakenOneRefused(first, second, CountRows(*t, k.Marker, marker(round)), 1);
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

// Two members' careers posted at once at the employer whose careers make their workplaces, both
// naming a workplace not there yet (as the remittance post logs them, past no validation): the
// workplace is made once and both careers are stored. (Before, both made it and the later post
// met the record manager's duplicate key on the workplaces.)
TEST_F(ORMemberRowsTwoUsers, TwoCareersMakingOneNewWorkplaceAtOnceMakeItOnce) {
  AddCustomer(kORWorkplaceMakingEmployer, 0);
  auto workplace = [](int round) { return "77" + std::to_string(round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "workplace", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             for (int m = 0; m < 2; ++m) AddCustomer(RowsMember(90, round, m));
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableORMemCareer t(db.get());
               t.Open();
               t.Insert();
               t.FieldByNameZv("Member")->SetAsString(RowsMember(90, round, station));
               t.FieldByNameZv("Company")->SetAsString(kORWorkplaceMakingEmployer);
               t.FieldByNameZv("Workplace")->SetAsString(workplace(round));
               t.FieldByNameZv("DateFrom")->SetAsInteger(static_cast<int32_t>(PackDate(2024, 2, 1)));
               together();
               t.Post();
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check = [&](int round, int first, int second) -> std::string {
         _TTableARWorkPlace places(db_.get());
         _TTableORMemCareer careers(db_.get());
         const int made = CountRows(places, "Number", workplace(round));
         const int stored = CountRows(careers, "Workplace", workplace(round));
         if (first == 0 && second == 0 && made == 1 && stored == 2) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                std::to_string(made) + " workplaces made, " + std::to_string(stored) + " careers stored";
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// Two users logging two members into one group at once, as two journals of a new month posted
// together: the head group and its subgroup are made once, and both members are linked in it.
TEST_F(ORMemberRowsTwoUsers, TwoUsersLoggingIntoAGroupNotYetMadeMakeItOnce) {
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "log", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             for (int m = 0; m < 2; ++m) AddCustomer(RowsMember(9, round, m));
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               together();
               ORLoggMemberToGroup(*db, ORGroupType::kMembers, RowsMember(9, round, station), "NYIR" + std::to_string(round),
                                   "2024-desember", "Nýir", "", "", false);
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             const int32_t head = ORGetGroup(*db_, ORGroupType::kMembers, "NYIR" + std::to_string(round));
             _TTableORGrouphead heads(db_.get());
             _TTableORGroupline lines(db_.get());
             _TTableORGrouplink links(db_.get());
             const int headCount = CountRows(heads, "Group", "NYIR" + std::to_string(round));
             int lineCount = 0, linkCount = 0;
             lines.Open();
             for (lines.First(); !lines.Eof(); lines.Next()) lineCount += lines.Obj().HeadId->AsInteger() == head ? 1 : 0;
             links.Open();
             for (links.First(); !links.Eof(); links.Next()) linkCount += links.Obj().HeadId->AsInteger() == head ? 1 : 0;
             if (first == 0 && second == 0 && headCount == 1 && lineCount == 1 && linkCount == 2) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + "; " +
                    std::to_string(headCount) + " heads, " + std::to_string(lineCount) + " subgroups, " +
                    std::to_string(linkCount) + " links";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// A row a manager merges into: the later of two adjoining careers (or membership periods) of a
// member is merged into the earlier by one user's manager, while another user deletes the earlier.
struct TMergeCase {
  const char* What;
  std::function<std::unique_ptr<TzvTable>(TzvDatabase*)> Make;
  int ByMemberStart;  // the table's key by member and start
  // Loads the member's rows into the case's manager and merges them, then together(), then saves.
  std::function<void(TzvDatabase*, const std::string& member, const std::function<void()>& together)> Merge;
  const char* Refusal;
  int32_t MergedEnd;  // the end the earlier row takes from the later one
};

// Whichever comes first, one row is left: the delete refused on the changed row, or the save
// refused in words with nothing written; never both gone.
TEST_F(ORMemberRowsTwoUsers, ARowDeletedWhileTheRowsMergedIntoItAreSavedLeavesOneOfThem) {
  AddCustomer(kRowsEmployer, 0);
  const int32_t earlyFrom = static_cast<int32_t>(PackDate(2019, 1, 1)), earlyTo = static_cast<int32_t>(PackDate(2019, 12, 31));
  const int32_t lateFrom = static_cast<int32_t>(PackDate(2020, 1, 1)), lateTo = static_cast<int32_t>(PackDate(2020, 6, 30));
  const TMergeCase cases[] = {
      {"careers", [](TzvDatabase* d) { return std::make_unique<_TTableORMemCareer>(d); }, _TTableORMemCareer::kByMember,
       [](TzvDatabase* d, const std::string& member, const std::function<void()>& together) {
         TORMemberCareerHistoryManager manager(d);
         manager.LoadData(member, false, false);
         manager.DoExecute();
         together();
         manager.SaveData();
       },
       "Annar notandi hefur eytt starfsferli", lateTo},
      // The merged period is the latest, and stays open.
      {"membership periods", [](TzvDatabase* d) { return std::make_unique<_TTableORMemberShip>(d); },
       _TTableORMemberShip::kByMember,
       [](TzvDatabase* d, const std::string& member, const std::function<void()>& together) {
         TORMembershipPeriodManager manager(d);
         manager.LoadData(member);
         manager.DoExecute();
         together();
         manager.SaveData();
       },
       "Annar notandi hefur eytt aðildartímabili", 0},
  };
  struct Stored {
    int32_t From, To;
    bool operator==(const Stored&) const = default;
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const TMergeCase& k = cases[c];
    SCOPED_TRACE(k.What);
    auto member = [c](int round) { return RowsMember(10 + c, round, 0); };
    auto stored = [&](int round) {
      std::vector<Stored> rows;
      std::unique_ptr<TzvTable> t = k.Make(db_.get());
      t->Open();
      for (t->First(); !t->Eof(); t->Next())
        if (t->FieldByNameZv("Member")->AsString().find(member(round)) != std::string::npos)
          rows.push_back({t->FieldByNameZv("DateFrom")->AsInteger(), t->FieldByNameZv("DateTo")->AsInteger()});
      return rows;
    };
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("merge" + std::to_string(c)), TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               AddCustomer(member(round));
               std::unique_ptr<TzvTable> t = k.Make(db_.get());
               t->Open();
               for (auto [from, to] : {std::pair{earlyFrom, earlyTo}, std::pair{lateFrom, lateTo}}) {
                 t->Insert();
                 t->FieldByNameZv("Member")->SetAsString(member(round));
                 if (c == 0) {
                   t->FieldByNameZv("Company")->SetAsString(kRowsEmployer);
                   t->FieldByNameZv("Workplace")->SetAsString("10");
                 }
                 t->FieldByNameZv("DateFrom")->SetAsInteger(from);
                 t->FieldByNameZv("DateTo")->SetAsInteger(to);
                 t->Post();
               }
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 if (station == 0) {
                   k.Merge(db.get(), member(round), together);
                 } else {
                   std::unique_ptr<TzvTable> t = k.Make(db.get());
                   t->Open();
                   t->SetIndexNumber(k.ByMemberStart);
                   if (!t->Findkey({Variant(member(round)), Variant(earlyFrom)})) return 4;
                   together();
                   t->Delete();
                 }
                 return 0;
               } catch (const std::exception& e) {
                 // The delete meets the other user's change in the engine's words.
                 if (station == 1 && std::string(e.what()).find("Database error number") == std::string::npos) {
                   if (db->TransactionActive()) db->Rollback();
                   return 1;
                 }
                 return StationRefusal(*db, e, station == 0 ? k.Refusal : "", station, round);
               }
             },
         .Check =
             [&](int round, int saved, int deleted) -> std::string {
               const std::vector<Stored> rows = stored(round);
               if (saved == 0 && deleted == 1 && rows == std::vector<Stored>{{earlyFrom, k.MergedEnd}}) return "";
               if (saved == 1 && deleted == 0 && rows == std::vector<Stored>{{lateFrom, lateTo}}) return "";
               return "the save answered " + std::to_string(saved) + ", the delete " + std::to_string(deleted) + "; " +
                      std::to_string(rows.size()) + " rows left";
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

// One user holds a member as a write naming him holds him (his record, until the transaction ends)
// and then works under his lock; another logs a career of his at the same moment, under the same
// lock, asking for it first. Both take the record before the number, so they take turns and both
// get through.
TEST_F(ORMemberRowsTwoUsers, AMemberHeldByAWriteWhileAnotherUserLogsHisCareerTakeTurns) {
  AddCustomer(kRowsEmployer, 0);
  auto member = [](int round) { return RowsMember(20, round, 0); };
  const int32_t from = static_cast<int32_t>(PackDate(2021, 1, 1)), to = static_cast<int32_t>(PackDate(2021, 6, 30));
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "record then number", TwoUserRounds(),
      {.Prepare = [&](int round) { AddCustomer(member(round)); },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             // The members' key locks opened before the start (the first takes a while), so that
             // the order below is the one met.
             { const TKeyValueHold opened(db->SharedTable(IDTABLEARCUSTOMERS), "opened " + std::to_string(station)); }
             try {
               if (station == 0) {
                 db->StartTransaction();
                 TzvTable& members = db->SharedTable(IDTABLEARCUSTOMERS);
                 if (gRecordHold.Hold(members, IDTABLEARCUSTOMERS, _TTableARCustomer::kByNumber,
                                      {Variant(member(round))}) != TzvHoldResult::Held)
                   return 4;
                 together();
                 // The other user's career log asks for the member's lock first.
                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
                 { TORMemberLock lock(*db, member(round)); }
                 db->Commit();
               } else {
                 together();
                 ORLoggMemberCareer(*db, member(round), kRowsEmployer, "", "", from, to, 100, "", "");
               }
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check = [&](int round, int first, int second) -> std::string {
         _TTableORMemCareer careers(db_.get());
         const int stored = CountRows(careers, "Member", member(round));
         if (first == 0 && second == 0 && stored == 1) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                std::to_string(stored) + " careers stored";
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing

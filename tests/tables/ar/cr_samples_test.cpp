// CRM samples and relations: the head's count kept by lines posted under it, a sample deleted with
// its lines, log rows and selection text, samples made and extended from a selection, the letter
// log, and person relations made once and changed from either side.
#include "tables/ar/cr_samples.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "lookups/crm_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ar/cr_services.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/person_link.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_member_tables.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/crm_fixture.h"

namespace zv::testing {
namespace {

// The helpers go through table objects of their own, so they see and write stored rows, apart from
// any row a test has open for editing.
class CRSamples : public CrmTest {
protected:
  // Answers -1 when the head does not exist, to tell that apart from a head with 0 lines.
  int32_t HeadCount(int32_t recordId) {
    _TTableCRSampleHead t(db_.get());
    t.Open();
    return t.Findkey({Variant(recordId)}) ? t.Obj().Count->AsInteger() : -1;
  }
  void AddLogRow(int32_t sample, int32_t line) {
    Add<_TTableGeActionLogg>({{"LinkType", "3"}, {"LinkId", std::to_string(sample)}, {"LinkLineId", std::to_string(line)}});
  }
  // Each party is a pair of type and number, kept in the order given. The number is passed on as
  // typed, blanks included.
  static TSampleCollection Selection(const std::string& name, const std::vector<std::pair<int32_t, std::string>>& parties) {
    TSampleCollection c{name, "Úrval", {}};
    for (auto& [type, number] : parties) c.Items.push_back(TSampleItem{.Number = number, .NumberType = type});
    return c;
  }
};

// The head is being edited while lines are posted under it: the count must reach the stored head
// without ending the edit or being overwritten when the edit is posted.
TEST_F(CRSamples, LinesUnderALinkedHeadKeepItsCountAndItsEditState) {
  _TTableCRSampleHead heads(db_.get());
  heads.Open();
  heads.Insert();
  heads.Obj().Sample->SetAsString("VOR");
  heads.Post();
  _TTableCRSampleLine lines(db_.get());
  lines.Open();
  // The link has to stand before the lines are inserted: they are given no SampleRecordId here and
  // belong to the head through it.
  lines.ActiveMaster(&heads);
  heads.Edit();
  heads.Obj().Description->SetAsString("Vorherferð");
  for (const char* member : {"1", "2", "3"}) {
    lines.Insert();
    lines.Obj().Member->SetAsString(member);
    lines.Post();
  }
  EXPECT_EQ(heads.State(), dsEdit);
  // The edit began when the count was 0. Posting it must save the description and still leave 3 in
  // the stored head.
  heads.Post();
  const int32_t id = heads.Obj().RecordId->AsInteger();
  EXPECT_EQ(HeadCount(id), 3);
  lines.First();
  // The delete goes through the linked table, so the count follows it down from 3 to 2.
  lines.Delete();
  EXPECT_EQ(HeadCount(id), 2);
  // Lines of an unlinked table leave the count alone.
  Add<_TTableCRSampleLine>({{"SampleRecordId", std::to_string(id)}, {"Member", "4"}});
  EXPECT_EQ(HeadCount(id), 2);
  // Drops the link to the local head table while both tables still exist.
  lines.ActiveMaster(nullptr);
}

// A second sample, HAUST, with one line and one log row shows that the delete keeps to its own
// sample.
TEST_F(CRSamples, ASampleGoesWithItsLinesLogRowsAndSelectionText) {
  const int32_t kept = Add<_TTableCRSampleHead>({{"Sample", "HAUST"}});
  const int32_t line = Add<_TTableCRSampleLine>({{"SampleRecordId", std::to_string(kept)}, {"Member", "9"}});
  AddLogRow(kept, line);
  _TTableCRSampleHead heads(db_.get());
  heads.Open();
  heads.Insert();
  heads.Obj().Sample->SetAsString("VOR");
  // The text is set like any field but lands in the memo register under the head's record id,
  // where the next check finds it after the post.
  heads.FieldByNameZv("SelectionText")->SetAsString("Allir í Reykjavík");
  heads.Post();
  const int32_t id = heads.Obj().RecordId->AsInteger();
  // rfind from position 0 tests that the memo begins with the text; what may follow it is left
  // open.
  EXPECT_EQ(GetGeMemo(*db_, IDTABLECRSAMPLEHEAD, id, 0, 500).rfind("Allir í Reykjavík", 0), 0u);
  for (const char* member : {"1", "2"}) {
    const int32_t l = Add<_TTableCRSampleLine>({{"SampleRecordId", std::to_string(id)}, {"Member", member}});
    AddLogRow(id, l);
  }
  AddLogRow(id, 0);
  heads.Delete();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLECRSAMPLEHEAD, id, 0, 500), "");
  EXPECT_EQ(Count<_TTableCRSampleLine>(), 1);
  EXPECT_EQ(Count<_TTableGeActionLogg>(), 1);
}

// Member 200's latest period, 2024, has no number, so the one from 2020, F-17, is shown.
TEST_F(CRSamples, AMemberShowsTheNumberOfItsLatestPeriodThatHasOne) {
  struct Period {
    const char* Member;
    int EndYear;
    const char* Number;
  };
  _TTableORMemberShip periods(db_.get());
  periods.Open();
  for (const Period& p : {Period{"200", 2020, "F-17"}, Period{"200", 2024, ""}, Period{"201", 2025, "F-99"}}) {
    periods.Insert();
    periods.FieldByNameZv("Member")->SetAsString(p.Member);
    periods.FieldByNameZv("DateTo")->SetAsDateTime(EncodeDate(p.EndYear, 12, 31));
    periods.FieldByNameZv("MembershipNumber")->SetAsString(p.Number);
    periods.Post();
  }
  Add<_TTableCRSampleLine>({{"SampleRecordId", "1"}, {"MemberType", "11"}, {"Member", "200"}});
  // 201 does have a period with a number, F-99. The line is of type 0, a prospect, so it must show
  // nothing in spite of the matching number.
  Add<_TTableCRSampleLine>({{"SampleRecordId", "1"}, {"MemberType", "0"}, {"Member", "201"}});
  _TTableCRSampleLine lines(db_.get());
  lines.Open();
  lines.First();
  EXPECT_EQ(_BOff(lines.FieldByNameZv("MemberShipNumber")->AsString()), "F-17");
  lines.Next();
  EXPECT_EQ(lines.FieldByNameZv("MemberShipNumber")->AsString(), "");  // a prospect has none
}

TEST_F(CRSamples, AMemberLineMarksTheAttachmentsItsGrantApplicationLacks) {
  // A plain table given the application layout is enough to store the row that the sample lines
  // look up.
  TzvTable applications(db_.get());
  applications.UseLayout(kORApplicationHeadLayout);
  applications.Open();
  applications.Insert();
  applications.FieldByNameZv("ApplicationNumber")->SetAsInteger(77);
  applications.FieldByNameZv("AttachmentData2")->SetAsBoolean(true);
  applications.FieldByNameZv("AttachmentData4")->SetAsBoolean(true);
  applications.Post();
  struct Case {
    const char* MemberType;
    const char* Application;
    const char* Expected;  // AppNeedAttachment1-4 joined by "|"
  };
  // The application holds attachments 2 and 4, so 1 and 3 are marked as lacking: "X||X|". A line
  // whose application is unknown or 0 gets no marks, rather than four.
  const Case cases[] = {
      {"1", "77", "X||X|"},  // a member with the application
      {"11", "77", "X||X|"},
      {"0", "77", "|||"},    // a prospect: nothing
      {"1", "78", "|||"},    // no such application
      {"1", "0", "|||"},
  };
  for (const Case& c : cases)
    Add<_TTableCRSampleLine>(
        {{"SampleRecordId", "1"}, {"MemberType", c.MemberType}, {"Member", "200"}, {"ApplicationNumber", c.Application}});
  _TTableCRSampleLine lines(db_.get());
  lines.Open();
  EXPECT_EQ(lines.FieldByNameZv("AppNeedAttachment3")->DisplayLabel(), "Vantar skjal 3");
  lines.First();
  // The lines are read in the order they were added, so the table moves one row on for each case.
  for (const Case& c : cases) {
    std::string shown;
    for (int n = 1; n <= 4; ++n)
      shown += (n == 1 ? "" : "|") + _BOff(lines.FieldByNameZv("AppNeedAttachment" + std::to_string(n))->AsString());
    EXPECT_EQ(shown, c.Expected) << c.MemberType << " " << c.Application;
    lines.Next();
  }
}

// The switch is changed on an open table, and the next First must already obey it in both
// directions.
TEST_F(CRSamples, InactiveSamplesCanBeLeftOut) {
  Add<_TTableCRSampleHead>({{"Sample", "VIRKT"}});
  Add<_TTableCRSampleHead>({{"Sample", "GAMALT"}, {"InActive", "True"}});
  _TTableCRSampleHead heads(db_.get());
  heads.Open();
  // This index orders by sample name, so GAMALT comes before VIRKT although it was added later.
  heads.SetIndexNumber(1);
  for (bool skip : {true, false}) {
    heads.SetSkipInActive(skip);
    std::vector<std::string> shown;
    for (heads.First(); !heads.Eof(); heads.Next()) shown.push_back(heads.Obj().Sample->AsString());
    const std::vector<std::string> expected =
        skip ? std::vector<std::string>{"VIRKT"} : std::vector<std::string>{"GAMALT", "VIRKT"};
    EXPECT_EQ(shown, expected);
  }
}

TEST_F(CRSamples, ASampleMadeAgainAddsOnlyNewPartiesAndAnUnnamedOneIsNewEachTime) {
  // The blank in " 100" is intended: the next selection names the same party as "100", which must
  // count as already there.
  const TSampleCollection first = Selection("VOR", {{0, " 100"}, {1, "200"}});
  const int32_t id = MakeCRMSample(*db_, &first);
  ASSERT_NE(id, 0);
  // Repeating the selection answers the same head and adds no lines.
  EXPECT_EQ(MakeCRMSample(*db_, &first), id);
  EXPECT_EQ(Count<_TTableCRSampleLine>(), 2);
  const TSampleCollection more = Selection("VOR", {{0, "100"}, {1, "201"}});
  // 100 is already in the sample and 201 is new, so two lines become three. Party 200 is missing
  // from this selection but keeps its line.
  EXPECT_EQ(MakeCRMSample(*db_, &more), id);
  EXPECT_EQ(Count<_TTableCRSampleLine>(), 3);
  const TSampleCollection unnamed = Selection("", {{1, "200"}});
  // Without a name there is no existing sample to extend, so a new head is made although party 200
  // is in one already.
  const int32_t other = MakeCRMSample(*db_, &unnamed);
  EXPECT_NE(other, id);
  _TTableCRSampleHead heads(db_.get());
  heads.Open();
  ASSERT_TRUE(heads.Findkey({Variant(other)}));
  // The user's id (its first eight characters) and a time stamp of twelve digits.
  const std::string name = heads.Obj().Sample->AsString();
  const std::string user = db_->UserId().substr(0, 8);
  // The length is asserted first, because the checks below split the name at the end of the user's
  // part.
  ASSERT_EQ(name.size(), user.size() + 12) << name;
  EXPECT_EQ(name.substr(0, user.size()), user);
  EXPECT_EQ(name.find_first_not_of("0123456789", user.size()), std::string::npos) << name;
  EXPECT_EQ(MakeCRMSample(*db_, nullptr), 0);
  const TSampleCollection empty = Selection("TÓMT", {});
  EXPECT_EQ(MakeCRMSample(*db_, &empty), 0);
  // A selection without parties answers 0 and must not leave an empty head behind under its name.
  EXPECT_FALSE(CRSampleExists(*db_, "TÓMT", false));
}

TEST_F(CRSamples, TheLetterLogReachesProspectsAndCustomersFound) {
  Add<_TTableCRProspect>({{"IdNumber", "100"}, {"FullName", "Væntanlegur"}});
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.Insert();
  customers.Obj().Number->SetAsString("200");
  customers.Obj().Name->SetAsString("Kaupandi");
  customers.Post();
  // Four parties give two rows: the prospect 100 and the customer 200. Customer 299 does not
  // exist, and the entry of type 11 adds no row even though its number is a customer's.
  const TSampleCollection c = Selection("VOR", {{0, "100"}, {1, "200"}, {11, "200"}, {1, "299"}});
  CreateSampleLog(*db_, c, true, "Tilboð sent");
  _TTableGeActionLogg log(db_.get());
  log.Open();
  int rows = 0;
  for (log.First(); !log.Eof(); log.Next(), ++rows) {
    // Letters are logged with link type 4, not the 3 that the sample's own log rows carry.
    EXPECT_EQ(log.Obj().LinkType->AsInteger(), 4);
    EXPECT_EQ(log.Obj().ActionType->AsInteger(), 2);
    EXPECT_EQ(log.Obj().Detail->AsString(), "Tilboð sent");
  }
  EXPECT_EQ(rows, 2);
}

TEST_F(CRSamples, ARelationIsMadeOnceAndChangedFromEitherSide) {
  CreateCRMLinkRelation(*db_, 1, 8, "200", "300", "FOR", "BARN", 50);
  CreateCRMLinkRelation(*db_, 1, 8, "200", "300", "FOR", "BARN", 50);
  // A relation is stored as two links, one from each side, so two identical calls leave 2 rows,
  // not 4.
  EXPECT_EQ(Count<_TTableGePersonLink>(), 2);
  EXPECT_TRUE(CRMLinkRelationExists(*db_, 1, 8, "200", "300", "FOR", "BARN"));
  // The relation code is part of what makes a relation the same: with MAKI in place of BARN it is
  // another one.
  EXPECT_FALSE(CRMLinkRelationExists(*db_, 1, 8, "200", "300", "FOR", "MAKI"));
  _TTableGePersonLink links(db_.get());
  links.Open();
  links.First();
  const int32_t first = links.Obj().RecordId->AsInteger();
  // Each link holds the record id of its partner, which is how the other side is reached.
  const int32_t second = links.Obj().RelationRecordId->AsInteger();
  // The change is made through the second link, so AFI becomes its own code and BARNAB the
  // other's. The first link must get the two swapped, and both the percentage 25.
  ChangeCRMLinkRelation(*db_, second, "AFI", "BARNAB", 25);
  struct Expect {
    int32_t RecordId;
    const char* Own;
    const char* Other;
  };
  for (const Expect& e : {Expect{first, "BARNAB", "AFI"}, Expect{second, "AFI", "BARNAB"}}) {
    ASSERT_TRUE(links.Findkey({Variant(e.RecordId)}));
    EXPECT_EQ(links.Obj().ExtraLinkNumber->AsString(), e.Own);
    EXPECT_EQ(links.Obj().RelationLinkType->AsString(), e.Other);
    EXPECT_EQ(links.Obj().Percentagepart->AsFloat(), 25);
  }
  // A link whose partner is gone is removed when next changed.
  ASSERT_TRUE(links.Findkey({Variant(first)}));
  // Deleting one link directly leaves its partner pointing at a record that is gone.
  links.Delete();
  try {
    ChangeCRMLinkRelation(*db_, second, "A", "B", 0);
    ADD_FAILURE() << "an orphan was changed";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Linkur týndur - munaðarlaus felldur");
  }
  // The orphan's removal must last although the call ends in an exception.
  EXPECT_EQ(Count<_TTableGePersonLink>(), 0);
}

// Two users making at once what is made once: one relation between two parties (each from his own
// side), and one named sample of the same parties. Both are served, and the relation stands as one
// pair of links, the sample as one head with a line per party.
TEST_F(CRSamples, WhatIsMadeOnceIsMadeOnceByTwoUsersAtOnce) {
  // The round is part of the numbers and the name, so no round meets rows of another: round 7 uses
  // 27, 37 and VOR7.
  auto parent = [](int round) { return "2" + std::to_string(round); };
  auto child = [](int round) { return "3" + std::to_string(round); };
  auto sample = [](int round) { return "VOR" + std::to_string(round); };
  struct Case {
    const char* What;
    std::function<void(TzvDefaultDatabase&, int round, int station)> Make;
    std::function<int(int round)> Count;
    int Wanted;
  };
  const Case cases[] = {
      {"one relation made from both sides",
       [&](TzvDefaultDatabase& db, int round, int station) {
         // The second station states the same relation from the other end, with types, numbers and
         // codes all swapped. Both calls must come to the same pair.
         if (station == 0) CreateCRMLinkRelation(db, 1, 8, parent(round), child(round), "FOR", "BARN", 50);
         else CreateCRMLinkRelation(db, 8, 1, child(round), parent(round), "BARN", "FOR", 50);
       },
       [&](int round) {
         _TTableGePersonLink links(db_.get());
         links.Open();
         int n = 0;
         for (links.First(); !links.Eof(); links.Next()) {
           const std::string from = _BOff(links.Obj().FromNumber->AsString());
           // Links starting from either party are counted, so a pair made twice would give 4
           // instead of 2.
           n += from == parent(round) || from == child(round) ? 1 : 0;
         }
         return n;
       },
       2},
      {"one named sample of the same parties",
       [&](TzvDefaultDatabase& db, int round, int) {
         const TSampleCollection c = Selection(sample(round), {{0, parent(round)}, {1, child(round)}});
         // An answer of 0 is no exception by itself; throwing makes the station report it as a
         // failure.
         if (MakeCRMSample(db, &c) == 0) throw Exception("no sample made");
       },
       [&](int round) {
         _TTableCRSampleHead heads(db_.get());
         heads.Open();
         int n = 0;
         for (heads.First(); !heads.Eof(); heads.Next()) {
           if (_BOff(heads.Obj().Sample->AsString()) != sample(round)) continue;
           // The head counts once, and its lines with it.
           _TTableCRSampleLine lines(db_.get());
           lines.Open();
           // One head and its two lines make 3. A second head with lines of its own would give 6,
           // and a party entered twice 4.
           n += 1;
           for (lines.First(); !lines.Eof(); lines.Next())
             n += lines.Obj().SampleRecordId->AsInteger() == heads.Obj().RecordId->AsInteger() ? 1 : 0;
         }
         return n;
       },
       3},
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const Case& k = cases[c];
    SCOPED_TRACE(k.What);
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(c)), TwoUserRounds(),
        {.Station =
             [&](int round, int station, const std::function<void()>& together) {
               // Every station has its own connection and user. Connecting comes before the call
               // to together, so the time it takes is not part of the race.
               const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
               together();
               try {
                 k.Make(*db, round, station);
               } catch (const std::exception& e) {
                 // A failed call may leave its transaction open; it is rolled back before the
                 // station answers.
                 if (db->TransactionActive()) db->Rollback();
                 std::fprintf(stderr, "station %d: %s\n", station, e.what());
                 // A nonzero answer tells Check that this user was not served, and the reason goes
                 // to stderr.
                 return 3;
               }
               return 0;
             },
         .Check = [&](int round, int first, int second) -> std::string {
           const int stored = k.Count(round);
           // Both conditions are needed: a user turned away fails the round even if the rows are
           // right, and so do wrong rows when both were served. An empty text means the round
           // held.
           if (first == 0 && second == 0 && stored == k.Wanted) return "";
           return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                  std::to_string(stored) + " rows where " + std::to_string(k.Wanted) + " should be";
         }});
    // Every round has to hold, as a race lost only now and then is still a failure.
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing

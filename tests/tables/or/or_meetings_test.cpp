// Meetings that handle membership applications: numbering and deleting meetings, closing one, the
// checks of application groups, lines and persons, and the texts that answer an applicant.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/or/or_meetings.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_registers.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// Drives the meeting, line, person and application group tables directly on db_. The helpers each
// open a table object of their own, so what one test step writes reaches the next through stored
// rows, not shared buffers. NewMeeting hands out the record id that AddLine stores as HeadId, and
// AddApplication has to come first for an application number that AddLine is meant to accept.
// Refusals come out of Validate as exceptions, which the tests turn into texts and compare.
constexpr int32_t kCounter = _TTableORMeetingHead::kMeetingCounter;

class ORMeetings : public test::InstallationTest {
protected:
  // Answers the RecordId, not the MeetingNumber: lines and persons point to their meeting by
  // record id, while the number comes from the counter and can be given back.
  int32_t NewMeeting() {
    _TTableORMeetingHead h(db_.get());
    h.Open();
    h.Insert();
    h.Post();
    return h.FieldByNameZv("RecordId")->AsInteger();
  }
  // The number also serves as the day of November 2024, so 7 is stored as starting on 7 November
  // and numbers have to stay within 1 to 30. Every application belongs to the same member; the day
  // keeps their start dates apart.
  void AddApplication(int32_t number, int32_t status, const std::string& type = "ALM") {
    _TTableORMemberShip t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString("0101701234");
    t.Obj().DateFrom->SetAsInteger(PackDate(2024, 11, number));
    t.Obj().MembershipType->SetAsInteger(5);
    t.Obj().ApplicationNumber->SetAsInteger(number);
    t.Obj().ApplicationType->SetAsString(type);
    t.Obj().MembershipStatus->SetAsInteger(status);
    t.Post();
  }
  // Puts the application on the meeting through the line's checks; answers the refusal, if any.
  std::string AddLine(int32_t headId, int32_t application) {
    _TTableORMeetingLine lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.FieldByNameZv("HeadId")->SetAsInteger(headId);
    lines.FieldByNameZv("ApplicationNumber")->SetAsInteger(application);
    // A throw from either Validate or Post ends in the same catch, so an empty answer means the
    // line was stored.
    try {
      lines.Validate(nullptr);
      lines.Post();
      return "";
    } catch (const std::exception& e) {
      // The insert is still pending when a check throws; cancelling it keeps the refused line out
      // of the table.
      lines.Cancel();
      return e.what();
    }
  }
  std::string CanDelete(int32_t headId) {
    _TTableORMeetingHead h(db_.get());
    h.Open();
    // EXPECT rather than ASSERT, since the fatal googletest macros can't be used in a function
    // that returns a value.
    EXPECT_TRUE(h.Findkey({Variant(headId)}));
    std::string text;
    const bool can = h.CanDelete(text);
    // The answer and the text must agree: a reason is given exactly when deletion is refused.
    // Callers can therefore read an empty text as permission.
    EXPECT_EQ(can, text.empty());
    return text;
  }
};

// With the counter at 10 the first two meetings take it to 12, so it holds the last number given
// out, not the next one.
TEST_F(ORMeetings, OnlyTheNewestMeetingWithoutLinesGoesAndGivesItsNumberBack) {
  SetGeNumbers(*db_, kCounter, 10);
  const int32_t older = NewMeeting(), newest = NewMeeting();
  EXPECT_EQ(GetGeNumbers(*db_, kCounter), 12);
  const std::string notNewest = "Einungis hægt að eyða út nýjasta fundinum";
  const std::string hasLines = "Fundur er með umsóknir til skoðunar.";
  EXPECT_EQ(CanDelete(older), notNewest);
  EXPECT_EQ(CanDelete(newest), "");
  AddApplication(7, 1);
  // One application may stand on two meetings at once; the refusal of duplicates looks at a single
  // meeting. Here it gives both meetings a line.
  ASSERT_EQ(AddLine(newest, 7), "");
  ASSERT_EQ(AddLine(older, 7), "");
  EXPECT_EQ(CanDelete(newest), hasLines);
  // Both reasons apply to the older meeting, and they are joined by a line break with the age
  // reason first.
  EXPECT_EQ(CanDelete(older), notNewest + "\n" + hasLines);
  // The newest, once without lines, is deleted and its number given back.
  const int32_t third = NewMeeting();
  {
    // The third meeting took 13. Deleting it sets the counter back to 12, and the next insert
    // below is therefore offered 13 again.
    _TTableORMeetingHead h(db_.get());
    h.Open();
    ASSERT_TRUE(h.Findkey({Variant(third)}));
    EXPECT_EQ(h.FieldByNameZv("MeetingNumber")->AsInteger(), 13);
    h.Delete();
  }
  EXPECT_EQ(GetGeNumbers(*db_, kCounter), 12);
  _TTableORMeetingHead h(db_.get());
  h.Open();
  h.Insert();
  // The number is in the field right after Insert, before anything is posted, so the record can be
  // cancelled once it has been read.
  EXPECT_EQ(h.FieldByNameZv("MeetingNumber")->AsInteger(), 13);
  h.Cancel();
}

TEST_F(ORMeetings, TheMeetingsNumbersAreItsTimesAndInvitationUnderTheirOwnLabels) {
  _TTableORMeetingHead h(db_.get());
  h.Open();
  struct Case {
    const char* Field;
    const char* Label;
    TFieldType Type;
  } cases[] = {{"Tala1", "Fundur hefst", ftTime}, {"Tala2", "Fundi slitið", ftTime}, {"Tala3", "Fundarboð sent", ftBoolean}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Field);
    TzvField* f = h.FieldByNameZv(c.Field);
    EXPECT_EQ(f->DisplayLabel(), c.Label);
    EXPECT_EQ(f->DataType(), c.Type);
    EXPECT_EQ(f->SystemState(), 0);
  }
  // Stored as the numbers they are: a time of day and a mark come back as written.
  h.Insert();
  // 0.5 has an exact binary form, so a difference after reading back could not be put down to
  // rounding.
  h.FieldByNameZv("Tala1")->SetAsFloat(0.5);
  h.FieldByNameZv("Tala3")->SetAsBoolean(true);
  h.Post();
  const int32_t id = h.FieldByNameZv("RecordId")->AsInteger();
  // A second table object finds the row by its key, so the values checked come from the stored
  // record and not from the buffer of h.
  _TTableORMeetingHead read(db_.get());
  read.Open();
  ASSERT_TRUE(read.Findkey({Variant(id)}));
  EXPECT_DOUBLE_EQ(read.FieldByNameZv("Tala1")->AsFloat(), 0.5);
  EXPECT_TRUE(read.FieldByNameZv("Tala3")->AsBoolean());
  _TTableORMeetingLine lines(db_.get());
  lines.Open();
  EXPECT_EQ(lines.FieldByNameZv("HeadObsolete")->DisplayLabel(), "Fundur liðinn");
  EXPECT_EQ(lines.FieldByNameZv("NotificationSent")->DisplayLabel(), "Bréf sent");
  _TTableORMemberApplicationGroup groups(db_.get());
  groups.Open();
  EXPECT_EQ(groups.FieldByNameZv("JobTitle")->DisplayLabel(), "Starfsheiti");
  EXPECT_EQ(groups.FieldByNameZv("JobTitle")->FieldOptions, foLookup);
  EXPECT_EQ(groups.FieldByNameZv("IsJobTitleApplication")->DisplayLabel(), "Starfsheitisumsókn");
}

TEST_F(ORMeetings, ClosingAMeetingMarksItsLinesAndItsMemosAreKept) {
  const int32_t meeting = NewMeeting();
  for (int32_t n : {7, 8}) {
    AddApplication(n, 1);
    ASSERT_EQ(AddLine(meeting, n), "");
  }
  // Opens the table anew on each call to count what is stored at that moment; a true HeadObsolete
  // adds 1 to the sum.
  auto obsoleteLines = [&] {
    _TTableORMeetingLine lines(db_.get());
    lines.Open();
    int n = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) n += lines.FieldByNameZv("HeadObsolete")->AsBoolean();
    return n;
  };
  _TTableORMeetingHead h(db_.get());
  h.Open();
  ASSERT_TRUE(h.Findkey({Variant(meeting)}));
  // The first edit changes just the memo and must leave both lines unmarked. The second sets
  // Obsolete and marks both, which ties the marking to that field rather than to any post of the
  // head.
  h.Edit();
  h.FieldByNameZv("HeadMemoText")->SetAsString("Umsóknir");
  h.Post();
  EXPECT_EQ(obsoleteLines(), 0);
  // The memo text is kept apart from the head, under the table's id, the meeting's record id and
  // the numbers 100 and 0. A find result of 0 asks that the text begins with what was written.
  EXPECT_EQ(GetGeMemo(*db_, h.TableID(), meeting, 100, 0).find("Umsóknir"), 0u);
  h.Edit();
  h.FieldByNameZv("Obsolete")->SetAsBoolean(true);
  h.Post();
  EXPECT_EQ(obsoleteLines(), 2);
  // A meeting that is over no longer counts as open for its applications.
  EXPECT_EQ(ORApplicationIsOpenInMeeting(*db_, 7, 0), "");
}

TEST_F(ORMeetings, LinesTakeExistingUnhandledApplicationsOncePerMeeting) {
  const int32_t meeting = NewMeeting();
  AddApplication(7, 1);
  AddApplication(8, 5);
  EXPECT_EQ(AddLine(meeting, 7), "");
  // Application 7 is refused because the line above already put it on this meeting, 8 because it
  // was stored with status 5, and 9 because it was never added.
  const struct {
    int32_t Application;
    const char* Want;
  } cases[] = {{7, "Umsókn númer \"7\" er nú þegar skráð á fund"},
               {8, "Umsókn númer \"8\" er með stöðuna"},
               {9, "Umsókn númer \"9\" er ekki til."}};
  for (const auto& c : cases) {
    const std::string got = AddLine(meeting, c.Application);
    // Only a part of the message is looked for, as the refusal may carry more text, such as what
    // follows "með stöðuna".
    EXPECT_NE(got.find(c.Want), std::string::npos) << got;
  }
  // The line shows its application and the other open meetings it is on.
  const int32_t other = NewMeeting();
  ASSERT_EQ(AddLine(other, 7), "");
  // The refused attempts were cancelled, so the lines left are the two for application 7, one on
  // each meeting. Whichever comes first shows type ALM.
  _TTableORMeetingLine lines(db_.get());
  lines.Open();
  lines.FieldByNameZv("ApplicationOpenInMeeting")->SetActive(true);
  lines.First();
  EXPECT_EQ(lines.FieldByNameZv("ApplicationType")->AsString(), "ALM");
  EXPECT_FALSE(lines.FieldByNameZv("ApplicationHandled")->AsBoolean());
  EXPECT_EQ(lines.FieldByNameZv("ApplicationOpenInMeeting")->AsString(), "2");
}

TEST_F(ORMeetings, ApplicationGroupsAreCheckedAndGiveTheApplicantsTexts) {
  // Stores a group and answers the refusal, as AddLine does for lines. Each group gets the job
  // title RAF, so STH2 clashes with STH although their types differ.
  auto add = [&](const std::string& type, bool jobTitle, const std::string& union_) {
    _TTableORMemberApplicationGroup g(db_.get());
    g.Open();
    g.Insert();
    g.FieldByNameZv("ApplicationType")->SetAsString(type);
    g.FieldByNameZv("Description")->SetAsString("Umsókn " + type);
    g.FieldByNameZv("JobTitle")->SetAsString("RAF");
    g.FieldByNameZv("IsJobTitleApplication")->SetAsBoolean(jobTitle);
    g.FieldByNameZv("Group")->SetAsString(union_);
    try {
      g.Validate(nullptr);
      g.Post();
      return std::string();
    } catch (const std::exception& e) {
      g.Cancel();
      return std::string(e.what());
    }
  };
  // A job-title group needs neither a customer group nor a union; a second for the title does not pass.
  EXPECT_EQ(add("STH", true, ""), "");
  EXPECT_NE(add("STH2", true, "").find("Þegar er til umsóknarflokkur fyrir RAF starfsheitið."), std::string::npos);
  const std::string plain = add("ALM", false, "");
  EXPECT_NE(plain.find("Skrá þarf inn flokkur umsókninar."), std::string::npos) << plain;

  _TTableORMemberApplicationGroup g(db_.get());
  g.Open();
  // Index 1 is keyed by the application type, which lets the group be found by "STH" instead of
  // its record id.
  g.SetIndexNumber(1);
  ASSERT_TRUE(g.Findkey({Variant("STH")}));
  const int32_t id = g.FieldByNameZv("RecordId")->AsInteger();
  // The letters hang on the group's record id: statuses 3 and 5 are answered with memo 101, status
  // 4 with memo 102.
  InsertUpdateGeMemo(*db_, g.TableID(), id, 101, 0, "Samþykkt", 0);
  InsertUpdateGeMemo(*db_, g.TableID(), id, 102, 0, "Synjað", 0);
  const struct {
    int32_t Status;
    const char* Want;
  } letters[] = {{3, "Samþykkt"}, {5, "Samþykkt"}, {4, "Synjað"}, {0, ""}, {1, ""}, {2, ""}, {6, ""}, {7, ""}};
  for (const auto& c : letters)
    EXPECT_EQ(GetORMembershipApplicationMemoText(*db_, "STH", c.Status).substr(0, std::string(c.Want).size()),
              c.Want)
        << c.Status;
  EXPECT_EQ(GetORMembershipApplicationMemoText(*db_, "XX", 3), "");

  // Maps application number to type, so the numbers are listed in ascending order. The wording
  // depends on the count: none, one, two listed by number, and with three a general sentence
  // without numbers.
  std::map<int32_t, std::string> types;
  EXPECT_EQ(GetORMembershipApplicationResultString(*db_, &types, ""), "Engin tegund umsóknar");
  types[4] = "STH";
  EXPECT_EQ(GetORMembershipApplicationResultString(*db_, &types, ""), "Umsókn númer 4: Umsókn STH hefur verið móttekin");
  // No group exists for XX, so its description is empty and two spaces are left after "9:" in the
  // expected text.
  types[9] = "XX";
  EXPECT_EQ(GetORMembershipApplicationResultString(*db_, &types, ""),
            "Umsóknir númer 4: Umsókn STH og 9:  hafa verið mótteknar");
  types[11] = "STH";
  EXPECT_EQ(GetORMembershipApplicationResultString(*db_, &types, ""), "Umsóknir hafa verið mótteknar");
  EXPECT_NO_THROW(ORApplicationChangeStatus(*db_, 1, 3));  // no such application: nothing
}

TEST_F(ORMeetings, APersonNeedsAnIdentityNumberOfThePersonRegister) {
  const int32_t meeting = NewMeeting();
  _TTableORMeetingHead h(db_.get());
  h.Open();
  ASSERT_TRUE(h.Findkey({Variant(meeting)}));
  _TTableORMeetingPerson p(db_.get());
  // Linked before opening, so that Insert fills HeadId from the record h stands on; h must already
  // have found the meeting.
  p.LinkMaster(&h);
  p.Open();
  for (auto [number, want] : {std::pair{"", "Kennitala fundarmanns má ekki vera tóm."},
                              std::pair{"0101709999", "Fundarmaður 0101709999 er ekki á skrá."}}) {
    p.Insert();
    EXPECT_EQ(p.FieldByNameZv("HeadId")->AsInteger(), meeting);
    p.FieldByNameZv("SSNumber")->SetAsString(number);
    try {
      p.Validate(nullptr);
      // Reached only if Validate lets the person through. The failure is not fatal, so the record
      // is still cancelled and the next number tried.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(want), std::string::npos) << e.what();
    }
    p.Cancel();
  }
}

}  // namespace
}  // namespace zv::testing

// A booking's schedule rows: the four edit columns and their rules, the post that writes them back,
// the label colour, the resources shown read on the schedule's own database, and the row's memo.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tables/em/em_booking_schedule.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resources.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

// Group STOFA "Kennslustofur" with rooms 101 and 102, both booked for the booking's morning of
// 5 March 2024, rows written as the booking service keeps them, without its rules.
void Classrooms(TzvDefaultDatabase& db, const char* booking) {
  _TTableEMResourceGroup g(&db);
  g.Open();
  g.Insert();
  g.FieldByNameZv("GroupId")->SetAsString("STOFA");
  g.FieldByNameZv("Description")->SetAsString("Kennslustofur");
  g.Post();
  _TTableEMResource r(&db);
  r.Open();
  for (const char* room : {"101", "102"}) {
    r.Insert();
    r.FieldByNameZv("Number")->SetAsString(room);
    r.FieldByNameZv("Group")->SetAsString("STOFA");
    r.FieldByNameZv("Description")->SetAsString(std::string("Stofa ") + room);
    r.Post();
  }
  TzvTable& rb = db.SharedTable(IDTABLEEMRESOURCEBOOKING);
  for (const char* room : {"101", "102"}) {
    rb.Insert();
    rb.FieldByNameZv("BookingNumber")->SetAsString(booking);
    rb.FieldByNameZv("GroupId")->SetAsString("STOFA");
    rb.FieldByNameZv("ResourceCode")->SetAsString(room);
    rb.FieldByNameZv("DateFrom")->SetAsFloat(Day(2024, 3, 5, 9));
    rb.FieldByNameZv("DateTo")->SetAsFloat(Day(2024, 3, 5, 12));
    rb.Post();
  }
}

class Schedules : public BookingTest {
protected:
  // A schedule row of the booking from..to; answers its record id.
  int32_t Row(int32_t booking, double from, double to) {
    _TTableEMBookingSchedule t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("EventBookingRecordId")->SetAsInteger(booking);
    t.FieldByNameZv("BookingTimeFrom")->SetAsFloat(from);
    t.FieldByNameZv("BookingTimeTo")->SetAsFloat(to);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
};

TEST_F(Schedules, TheEditColumnsTheirRulesAndThePost) {
  const int32_t booking = Book(kEMKindSeminar, "S1", Day(2024, 3, 5), Day(2024, 3, 5));
  const int32_t id = Row(booking, Day(2024, 3, 5, 9), Day(2024, 3, 5, 12));
  _TTableEMBookingSchedule t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  auto at = [&](const char* name) { return t.FieldByNameZv(name)->AsFloat(); };
  EXPECT_EQ(at("DateFrom"), Day(2024, 3, 5));
  EXPECT_EQ(at("DateTo"), Day(2024, 3, 5));
  EXPECT_NEAR(at("TimeFrom"), 9.0 / 24, 1e-9);
  EXPECT_NEAR(at("TimeTo"), 12.0 / 24, 1e-9);
  EXPECT_EQ(t.FieldByNameZv("LabelColor")->AsInteger(), kEMScheduleDefaultColor);
  EXPECT_EQ(t.FieldByNameZv("BookingInfo")->AsString(), "S1 - Bókun S1");
  // An untouched row is written as it is.
  t.Edit();
  t.Post();
  EXPECT_EQ(at("BookingTimeFrom"), Day(2024, 3, 5, 9));
  // A later start on the same day pulls the end along.
  t.Edit();
  t.FieldByNameZv("TimeFrom")->SetAsFloat(13.0 / 24);
  EXPECT_NEAR(at("TimeTo"), 13.0 / 24, 1e-9);
  t.Post();
  EXPECT_NEAR(at("BookingTimeFrom"), Day(2024, 3, 5, 13), 1e-9);
  EXPECT_NEAR(at("BookingTimeTo"), Day(2024, 3, 5, 13), 1e-9);
  // A start day past the end moves the end day and keeps its time.
  t.Edit();
  t.FieldByNameZv("DateFrom")->SetAsFloat(Day(2024, 3, 7));
  EXPECT_EQ(at("DateTo"), Day(2024, 3, 7));
  EXPECT_NEAR(at("TimeTo"), 13.0 / 24, 1e-9);
  // An end before the start is refused.
  t.FieldByNameZv("DateTo")->SetAsFloat(Day(2024, 3, 6));
  try {
    t.Validate(nullptr);
    ADD_FAILURE() << "an end before the start passed";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Dagur til má ekki vera á undan en degi frá."), std::string::npos) << e.what();
  }
  t.Cancel();
}

TEST_F(Schedules, ARowKeepsAMemoCaptionedAsAnExtraDescription) {
  const int32_t booking = Book(kEMKindSeminar, "S1", Day(2024, 3, 5), Day(2024, 3, 5));
  const int32_t id = Row(booking, Day(2024, 3, 5, 9), Day(2024, 3, 5, 12));
  _TTableEMBookingSchedule t(db_.get());
  t.Open();
  TField* memo = t.FindField("TheMemo");
  ASSERT_NE(memo, nullptr) << "the schedule keeps no memo";
  EXPECT_EQ(memo->DisplayLabel(), "Aukalýsing");
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  t.Edit();
  memo->SetAsString("Kennt í stofu 3.\r\nTakið með bók.");
  t.Post();
  _TTableEMBookingSchedule other(db_.get());
  other.Open();
  ASSERT_TRUE(other.Findkey({Variant(id)}));
  EXPECT_EQ(other.FieldByNameZv("TheMemo")->AsString(), "Kennt í stofu 3.\r\nTakið með bók.");
  EXPECT_EQ(other.FieldByNameZv("TheMemo")->DisplayText(), "Kennt í stofu 3.\r\nTakið með bók.");
  EXPECT_NEAR(other.FieldByNameZv("BookingTimeTo")->AsFloat(), Day(2024, 3, 5, 12), 1e-9);
}

TEST_F(Schedules, TheResourcesOfTheBookingByGroup) {
  const int32_t booking = Book(kEMKindSeminar, "S2", Day(2024, 3, 5), Day(2024, 3, 6));
  const int32_t bare = Book(kEMKindSeminar, "S3", Day(2024, 3, 5), Day(2024, 3, 6));
  Classrooms(*db_, "S2");
  _TTableEMBookingSchedule t(db_.get());
  t.Open();
  EXPECT_EQ(t.CourseInfo(booking), "Kennslustofur:\nStofa 101\nStofa 102\n\n");
  EXPECT_EQ(t.CourseInfo(bare), "");
}

// Tables following one booking table leave it in either order, or the booking table goes first:
// the booking's scrolls reach the table that stays and the handler the booking had, and never a
// table that is gone (the last to leave gave the booking back the handler of one gone, and a
// schedule outliving its booking table reached the freed table as it went).
TEST_F(Schedules, TablesFollowingABookingLeaveItInAnyOrder) {
  Book(kEMKindSeminar, "S1", Day(2024, 3, 5), Day(2024, 3, 6));
  const int32_t last = Book(kEMKindSeminar, "S2", Day(2024, 3, 5), Day(2024, 3, 6));
  Row(last, Day(2024, 3, 5, 9), Day(2024, 3, 5, 12));
  auto rows = [](TzvTable& t) {
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  };
  for (const bool scheduleFirst : {true, false}) {
    SCOPED_TRACE(scheduleFirst ? "the schedule leaves first" : "the participants leave first");
    _TTableEMBooking master(db_.get());
    master.BookingType = kEMKindSeminar;
    master.Open();
    int scrolls = 0;
    master.AfterScroll = [&](TDataSet&) { ++scrolls; };
    auto schedule = std::make_unique<_TTableEMBookingSchedule>(db_.get());
    schedule->Open();
    schedule->LinkMaster(&master);
    auto participants = std::make_unique<_TTableEMParticipants>(db_.get());
    participants->Open();
    participants->LinkMaster(&master);
    if (scheduleFirst)
      schedule.reset();
    else
      participants.reset();
    scrolls = 0;
    master.Last();
    EXPECT_EQ(scrolls, 1);
    if (schedule) EXPECT_EQ(rows(*schedule), 1) << "the schedule follows the last booking";
    schedule.reset();
    participants.reset();
    master.First();
    EXPECT_EQ(scrolls, 2);
  }
  auto master = std::make_unique<_TTableEMBooking>(db_.get());
  master->BookingType = kEMKindSeminar;
  master->Open();
  _TTableEMBookingSchedule schedule(db_.get());
  schedule.Open();
  schedule.LinkMaster(master.get());
  master.reset();
  schedule.Insert();
  EXPECT_EQ(schedule.FieldByNameZv("EventBookingRecordId")->AsInteger(), 0) << "it follows no booking";
  schedule.Cancel();
}

// Two companies; the first database made (VH) is the process's default one.
class SchedulesOfTwoCompanies : public test::InstallationTest {
protected:
  SchedulesOfTwoCompanies() : InstallationTest(test::CompaniesVHAndFT()) {}
};

TEST_F(SchedulesOfTwoCompanies, TheResourcesAreTheSchedulesOwnCompanys) {
  std::unique_ptr<TzvDefaultDatabase> ft = Connect("jon", "FT");
  _TTableEMBooking b(ft.get());
  b.BookingType = kEMKindSeminar;
  b.Open();
  b.Insert();
  b.Obj().BookingNumber->SetAsString("S2");
  b.Obj().Name->SetAsString("Námskeið FT");
  b.Obj().BookingType->SetAsInteger(kEMKindSeminar);
  b.Obj().DateFrom->SetAsFloat(Day(2024, 3, 5));
  b.Obj().DateTo->SetAsFloat(Day(2024, 3, 6));
  b.Post();
  const int32_t booking = b.Obj().RecordId->AsInteger();
  Classrooms(*ft, "S2");
  _TTableEMBookingSchedule t(ft.get());
  t.Open();
  EXPECT_EQ(t.CourseInfo(booking), "Kennslustofur:\nStofa 101\nStofa 102\n\n");
}

}  // namespace
}  // namespace zv::testing

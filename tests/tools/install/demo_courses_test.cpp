// The demo's course and its seminar: four teaching days over two weeks, three registered students
// and one waiting, and a sale line for each registered one carrying its payer and participant; then
// the course desk's path on it: a one-week seminar made and made again, a student leaving.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking_schedule.h"
#include "tables/em/em_course_ops.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_sale_lines.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoCourses : public test::InstallationTest {
protected:
  DemoCourses() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  int32_t Seminar() {
    TzvTable& b = db_->SharedTable(IDTABLEEMBOOKING);
    for (b.First(); !b.Eof(); b.Next())
      if (b.FieldByNameZv("Courses")->AsString() == "ENS1") return b.FieldByNameZv("RecordId")->AsInteger();
    return 0;
  }
  std::vector<std::pair<double, double>> Schedule(int32_t booking) {
    _TTableEMBookingSchedule schedule(db_.get());
    schedule.Open();
    schedule.SetIndexNumber(kEMScheduleByBooking);
    schedule.SetRange({Variant(booking)}, {Variant(booking)});
    std::vector<std::pair<double, double>> rows;
    for (schedule.First(); !schedule.Eof(); schedule.Next())
      rows.emplace_back(schedule.FieldByNameZv("BookingTimeFrom")->AsFloat(), schedule.FieldByNameZv("BookingTimeTo")->AsFloat());
    return rows;
  }
  std::vector<int32_t> Statuses(int32_t booking) {
    _TTableEMParticipants p(db_.get());
    p.Open();
    p.SetIndexNumber(kEMParticipantsByBookingAndTime);
    p.SetRange({Variant(booking)}, {Variant(booking)});
    std::vector<int32_t> statuses;
    for (p.First(); !p.Eof(); p.Next()) statuses.push_back(p.FieldByNameZv("BookingStatus")->AsInteger());
    return statuses;
  }
  // The booking's sale lines: payer and participant of each.
  std::vector<std::pair<std::string, int32_t>> Lines(int32_t booking) {
    _TTableEMBookingSaleLines lines(db_.get());
    lines.Open();
    lines.SetIndexNumber(kEMSaleLinesByParticipant);
    lines.SetRange({Variant(booking)}, {Variant(booking)});
    std::vector<std::pair<std::string, int32_t>> all;
    for (lines.First(); !lines.Eof(); lines.Next())
      all.emplace_back(lines.FieldByNameZv("Customer")->AsString(), lines.FieldByNameZv("ParticipantRecordID")->AsInteger());
    return all;
  }
};

TEST_F(DemoCourses, TheSeminarOfENS1) {
  ASSERT_TRUE(EMCourseExists(*db_, "ENS1", false));
  const int32_t seminar = Seminar();
  ASSERT_NE(seminar, 0);
  EXPECT_EQ(Schedule(seminar).size(), 4u);
  EXPECT_EQ(Statuses(seminar), (std::vector<int32_t>{0, 0, 0, 1}));
  const auto lines = Lines(seminar);
  EXPECT_EQ(lines.size(), 3u);
  for (const auto& [payer, participant] : lines) {
    EXPECT_NE(participant, 0);
    EXPECT_FALSE(payer.empty());
  }
}

TEST_F(DemoCourses, AWeekOfENS1AndAStudentLeaving) {
  // Monday 21 to Sunday 27 September: two teaching days, the booking Monday to Wednesday.
  const int32_t week = CreateEMBookingForCourse(*db_, "ENS1", 0, PackDate(2026, 9, 21), PackDate(2026, 9, 27), false);
  ASSERT_NE(week, 0);
  const double monday = EncodeDate(2026, 9, 21), wednesday = EncodeDate(2026, 9, 23);
  auto rows = Schedule(week);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(rows[0].first, monday + 9.0 / 24, 1e-6);
  EXPECT_NEAR(rows[1].second, wednesday + 12.0 / 24, 1e-6);
  ASSERT_TRUE(EMBookingExists(*db_, week, false));
  TzvTable& b = db_->SharedTable(IDTABLEEMBOOKING);
  EXPECT_EQ(b.FieldByNameZv("DateFrom")->AsFloat(), monday);
  EXPECT_EQ(b.FieldByNameZv("DateTo")->AsFloat(), wednesday);
  // Made again over the same booking, it keeps two rows.
  EXPECT_EQ(CreateEMBookingForCourse(*db_, "ENS1", week, PackDate(2026, 9, 21), PackDate(2026, 9, 27), false), week);
  EXPECT_EQ(Schedule(week).size(), 2u);

  // The first registered student of the demo seminar leaves: the waiting one moves up, and the
  // leaver's uninvoiced line goes with it.
  const int32_t seminar = Seminar();
  const auto before = Lines(seminar);
  ASSERT_EQ(before.size(), 3u);
  _TTableEMParticipants p(db_.get());
  p.Open();
  p.SetIndexNumber(kEMParticipantsByBookingAndTime);
  p.SetRange({Variant(seminar)}, {Variant(seminar)});
  p.First();
  const std::string leaver = p.FieldByNameZv("Participants")->AsString();
  const int32_t leaverId = p.FieldByNameZv("RecordId")->AsInteger();
  ASSERT_TRUE(RemoveParticipantFromCourse(*db_, seminar, kEMPersonCustomer, leaver));
  EXPECT_EQ(Statuses(seminar), (std::vector<int32_t>{0, 0, 0}));
  const auto after = Lines(seminar);
  ASSERT_EQ(after.size(), 2u);
  for (const auto& [payer, participant] : after) {
    EXPECT_NE(participant, leaverId);
    EXPECT_FALSE(payer.empty());
  }
}

}  // namespace
}  // namespace zv

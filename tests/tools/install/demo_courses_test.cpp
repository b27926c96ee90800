// The demo's course and its seminar: four teaching days over two weeks, three registered students
// and one waiting, and a sale line for each registered one carrying its payer and participant.
#include <gtest/gtest.h>

#include <string>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking_schedule.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_sale_lines.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoCourses : public test::InstallationTest {
protected:
  DemoCourses() : InstallationTest(test::InstallationShape{test::CompanyVH(), true, 1, {}}) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoCourses, TheSeminarOfENS1) {
  ASSERT_TRUE(EMCourseExists(*db_, "ENS1", false));
  TzvTable& b = db_->SharedTable(IDTABLEEMBOOKING);
  int32_t seminar = 0;
  for (b.First(); !b.Eof() && seminar == 0; b.Next())
    if (b.FieldByNameZv("Courses")->AsString() == "ENS1") seminar = b.FieldByNameZv("RecordId")->AsInteger();
  ASSERT_NE(seminar, 0);
  _TTableEMBookingSchedule schedule(db_.get());
  schedule.Open();
  schedule.SetIndexNumber(kEMScheduleByBooking);
  schedule.SetRange({Variant(seminar)}, {Variant(seminar)});
  int rows = 0;
  for (schedule.First(); !schedule.Eof(); schedule.Next()) ++rows;
  EXPECT_EQ(rows, 4);
  _TTableEMParticipants p(db_.get());
  p.Open();
  p.SetIndexNumber(kEMParticipantsByBookingAndTime);
  p.SetRange({Variant(seminar)}, {Variant(seminar)});
  std::vector<int32_t> statuses;
  for (p.First(); !p.Eof(); p.Next()) statuses.push_back(p.FieldByNameZv("BookingStatus")->AsInteger());
  EXPECT_EQ(statuses, (std::vector<int32_t>{0, 0, 0, 1}));
  _TTableEMBookingSaleLines lines(db_.get());
  lines.Open();
  lines.SetIndexNumber(kEMSaleLinesByParticipant);
  lines.SetRange({Variant(seminar)}, {Variant(seminar)});
  int count = 0;
  for (lines.First(); !lines.Eof(); lines.Next(), ++count) {
    EXPECT_NE(lines.FieldByNameZv("ParticipantRecordID")->AsInteger(), 0);
    EXPECT_FALSE(lines.FieldByNameZv("Customer")->AsString().empty());
  }
  EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace zv

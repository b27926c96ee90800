/*
 * Builds a semester, a course with its timetable and material, and a seminar of that course with
 * four students. The master records go into one transaction, each referring to the semester or
 * course posted before it. The seminar is then created from the finished course, the students are
 * enrolled, and the sale lines come last because they depend on who is registered. Without the fee
 * item or four customers nothing is written.
 */
#include "tools/install/demo/em/courses.h"

#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_course_material.h"
#include "tables/em/em_course_ops.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// The semester is a row of the general groups table under this type; the course, its semester row
// and its material refer to it by the group code.
constexpr int32_t kCourseGroupType = 21;
constexpr const char* kSemester = "H26";
constexpr const char* kCourse = "ENS1";
constexpr const char* kCourseFee = "7005";
// Weekdays are numbered from Sunday as 1, and pick the pair of time fields to fill.
constexpr int kMonday = 2, kWednesday = 4;

}  // namespace

void FillCoursesCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  if (!ItemExists(db, kCourseFee, false)) return;
  // Monday 7 to Sunday 20 September, both included, holds four teaching days: 7, 9, 14 and 16
  // September.
  const uint32_t first = PackDate(2026, 9, 7), last = PackDate(2026, 9, 20);
  // Four customers as students, the first ones of the register.
  std::vector<std::string> students;
  {
    TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
    customers.SetIndexNumber(1);
    for (customers.First(); !customers.Eof() && students.size() < 4; customers.Next())
      students.push_back(customers.FieldByNameZv("Number")->AsString());
  }
  if (students.size() < 4) return;
  RunInTransaction(&db, [&] {
    TzvTable& groups = db.SharedTable(IDTABLEGEGROUPS);
    groups.Insert();
    groups.FieldByNameZv("GroupType")->SetAsInteger(kCourseGroupType);
    groups.FieldByNameZv("Group")->SetAsString(kSemester);
    groups.FieldByNameZv("Description")->SetAsString("Haustmisseri 2026");
    groups.FieldByNameZv("Tala1")->SetAsFloat(PervasiveDateToDate(first));
    groups.Post();
    _TTableEMCourses courses(&db);
    courses.Open();
    courses.Insert();
    courses.FieldByNameZv("Courses")->SetAsString(kCourse);
    courses.FieldByNameZv("Description")->SetAsString("Enska fyrir byrjendur");
    courses.FieldByNameZv("ItemCode")->SetAsString(kCourseFee);
    courses.FieldByNameZv("LocationId")->SetAsString("HARPA");
    // This limit, the semester's Participants and the three registered students below belong
    // together; change them as one.
    courses.FieldByNameZv("MaxParticipants")->SetAsInteger(3);
    courses.FieldByNameZv("Group")->SetAsString(kSemester);
    for (int day : {kMonday, kWednesday}) {
      courses.GetTimeFromFields(day)->SetAsFloat(EncodeTime(9, 0, 0, 0));
      courses.GetTimeToFields(day)->SetAsFloat(EncodeTime(12, 0, 0, 0));
    }
    courses.ValidatePost();
    _TTableEMCourseSemester semesters(&db);
    semesters.Open();
    semesters.Insert();
    semesters.FieldByNameZv("Course")->SetAsString(kCourse);
    semesters.FieldByNameZv("Group")->SetAsString(kSemester);
    semesters.FieldByNameZv("Participants")->SetAsInteger(3);
    semesters.ValidatePost();
    _TTableEMCourseMaterial material(&db);
    material.Open();
    material.Insert();
    material.FieldByNameZv("Course")->SetAsString(kCourse);
    material.FieldByNameZv("Group")->SetAsString(kSemester);
    material.FieldByNameZv("ItemCode")->SetAsString(kCourseFee);
    material.FieldByNameZv("Reference")->SetAsString("Kennslubók");
    material.ValidatePost();
  });
  const int32_t seminar = CreateEMBookingForCourse(db, kCourse, 0, first, last, false);
  // Indexes 0 to 2 fill the three places, and index 3 goes on the waiting list.
  for (size_t i = 0; i < students.size(); ++i)
    EnrollInCourse(db, seminar, kEMPersonCustomer, students[i], kEMPayerParticipant, "", "", 0,
                   i < 3 ? kEMParticipantRegistered : kEMParticipantWaiting);
  // Places the shared booking table on the seminar, so that the next line reads this booking's
  // number and not another's.
  EMBookingExists(db, seminar, true);
  CreateEMBookingSaleLinesForCourse(db, db.SharedTable(IDTABLEEMBOOKING).FieldByNameZv("BookingNumber")->AsString());
}

}  // namespace zv

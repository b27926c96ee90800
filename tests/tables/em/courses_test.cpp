// Courses and their side tables (rules, the delete that takes material, semesters and memos), and
// seminars run from a course: the booking and its schedule, rebuilding it, enrolling and removing
// students, their sale lines, the course amount and the course's resources.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booking/services_registry.h"
#include "foundation/message_list.h"
#include "foundation/packed_dates.h"
#include "lookups/event_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/higher_modules.h"
#include "tables/base/sample_collection.h"
#include "tables/em/em_course_material.h"
#include "tables/em/em_course_ops.h"
#include "tables/em/em_ports.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/memo_services.h"
#include "tables/in/in_items.h"
#include "tests/support/stand_in.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/em/em_course_fixture.h"

namespace zv::testing {
namespace {

// Each test builds its own items, groups and courses through the fixture, calls the course module,
// and then reads the stored rows back through another table object, so that it judges what was
// written and not what a buffer still holds. The helpers here do that reading back. Several tests
// rely on a lookup leaving the database's shared table on the row it found, so the order of a
// lookup and the read after it matters. The two-desk tests open one connection per station, let
// both meet just before the contested call, and then check the stored rows from the fixture's own
// connection.
class Courses : public CourseTest {
protected:
  // The (from, to) of the booking's schedule rows in time order.
  std::vector<std::pair<double, double>> Schedule(int32_t booking) {
    _TTableEMBookingSchedule t(db_.get());
    t.Open();
    // Index 3 gives the time order the callers count on when they take rows[0] as the first
    // lesson. The walk covers the whole table and picks out the booking row by row, since the
    // seminar tests hold more than one booking at a time.
    t.SetIndexNumber(3);
    std::vector<std::pair<double, double>> rows;
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("EventBookingRecordId")->AsInteger() == booking)
        rows.emplace_back(t.FieldByNameZv("BookingTimeFrom")->AsFloat(), t.FieldByNameZv("BookingTimeTo")->AsFloat());
    return rows;
  }
  // The lookup is called for its side effect too: it leaves the shared booking table on the row,
  // and that same table is handed back. The reference therefore follows the next lookup made on
  // the shared table, so read the fields before looking up another booking. A missing booking
  // marks the test failed but does not stop it.
  TzvTable& BookingRow(int32_t id) {
    EXPECT_TRUE(EMBookingExists(*db_, id, false));
    return db_->SharedTable(IDTABLEEMBOOKING);
  }
  // The statuses of the booking's participants in registration order.
  std::vector<int32_t> Statuses(int32_t booking) {
    _TTableEMParticipants t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMParticipantsByBookingAndTime);
    // The same single value at both ends limits the walk to one booking, the later parts of the
    // index being left open.
    t.SetRange({Variant(booking)}, {Variant(booking)});
    std::vector<int32_t> s;
    for (t.First(); !t.Eof(); t.Next()) s.push_back(t.FieldByNameZv("BookingStatus")->AsInteger());
    return s;
  }
  // Runs the rules alone, without a post, and gives the refusal's words, or an empty string when
  // the row passes. The row stays in its insert or edit, so the caller must post or cancel it
  // afterwards.
  std::string Failure(TzvTable& t) {
    try {
      t.Validate(nullptr);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

// A Monday and the Sunday after it in packed form, which the course calls take as their span. The
// table fields hold dates as floating day numbers instead, so those are compared with Day().
const uint32_t kMon = PackDate(2024, 3, 4), kSun = PackDate(2024, 3, 10);

TEST_F(Courses, RulesOfCoursesSemestersMaterialAndStudents) {
  Item("FEE", 10000);
  Group("H24");
  {
    _TTableEMCourses t(db_.get());
    t.Open();
    t.Insert();
    // These values come from Insert itself, before anything is assigned. The case of a course of
    // no type further down has to blank BookingType for that reason.
    EXPECT_TRUE(t.FieldByNameZv("Active")->AsBoolean());
    EXPECT_EQ(t.FieldByNameZv("BookingType")->AsString(), "NAMSK");
    // Days 0 and 8 lie just outside a week of 1 to 7 and give null, not an exception, so a caller
    // with an unchecked day must test the pointer before using it.
    EXPECT_EQ(t.GetTimeFromFields(0), nullptr);
    EXPECT_EQ(t.GetTimeToFields(8), nullptr);
    EXPECT_EQ(t.GetTimeFromFields(3)->FieldName(), "TimeFrom3");
    t.Cancel();
  }
  Teaching("ENS1", "FEE", 3);
  // Finding the course also places the shared courses table on it, and the next statement reads
  // the record id from there. The assertion stops the test, because otherwise the id would come
  // from whatever row the table stood on.
  ASSERT_TRUE(EMCourseExists(*db_, "ENS1", false));
  const int32_t courseId = db_->SharedTable(IDTABLEEMCOURSES).FieldByNameZv("RecordId")->AsInteger();
  struct TCase {
    const char* What;
    int32_t TableId;
    std::vector<std::pair<const char*, Variant>> Values;
    const char* Message;  // "" passes
  };
  const TCase cases[] = {
      {"course without code", IDTABLEEMCOURSES, {}, "Skrá þarf inn námskeið"},
      {"course at an unknown place", IDTABLEEMCOURSES, {{"Courses", Variant("X")}, {"LocationId", Variant("NOWHERE")}},
       "Staðsetning er ekki til."},
      {"course of an unknown item", IDTABLEEMCOURSES, {{"Courses", Variant("X")}, {"ItemCode", Variant("NONE")}},
       "Vörunúmer er ekki til."},
      {"course of an unknown type", IDTABLEEMCOURSES, {{"Courses", Variant("X")}, {"BookingType", Variant("ZZ")}},
       "Bókunartegund ZZ er ekki til."},
      {"course of no type", IDTABLEEMCOURSES, {{"Courses", Variant("X")}, {"BookingType", Variant("")}},
       "Engin bókunartegund uppsett fyrir námskeið."},
      {"a course", IDTABLEEMCOURSES, {{"Courses", Variant("X")}, {"ItemCode", Variant("FEE")}}, ""},
      {"semester without course", IDTABLEEMCOURSESEMESTER, {{"Group", Variant("H24")}}, "Skrá þarf inn námskeið"},
      {"semester of an unknown course", IDTABLEEMCOURSESEMESTER, {{"Course", Variant("NO")}, {"Group", Variant("H24")}},
       "Námskeið er ekki til."},
      {"semester without group", IDTABLEEMCOURSESEMESTER, {{"Course", Variant("ENS1")}}, "Skrá þarf inn misseri."},
      {"semester of an unknown group", IDTABLEEMCOURSESEMESTER, {{"Course", Variant("ENS1")}, {"Group", Variant("V99")}},
       "Misseri er ekki til."},
      {"a semester", IDTABLEEMCOURSESEMESTER, {{"Course", Variant("ENS1")}, {"Group", Variant("H24")}}, ""},
      {"material without item", IDTABLEEMCOURSEMATERIAL, {{"Course", Variant("ENS1")}, {"Group", Variant("H24")}},
       "Verður að slá inn vörunúmer."},
      {"material of an unknown item", IDTABLEEMCOURSEMATERIAL,
       {{"Course", Variant("ENS1")}, {"Group", Variant("H24")}, {"ItemCode", Variant("NONE")}}, "Vörunúmer er ekki til."},
      {"material of an unknown semester", IDTABLEEMCOURSEMATERIAL,
       {{"Course", Variant("ENS1")}, {"Group", Variant("V99")}, {"ItemCode", Variant("FEE")}}, "Misseri er ekki til."},
      {"material", IDTABLEEMCOURSEMATERIAL,
       {{"Course", Variant("ENS1")}, {"Group", Variant("H24")}, {"ItemCode", Variant("FEE")}}, ""},
      {"student without course", IDTABLEEMCOURSESTUDENTS, {{"Student", Variant("100")}}, "Áfangi má ekki vera tóm."},
      {"student without number", IDTABLEEMCOURSESTUDENTS, {{"Course", Variant(courseId)}}, "Nemandi má ekki vera tóm."},
  };
  // Each case inserts a row, lays its values over the defaults in the order listed, and validates
  // it without posting.
  for (const TCase& c : cases) {
    std::unique_ptr<TzvTable> t = OpenHigherTable(db_.get(), c.TableId, "test");
    t->Insert();
    for (const auto& [name, v] : c.Values) t->FieldByNameZv(name)->SetAsVariant(v);
    const std::string message = Failure(*t);
    // An empty expectation needs its own comparison: searching for an empty string succeeds in
    // every text, so a refused row would otherwise count as passing. The other cases look for a
    // part of the message, which may hold more words around it.
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
    // Nothing of a case is stored, so the cases can share the code X, or the pair ENS1 and H24,
    // without one being refused because of another.
    t->Cancel();
  }
  // A member once on a course; editing the row itself passes.
  _TTableEMCourseStudents s(db_.get());
  s.Open();
  s.Insert();
  s.FieldByNameZv("Course")->SetAsInteger(courseId);
  s.FieldByNameZv("Student")->SetAsString("100");
  s.Post();
  s.Edit();
  EXPECT_EQ(Failure(s), "");
  s.Post();
  s.Insert();
  s.FieldByNameZv("Course")->SetAsInteger(courseId);
  s.FieldByNameZv("Student")->SetAsString("100");
  // The second row is refused by Post itself, with no Validate called before it, so code that only
  // posts is held to the rule as well.
  try {
    s.Post();
    ADD_FAILURE() << "a second row of the member posted";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Nemandi er nú þegar í þessum áfanga"), std::string::npos) << e.what();
  }
  s.Cancel();
}

TEST_F(Courses, ADeleteTakesItsMaterialSemestersAndMemosAlone) {
  Item("FEE", 10000);
  Group("H24", 45352);  // 1 March 2024
  // Two courses get the same rows under the same group. ENS1 is deleted and ENS2 is the control: a
  // delete that matched on the group, or took too much, would show in the counts of ENS2.
  for (const char* code : {"ENS1", "ENS2"}) {
    Teaching(code, "FEE", 0);
    TzvTable& sem = db_->SharedTable(IDTABLEEMCOURSESEMESTER);
    sem.Insert();
    sem.FieldByNameZv("Course")->SetAsString(code);
    sem.FieldByNameZv("Group")->SetAsString("H24");
    sem.FieldByNameZv("Participants")->SetAsInteger(7);
    sem.Post();
    _TTableEMCourseMaterial mat(db_.get());
    mat.Open();
    mat.Insert();
    mat.FieldByNameZv("Course")->SetAsString(code);
    mat.FieldByNameZv("Group")->SetAsString("H24");
    mat.FieldByNameZv("ItemCode")->SetAsString("FEE");
    mat.Post();
  }
  _TTableEMCourses t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("ENS1")}));
  // Kept now because the memos are looked up by this id after the delete, when the course row can
  // no longer give it.
  const int32_t id = t.FieldByNameZv("RecordId")->AsInteger();
  // Changing one text writes that memo alone.
  t.Edit();
  t.FieldByNameZv("ExtraText3")->SetAsString("Þriðji texti");
  t.Post();
  // The text put in ExtraText3 is read back under memo number 203 and comes with a line break at
  // its end that was not entered.
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEEMCOURSES, id, 203, 0), "Þriðji texti\r\n");
  EXPECT_FALSE(HasGeMemo(*db_, IDTABLEEMCOURSES, id, 200, 0));
  t.Edit();
  t.FieldByNameZv("ExtraDesc")->SetAsString("Lýsing");
  t.Post();
  // The material shows the semester's students and first day; without them, nothing.
  {
    _TTableEMCourseMaterial mat(db_.get());
    mat.Open();
    mat.SetIndexNumber(2);
    mat.SetRange({Variant("ENS1")}, {Variant("ENS1")});
    mat.First();
    ASSERT_FALSE(mat.Eof());
    // Neither value was entered on the material row: 7 comes from the semester row of the same
    // course and group, and 45352 from the group's first day.
    EXPECT_EQ(mat.FieldByNameZv("Students")->AsInteger(), 7);
    EXPECT_EQ(mat.FieldByNameZv("CourseDateFrom")->AsFloat(), 45352);
    mat.SetRange({Variant("ENS2")}, {Variant("ENS2")});
    mat.First();
    mat.Edit();
    mat.FieldByNameZv("Group")->SetAsString("V25");  // no such semester row nor group
    // Post alone accepts the unknown group V25, which Validate refuses in the rules test above.
    // The row still names ENS2, so it counts as that course's material after the delete.
    mat.Post();
    EXPECT_EQ(mat.FieldByNameZv("Students")->AsInteger(), 0);
    EXPECT_EQ(mat.FieldByNameZv("CourseDateFrom")->AsFloat(), 0);
  }
  t.Delete();
  // Opens a new table for each count, so it sees the rows as stored. Each comparison adds 1 or 0.
  auto count = [&](int32_t tableId, const char* course) {
    std::unique_ptr<TzvTable> x = OpenHigherTable(db_.get(), tableId, "test");
    int n = 0;
    for (x->First(); !x->Eof(); x->Next()) n += x->FieldByNameZv("Course")->AsString() == course;
    return n;
  };
  EXPECT_EQ(count(IDTABLEEMCOURSEMATERIAL, "ENS1"), 0);
  EXPECT_EQ(count(IDTABLEEMCOURSESEMESTER, "ENS1"), 0);
  EXPECT_EQ(count(IDTABLEEMCOURSEMATERIAL, "ENS2"), 1);
  EXPECT_EQ(count(IDTABLEEMCOURSESEMESTER, "ENS2"), 1);
  // Counts cannot be negative, so a sum of 0 means that both memos are gone.
  EXPECT_EQ(GeMemoCount(*db_, IDTABLEEMCOURSES, id, 200) + GeMemoCount(*db_, IDTABLEEMCOURSES, id, 203), 0);
  EXPECT_TRUE(EMCourseSemesterExists(*db_, "ENS2", "H24", false));
  EXPECT_FALSE(EMCourseSemesterExists(*db_, "ENS1", "H24", false));
  // The last argument chooses the answer for a missing row: false gives a plain no, true throws.
  EXPECT_THROW(EMCourseSemesterExists(*db_, "ENS1", "H24", true), std::exception);
}

// A course given a new code takes the semesters and material its delete would take along: left
// under the old code they would name no course, and a course later given that code would take them.
TEST_F(Courses, ACourseGivenANewCodeTakesItsSemestersAndMaterialAlong) {
  Item("FEE", 10000);
  Group("H24", 45352);
  Teaching("ENS1", "FEE", 0);
  TzvTable& sem = db_->SharedTable(IDTABLEEMCOURSESEMESTER);
  sem.Insert();
  sem.FieldByNameZv("Course")->SetAsString("ENS1");
  sem.FieldByNameZv("Group")->SetAsString("H24");
  sem.Post();
  _TTableEMCourseMaterial mat(db_.get());
  mat.Open();
  mat.Insert();
  mat.FieldByNameZv("Course")->SetAsString("ENS1");
  mat.FieldByNameZv("Group")->SetAsString("H24");
  mat.FieldByNameZv("ItemCode")->SetAsString("FEE");
  mat.Post();
  // Gives two counts in a fixed order, semesters first and then material, for the rows that name
  // the given course.
  auto rows = [&](const char* course) {
    std::vector<int> n;
    for (const int32_t tableId : {IDTABLEEMCOURSESEMESTER, IDTABLEEMCOURSEMATERIAL}) {
      std::unique_ptr<TzvTable> x = OpenHigherTable(db_.get(), tableId, "test");
      n.push_back(0);
      for (x->First(); !x->Eof(); x->Next()) n.back() += x->FieldByNameZv("Course")->AsString() == course;
    }
    return n;
  };
  _TTableEMCourses t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("ENS1")}));
  t.Edit();
  // Semesters and material name their course by this code, so they have to be rewritten with it.
  // Student rows and memos go by the course's record id, which a new code leaves as it is.
  t.FieldByNameZv("Courses")->SetAsString("ENS9");
  t.Post();
  EXPECT_EQ(rows("ENS1"), std::vector<int>(2, 0));
  // With round brackets the vector is a size and a value: two counts of 1, one semester and one
  // material row. The line before it expects two counts of 0 in the same way.
  EXPECT_EQ(rows("ENS9"), std::vector<int>(2, 1));
  EXPECT_TRUE(EMCourseSemesterExists(*db_, "ENS9", "H24", false));
}

// A course deleted by one desk while another adds a semester or material to it: the row is either
// refused in the rule's words or written before the delete, which takes it with the course; no row
// is left naming a course that is gone. (Before, the row validated before the delete was stored
// after the delete's commit, in most rounds.)
TEST_F(Courses, ACourseDeletedWhileAnotherDeskAddsASemesterOrMaterialLeavesNoRowOfIt) {
  Item("FEE", 10000);
  Group("H24");
  struct Case {
    const char* Name;
    int32_t TableId;
  };
  for (const Case& c : {Case{"semester", IDTABLEEMCOURSESEMESTER}, Case{"material", IDTABLEEMCOURSEMATERIAL}}) {
    SCOPED_TRACE(c.Name);
    // Gives every round its own course, such as sem3 or mat3, so that a row left by one round is
    // not counted in another.
    auto code = [&](int round) { return std::string(c.Name).substr(0, 3) + std::to_string(round); };
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / c.Name, TwoUserRounds(),
        {.Prepare = [&](int round) { Teaching(code(round).c_str(), "FEE", 3); },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               if (station == 0) {
                 _TTableEMCourses t(db.get());
                 t.Open();
                 t.SetIndexNumber(_TTableEMCourses::kByCourses);
                 // A course that cannot be found answers 4, which the check does not accept, so a
                 // round that was set up wrongly fails and is not taken for a delete.
                 if (!t.Findkey({Variant(code(round))})) return 4;
                 together();
                 try {
                   t.Delete();
                 } catch (const std::exception& e) {
                   // No refusal is expected of the delete, hence the empty words. The check
                   // demands 0 from this station, so any refusal here fails the round.
                   return StationRefusal(*db, e, "", station, round, c.Name);
                 }
                 return 0;
               }
               std::unique_ptr<TzvTable> t = OpenHigherTable(db.get(), c.TableId, "test");
               t->Insert();
               t->FieldByNameZv("Course")->SetAsString(code(round));
               t->FieldByNameZv("Group")->SetAsString("H24");
               if (c.TableId == IDTABLEEMCOURSEMATERIAL) t->FieldByNameZv("ItemCode")->SetAsString("FEE");
               try {
                 // The stations meet before Validate, not after it, so that the delete can fall
                 // before the validation, between it and the post, or after both.
                 together();
                 t->Validate(nullptr);
                 t->Post();
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, "Námskeið er ekki til.", station, round, c.Name);
               }
               return 0;
             },
         .Check = [&](int round, int first, int second) -> std::string {
           std::unique_ptr<TzvTable> t = OpenHigherTable(db_.get(), c.TableId, "test");
           int left = 0;
           for (t->First(); !t->Eof(); t->Next()) left += t->FieldByNameZv("Course")->AsString() == code(round);
           // Two outcomes hold. Answers 0 and 0 mean the row was written first and the delete took
           // it; 0 and 1 mean the delete came first and the row was refused. Both need the course
           // gone and no row left: 0 and 0 with one row left is the fault this test is after.
           if (first == 0 && (second == 0 || second == 1) && left == 0 && !EMCourseExists(*db_, code(round), false))
             return "";
           return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                  std::to_string(left) + " rows left naming the course";
         }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

TEST_F(Courses, ASeminarFromACourseAndItsRebuild) {
  Item("FEE", 10000);
  Teaching("ENS1", "FEE", 3);
  // An unknown course gives 0, while an unknown booking id, tried at the end of this test, throws.
  // A booking id of 0 asks for a new seminar and any other for a rebuild of that one.
  EXPECT_EQ(CreateEMBookingForCourse(*db_, "NONE", 0, kMon, kSun, false), 0);
  const int32_t id = CreateEMBookingForCourse(*db_, "ENS1", 0, kMon, kSun, false);
  ASSERT_NE(id, 0);
  const double mon = Day(2024, 3, 4), wed = Day(2024, 3, 6);
  auto rows = Schedule(id);
  // The course teaches on Monday and Wednesday from 9 to 12, so the week from 4 to 10 March gives
  // two rows. The count must hold before rows[1] is read.
  ASSERT_EQ(rows.size(), 2u);
  // Times are fractions of a day, 9 o'clock being 0.375, so they are compared with a tolerance of
  // a millionth of a day, under a tenth of a second.
  EXPECT_NEAR(rows[0].first, mon + 9.0 / 24, 1e-6);
  EXPECT_NEAR(rows[1].second, wed + 12.0 / 24, 1e-6);
  {
    TzvTable& b = BookingRow(id);
    EXPECT_EQ(b.FieldByNameZv("DateFrom")->AsFloat(), mon);
    // The booking ends on the last teaching day, Wednesday the 6th, and not on the Sunday that was
    // asked for.
    EXPECT_EQ(b.FieldByNameZv("DateTo")->AsFloat(), wed);
    EXPECT_EQ(b.FieldByNameZv("BookingType")->AsInteger(), kEMKindSeminar);
    EXPECT_EQ(b.FieldByNameZv("Courses")->AsString(), "ENS1");
    EXPECT_EQ(b.FieldByNameZv("MaxParticipants")->AsInteger(), 3);
    EXPECT_EQ(b.FieldByNameZv("Name")->AsString(), "Námskeið ENS1");
  }
  // Rebuilt over the same booking the schedule is the new span's alone.
  EXPECT_EQ(CreateEMBookingForCourse(*db_, "ENS1", id, kMon, kSun, false), id);
  EXPECT_EQ(Schedule(id).size(), 2u);
  // A span without a teaching day: no row, the booking takes the span.
  const int32_t none = CreateEMBookingForCourse(*db_, "ENS1", 0, PackDate(2024, 3, 7), PackDate(2024, 3, 9), false);
  // 7 to 9 March 2024 runs from Thursday to Saturday and so misses both teaching days.
  EXPECT_TRUE(Schedule(none).empty());
  EXPECT_EQ(BookingRow(none).FieldByNameZv("DateFrom")->AsFloat(), Day(2024, 3, 7));
  EXPECT_EQ(BookingRow(none).FieldByNameZv("DateTo")->AsFloat(), Day(2024, 3, 9));
  EXPECT_THROW(CreateEMBookingForCourse(*db_, "ENS1", 999999, kMon, kSun, false), std::exception);
}

TEST_F(Courses, StudentsTheirLinesAndTheWaitingList) {
  Item("FEE", 10000);
  Teaching("ENS1", "FEE", 3);
  for (const char* n : {"101", "102", "103", "104", "900"}) Customer(n);
  const int32_t id = CreateEMBookingForCourse(*db_, "ENS1", 0, kMon, kSun, false);
  const std::string number = BookingRow(id).FieldByNameZv("BookingNumber")->AsString();
  // 101 is the student and 900 the one who pays. The calls in this test go by record id in some
  // places and by booking number in others, so that both forms are run.
  EnrollInCourse(*db_, id, kEMPersonCustomer, "101", kEMPayerCustomer, "900", "", 0, kEMParticipantRegistered);
  for (const char* n : {"102", "103"})
    EnrollInCourse(*db_, number, kEMPersonCustomer, n, kEMPayerParticipant, "", "", 0, kEMParticipantRegistered);
  EnrollInCourse(*db_, id, kEMPersonCustomer, "104", kEMPayerParticipant, "", "", 0, kEMParticipantWaiting);
  // Three registered students meet the maximum of 3. The fourth is enrolled as waiting and takes
  // no place.
  EXPECT_TRUE(IsEMCourseFull(*db_, id));
  EXPECT_TRUE(IsParticipantInCourse(*db_, number, kEMPersonCustomer, "104"));
  EXPECT_FALSE(IsParticipantInCourse(*db_, "NOBOOKING", kEMPersonCustomer, "104"));
  // 0 is registered and 1 is waiting, in the order of enrolment.
  EXPECT_EQ(Statuses(id), (std::vector<int32_t>{0, 0, 0, 1}));
  auto sample = GetCourseBookingSample(*db_, id);
  ASSERT_EQ(sample->Count(), 3u);
  EXPECT_EQ(sample->GetSampleItem(0).LinkNumber, "ENS1");

  // One line per paying participant, carrying payer and participant; the waiting one gets none.
  EXPECT_EQ(CreateEMBookingSaleLinesForCourse(*db_, number), 3);
  struct TLine {
    std::string Customer;
    int32_t Participant, OriginHead, OriginLine;
  };
  // Reads the lines anew at each call, so the same helper serves before the removal, after it and
  // after the second charge.
  auto lines = [&] {
    _TTableEMBookingSaleLines t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMSaleLinesByParticipant);
    t.SetRange({Variant(id)}, {Variant(id)});
    std::vector<TLine> all;
    for (t.First(); !t.Eof(); t.Next())
      all.push_back({_BOff_(t.FieldByNameZv("Customer")->AsString(), ' '), t.FieldByNameZv("ParticipantRecordID")->AsInteger(),
                     t.FieldByNameZv("OriginHeadID")->AsInteger(), t.FieldByNameZv("OriginLineID")->AsInteger()});
    return all;
  };
  std::vector<TLine> made = lines();
  ASSERT_EQ(made.size(), 3u);
  // The first line belongs to student 101 but carries the payer 900; 102 pays for himself.
  EXPECT_EQ(made[0].Customer, "900");
  EXPECT_EQ(made[1].Customer, "102");
  for (const TLine& l : made) {
    EXPECT_NE(l.Participant, 0);
    EXPECT_EQ(l.OriginHead, id);
    // A line made from a course points back to its booking as the head and to the participant as
    // the line.
    EXPECT_EQ(l.OriginLine, l.Participant);
  }
  // Removing a registered student takes its uninvoiced line and moves the waiting one up.
  EXPECT_TRUE(RemoveParticipantFromCourse(*db_, number, kEMPersonCustomer, "101"));
  EXPECT_FALSE(RemoveParticipantFromCourse(*db_, id, kEMPersonCustomer, "101"));
  EXPECT_EQ(Statuses(id), (std::vector<int32_t>{0, 0, 0}));
  // Three lines less the one of 101. Moving 104 up to registered makes no line by itself; that
  // waits for the next charge.
  EXPECT_EQ(lines().size(), 2u);
  // Run again once the waiting one has moved up, it charges him alone: no one pays twice.
  EXPECT_EQ(CreateEMBookingSaleLinesForCourse(*db_, number), 1);
  EXPECT_EQ(lines().size(), 3u);
  EXPECT_THROW(CreateEMBookingSaleLinesForCourse(*db_, "NOBOOKING"), std::exception);
}

TEST_F(Courses, TheCourseAmountOfAParticipant) {
  Item("FEE", 10000);
  Teaching("ENS1", "FEE", 0);
  Customer("101");
  Customer("102", 10);
  const int32_t id = CreateEMBookingForCourse(*db_, "ENS1", 0, kMon, kSun, false);
  const std::string number = BookingRow(id).FieldByNameZv("BookingNumber")->AsString();
  EnrollInCourse(*db_, id, kEMPersonCustomer, "101", kEMPayerParticipant, "", "", 10, 0);
  // The customer's own discount of 10 stays above the 5 given.
  EnrollInCourse(*db_, id, kEMPersonCustomer, "102", kEMPayerParticipant, "", "", 5, 0);
  _TTableEMParticipants p(db_.get());
  p.Open();
  p.SetIndexNumber(kEMParticipantsByBookingAndPerson);
  ASSERT_TRUE(p.Findkey({Variant(id), Variant(kEMPersonCustomer), Variant("102")}));
  EXPECT_EQ(p.FieldByNameZv("Discount")->AsFloat(), 10);
  double without = 0, with = 0, discount = 0;
  GetEMParticipantCourseAmount(*db_, number, kEMPersonCustomer, "101", without, with, discount);
  // 10 per cent of the fee of 10000 is 1000, which leaves 9000.
  EXPECT_DOUBLE_EQ(discount, 1000);
  EXPECT_DOUBLE_EQ(with, 9000);
  EXPECT_NEAR(without, 7000, 0.01);  // an item without a VAT code: the whole discount comes off
  GetEMParticipantCourseAmount(*db_, "NOBOOKING", kEMPersonCustomer, "101", without, with, discount);
  // The three variables still hold the amounts of the call before, so a sum of 0 shows that an
  // unknown booking clears them and does not leave them as they were.
  EXPECT_EQ(without + with + discount, 0);
  EXPECT_FALSE(IsEMCourseFull(*db_, id));  // no maximum
}

// Stand-ins of the resource booking service: what it was asked, and how many units it has free.
std::vector<TEMCourseResourceBooking> gBooked;
int32_t gFree = 0;
// Records the request and answers with the number recorded so far, 1 for the first and 2 for the
// second, so no answer is 0.
int32_t StandInBook(TzvDefaultDatabase&, const TEMCourseResourceBooking& ask) {
  gBooked.push_back(ask);
  return static_cast<int32_t>(gBooked.size());
}
// Ignores the group and the times: every teaching day finds the same number of free units.
int32_t StandInAvailable(TzvDefaultDatabase&, const std::string&, double, double) { return gFree; }

TEST_F(Courses, TheCourseResourcesGoThroughTheResourceBookingService) {
  Item("FEE", 10000);
  Teaching("ENS1", "FEE", 0);
  {
    TzvTable& links = db_->SharedTable(IDTABLEEMRESOURCELINK);
    links.Insert();
    links.FieldByNameZv("ResourceGroupId")->SetAsString("STOFA");
    links.FieldByNameZv("ResourceLinkType")->SetAsInteger(1);
    links.FieldByNameZv("ResourceLinkNumber")->SetAsString("ENS1");
    links.FieldByNameZv("ResourceCount")->SetAsInteger(2);
    links.Post();
  }
  // The list is global and outlives a test, so it is emptied before the requests are counted.
  gBooked.clear();
  const test::TStandIn book(gEMBookCourseResource, &StandInBook);
  const test::TStandIn available(gEMGetAvailable, &StandInAvailable);
  const int32_t id = CreateEMBookingForCourse(*db_, "ENS1", 0, kMon, kSun, true);
  // One request for each teaching day, each asking for both units at once, and not one request per
  // unit.
  ASSERT_EQ(gBooked.size(), 2u);
  EXPECT_EQ(gBooked[0].GroupId, "STOFA");
  EXPECT_EQ(gBooked[0].Count, 2);
  EXPECT_EQ(gBooked[0].BookingNumber, BookingRow(id).FieldByNameZv("BookingNumber")->AsString());
  EXPECT_NEAR(gBooked[1].FromTime, Day(2024, 3, 6) + 9.0 / 24, 1e-6);
  // One free unit of the two needed: a warning per teaching day.
  gFree = 1;
  TMessageListStringList messages;
  EXPECT_FALSE(CheckResourceAvailabilityForCourseBooking(*db_, "ENS1", kMon, kSun, messages));
  ASSERT_EQ(messages.Count(), 2);
  EXPECT_EQ(messages.MessageType(0), 2);
  EXPECT_NE(messages.Strings(0).find("Aðeins 1 lausir forðar á tímabilinu.  Beðið um 2."), std::string::npos);
  // Two free for two needed is enough: the check refuses only when fewer are free than asked for.
  gFree = 2;
  messages.Clear();
  EXPECT_TRUE(CheckResourceAvailabilityForCourseBooking(*db_, "ENS1", kMon, kSun, messages));
  EXPECT_FALSE(CheckResourceAvailabilityForCourseBooking(*db_, "NONE", kMon, kSun, messages));
}

// Two desks put one member on one course at the same moment: one row is stored and the later desk
// is refused with the rule's words. (Validated before the post's write without a lock, both rows
// were stored.)
TEST_F(Courses, TwoDesksPuttingAMemberOnACourseStoreOneRow) {
  Item("FEE", 10000);
  Group("H24");
  // Holds one record id per round, added by Prepare before the stations of that round read it, so
  // the round number is the index.
  std::vector<int32_t> courses;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "two-desks", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             const std::string code = "T" + std::to_string(round);
             Teaching(code.c_str(), "FEE", 3);
             EMCourseExists(*db_, code, false);  // stands on it
             courses.push_back(db_->SharedTable(IDTABLEEMCOURSES).FieldByNameZv("RecordId")->AsInteger());
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableEMCourseStudents t(db.get());
             t.Open();
             t.Insert();
             t.FieldByNameZv("Course")->SetAsInteger(courses[round]);
             t.FieldByNameZv("Student")->SetAsString("100");
             // The row is filled in before the stations meet, so that the two posts, where the
             // rule is checked, fall as close together as possible.
             together();
             try {
               t.Post();
             } catch (const std::exception& e) {
               // Only the rule's own words count as the expected refusal, 1. Any other failure
               // answers 3 and is printed, so that it cannot pass for the rule at work.
               if (std::string(e.what()).find("Nemandi er nú þegar í þessum áfanga") != std::string::npos) return 1;
               std::fprintf(stderr, "station %d: %s\n", station, e.what());
               return 3;
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) {
         _TTableEMCourseStudents t(db_.get());
         t.Open();
         int stored = 0;
         // The same member is put on a new course in each round, so only rows of this round's
         // course are counted.
         for (t.First(); !t.Eof(); t.Next()) stored += t.FieldByNameZv("Course")->AsInteger() == courses[round];
         // Either desk may win, so the two answers are judged together with the number of rows
         // stored, which must be one.
         return OneTakenOneRefused(first, second, stored, 1);
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing

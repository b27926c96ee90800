// Courses, their students and the seminars run from them under random use: courses made, edited
// and deleted, semesters and material added, students put on a course, moved and taken off,
// seminars made, rebuilt over another span and deleted, members enrolled and removed, the seminar
// charged; each step followed by the invariants: a course code is once, no material, semester or
// memo is left of a course that is gone, a member is on a course once, a seminar's running count
// equals its participants and takes no more registered than its maximum, its schedule has one row
// per teaching slot inside its span, and every course sale line finds its seminar and participant,
// one line each. The same from two stations at once on the same courses and seminar.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_rooms.h"
#include "tables/em/em_booking_schedule.h"
#include "tables/em/em_course_material.h"
#include "tables/em/em_course_ops.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_sale_line_origins.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/memo_tables.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"
#include "tests/tables/em/em_course_fixture.h"

namespace zv::testing {
namespace {

constexpr const char* kCodes[] = {"K1", "K2", "K3"};
constexpr const char* kMembers[] = {"101", "102", "103", "104"};
constexpr int kStudentsByCourseAndStudent = 1;

class CoursesRandom : public CourseTest {
protected:
  void SetUp() override {
    CourseTest::SetUp();
    Item("FEE", 10000);
    Group("H26");
    for (const char* m : kMembers) Customer(m);
  }

  template <class T>
  static const T* Pick(std::mt19937& random, const std::vector<T>& from) {
    if (from.empty()) return nullptr;
    return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  }
  static const char* OneOf(std::mt19937& random, const auto& from) { return from[random() % std::size(from)]; }

  // The record ids of a table's rows (of its layout's RecordId).
  template <class Table>
  static std::vector<int32_t> Ids(TzvDefaultDatabase& db) {
    Table t(&db);
    t.Open();
    std::vector<int32_t> ids;
    for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByNameZv("RecordId")->AsInteger());
    return ids;
  }
  struct TSeminar {
    int32_t Id = 0, Max = 0;
    std::string Number, Course;
    double From = 0, To = 0;
  };
  static std::vector<TSeminar> Seminars(TzvDefaultDatabase& db) {
    _TTableEMBooking t(&db);
    t.BookingType = kEMKindSeminar;
    t.Open();
    std::vector<TSeminar> seminars;
    for (t.First(); !t.Eof(); t.Next())
      seminars.push_back({t.Obj().RecordId->AsInteger(), t.Obj().MaxParticipants->AsInteger(),
                          t.Obj().BookingNumber->AsString(), t.FieldByNameZv("Courses")->AsString(),
                          t.Obj().DateFrom->AsFloat(), t.Obj().DateTo->AsFloat()});
    return seminars;
  }
  // Deletes the row the table stands on; a delete that goes through where the table's guard
  // refused (rows depend on the record) is a fault, raised as no refusal of the module's.
  static void DeleteAsGuarded(TzvTable& t) {
    std::string why;
    const bool allowed = t.CanDelete(why);
    t.Delete();
    if (!allowed) throw std::logic_error("deleted though its guard refused: " + why);
  }
  // A span of one or two weeks from one of three Mondays of 2026 (packed dates).
  static std::pair<uint32_t, uint32_t> Span(std::mt19937& random) {
    const int day = 7 + 7 * static_cast<int>(random() % 3);
    return {PackDate(2026, 9, day), PackDate(2026, 9, day + 6 + 7 * static_cast<int>(random() % 2))};
  }
  static bool FindCourse(_TTableEMCourses& t, const std::string& code) {
    t.Open();
    t.SetIndexNumber(1);
    return t.Findkey({Variant(code)});
  }

  // Courses, their side tables and students: what one desk does with them, each row validated as the
  // desk's entry validates it before the post.
  static std::vector<TRandomOperation> CourseOperations(TzvDefaultDatabase& db) {
    return {
        {"new course",
         [&db](std::mt19937& random) {
           const std::string code = OneOf(random, kCodes);
           _TTableEMCourses t(&db);
           if (FindCourse(t, code)) return;
           t.Insert();
           t.FieldByNameZv("Courses")->SetAsString(code);
           t.FieldByNameZv("Description")->SetAsString("Námskeið " + code);
           t.FieldByNameZv("ItemCode")->SetAsString("FEE");
           t.FieldByNameZv("MaxParticipants")->SetAsInteger(static_cast<int32_t>(random() % 4));
           for (int day : {kMonday, kWednesday}) {
             t.GetTimeFromFields(day)->SetAsFloat(9.0 / 24);
             t.GetTimeToFields(day)->SetAsFloat(12.0 / 24);
           }
           t.FieldByNameZv("ExtraDesc")->SetAsString("Lýsing " + code);
           t.ValidatePost();
         }},
        {"edit course",
         [&db](std::mt19937& random) {
           _TTableEMCourses t(&db);
           if (!FindCourse(t, OneOf(random, kCodes))) return;
           t.Edit();
           switch (random() % 3) {
             case 0: t.FieldByNameZv("MaxParticipants")->SetAsInteger(static_cast<int32_t>(random() % 4)); break;
             case 1: t.GetTimeFromFields(random() % 2 == 0 ? kMonday : 6)->SetAsFloat(8.0 / 24);
                     t.GetTimeToFields(random() % 2 == 0 ? kMonday : 6)->SetAsFloat(10.0 / 24); break;
             default: t.FieldByNameZv("ExtraText" + std::to_string(1 + random() % 4))->SetAsString("Texti"); break;
           }
           t.Post();
         }},
        {"delete course",
         [&db](std::mt19937& random) {
           _TTableEMCourses t(&db);
           if (random() % 2 == 0 && FindCourse(t, OneOf(random, kCodes))) t.Delete();
         }},
        {"add semester or material",
         [&db](std::mt19937& random) {
           const std::string code = OneOf(random, kCodes);
           if (random() % 2 == 0) {
             _TTableEMCourseSemester t(&db);
             t.Open();
             t.Insert();
             t.FieldByNameZv("Course")->SetAsString(code);
             t.FieldByNameZv("Group")->SetAsString("H26");
             t.ValidatePost();
           } else {
             _TTableEMCourseMaterial t(&db);
             t.Open();
             t.Insert();
             t.FieldByNameZv("Course")->SetAsString(code);
             t.FieldByNameZv("Group")->SetAsString("H26");
             t.FieldByNameZv("ItemCode")->SetAsString("FEE");
             t.ValidatePost();
           }
         }},
        {"put a student on a course",
         [&db](std::mt19937& random) {
           const auto courses = Ids<_TTableEMCourses>(db);
           const int32_t* course = Pick(random, courses);
           if (course == nullptr) return;
           _TTableEMCourseStudents t(&db);
           t.Open();
           t.Insert();
           t.FieldByNameZv("Course")->SetAsInteger(*course);
           t.FieldByNameZv("Student")->SetAsString(OneOf(random, kMembers));
           t.Post();
         },
         3},
        {"change a student's row",
         [&db](std::mt19937& random) {
           const auto students = Ids<_TTableEMCourseStudents>(db);
           const auto courses = Ids<_TTableEMCourses>(db);
           const int32_t* id = Pick(random, students);
           const int32_t* course = Pick(random, courses);
           if (id == nullptr || course == nullptr) return;
           _TTableEMCourseStudents t(&db);
           t.Open();
           if (!t.Findkey({Variant(*id)})) return;
           t.Edit();
           if (random() % 2 == 0)
             t.FieldByNameZv("Course")->SetAsInteger(*course);
           else
             t.FieldByNameZv("Student")->SetAsString(OneOf(random, kMembers));
           t.FieldByNameZv("Result")->SetAsString(std::to_string(random() % 10));
           t.Post();
         }},
        {"take a student off",
         [&db](std::mt19937& random) {
           const auto students = Ids<_TTableEMCourseStudents>(db);
           const int32_t* id = Pick(random, students);
           if (id == nullptr) return;
           _TTableEMCourseStudents t(&db);
           t.Open();
           if (t.Findkey({Variant(*id)})) t.Delete();
         }},
    };
  }

  // Seminars run from the courses and their participants.
  static std::vector<TRandomOperation> SeminarOperations(TzvDefaultDatabase& db, bool makeAndDelete) {
    std::vector<TRandomOperation> ops = {
        {"enrol in a seminar",
         [&db](std::mt19937& random) {
           const auto seminars = Seminars(db);
           const TSeminar* s = Pick(random, seminars);
           if (s == nullptr) return;
           EnrollInCourse(db, s->Id, kEMPersonCustomer, OneOf(random, kMembers), kEMPayerParticipant, "", "", 0,
                          random() % 4 == 0 ? kEMParticipantWaiting : kEMParticipantRegistered);
         },
         3},
        {"remove from a seminar",
         [&db](std::mt19937& random) {
           const auto seminars = Seminars(db);
           const TSeminar* s = Pick(random, seminars);
           if (s != nullptr) RemoveParticipantFromCourse(db, s->Id, kEMPersonCustomer, OneOf(random, kMembers));
         },
         2},
        {"charge a seminar",
         [&db](std::mt19937& random) {
           const auto seminars = Seminars(db);
           if (const TSeminar* s = Pick(random, seminars)) CreateEMBookingSaleLinesForCourse(db, s->Number);
         }},
    };
    if (!makeAndDelete) return ops;
    ops.push_back({"make a seminar", [&db](std::mt19937& random) {
                     if (Seminars(db).size() >= 4) return;
                     const auto [from, to] = Span(random);
                     CreateEMBookingForCourse(db, OneOf(random, kCodes), 0, from, to, false);
                   }});
    ops.push_back({"rebuild a seminar", [&db](std::mt19937& random) {
                     const auto seminars = Seminars(db);
                     const TSeminar* s = Pick(random, seminars);
                     if (s == nullptr) return;
                     const auto [from, to] = Span(random);
                     CreateEMBookingForCourse(db, s->Course, s->Id, from, to, false);
                   }});
    ops.push_back({"delete a seminar", [&db](std::mt19937& random) {
                     const auto seminars = Seminars(db);
                     const TSeminar* s = Pick(random, seminars);
                     if (s == nullptr || random() % 2 != 0) return;
                     _TTableEMBooking t(&db);
                     t.BookingType = kEMKindSeminar;
                     t.Open();
                     if (t.Findkey({Variant(s->Id)})) DeleteAsGuarded(t);
                   }});
    return ops;
  }

  static std::vector<TRandomOperation> Operations(TzvDefaultDatabase& db) {
    std::vector<TRandomOperation> ops = CourseOperations(db);
    for (TRandomOperation& op : SeminarOperations(db, true)) ops.push_back(std::move(op));
    return ops;
  }

  std::string CourseInvariants() {
    std::set<std::string> codes;
    std::set<int32_t> ids;
    {
      _TTableEMCourses t(db_.get());
      t.Open();
      for (t.First(); !t.Eof(); t.Next()) {
        if (!codes.insert(t.FieldByNameZv("Courses")->AsString()).second)
          return "course " + t.FieldByNameZv("Courses")->AsString() + " twice";
        ids.insert(t.FieldByNameZv("RecordId")->AsInteger());
      }
    }
    for (const auto& [layout, what] : {std::pair{&kEMCourseSemesterLayout, "a semester"},
                                       std::pair{&kEMCourseMaterialLayout, "material"}}) {
      TzvTable t(db_.get());
      t.UseLayout(*layout);
      t.Open();
      for (t.First(); !t.Eof(); t.Next())
        if (codes.count(t.FieldByNameZv("Course")->AsString()) == 0)
          return std::string(what) + " of course " + t.FieldByNameZv("Course")->AsString() + ", which is gone";
    }
    {
      _TTableGEMemo memos(db_.get());
      memos.Open();
      memos.SetIndexNumber(_TTableGEMemo::kByTableIdTableRecordIdMiscId);
      memos.SetRange({Variant(IDTABLEEMCOURSES)}, {Variant(IDTABLEEMCOURSES)});
      for (memos.First(); !memos.Eof(); memos.Next())
        if (ids.count(memos.FieldByNameZv("TableRecordId")->AsInteger()) == 0)
          return "a memo of course " + memos.FieldByNameZv("TableRecordId")->AsString() + ", which is gone";
    }
    _TTableEMCourseStudents students(db_.get());
    students.Open();
    students.SetIndexNumber(kStudentsByCourseAndStudent);
    std::pair<int32_t, std::string> last{0, ""};
    for (students.First(); !students.Eof(); students.Next()) {
      const std::pair<int32_t, std::string> row{students.FieldByNameZv("Course")->AsInteger(),
                                                students.FieldByNameZv("Student")->AsString()};
      if (row == last) return "member " + row.second + " twice on course " + std::to_string(row.first);
      last = row;
    }
    return "";
  }

  std::string SeminarInvariants() {
    std::map<int32_t, TSeminar> seminars;
    for (const TSeminar& s : Seminars(*db_)) seminars[s.Id] = s;
    std::map<int32_t, int32_t> rows, registered;
    std::set<int32_t> participants;
    {
      _TTableEMParticipants t(db_.get());
      t.Open();
      for (t.First(); !t.Eof(); t.Next()) {
        const int32_t booking = t.FieldByNameZv("EventBookingRecordId")->AsInteger();
        if (seminars.count(booking) == 0) return "a participant of seminar " + std::to_string(booking) + ", which is gone";
        ++rows[booking];
        participants.insert(t.FieldByNameZv("RecordId")->AsInteger());
        if (t.FieldByNameZv("BookingStatus")->AsInteger() == kEMParticipantRegistered) ++registered[booking];
      }
    }
    for (const auto& [id, s] : seminars) {
      const int32_t count = EMBookGetParticipantsCount(*db_, id);
      if (count != rows[id])
        return "seminar " + s.Number + " counts " + std::to_string(count) + ", has " + std::to_string(rows[id]);
      if (s.Max >= 1 && registered[id] > s.Max)
        return "seminar " + s.Number + " has " + std::to_string(registered[id]) + " registered, at most " +
               std::to_string(s.Max);
    }
    {
      _TTableEMBookingSchedule t(db_.get());
      t.Open();
      std::set<std::pair<int32_t, double>> slots;
      for (t.First(); !t.Eof(); t.Next()) {
        const int32_t booking = t.FieldByNameZv("EventBookingRecordId")->AsInteger();
        const double from = t.FieldByNameZv("BookingTimeFrom")->AsFloat();
        const auto s = seminars.find(booking);
        if (s == seminars.end()) return "a schedule row of seminar " + std::to_string(booking) + ", which is gone";
        if (!slots.insert({booking, from}).second) return "seminar " + s->second.Number + " teaches a slot twice";
        if (from < s->second.From || from >= s->second.To + 1)
          return "seminar " + s->second.Number + " teaches outside its span";
      }
    }
    _TTableEMBookingSaleLines lines(db_.get());
    lines.Open();
    std::set<int32_t> charged;
    for (lines.First(); !lines.Eof(); lines.Next()) {
      if (lines.FieldByNameZv("Origin")->AsInteger() != kEMSaleLineFromCourse) continue;
      const int32_t booking = lines.FieldByNameZv("BookingRecordId")->AsInteger();
      const int32_t participant = lines.FieldByNameZv("ParticipantRecordID")->AsInteger();
      if (seminars.count(booking) == 0) return "a course line of seminar " + std::to_string(booking) + ", which is gone";
      if (participants.count(participant) == 0)
        return "a course line of participant " + std::to_string(participant) + ", who is gone";
      if (!charged.insert(participant).second) return "participant " + std::to_string(participant) + " charged twice";
    }
    return "";
  }

  std::string Invariants() {
    const std::string courses = CourseInvariants();
    return courses.empty() ? SeminarInvariants() : courses;
  }
};

TEST_F(CoursesRandom, CoursesStudentsAndSeminarsHold) {
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, RandomSteps(40), Operations(*db_), [this] { return Invariants(); },
                     RefusedInWords);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// Seed 1 (200 steps): a seminar with students was deleted, students and all, by the booking's own
// delete although its guard refuses it. The delete refuses the same way; once the students are
// taken off one by one, the seminar may go.
TEST_F(CoursesRandom, ASeminarWithStudentsStays) {
  Teaching("K1", "FEE", 0);
  const int32_t id = CreateEMBookingForCourse(*db_, "K1", 0, PackDate(2026, 9, 7), PackDate(2026, 9, 13), false);
  EnrollInCourse(*db_, id, kEMPersonCustomer, "101", kEMPayerParticipant, "", "", 0, kEMParticipantRegistered);
  _TTableEMBooking t(db_.get());
  t.BookingType = kEMKindSeminar;
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  std::string why;
  EXPECT_FALSE(t.CanDelete(why));
  try {
    t.Delete();
    ADD_FAILURE() << "a seminar with students deleted";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Námskeiðið inniheldur nemendur");
  }
  EXPECT_TRUE(IsParticipantInCourse(*db_, id, kEMPersonCustomer, "101"));
  EXPECT_EQ(Invariants(), "");
  ASSERT_TRUE(RemoveParticipantFromCourse(*db_, id, kEMPersonCustomer, "101"));
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  EXPECT_TRUE(t.CanDelete(why)) << why;
  t.Delete();
  EXPECT_FALSE(EMBookingExists(*db_, id, false));
}

// Two desks putting the same members on the same courses, and enrolling and removing them on one
// seminar, at once.
TEST_F(CoursesRandom, TwoStationsAtOnce) {
  Teaching("K1", "FEE", 2);
  Teaching("K2", "FEE", 0);
  CreateEMBookingForCourse(*db_, "K1", 0, PackDate(2026, 9, 7), PackDate(2026, 9, 13), false);
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 21, RandomSteps(30),
      [this](int station) {
        auto db = std::shared_ptr<TzvDefaultDatabase>(Connect(station == 0 ? "anna" : "bjorn").release());
        std::vector<TRandomOperation> ops;
        for (TRandomOperation& op : CourseOperations(*db))
          if (op.Name.find("student") != std::string::npos) ops.push_back(std::move(op));
        for (TRandomOperation& op : SeminarOperations(*db, false)) ops.push_back(std::move(op));
        return TStationOperations{std::move(ops), db};
      },
      RefusedWithoutCollision);
  for (const std::string& r : reports) EXPECT_EQ(r, "");
  EXPECT_EQ(Invariants(), "");
}

// Seed 21 of the two stations (250 steps): a seminar charged while another desk removed a
// participant got a line of a participant who was gone, the charge reading the participants before
// its transaction and without their lock. The charge now reads them under the booking's count row,
// the lock their enrolment and removal take, to its commit.
TEST_F(CoursesRandom, ACourseLineIsNeverMadeForAParticipantRemovedMeanwhile) {
  Teaching("K1", "FEE", 0);
  CreateEMBookingForCourse(*db_, "K1", 0, PackDate(2026, 9, 7), PackDate(2026, 9, 13), false);
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 21, RandomSteps(60),
      [this](int station) {
        auto db = std::shared_ptr<TzvDefaultDatabase>(Connect(station == 0 ? "anna" : "bjorn").release());
        return TStationOperations{SeminarOperations(*db, false), db};
      },
      RefusedWithoutCollision);
  for (const std::string& r : reports) EXPECT_EQ(r, "");
  EXPECT_EQ(Invariants(), "");
}

// Seed 21 of the two stations (one run in a few): two desks enrolling the first students of a
// seminar at once both made its count row, and the second was refused as a duplicate key. The
// second now adds to the row the first made, once the first desk's enrolment has ended.
TEST_F(CoursesRandom, TwoFirstStudentsOfASeminarAtOnce) {
  Teaching("K1", "FEE", 0);
  for (int week = 0; week < 6; ++week)
    CreateEMBookingForCourse(*db_, "K1", 0, PackDate(2026, 9, 7 + 7 * week % 21), PackDate(2026, 9, 13 + 7 * week % 21),
                             false);
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 21, RandomSteps(20),
      [this](int station) {
        auto db = std::shared_ptr<TzvDefaultDatabase>(Connect(station == 0 ? "anna" : "bjorn").release());
        std::vector<TRandomOperation> ops = SeminarOperations(*db, false);
        ops.resize(1);  // enrolling alone
        return TStationOperations{std::move(ops), db};
      },
      RefusedWithoutCollision);
  for (const std::string& r : reports) EXPECT_EQ(r, "");
  EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace zv::testing

// Courses, the semesters they are offered in and their students.
#include <array>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/member_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "engine/key_value_lock.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_course_material.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_numbering.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/memo_services.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr int32_t kViewLocation = IDTABLEEMLOCATION;
constexpr int32_t kViewBookingType = IDTABLEEMBOOKINGTYPE;

// The course's long texts: lookup column, memo misc id, caption.
struct TCourseMemo {
  // Name is both the lookup column's name and the key by which its field is found; MiscId tells a
  // course's texts apart in the memo store.
  const char* Name;
  int32_t MiscId;
  const char* Caption;
  int32_t TextNumber;
};
// The first entry is also read by the students table for its SchoolName column, so its place
// matters.
constexpr std::array<TCourseMemo, 5> kMemos{{
    {"ExtraDesc", 200, "Nánari lýsing", 3028881},
    {"ExtraText1", 201, "Aukatexti 1", 3031001},
    {"ExtraText2", 202, "Aukatexti 2", 3031002},
    {"ExtraText3", 203, "Aukatexti 3", 3031003},
    {"ExtraText4", 204, "Aukatexti 4", 3031004},
}};

// Makes a field of spaces count as empty in the checks below.
std::string EMCoursesTrimmed(const std::string& text) { return _BOff_(text, ' '); }

// Deletes every row of the table's current index ranged on the key.
void EMCoursesDeleteRange(TzvTable& table, int index, const std::string& key) {
  // The range is set on the key alone, so it takes in the rows of the course whatever the later
  // index fields hold. Delete moves on to the next row, which is why the loop has no Next.
  TzvTableState state(table);
  state.Index(index).Range({Variant(key)}, {Variant(key)});
  table.First();
  while (!table.Eof()) table.Delete();
}

}  // namespace

_TTableEMCourses::_TTableEMCourses(TzvDatabase* database)
    : TzvTable(database), fSupervisor(std::make_unique<TCRMPerson>(*this)) {
  UseLayout(kEMCoursesLayout);
}

// Defaulted here and not in the class, because a unique_ptr needs the complete type to destroy
// what it owns.
_TTableEMCourses::~_TTableEMCourses() = default;

// Made, opened and put on its index at the first call, then handed out again. The course object
// owns it, and callers share its position, index and range.
TzvTable& _TTableEMCourses::CreateTableEMCourseMaterial() {
  if (!fMaterial) {
    fMaterial = std::make_unique<_TTableEMCourseMaterial>(Database());
    fMaterial->Open();
    fMaterial->SetIndexNumber(_TTableEMCourseMaterial::kByCourseGroupItem);
  }
  return *fMaterial;
}

TzvTable& _TTableEMCourses::CreateTableEMCourseSemester() {
  if (!fSemester) {
    fSemester = std::make_unique<_TTableEMCourseSemester>(Database());
    fSemester->Open();
    fSemester->SetIndexNumber(_TTableEMCourseSemester::kByCourse);
  }
  return *fSemester;
}

// Days run from 1 to 7; another day answers nullptr, so a caller that cannot vouch for its day has
// to test the result.
TzvField* _TTableEMCourses::GetTimeFromFields(int day) {
  return day >= 1 && day <= 7 ? FieldByNameZv("TimeFrom" + std::to_string(day)) : nullptr;
}

TzvField* _TTableEMCourses::GetTimeToFields(int day) {
  return day >= 1 && day <= 7 ? FieldByNameZv("TimeTo" + std::to_string(day)) : nullptr;
}

void _TTableEMCourses::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  // The texts live in the memo store and not in the course's row, so they appear as lookup
  // columns, which DoOnLookupfields fills and InternalPost saves.
  for (const TCourseMemo& m : kMemos)
    AddLookupField(m.Name, zvFormatString(m.Caption, {}, m.TextNumber), ftString, 2001, nullptr, false, 0, 0);
  fSupervisor->DoCreateCalcFields("Supervisor", "Umsjónarmaður");
}

void _TTableEMCourses::DoCreateFields() {
  TzvTable::DoCreateFields();
  for (int day = 1; day <= 7; ++day) {
    const std::string name = DayName(day, false, c_nominative, false);
    GetTimeFromFields(day)->SetDisplayLabel(name + " " + zvFormatString("frá", {}, 3028882));
    GetTimeToFields(day)->SetDisplayLabel(name + " " + zvFormatString("til", {}, 3028883));
  }
  FieldByNameZv("BookingType")->Viewid = kViewBookingType;
  FieldByNameZv("LocationId")->Viewid = kViewLocation;
  FieldByNameZv("ItemCode")->Viewid = IDTABLEINITEMS;
  FieldByNameZv("Group")->Viewid = IDTABLEGEGROUPS;
  FieldByNameZv("Group")->SubViewid = _cbGroupEMCoursesGroup;
  FieldByNameZv("CampaignId")->Viewid = IDTABLECRMCAMPAIGNS;
  FieldByNameZv("CampaignId")->SetVisible(false);
  FieldByNameZv("URL")->Viewid = kViewWebAddress;
  FieldByNameZv("Supervisor")->Viewid = IDTABLEGEEMPLOYEES;
  FieldByNameZv("Color")->FieldOptions = foColorCombox;
  fSupervisor->DoCreateFields();
}

void _TTableEMCourses::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t id = FieldByNameZv("RecordId")->AsInteger();
  for (const TCourseMemo& m : kMemos) {
    TzvField* f = FieldByNameZv(m.Name);
    if (!f->Active()) continue;
    f->SetAsString(GetGeMemo(db, IDTABLEEMCOURSES, id, m.MiscId, 0));
    // Filling the field would otherwise leave it marked as changed, and InternalPost would write
    // the unchanged memo back.
    f->SetModified(false);
  }
  fSupervisor->DoOnLookupfields(_cbCRMLEMSupervisor, FieldByNameZv("Supervisor")->AsString(), "");
}

void _TTableEMCourses::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  FieldByNameZv("Active")->SetAsBoolean(true);
  // Validate refuses a course without a booking type, so a new one starts with the code set up for
  // seminars.
  FieldByNameZv("BookingType")->SetAsString(GetEMBookingTypeCode(GetDefaultDatabase(*this), kEMKindSeminar));
}

void _TTableEMCourses::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Gathered before the write, as the post may refill the lookup columns or clear their Modified
  // marks. A text that was emptied is also in the list, as an empty string.
  std::vector<std::pair<int32_t, std::string>> changed;
  for (const TCourseMemo& m : kMemos)
    if (TzvField* f = FieldByNameZv(m.Name); f->Modified()) changed.emplace_back(m.MiscId, f->AsString());
  RunInTransaction(Database(), [&] {
    TzvTable::InternalPost();
    // Read after the row is written, because a new course has its record id only then.
    const int32_t id = FieldByNameZv("RecordId")->AsInteger();
    for (const auto& [misc, text] : changed) InsertUpdateGeMemo(db, IDTABLEEMCOURSES, id, misc, 0, text, 1, Database());
  });
}

void _TTableEMCourses::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Copied before anything is deleted: the code finds the child rows and the id finds the memos.
  const std::string course = FieldByNameZv("Courses")->AsString();
  const int32_t id = FieldByNameZv("RecordId")->AsInteger();
  RunInTransaction(Database(), [&] {
    // The dependent rows go first and the course's own row last, in one transaction, so a failure
    // midway does not leave a course stripped of its material or semesters.
    EMCoursesDeleteRange(CreateTableEMCourseMaterial(), _TTableEMCourseMaterial::kByCourseGroupItem, course);
    EMCoursesDeleteRange(CreateTableEMCourseSemester(), _TTableEMCourseSemester::kByCourse, course);
    DeleteGeMemo(db, IDTABLEEMCOURSES, id, Database());
    TzvTable::InternalDelete();
  });
}

void _TTableEMCourses::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* last = nullptr;
  // Notes the field of the latest failure and passes the message on, to be thrown at once or added
  // to messages. The closing ThrowValidateMessageIfNeeded works on what was gathered, with last as
  // its field, so it has to stay after the checks.
  auto fail = [&](const char* field, const std::string& message) {
    last = FieldByNameZv(field);
    ThrowOrAddValidateMessage(message, FieldByNameZv(field), messages);
  };
  if (EMCoursesTrimmed(FieldByNameZv("Courses")->AsString()).empty())
    fail("Courses", zvFormatString("Skrá þarf inn námskeið", {}, 3028855));
  // Location and item are optional: blank passes, but a code that is filled in has to exist. The
  // booking type is required, so it is tested for both further down.
  const std::string location = EMCoursesTrimmed(FieldByNameZv("LocationId")->AsString());
  if (!location.empty() && !EMLocationExists(db, location, false))
    fail("LocationId", zvFormatString("Staðsetning er ekki til.", {}, 3021072));
  const std::string item = EMCoursesTrimmed(FieldByNameZv("ItemCode")->AsString());
  if (!item.empty() && !ItemExists(db, item, false))
    fail("ItemCode", zvFormatString("Vörunúmer er ekki til.", {}, 3030560));
  const std::string type = EMCoursesTrimmed(FieldByNameZv("BookingType")->AsString());
  if (!type.empty() && !EMBookingTypeExists(db, type, false))
    fail("BookingType", zvFormatString("Bókunartegund %s er ekki til.", {type}, 3028884));
  if (type.empty())
    fail("BookingType", zvFormatString("Engin bókunartegund uppsett fyrir námskeið.", {}, 3031859));
  ThrowValidateMessageIfNeeded(messages, last);
}

void _TTableEMCourseSemester::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  std::string messages;
  TField* last = nullptr;
  // The four texts take the numbers from 3042466 on, so an unknown semester, the fourth, reports
  // 3042469.
  ValidateCourseAndSemester(*this, messages, last, 3042466);
  ThrowValidateMessageIfNeeded(messages, last);
}

void _TTableEMCourseStudents::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("SchoolName", zvFormatString("Nafn skóla", {}, 3048093), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("StudentName", zvFormatString("Nafn nemanda", {}, 3048094), ftString, 31, nullptr, false, 0, 0);
}

void _TTableEMCourseStudents::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("Course")->FieldOptions = foLookup;
  FieldByNameZv("Course")->Viewid = IDTABLEEMCOURSES;
}

void _TTableEMCourseStudents::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* f = FieldByNameZv("StudentName"); f->Active())
    f->SetAsString(ORMemberName(db, FieldByNameZv("Student")->AsString()));
  if (TzvField* f = FieldByNameZv("SchoolName"); f->Active()) {
    std::string school;
    // The column shows the first of the course's long texts, misc id 200. An unknown course leaves
    // it empty; otherwise the record id comes from the shared courses table, which EMCourseExists
    // has put on the course.
    if (EMCourseExists(db, FieldByNameZv("Course")->AsInteger(), false)) {
      TzvTable& courses = db.SharedTable(IDTABLEEMCOURSES);
      school = GetGeMemo(db, IDTABLEEMCOURSES, courses.FieldByNameZv("RecordId")->AsInteger(), kMemos[0].MiscId, 0);
    }
    f->SetAsString(school);
  }
}

void _TTableEMCourseStudents::InternalPost() {
  // Validated under the lock of the member on the course, in the write's transaction: two desks
  // putting him on it at once would otherwise both find him missing.
  RunInTransaction(Database(), [&] {
    // The slash keeps the parts apart: course 1 with student 23 locks 1/23, and course 12 with
    // student 3 locks 12/3. The student is trimmed so that padding does not make a second key.
    const TKeyValueHold student(*this, FieldByNameZv("Course")->AsString() + "/" +
                                           EMCoursesTrimmed(FieldByNameZv("Student")->AsString()));
    Validate(nullptr);
    TzvTable::InternalPost();
  });
}

void _TTableEMCourseStudents::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  std::string messages;
  TField* last = nullptr;
  auto fail = [&](const char* field, const std::string& message) {
    last = FieldByNameZv(field);
    ThrowOrAddValidateMessage(message, FieldByNameZv(field), messages);
  };
  // The course is a number here, and 0 means not filled in.
  const int32_t course = FieldByNameZv("Course")->AsInteger();
  const std::string student = FieldByNameZv("Student")->AsString();
  if (course == 0) fail("Course", zvFormatString("Áfangi má ekki vera tóm.", {}, 3048097));
  if (EMCoursesTrimmed(student).empty()) fail("Student", zvFormatString("Nemandi má ekki vera tóm.", {}, 3048098));
  if (course != 0 && !EMCoursesTrimmed(student).empty()) {
    // Another row of the same course and student; the row itself (when edited) does not count.
    // An object of its own: the row validated may be the database's shared students object.
    _TTableEMCourseStudents others(Database());
    others.Open();
    others.SetIndexNumber(_TTableEMCourseStudents::kByCourseAndStudent);
    others.SetRange({Variant(course), Variant(student)}, {Variant(course), Variant(student)});
    // A new row has no id to leave out, so with 0 each row found is a duplicate. Editing row 57
    // finds row 57 itself, which is passed over, while a row 58 with the same pair is refused.
    const int32_t self = State() == dsInsert ? 0 : FieldByNameZv("RecordId")->AsInteger();
    bool duplicate = false;
    for (others.First(); !others.Eof() && !duplicate; others.Next())
      duplicate = others.FieldByNameZv("RecordId")->AsInteger() != self;
    if (duplicate) fail("Course", zvFormatString("Nemandi er nú þegar í þessum áfanga", {}, 3048099));
  }
  ThrowValidateMessageIfNeeded(messages, last);
}

}  // namespace zv

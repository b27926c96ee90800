/*
 * Stores which items a course uses in a given semester, shows course, supervisor and semester
 * details beside each row, and checks a row's codes. The details are not stored:
 * DoCreateCalcFields adds their columns from one table of captions, and DoOnLookupfields fills
 * them from the default database's shared tables, each block working only if its own lookup
 * succeeds. Validate gathers messages for course, semester and item and raises them together at
 * the end; its course and semester part is a free function that takes any table with those two
 * columns.
 */
#include "tables/em/em_course_material.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/em/em_least_tables.h"
#include "tables/in/in_items.h"
#include "tables/ge/crm_person.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

#define ZV_EMCOURSEMATERIAL_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(ItemCode, idtZString, 21)            \
  F(Course, idtZString, 21)              \
  F(Group, idtZString, 11)               \
  F(Reference, idtZString, 31)           \
  F(PurchaseOrderNumber, idtZString, 21) \
  F(DoNotUseEndField, idtByte, 1)

constexpr TzvFieldDecl kEMCourseMaterialFields[] = {ZV_EMCOURSEMATERIAL_FIELDS(ZV_FIELD_DECL)};
// Both alternate keys hold the same three columns and take duplicates, so an item may be listed
// more than once for a course and semester. One leads with the item and the other with the course,
// so the rows of either lie together.
constexpr TzvKeyDecl kEMCourseMaterialKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), AltCollate("Course"), AltCollate("Group")}},
    {kdDuplicates | kdModifiable, {AltCollate("Course"), AltCollate("Group"), AltCollate("ItemCode")}},
};


struct TMaterialColumn {
  const char* Name;
  const char* Caption;
  int32_t TextNumber;
  TFieldType Type;
  int Size;
};
// Each Name must match the text used in DoOnLookupfields, which fills these columns one by one; a
// column added only here would be created but stay unfilled.
constexpr TMaterialColumn kColumns[] = {
    {"CourseDescription", "Námskeiðslýsing", 3041427, ftString, 51},
    {"Students", "Fjöldi á námskeiði", 3042455, ftInteger, 4},
    {"SupervisorNumber", "Númer umsj.manns", 3041428, ftString, 13},
    {"SupervisorName", "Nafn umsj.manns", 3041429, ftString, 51},
    {"SupervisorPhone", "Sími umsj.manns.", 3041430, ftString, 21},
    {"SupervisorEmail", "Netfang umsj.manns.", 3041431, ftString, 101},
    {"CourseDateFrom", "Dagsetning frá.", 3043724, ftDateTime, 0},
};

// Validation passes the codes through this before testing and looking them up, whereas
// DoOnLookupfields uses the text as stored.
std::string EMCourseMaterialTrimmed(const std::string& text) { return _BOff_(text, ' '); }

}  // namespace

// Material names its course by the course's code ("Námskeið er ekki til.") and its item by the item
// code ("Vörunúmer er ekki til."); the course's delete and the item's take their material with
// them.
constexpr TzvReferenceDecl kEMCourseMaterialReferences[] = {
    {"Course", IDTABLEEMCOURSES, _TTableEMCourses::kByCourses},
    {"ItemCode", IDTABLEINITEMS, _TTableINItems::kByItemCode}};

// Written out in full because this layout also carries references, which tie Course and ItemCode
// to the tables and indexes they are found by.
constinit const TzvTableLayout kEMCourseMaterialLayout{
    .PhysicalName = "EMCOUMAT", .TableId = IDTABLEEMCOURSEMATERIAL, .DisplayName = "Námsgögn",
    .Fields = kEMCourseMaterialFields, .Keys = kEMCourseMaterialKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMCourseMaterialClass, .References = kEMCourseMaterialReferences};

ZV_TABLE_CLASS(_TTableEMCourseMaterial, kTzvTableClass);

_TTableEMCourseMaterial::_TTableEMCourseMaterial(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMCourseMaterialLayout);
}

// Sets up choice lists and labels once the base has created the fields. Group holds the semester,
// hence its label.
void _TTableEMCourseMaterial::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("ItemCode")->Viewid = IDTABLEINITEMS;
  FieldByNameZv("Course")->Viewid = IDTABLEEMCOURSES;
  FieldByNameZv("Course")->SetDisplayLabel(zvFormatString("Námskeið", {}, 3042458));
  FieldByNameZv("Group")->Viewid = IDTABLEGEGROUPS;
  // Groups of several kinds share one table, and this limits the choice to course groups. The
  // lookup and the validation use the same constant, so a group chosen here is of the kind they
  // accept.
  FieldByNameZv("Group")->SubViewid = _cbGroupEMCoursesGroup;
  FieldByNameZv("Group")->SetDisplayLabel(zvFormatString("Misseri", {}, 3042457));
  FieldByNameZv("Reference")->SetDisplayLabel(zvFormatString("Tilvísun", {}, 3042459));
}

void _TTableEMCourseMaterial::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  for (const TMaterialColumn& c : kColumns)
    AddLookupField(c.Name, zvFormatString(c.Caption, {}, c.TextNumber), c.Type, c.Size, nullptr, false, 0, 0);
}

void _TTableEMCourseMaterial::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string course = FieldByNameZv("Course")->AsString();
  const std::string group = FieldByNameZv("Group")->AsString();
  auto active = [&](const char* name) { return FieldByNameZv(name)->Active(); };
  if ((active("SupervisorName") || active("SupervisorPhone") || active("SupervisorEmail")) &&
      EMCourseExists(db, course, false)) {
    // EMCourseExists has just found the course, and the shared table is read as standing on that
    // row. The cast is unchecked: it needs the table under this id to be a _TTableEMCourses.
    auto& courses = static_cast<_TTableEMCourses&>(db.SharedTable(IDTABLEEMCOURSES));
    const std::string supervisor = courses.FieldByNameZv("Supervisor")->AsString();
    FieldByNameZv("CourseDescription")->SetAsString(courses.FieldByNameZv("Description")->AsString());
    FieldByNameZv("SupervisorNumber")->SetAsString(supervisor);
    TCRMPerson& person = courses.Supervisor();
    // Only the name field is tested, and phone and e-mail are used on the strength of it, so the
    // three have to be set up together.
    if (person.Field(TCRMPerson::kName) != nullptr) {
      // This has to run before the reads below, since it fills the person's fields for the
      // supervisor number given.
      person.DoOnLookupfields(_cbCRMLEMSupervisor, supervisor, "");
      FieldByNameZv("SupervisorName")->SetAsString(person.Field(TCRMPerson::kName)->AsString());
      FieldByNameZv("SupervisorPhone")->SetAsString(person.Field(TCRMPerson::kPhone)->AsString());
      FieldByNameZv("SupervisorEmail")->SetAsString(person.Field(TCRMPerson::kEMail)->AsString());
    }
  }
  // The participant count belongs to the pair of course and semester, so both codes are needed;
  // without such a row Students is not assigned.
  if (EMCourseSemesterExists(db, course, group, false)) {
    const int32_t n = db.SharedTable(IDTABLEEMCOURSESEMESTER).FieldByNameZv("Participants")->AsInteger();
    FieldByNameZv("Students")->SetAsInteger(n);
  }
  // The semester's start is kept in the group's numeric Tala1 and goes into the ftDateTime column
  // as it stands, with no conversion.
  if (GeGroupsExists(db, _cbGroupEMCoursesGroup, group))
    FieldByNameZv("CourseDateFrom")->SetAsFloat(db.SharedTable(IDTABLEGEGROUPS).FieldByNameZv("Tala1")->AsFloat());
}

// Takes four consecutive text numbers from firstText: course missing, course unknown, semester
// missing, semester unknown. Called with 3042460 it uses 3042460 to 3042463, and the item checks
// in Validate go on with 3042464 and 3042465. The caller must raise the gathered messages itself.
void ValidateCourseAndSemester(TzvTable& table, std::string& messages, TField*& last, int32_t firstText) {
  TzvDefaultDatabase& db = GetDefaultDatabase(table);
  auto fail = [&](const char* field, const char* text, int32_t number) {
    // last refers to the caller's pointer, so after several failures it names the latest field.
    last = table.FieldByNameZv(field);
    table.ThrowOrAddValidateMessage(zvFormatString(text, {}, number), last, messages);
  };
  const std::string course = EMCourseMaterialTrimmed(table.FieldByNameZv("Course")->AsString());
  // Because of the else, an empty code is never looked up and each column gives at most one
  // message.
  if (course.empty())
    fail("Course", "Skrá þarf inn námskeið", firstText);
  else if (!EMCourseExists(db, course, false))
    fail("Course", "Námskeið er ekki til.", firstText + 1);
  const std::string group = EMCourseMaterialTrimmed(table.FieldByNameZv("Group")->AsString());
  if (group.empty())
    fail("Group", "Skrá þarf inn misseri.", firstText + 2);
  else if (!GeGroupsExists(db, _cbGroupEMCoursesGroup, group))
    fail("Group", "Misseri er ekki til.", firstText + 3);
}

// An empty course together with an unknown item adds texts 3042460 and 3042465 and leaves last on
// ItemCode, provided ThrowOrAddValidateMessage gathers rather than throws at the first.
void _TTableEMCourseMaterial::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* last = nullptr;
  auto fail = [&](const char* field, const std::string& message) {
    last = FieldByNameZv(field);
    ThrowOrAddValidateMessage(message, FieldByNameZv(field), messages);
  };
  ValidateCourseAndSemester(*this, messages, last, 3042460);
  const std::string item = EMCourseMaterialTrimmed(FieldByNameZv("ItemCode")->AsString());
  if (item.empty())
    fail("ItemCode", zvFormatString("Verður að slá inn vörunúmer.", {}, 3042464));
  else if (!ItemExists(db, item, false))
    fail("ItemCode", zvFormatString("Vörunúmer er ekki til.", {}, 3042465));
  // Must stay last: messages gathered above stop nothing until this call. When all checks pass,
  // messages is empty and last is null.
  ThrowValidateMessageIfNeeded(messages, last);
}

}  // namespace zv

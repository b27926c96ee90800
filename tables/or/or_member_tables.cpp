/*
 * Defines three tables kept per member (careers, membership periods and education) with their
 * indexes, looked-up columns and the rules a row must pass. Validate gathers refusals and tells
 * fMemberHold whether the member was found; InternalPost then holds that member until the
 * transaction ends. For careers and periods, fRulesValidated carries word from Validate to
 * InternalPost that the duplicate rules must be asked again at the write. Writing or deleting a
 * row drops the member's cached columns, under the old member number too when an edit changed it.
 * The free functions answer questions built on the same tables, such as a member's last employer
 * or the next membership number.
 */
#include "tables/or/or_member_tables.h"

#include <optional>
#include <span>
#include <utility>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/member_lookups.h"
#include "lookups/receivable_lookups.h"
#include "foundation/date_time.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ge/activity_lists.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/general_records.h"
#include "tables/ge/memo_services.h"
#include "tables/or/journal_services.h"
#include "tables/or/member_lock.h"
#include "tables/or/member_workplace.h"
#include "tables/or/or_meetings.h"
#include "tables/or/or_registers.h"
#include "tables/or/or_settings.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0990_9999.h"
#include "vocabulary/combo_values.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCareerFields[] = {ZV_ORMEMCAREER_FIELDS(ZV_FIELD_DECL)};
// Indexes are picked by number, so the order of this list matters and a new key belongs at the
// end. Every index but RecordId allows duplicates: the file itself accepts two careers with the
// same start, and it is SameStartRefusal that keeps them out. The Member, DateTo index is the one
// ORMemberLatestCareer walks.
constexpr TzvKeyDecl kCareerKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"Company", "Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"Member", "DateTo"}},
    {kdDuplicates | kdModifiable, {"Company", "DateTo"}},
    {kdDuplicates | kdModifiable, {"DateFrom", "Member"}},
    {kdDuplicates | kdModifiable, {"DateTo", "Member"}},
    {kdDuplicates | kdModifiable, {"Company", "Workplace", "Member"}},
    {kdDuplicates | kdModifiable, {"Workplace", "Company", "Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"Workplace", "Company", "Member", "DateTo"}},
};
constexpr TzvFieldDecl kMembershipFields[] = {ZV_ORMEMBERSHIP_FIELDS(ZV_FIELD_DECL)};
// MembershipNumber allows duplicates because one member may carry the same number through several
// periods. That no other member holds it is a rule of TakenNumberRefusal, not of the index.
constexpr TzvKeyDecl kMembershipKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"Member", "DateTo"}},
    {kdDuplicates | kdModifiable, {"DateFrom", "Member"}},
    {kdDuplicates | kdModifiable, {"DateTo", "Member"}},
    {kdDuplicates | kdModifiable, {"MembershipType", "Member"}},
    {kdDuplicates | kdModifiable, {"MembershipNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("MembershipCompany"), "Member"}},
    {kdDuplicates | kdModifiable, {"ApplicationNumber"}},
};
constexpr TzvFieldDecl kEducationFields[] = {ZV_ORMEMEDUCATION_FIELDS(ZV_FIELD_DECL)};
// Several educations of a member may start on the same day: the index allows it and Validate has
// no rule against it, unlike careers and membership periods.
constexpr TzvKeyDecl kEducationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {AltCollate("Course"), "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("Graduation"), "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("Institution"), "Member"}},
};
constexpr int32_t kMembersView = IDTABLEORMEMBER;
// Names of the calculated columns. The code that adds a column, the code that switches it off and
// the code that fills it all find it by these, and most of those lookups use the field without a
// null test, so they must stay in step.
constexpr const char* kLastJournalDate = "LastORDateTo";
constexpr const char* kDivisionName = "WorkplaceDivisionName";
constexpr const char* kCareerDateFrom = "CareerDateFrom";
constexpr const char* kTitleApplication = "TitleApplication";
constexpr const char* kApplicationTypeDescription = "ApplicationTypeDescription";

// Declared ahead because the career table uses both, while their bodies stand further down beside
// the education helpers. Careers and education share this column.
void AddLastJournalDateField(TzvTable& table);
void FillLastJournalDate(TzvTable& table, const std::string& member);

}  // namespace

// constinit makes the layouts ready before any dynamic initialization runs, so a table built by
// another static object never meets a half-made layout.
constinit const TzvTableLayout kORMemCareerLayout{
    .PhysicalName = "ORMEMCAH", .TableId = IDTABLEORMEMCAREER, .DisplayName = "Vinnuferill",
    .Fields = kCareerFields, .Keys = kCareerKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemCareerClass};
constinit const TzvTableLayout kORMemberShipLayout{
    .PhysicalName = "ORMEMSHP", .TableId = IDTABLEORMEMBERSHIP, .DisplayName = "Aðildarsaga",
    .Fields = kMembershipFields, .Keys = kMembershipKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemberShipClass};
constinit const TzvTableLayout kORMemEducationLayout{
    .PhysicalName = "ORMEMEDU", .TableId = IDTABLEORMEMEDUCATION, .DisplayName = "Menntunarferill",
    .Fields = kEducationFields, .Keys = kEducationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemEducationClass};
ZV_TABLE_CLASS(_TTableORMemCareer, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORMemberShip, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORMemEducation, kTzvTableClass);

// Both helpers are bound to this table and must exist before its fields are created, since
// DoCreateFields and DoCreateCalcFields call them without a null test.
_TTableORMemCareer::_TTableORMemCareer(TzvDatabase* d)
    : TzvRecordTable(d, kORMemCareerLayout),
      fCRMPerson(std::make_unique<TCRMPerson>(*this)),
      fMemberWorkplace(std::make_unique<TMemberWorkplace>(*this)) {
  fCRMPerson->DoMemberExtra = false;
  // A member who has left shows where he worked last.
  fMemberWorkplace->SetIgnoreClosedRecords(true);
}
// Defined here, where the helper classes are complete types: a unique_ptr can only destroy a type
// whose definition is visible.
_TTableORMemCareer::~_TTableORMemCareer() = default;
_TTableORMemberShip::_TTableORMemberShip(TzvDatabase* d) : TzvRecordTable(d, kORMemberShipLayout) {}
_TTableORMemEducation::_TTableORMemEducation(TzvDatabase* d)
    : TzvRecordTable(d, kORMemEducationLayout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {}
_TTableORMemEducation::~_TTableORMemEducation() = default;

// Orders dates with the empty ones last: null, empty and 0 all count as empty. For the ends 0 and
// 500 the result is 1, so the open row comes after the closed one; two empty ends give 0 and are
// equal. A plain numeric comparison would put the open row first, as the index in the file does.
int SortEmptyDate(const Variant& a, const Variant& b) {
  const bool aEmpty = a.IsNull() || a.IsEmpty() || a.ToDouble() == 0;
  const bool bEmpty = b.IsNull() || b.IsEmpty() || b.ToDouble() == 0;
  if (aEmpty || bEmpty) {
    if (aEmpty && bEmpty) return 0;
    return aEmpty ? 1 : -1;
  }
  const double x = a.ToDouble(), y = b.ToDouble();
  return x == y ? 0 : x < y ? -1 : 1;
}

// The base class goes first because it creates the fields that fObj points to. LastORDateTo must
// also have been added by DoCreateCalcFields before the last line switches it off.
void _TTableORMemCareer::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = kMembersView;
  fObj->Company->StringRJust = true;
  fObj->Company->Viewid = IDTABLEARCUSTOMERS;
  fObj->Workplace->StringRJust = true;
  fObj->Workplace->Viewid = IDTABLEARWORKPLACE;
  fObj->WorkplaceDivision->StringRJust = true;
  fObj->WorkplaceDivision->Viewid = IDTABLEARWORKPLACEDIVISION;
  fObj->DateTo->OnSort = SortEmptyDate;
  // These are the fields whose values key the looked-up columns: the member for the person
  // columns, and all three together for the workplace columns.
  for (TzvField* f : {fObj->Member, fObj->Company, fObj->Workplace}) f->LookupChangeField = true;
  fObj->JobTitleCode->Viewid = IDTABLEISTARF95;
  HideField(fObj->JobTitleCode);
  HideField(fObj->MembershipCompany);
  fCRMPerson->DoCreateFields();
  fMemberWorkplace->DoCreateFields();
  // A journal seek per row, and the journals' services may be missing: shown on request only.
  FieldByNameZv(kLastJournalDate)->SetActive(false);
}

void _TTableORMemCareer::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField(kDivisionName, zvFormatString("Deildarheiti", {}, 3024116), ftString, 31, nullptr, false, 0, 0);
  AddLastJournalDateField(*this);
  fCRMPerson->DoCreateCalcFields("MEM_", "");
  fMemberWorkplace->DoCreateCalcFields();
}

void _TTableORMemCareer::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ORMemberCareerHistoryObject& o = *fObj;
  // The name is emptied before the search, so a row without a division, or with one not on file,
  // does not keep the name of the row shown before it.
  if (TzvField* name = FieldByNameZv(kDivisionName); name->Active()) {
    name->SetAsString("");
    if (!_BOff(o.WorkplaceDivision->AsString()).empty()) {
      TzvTable& divisions = GetDefaultDatabase(*this).SharedTable(&k_TTableARWorkPlaceDivisionClass);
      // The division table is shared with other code, so its index and position are changed only
      // under a TzvTableState.
      TzvTableState state(divisions);
      state.Index(_TTableARWorkPlaceDivision::kByCustomerWorkplaceNumber);
      // A division is found by customer, workplace and number together, because the same division
      // number may occur at another workplace.
      if (divisions.Findkey({Variant(o.Company->AsString()), Variant(o.Workplace->AsString()),
                             Variant(o.WorkplaceDivision->AsString())}))
        name->SetAsString(divisions.FieldByNameZv("Name")->AsString());
    }
  }
  if (fCRMPerson->Active()) fCRMPerson->DoOnLookupfields(_cbCRMLTCustomers, o.Member->AsString(), "");
  fMemberWorkplace->DoOnLookupfields(o.Member->AsString(), o.Company->AsString(), o.Workplace->AsString());
  FillLastJournalDate(*this, o.Member->AsString());
}

void _TTableORMemberShip::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = kMembersView;
  fObj->MembershipNumber->StringRJust = true;
  fObj->ApplicationType->Viewid = IDTABLEORMEMBERAPPLICATIONGROUP;
  fObj->DateTo->OnSort = SortEmptyDate;
  HideField(FieldByNameZv(kCareerDateFrom));
  // The application columns cost a seek per row each: shown only when asked for.
  FieldByNameZv(kTitleApplication)->SetActive(false);
  FieldByNameZv(kApplicationTypeDescription)->SetActive(false);
}

void _TTableORMemberShip::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField(kCareerDateFrom, zvFormatString("Hóf störf", {}, 3039775), ftDateTime, 8, nullptr, true, 0, 0);
  AddLookupField(kTitleApplication, zvFormatString("Starfsheitisumsókn", {}, 3043791), ftBoolean, 1, nullptr, false, 0,
                 0);
  AddLookupField(kApplicationTypeDescription, zvFormatString("Tegund umsóknar", {}, 3044154), ftString, 51, nullptr,
                 false, 0, 0);
}

void _TTableORMemberShip::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Shows the start of the member's first career. With only the member as key, the search on
  // Member, DateFrom stops at his earliest row, or at another member's row when he has no career,
  // which is why the member is compared afterwards. A career with start 0 sorts first and leaves
  // the column empty.
  if (TzvField* f = FieldByNameZv(kCareerDateFrom); f->Active()) {
    f->Clear();
    TzvTable& careers = db.SharedTable(&k_TTableORMemCareerClass);
    TzvTableState state(careers);
    state.Index(_TTableORMemCareer::kByMember);
    const std::string member = fObj->Member->AsString();
    careers.FindNearest({Variant(member)}, true);
    if (!careers.IsEmpty() && !careers.Eof() && _BOff_(careers.FieldByNameZv("Member")->AsString()) == _BOff_(member))
      if (const int32_t from = careers.FieldByNameZv("DateFrom")->AsInteger(); from != 0)
        f->SetAsDateTime(PervasiveDateToDate(static_cast<uint32_t>(from)));
  }
  const std::string type = fObj->ApplicationType->AsString();
  if (TzvField* f = FieldByNameZv(kApplicationTypeDescription); f->Active())
    f->SetAsString(GetORMemberShipApplicationTypeDescription(db, type));
  // The column starts as false for each row, so a blank application type, or one missing from the
  // register, reads as no job title application.
  if (TzvField* f = FieldByNameZv(kTitleApplication); f->Active()) {
    f->SetAsBoolean(false);
    TzvTable& groups = db.SharedTable(&k_TTableORMemberApplicationGroupClass);
    TzvTableState state(groups);
    state.Index(_TTableORMemberApplicationGroup::kByApplicationType);
    if (!_BOff_(type).empty() && groups.Findkey({Variant(type)}))
      f->SetAsBoolean(groups.FieldByNameZv("IsJobTitleApplication")->AsBoolean());
  }
}

// Finds a member's membership company through the groups: the setting names a head group, the
// member's link under that head gives the line, and the line gives the subgroup code. An empty
// string means that one of these steps found nothing. When the code matches no membership company,
// the subgroup code itself is returned.
std::string OrMembershipFromMembershipCompanyGroupHeadSetup(TzvDefaultDatabase& db, const std::string& member) {
  const std::string group = db.GetGeCtrlString(setting::kOrMembershipCompanyGroup);
  const int32_t headId = _BOff_(group).empty() ? 0 : ORGetGroup(db, ORGroupType::kMembers, group);
  if (headId == 0) return "";
  _TTableORGrouplink links(&db);
  links.Open();
  links.SetIndexNumber(kORLinkByHeadMember);
  if (!links.Findkey({Variant(headId), Variant(_BOff_(member))})) return "";
  const std::string subGroup = ORGetSubGroup(db, links.Obj().LineId->AsInteger());
  if (subGroup.empty()) return "";
  const std::string code = _BOff_(subGroup);
  // Only a code of one to nine digits is converted, since the largest, 999999999, still fits an
  // int and std::stoi cannot throw. "12" is looked up as company 12; "A12" or a ten-digit code is
  // looked up as 0.
  const bool number = !code.empty() && code.size() < 10 && code.find_first_not_of("0123456789") == std::string::npos;
  // The existence check leaves the shared company table on the row it found, and the next line
  // reads Number from there. Nothing that moves that table may come between the two.
  if (MembershipCompanyExists(db, number ? std::stoi(code) : 0, false))
    return db.SharedTable(IDTABLEMEMBERSHIPCOMPANY).FieldByNameZv("Number")->AsString();
  return subGroup;
}

// A blank headGroup falls back to the group named in the settings. The answer is the member's
// first subgroup in that group, either as the bare code or, with returnName, as code and
// description: "A1" becomes "[A1] " followed by the description.
std::string OrMembershipSubGroupFromSetup(TzvDefaultDatabase& db, const std::string& member,
                                          const std::string& headGroup, bool returnName) {
  const std::string group = BOff(headGroup).empty() ? db.GetGeCtrlString(setting::kOrMembershipCompanyGroup) : headGroup;
  if (BOff(group).empty()) return {};
  const int32_t headId = ORGetGroup(db, ORGroupType::kMembers, group);
  if (headId == 0) return {};
  const std::string sub = ReturnORFirstSubGroupNameforMemberInGroup(db, ORGroupType::kMembers, group, member);
  if (sub.empty()) return {};
  if (!returnName) return sub;
  // Reads the description from the shared group line table, so it depends on the subgroup lookup
  // above having left that table on the line it found.
  return "[" + sub + "] " + db.SharedTable(IDTABLEORGROUPLINE).FieldByNameZv("Description")->AsString();
}

namespace {

// One looked-up name column: its field name, its label with the number of the label's text, and
// the width of the string.
struct EducationName {
  const char* Field;
  const char* Label;
  int32_t LabelNumber;
  int Size;
};
// The names shown beside the codes, by the register each comes from.
constexpr EducationName kCourseNames[] = {{"CourseDesc", "Námslýsing", 3024118, 41}};
constexpr EducationName kGraduationNames[] = {{"GraduationDesc", "Útskriftarlýsing", 3024119, 41},
                                              {"GraduationAlias", "Útskrift - samheiti", 3040839, 25}};
constexpr EducationName kInstitutionNames[] = {{"InstitutionDesc", "Skóli - Nafn", 3024120, 41},
                                               {"InstitutionCountry", "Skóli - Land", 3040838, 15},
                                               {"InstitutionAddress1", "Skóli - Heimili", 3040839, 25},
                                               {"InstitutionConnection", "Skóli - tengsl", 3040839, 25}};
// Fills the name fields from the register row the code finds on its index 1 (the register's own
// field of each, in order); a code that finds nothing, or no active field, leaves them empty.
template <size_t N>
void FillNames(TzvTable& owner, const EducationName (&names)[N], const TzvTableClassInfo& registerClass,
               const std::string& code, const char* const (&sources)[N]) {
  // First pass: empties every active name field and notes whether there was one. With no active
  // field, or a blank code, the register is not searched at all, so hidden columns cost nothing.
  // All the names of one register are then filled from a single search.
  bool any = false;
  for (const EducationName& n : names) {
    TzvField* f = owner.FieldByNameZv(n.Field);
    if (f != nullptr && f->Active()) {
      f->SetAsString("");
      any = true;
    }
  }
  if (!any || _BOff(code).empty()) return;
  TzvTable& reg = GetDefaultDatabase(owner).SharedTable(&registerClass);
  TzvTableState state(reg);
  // Index 1 is assumed to be the code in each register passed in. A register whose index 1 starts
  // with another field would find the wrong row or none.
  state.Index(1);
  if (!reg.Findkey({Variant(code)})) return;
  for (size_t i = 0; i < N; ++i)
    if (TzvField* f = owner.FieldByNameZv(names[i].Field); f != nullptr && f->Active())
      f->SetAsString(reg.FieldByNameZv(sources[i])->AsString());
}

void AddLastJournalDateField(TzvTable& table) {
  table.AddLookupField(kLastJournalDate, zvFormatString("Dag. síð. skilagr.", {}, 3024117), ftDateTime, 8, nullptr,
                       false, 0, 0);
}

// The end date of the member's last remittance-journal line, when the column is shown.
void FillLastJournalDate(TzvTable& table, const std::string& member) {
  // Leaving before the journal is read is what makes the hidden column free. When the column is
  // shown, a member without a journal line and a line whose end date is 0 both clear it, so the
  // date of an earlier row does not linger.
  TzvField* last = table.FieldByNameZv(kLastJournalDate);
  if (!last->Active()) return;
  const std::optional<ORJournalLineValues> line = ORLastJournalLine(GetDefaultDatabase(table), member);
  const uint32_t date = line ? static_cast<uint32_t>(line->DateTo) : 0;
  if (date != 0)
    last->SetAsDateTime(PervasiveDateToDate(date));
  else
    last->Clear();
}

}  // namespace

// Deletes the misc rows that hang on one record of one table. The range fixes the first two parts
// of the index, table and record, and leaves the sequence number open. The caller passes its own
// database so that these deletes belong to the caller's transaction.
void DeleteORFreeValues(TzvDatabase* database, int32_t tableId, int32_t recordId) {
  _TTableGeMisc misc(database);
  misc.Open();
  misc.SetIndexNumber(_TTableGeMisc::kByTableIdHeadRecordIdSequenceNumber);
  misc.SetRange({Variant(tableId), Variant(recordId)}, {Variant(tableId), Variant(recordId)});
  // There is no Next in the loop because each delete brings the following row into place; stepping
  // on as well would leave every second row behind. It ends when the range is empty.
  for (misc.First(); !misc.Eof();) misc.Delete();
}

void _TTableORMemEducation::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ORMemberEducationHistoryObject& o = *fObj;
  o.Member->StringRJust = true;
  o.Member->Viewid = kMembersView;
  o.Member->LookupChangeField = true;
  o.Institution->Viewid = IDTABLEORINSTIT;
  o.Course->Viewid = IDTABLEORCOURSE;
  o.Graduation->Viewid = IDTABLEORGRADUA;
  o.ZipCode->Viewid = IDTABLEPOSTCODES;
  o.CountryCode->Viewid = IDTABLECOUNTRY;
  o.MasterSSNumber->Viewid = IDTABLEARCUSTOMERANDORMEMBER;
  o.CompanySSNumber->Viewid = IDTABLEARCUSTOMERS;
  // The spare dates and flags are hidden by default, while the ten grades below stay visible and
  // show one decimal.
  for (TzvField* f : {o.Date1, o.Date2, o.Date3, o.Date4, o.Date5, o.Bool1, o.Bool2, o.Bool3}) HideField(f);
  for (TzvField* f : {o.Grade1, o.Grade2, o.Grade3, o.Grade4, o.Grade5, o.Grade6, o.Grade7, o.Grade8, o.Grade9,
                      o.Grade10})
    f->Decimals = 1;
  fCRMPerson->DoCreateFields();
  // A journal seek per row, and the journals' services may be missing: shown on request only.
  FieldByNameZv(kLastJournalDate)->SetActive(false);
}

void _TTableORMemEducation::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // The three lists differ in length and so in type; as spans they can go through one loop. A name
  // added to any list gets its column here without further code, but it also needs a source field
  // in DoOnLookupfields.
  for (std::span<const EducationName> names : {std::span<const EducationName>(kCourseNames), std::span<const EducationName>(kGraduationNames),
                            std::span<const EducationName>(kInstitutionNames)})
    for (const EducationName& n : names)
      AddLookupField(n.Field, zvFormatString(n.Label, {}, n.LabelNumber), ftString, n.Size, nullptr, false, 0, 0);
  AddLastJournalDateField(*this);
  fCRMPerson->DoCreateCalcFields("MEM_", "");
}

// Entering the number of the master or the company fills the name beside it. Only a name that was
// found is written, so a name typed by hand for someone outside the customer file survives.
void _TTableORMemEducation::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  ORMemberEducationHistoryObject& o = *fObj;
  TzvField* name = &field == o.MasterSSNumber ? o.MasterName : &field == o.CompanySSNumber ? o.CompanyName : nullptr;
  if (name == nullptr) return;
  const std::string customer = CustomerName(GetDefaultDatabase(*this), field.AsString());
  if (!customer.empty()) name->SetAsString(customer);
}

void _TTableORMemEducation::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ORMemberEducationHistoryObject& o = *fObj;
  // Each list runs in the order of the name array it is used with: "Alias" is second here because
  // GraduationAlias is second in kGraduationNames. The template makes the compiler check that the
  // lengths agree, but a swapped order would compile and show values under the wrong labels.
  static constexpr const char* kCourseSources[] = {"Description"};
  static constexpr const char* kGraduationSources[] = {"Description", "Alias"};
  static constexpr const char* kInstitutionSources[] = {"Name", "CountryCode", "Address1", "Connection"};
  FillNames(*this, kCourseNames, k_TTableORCourseClass, o.Course->AsString(), kCourseSources);
  FillNames(*this, kGraduationNames, k_TTableORGraduationClass, o.Graduation->AsString(), kGraduationSources);
  FillNames(*this, kInstitutionNames, k_TTableORInstitutionClass, o.Institution->AsString(), kInstitutionSources);
  if (fCRMPerson->Active()) fCRMPerson->DoOnLookupfields(_cbCRMLTCustomers, o.Member->AsString(), "");
  FillLastJournalDate(*this, o.Member->AsString());
}

namespace {

// The text is built in one place because it is needed twice: when Validate finds no member, and
// when the member has gone by the time InternalPost takes his hold.
std::string EducationMemberMissing(const ORMemberEducationHistoryObject& o) {
  return o.Member->DisplayLabel() + " " + zvFormatString("\"%s\" er ekki til.", {o.Member->GetDisplayText()}, 3022766);
}

}  // namespace

// A missing member ends the validation at once, since the other rules would only add noise to that
// message. The remaining refusals are gathered in messages and raised together at the end.
void _TTableORMemEducation::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ORMemberEducationHistoryObject& o = *fObj;
  std::string messages;
  const bool memberThere = ORMemberExists(GetDefaultDatabase(*this), o.Member->AsString(), false);
  // The hold is told which member was found, or an empty string for none, before anything can
  // throw. InternalPost uses the same hold to decide about the member at the write.
  fMemberHold.Validated(memberThere ? o.Member->AsString() : std::string());
  if (!memberThere) {
    ThrowOrAddValidateMessage(EducationMemberMissing(o), o.Member, messages);
    ThrowValidateMessageIfNeeded(messages, o.Member);
    return;
  }
  // The start is required, while an end of 0 means the education is still open. With a start of
  // 100, an end of 0 or 100 passes and an end of 99 is refused.
  if (o.DateFrom->AsInteger() == 0)
    ThrowOrAddValidateMessage(zvFormatString("\"%s\" þarf að fylla út.", {o.DateFrom->DisplayLabel()}, 3022767),
                              o.DateFrom, messages);
  else if (o.DateTo->AsInteger() != 0 && o.DateTo->AsInteger() < o.DateFrom->AsInteger())
    ThrowOrAddValidateMessage(zvFormatString("\"%s\" má ekki vera stærri en \"%s\"",
                                             {o.DateFrom->DisplayLabel(), o.DateTo->DisplayLabel()}, 3022768),
                              o.DateTo, messages);
  ThrowValidateMessageIfNeeded(messages, o.DateFrom);
}

namespace {

// The member tables' cached columns of the member are stale once his careers, memberships or
// education change.
void ForgetMember(TzvTable& table, TzvField* member) {
  GetDefaultDatabase(table).DatabaseCache().RemMemberCache(member->AsString());
}

// The stored value of a field of the record being edited; the field's value otherwise. A row
// given to another member leaves the first one's cached columns stale too.
std::string StoredText(TzvTable& table, TzvField* field) {
  // Only an edit has an earlier value to look for. For a new record the current value is returned,
  // so the old and the new member are the same and clearing both cache entries does no harm. A
  // field number outside the stored values falls back to the current value as well.
  if (table.State() != dsEdit) return field->AsString();
  const std::vector<Variant> old = table.OldFieldValues();
  const int n = table.FieldNumber(*field);
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)].ToString() : field->AsString();
}

}  // namespace

namespace {

// The member's columns and his workplace columns of the career's employer and workplace, keyed
// as the workplace columns keep them.
void ForgetCareer(TzvDefaultDatabase& db, const std::string& member, const std::string& company,
                  const std::string& workplace) {
  // Two caches hold columns drawn from a career: one by member alone, the other by member, company
  // and workplace together. The second key is built by TMemberWorkplace itself, so that it matches
  // the one the columns were stored under.
  TzvDatabaseCache& cache = db.DatabaseCache();
  cache.RemMemberCache(member);
  cache.RemMemberWorkplace(TMemberWorkplace::CacheKey(member, company, workplace));
}

}  // namespace

void _TTableORMemCareer::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // A new career starts as full-time work. Validate refuses a percentage below 0 but accepts 0.
  fObj->WorkPercentage->SetAsFloat(100);
}

namespace {

std::string CareerMemberMissing(const ORMemberCareerHistoryObject& o) {
  return zvFormatString("\"%s\" \"%s\" er ekki til.", {o.Member->DisplayLabel(), o.Member->GetDisplayText()}, 3022754);
}

std::string PeriodMemberMissing(const ORMembershipPeriodObject& o) {
  return o.Member->DisplayLabel() + " " + zvFormatString("\"%s\" er ekki til.", {o.Member->GetDisplayText()}, 3022762);
}

}  // namespace

// Stops at once when the member is missing; otherwise all refusals are gathered and raised
// together. Company, workplace and division may each be blank, but one that is filled in must be
// on file.
void _TTableORMemCareer::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ORMemberCareerHistoryObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  const bool memberThere = ORMemberExists(db, o.Member->AsString(), false);
  fMemberHold.Validated(memberThere ? o.Member->AsString() : std::string());
  if (!memberThere) {
    ThrowOrAddValidateMessage(CareerMemberMissing(o), o.Member, messages);
    ThrowValidateMessageIfNeeded(messages, o.Member);
    return;
  }
  if (o.WorkPercentage->AsFloat() < 0)
    ThrowOrAddValidateMessage(zvFormatString("\"%s\" má ekki vera mínus tala.", {o.WorkPercentage->DisplayLabel()}, 3022755),
                              o.WorkPercentage, messages);
  const std::pair<TzvField*, int32_t> salaries[] = {{o.SalaryLevel, 3022756}, {o.SalaryRate, 3022757}, {o.SalaryAmount, 3022758}};
  for (auto [field, number] : salaries)
    if (field->AsFloat() < 0)
      ThrowOrAddValidateMessage(zvFormatString("\"%s\" þarf að vera stærra en 0.", {field->DisplayLabel()}, number),
                                field, messages);
  const std::string company = o.Company->AsString(), workplace = o.Workplace->AsString();
  if (!_BOff(company).empty() && !CustomerExists(db, company, false))
    ThrowOrAddValidateMessage(zvFormatString("\"%s\" er ekki til.", {o.Company->DisplayLabel()}, 3022759), o.Company,
                              messages);
  // The workplace is looked up under the row's company, and the division below under both, so a
  // number that exists only at another company is refused.
  if (!_BOff(workplace).empty() && !ARWorkplaceExists(db, company, workplace, false))
    ThrowOrAddValidateMessage(zvFormatString("\"%s\" er ekki til.", {o.Workplace->DisplayLabel()}, 3022760),
                              o.Workplace, messages);
  if (!_BOff(o.WorkplaceDivision->AsString()).empty() &&
      !ARWorkplaceDivisionExists(db, company, workplace, o.WorkplaceDivision->AsString(), false))
    ThrowOrAddValidateMessage(zvFormatString("\"%s\" er ekki til.", {o.WorkplaceDivision->DisplayLabel()}, 3022760),
                              o.WorkplaceDivision, messages);
  if (const std::string refusal = SameStartRefusal(); !refusal.empty())
    ThrowOrAddValidateMessage(refusal, o.DateFrom, messages);
  ThrowValidateMessageIfNeeded(messages, o.Member);
  // Set last, once the line above has had its chance to throw. It tells InternalPost that the
  // duplicate rule was asked without a lock and must be asked again under one.
  fRulesValidated = true;
}

// Two careers clash when member, start, company and workplace are all the same, so two jobs begun
// on the same day at different employers may stand side by side. The lookup gives the record id of
// the match, or 0 for none. When record 7 is edited, an answer of 0 or 7 passes and 9 is refused.
std::string _TTableORMemCareer::SameStartRefusal() {
  ORMemberCareerHistoryObject& o = *fObj;
  const int32_t same = ORMemCareerExists(GetDefaultDatabase(*this), o.Member->AsString(), o.DateFrom->AsInteger(),
                                         o.Company->AsString(), o.Workplace->AsString(), false);
  if (same == 0 || same == o.RecordId->AsInteger()) return {};
  return zvFormatString("Þegar er til \"%s\" með þessari dagsetningu frá: \"%s\".",
                        {DisplayName(), o.DateFrom->GetDisplayText()}, 3022761);
}

void _TTableORMemCareer::InternalPost() {
  ORMemberCareerHistoryObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string member = o.Member->AsString(), company = o.Company->AsString(),
                    workplace = o.Workplace->AsString();
  // The stored member, company and workplace are read before the write, while the record is still
  // being edited and its old values can be had. They name the cache entries that go stale when the
  // row moves to another member or workplace.
  const std::string wasMember = StoredText(*this, o.Member), wasCompany = StoredText(*this, o.Company),
                    wasWorkplace = StoredText(*this, o.Workplace);
  RunInTransaction(Database(), [&] {
    // The member's hold comes first in the transaction: the duplicate check that follows is only
    // worth repeating while no other user can write a career for him. std::exchange clears the
    // flag as it reads it, so a later post without validation does not repeat a check it never
    // made.
    HoldMemberUntilTransactionEnds(fMemberHold, db, member, CareerMemberMissing(o));
    // Asked again under the member's lock, after the other user's career, if any, is written.
    if (std::exchange(fRulesValidated, false))
      if (const std::string refusal = SameStartRefusal(); !refusal.empty()) RefuseAtTheWrite(*this, refusal, o.DateFrom);
    // For this one employer a workplace not on file is created under a placeholder name rather
    // than refused. Validate does refuse a missing workplace, so this step matters for a post that
    // did not go through it, or whose workplace has disappeared since.
    if (!_BOff(workplace).empty() && BOff(company) == kORWorkplaceMakingEmployer &&
        !ARWorkplaceExists(db, company, workplace, false)) {
      // Made once: looked for again under a lock of the workplace, after another user's career
      // that made it is committed.
      _TTableARWorkPlace places(Database());
      places.Open();
      // The lock is named by company and workplace together, with blanks removed, so users adding
      // different workplaces do not wait for each other.
      WriteOnceUnderCodeLock(places, _BOff(company) + "/" + _BOff(workplace), {}, nullptr, [&] {
        if (ARWorkplaceExists(db, company, workplace, false)) return;
        places.Insert();
        places.Obj().Customer->SetAsString(company);
        places.Obj().Number->SetAsString(workplace);
        places.Obj().Name->SetAsString(kORUnknownWorkplaceName);
        places.Post();
      });
    }
    // Written after the workplace and in the same transaction, so the career and the workplace it
    // names are stored together or not at all.
    TzvRecordTable::InternalPost();
    // Both the new and the old keys are dropped. If a career is moved from member 10 to member 20,
    // the cached columns of both would otherwise show the career in the wrong place.
    ForgetCareer(db, member, company, workplace);
    ForgetCareer(db, wasMember, wasCompany, wasWorkplace);
  });
}

void _TTableORMemCareer::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string member = fObj->Member->AsString();
  // The member's careers are read, merged and saved under his lock (the career log): a delete
  // waits until such a save is through, and a save after it reads the career gone.
  RunInTransaction(Database(), [&] {
    TORMemberLock lock(db, member);
    // The cache keys are taken from the row's own fields, so this must come before the delete,
    // after which the fields no longer stand for that row.
    ForgetCareer(db, member, fObj->Company->AsString(), fObj->Workplace->AsString());
    TzvRecordTable::InternalDelete();
  });
}

// Leaves careers positioned on the member's latest career and returns whether there is one;
// callers read the row from the table itself. An open career, with end 0, wins over any closed
// one. Without one, the row with the highest end is taken: of the ends 300 and 500, the one with
// 500.
bool ORMemberLatestCareer(_TTableORMemCareer& careers, const std::string& member) {
  careers.SetIndexNumber(_TTableORMemCareer::kByMemberEnd);
  // The file keeps an empty end before every date, where the member's rows show it last.
  if (careers.Findkey({Variant(member), Variant(0)})) return true;
  careers.FindNearest({Variant(member)}, false);
  // The nearest row can belong to another member when this one has no careers, so the member is
  // compared with padding removed on both sides.
  return !careers.IsEmpty() && _BOff_(careers.Obj().Member->AsString()) == _BOff_(member);
}

// Opens a table of its own, so the position of the shared career table is not disturbed. A member
// without careers gives an empty string.
std::string ORMemberLastEmployer(TzvDefaultDatabase& db, const std::string& member) {
  _TTableORMemCareer careers(&db);
  careers.Open();
  return ORMemberLatestCareer(careers, member) ? _BOff(careers.Obj().Company->GetDisplayText()) : std::string();
}

// Takes the highest number in the number index and counts its tail up; an empty table starts at
// "1". MembershipNumber is right-justified text, which is what makes "10" sort after "9". The
// number is not reserved here: whether it is still free is decided by TakenNumberRefusal when the
// period is written.
std::string OrMembershipNextMemberShipNumber(TzvDefaultDatabase& db) {
  TzvTable& periods = db.SharedTable(&k_TTableORMemberShipClass);
  TzvTableState state(periods);
  state.Index(_TTableORMemberShip::kByNumber);
  periods.Last();
  if (periods.IsEmpty()) return "1";
  return _BOff(IncNumberStringTail(periods.FieldByNameZv("MembershipNumber")->AsString(), 12));
}

bool OROnlyCreateCareerFromFelagsgjald(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(kOrOnlyCreateCareerFromFelagsgjald) != 0;
}

void _TTableORMemberShip::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ORMembershipPeriodObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string member = o.Member->AsString();
  std::string messages;
  const bool memberThere = ORMemberExists(db, member, false);
  fMemberHold.Validated(memberThere ? member : std::string());
  if (!memberThere) {
    ThrowOrAddValidateMessage(PeriodMemberMissing(o), o.Member, messages);
    ThrowValidateMessageIfNeeded(messages, o.Member);
    return;
  }
  // An end of 0 leaves the period open, and an end equal to the start is allowed. The one-day
  // information period that InternalPost adds for a rejected application depends on that.
  if (o.DateFrom->AsInteger() == 0)
    ThrowOrAddValidateMessage(zvFormatString("\"%s\" þarf að fylla út.", {o.DateFrom->DisplayLabel()}, 3022763),
                              o.DateFrom, messages);
  else if (o.DateTo->AsInteger() >= 1 && o.DateTo->AsInteger() < o.DateFrom->AsInteger())
    ThrowOrAddValidateMessage(zvFormatString("\"%s\" má ekki vera stærri en \"%s\"",
                                             {o.DateFrom->DisplayLabel(), o.DateTo->DisplayLabel()}, 3022764),
                              o.DateTo, messages);
  if (const std::string refusal = SameStartRefusal(); !refusal.empty())
    ThrowOrAddValidateMessage(refusal, o.DateFrom, messages);
  // Asked even when the start was already refused, so the user sees both problems in one message.
  if (const std::string refusal = TakenNumberRefusal(); !refusal.empty())
    ThrowOrAddValidateMessage(refusal, o.MembershipNumber, messages);
  ThrowValidateMessageIfNeeded(messages, o.Member);
  fRulesValidated = true;
}

// Here member and start alone decide, whatever the type of the period: a member cannot have two
// periods beginning on the same day. A match on the record's own id is the row being edited and
// passes.
std::string _TTableORMemberShip::SameStartRefusal() {
  ORMembershipPeriodObject& o = *fObj;
  const int32_t same = ORMemberShipExists(GetDefaultDatabase(*this), o.Member->AsString(), o.DateFrom->AsInteger(), false);
  if (same == 0 || same == o.RecordId->AsInteger()) return {};
  return zvFormatString("Þegar er til \"%s\" með þessari dagsetningu frá: \"%s\".",
                        {DisplayName(), o.DateFrom->GetDisplayText()}, 3022765);
}

// A number belongs to one member but may be repeated on his own periods, so it is refused only
// when the holder is somebody else. A blank number is not checked, and blanks around the member
// numbers are ignored in the comparison.
std::string _TTableORMemberShip::TakenNumberRefusal() {
  ORMembershipPeriodObject& o = *fObj;
  if (_BOff(o.MembershipNumber->AsString()).empty()) return {};
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string holder = _BOff(ORMemberShipExists(db, o.MembershipNumber->AsString()));
  if (holder.empty() || holder == _BOff(o.Member->AsString())) return {};
  return zvFormatString("Þegar er skráð félagsnúmer %s á félaga %s-%s",
                        {o.MembershipNumber->GetDisplayText(), holder, ORMemberName(db, holder)}, 3027010);
}

namespace {

// The stored status of the record being edited; 0 for a new record.
int32_t StoredStatus(TzvTable& table, int32_t recordId) {
  if (table.State() != dsEdit) return 0;
  // Reads the file through a separate table object, because searching in the table being edited
  // would move it off the current record. A record no longer found counts as status 0.
  _TTableORMemberShip stored(table.Database());
  stored.Open();
  stored.SetIndexNumber(_TTableORMemberShip::kByRecordId);
  return stored.Findkey({Variant(recordId)}) ? stored.Obj().MembershipStatus->AsInteger() : 0;
}

}  // namespace

// A rejection is noted once, when the status turns to rejected: a second save of a rejected
// application would add a second information period of the same day, which the periods' own rule
// forbids.
void _TTableORMemberShip::InternalPost() {
  ORMembershipPeriodObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string member = o.Member->AsString(), wasMember = StoredText(*this, o.Member);
  // Clears the cache from a destructor, so it happens however the method is left, including by a
  // refusal at the write or an error in the steps after it. The struct holds references, so it
  // must be declared after the two strings in order to be destroyed before them.
  struct Forget {
    TzvDefaultDatabase& Db;
    const std::string& Member;
    const std::string& WasMember;
    ~Forget() {
      Db.DatabaseCache().RemMemberCache(Member);
      Db.DatabaseCache().RemMemberCache(WasMember);
    }
  } forget{db, member, wasMember};
  // Must be read before the write, since afterwards the file already holds the new status and a
  // change could no longer be seen.
  const int32_t oldStatus = StoredStatus(*this, o.RecordId->AsInteger());
  const int32_t status = o.MembershipStatus->AsInteger();
  const int32_t application = o.ApplicationNumber->AsInteger();
  const std::string applicationType = o.ApplicationType->AsString();
  RunInTransaction(Database(), [&] {
    HoldMemberUntilTransactionEnds(fMemberHold, db, member, PeriodMemberMissing(o));
    // What the validation found free is asked again under the member's lock and the number's,
    // after the other user's period, if any, is written: two users passing the validation at once
    // would otherwise both write.
    if (std::exchange(fRulesValidated, false)) {
      const std::string number = _BOff(o.MembershipNumber->AsString());
      std::optional<TKeyValueHold> numberHold;
      // Only a filled-in number is locked. Blank numbers need not be unique, so users saving
      // periods without one do not wait for each other here.
      if (!number.empty()) numberHold.emplace(*this, number);
      if (const std::string refusal = SameStartRefusal(); !refusal.empty()) RefuseAtTheWrite(*this, refusal, o.DateFrom);
      if (const std::string refusal = TakenNumberRefusal(); !refusal.empty())
        RefuseAtTheWrite(*this, refusal, o.MembershipNumber);
    }
    TzvRecordTable::InternalPost();
  });
  // The rest is only for a change of status. A new record has an old status of 0, so one saved
  // with status 0 stops here, while one saved with any other status is logged as a change from 0.
  if (status == oldStatus) return;
  // The existence check also leaves the shared group table on the application's group, from which
  // AddNewMemberShip is then read; the order of the two conditions therefore matters.
  if (status == _cbMemberShipDenied && ORMemberApplicationGroupExists(db, applicationType) &&
      db.SharedTable(IDTABLEORMEMBERAPPLICATIONGROUP).FieldByNameZv("AddNewMemberShip")->AsBoolean()) {
    const int32_t today = static_cast<int32_t>(MachineDate());
    // The information period is added through a second table object, so this one stays on the
    // application. Its post passes through this same method, where a status of 0 ends it at the
    // comparison above and no further period or log line follows.
    _TTableORMemberShip information(Database());
    information.Open();
    information.Insert();
    information.Obj().Member->SetAsString(member);
    information.Obj().DateFrom->SetAsInteger(today);
    information.Obj().MembershipType->SetAsInteger(kInformation);
    information.Obj().DateTo->SetAsInteger(today);
    information.Post();
  }
  // The log refers to a person by the record id of the customer row, not by the member number. A
  // member who is not in the customer file is logged with 0.
  int32_t customerId = 0;
  if (CustomerExists(db, member, false))
    customerId = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("RecordId")->AsInteger();
  _TTableGeActionLogg log(Database());
  log.Open();
  log.Insert();
  GeActionLoggObject& l = log.Obj();
  l.LinkType->SetAsInteger(_cbGeActionLoggLinkTypePerson);
  l.LinkId->SetAsInteger(customerId);
  l.LinkLineId->SetAsInteger(0);
  l.ActionDate->SetAsDateTime(LocalNow());
  l.ActionType->SetAsInteger(_cbGeActionLoggActionTypeMemberShipApplication);
  l.ActionSubType->SetAsInteger(_cbGeActionLoggActionSubTypeMemberShipApplicationStatusChanged);
  l.User->SetAsString(db.UserId());
  // The text gives both statuses by their names from the value list, so the log can be read
  // without knowing the codes.
  l.Detail->SetAsString(zvFormatString("Stöðu umsóknar nr. %s breytt frá %s til %s",
                                       {std::to_string(application), GetComboValuesByKey(kComboKeyORMemberShipApplicationStatus, oldStatus),
                                        GetComboValuesByKey(kComboKeyORMemberShipApplicationStatus, status)},
                                       3043664));
  log.Post();
}

// The memos go with the period, and so do the meeting lines of an application, but lines of a
// meeting that is over stay as its record. A period of another kind that carries the number (the
// membership an approved application became) leaves the application's lines alone.
void _TTableORMemberShip::InternalDelete() {
  ORMembershipPeriodObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Member, application number and type are copied before anything is deleted, because the steps
  // below still need them.
  const std::string number = o.Member->AsString();
  const int32_t application = o.ApplicationNumber->AsInteger();
  const bool isApplication = IsMembershipApplicationType(o.MembershipType->AsInteger());
  RunInTransaction(Database(), [&] {
    // The member's periods are read, merged and saved under his lock (the membership log): a
    // delete waits until such a save is through, and a save after it reads the period gone.
    TORMemberLock lock(db, number);
    // The memos are deleted through this table's own database, so they return with the period if
    // the transaction fails.
    DeleteGeMemo(db, TableID(), o.RecordId->AsInteger(), Database());
    if (isApplication && application != 0) {
      _TTableORMeetingLine lines(Database());
      lines.Open();
      lines.SetIndexNumber(_TTableORMeetingLine::kByApplicationNumber);
      // The same value at both ends limits the lines to this one application. An application
      // number of 0 was ruled out above, since it would match every line that has none.
      lines.SetRange({Variant(application)}, {Variant(application)});
      _TTableORMeetingHead heads(Database());
      heads.Open();
      heads.SetIndexNumber(_TTableORMeetingHead::kByRecordId);
      for (lines.First(); !lines.Eof();) {
        // A line whose meeting cannot be found counts as not over and is deleted. Only a meeting
        // that exists and is marked Obsolete keeps its line. Next is called just for a kept line,
        // because a delete already brings the following one into place.
        const bool over = heads.Findkey({Variant(lines.FieldByNameZv("HeadId")->AsInteger())}) &&
                          heads.FieldByNameZv("Obsolete")->AsBoolean();
        if (over)
          lines.Next();
        else
          lines.Delete();
      }
    }
    db.DatabaseCache().RemMemberCache(number);
    TzvRecordTable::InternalDelete();
  });
}

void _TTableORMemEducation::InternalPost() {
  // Read before the write, while the old value can still be had, so that the member the row is
  // moved away from is also cleared from the cache below.
  const std::string wasMember = StoredText(*this, fObj->Member);
  RunInTransaction(Database(), [&] {
    HoldMemberUntilTransactionEnds(fMemberHold, GetDefaultDatabase(*this), fObj->Member->AsString(),
                                   EducationMemberMissing(*fObj));
    TzvRecordTable::InternalPost();
  });
  // Comes after the transaction, so a refused or failed write leaves the cache as it was; nothing
  // changed in the file that would make it stale.
  ForgetMember(*this, fObj->Member);
  GetDefaultDatabase(*this).DatabaseCache().RemMemberCache(wasMember);
}

// The free values go with the row or not at all.
void _TTableORMemEducation::InternalDelete() {
  TzvField* member = fObj->Member;
  // Number and record id are copied first: the free values are found by the record id, and the
  // cache is cleared by the number after the row is gone.
  const std::string number = member->AsString();
  const int32_t recordId = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteORFreeValues(Database(), TableID(), recordId);
    TzvRecordTable::InternalDelete();
  });
  GetDefaultDatabase(*this).DatabaseCache().RemMemberCache(number);
}

}  // namespace zv

/*
 * Defines the layouts and rules of the member module's registers, from movements and courses to
 * institutions, groups and meetings. A field-list macro becomes a constant field array, which is
 * joined with a key array into a layout that a table takes on through UseLayout in its
 * constructor. Tables with rules of their own override the hooks that create fields, fill lookups,
 * validate, post and delete, and call the base version within them. The longer texts of
 * institutions and application groups are memos, found by table id, record id and a memo number,
 * so they are loaded and saved apart from the record itself.
 */
#include "tables/or/or_registers.h"

#include "tables/or/or_meetings.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "engine/table_utils.h"
#include "foundation/user_texts.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/general_record_lookups.h"
#include "lookups/member_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/document_headers.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/memo_services.h"
#include "tables/or/member_lock.h"
#include "tables/or/or_member_tables.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// F is applied to each name, type and size in turn. RecordId, which the keys below use, is not
// listed here, so it has to come from the record header macro at the top; the same holds for the
// other lists.
#define ZV_ORMEMMOV_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(Member, idtZString, 13)          \
  F(DateFrom, idtDate, 4)            \
  F(DateTo, idtDate, 4)              \
  F(Description, idtZString, 51)     \
  F(Description2, idtZString, 51)    \
  F(Group, idtZString, 11)           \
  F(AType, idtZString, 11)           \
  F(Reference, idtZString, 31)       \
  F(ItemCode, idtZString, 21)        \
  F(SubType, idtLongInt, 4)          \
  F(Description3, idtZString, 51)    \
  F(Serialnumber, idtZString, 31)    \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kMovementFields[] = {ZV_ORMEMMOV_FIELDS(ZV_FIELD_DECL)};
// The key on Member and DateFrom allows duplicates, so the database does not stop two movements of
// one member from starting on the same day. That rule is kept in code, by SameStartRefusal.
constexpr TzvKeyDecl kMovementKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("AType"), "Member"}},
};

#define ZV_ORREPSAM_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(NumberType, idtLongInt, 4)       \
  F(Number, idtZString, 13)          \
  F(Period, idtZString, 13)          \
  F(Group, idtZString, 11)           \
  F(PrintDate, idtDate, 4)           \
  F(PrintCount, idtLongInt, 4)       \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kReportSampleFields[] = {ZV_ORREPSAM_FIELDS(ZV_FIELD_DECL)};
// A number may be sampled more than once on the same print date, since the second key allows
// duplicates.
constexpr TzvKeyDecl kReportSampleKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Number", "PrintDate"}},
};

#define ZV_ORCOURSE_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(Course, idtZString, 11)              \
  F(Description, idtZString, 51)         \
  F(Application, idtBoolean, 1)          \
  F(WorkContract, idtBoolean, 1)         \
  F(Grades, idtBoolean, 1)               \
  F(Validation, idtBoolean, 1)           \
  F(MasterCertificate, idtBoolean, 1)    \
  F(ReportNumber, idtLongInt, 4)         \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kCourseFields[] = {ZV_ORCOURSE_FIELDS(ZV_FIELD_DECL)};
// The course code has no kdDuplicates flag and must therefore be unique, while two courses may
// share a description.
constexpr TzvKeyDecl kCourseKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Course")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

#define ZV_ORGRADUA_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Graduation, idtZString, 11)       \
  F(Description, idtZString, 51)      \
  F(Alias, idtZString, 11)            \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kGraduationFields[] = {ZV_ORGRADUA_FIELDS(ZV_FIELD_DECL)};
// Follows the course register: the code in Graduation is unique and the description may repeat.
constexpr TzvKeyDecl kGraduationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Graduation")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

#define ZV_ORINSTIT_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(Number, idtZString, 11)              \
  F(Name, idtZString, 51)                \
  F(Address1, idtZString, 31)            \
  F(Address2, idtZString, 31)            \
  F(Address3, idtZString, 31)            \
  F(Address4, idtZString, 31)            \
  F(ZipCode, idtZString, 11)             \
  F(CountryCode, idtZString, 3)          \
  F(SSNumber, idtZString, 11)            \
  F(Phone, idtZString, 21)               \
  F(PhoneLocal, idtZString, 21)          \
  F(PhoneMobile, idtZString, 21)         \
  F(Fax, idtZString, 21)                 \
  F(Email, idtZString, 101)              \
  F(URL, idtZString, 101)                \
  F(Contact, idtZString, 51)             \
  F(StateBudgetNumber, idtZString, 21)   \
  F(Connection, idtZString, 11)          \
  F(DativeName, idtZString, 51)          \
  F(EnglishName, idtZString, 51)         \
  F(DanishName, idtZString, 51)          \
  F(Date1, idtDate, 4)                   \
  F(Date2, idtDate, 4)                   \
  F(Bool1, idtBoolean, 1)                \
  F(Bool2, idtBoolean, 1)                \
  F(Bool3, idtBoolean, 1)                \
  F(Bool4, idtBoolean, 1)                \
  F(Bool5, idtBoolean, 1)                \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kInstitutionFields[] = {ZV_ORINSTIT_FIELDS(ZV_FIELD_DECL)};
// The institution's number is the unique one. Name and SSNumber are there for searching and may
// repeat.
constexpr TzvKeyDecl kInstitutionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
};

#define ZV_MEGTYPES_FIELDS(F)                \
  ZV_HEAD_RECORD_HEADER(F)                   \
  F(TheId, idtZString, 11)                   \
  F(TheDescription, idtZString, 41)          \
  F(IsLinkedToMember, idtBoolean, 1)         \
  F(IsLinkedToWorkPlace, idtBoolean, 1)      \
  F(TheSortIndex, idtLongInt, 4)             \
  F(IsLinkedToUser, idtBoolean, 1)           \
  F(LoggInOut, idtBoolean, 1)                \
  F(HeadViewDesc, idtZString, 41)            \
  F(LineViewDesc, idtZString, 41)            \
  F(IsSystemType, idtBoolean, 1)             \
  F(OnlyOneMemberInstance, idtBoolean, 1)    \
  F(PasswordSequence, idtLongInt, 4)         \
  F(DefaultItemCode, idtZString, 21)         \
  F(DefaultItemCode2, idtZString, 21)        \
  F(PaybackRatio, idtDouble, 8)              \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kGroupTypeFields[] = {ZV_MEGTYPES_FIELDS(ZV_FIELD_DECL)};
// TheId may repeat as far as this key goes. Groups and days without service therefore point at a
// type by its record id, which is unique.
constexpr TzvKeyDecl kGroupTypeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("TheId")}},
};

#define ZV_MEGDHEAD_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(GroupTypeRecordId, idtLongInt, 4)       \
  F(Number, idtZString, 13)                 \
  F(Name, idtZString, 51)                   \
  F(Address1, idtZString, 31)               \
  F(ZipCode, idtZString, 11)                \
  F(SSNumber, idtZString, 11)               \
  F(Phone1, idtZString, 21)                 \
  F(Phone2, idtZString, 21)                 \
  F(Fax, idtZString, 21)                    \
  F(Email, idtZString, 101)                 \
  F(URL, idtZString, 101)                   \
  F(WorkPlaceType, idtLongInt, 4)           \
  F(StateBudgetNumber, idtZString, 21)      \
  F(PayBudgetNumber, idtZString, 21)        \
  F(NumberOfMembers, idtLongInt, 4)         \
  F(NumberOfMales, idtLongInt, 4)           \
  F(NumberOfFemales, idtLongInt, 4)         \
  F(TheMemberTableId, idtLongInt, 4)        \
  F(LinkGroupId1, idtLongInt, 4)            \
  F(HeadMaster, idtZString, 13)             \
  F(AssistHeadMaster1, idtZString, 13)      \
  F(AssistHeadMaster2, idtZString, 13)      \
  F(Confident1, idtZString, 13)             \
  F(Confident2, idtZString, 13)             \
  F(Secretary, idtZString, 13)              \
  F(Contractor, idtZString, 13)             \
  F(EmployeeOfGroup, idtZString, 13)        \
  F(HeadOfGroup, idtZString, 13)            \
  F(AssistHeadOfGroup, idtZString, 13)      \
  F(FoundOfGroup, idtZString, 13)           \
  F(SecretaryOfGroup, idtZString, 13)       \
  F(AssistOfGroup1, idtZString, 13)         \
  F(AssistOfGroup2, idtZString, 13)         \
  F(AssistOfGroup3, idtZString, 13)         \
  F(MemberOfGroup, idtZString, 13)          \
  F(AssistMemberOfGroup1, idtZString, 13)   \
  F(AssistMemberOfGroup2, idtZString, 13)   \
  F(ShipIdNumber, idtZString, 13)           \
  F(ShipMachineSize, idtDouble, 8)          \
  F(ShipVolumeSize, idtDouble, 8)           \
  F(SecondEmail, idtZString, 101)           \
  F(GroupId, idtZString, 13)                \
  F(SomeFixedNumber, idtLongInt, 4)         \
  F(DisableActiveOnOff, idtBoolean, 1)      \
  F(Contact1, idtZString, 51)               \
  F(LastInvoicedDate, idtDate, 4)
constexpr TzvFieldDecl kGroupDataHeadFields[] = {ZV_MEGDHEAD_FIELDS(ZV_FIELD_DECL)};
// Groups are ordered within their type, so a number is looked up together with GroupTypeRecordId.
// The same number can stand under two types, and even twice under one.
constexpr TzvKeyDecl kGroupDataHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"GroupTypeRecordId", AltCollate("Number")}},
};

#define ZV_MENODATE_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(NoDate, idtDate, 4)                  \
  F(GroupTypeRecordId, idtLongInt, 4)    \
  F(GroupRecordId, idtLongInt, 4)        \
  F(Description, idtZString, 51)
constexpr TzvFieldDecl kNoDateFields[] = {ZV_MENODATE_FIELDS(ZV_FIELD_DECL)};
// The three fields together are unique. One date can be entered for type 3 with group 7 and again
// for type 3 with group 8, but not twice for type 3 with group 7.
constexpr TzvKeyDecl kNoDateKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"NoDate", "GroupTypeRecordId", "GroupRecordId"}},
};

#define ZV_MEALLERG_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(MemberNumber, idtZString, 13)     \
  F(AllergyId, idtZString, 11)        \
  F(Description, idtZString, 51)      \
  F(DateFrom, idtDate, 4)             \
  F(DateTo, idtDate, 4)               \
  F(Open, idtBoolean, 1)              \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kAllergyFields[] = {ZV_MEALLERG_FIELDS(ZV_FIELD_DECL)};
// A member may have the same allergy on several rows, which leaves room for separate periods
// between DateFrom and DateTo.
constexpr TzvKeyDecl kAllergyKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"MemberNumber", AltCollate("AllergyId")}},
};

#define ZV_ORMEAPGR_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(ApplicationType, idtZString, 9)            \
  F(Description, idtZString, 51)               \
  F(DocumentNumber, idtLongInt, 4)             \
  F(ActiveMember, idtBoolean, 1)               \
  F(GroupId, idtZString, 11)                   \
  F(Group, idtZString, 11)                     \
  F(JobTitle, idtZString, 11)                  \
  F(IsJobTitleApplication, idtBoolean, 1)      \
  F(MembershipType, idtLongInt, 4)             \
  F(AddNewMemberShip, idtBoolean, 1)           \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kApplicationGroupFields[] = {ZV_ORMEAPGR_FIELDS(ZV_FIELD_DECL)};
// The application type is unique. The last key finds groups by job title together with the flag
// that marks job title applications, and several groups may share both.
constexpr TzvKeyDecl kApplicationGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ApplicationType")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("JobTitle"), "IsJobTitleApplication"}},
};

#define ZV_ORMEETHE_FIELDS(F)         \
  ZV_HEAD_RECORD_HEADER(F)            \
  F(MeetingType, idtLongInt, 4)       \
  F(MeetingNumber, idtLongInt, 4)     \
  F(Description, idtZString, 51)      \
  F(Color, idtLongInt, 4)             \
  F(Moderator, idtZString, 13)        \
  F(ReleaseDate, idtDate, 4)          \
  F(Obsolete, idtBoolean, 1)          \
  F(Dim1, idtZString, 13)             \
  F(Dim2, idtZString, 13)             \
  F(Dim3, idtZString, 13)             \
  F(Tala1, idtDouble, 8)              \
  F(Tala2, idtDouble, 8)              \
  F(Tala3, idtDouble, 8)              \
  F(Tala4, idtDouble, 8)              \
  F(Tala5, idtDouble, 8)              \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kMeetingHeadFields[] = {ZV_ORMEETHE_FIELDS(ZV_FIELD_DECL)};
// Neither the meeting number nor the release date has to be unique, so a search by either may
// match several meetings.
constexpr TzvKeyDecl kMeetingHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"MeetingNumber"}},
    {kdDuplicates | kdModifiable, {"ReleaseDate"}},
};

#define ZV_ORMEETLI_FIELDS(F)            \
  ZV_LINE_RECORD_HEADER(F)               \
  F(LineId, idtLongInt, 4)               \
  F(ReasonCode, idtZString, 11)          \
  F(Description, idtZString, 51)         \
  F(ManagedBy, idtLongInt, 4)            \
  F(Member, idtZString, 13)              \
  F(ApplicationNumber, idtLongInt, 4)    \
  F(StatusBefore, idtLongInt, 4)         \
  F(StatusAfter, idtLongInt, 4)          \
  F(StatusChanged, idtBoolean, 1)        \
  F(HeadObsolete, idtBoolean, 1)         \
  F(NotificationSent, idtBoolean, 1)     \
  F(Tala1, idtDouble, 8)                 \
  F(Tala2, idtDouble, 8)                 \
  F(Tala3, idtDouble, 8)                 \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kMeetingLineFields[] = {ZV_ORMEETLI_FIELDS(ZV_FIELD_DECL)};
// A line's main key is its place under the meeting, HeadId and SequenceNumber. The running number
// belongs to LineId instead, in a unique key of its own, so a line can be found without knowing
// its meeting.
constexpr TzvKeyDecl kMeetingLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdModifiable, {AutoInc("LineId")}},
    {kdDuplicates | kdModifiable, {"Member"}},
    {kdDuplicates | kdModifiable, {"HeadId", "ApplicationNumber"}},
    {kdDuplicates | kdModifiable, {"ApplicationNumber"}},
};

#define ZV_ORMEETPE_FIELDS(F)      \
  ZV_LINE_RECORD_HEADER(F)         \
  F(Id, idtLongInt, 4)             \
  F(SSNumber, idtZString, 11)      \
  F(Role, idtZString, 31)          \
  F(Attended, idtBoolean, 1)       \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kMeetingPersonFields[] = {ZV_ORMEETPE_FIELDS(ZV_FIELD_DECL)};
// Built like the meeting lines, with Id as the running number. The key on HeadId and SSNumber
// finds a person within one meeting but does not stop the same person from being listed twice.
constexpr TzvKeyDecl kMeetingPersonKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdModifiable, {AutoInc("Id")}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", "SSNumber"}},
};

// Describes a text that is shown as a field but stored as a memo. Field is the calculated field's
// name, Label and LabelNumber give its heading through zvFormatString, and MiscId tells the
// record's memos apart.
struct InstitutionText {
  const char* Field;
  const char* Label;
  int32_t LabelNumber;
  int32_t MiscId;
};
// Stored memos are found again by 300 and 500, so changing either number would cut existing
// institutions off from their texts.
constexpr InstitutionText kInstitutionTexts[] = {
    {"CommentText", "Athugasemd", 3047596, 300}, {"InfoText", "Starfsemi", 3047597, 500}};

// As InstitutionText, but without a heading: the constructor uses the field name as the label too.
struct ApplicationText {
  const char* Field;
  int32_t MiscId;
};
// These numbers also belong to stored data and have to stay as they are.
constexpr ApplicationText kApplicationTexts[] = {
    {"AcceptText", 101}, {"DenialText", 102}, {"AddToMemoText", 103}};

}  // namespace

// Defines the class record and the layout but no constructor, for tables that write their own. The
// layout refers to the class through pasted names: _TTableORCourse gives k_TTableORCourseClass.
// Because of constinit, a layout that would need work at run time does not compile, so the layouts
// are ready before any start-up code runs.
#define ZV_OR_REGISTER_LAYOUT(cls, layout, stem, id, name, fields, keys)                            \
  ZV_TABLE_CLASS(cls, kTzvTableClass);                                                              \
  constinit const TzvTableLayout layout{.PhysicalName = stem, .TableId = id, .DisplayName = name, \
                                        .Fields = fields, .Keys = keys,                            \
                                        .Folder = TzvDataFolder::Company, .Class = &k##cls##Class};
// Adds the plain constructor for tables that need nothing but their layout. A table that also
// creates lookup fields or a person helper in its constructor has to use the form above, or it
// would end up with two definitions.
#define ZV_OR_REGISTER(cls, layout, stem, id, name, fields, keys)  \
  ZV_OR_REGISTER_LAYOUT(cls, layout, stem, id, name, fields, keys) \
  cls::cls(TzvDatabase* database) : TzvTable(database) { UseLayout(layout); }

ZV_OR_REGISTER_LAYOUT(_TTableORMemberMovements, kORMemberMovementsLayout, "ORMEMMOV", IDTABLEORMEMBERMOVEMENTS,
                      "Félagaferill", kMovementFields, kMovementKeys)
ZV_OR_REGISTER_LAYOUT(_TTableORReportSample, kORReportSampleLayout, "ORREPSAM", IDTABLEORREPORTSAMPLE,
                      "Úrtök skýrslna", kReportSampleFields, kReportSampleKeys)
ZV_OR_REGISTER(_TTableORCourse, kORCourseLayout, "ORCOURSE", IDTABLEORCOURSE, "Námskeið/Nám", kCourseFields,
               kCourseKeys)
ZV_OR_REGISTER(_TTableORGraduation, kORGraduationLayout, "ORGRADUA", IDTABLEORGRADUA, "Útskrift/próf",
               kGraduationFields, kGraduationKeys)
ZV_OR_REGISTER_LAYOUT(_TTableORInstitution, kORInstitutionLayout, "ORINSTIT", IDTABLEORINSTIT, "Skóli/Stofnun",
                      kInstitutionFields, kInstitutionKeys)
ZV_OR_REGISTER(_TTableMEGroupType, kMEGroupTypeLayout, "MEGTYPES", IDTABLEMEGROUPTYPE, "Hópar",
               kGroupTypeFields, kGroupTypeKeys)
ZV_OR_REGISTER(_TTableMEGroupDataHead, kMEGroupDataHeadLayout, "MEGDHEAD", IDTABLEMEGROUPDATAHEAD, "Hópaflokkar",
               kGroupDataHeadFields, kGroupDataHeadKeys)
ZV_OR_REGISTER_LAYOUT(_TTableMeNoDate, kMeNoDateLayout, "MENODATE", IDTABLEMENODATE, "Frídagar", kNoDateFields,
               kNoDateKeys)
ZV_OR_REGISTER(_TTableMeAllergies, kMeAllergiesLayout, "MEALLERG", IDTABLEMEALLERG, "Sérfæði", kAllergyFields,
               kAllergyKeys)
ZV_OR_REGISTER_LAYOUT(_TTableORMemberApplicationGroup, kORMemberApplicationGroupLayout, "ORMEAPGR",
                      IDTABLEORMEMBERAPPLICATIONGROUP, "Umsóknarflokkar", kApplicationGroupFields,
                      kApplicationGroupKeys)
ZV_OR_REGISTER_LAYOUT(_TTableORMeetingHead, kORMeetingHeadLayout, "ORMEETHE", IDTABLEORMEETINGHEAD, "Fundir",
               kMeetingHeadFields, kMeetingHeadKeys)
ZV_OR_REGISTER_LAYOUT(_TTableORMeetingLine, kORMeetingLineLayout, "ORMEETLI", IDTABLEORMEETINGLINE, "Fundarliðir",
               kMeetingLineFields, kMeetingLineKeys)
ZV_OR_REGISTER_LAYOUT(_TTableORMeetingPerson, kORMeetingPersonLayout, "ORMEETPE", IDTABLEORMEETINGPERSON,
               "Fundarmenn", kMeetingPersonFields, kMeetingPersonKeys)
#undef ZV_OR_REGISTER
#undef ZV_OR_REGISTER_LAYOUT

// ---- member movements and report samples

namespace {

// Kinds and groups of movements live in the same table, IDTABLEGEGROUPS, and are told apart by
// these numbers. They have to match in the view links, the name lookups and the checks in
// Validate.
constexpr int32_t kMovementKinds = _cbGroupATypeMemberMove;   // 14
constexpr int32_t kMovementGroups = _cbGroupGroupMemberMove;  // 15

}  // namespace

// The person helper gets a reference to this table while the table is still being built and before
// its layout is attached. Work on it that needs fields is left to the hooks below.
_TTableORMemberMovements::_TTableORMemberMovements(TzvDatabase* database)
    : TzvTable(database), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {
  UseLayout(kORMemberMovementsLayout);
}
// Defined here rather than left to the compiler in the header, since unique_ptr needs the complete
// TCRMPerson type to delete the helper.
_TTableORMemberMovements::~_TTableORMemberMovements() = default;

void _TTableORMemberMovements::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("", "");
  // Both name columns are calculated, not stored. DoOnLookupfields fills them under these same
  // names.
  AddLookupField("ATypeDesc", zvFormatString("Heiti tegundar ferils", {}, 3026846), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("GroupDesc", zvFormatString("Heiti flokks ferils", {}, 3026847), ftString, 31, nullptr, false, 0, 0);
}

void _TTableORMemberMovements::DoCreateFields() {
  TzvTable::DoCreateFields();
  TzvField* member = FieldByNameZv("Member");
  // Right-justified numbers sort by value when compared as text: with padding, 99 comes before
  // 100, while unpadded it would come after.
  member->StringRJust = true;
  // Where the table is used for customers, the field gets another heading and looks up in the
  // customer table instead of the member table.
  if (UseCustomers) {
    member->SetDisplayLabel(zvFormatString("Skuldunautur", {}, 3041078));
    member->Viewid = IDTABLEARCUSTOMERS;
  } else {
    member->Viewid = IDTABLEORMEMBER;
  }
  TzvField* group = FieldByNameZv("Group");
  group->Viewid = IDTABLEGEGROUPS;
  // Narrows the shared groups table to the groups of movements, as the kind below is narrowed to
  // the kinds.
  group->SubViewid = kMovementGroups;
  TzvField* kind = FieldByNameZv("AType");
  kind->Viewid = IDTABLEGEGROUPS;
  kind->SubViewid = kMovementKinds;
  FieldByNameZv("ItemCode")->Viewid = IDTABLEINITEMS;
  // An empty DateTo is allowed and marks a movement without an end, so the column has its own sort
  // function for empty dates.
  FieldByNameZv("DateTo")->OnSort = SortEmptyDate;
  // These fields stay in the record and keep their values; they are just not shown.
  for (const char* hidden : {"ItemCode", "SubType", "Description3", "Serialnumber"}) HideField(FieldByNameZv(hidden));
  fCRMPerson->DoCreateFields();
}

void _TTableORMemberMovements::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The person columns and the two names are looked up when they are active, so a view that leaves
  // them out does not pay for the reads.
  if (fCRMPerson->Active()) fCRMPerson->DoOnLookupfields(_cbCRMLTMember, FieldByNameZv("Member")->AsString(), "");
  if (TzvField* f = FieldByNameZv("ATypeDesc"); f->Active())
    f->SetAsString(GeGroupsName(db, kMovementKinds, FieldByNameZv("AType")->AsString()));
  if (TzvField* f = FieldByNameZv("GroupDesc"); f->Active())
    f->SetAsString(GeGroupsName(db, kMovementGroups, FieldByNameZv("Group")->AsString()));
}

// Checks the member first, then the dates and the two group codes. Messages are either thrown at
// once or gathered in one string, which is raised at the end, so that the user can see several
// faults together.
void _TTableORMemberMovements::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  // Tells InternalPost that the rules apply to this record, so that it repeats the start date
  // check at the write. Each post clears the mark again.
  fRulesValidated = true;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* member = FieldByNameZv("Member");
  std::string messages;
  // An unknown member ends the validation here, because the search for another movement with the
  // same start needs a real member.
  if (!ORMemberExists(db, member->AsString(), false)) {
    ThrowOrAddValidateMessage(member->DisplayLabel() + " " +
                                  zvFormatString("\"%s\" er ekki til.", {member->GetDisplayText()}, 3022762),
                              member, messages);
    ThrowValidateMessageIfNeeded(messages, member);
    return;
  }
  TzvField* first = nullptr;
  // Remembers the first field that failed, which goes with the gathered messages at the end. It is
  // still null when no check has failed.
  auto fail = [&](const std::string& message, TzvField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  TzvField* dateFrom = FieldByNameZv("DateFrom");
  TzvField* dateTo = FieldByNameZv("DateTo");
  // Dates are compared as whole numbers, with 0 for an empty one. From 10 March to 9 March is
  // refused, from 10 March to 10 March passes, and so does an empty DateTo.
  if (dateFrom->AsInteger() == 0)
    fail(zvFormatString("\"%s\" þarf að fylla út.", {dateFrom->DisplayLabel()}, 3022763), dateFrom);
  else if (dateTo->AsInteger() != 0 && dateTo->AsInteger() < dateFrom->AsInteger())
    fail(zvFormatString("\"%s\" má ekki vera stærri en \"%s\"", {dateFrom->DisplayLabel(), dateTo->DisplayLabel()},
                        3022764),
         dateTo);
  if (const std::string refusal = SameStartRefusal(); !refusal.empty()) fail(refusal, dateFrom);
  // Both codes are optional: an empty one passes, and a filled one must exist in the groups table
  // under its own type number.
  for (const auto& [name, type, number] : {std::tuple{"AType", kMovementKinds, 3026842},
                                           std::tuple{"Group", kMovementGroups, 3026843}}) {
    TzvField* f = FieldByNameZv(name);
    if (!f->AsString().empty() && !GeGroupsExists(db, type, f->AsString()))
      fail(zvFormatString("%s %s er ekki til.", {f->DisplayLabel(), f->GetDisplayText()}, number), f);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

// Returns the message for a second movement of the member with the same start date, or an empty
// string when there is none. Validate uses it for an early answer and InternalPost for the final
// one.
std::string _TTableORMemberMovements::SameStartRefusal() {
  TzvField* dateFrom = FieldByNameZv("DateFrom");
  const int32_t other = ORMemberMovementsExists(GetDefaultDatabase(*this), FieldByNameZv("Member")->AsString(),
                                                dateFrom->AsInteger(), false);
  // The search returns a record id, or 0 for no match. When record 41 is being edited, finding 41
  // is the record itself and passes, while finding 37 is a refusal.
  if (other == 0 || other == FieldByNameZv("RecordId")->AsInteger()) return "";
  return zvFormatString("Þegar er til \"%s\" með þessari dagsetningu frá: \"%s\".",
                        {DisplayName(), dateFrom->GetDisplayText()}, 3022765);
}

void _TTableORMemberMovements::InternalPost() {
  // The mark is read and cleared in one step, before anything can fail, so it does not carry over
  // to a later post that was not validated.
  const bool validated = std::exchange(fRulesValidated, false);
  // The lock is taken before the transaction and, being declared outside it, is let go after the
  // transaction has ended. Moved inside, it would be released before the commit.
  TORMemberLock lock(GetDefaultDatabase(*this), FieldByNameZv("Member")->AsString());
  RunInTransaction(Database(), [&] {
    // Someone else may have saved a movement with the same start after Validate looked, so the
    // check runs once more under the lock. A post without a preceding Validate skips it.
    if (const std::string refusal = validated ? SameStartRefusal() : std::string(); !refusal.empty())
      RefuseAtTheWrite(*this, refusal, FieldByNameZv("DateFrom"));
    TzvTable::InternalPost();
  });
}

// Built like the movements table, with a person helper that refers back to this table.
_TTableORReportSample::_TTableORReportSample(TzvDatabase* database)
    : TzvTable(database), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {
  UseLayout(kORReportSampleLayout);
}
_TTableORReportSample::~_TTableORReportSample() = default;

void _TTableORReportSample::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("", "");
}

void _TTableORReportSample::DoCreateFields() {
  TzvTable::DoCreateFields();
  fCRMPerson->DoCreateFields();
}

void _TTableORReportSample::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  // The number is looked up as a customer here, whereas the movements look theirs up as a member.
  if (fCRMPerson->Active()) fCRMPerson->DoOnLookupfields(_cbCRMLTCustomers, FieldByNameZv("Number")->AsString(), "");
}

// ---- education registers

void _TTableORCourse::DoCreateFields() {
  TzvTable::DoCreateFields();
  TzvField* report = FieldByNameZv("ReportNumber");
  report->Viewid = IDTABLEGEREPORTS;
  // Limits the choice to education reports. Validate tests the same constant against the report's
  // FormType, so the two have to change together.
  report->SubViewid = _cbOREducation;
  for (const char* hidden : {"Application", "WorkContract", "Grades", "Validation"}) HideField(FieldByNameZv(hidden));
}

// A course may do without a report: number 0 passes unchecked. Any other number must belong to a
// report that exists and is of the education form.
void _TTableORCourse::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* report = FieldByNameZv("ReportNumber");
  std::string messages;
  if (report->AsInteger() != 0) {
    // The branch below reads FormType from the shared report table, so it counts on GeReportExists
    // having just placed that table on the report.
    if (!GeReportExists(db, report->AsInteger(), false))
      ThrowOrAddValidateMessage(zvFormatString("Skýrsla ekki til", {}, 3047594), report, messages);
    else if (db.SharedTable(IDTABLEGEREPORTS).FieldByNameZv("FormType")->AsInteger() != _cbOREducation)
      ThrowOrAddValidateMessage(zvFormatString("Skýrsla er ekki menntunarferills skýrsla", {}, 3047595), report,
                                messages);
  }
  ThrowValidateMessageIfNeeded(messages, report);
}

// The free values go with the course or not at all.
void _TTableORCourse::InternalDelete() {
  // The free values are found by table id and record id, so the id is taken while the course
  // record is still there.
  const int32_t recordId = FieldByNameZv("RecordId")->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteORFreeValues(Database(), TableID(), recordId);
    TzvTable::InternalDelete();
  });
}

// ---- days without service

_TTableMeNoDate::_TTableMeNoDate(TzvDatabase* database) : TzvTable(database) { UseLayout(kMeNoDateLayout); }

// A row stores just the record ids of its group type and group. These two columns show their names
// instead.
void _TTableMeNoDate::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("GroupTypeDescription", zvFormatString("Hópaflokkar", {}, 3021551), ftString, 41, nullptr, false, 0,
                 0);
  AddLookupField("GroupName", zvFormatString("Hópar", {}, 3021552), ftString, 41, nullptr, false, 0, 0);
}

void _TTableMeNoDate::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The existence check also moves the shared table to the type it finds, and the description is
  // read from there. The order matters, and an id without a type gives an empty text instead of
  // the previous record's.
  if (TzvField* f = FieldByNameZv("GroupTypeDescription"); f->Active())
    f->SetAsString(MemberGroupTypeExists(db, FieldByNameZv("GroupTypeRecordId")->AsInteger(), false)
                       ? db.SharedTable(IDTABLEMEGROUPTYPE).FieldByNameZv("TheDescription")->AsString()
                       : "");
  // Works the same way for the group, through the shared group table.
  if (TzvField* f = FieldByNameZv("GroupName"); f->Active())
    f->SetAsString(MemberGroupExists(db, FieldByNameZv("GroupRecordId")->AsInteger(), false)
                       ? db.SharedTable(IDTABLEMEGROUPDATAHEAD).FieldByNameZv("Name")->AsString()
                       : "");
}

void _TTableORGraduation::DoCreateFields() {
  TzvTable::DoCreateFields();
  // An alias is the code of another graduation, so the field looks up in its own table.
  FieldByNameZv("Alias")->Viewid = IDTABLEORGRADUA;
}

_TTableORMemberApplicationGroup::_TTableORMemberApplicationGroup(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORMemberApplicationGroupLayout);
  // The texts are not in the stored field list. They are added as calculated fields of their own,
  // and their contents come from memos in DoOnLookupfields.
  for (const ApplicationText& t : kApplicationTexts)
    AddLookupField(t.Field, t.Field, ftString, 2001, nullptr, true, 0, 0);
}

_TTableORInstitution::_TTableORInstitution(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORInstitutionLayout);
  AddLookupField("City", zvFormatString("Staður", {}, 3022741), ftString, 41, nullptr, false, 0, 0);
  // Adds a field for each text in the list, so a new text needs a row there with an unused memo
  // number; loading and saving follow the same list.
  for (const InstitutionText& t : kInstitutionTexts)
    AddLookupField(t.Field, zvFormatString(t.Label, {}, t.LabelNumber), ftString, 2001, nullptr, false, 0, 0);
}

void _TTableORInstitution::DoCreateFields() {
  TzvTable::DoCreateFields();
  // An institution can be connected to another one, so the field looks up in its own table.
  FieldByNameZv("Connection")->Viewid = IDTABLEORINSTIT;
  for (const char* hidden : {"Date1", "Date2", "Bool1", "Bool2", "Bool3", "Bool4", "Bool5"})
    HideField(FieldByNameZv(hidden));
  // The texts lie outside the record, so a change in one of them alone has to mark the record as
  // changed for a post to follow and save it.
  for (const InstitutionText& t : kInstitutionTexts)
    if (TzvField* f = FieldByNameZv(t.Field)) f->RecordModifiedOnChange = true;
}

void _TTableORInstitution::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* city = FieldByNameZv("City"); city != nullptr && city->Active())
    city->SetAsString(PostCodeName(db, FieldByNameZv("ZipCode")->AsString()));
  // A record that has not been saved has id 0 and no memos, so its texts are shown empty without a
  // search.
  const int32_t recordId = FieldByNameZv("RecordId")->AsInteger();
  for (const InstitutionText& t : kInstitutionTexts) {
    TzvField* f = FieldByNameZv(t.Field);
    if (f == nullptr || !f->Active()) continue;
    f->SetAsString(recordId != 0 ? GetGeMemo(db, TableID(), recordId, t.MiscId, 0) : "");
    // Filling in the text is not an edit by the user. The mark is cleared so that InternalPost
    // does not write back memos that were merely loaded.
    f->SetModified(false);
  }
}

// Saves the record and its changed texts in one transaction, so a memo that fails to save takes
// the record's change back with it.
void _TTableORInstitution::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The texts are copied before the record is posted, so that they do not depend on what posting
  // does to the fields or their modified marks. An emptied text counts as changed and is passed on
  // as an empty string.
  std::vector<std::pair<int32_t, std::string>> changed;
  for (const InstitutionText& t : kInstitutionTexts)
    if (TzvField* f = FieldByNameZv(t.Field); f != nullptr && f->Active() && f->Modified())
      changed.emplace_back(t.MiscId, f->AsString());
  RunInTransaction(Database(), [&] {
    TzvTable::InternalPost();
    // Read after the base post, because a new institution gets its running number there and the
    // memos need that number.
    const int32_t recordId = FieldByNameZv("RecordId")->AsInteger();
    for (const auto& [miscId, text] : changed) InsertUpdateGeMemo(db, TableID(), recordId, miscId, 0, text, 0, Database());
  });
}

// Memos and record go together: a delete that fails keeps the memos.
void _TTableORInstitution::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The memos are found by this id, so it is taken before the record is deleted.
  const int32_t recordId = FieldByNameZv("RecordId")->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), recordId, Database(), -1, -1);
    TzvTable::InternalDelete();
  });
}

void _TTableORMemberApplicationGroup::DoCreateFields() {
  TzvTable::DoCreateFields();
  // The texts start switched off, so going through the groups does not read three memos for each
  // record. SetTextsActive turns them on where they are wanted.
  SetTextsActive(false);
  TzvField* jobTitle = FieldByNameZv("JobTitle");
  jobTitle->FieldOptions = foLookup;
  jobTitle->SetDisplayLabel(zvFormatString("Starfsheiti", {}, 3043666));
  FieldByNameZv("IsJobTitleApplication")->SetDisplayLabel(zvFormatString("Starfsheitisumsókn", {}, 3043665));
}

// Switches all the texts together. It does not load anything itself: DoOnLookupfields fills the
// texts the next time it runs with them active.
void _TTableORMemberApplicationGroup::SetTextsActive(bool active) {
  for (const ApplicationText& t : kApplicationTexts)
    if (TzvField* f = FieldByNameZv(t.Field)) f->SetActive(active);
}

void _TTableORMemberApplicationGroup::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = FieldByNameZv("RecordId")->AsInteger();
  for (const ApplicationText& t : kApplicationTexts) {
    TzvField* f = FieldByNameZv(t.Field);
    // A text that is switched off is skipped here, which is what saves the memo read.
    if (f == nullptr || !f->Active()) continue;
    f->SetAsString(recordId != 0 ? GetGeMemo(db, TableID(), recordId, t.MiscId, 0) : "");
    // As with the institutions, a loaded text must not look like one the user has edited.
    f->SetModified(false);
  }
}

}  // namespace zv

#include "tables/ge/employee_links.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

#define ZV_GEPURCHASEPERSON_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Number, idtZString, 11)           \
  F(Employee, idtZString, 11)         \
  F(Name, idtZString, 41)

#define ZV_GEACTIVITY_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(ActivityDate, idtDate, 4)       \
  F(ActivityType, idtZString, 11)   \
  F(Employee, idtZString, 11)       \
  F(Description, idtZString, 81)

#define ZV_GETIMECLOCK_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(Employee, idtZString, 11)       \
  F(TimeIn, idtDateTime, 8)         \
  F(TimeOut, idtDateTime, 8)

#define ZV_GEJOBTITLES_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(Code, idtZString, 11)           \
  F(Description, idtZString, 51)


constexpr TzvFieldDecl kPurchasePersonFields[] = {ZV_GEPURCHASEPERSON_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPurchasePersonKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};

// Indexes 1 to 5 order activities by date and type until the CRM work declares its own; index 6
// finds an employee's.
constexpr TzvFieldDecl kActivityFields[] = {ZV_GEACTIVITY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kActivityKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ActivityDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ActivityType")}},
    {kdDuplicates | kdModifiable, {AltCollate("ActivityType"), "ActivityDate"}},
    {kdDuplicates | kdModifiable, {"ActivityDate", AltCollate("ActivityType")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"Employee", "ActivityDate"}},
};

constexpr TzvFieldDecl kTimeClockFields[] = {ZV_GETIMECLOCK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kTimeClockKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "TimeIn"}},
};

constexpr TzvFieldDecl kJobTitlesFields[] = {ZV_GEJOBTITLES_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kJobTitlesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
};


}  // namespace

constinit const TzvTableLayout kGePurchasePersonLayout{
    .PhysicalName = "GEPPERSN", .TableId = IDTABLEGEPURCHASEPERSONS, .DisplayName = "Innkaupamenn",
    .Fields = kPurchasePersonFields, .Keys = kPurchasePersonKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGePurchasePersonClass};
constinit const TzvTableLayout kGeActivityLayout{
    .PhysicalName = "GEACT", .TableId = IDTABLEGEACTIVITY, .DisplayName = "Aðgerðir",
    .Fields = kActivityFields, .Keys = kActivityKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeActivityClass};
constinit const TzvTableLayout kGEOpenTimeClockLayout{
    .PhysicalName = "GEOTC", .TableId = IDTABLEGEOPENTIMECLOCK, .DisplayName = "Opnar stimpilklukkufærslur",
    .Fields = kTimeClockFields, .Keys = kTimeClockKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEOpenTimeClockClass};
constinit const TzvTableLayout kGETimeClockTransLayout{
    .PhysicalName = "GETCTRNS", .TableId = IDTABLEGETIMECLOCKTRANSACTIONS,
    .DisplayName = "Stimpilklukkufærslur", .Fields = kTimeClockFields, .Keys = kTimeClockKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGETimeClockTransClass};
constinit const TzvTableLayout kGEPTimeClockTransLayout{
    .PhysicalName = "GEPTCTRN", .TableId = IDTABLEGEPTIMECLOCKTRANSACTIONS,
    .DisplayName = "Bókaðar stimpilklukkufærslur", .Fields = kTimeClockFields, .Keys = kTimeClockKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGEPTimeClockTransClass};
constinit const TzvTableLayout kGeJobTitlesLayout{
    .PhysicalName = "GEJOBTIT", .TableId = IDTABLEGEJOBTITLES, .DisplayName = "Starfstitlar",
    .Fields = kJobTitlesFields, .Keys = kJobTitlesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeJobTitlesClass};

ZV_TABLE_CLASS(_TTableGePurchasePerson, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeActivity, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGEOpenTimeClock, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGETimeClockTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGEPTimeClockTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeJobTitles, kTzvTableClass);

TzvEmployeeLinkTable::TzvEmployeeLinkTable(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvTable(database) {
  UseLayout(layout);
}

// Employee numbers are numbers kept as text: right-justified they sort as numbers.
void TzvEmployeeLinkTable::DoCreateFields() {
  TzvTable::DoCreateFields();
  if (TzvField* f = FieldByNameZv("Employee")) {
    f->StringRJust = true;
    f->Viewid = IDTABLEGEEMPLOYEES;
  }
}

_TTableGePurchasePerson::_TTableGePurchasePerson(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGePurchasePersonLayout) {}
_TTableGeActivity::_TTableGeActivity(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGeActivityLayout) {}
_TTableGEOpenTimeClock::_TTableGEOpenTimeClock(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGEOpenTimeClockLayout) {}
_TTableGETimeClockTrans::_TTableGETimeClockTrans(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGETimeClockTransLayout) {}
_TTableGEPTimeClockTrans::_TTableGEPTimeClockTrans(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGEPTimeClockTransLayout) {}
_TTableGeJobTitles::_TTableGeJobTitles(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGeJobTitlesLayout) {}

void _TTableGeJobTitles::Validate(std::vector<std::string>* warningMessage) {
  TzvEmployeeLinkTable::Validate(warningMessage);
  TzvField* code = FieldByNameZv("Code");
  TzvField* description = FieldByNameZv("Description");
  std::string messages;
  TField* failed = nullptr;
  if (BOff(code->AsString()).empty()) {
    failed = code;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn kóda.", {}, 3037436), code, messages);
  }
  if (BOff(description->AsString()).empty()) {
    if (failed == nullptr) failed = description;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn starfstitil", {}, 3037437), description, messages);
  }
  ThrowValidateMessageIfNeeded(messages, failed);
}

}  // namespace zv

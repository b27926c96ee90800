#include "tables/ge/employee_links.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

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

_TTableGeActivity::_TTableGeActivity(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGeActivityLayout) {}
_TTableGEOpenTimeClock::_TTableGEOpenTimeClock(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGEOpenTimeClockLayout) {}
_TTableGETimeClockTrans::_TTableGETimeClockTrans(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGETimeClockTransLayout) {}
_TTableGEPTimeClockTrans::_TTableGEPTimeClockTrans(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGEPTimeClockTransLayout) {}
_TTableGeJobTitles::_TTableGeJobTitles(TzvDatabase* d) : TzvEmployeeLinkTable(d, kGeJobTitlesLayout) {}

}  // namespace zv

/*
 * Builds the three tables that hold the extra values of sales lines on one shared set of fields
 * and one shared key, so a row has the same shape in each of them. The layouts differ in file
 * name, table id, display name and class. Both posted classes inherit the open lines' table and
 * swap in their own layout during construction, so its record object and index constant serve them
 * too.
 */
#include "tables/so/so_line_extended.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_SOLINEX_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableSoLineExtended, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSoPostedLineExtended, k_TTableSoLineExtendedClass);
ZV_TABLE_CLASS(_TTableSOPostedLineBQEx, k_TTableSoLineExtendedClass);

constinit const TzvTableLayout kSOLineExtendedLayout{
    .PhysicalName = "SOLINEX", .TableId = IDTABLESOLINEEX, .DisplayName = "Sölureikningar, viðbætur lína",
    .Fields = kFields, .RecordLength = 273, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSoLineExtendedClass};
constinit const TzvTableLayout kSOPostedLineExtendedLayout{
    .PhysicalName = "SOPLINEX", .TableId = IDTABLESOPOSTEDLINEEX,
    .DisplayName = "Bókaðir sölureikningar, viðbætur lína", .Fields = kFields, .RecordLength = 273, .Keys = kKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableSoPostedLineExtendedClass};
constinit const TzvTableLayout kSOPostedLineBQExLayout{
    .PhysicalName = "SOPLBQEX", .TableId = IDTABLESOPOSTEDLINEBQEX,
    .DisplayName = "Bókaðar sölupantanir, viðbætur lína", .Fields = kFields, .RecordLength = 273, .Keys = kKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableSOPostedLineBQExClass};

_TTableSoLineExtended::_TTableSoLineExtended(TzvDatabase* database)
    : TzvRecordTable(database, kSOLineExtendedLayout) {}

_TTableSoPostedLineExtended::_TTableSoPostedLineExtended(TzvDatabase* database) : _TTableSoLineExtended(database) {
  // The base constructor has already set up SOLINEX, so without this switch the posted table would
  // work on the open lines' file.
  UseLayout(kSOPostedLineExtendedLayout);
  IsPostedTable = true;
}

_TTableSOPostedLineBQEx::_TTableSOPostedLineBQEx(TzvDatabase* database) : _TTableSoLineExtended(database) {
  UseLayout(kSOPostedLineBQExLayout);
  IsPostedTable = true;
}

}  // namespace zv

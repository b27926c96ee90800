#include "tables/in/variation_tables.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kTextFields[] = {ZV_INVARIATIONTEXT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kTextKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
constexpr TzvFieldDecl kHeadFields[] = {ZV_INVARIATIONHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_INVARIATIONLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdModifiable, {"HeadId", AltCollate("HeadCode")}},
};
constexpr TzvFieldDecl kGroupFields[] = {ZV_INVARIATIONGROUP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

}  // namespace

constinit const TzvTableLayout kINVariationTextLayout{
    .PhysicalName = "INVATEXT", .TableId = IDTABLEINVARIATIONTEXT, .DisplayName = "Eiginleikar",
    .Fields = kTextFields, .Keys = kTextKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINVariationTextClass};
constinit const TzvTableLayout kINVariationHeadLayout{
    .PhysicalName = "INVAHEAD", .TableId = IDTABLEINVARIATIONHEAD, .DisplayName = "Afbrigði",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINVariationHeadClass};
constinit const TzvTableLayout kINVariationLineLayout{
    .PhysicalName = "INVALINE", .TableId = IDTABLEINVARIATIONLINE, .DisplayName = "Eiginleikar afbrigða",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINVariationLineClass};
constinit const TzvTableLayout kINVariationGroupLayout{
    .PhysicalName = "INVAGR", .TableId = IDTABLEINVARIATIONGROUP, .DisplayName = "Flokkar vöruafbrigða",
    .Fields = kGroupFields, .Keys = kGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINVariationGroupClass};

ZV_TABLE_CLASS(_TTableINVariationText, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINVariationHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINVariationLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINVariationGroup, kTzvTableClass);

_TTableINVariationText::_TTableINVariationText(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationTextLayout) {}
_TTableINVariationHead::_TTableINVariationHead(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationHeadLayout) {}
_TTableINVariationLine::_TTableINVariationLine(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationLineLayout) {
  // Line numbers are handed out within the set on index 0.
  SetSeqNumberIndexNumer(0);
}
_TTableINVariationGroup::_TTableINVariationGroup(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationGroupLayout) {}

}  // namespace zv

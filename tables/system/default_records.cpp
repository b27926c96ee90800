/*
 * Defines the engine's descriptions of four tables out of two record shapes, one for stored blocks
 * and one for their heads. Each shape has one field list and one key list, and both the company's
 * and the installation's layout point to them, so a change to a list changes both tables. A
 * constructor passes its layout to the base class, and that layout alone decides which physical
 * table and folder the object works on.
 */
#include "tables/system/default_records.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kRecFields[] = {ZV_GEDEFAULT_FIELDS(ZV_FIELD_DECL)};
// An index is numbered by its place in this list, so reordering the entries breaks code that
// selects indexes by number. Index 1 lacks kdDuplicates: one row per kind, user, item, sequence
// and head, which is why the pieces of a block need sequence numbers of their own.
constexpr TzvKeyDecl kRecKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable,
     {"RecordType", AltCollate("UserId"), "ItemId", "SequenceNumber", "DefHeadID"}},
    {kdDuplicates | kdModifiable, {"DefHeadID", "SequenceNumber"}},
};

constexpr TzvFieldDecl kHeadFields[] = {ZV_GEDEFAULTHEAD_FIELDS(ZV_FIELD_DECL)};
// Index 4 allows duplicates and leaves out the user, so heads of different users may share item,
// kind and description; a search by it must still compare UserId.
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"RecordType", "ItemId"}},
    {kdDuplicates | kdModifiable, {AltCollate("UserId")}},
    {kdDuplicates | kdModifiable, {"ItemId", "RecordType", AltCollate("Description")}},
};

}  // namespace

constinit const TzvTableLayout kGeDefaultRecLayout{
    .PhysicalName = "GEDEFREC", .TableId = IDTABLEGEDEFAULTRECORDS, .DisplayName = "Sjálfgildi",
    .Fields = kRecFields, .Keys = kRecKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEDefaultRecClass};
constinit const TzvTableLayout kGeDefaultRecHeadLayout{
    .PhysicalName = "GEDEFHEA", .TableId = IDTABLEGEDEFAULTRECORDSHEAD,
    .DisplayName = "Sjálfgildi, hausar", .Fields = kHeadFields, .Keys = kHeadKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGEDefaultRecHeadClass};
constinit const TzvTableLayout kDefaultRecLayout{
    .PhysicalName = "DEFREC", .TableId = IDTABLEDEFAULTREC, .DisplayName = "Sjálfgildi kerfis",
    .Fields = kRecFields, .Keys = kRecKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableDefaultRecClass};
constinit const TzvTableLayout kDefaultRecHeadLayout{
    .PhysicalName = "DEFHEA", .TableId = IDTABLEDEFAULTRECHEAD,
    .DisplayName = "Sjálfgildi kerfis, hausar", .Fields = kHeadFields, .Keys = kHeadKeys,
    .Folder = TzvDataFolder::System, .Class = &k_TTableDefaultRecHeadClass};

ZV_TABLE_CLASS(_TTableGEDefaultRec, k_TTableBaseDefRecClass);
ZV_TABLE_CLASS(_TTableGEDefaultRecHead, k_TTableBaseDefRecHeadClass);
ZV_TABLE_CLASS(_TTableDefaultRec, k_TTableBaseDefRecClass);
ZV_TABLE_CLASS(_TTableDefaultRecHead, k_TTableBaseDefRecHeadClass);

_TTableGEDefaultRec::_TTableGEDefaultRec(TzvDatabase* database)
    : _TTableBaseDefRec(database, kGeDefaultRecLayout) {}
_TTableGEDefaultRecHead::_TTableGEDefaultRecHead(TzvDatabase* database)
    : _TTableBaseDefRecHead(database, kGeDefaultRecHeadLayout) {}
_TTableDefaultRec::_TTableDefaultRec(TzvDatabase* database)
    : _TTableBaseDefRec(database, kDefaultRecLayout) {}
_TTableDefaultRecHead::_TTableDefaultRecHead(TzvDatabase* database)
    : _TTableBaseDefRecHead(database, kDefaultRecHeadLayout) {}

}  // namespace zv

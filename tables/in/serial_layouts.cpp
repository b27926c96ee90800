/*
 * Describes the two serial tables to the engine as compile-time data. The field arrays expand from
 * the same macros that give the record classes their slots, so a field is added in one place, in
 * the header.
 */
#include "tables/in/serial_layouts.h"

#include "engine/table_ids.h"
#include "tables/in/serial_tables.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSerialNumberFields[] = {ZV_INSERIALNUMBER_FIELDS(ZV_FIELD_DECL)};
// A key's position, counted from 0, is its index number. The serial services pass 6 (register
// link) and 7 (sale link) as bare numbers, so a key put in before them would send those ranges to
// other columns. Index 1 lacks kdDuplicates: an item has a serial number once, while index 2 lets
// different items share one.
constexpr TzvKeyDecl kSerialNumberKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ItemCode"), AltCollate("SerialNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("SerialNumber")}},
    {kdDuplicates | kdModifiable, {"InvoiceNumber"}},
    {kdDuplicates | kdModifiable, {"DateOfSale"}},
    {kdDuplicates | kdModifiable, {"WarrantyEnd"}},
    {kdDuplicates | kdModifiable, {"RegisterOrigin", "RegisterHeadId", "RegisterSequenceNumber"}},
    {kdDuplicates | kdModifiable, {"SaleOrigin", "SaleHeadId", "SaleLineIdentifier"}},
};

constexpr TzvFieldDecl kSerialTransactionFields[] = {ZV_INSERIALTRANSACTION_FIELDS(ZV_FIELD_DECL)};
// Index 5 finds the serial numbers of one document record; duplicates keep their insertion
// order, which is the order the record listed them in.
constexpr TzvKeyDecl kSerialTransactionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), AltCollate("SerialNumber"), "Date"}},
    {kdDuplicates | kdModifiable, {AltCollate("SerialNumber")}},
    {kdDuplicates | kdModifiable, {"Date"}},
    {kdDuplicates | kdModifiable, {"LinkToTable", "LinkToRecordId"}},
    {kdDuplicates | kdModifiable, {"LinkToTable", "LinkToRecordId", "LinkToLineId"}},
};

}  // namespace

// constinit makes the compiler refuse a layout that would need start-up code, so it is ready
// before any dynamic initialiser uses it.
constinit const TzvTableLayout kInSerialNumberLayout{
    .PhysicalName = "INSERIAL", .TableId = IDTABLEINSERIALNUMBERS, .DisplayName = "Seríalnúmer",
    .Fields = kSerialNumberFields, .Keys = kSerialNumberKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInSerialNumberClass};
constinit const TzvTableLayout kInSerialTransactionLayout{
    .PhysicalName = "INSERLTR", .TableId = IDTABLEINSERIALTRANSACTION,
    .DisplayName = "Seríalnúmerahreyfingar", .Fields = kSerialTransactionFields,
    .Keys = kSerialTransactionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInSerialTransActionClass};

}  // namespace zv

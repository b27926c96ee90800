#include "tables/in/serial_layouts.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSerialNumberFields[] = {ZV_INSERIALNUMBER_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kSerialNumberKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "ItemCode", kdModifiable | kdAltCollate},
    {1, "SerialNumber", kdModifiable | kdAltCollate},
    {2, "SerialNumber", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "InvoiceNumber", kdDuplicates | kdModifiable},
    {4, "DateOfSale", kdDuplicates | kdModifiable},
    {5, "WarrantyEnd", kdDuplicates | kdModifiable},
    {6, "RegisterOrigin", kdDuplicates | kdModifiable},
    {6, "RegisterHeadId", kdDuplicates | kdModifiable},
    {6, "RegisterSequenceNumber", kdDuplicates | kdModifiable},
    {7, "SaleOrigin", kdDuplicates | kdModifiable},
    {7, "SaleHeadId", kdDuplicates | kdModifiable},
    {7, "SaleLineIdentifier", kdDuplicates | kdModifiable},
};

constexpr TzvFieldDecl kSerialTransactionFields[] = {ZV_INSERIALTRANSACTION_FIELDS(ZV_FIELD_DECL)};
// Index 5 finds the serial numbers of one document record; duplicates keep their insertion
// order, which is the order the record listed them in.
constexpr TzvKeySegmentDecl kSerialTransactionKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "ItemCode", kdDuplicates | kdModifiable | kdAltCollate},
    {1, "SerialNumber", kdDuplicates | kdModifiable | kdAltCollate},
    {1, "Date", kdDuplicates | kdModifiable},
    {2, "SerialNumber", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "Date", kdDuplicates | kdModifiable},
    {4, "LinkToTable", kdDuplicates | kdModifiable},
    {4, "LinkToRecordId", kdDuplicates | kdModifiable},
    {5, "LinkToTable", kdDuplicates | kdModifiable},
    {5, "LinkToRecordId", kdDuplicates | kdModifiable},
    {5, "LinkToLineId", kdDuplicates | kdModifiable},
};

}  // namespace

const TzvTableLayout kInSerialNumberLayout{"INSERIAL", IDTABLEINSERIALNUMBERS, "Seríalnúmer", 0,
                                           kSerialNumberFields, 0, kSerialNumberKeys};
const TzvTableLayout kInSerialTransactionLayout{"INSERLTR", IDTABLEINSERIALTRANSACTION,
                                                "Seríalnúmerahreyfingar", 0,
                                                kSerialTransactionFields, 0, kSerialTransactionKeys};

}  // namespace zv

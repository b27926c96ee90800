// Record layouts of the serial-number register (INSERIAL) and the serial transactions (INSERLTR):
// which serial numbers an item has, and which document carried each of them. Declared once here;
// the serial-number base of document lines binds its record objects to them and mkinstall writes
// their definition and record files from them.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

#define ZV_INSERIALNUMBER_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(ItemCode, idtZString, 21)        \
  F(SerialNumber, idtZString, 31)    \
  F(Description, idtZString, 31)     \
  F(InvoiceNumber, idtLongInt, 4)    \
  F(DateOfSale, idtDate, 4)          \
  F(WarrantyEnd, idtDate, 4)         \
  F(Status, idtLongInt, 4)           \
  F(RegisterOrigin, idtLongInt, 4)   \
  F(RegisterHeadId, idtLongInt, 4)   \
  F(RegisterSequenceNumber, idtLongInt, 4) \
  F(SaleOrigin, idtLongInt, 4)       \
  F(SaleHeadId, idtLongInt, 4)       \
  F(SaleLineIdentifier, idtLongInt, 4) \
  F(NOT_USED_Posted, idtBoolean, 1)

#define ZV_INSERIALTRANSACTION_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(ItemCode, idtZString, 21)            \
  F(SerialNumber, idtZString, 31)        \
  F(Date, idtDate, 4)                    \
  F(Description, idtZString, 31)         \
  F(LinkToTable, idtLongInt, 4)          \
  F(LinkToRecordId, idtLongInt, 4)       \
  F(LinkToLineId, idtLongInt, 4)         \
  F(IntransStatus, idtCombo, 1, 0)       \
  F(WarrantyEnd, idtDate, 4)

extern const TzvTableLayout kInSerialNumberLayout;       // INSERIAL, table id 9232
extern const TzvTableLayout kInSerialTransactionLayout;  // INSERLTR, table id 9281

// A serial number of the register. Index 1 is (ItemCode, SerialNumber).
class InSerialNumberObject : public TFieldsBaseObject {
public:
  InSerialNumberObject() : TFieldsBaseObject(kInSerialNumberLayout) {}
  ZV_RECORD_SLOTS(ZV_INSERIALNUMBER_FIELDS)
};

// One serial number carried by one document record. Index 1 begins (ItemCode, SerialNumber);
// index 5 is (LinkToTable, LinkToRecordId, LinkToLineId).
class InSerialTransactionObject : public TFieldsBaseObject {
public:
  InSerialTransactionObject() : TFieldsBaseObject(kInSerialTransactionLayout) {}
  ZV_RECORD_SLOTS(ZV_INSERIALTRANSACTION_FIELDS)
};

}  // namespace zv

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
  F(ItemCode, 1018, 21)              \
  F(SerialNumber, 1018, 31)          \
  F(Description, 1018, 31)           \
  F(InvoiceNumber, 1004, 4)          \
  F(DateOfSale, 1022, 4)             \
  F(WarrantyEnd, 1022, 4)            \
  F(Status, 1004, 4)                 \
  F(RegisterOrigin, 1004, 4)         \
  F(RegisterHeadId, 1004, 4)         \
  F(RegisterSequenceNumber, 1004, 4) \
  F(SaleOrigin, 1004, 4)             \
  F(SaleHeadId, 1004, 4)             \
  F(SaleLineIdentifier, 1004, 4)     \
  F(NOT_USED_Posted, 1023, 1)

#define ZV_INSERIALTRANSACTION_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(ItemCode, 1018, 21)                  \
  F(SerialNumber, 1018, 31)              \
  F(Date, 1022, 4)                       \
  F(Description, 1018, 31)               \
  F(LinkToTable, 1004, 4)                \
  F(LinkToRecordId, 1004, 4)             \
  F(LinkToLineId, 1004, 4)               \
  F(IntransStatus, 1029, 1, 0)           \
  F(WarrantyEnd, 1022, 4)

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

// Corrective-action records about returned or rejected goods, one table per stage (open,
// processed, completed), requests (job requests point into the projects module) and the
// company's list of locations.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GECARENTRY_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                      \
  F(CARNumber, idtLongInt, 4)                     \
  F(CARType, idtCombo, 1)                         \
  F(DateOpened, idtDate, 4)                       \
  F(Warehouse, idtZString, 5)                     \
  F(Customer, idtZString, 13)                     \
  F(Supplier, idtZString, 13)                     \
  F(Name, idtZString, 41)                         \
  F(ItemCode, idtZString, 21)                     \
  F(ItemDescription, idtZString, 61)              \
  F(QuantitySupplied, idtDouble, 8)               \
  F(QuantityRejected, idtDouble, 8)               \
  F(InvoiceNumber, idtLongInt, 4)                 \
  F(SalesOrderNumber, idtLongInt, 4)              \
  F(CreditAmountExclVAT, idtDouble, 8)            \
  F(CollectionNoteIssued, idtBoolean, 1)          \
  F(DatePartsReturned, idtDate, 4)                \
  F(StockQuarantined, idtBoolean, 1)              \
  F(DateQuarantined, idtDate, 4)                  \
  F(CreditRequired, idtBoolean, 1)                \
  F(CreditNumber, idtLongInt, 4)                  \
  F(ReplacementRequired, idtBoolean, 1)           \
  F(ReplacementSONumber, idtLongInt, 4)           \
  F(ReplacementPONumber, idtLongInt, 4)           \
  F(PurchaseOrderNumber, idtLongInt, 4)           \
  F(NOT_USED_SupplierInvoiceNumber, idtLongInt, 4) \
  F(DebetAmountExclVAT, idtDouble, 8)             \
  F(DebetRequired, idtBoolean, 1)                 \
  F(DebetNumber, idtLongInt, 4)                   \
  F(ReturnStockToSupplier, idtBoolean, 1)         \
  F(DateReturned, idtDate, 4)                     \
  F(DebetCreditAmountExpl, idtZString, 81)        \
  F(RootCauseDepartment, idtLongInt, 4)           \
  F(RootCauseCategory, idtLongInt, 4)             \
  F(DateProcessed, idtDate, 4)                    \
  F(DateCompleted, idtDate, 4)                    \
  F(ConfirmUserId, idtZString, 21)                \
  F(ConfirmUserName, idtZString, 41)              \
  F(DefectiveQuantity, idtDouble, 8)              \
  F(AssignedUserId, idtZString, 13)               \
  F(AssignedUserName, idtZString, 41)             \
  F(CustomerOrderNo, idtZString, 21)              \
  F(WarehouseReturnTo, idtZString, 5)             \
  F(WarehouseRemoveFrom, idtZString, 5)           \
  F(PartsBeingReturned, idtBoolean, 1)            \
  F(CustomerCARNumber, idtZString, 21)            \
  F(SupplierCARNumber, idtZString, 21)            \
  F(SupplierInvoiceNumber, idtZString, 21)        \
  F(Address, idtZString, 41)                      \
  F(Address2, idtZString, 41)                     \
  F(Address3, idtZString, 41)                     \
  F(Address4, idtZString, 41)                     \
  F(ZipCode, idtZString, 11)                      \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEREQUEST_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(RequestType, idtCombo, 1, 549)       \
  F(RequestId, idtZString, 21)           \
  F(Description, idtZString, 81)         \
  F(Status, idtCombo, 1)                 \
  F(Transfered, idtBoolean, 1)           \
  F(Dim1, idtZString, 13)                \
  F(Dim2, idtZString, 13)                \
  F(Dim3, idtZString, 13)                \
  F(JobNumber, idtZString, 13)           \
  F(PhaseId, idtZString, 11)             \
  F(TaskId, idtZString, 11)              \
  F(Supervisor, idtZString, 13)          \
  F(Worker, idtZString, 13)              \
  F(DateTimeFrom, idtDateTime, 8)        \
  F(DateTimeTo, idtDateTime, 8)          \
  F(Priority, idtLongInt, 4)             \
  F(NumberOfWorkers, idtLongInt, 4)      \
  F(Scheduled, idtBoolean, 1)            \
  F(Locked, idtBoolean, 1)               \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GELOCATION_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(Code, idtZString, 21)          \
  F(Description, idtZString, 61)   \
  F(Filler, idtMemo, 40, 0, true)

extern const TzvTableLayout kGeCAROpenLayout;       // GECAR001, table id 10380
extern const TzvTableLayout kGeCARProcessedLayout;  // GECAR002, table id 10381
extern const TzvTableLayout kGeCARCompletedLayout;  // GECAR003, table id 10382
extern const TzvTableLayout kGeRequestLayout;       // GEREQUES, table id 10388
extern const TzvTableLayout kGeLocationLayout;      // GELOC, table id 10288

ZV_LAYOUT_OBJECT(GECAREntryObject, kGeCAROpenLayout, ZV_GECARENTRY_FIELDS)
ZV_LAYOUT_OBJECT(GeRequestObject, kGeRequestLayout, ZV_GEREQUEST_FIELDS)
ZV_LAYOUT_OBJECT(GELocationObject, kGeLocationLayout, ZV_GELOCATION_FIELDS)

extern const TzvTableClassInfo k_TTableGeCARSystemItemsOpenClass;
extern const TzvTableClassInfo k_TTableGeCARSystemItemsProcessedClass;
extern const TzvTableClassInfo k_TTableGeCARSystemItemsCompletedClass;
extern const TzvTableClassInfo k_TTableGeRequestClass;
extern const TzvTableClassInfo k_TTableGELocationClass;

// An open corrective-action record. Index 1 is CARNumber, 2 Customer, 3 Supplier, 4 ItemCode.
class _TTableGeCARSystemItemsOpen : public TzvRecordTable<GECAREntryObject> {
public:
  explicit _TTableGeCARSystemItemsOpen(TzvDatabase* database = nullptr);

protected:
  // The processed and completed stages: the open stage's rules on their own file.
  _TTableGeCARSystemItemsOpen(TzvDatabase* database, const TzvTableLayout& layout);
};

// A processed corrective-action record.
class _TTableGeCARSystemItemsProcessed : public _TTableGeCARSystemItemsOpen {
public:
  explicit _TTableGeCARSystemItemsProcessed(TzvDatabase* database = nullptr);
};

// A completed corrective-action record.
class _TTableGeCARSystemItemsCompleted : public _TTableGeCARSystemItemsOpen {
public:
  explicit _TTableGeCARSystemItemsCompleted(TzvDatabase* database = nullptr);
};

// A request. Index 1 is (RequestType, RequestId), 2 JobNumber, 3 Worker.
class _TTableGeRequest : public TzvRecordTable<GeRequestObject> {
public:
  explicit _TTableGeRequest(TzvDatabase* database = nullptr);
};

// A location. Index 1 is Code.
class _TTableGELocation : public TzvRecordTable<GELocationObject> {
public:
  explicit _TTableGELocation(TzvDatabase* database = nullptr);
};

}  // namespace zv

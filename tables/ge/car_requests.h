// Corrective-action records about returned or rejected goods, one table per stage (open,
// processed, completed), requests (job requests point into the projects module) and the
// company's list of locations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

class TzvField;

// An open corrective-action record. Index 1 is CARNumber, 2 Customer, 3 Supplier, 4 ItemCode. Five
// texts of the record live in the company memo table (misc ids 100 to 104) and show as calculated
// fields; they follow the record through every move between stages. Used on the thread of its
// database.
class _TTableGeCARSystemItemsOpen : public TzvRecordTable<GECAREntryObject> {
public:
  explicit _TTableGeCARSystemItemsOpen(TzvDatabase* database = nullptr);
  // Moves the current record to the processed stage (DateProcessed today), with its texts, in one
  // transaction; a failure leaves it here.
  void MoveToProcessed();
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  // The processed and completed stages: the open stage's rules on their own file.
  _TTableGeCARSystemItemsOpen(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void DoBeforePost() override;
  void StateChanged() override;
  void InternalPost() override;
  void InternalDelete() override;
  // Creates the current record anew in the target stage, gives the stage date, copies the texts
  // and deletes the record here, all in one transaction.
  void MoveTo(_TTableGeCARSystemItemsOpen& target, int stageDate);

private:
  void Construct();
  TzvField* fTexts[5] = {};
};

// A processed corrective-action record.
class _TTableGeCARSystemItemsProcessed : public _TTableGeCARSystemItemsOpen {
public:
  explicit _TTableGeCARSystemItemsProcessed(TzvDatabase* database = nullptr);
  // Back to the open stage (DateProcessed cleared).
  void MoveToOpen();
  // On to the completed stage (DateCompleted today).
  void MoveToCompleted();
};

// A completed corrective-action record.
class _TTableGeCARSystemItemsCompleted : public _TTableGeCARSystemItemsOpen {
public:
  explicit _TTableGeCARSystemItemsCompleted(TzvDatabase* database = nullptr);
};

// A request of one type (set with SetRequestType; 1 is a job request, which points into the
// projects module and takes its number from company control string 97). Index 1 is
// (RequestType, RequestId), 2 JobNumber, 3 Worker. Its free description is a memo page (misc id
// 200) shown as the calculated field ExtraDesc and written with the record in one transaction.
class _TTableGeRequest : public TzvRecordTable<GeRequestObject> {
public:
  explicit _TTableGeRequest(TzvDatabase* database = nullptr);
  void SetRequestType(uint8_t requestType);
  uint8_t RequestType() const { return fRequestType; }
  // The next job request number, or "" when the company numbers no job requests (setting 157 is
  // 0 or control string 97 is missing). Drawn under a waiting lock on control string 97's own row,
  // so that two processes never get one number.
  std::string GetNextJobRequestNumber();
  // Gives back the number last handed out: when control string 97 still holds it, it is counted
  // back by one; otherwise nothing changes.
  void RestoreUnusedJobRequestNumber(const std::string& number);
  // A job request with project transactions may not be deleted.
  bool CanDelete(std::string& errorText) override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalOpen() override;
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoAfterInsert() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  void RefreshLabels();
  uint8_t fRequestType = 0;
};

// A location. Index 1 is Code. Codes are unique.
class _TTableGELocation : public TzvRecordTable<GELocationObject> {
public:
  explicit _TTableGELocation(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  // A validated row is written under a lock of what its rule guards, the rule asked again there.
  void InternalPost() override;

private:
  // The rule's words when another row holds the value now, else empty.
  std::string TakenRefusal();
};

}  // namespace zv

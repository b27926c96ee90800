// Inventory journal heads: a document that moves stock by hand (a stock movement, a transfer
// between warehouses, a bill-of-material journal or a stock count). Open journals in the
// company's "INJHEAD.DAT"; posted journals keep the same layout in "INPJHEAD.DAT".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

class _TTableInJournalLine;

#define ZV_INJHEAD_FIELDS(F)              \
  ZV_HEAD_RECORD_HEADER(F)                \
  F(InventoryCode, idtInteger, 4)         \
  F(Description, idtZString, 41)          \
  F(JournalType, idtInteger, 4)           \
  F(Status, idtInteger, 4)                \
  F(CreatedDate, idtTimeStamp, 8)         \
  F(Checked, idtBoolean, 1)               \
  F(Printed, idtBoolean, 1)               \
  F(Posted, idtBoolean, 1)                \
  F(PostedDate, idtDate, 4)               \
  F(AutoPosting, idtBoolean, 1)           \
  F(UserName, idtZString, 21)             \
  F(AccountPeriod, idtZString, 7)         \
  F(JournalSent, idtBoolean, 1)           \
  F(Warehouse, idtZString, 5)             \
  F(Voucher, idtZString, 11)              \
  F(CommentText, idtZString, 81)          \
  F(ToWareHouse, idtZString, 5)           \
  F(TransferStatus, idtCombo, 1, 1001)    \
  F(BulkId, idtLongInt, 4)                \
  F(Area, idtZString, 11)                 \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInJournalHeadLayout;        // INJHEAD, table id 9222
extern const TzvTableLayout kInPostedJournalHeadLayout;  // INPJHEAD, table id 9228, same layout

ZV_LAYOUT_OBJECT(InJournalHeadObject, kInJournalHeadLayout, ZV_INJHEAD_FIELDS)

extern const TzvTableClassInfo k_TTableInJournalHeadClass;
extern const TzvTableClassInfo k_TTableInPostedJournalHeadClass;

// The journal kinds (InventoryCode) are TComboBox_InventoryCode's members; the sales lines and the
// demo journals still name them so.
enum TInJournalKind : int32_t {
  kInJournalInventory = _cbInventory,
  kInJournalTransfer = _cbTransfer,
  kInJournalBillOfMaterial = _cbBillOfMaterial,
  kInJournalCount = _cbInventoryCount,
};

// "INJHEAD.DAT" in the company folder, table id 9222; index 0 is RecordId. A new head is a stock
// movement journal of the user, now, in the default account period (and the default warehouse
// when warehouses are not in use). Posting a head of kind 0, 1 or 3 draws its bulk number from
// the kind's counter when it has none; the posted class never draws one. A posted head, or one
// whose transfer is under way, cannot be deleted; a delete takes the memos and the lines (each
// with its stock rows) in one transaction. Failures raise zv::Exception or the engine's errors;
// every transaction is rolled back on error. Used on the thread of its database.
class _TTableInJournalHead : public TzvRecordTable<InJournalHeadObject, _BaseHeadTable> {
public:
  explicit _TTableInJournalHead(TzvDatabase* database = nullptr);
  ~_TTableInJournalHead() override;

  // Keeps the line counter and next line number, and marks the journal unchecked and unprinted.
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;
  // True when Warehouse or ToWareHouse changed in this edit.
  bool DetailNeedRefresh() override;
  bool CanDelete(std::string& errorText) override;

  // Copies every field after the record header from `fromObj` (no change reactions); with
  // zeroTotals the copy is a fresh journal: not posted, not checked, created now by this user.
  void AssignObjValues(InJournalHeadObject& fromObj, bool zeroTotals);

  // The head's own rules, run when a caller asks (a plain post checks none of them): a
  // description and an account period that exists and is open. Messages are gathered when a
  // validation display is attached (an empty period gives both its messages), else the first
  // raises 10033.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The line table the head opens for itself; no rule of the head uses it.
  std::unique_ptr<_TTableInJournalLine> fLines;
};

// The posted journals: "INPJHEAD.DAT", table id 9228, read with the definition of "INJHEAD".
class _TTableInPostedJournalHead : public _TTableInJournalHead {
public:
  explicit _TTableInPostedJournalHead(TzvDatabase* database = nullptr);
};

}  // namespace zv

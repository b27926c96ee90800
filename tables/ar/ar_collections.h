// Collection letters: a head per customer and collection run, with the open customer-ledger
// entries the letter claims as its lines. Posted letters live in twin files of the same layouts.
#pragma once

#include <memory>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARCOLLECTION_FIELDS(F)            \
  ZV_HEAD_RECORD_HEADER(F)                   \
  F(Customer, idtZString, 13)                \
  F(CollectionDate, idtDate, 4)              \
  F(CollectionCode, idtZString, 5)           \
  F(AmountTotal, idtDouble, 8)               \
  F(AmountTotalDue, idtDouble, 8)            \
  F(CurAmountTotal, idtDouble, 8)            \
  F(CurAmountTotalDue, idtDouble, 8)         \
  F(LastPayment, idtDouble, 8)               \
  F(LastPaymentDate, idtDate, 4)             \
  F(ReservedDate1, idtDate, 4)               \
  F(ReservedDate2, idtDate, 4)               \
  F(OldestDebtDate, idtDate, 4)              \
  F(Interest, idtDouble, 8)                  \
  F(Cost, idtDouble, 8)                      \
  F(EmailSent, idtBoolean, 1)                \
  F(Filler, idtByte, 224)

#define ZV_ARCOLLECTIONLINE_FIELDS(F)        \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(Customer, idtZString, 13)                \
  F(ARTransactionRecordId, idtLongInt, 4)    \
  F(Text, idtZString, 41)                    \
  F(Amount, idtDouble, 8)                    \
  F(SettleAmount, idtDouble, 8)              \
  F(AmountDue, idtDouble, 8)                 \
  F(CurAmount, idtDouble, 8)                 \
  F(SettleCurAmount, idtDouble, 8)           \
  F(CurAmountDue, idtDouble, 8)              \
  F(Date, idtDate, 4)                        \
  F(Reference, idtZString, 13)               \
  F(InvoiceNumber, idtZString, 13)           \
  F(Filler, idtByte, 44)

extern const TzvTableLayout kARCollectionLayout;            // ARCOLLEC, table id 8512
extern const TzvTableLayout kARPostedCollectionLayout;      // ARPCOLLE, table id 8513
extern const TzvTableLayout kARCollectionLineLayout;        // ARCOLLIN, table id 8514
extern const TzvTableLayout kARPostedCollectionLineLayout;  // ARPCOLLI, table id 8515

ZV_LAYOUT_OBJECT(ARCollectionObject, kARCollectionLayout, ZV_ARCOLLECTION_FIELDS)
ZV_LAYOUT_OBJECT(ARCollectionLineObject, kARCollectionLineLayout, ZV_ARCOLLECTIONLINE_FIELDS)

extern const TzvTableClassInfo k_TTableARCollectionClass;
extern const TzvTableClassInfo k_TTableARPostedCollectionClass;
extern const TzvTableClassInfo k_TTableARCollectionLineClass;
extern const TzvTableClassInfo k_TTableARPostedCollectionLineClass;

class TCRMPerson;
class ARTransObject;
class _TTableARTrans;

// "ARCOLLEC.DAT": index 1 (Customer, CollectionDate). Shows the customer's person columns (no
// prefix). A head without a linked line table deletes its own lines (the posted head its posted
// lines) with itself, in one transaction. Currency totals are hidden where currencies are off.
class _TTableARCollection : public TzvRecordTable<ARCollectionObject, _BaseHeadTable> {
public:
  explicit _TTableARCollection(TzvDatabase* database = nullptr);
  ~_TTableARCollection() override;
  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  // Prepares a head copied from another, in insert state, for new lines: its own record id and
  // stamps to come, no lines counted, the next line number 1.
  void ClearHeadForInsertLines();

protected:
  _TTableARCollection(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalDelete() override;

private:
  std::unique_ptr<TCRMPerson> fCRMPerson;
};

// "ARPCOLLE.DAT": posted collection letters.
class _TTableARPostedCollection : public _TTableARCollection {
public:
  explicit _TTableARPostedCollection(TzvDatabase* database = nullptr);
};

// "ARCOLLIN.DAT": index 0 (HeadId, SequenceNumber), SequenceNumber numbered by the table; 1
// (Customer, ARTransactionRecordId). Opens a customer-ledger table of its own with itself.
class _TTableARCollectionLine : public TzvRecordTable<ARCollectionLineObject, _BaseLineTable> {
public:
  explicit _TTableARCollectionLine(TzvDatabase* database = nullptr);
  ~_TTableARCollectionLine() override;

  // The record of the line's ledger entry. Raises "Error _TTableARCollectionLine.GetARTransObj"
  // when the ledger table is not open or the entry is gone, so no other entry's amounts are
  // taken for the line's.
  ARTransObject& GetARTransObj();
  // Copies another line's values (every field after the record header) into the current record,
  // then binds it to `head`: its HeadId and its Customer. No field-change rules run.
  void AssignObjValues(ARCollectionLineObject& fromObj, ARCollectionObject& head);

protected:
  _TTableARCollectionLine(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void InternalOpen() override;

private:
  std::unique_ptr<_TTableARTrans> fARTrans;
};

// "ARPCOLLI.DAT": lines of posted collection letters.
class _TTableARPostedCollectionLine : public _TTableARCollectionLine {
public:
  explicit _TTableARPostedCollectionLine(TzvDatabase* database = nullptr);
};

}  // namespace zv

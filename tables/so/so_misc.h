// Extra values of a record of another table, a few rows per owner named by the owner's table id
// and RecordId: row 1 holds the owner's quality-check boxes, other rows free dates, texts and
// amounts. Owners delete their rows with themselves.
#pragma once

#include <cstdint>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDatabase;

#define ZV_SOMISC_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(TableId, idtLongInt, 4)                  \
  F(HeadRecordId, idtLongInt, 4)             \
  F(SequenceNumber, idtLongInt, 4)           \
  F(Date1, idtDate, 4)                       \
  F(Date2, idtDate, 4)                       \
  F(Date3, idtDate, 4)                       \
  F(String1, idtZString, 31)                 \
  F(String2, idtZString, 31)                 \
  F(String3, idtZString, 31)                 \
  F(Amount1, idtDouble, 8)                   \
  F(Amount2, idtDouble, 8)                   \
  F(Amount3, idtDouble, 8)                   \
  F(QualityUserId, idtZString, 21)           \
  F(QualityCheckBox1, idtBoolean, 1)         \
  F(QualityCheckBox2, idtBoolean, 1)         \
  F(QualityCheckBox3, idtBoolean, 1)         \
  F(QualityCheckBox4, idtBoolean, 1)         \
  F(QualityCheckBox5, idtBoolean, 1)         \
  F(QualityCheckBox6, idtBoolean, 1)         \
  F(QualityCheckBoxMisc, idtBoolean, 1)      \
  F(QualityCheckBoxMiscText, idtZString, 41) \
  F(DateTime1, idtDateTime, 8)               \
  F(DateTime2, idtDateTime, 8)               \
  F(String4, idtZString, 6)                  \
  F(String5, idtZString, 6)

extern const TzvTableLayout kSOMiscLayout;  // SOHMISC, table id 8980, 343 bytes

ZV_LAYOUT_OBJECT(SOMiscObject, kSOMiscLayout, ZV_SOMISC_FIELDS)

extern const TzvTableClassInfo k_TTableSOMiscClass;

// "SOHMISC.DAT" in the company folder: index 1 (TableId, HeadRecordId, SequenceNumber).
class _TTableSOMisc : public TzvRecordTable<SOMiscObject> {
public:
  static constexpr int kByOwner = 1;
  // The row of an owner that holds its quality-check boxes.
  static constexpr int32_t kQualityRow = 1;

  explicit _TTableSOMisc(TzvDatabase* database = nullptr);
};

// The operations below work on the table given on index 1 and give its index and range back on
// every way out; Delete and Copy start no transaction of their own (an owner's post or delete holds
// one). Errors of the record manager reach the caller unchanged, but for the move's refusal below.

// Deletes every row of the owner record.
void DeleteTableSOMisc(_TTableSOMisc& table, int32_t tableId, int32_t recordId);
// Re-keys every row of one owner to another, all or nothing in one transaction (nested in the
// caller's): when the new owner already holds a row of the same sequence number, nothing moves and
// the move is refused in words naming the number (the record manager's 5 kept as the number).
void MoveTableSOMiscFromTo(_TTableSOMisc& table, int32_t tableIdFrom, int32_t recordIdFrom, int32_t tableIdTo,
                           int32_t recordIdTo);
// Copies every row of one owner to another, through a second table object of its own on the same
// database. A target row of the same sequence number is kept as it is, or replaced when
// overwriteExisting; target rows of sequence numbers the source lacks stay.
void CopyTableSOMiscFromTo(_TTableSOMisc& table, int32_t tableIdFrom, int32_t recordIdFrom, int32_t tableIdTo,
                           int32_t recordIdTo, bool overwriteExisting);
// Whether quality checking is on (company setting 25765) and the owner's quality row has a box
// ticked; reads nothing when checking is off.
bool NeedsQualityCheckingConfirmation(_TTableSOMisc& table, int32_t tableId, int32_t recordId);

}  // namespace zv

// Company records that other modules write and read back as they stand: posted receipts with
// their lines, the log of EDI documents sent, slips and letter templates. Only the EDI log has a
// rule of its own: a new row names the machine and terminal that sent the document.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEPRHEAD_FIELDS(F)              \
  ZV_HEAD_RECORD_HEADER(F)                 \
  F(Origin, idtCombo, 1)                   \
  F(PostMethod, idtCombo, 1)               \
  F(ReceiveNumber, idtZString, 21)         \
  F(Number, idtZString, 13)                \
  F(Name, idtZString, 61)                  \
  F(Address1, idtZString, 41)              \
  F(Address2, idtZString, 41)              \
  F(Address3, idtZString, 41)              \
  F(ZipCode, idtZString, 11)               \
  F(City, idtZString, 41)                  \
  F(CountryCode, idtZString, 4)            \
  F(ReceiveDate, idtDate, 4)               \
  F(TotalAmount, idtDouble, 8)             \
  F(CheckNumber, idtZString, 21)           \
  F(OrgReceiveNumber, idtZString, 21)      \
  F(DebCred, idtCombo, 1)                  \
  F(CurrencyCode, idtZString, 4)           \
  F(Exchange, idtDouble, 8)                \
  F(CurAmount, idtDouble, 8)               \
  F(ExchAdjusted, idtBoolean, 1)           \
  F(Printed, idtBoolean, 1)                \
  F(PayOffPrinted, idtBoolean, 1)          \
  F(InvoiceRecordId, idtLongInt, 4)        \
  F(TypeOfReceipt, idtCombo, 1)            \
  F(TotalReturnAmount, idtDouble, 8)       \
  F(TotalHandleAmount, idtDouble, 8)       \
  F(TotalTransportAmount, idtDouble, 8)

#define ZV_GEPRLINE_FIELDS(F)              \
  ZV_LINE_RECORD_HEADER(F)                 \
  F(ItemCode, idtZString, 21)              \
  F(Description, idtZString, 81)           \
  F(UnitCode, idtZString, 11)              \
  F(Quantity, idtDouble, 8)                \
  F(ReturnUnitPrice, idtDouble, 8)         \
  F(HandleUnitPrice, idtDouble, 8)         \
  F(Amount, idtDouble, 8)                  \
  F(CurAmount, idtDouble, 8)               \
  F(ReceiptDate, idtDate, 4)               \
  F(Reference, idtZString, 21)             \
  F(ReturnAmount, idtDouble, 8)            \
  F(HandleAmount, idtDouble, 8)            \
  F(TransportAmount, idtDouble, 8)         \
  F(TransportUnitPrice, idtDouble, 8)

#define ZV_GEEDILOGOUT_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(TypeOfEDI, idtCombo, 1)                \
  F(TypeOfRecord, idtCombo, 1)             \
  F(RecordNumber, idtZString, 13)          \
  F(ComputerName, idtZString, 65)          \
  F(MACAddress, idtZString, 13)            \
  F(EANNumber, idtZString, 14)             \
  F(Voucher, idtZString, 21)               \
  F(DocumentId, idtZString, 41)            \
  F(TerminalName, idtZString, 65)          \
  F(Filler, idtByte, 20)

#define ZV_GESLIPS_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(OriginRecordId, idtLongInt, 4)         \
  F(SlipOrigin, idtCombo, 1)               \
  F(SlipNumber, idtZString, 21)            \
  F(SlipType, idtCombo, 1)                 \
  F(SlipName, idtZString, 61)              \
  F(SlipAmount, idtDouble, 8)              \
  F(SettleAmount, idtDouble, 8)            \
  F(SettleCurAmount, idtDouble, 8)         \
  F(SettledType, idtCombo, 1)              \
  F(DebCred, idtCombo, 1)                  \
  F(IsMatched, idtBoolean, 1)

#define ZV_GELETTERTEMPLATES_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(BelongsToModule, idtLongInt, 4)        \
  F(BelongsToSubModule, idtLongInt, 4)     \
  F(FileType, idtCombo, 1)                 \
  F(Path, idtZString, 256)                 \
  F(Filename, idtZString, 256)             \
  F(Description, idtZString, 81)           \
  F(Filler, idtByte, 20)

extern const TzvTableLayout kGePostedReceiveHeadLayout;  // GEPRHEAD, table id 10273
extern const TzvTableLayout kGePostedReceiveLineLayout;  // GEPRLINE, table id 10274
extern const TzvTableLayout kGeEDILogOutLayout;          // GEEDIOUT, table id 10256
extern const TzvTableLayout kGeSlipsLayout;              // GESLIPS, table id 10275
extern const TzvTableLayout kGeLetterTemplatesLayout;    // GELETEMP, table id 10293

ZV_LAYOUT_OBJECT(GEPostedReceiveHeadObject, kGePostedReceiveHeadLayout, ZV_GEPRHEAD_FIELDS)
ZV_LAYOUT_OBJECT(GEPostedReceiveLineObject, kGePostedReceiveLineLayout, ZV_GEPRLINE_FIELDS)
ZV_LAYOUT_OBJECT(GeEDILogOutObject, kGeEDILogOutLayout, ZV_GEEDILOGOUT_FIELDS)
ZV_LAYOUT_OBJECT(GeSlipsObject, kGeSlipsLayout, ZV_GESLIPS_FIELDS)
ZV_LAYOUT_OBJECT(GeLetterTemplatesObject, kGeLetterTemplatesLayout, ZV_GELETTERTEMPLATES_FIELDS)

extern const TzvTableClassInfo k_TTableGEPostedReceiveHeadClass;
extern const TzvTableClassInfo k_TTableGEPostedReceiveLineClass;
extern const TzvTableClassInfo k_TTableGeEDILogOutClass;
extern const TzvTableClassInfo k_TTableGeSlipsClass;
extern const TzvTableClassInfo k_TTableGeLetterTemplatesClass;

// "GEPRHEAD.DAT": posted receipts; index 1 is ReceiveNumber, 2 (Number, ReceiveDate).
class _TTableGEPostedReceiveHead : public TzvRecordTable<GEPostedReceiveHeadObject> {
public:
  explicit _TTableGEPostedReceiveHead(TzvDatabase* database = nullptr);
};

// "GEPRLINE.DAT": the lines of a posted receipt; index 0 is (HeadId, SequenceNumber).
class _TTableGEPostedReceiveLine : public TzvRecordTable<GEPostedReceiveLineObject> {
public:
  explicit _TTableGEPostedReceiveLine(TzvDatabase* database = nullptr);
};

// "GEEDIOUT.DAT": EDI documents sent. A new row takes the computer's name, its network adapter's
// address (empty when it cannot be read) and the terminal name; the record number is
// right-justified.
class _TTableGeEDILogOut : public TzvRecordTable<GeEDILogOutObject> {
public:
  explicit _TTableGeEDILogOut(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
};

// "GESLIPS.DAT": slips; index 1 is (SlipOrigin, OriginRecordId), 2 SlipNumber.
class _TTableGeSlips : public TzvRecordTable<GeSlipsObject> {
public:
  explicit _TTableGeSlips(TzvDatabase* database = nullptr);
};

// "GELETEMP.DAT": letter templates; index 1 is (BelongsToModule, BelongsToSubModule).
class _TTableGeLetterTemplates : public TzvRecordTable<GeLetterTemplatesObject> {
public:
  explicit _TTableGeLetterTemplates(TzvDatabase* database = nullptr);
};

}  // namespace zv

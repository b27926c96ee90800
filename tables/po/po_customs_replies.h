// What the customs authority's electronic exchange sends back about a company's declarations:
// assessed charges ("CUSTARHE.DAT" with lines "CUSTARLI.DAT"), errors ("CUSERRHE.DAT" with lines
// "CUSERRLI.DAT"), general notices ("CUSGER.DAT") and document requests ("CUSDOR.DAT"). Each names
// its declaration by fixed number, shipment number and references. The tables store and show the
// records; nothing here writes them from a declaration.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

// What every reply names first: the declaration and the parties.
#define ZV_CUSTOMS_REPLY_REFERENCE_FIELDS(F) \
  F(ReportFixedNumber, idtLongInt, 4)        \
  F(DeliveryNumber, idtZString, 21)          \
  F(ReferenceNumber, idtZString, 11)         \
  F(ImporterSSNumber, idtZString, 11)        \
  F(ImporterAgentSSNumber, idtZString, 11)   \
  F(TollAfgreidsluStadur, idtZString, 7)     \
  F(DTMCode, idtZString, 4)                  \
  F(DTMDate, idtDate, 4)

#define ZV_CUSTOMS_REPLY_TEXTS(F) \
  F(FTXText01, idtZString, 61)    \
  F(FTXText02, idtZString, 61)    \
  F(FTXText03, idtZString, 61)    \
  F(FTXText04, idtZString, 61)    \
  F(FTXText05, idtZString, 61)    \
  F(FTXText06, idtZString, 61)    \
  F(FTXText07, idtZString, 61)    \
  F(FTXText08, idtZString, 61)    \
  F(FTXText09, idtZString, 61)    \
  F(FTXText10, idtZString, 61)

#define ZV_CUSTARHEAD_FIELDS(F)            \
  ZV_HEAD_RECORD_HEADER(F)                 \
  ZV_CUSTOMS_REPLY_REFERENCE_FIELDS(F)     \
  F(DTMTime, idtLongInt, 4)                \
  F(TotalCustomAmount, idtDouble, 8)       \
  F(CustomAmountCode, idtZString, 3)       \
  F(TAX7Code, idtZString, 4)               \
  F(TAX7Amount, idtDouble, 8)              \
  F(TAX7PaymentPeriod, idtZString, 3)      \
  F(ImportReference, idtZString, 15)       \
  F(Afgreidslunumer, idtZString, 15)       \
  F(ReceivedDate, idtDate, 4)              \
  F(CustomsType, idtLongInt, 4)            \
  F(DoNotUseEndField, idtByte, 27)

#define ZV_CUSTARLINE_FIELDS(F)            \
  ZV_LINE_RECORD_HEADER(F)                 \
  F(LineNumber, idtLongInt, 4)             \
  F(CustItemCode, idtZString, 21)          \
  F(TAX7Code, idtZString, 4)               \
  F(TAX7Amount, idtDouble, 8)              \
  F(TAX7PaymentPeriod, idtZString, 3)      \
  F(DoNotUseEndField, idtByte, 20)

#define ZV_CUSERRHEAD_FIELDS(F)            \
  ZV_HEAD_RECORD_HEADER(F)                 \
  ZV_CUSTOMS_REPLY_REFERENCE_FIELDS(F)     \
  ZV_CUSTOMS_REPLY_TEXTS(F)                \
  F(ImportReference, idtZString, 15)       \
  F(ReceivedDate, idtDate, 4)              \
  F(CustomsType, idtLongInt, 4)            \
  F(DoNotUseEndField, idtByte, 42)

#define ZV_CUSERRLINE_FIELDS(F)            \
  ZV_LINE_RECORD_HEADER(F)                 \
  F(LineNumber, idtLongInt, 4)             \
  F(ErrorCode, idtZString, 5)              \
  F(DoNotUseEndField, idtByte, 30)

#define ZV_CUSGER_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  ZV_CUSTOMS_REPLY_REFERENCE_FIELDS(F)     \
  F(GISCode, idtZString, 4)                \
  ZV_CUSTOMS_REPLY_TEXTS(F)                \
  F(ImportReference, idtZString, 15)       \
  F(ReceivedDate, idtDate, 4)              \
  F(CustomsType, idtLongInt, 4)            \
  F(DoNotUseEndField, idtByte, 46)

#define ZV_CUSDOR_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  ZV_CUSTOMS_REPLY_REFERENCE_FIELDS(F)     \
  F(GISCode, idtZString, 4)                \
  F(ImportReference, idtZString, 15)       \
  F(DocumentCode01, idtZString, 4)         \
  F(DocumentCode02, idtZString, 4)         \
  F(DocumentCode03, idtZString, 4)         \
  F(DocumentCode04, idtZString, 4)         \
  F(DocumentCode05, idtZString, 4)         \
  F(DocumentCode06, idtZString, 4)         \
  F(DocumentCode07, idtZString, 4)         \
  F(DocumentCode08, idtZString, 4)         \
  F(DocumentCode09, idtZString, 4)         \
  F(DocumentCode10, idtZString, 4)         \
  F(ReceivedDate, idtDate, 4)              \
  F(CustomsType, idtLongInt, 4)            \
  F(DoNotUseEndField, idtByte, 42)

extern const TzvTableLayout kCustarHeadLayout;  // CUSTARHE, 9487, 270 bytes
extern const TzvTableLayout kCustarLineLayout;  // CUSTARLI, 9488, 162 bytes
extern const TzvTableLayout kCuserrHeadLayout;  // CUSERRHE, 9485, 850 bytes
extern const TzvTableLayout kCuserrLineLayout;  // CUSERRLI, 9486, 141 bytes
extern const TzvTableLayout kCusgerLayout;      // CUSGER, 9483, 858 bytes
extern const TzvTableLayout kCusdorLayout;      // CUSDOR, 9484, 284 bytes

ZV_LAYOUT_OBJECT(CUSTARHeadObject, kCustarHeadLayout, ZV_CUSTARHEAD_FIELDS)
ZV_LAYOUT_OBJECT(CUSTARLineObject, kCustarLineLayout, ZV_CUSTARLINE_FIELDS)
ZV_LAYOUT_OBJECT(CUSERRHeadObject, kCuserrHeadLayout, ZV_CUSERRHEAD_FIELDS)
ZV_LAYOUT_OBJECT(CUSERRLineObject, kCuserrLineLayout, ZV_CUSERRLINE_FIELDS)
ZV_LAYOUT_OBJECT(CUSGERObject, kCusgerLayout, ZV_CUSGER_FIELDS)
ZV_LAYOUT_OBJECT(CUSDORObject, kCusdorLayout, ZV_CUSDOR_FIELDS)

extern const TzvTableClassInfo k_TTableCustarHeadClass;
extern const TzvTableClassInfo k_TTableCustarLineClass;
extern const TzvTableClassInfo k_TTableCUSERRHeadClass;
extern const TzvTableClassInfo k_TTableCUSERRLineClass;
extern const TzvTableClassInfo k_TTableCUSGERClass;
extern const TzvTableClassInfo k_TTableCUSDORClass;

// Indexes of the heads and single records: 0 RecordId, 1 (ReportFixedNumber, RecordId), 2
// (CustomsType, ReportFixedNumber, RecordId). Lines: 0 (HeadId, SequenceNumber).
// Both reply heads take their lines with them when deleted, linked or not.
class _TTableCustarHead : public TzvRecordTable<CUSTARHeadObject, _BaseHeadTable> {
public:
  explicit _TTableCustarHead(TzvDatabase* database = nullptr);

protected:
  void InternalDelete() override;
};
// Assessed-charge lines take their sequence numbers on index 0 and nothing from the head.
class _TTableCustarLine : public TzvRecordTable<CUSTARLineObject, _BaseLineTable> {
public:
  explicit _TTableCustarLine(TzvDatabase* database = nullptr);
};
class _TTableCUSERRHead : public TzvRecordTable<CUSERRHeadObject, _BaseHeadTable> {
public:
  explicit _TTableCUSERRHead(TzvDatabase* database = nullptr);

protected:
  void InternalDelete() override;
};
// An error line shows the description of its error code (ERRORDESC_), empty for an unknown code;
// one entered without a sequence number takes the next on index 0.
class _TTableCUSERRLine : public TzvRecordTable<CUSERRLineObject, _BaseLineTable> {
public:
  explicit _TTableCUSERRLine(TzvDatabase* database = nullptr);

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};
class _TTableCUSGER : public TzvRecordTable<CUSGERObject> {
public:
  explicit _TTableCUSGER(TzvDatabase* database = nullptr);
};
class _TTableCUSDOR : public TzvRecordTable<CUSDORObject> {
public:
  explicit _TTableCUSDOR(TzvDatabase* database = nullptr);
};

}  // namespace zv

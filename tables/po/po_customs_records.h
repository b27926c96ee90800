// The records of the customs declarations, import ("CUSTHEAD.DAT", "CUSTLINE.DAT" and their misc
// and connection files) and export ("EXPOHEAD.DAT", "EXPOLINE.DAT" and theirs). The export files
// hold the import records with a few export fields added to the head; the rest is field for field
// the same, so one head, line and connection logic serves both (po_customs_head.h).
#pragma once

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

// The head up to the importer's id number, then from the agent's name on: the export head puts
// the agent's customer number between the two.
#define ZV_CUSTOMS_HEAD_FIELDS_A(F)            \
  F(ReportFixedNumber, idtLongInt, 4)          \
  F(ReportNumber, idtZString, 3)               \
  F(ReportDate, idtDate, 4)                    \
  F(CashController, idtZString, 31)            \
  F(ImportReference, idtZString, 15)           \
  F(VYKey, idtZString, 3)                      \
  F(CountryCode, idtZString, 3)                \
  F(DeliveryNumber, idtZString, 21)            \
  F(CargoNumber, idtZString, 12)               \
  F(WeightBrutto, idtDouble, 8)                \
  F(Warehouse, idtZString, 11)                 \
  F(FixedReportNumber, idtZString, 9)          \
  F(NumberOfSlips, idtLongInt, 4)              \
  F(NumberOfInvoices, idtLongInt, 4)           \
  F(NumberOfTransInvoices, idtLongInt, 4)      \
  F(NumberOfPackLists, idtLongInt, 4)          \
  F(OtherSlips, idtZString, 17)                \
  F(CurrencyCode, idtZString, 5)               \
  F(CustRate, idtDouble, 8)                    \
  F(TermOfDelivery, idtZString, 5)             \
  F(PlaceOfDelivery, idtZString, 16)           \
  F(TotalInvoiceAmount, idtDouble, 8)          \
  F(PaymentTerm, idtZString, 5)                \
  F(FobPrice, idtDouble, 8)                    \
  F(TransportPrice1, idtDouble, 8)             \
  F(TransportPrice2, idtDouble, 8)             \
  F(OtherCost1, idtDouble, 8)                  \
  F(OtherCost2, idtDouble, 8)                  \
  F(InsurancePercent, idtDouble, 8)            \
  F(TotalISKInsurancePrice, idtDouble, 8)      \
  F(InsurancePrice, idtDouble, 8)              \
  F(PriceShipHandling, idtDouble, 8)           \
  F(PriceCargo, idtDouble, 8)                  \
  F(PriceDrive, idtDouble, 8)                  \
  F(PriceCost, idtDouble, 8)                   \
  F(PercentBank, idtDouble, 8)                 \
  F(PercentInterests, idtDouble, 8)            \
  F(CargoSendType, idtLongInt, 4)              \
  F(ImporterName, idtZString, 31)              \
  F(ImporterSSNumber, idtZString, 11)

// Follows ImporterSSNumber directly in the import head, but comes 13 bytes later in the export
// head, where ImporterAgentNumber stands in between. By the declared sizes ImporterAgentName
// starts at offset 464 in CUSTHEAD (102 of record header plus 362 of the first part) and at 477 in
// EXPOHEAD. Code that serves both heads must therefore reach these fields by name and never by a
// fixed offset. A field added or resized here changes both records, so both fillers have to be
// adjusted.
#define ZV_CUSTOMS_HEAD_FIELDS_B(F)            \
  F(ImporterAgentName, idtZString, 31)         \
  F(ImporterAgentSSNumber, idtZString, 11)     \
  F(ImporterAgentAddress1, idtZString, 31)     \
  F(ImporterAgentAddress2, idtZString, 31)     \
  F(ImporterAgentZipCode, idtZString, 11)      \
  F(ImporterAgentPhone, idtZString, 21)        \
  F(ImporterAgentVSKNumber, idtZString, 7)     \
  F(TransportCode1, idtZString, 5)             \
  F(OtherCode1, idtZString, 5)                 \
  F(InsuranceCode, idtZString, 5)              \
  F(CustomRate, idtDouble, 8)                  \
  F(TotalCIFAmount, idtDouble, 8)              \
  F(CustomReportStatus, idtLongInt, 4)         \
  F(CostPriceRate, idtDouble, 8)               \
  F(PriceCalcStatus, idtLongInt, 4)            \
  F(LineWeight, idtBoolean, 1)                 \
  F(LineDescription, idtLongInt, 4)            \
  F(UniteCustNumbers, idtBoolean, 1)           \
  F(PrintUnits, idtBoolean, 1)                 \
  F(LineChangeToFOB, idtBoolean, 1)            \
  F(TransportCode2, idtZString, 5)             \
  F(OtherCode2, idtZString, 5)                 \
  F(LineNettoWeight, idtDouble, 8)             \
  F(LineFOBAmount, idtDouble, 8)               \
  F(LineCIFAmount, idtDouble, 8)               \
  F(LineCustomAmount, idtDouble, 8)            \
  F(EDIOutSerialNumber, idtLongInt, 4)         \
  F(FixedLineSeqNumber, idtLongInt, 4)         \
  F(CostAmount, idtDouble, 8)                  \
  F(TotalCostAmount, idtDouble, 8)             \
  F(UpdateItemCodeInfo, idtBoolean, 1)         \
  F(SkipItemChangeWarning, idtBoolean, 1)      \
  F(TransportInCostPayer, idtLongInt, 4)       \
  F(WebCurrencyCode, idtZString, 5)            \
  F(WebReportDate, idtDate, 4)                 \
  F(WebCustRate, idtDouble, 8)

// The sizes must add up to the RecordLength of 904 in the layout: 362 for the first part, 287 for
// the second and 153 of filler make 802, which leaves 102 for the record header. A new field takes
// its bytes from DoNotUseEndField, so that existing records keep their length and the fields
// before it keep their place. Adding one double, for example, would bring the filler down from 153
// to 145.
#define ZV_CUSTHEAD_FIELDS(F)   \
  ZV_HEAD_RECORD_HEADER(F)      \
  ZV_CUSTOMS_HEAD_FIELDS_A(F)   \
  ZV_CUSTOMS_HEAD_FIELDS_B(F)   \
  F(DoNotUseEndField, idtByte, 153)

// The six export fields take 13 + 11 + 11 + 4 + 3 + 4 = 46 bytes, and the filler is smaller than
// the import head's by just that amount: 153 - 46 = 107. This keeps the export record at 904 bytes
// too. The five fields placed after the shared part do not move any shared field;
// ImporterAgentNumber does, as it stands before the second part.
#define ZV_EXPOHEAD_FIELDS(F)                  \
  ZV_HEAD_RECORD_HEADER(F)                     \
  ZV_CUSTOMS_HEAD_FIELDS_A(F)                  \
  F(ImporterAgentNumber, idtZString, 13)       \
  ZV_CUSTOMS_HEAD_FIELDS_B(F)                  \
  F(CustomsClearancePlace, idtZString, 11)     \
  F(CustomsClearanceType, idtZString, 11)      \
  F(CustomsTransportType, idtLongInt, 4)       \
  F(TransporterNationality, idtZString, 3)     \
  F(DeadLineDate, idtDate, 4)                  \
  F(DoNotUseEndField, idtByte, 107)

// Used for CUSTLINE and EXPOLINE alike, so a change here alters both files. The fields before the
// filler take 452 bytes and the filler 126, which with the 102 of the record header gives the 680
// of the layouts. HeadId and SequenceNumber, which every line key needs, are not in this list and
// come with the record header. CountryCode, FixedLineSeqNumber and WeightBrutto are also names of
// head fields, but the line stores values of its own, so take care which record is being read. A
// string size counts the closing zero: ItemCode holds at most 20 characters.
#define ZV_CUSTLINE_FIELDS(F)                  \
  ZV_LINE_RECORD_HEADER(F)                     \
  F(ItemCode, idtZString, 21)                  \
  F(CustItemCode, idtZString, 21)              \
  F(ItemDescription, idtZString, 41)           \
  F(UnitNumber, idtDouble, 8)                  \
  F(NetWeight, idtDouble, 8)                   \
  F(LiterNumber, idtDouble, 8)                 \
  F(AlcoholPromil, idtDouble, 8)               \
  F(DiscountPercent, idtDouble, 8)             \
  F(CurrencyFOBPrice, idtDouble, 8)            \
  F(CustRateCode, idtZString, 4)               \
  F(CountryCode, idtZString, 3)                \
  F(FixedLineSeqNumber, idtLongInt, 4)         \
  F(CustRatePercent, idtDouble, 8)             \
  F(CIFPrice, idtDouble, 8)                    \
  F(CustomAmount, idtDouble, 8)                \
  F(CustomTaxQuantityTax, idtDouble, 8)        \
  F(CustomPriceTax, idtDouble, 8)              \
  F(CustomQuantityTax, idtDouble, 8)           \
  F(CustomPercentBinding, idtDouble, 8)        \
  F(CustomQuantityBinding, idtDouble, 8)       \
  F(OriginalFOBPrice, idtDouble, 8)            \
  F(PurchaseOrderNumber, idtLongInt, 4)        \
  F(PurchaseOrderLineNumber, idtLongInt, 4)    \
  F(LineCalcedCostPrice, idtDouble, 8)         \
  F(CalcedPrice1, idtDouble, 8)                \
  F(ProsDiffrPrice1, idtDouble, 8)             \
  F(SelectedPrice1, idtDouble, 8)              \
  F(CalcedPrice2, idtDouble, 8)                \
  F(ProsDiffrPrice2, idtDouble, 8)             \
  F(SelectedPrice2, idtDouble, 8)              \
  F(CalcedPrice3, idtDouble, 8)                \
  F(ProsDiffrPrice3, idtDouble, 8)             \
  F(SelectedPrice3, idtDouble, 8)              \
  F(LineHasBeenUpdated, idtBoolean, 1)         \
  F(PurchaseUnitPrice, idtDouble, 8)           \
  F(Vendor, idtZString, 13)                    \
  F(ProsDiffrPurchasePrice, idtDouble, 8)      \
  F(ProsDiffrCostPrice, idtDouble, 8)          \
  F(POJFixedNumber, idtLongInt, 4)             \
  F(POJFixedLineNumber, idtLongInt, 4)         \
  F(PPCode, idtLongInt, 4)                     \
  F(PPWeight, idtDouble, 8)                    \
  F(PLCode, idtLongInt, 4)                     \
  F(PLWeight, idtDouble, 8)                    \
  F(SugarWeight, idtDouble, 8)                 \
  F(SweetWeight, idtDouble, 8)                 \
  F(CustomsProcedure, idtZString, 3)           \
  F(VehicleRegistrationNumber, idtZString, 21) \
  F(IdentificationNumber, idtZString, 21)      \
  F(EDILineNumber, idtLongInt, 4)              \
  F(UnitCode, idtZString, 7)                   \
  F(WeightBrutto, idtDouble, 8)                \
  F(DoNotUseEndField, idtByte, 126)

// SequenceNumber tells apart the entries of one head, since the first key allows a pair of HeadId
// and SequenceNumber only once. TypeOfId and Code may repeat under a head; the second key gathers
// entries of the same type and code. The sizes are 64 for the fields, 49 for the filler and 102
// for the record header, 215 in all.
#define ZV_CUSTHMISC_FIELDS(F)                 \
  ZV_LINE_RECORD_HEADER(F)                     \
  F(TypeOfId, idtLongInt, 4)                   \
  F(Code, idtZString, 21)                      \
  F(MiscCode, idtZString, 21)                  \
  F(MiscDate, idtDate, 4)                      \
  F(MiscCurrencyCode, idtZString, 5)           \
  F(MiscAmount, idtDouble, 8)                  \
  F(MiscNotSendToCustom, idtBoolean, 1)        \
  F(DoNotUseEndField, idtByte, 49)

#define ZV_CUSTLMISC_FIELDS(F)                 \
  ZV_LINE_RECORD_HEADER(F)                     \
  F(SubSequenceNumber, idtLongInt, 4)          \
  F(TypeOfId, idtLongInt, 4)                   \
  F(Code, idtZString, 21)                      \
  F(MiscAmount1, idtDouble, 8)                 \
  F(MiscAmount2, idtDouble, 8)                 \
  F(DoNotUseEndField, idtByte, 50)

// A connection of a line: (HeadId, SequenceNumber) are the line's; ExtraInfo holds the invoice or
// container number (at most 255 characters, stored upper-cased).
#define ZV_CUSTLCONN_FIELDS(F)                 \
  F(HeadId, idtLongInt, 4)                     \
  F(SequenceNumber, idtLongInt, 4)             \
  F(ConnectionType, idtLongInt, 4)             \
  F(RecordId, idtLongInt, 4)                   \
  F(FixedFiller, idtMemo, 14, 0, true)         \
  F(RecordCreator, idtZString, 21)             \
  F(RecordCreated, idtTimeStamp, 8)            \
  F(RecordModifier, idtZString, 21)            \
  F(RecordModified, idtTimeStamp, 8)           \
  F(ExtraInfo, idtZString, 256)                \
  F(RegInfo, idtZString, 61)                   \
  F(DoNotUseEndField, idtByte, 41)

// The extern declarations are what give the definitions external linkage; a namespace-level const
// without one would be private to its source file.
extern const TzvTableLayout kCustomHeadLayout;            // CUSTHEAD, 9474, 904 bytes
extern const TzvTableLayout kCustomLineLayout;            // CUSTLINE, 9475, 680 bytes
extern const TzvTableLayout kCustomHeadMiscLayout;        // CUSHMISC, 9478, 215 bytes
extern const TzvTableLayout kCustomLineMiscLayout;        // CUSLMISC, 9479, 197 bytes
// Connections have a field list that spells out HeadId, SequenceNumber and the creation and
// modification stamps itself instead of using the record header macro, so a change to that macro
// does not reach this table.
extern const TzvTableLayout kCustomLineConnectionLayout;  // CUSLCONN, 9014
// Equal length does not make this record interchangeable with CUSTHEAD. A length check cannot tell
// the two apart, and the bytes of one read through the layout of the other give wrong values from
// the agent's fields on.
extern const TzvTableLayout kExportHeadLayout;            // EXPOHEAD, 9008, 904 bytes
// Differs from kCustomLineLayout only in file name, table id, display name and table class;
// fields, length and keys are the same.
extern const TzvTableLayout kExportLineLayout;            // EXPOLINE, 9009, 680 bytes
extern const TzvTableLayout kExportHeadMiscLayout;        // EXPHMISC, 9010, 215 bytes
extern const TzvTableLayout kExportLineMiscLayout;        // EXPLMISC, 9011, 197 bytes
extern const TzvTableLayout kExportLineConnectionLayout;  // EXPLCONN, 9012

// The field macro given here must be the one that fills the Fields array of the same layout, or
// the object and the stored record would disagree. The heads show why this matters: each has its
// own macro, while the other four import and export pairs share one. Because shared fields have
// the same names on both sides, logic written against the names fits either object.
ZV_LAYOUT_OBJECT(CustomHeadObject, kCustomHeadLayout, ZV_CUSTHEAD_FIELDS)
ZV_LAYOUT_OBJECT(CustomLineObject, kCustomLineLayout, ZV_CUSTLINE_FIELDS)
ZV_LAYOUT_OBJECT(CustomHeadMiscObject, kCustomHeadMiscLayout, ZV_CUSTHMISC_FIELDS)
ZV_LAYOUT_OBJECT(CustomLineMiscObject, kCustomLineMiscLayout, ZV_CUSTLMISC_FIELDS)
ZV_LAYOUT_OBJECT(CustomLineConnectionObject, kCustomLineConnectionLayout, ZV_CUSTLCONN_FIELDS)
ZV_LAYOUT_OBJECT(ExportHeadObject, kExportHeadLayout, ZV_EXPOHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ExportLineObject, kExportLineLayout, ZV_CUSTLINE_FIELDS)
ZV_LAYOUT_OBJECT(ExportHeadMiscObject, kExportHeadMiscLayout, ZV_CUSTHMISC_FIELDS)
ZV_LAYOUT_OBJECT(ExportLineMiscObject, kExportLineMiscLayout, ZV_CUSTLMISC_FIELDS)
ZV_LAYOUT_OBJECT(ExportLineConnectionObject, kExportLineConnectionLayout, ZV_CUSTLCONN_FIELDS)

// Head indexes: 0 RecordId, 1 ReportFixedNumber, 2 ReportNumber, 3 (ReportDate,
// ReportFixedNumber), 4 DeliveryNumber, 5 ImportReference, 6 (CustomReportStatus, ReportDate).
// Line indexes: 0 (HeadId, SequenceNumber), 1 (ItemCode, HeadId, SequenceNumber), 2 (CustItemCode,
// HeadId, SequenceNumber), 3 (HeadId, CustItemCode, CountryCode, SequenceNumber).
namespace customs_keys {
// These numbers are positions in the key arrays of the source file, and the compiler does not
// check them against each other. A key inserted before one of these positions would silently send
// callers to another index. One set of constants is enough for import and export because both use
// the same arrays.
inline constexpr int kHeadByRecordId = 0;
// This key allows no duplicates, so a ReportFixedNumber finds at most one head, though the number
// itself may be changed on an existing record.
inline constexpr int kHeadByFixedNumber = 1;
// Searching with HeadId alone, the leading part of the key, covers all lines of a declaration in
// the order of their SequenceNumber.
inline constexpr int kLineByHeadSequence = 0;
inline constexpr int kHeadMiscByHeadSequence = 0;
// The key has three parts, so giving HeadId and SequenceNumber selects the entries of one line,
// ordered by SubSequenceNumber.
inline constexpr int kLineMiscByLine = 0;
// Giving the same two leading parts selects the connections of one line, grouped by ConnectionType
// and then in RecordId order.
inline constexpr int kConnectionByLine = 0;
}  // namespace customs_keys

}  // namespace zv

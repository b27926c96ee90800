// The two tables the import of received e-invoices leans on: how a vendor's item code is booked
// (line mapping) and the received line's own figures kept beside each purchase-invoice line (line
// breakdown).
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APINVOICELINEMAPPING_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(MappingTitle, idtZString, 41)            \
  F(VendorNumber, idtZString, 13)            \
  F(VendorItemCode, idtZString, 101)         \
  F(InvoiceType, idtLongInt, 4)              \
  F(MapToInvoiceType, idtLongInt, 4)         \
  F(MapToAccount, idtZString, 11)            \
  F(MapToDescription, idtZString, 41)        \
  F(MapToReference, idtZString, 13)          \
  F(MapToDim1, idtZString, 13)               \
  F(MapToDim2, idtZString, 13)               \
  F(MapToDim3, idtZString, 13)               \
  F(VendorItemDescription, idtZString, 41)   \
  F(DestinationType, idtCombo, 4, 565)       \
  F(MapToPOjType, idtZString, 21)            \
  F(ReferenceFrom, idtZString, 31)           \
  F(CurrencyCodeFrom, idtZString, 5)         \
  F(Filler, idtByte, 201)

#define ZV_APINVOICELINEBREAKDOWN_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(VendorNumber, idtZString, 13)            \
  F(InvoiceNumber, idtZString, 13)           \
  F(NOT_USED, idtZString, 31)                \
  F(InvoiceLineSequenceNumber, idtLongInt, 4) \
  F(VendorItemCode, idtZString, 101)         \
  F(InvoiceDate, idtDate, 4)                 \
  F(InvoiceLineDescription, idtZString, 101) \
  F(Quantity, idtDouble, 8)                  \
  F(CostPrice, idtDouble, 8)                 \
  F(DiscountPercent, idtDouble, 8)           \
  F(Discount, idtDouble, 8)                  \
  F(DiscountWithTax, idtDouble, 8)           \
  F(UnitPrice, idtDouble, 8)                 \
  F(UnitPriceWithTax, idtDouble, 8)          \
  F(NetAmount, idtDouble, 8)                 \
  F(NetAmountWithTax, idtDouble, 8)          \
  F(BruttoAmount, idtDouble, 8)              \
  F(BruttoAmountWithTax, idtDouble, 8)       \
  F(TaxPercent, idtDouble, 8)                \
  F(Tax, idtDouble, 8)                       \
  F(ListPrice, idtDouble, 8)                 \
  F(ListPriceWithTax, idtDouble, 8)          \
  F(LineId, idtLongInt, 4)                   \
  F(Filler, idtByte, 300)

extern const TzvTableLayout kAPInvoiceLineMappingLayout;    // APILMAP, table id 8733, 672 bytes
extern const TzvTableLayout kAPInvoiceLineBreakdownLayout;  // APILBR, table id 8734, 793 bytes

ZV_LAYOUT_OBJECT(APInvoiceLineMappingObject, kAPInvoiceLineMappingLayout, ZV_APINVOICELINEMAPPING_FIELDS)
ZV_LAYOUT_OBJECT(APInvoiceLineBreakdownObject, kAPInvoiceLineBreakdownLayout, ZV_APINVOICELINEBREAKDOWN_FIELDS)

extern const TzvTableClassInfo k_TTableAPInvoiceLineMappingClass;
extern const TzvTableClassInfo k_TTableAPInvoiceLineBreakdownClass;

// "APILMAP.DAT": one mapping per destination, vendor and vendor item code (index 4). A mapping
// needs an existing vendor, a destination and an item code, and accounts, dimensions and cost
// types that exist. The calculated VendorName is the vendor's name. Used on the thread of its
// database.
class _TTableAPInvoiceLineMapping : public TzvRecordTable<APInvoiceLineMappingObject> {
public:
  static constexpr int kByVendorItemCodeVendorNumber = 1;
  static constexpr int kByDestinationTypeVendorItemCodeVendorNumber = 4;

  explicit _TTableAPInvoiceLineMapping(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  // A validated mapping is written under a hold of its destination, vendor and item code and the
  // rule asked again there: of two users making one mapping at once the later meets the rule.
  void InternalPost() override;

private:
  // The rule's words when another row maps this destination, vendor and item code; else empty.
  std::string MappingTakenRefusal();
};

// The value a line mapping of (destination, vendor, vendor item code) is held by while it is
// written (TKeyValueHold on the mapping file): every writer of a mapping takes it.
std::string InvoiceLineMappingHoldValue(int32_t destination, const std::string& vendor, const std::string& itemCode);

// "APILBR.DAT": rows written by the e-invoice import, deleted with their purchase-invoice line
// through index 2 (VendorNumber, InvoiceNumber, InvoiceLineSequenceNumber). No rules.
class _TTableAPInvoiceLineBreakdown : public TzvRecordTable<APInvoiceLineBreakdownObject> {
public:
  static constexpr int kByVendorNumberVendorItemCode = 1;
  static constexpr int kByVendorNumberInvoiceNumberInvoiceLineSequenceNumber = 2;

  explicit _TTableAPInvoiceLineBreakdown(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv

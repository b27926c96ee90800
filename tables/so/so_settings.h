// The sales settings the item pricing reads: whether sales prices are entered with or without VAT
// and whether line amounts are calculated to whole units; and the settings only this module reads
// in more than one of its units, each named once by its stored key.
#pragma once

#include <cstdint>

namespace zv {

class TzvDefaultDatabase;

inline constexpr int32_t kSoEnterDiscountAmount = 98;                   // "SO-ENTERDISCOUNTAMOUNT"
inline constexpr int32_t kSoBackorderUseDeliveryFields = 24633;        // "SO-BACKORDERUSEDELIVERYFIELDS"
inline constexpr int32_t kSoBackorderDontEnterDelQuantity = 24781;     // "SO-BACKORDERDONTENTERDELQUANTITY"
inline constexpr int32_t kSoIncReferenceOnQtyDelChange = 24788;        // "SO-_SOINCREFERENCEONQTYDELCHANGE"
inline constexpr int32_t kInSoWarningIfDimMissingInInvoiceHead = 24920;  // "IN-SOWARNINGIFDIMMISSINGININVOICEHEAD"

enum TSOSalesOrdersUnitPrice : int32_t {
  _ctSalesOrdersUnitPriceWithoutTax = 0,
  _ctSalesOrdersUnitPriceWithTax = 1,
};

// Setting 7; on a computer that belongs to a register while the retail unit is in use (setting
// 13), the registers' own setting 99.
TSOSalesOrdersUnitPrice GetSalesOrdersUnitPrice(TzvDefaultDatabase& db);

// True when setting 24950 "SOCALCAMOUNTWITHOUTDECIMALS" is not 0.
bool SoCalcAmountWithoutDecimals(TzvDefaultDatabase& db);

}  // namespace zv

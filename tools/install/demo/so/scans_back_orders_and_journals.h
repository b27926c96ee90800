// The sales demo of scanning, fees, production at sale, back orders, deposits and journals, per
// company: a weight item with its weight bar code, a pack-of-six bar code of a stocked item, an
// order line of the goods-fee item with its fee line behind it, an invoice line of the gift box
// produced at sale (its components out of stock), a back order of two lines of one item, a
// deposit at the shop's register, and a posted sales journal whose line names the posted invoice
// it transferred to its ledger journal, with the journal's batch rows. Written through the tables.
#pragma once

#include <cstdint>

namespace zv {

struct TzvDemoContext;

void FillScansBackOrdersAndJournalsCompany(TzvDemoContext& context);

inline constexpr const char* kDemoWeightItem = "VIGT-1";          // sold by the kilo, 2490 a kilo with VAT
inline constexpr const char* kDemoWeightBarcode = "2412345000000";  // its weight bar code, grams in the code
inline constexpr double kDemoWeightPriceWithTax = 2490;
inline constexpr const char* kDemoPackItem = "KEX-1";              // 100 in BG1
inline constexpr const char* kDemoPackBarcode = "5690000000077";    // a pack of six
inline constexpr double kDemoPackQuantity = 6;
inline constexpr double kDemoPackItemStock = 100;
// The references by which the demo's tests find the documents.
inline constexpr const char* kDemoFeeOrderReference = "GJALDPONTUN";
inline constexpr const char* kDemoProducedInvoiceReference = "GJAFAASKJA";
inline constexpr const char* kDemoBackOrderReference = "BAKPONTUN";
inline constexpr double kDemoBackOrderQuantities[] = {5, 3};  // two lines of the pack item
inline constexpr const char* kDemoDepositDescription = "Innborgun á gjafaöskju";
inline constexpr double kDemoDepositAmount = 5000;
inline constexpr const char* kDemoSalesJournalCode = "SALA";

}  // namespace zv

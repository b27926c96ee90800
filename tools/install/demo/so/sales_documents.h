// The sales-document demo of each company: a customer whose card carries a ticked quality box, an
// invoice from number series 1 and a quote from series 14 of two priced lines each, with misc
// values and a quality row on the invoice, and two minimum-margin rules (an item, an item group).
// Written through the tables, so the heads' totals are those their lines keep.
#pragma once

#include <functional>

namespace zv {

class TzvDefaultDatabase;
struct TzvDemoContext;

void FillSalesDocumentsCompany(TzvDemoContext& context);

// Runs write with the company's cash registers switched off (setting 13), and switches them back
// on every way out: a new sales head would take the cash customer of the register of whichever
// computer makes the demo.
void WithoutCashRegisters(TzvDefaultDatabase& db, const std::function<void()>& write);

inline constexpr const char* kDemoQualityCustomer = "2020";
// The references by which the demo's tests find the documents.
inline constexpr const char* kDemoInvoiceReference = "REIKNINGUR";
inline constexpr const char* kDemoQuoteReference = "TILBOD";
inline constexpr const char* kDemoMarginGroup = "MATV";

}  // namespace zv

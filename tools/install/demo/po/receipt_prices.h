// The receipts' price proposals and received documents of each company: price 1 proposed by
// calculation, price 2 only when it moves more than 5 %, whole krónur; the hardware group JÁRN
// with its lowest and highest margin and the box item rounded by the demo's five-krónur rule; and
// an invoice and a credit note of vendor 5101 for the local purchase order, received as UBL
// documents and imported through the e-document service into goods receipts.
#pragma once

#include <string>

namespace zv {

struct TzvDemoContext;

void FillReceiptPricesCompany(TzvDemoContext& context);

// The received documents: their numbers, as the receipts keep them, and their text.
inline constexpr const char* kDemoReceivedInvoice = "RE-5101-7";
inline constexpr const char* kDemoReceivedCreditNote = "KR-5101-2";
// The hardware group's margin bounds, in percent of the price.
inline constexpr double kDemoGroupMinMargin = 30;
inline constexpr double kDemoGroupMaxMargin = 50;

// A received document of vendor 5101 referring to the order number: one line of the box item
// (three boxes less 10 %) and, on an invoice, ten of the plain item.
std::string DemoReceivedUbl(bool creditNote, const std::string& orderNumber);

}  // namespace zv

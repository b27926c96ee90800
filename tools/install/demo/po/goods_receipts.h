// The goods-receipt demo of each company: the cost types FLUTN and TOLL, which enter the landed
// cost, and BANKI, which does not; an open receipt of vendor 5101 with customs, freight and bank
// costs, and another vendor's freight invoice attached as its cost, booked (linked) to a demo
// purchase invoice; on it two item lines, the box item by the box booked to stock, and a freight
// line, each priced at the receipt's rate; and a receipt posted today whose line sets the box item's
// purchase and cost prices, a first selling price and the vendor's last purchase. Written through
// the tables, so the rate, the stock and the counts of open receipts agree.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillGoodsReceiptsCompany(TzvDemoContext& context);

// The invoice number by which the demo's tests find the receipt.
inline constexpr const char* kDemoReceiptInvoice = "VM-5101";
inline constexpr const char* kDemoPostedReceiptInvoice = "VM-5101-A";
// The first selling price the posted receipt gives the box item; with VAT (155) on the
// five-krónur step of the item's rounding rule.
inline constexpr double kDemoPostedReceiptPrice = 125;

}  // namespace zv

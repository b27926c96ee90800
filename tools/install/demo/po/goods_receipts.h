// The goods-receipt demo of each company: the cost types FLUTN and TOLL, which enter the landed
// cost, and BANKI, which does not; an open receipt of vendor 5101 with customs, freight and bank
// costs, and another vendor's freight invoice attached as its cost, booked (linked) to a demo
// purchase invoice. Written through the tables, so the receipt's cost-price rate agrees.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillGoodsReceiptsCompany(TzvDemoContext& context);

// The invoice number by which the demo's tests find the receipt.
inline constexpr const char* kDemoReceiptInvoice = "VM-5101";

}  // namespace zv

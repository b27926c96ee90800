// The ports of lower modules that the sales fill at start-up, one function per lower module; the
// module's set-up calls them all.
#pragma once

namespace zv {

// The stock's ports: the sales document line a variation move belongs to, the posted invoices
// the stock rows' check reads, the kinds of serial moves' links, the invoices of serial moves, the
// open and recurring sales lines of an item.
void FillSalesPortsForStock();

// The receivables' ports, which the payables use as well: the quality-check rows of customers and
// vendors, the claim numbers of posted invoices, the card payment plans of settled invoices.
void FillSalesPortsForReceivables();

// The prices' port: a salesperson's minimum-margin rule still valid on a date.
void FillSalesPortsForPrices();

}  // namespace zv

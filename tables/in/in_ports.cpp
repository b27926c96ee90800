/*
 * Defines the single instance of each slot that in_ports.h declares extern, so that stock code can
 * call modules ranked above it without including their headers. Each slot starts with only a text
 * naming its operation. A higher module's start-up fills in the function, which must happen before
 * stock code first calls through a THookSlot.
 */
#include "tables/in/in_ports.h"

namespace zv {

ZV_PORT_SLOT TStockRowDocumentsPort gSalesDocumentsOfStockRows("the sales invoices of the stock rows' check");
ZV_PORT_SLOT TStockRowDocumentsPort gStockJournalsOfStockRows("the stock journals of the stock rows' check");
ZV_PORT_SLOT TStockRowDocumentsPort gProjectJournalsOfStockRows("the project journals of the stock rows' check");
// Hands back plain values instead of shared tables: a line of 5 on a crediting receipt arrives as
// -5, ready to compare with the stock row.
ZV_PORT_SLOT THookSlot<TReceiptLineOfStockRow(TzvDefaultDatabase&, int32_t, int32_t)> gPostedReceiptLineOfStockRow{
    "the posted goods receipts of the stock rows' check"};

ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const std::string& itemCode)> gDeleteCourseMaterialsOfItem(
    "the course materials of a deleted item");
// An unfilled usage slot raises instead of answering false, so an absent module cannot pass for
// "item not used".
ZV_PORT_SLOT TItemUsagePort gItemOnOpenSaleLines("the open sales lines of an item");
ZV_PORT_SLOT TItemUsagePort gItemOnUnfinishedRecurringOrder("the recurring sales lines of an item");
ZV_PORT_SLOT TItemUsagePort gItemOnPurchaseOrderLines("the purchase order lines of an item");
ZV_PORT_SLOT TItemUsagePort gItemOnPostedPurchaseOrderLines("the posted purchase order lines of an item");
ZV_PORT_SLOT TItemUsagePort gItemOnReceiptLines("the goods receipt lines of an item");
// The last argument may be an empty std::function; the filling code must test it, since calling an
// empty one throws.
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const std::string&, const std::string&, const std::function<void(TzvTable&)>&)>
    gUpdateItemGroupOnSalesLines("the item group of an item's sales lines");

ZV_PORT_SLOT TSerialLinkPort gSalesSerialLink("the sales lines of a serial move");
ZV_PORT_SLOT TSerialLinkPort gStockJournalSerialLink("the stock journal lines of a serial move");
ZV_PORT_SLOT TSerialLinkPort gReceiptSerialLink("the goods receipt lines of a serial move");
ZV_PORT_SLOT THookSlot<std::unique_ptr<TPostedSalesInvoiceReader>(TzvDatabase*)> gPostedSalesInvoices(
    "the invoices of posted sales heads");

ZV_PORT_SLOT TVariationMoveSourcePort gSalesVariationMoveSource("the sales documents of a variation move");
ZV_PORT_SLOT TVariationMoveSourcePort gStockJournalVariationMoveSource("the stock journals of a variation move");
ZV_PORT_SLOT TVariationMoveSourcePort gPurchaseVariationMoveSource("the purchase documents of a variation move");

// Optional because being empty is a valid answer here, where a THookSlot would raise.
ZV_PORT_SLOT TOptionalPort<bool(TzvDefaultDatabase&)> gInCostPriceChangeIsEnabled{"whether the cost price may be typed"};
ZV_PORT_SLOT TOptionalPort<bool(TzvDefaultDatabase&, InItemObject&, TzvField*, bool)> gInCalculateItemPrices{
    "the prices of an item"};

}  // namespace zv

/*
 * Holds the hook through which the stock obtains a posted-invoice reader.
 */
#include "tables/in/posted_sales_invoices.h"

namespace zv {

ZV_PORT_SLOT THookSlot<std::unique_ptr<TPostedSalesInvoiceReader>(TzvDatabase*)> gPostedSalesInvoices(
    "the invoices of posted sales heads");

}  // namespace zv

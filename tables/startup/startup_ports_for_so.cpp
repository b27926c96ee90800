// The sales' port that the start-up fills, as the bookings reach the sales heads by table id only.
#include "tables/startup/startup_ports_for_so.h"

#include "facade/default_database.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tables/so/so_head.h"
#include "tables/so/so_ports.h"

namespace zv {

namespace {

// An unposted sales invoice made from bookings gives its sale lines back to the bookings when it is
// deleted: they are not invoiced again until a new invoice takes them.
void ReleaseBookingSaleLines(TzvDefaultDatabase& db, int32_t soHeadRecordId) {
  UpdateEMBookingSaleLinesInvoiceLink(db, soHeadRecordId, kEMSaleLineUnpostedInvoice, 0, kEMSaleLineNotInvoiced, false);
}

}  // namespace

void InstallStartupPortsForSales() { gSOReleaseBookingSaleLines.Fill(&ReleaseBookingSaleLines); }

}  // namespace zv

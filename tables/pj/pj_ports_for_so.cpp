// What the sales and purchase documents read and change of the projects through their ports.
#include "tables/pj/pj_ports_for_so.h"

#include <optional>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/project_lookups.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_job.h"
#include "tables/so/so_ports.h"

namespace zv {

namespace {

// An open invoice's line names the rows it billed under invoice number 0, by its head id and
// sequence number.
void ReleaseBilledProjectRows(TzvDatabase* database, int32_t headId, int32_t lineId) {
  _TTablePJTrans rows(database);
  rows.Open();
  rows.SetIndexNumber(_TTablePJTrans::kByInvoiceLine);
  const std::vector<Variant> key = {Variant(0), Variant(headId), Variant(lineId)};
  PJTransObject& o = rows.Obj();
  while (rows.Findkey(key)) {
    rows.Edit();
    o.HasBeenBilled->SetAsBoolean(false);
    for (TzvField* f : {o.InvoiceNumber, o.InvoiceHeadId, o.InvoiceLineId}) f->SetAsInteger(0);
    rows.Post();
  }
}

}  // namespace

void InstallProjectPortsForSales() { gReleaseBilledProjectRows.Fill(&ReleaseBilledProjectRows); }

}  // namespace zv

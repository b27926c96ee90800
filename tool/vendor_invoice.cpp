// Purchase-invoice deletion: removes the unbooked purchase invoices of a company created within a
// time window, for instance after a faulty import of received invoices. Each head goes through its
// table's delete, so its lines, VAT lines, breakdown rows, memos, links and the received message's
// status go with it, one head at a time.
#include <cmath>
#include <memory>
#include <string>

#include "dataset/variant.h"
#include "engine/field_support.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tool/actions.h"
#include "tool/param_manager.h"
#include "tool/record_damage.h"

namespace zv {

void PerformRemoveInvoices(TzvDefaultDatabase& database, TDateTime fromDate, TDateTime toDate,
                           const TToolWriter& out) {
  _TTableAPInvoiceHead heads(&database);
  _TTableAPInvoiceLine lines(&database);
  heads.Open();
  lines.Open();
  // Closing drops the temporary key: closed on every path, so the file never keeps it.
  struct CloseOnExit {
    _TTableAPInvoiceHead& Heads;
    _TTableAPInvoiceLine& Lines;
    ~CloseOnExit() {
      Lines.ActiveMaster(nullptr);
      Lines.Close();
      Heads.Close();
    }
  } closeOnExit{heads, lines};
  // Only the heads of the window and their lines are read: both files are read through first, so
  // that a damaged record among the others fails the company instead of passing unseen.
  ReadWholeRecordFile(database, heads.TableName());
  ReadWholeRecordFile(database, lines.TableName());
  lines.ActiveMaster(&heads);
  const int key = heads.CreateIndex({"RecordCreated"}, true, -1, true, true, false, true);
  heads.SetIndexNumber(key);
  heads.SetRange({Variant::OfDate(fromDate)}, {Variant::OfDate(toDate)});
  heads.First();
  out("Deleted Invoices:" + std::to_string(heads.RecordCount()));
  int deleted = 0;
  while (!heads.Eof()) {
    APInvoiceHeadObject& o = heads.Obj();
    out(Format("ID:%s - Number:%s - Vendor:%s", {std::to_string(o.RecordId->AsInteger()),
                                                  o.InvoiceNumber->AsString(), o.Vendor->AsString()}));
    heads.Delete();
    ++deleted;
  }
  out(Format("Invoices deleted : %s", {std::to_string(deleted)}));
}

void DeleteVendorInvoices(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out) {
  if (!params.ContainsKey("VendorInvoiceDelete")) return;
  const TDateTime now = LocalNow();
  // Both bounds are read before anything is deleted: a bad date deletes nothing.
  const TDateTime fromDate =
      params.ContainsKey("From") ? LocaleStrToDateTime(params.GetValue("From")) : std::floor(now);
  const TDateTime toDate = params.ContainsKey("To") ? LocaleStrToDateTime(params.GetValue("To")) : now;
  PerformRemoveInvoices(database, fromDate, toDate, out);
}

}  // namespace zv

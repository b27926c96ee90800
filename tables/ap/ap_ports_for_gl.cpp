/*
 * Answers the ledger's questions about vendors and removes vendor transactions on its behalf. The
 * functions work on the shared vendor and transaction tables and leave them on another record or
 * index. They reach the ledger only through the slots filled at start-up, and deleting starts no
 * transaction here.
 */
#include "tables/ap/ap_ports_for_gl.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/general_lookups.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/gl/gl_ports.h"

namespace zv {

namespace {

std::optional<TGlVendor> VendorOfLedger(TzvDefaultDatabase& db, const std::string& number) {
  // An unknown number gives no value at all, which the caller can tell from a vendor whose fields
  // are blank.
  if (!VendorExists(db, number, false)) return std::nullopt;
  const APVendorObject& v = static_cast<_TTableAPVendor&>(db.SharedTable(IDTABLEAPVENDORS)).Obj();
  return TGlVendor{.UseCurrency = v.UseCurrency->AsBoolean(),
                   .CurrencyFixed = v.CurrencyFixed->AsBoolean(),
                   .CurrencyCode = v.CurrencyCode->AsString(),
                   .Blocked = v.Blocked->AsBoolean(),
                   .LedgerCode = v.LedgerCode->AsString(),
                   .Dim1 = v.Dim1->AsString(),
                   .SSNumber = v.SSNumber->AsString(),
                   .BalMode = v.BalMode->AsInteger()};
}

void DeleteVendorRowOfLine(TzvDefaultDatabase& db, int32_t head, int32_t sequence) {
  TzvTable& t = db.SharedTable(IDTABLEAPTRANSACTIONS);
  t.SetIndexNumber(_TTableAPTrans::kByOriginHeadIdSequenceNumber);
  // The first key part is fixed at 0, so a row with the same head and sequence number under
  // another first part is left alone. A missing row is no error.
  if (t.Findkey({Variant(0), Variant(head), Variant(sequence)})) t.Delete();
}

void DeleteVendorInvoiceRows(TzvDefaultDatabase& db, const std::string& vendor, const std::string& invoice,
                             uint32_t date) {
  TzvTable& t = db.SharedTable(IDTABLEAPTRANSACTIONS);
  t.SetIndexNumber(_TTableAPTrans::kByVendorInvoiceNumberJournalDate);
  const std::vector<Variant> key{Variant(vendor), Variant(invoice), Variant(static_cast<int32_t>(date))};
  TzvTableState restore(t);
  // Both ends are the same key, so the range holds just the rows of this vendor, invoice and date.
  restore.Range(key, key);
  // There is no Next in the loop: a delete brings the following row into place, and stepping on as
  // well would skip it.
  for (t.First(); !t.Eof();) t.Delete();
}

}  // namespace

void InstallPayablesPortsForLedger() {
  gGlVendor.Fill(&VendorOfLedger);
  gGlDeleteVendorRowOfLine.Fill(&DeleteVendorRowOfLine);
  gGlDeleteVendorInvoiceRows.Fill(&DeleteVendorInvoiceRows);
}

}  // namespace zv

// Purchase-invoice deletion: removes the unbooked purchase invoices of a company created within a
// time window, for instance after a faulty import of received invoices. Each head goes through its
// table's delete, so its lines, VAT lines, breakdown rows, memos, links and the received message's
// status go with it, one head at a time.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/field_support.h"
#include "engine/other_user_refusals.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tool/actions.h"
#include "tool/param_manager.h"
#include "tool/record_damage.h"

namespace zv {

namespace {

// A moment as the stamps store it: milliseconds since the stamps' first day.
int64_t StampMilliseconds(TDateTime value) {
  const TTimeStamp ts = DateTimeToTimeStamp(value);
  return static_cast<int64_t>(ts.Date) * 86400000 + ts.Time;
}

// Deletes the head of that id, printed first; false when another run deleting the same window at
// the same moment took it. A delete that meets that run's work (a line it holds, or one it took a
// moment ago) leaves nothing of its own; the head is looked up again after a short wait: gone, it
// was the other run's; still there, its delete is tried again.
bool DeleteHeadUnlessTaken(_TTableAPInvoiceHead& heads, int32_t id, const TToolWriter& out) {
  constexpr int kMostTries = 200;
  for (int attempt = 1;; ++attempt) {
    if (!heads.Findkey({Variant(id)})) return false;
    if (attempt == 1) {
      APInvoiceHeadObject& o = heads.Obj();
      out(Format("ID:%s - Number:%s - Vendor:%s", {std::to_string(o.RecordId->AsInteger()),
                                                    o.InvoiceNumber->AsString(), o.Vendor->AsString()}));
    }
    try {
      heads.Delete();
      return true;
    } catch (const EzvDatabaseError& e) {
      if (attempt == kMostTries || !(HeldByAnotherUser(e) || DeletedByAnotherUser(e))) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The heads created within the window, bounds included, by creation time (then id).
std::vector<std::pair<int64_t, int32_t>> HeadsCreatedWithin(_TTableAPInvoiceHead& heads, TDateTime fromDate,
                                                            TDateTime toDate) {
  const int64_t from = StampMilliseconds(fromDate), to = StampMilliseconds(toDate);
  std::vector<std::pair<int64_t, int32_t>> found;
  for (heads.First(); !heads.Eof(); heads.Next()) {
    const int64_t created = StampMilliseconds(heads.Obj().RecordCreated->AsFloat());
    if (created >= from && created <= to) found.emplace_back(created, heads.Obj().RecordId->AsInteger());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

void PerformRemoveInvoices(TzvDefaultDatabase& database, TDateTime fromDate, TDateTime toDate,
                           const TToolWriter& out) {
  _TTableAPInvoiceHead heads(&database);
  _TTableAPInvoiceLine lines(&database);
  heads.Open();
  lines.Open();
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
  // The window is picked from the heads as read, not through a key added to the file: such a key
  // is the file's, for every process, and a second run at the same moment met the first one's (or
  // lost it when the first closed).
  const std::vector<std::pair<int64_t, int32_t>> window = HeadsCreatedWithin(heads, fromDate, toDate);
  lines.ActiveMaster(&heads);
  out("Deleted Invoices:" + std::to_string(window.size()));
  int deleted = 0;
  for (const auto& [created, id] : window)
    if (DeleteHeadUnlessTaken(heads, id, out)) ++deleted;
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

#include "tables/so/so_totals_rebuild.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/record_file_status.h"
#include "engine/record_manager_call.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "platform/file_system.h"
#include "tables/base/base_transaction.h"
#include "tables/in/in_trans.h"
#include "tables/so/so_line.h"
#include "tables/so/so_totals.h"

namespace zv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMedicor = "Medicor";
// Source rows summed per transaction on the work file, which nobody else opens.
constexpr int kRowsPerBatch = 2000;

// Someone else works in the company: the totals are not touched.
struct ECompanyInUse : Exception {
  ECompanyInUse()
      : Exception(zvFormatString(
            "Ekki er hægt að framkvæma þessa aðgerð þar sem einhver er að vinna í fyrirtækinu þínu.", {}, 3031638)) {}
};

// Runs one step; a failure names the step and says the old totals stand.
void Step(const char* name, const std::function<void()>& work) {
  try {
    work();
  } catch (const ECompanyInUse&) {
    throw;
  } catch (const EzvDatabaseError& e) {
    if (e.ErrorNumber == rmstatus::FileInUse) throw ECompanyInUse();
    RaiseWithStatusOf(e, std::string("Sölutölur voru ekki endurreiknaðar: ") + name + " mistókst (" + UserTextOf(e) +
                             "). Eldri sölutölur eru óbreyttar.");
  } catch (const std::exception& e) {
    RaiseWithStatusOf(e, std::string("Sölutölur voru ekki endurreiknaðar: ") + name + " mistókst (" + UserTextOf(e) +
                             "). Eldri sölutölur eru óbreyttar.");
  }
}

void RemoveRecordFile(const fs::path& file) {
  std::error_code ec;
  for (const char* side : {"", "-wal", "-shm", "-lock"}) fs::remove(file.string() + side, ec);
}

// A table over the layout reading only the named fields.
void OpenReading(TzvTable& t, const TzvTableLayout& layout, std::initializer_list<const char*> fields) {
  t.UseLayout(layout);
  t.SetOpenMode(omREADONLY);
  t.Open();
  t.SetAllFields(false);
  for (const char* name : fields) t.FieldByNameZv(name)->SetActive(true);
}

// Walks the table from its first row in batches of one transaction each.
void WalkInBatches(TzvDatabase& db, TzvTable& source, const std::function<void()>& add) {
  source.First();
  while (!source.Eof()) {
    RunInTransaction(&db, [&] {
      for (int n = 0; n < kRowsPerBatch && !source.Eof(); ++n, source.Next()) add();
    });
  }
}

}  // namespace

void CreateSoTotals(TzvDefaultDatabase& db) {
  db.CloseDataSets();
  _TTableSOTotals current(&db);
  const fs::path folder = ResolvePathNoCase(current.GetDirectory());
  const std::string stem = current.TableName().substr(0, current.TableName().find('.'));
  const fs::path dat = folder / (stem + ".DAT");
  const fs::path work = folder / (stem + ".TMP");
  // The totals stay open exclusively while they are built: no other connection writes to the old
  // file meanwhile, nor holds it when it is replaced.
  current.SetOpenMode(omEXCLUSIVE);
  Step("að opna sölutölurnar", [&] { current.Open(); });
  bool replaced = false;
  try {
    Step("að stofna vinnuskrána", [&] {
      RemoveRecordFile(work);
      CreateLayoutRecordFile(kSOTotalsLayout, work.string(), db, true);
    });
    _TTableSOTotals totals(&db);
    totals.SetTableName(stem + ".TMP");
    totals.LockRows = false;
    Step("að opna vinnuskrána", [&] { totals.Open(); });
    Step("að leggja saman bókaðar sölulínur", [&] {
      TzvTable lines(&db);
      OpenReading(lines, kSOPostedLineLayout,
                  {"InvoiceDate", "ItemCode", "Warehouse", "Customer", "SalesPerson", "NetAmount",
                   "NetAmountWithTax", "Discount", "Quantity", "CostPrice", "UnitPrice", "DiscountPercent",
                   "SalesType", "DeliveryStatus"});
      auto f = [&lines](const char* name) { return lines.FieldByNameZv(name); };
      TzvField *date = f("InvoiceDate"), *item = f("ItemCode"), *warehouse = f("Warehouse"),
               *customer = f("Customer"), *salesPerson = f("SalesPerson"), *net = f("NetAmount"),
               *netWithTax = f("NetAmountWithTax"), *discount = f("Discount"), *quantity = f("Quantity"),
               *cost = f("CostPrice"), *price = f("UnitPrice"), *discountPercent = f("DiscountPercent"),
               *salesType = f("SalesType"), *deliveryStatus = f("DeliveryStatus");
      WalkInBatches(db, lines, [&] {
        // Only the sales a stored line adds to the totals: the posted orders, quotes and
        // delivered lines the file also holds add nothing there either.
        if (!SaleCountsInSalesTotals(salesType->AsInteger(), deliveryStatus->AsInteger())) return;
        totals.UpdateBalance(date->AsDate(), item->AsString(), warehouse->AsString(), customer->AsString(),
                             salesPerson->AsString(), net->AsFloat(), netWithTax->AsFloat(), discount->AsFloat(),
                             quantity->AsFloat(), cost->AsFloat(), price->AsFloat(), discountPercent->AsFloat(),
                             false);
      });
    });
    Step("að leggja saman sölu lyfjakerfisins", [&] {
      TzvTable trans(&db);
      OpenReading(trans, kInTransLayout,
                  {"JournalDate", "ItemCode", "Warehouse", "Customer", "SalesAmount", "Quantity", "CostPrice",
                   "CostAmount", "Text"});
      trans.SetIndexNumber(_TTableINTrans::kByItemCodeJournalDate);
      trans.Filter(trans.FieldByNameZv("Text"), Variant(std::string(kMedicor)), _Eq, false);
      trans.SetFiltered(true);
      auto f = [&trans](const char* name) { return trans.FieldByNameZv(name); };
      TzvField *date = f("JournalDate"), *item = f("ItemCode"), *warehouse = f("Warehouse"),
               *customer = f("Customer"), *sales = f("SalesAmount"), *quantity = f("Quantity"),
               *cost = f("CostPrice");
      WalkInBatches(db, trans, [&] {
        // A sale leaves stock: the row's quantity is negative. Its cost is the unit cost of the
        // row, its price what one unit sold for.
        const double sold = -quantity->AsFloat();
        const double amount = sales->AsFloat();
        const double unitPrice = std::fabs(sold) < 1e-9 ? 0 : amount / sold;
        totals.UpdateBalance(date->AsDate(), item->AsString(), warehouse->AsString(), customer->AsString(),
                             kMedicor, amount, amount, 0, sold, cost->AsFloat(), unitPrice, 0, false);
      });
    });
    Step("að loka vinnuskránni", [&] { totals.Close(); });
    current.Close();
    Step("að setja nýju sölutölurnar í stað þeirra eldri", [&] {
      const int16_t status = ReplaceRecordFile(work.string(), dat.string());
      if (status == rmstatus::FileInUse) throw ECompanyInUse();
      if (status != 0)
        throw Exception("staða " + std::to_string(status) + " við að færa " + work.string() + " í " + dat.string());
    });
    replaced = true;
  } catch (...) {
    if (!replaced) {
      current.Close();
      RemoveRecordFile(work);
    }
    throw;
  }
}

}  // namespace zv

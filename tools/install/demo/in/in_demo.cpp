// The items' and stock's demo steps, in the order they run: a step comes after the steps whose
// records it builds on. A new step of the module is one line here.
#include "tools/install/demo/in/bills_of_materials.h"
#include "tools/install/demo/in/cost_methods_and_fees.h"
#include "tools/install/demo/in/items.h"
#include "tools/install/demo/in/out_processing.h"
#include "tools/install/demo/in/payment_batches_and_requests.h"
#include "tools/install/demo/in/production.h"
#include "tools/install/demo/in/registers_and_documents.h"
#include "tools/install/demo/in/sales_budget.h"
#include "tools/install/demo/in/serials_variations_and_bins.h"
#include "tools/install/demo/in/stock.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"sales budget, tasks and forms", nullptr, FillSalesBudgetCompany},
    {"groups, registers and posted documents", nullptr, FillRegistersAndDocumentsCompany},
    {"payment batches, corrective actions, communications and opening balances", nullptr, FillPaymentBatchesAndRequestsCompany, {"supporters and bookings"}},
    {"items, units, barcodes, item vendors and prices", nullptr, FillItemsCompany, {"supporters and bookings"}},
    {"warehouses, stock and bins", nullptr, FillStockCompany, {"price calculations, price rules and mix and match"}},
    {"serials, variations and bin barcodes", nullptr, FillSerialsVariationsAndBinsCompany, {"sales order lines"}},
    {"cost by method and extra fees", FillCostFeesInstallation, FillCostFeesCompany, {"sales order lines"}},
    {"out-processing journals", nullptr, FillOutProcessingCompany, {"sales order lines"}},
    {"bills of materials", nullptr, FillBillsCompany, {"sales order lines"}},
    {"production journals and plans", nullptr, FillProductionCompany, {"inventory journals"}},
};

}  // namespace

extern const TzvDemoModule kInDemo{"in", kSteps};

}  // namespace zv

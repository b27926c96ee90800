// The IN module's registration: items and stock: items, serial numbers, variations, stock per
// warehouse and the stock transactions. Each layout names its table class, which the class
// registration puts into the table registry; the installation maker creates each layout's file. A
// new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/in/bom_head.h"
#include "tables/in/bom_fabricate.h"
#include "tables/in/bom_line.h"
#include "tables/in/currency_prices.h"
#include "tables/in/extra_fees.h"
#include "tables/in/batch_tables.h"
#include "tables/in/bin_tables.h"
#include "tables/in/in_posting_tables.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_vendors.h"
#include "tables/in/payer_shares.h"
#include "tables/in/plating_journal_head.h"
#include "tables/in/plating_journal_line.h"
#include "tables/in/price_log.h"
#include "tables/in/production_journals.h"
#include "tables/in/production_plans.h"
#include "tables/in/unit_tables.h"
#include "tables/in/in_totals.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_groups.h"
#include "tables/in/item_layouts.h"
#include "tables/in/serial_layouts.h"
#include "tables/in/stock_services.h"
#include "tables/in/variation_layouts.h"
#include "tables/in/variation_tables.h"
#include "tables/in/warehouse_stock_layouts.h"
#include "tables/in/warehouses.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kInItemsLayout,
    &kInSerialNumberLayout,
    &kInSerialTransactionLayout,
    &kINVariationTransLayout,
    &kInItemWarehouseLayout,
    &kINVariationItemWareHouseLayout,
    &kInTransLayout,
    &kInWarehouseLayout,
    &kInSalesLedgerCodesLayout,
    &kINPurchaseLedgerCodesLayout,
    &kInGroupLayout,
    &kInDiscGroupsLayout,
    &kInUnitsLayout,
    &kInItemUnitCodeLinkLayout,
    &kInCurrencyPriceLayout,
    &kInBarCodeLayout,
    &kInItemVendorLayout,
    &kInSalesLedgerCodesWHLayout,
    &kInJobLedgerCodesLayout,
    &kInPayerShareLayout,
    &kINARCustomerItemsLayout,
    &kInItemCodesLinkLayout,
    &kInPriceTranLayout,
    &kInBOMHeadLayout,
    &kInBOMLineLayout,
    &kInBOMFabricateItemsLayout,
    &kInComputersInWarehouseLayout,
    &kInBatchNumberLayout,
    &kInItemBatchWarehouseLayout,
    &kINTotalsLayout,
    &kINVariationTextLayout,
    &kINVariationHeadLayout,
    &kINVariationLineLayout,
    &kINVariationGroupLayout,
    &kWHLocationLayout,
    &kWHItemLocationLayout,
    &kINWHLocationHeadLayout,
    &kINWHLocationLineLayout,
    &kInPlatingJournalHeadLayout,
    &kInPostedPlatingJournalHeadLayout,
    &kInPlatingJournalLineLayout,
    &kInPostedPlatingJournalLineLayout,
    &kInExtraFeeItemPeriodsLayout,
    &kINProductionPlanHeadLayout,
    &kINProductionPlanLineLayout,
    &kINProductionPlanSalesLineLayout,
    &kINProductionPlanFinalProductLayout,
    &kInBOMJournalHeadLayout,
    &kInBOMJournalLineLayout,
    &kInBOMJournalLineFinalProductLayout,
};

}  // namespace

extern const TzvTableModule kINModule{"IN", kLayouts, InstallStockDatabaseServices};

}  // namespace zv

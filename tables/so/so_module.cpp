// The SO module's registration: sales documents: open heads and lines and their copies, and the
// start-up that fills the lower modules' ports for sales operations. Each layout
// names its table class, which the class registration puts into the table registry; the
// installation maker creates each layout's file. A new table of the module: its own files and one
// line here.
#include "tables/table_module.h"

#include "tables/so/so_deposits.h"
#include "tables/so/so_head.h"
#include "tables/so/so_journal.h"
#include "tables/so/so_line.h"
#include "tables/so/so_line_extended.h"
#include "tables/so/so_min_margin.h"
#include "tables/so/so_misc.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/so/so_payment_plan.h"
#include "tables/so/so_payments.h"
#include "tables/so/so_registers.h"
#include "tables/so/so_totals.h"
#include "tables/so/so_claims.h"
#include "tables/so/so_salesperson_warehouses.h"
#include "tables/so/so_budgets.h"
#include "tables/so/so_customs_codes.h"
#include "tables/so/so_vehicles.h"
#include "tables/so/so_ports_for_ar.h"
#include "tables/so/so_ports_for_base.h"
#include "tables/so/so_ports_for_in.h"
#include "tables/so/so_ports_for_ip.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kSOHeadLayout,
    &kSOLineLayout,
    &kSOPostedHeadLayout,
    &kSOPostedLineLayout,
    &kSOPostedHeadBQLayout,
    &kSOPostedLineBQLayout,
    &kSOHeadDBLayout,
    &kSOLineDBLayout,
    &kSOMiscLayout,
    &kSOPaymentPlanHeadLayout,
    &kSOMinMarginRatioLayout,
    &kSORUPaymentModeLayout,
    &kSOPaymentAuthorisationsLayout,
    &kSOTotalsLayout,
    &kSOBalanceLayout,
    &kSOLineExtendedLayout,
    &kSOPostedLineExtendedLayout,
    &kSOPostedLineBQExLayout,
    &kSORegisterLayout,
    &kSOComputersInRegisterLayout,
    &kSORUPaymentLayout,
    &kSOPostedRUPaymentLayout,
    &kSOPaymentPlanLineLayout,
    &kSOJournalHeadLayout,
    &kSOPostedHeadPrescriptionLayout,
    &kSOPostedLinePrescriptionLayout,
    &kSODepositsLayout,
    &kSOClaimLayout,
    &kSOSalesPersonWarehouseLayout,
    &kSOJournalLineLayout,
    &kSOBatchLayout,
    &kSOPostedJournalHeadLayout,
    &kSOPostedJournalLineLayout,
    &kSOBudgetHeadLayout,
    &kSOBudgetLineLayout,
    &kSOCompanyCustCodeLayout,
    &kSOVehicleLayout,
    &kSOVehicleInspectionCodeLayout,
    &kSOVehicleInspectionHeadLayout,
    &kSOVehicleInspectionLineLayout,
};

// Fills the lower modules' ports for the sales.
void InstallSalesServices() {
  InstallSalesPortsForBase();
  InstallSalesPortsForStock();
  InstallSalesPortsForReceivables();
  InstallSalesPortsForPrices();
}

}  // namespace

extern const TzvTableModule kSOModule{"SO", kLayouts, InstallSalesServices};

}  // namespace zv

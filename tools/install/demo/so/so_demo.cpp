// The sales' demo steps, in the order they run: a step comes after the steps whose records it
// builds on; After names the steps of other modules it must follow. A new step of the module is
// one line here.
#include "tools/install/demo/so/invoice_claims.h"
#include "tools/install/demo/so/register_payments.h"
#include "tools/install/demo/so/registers.h"
#include "tools/install/demo/so/sales_budgets.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo/so/sales_lines.h"
#include "tools/install/demo/so/sales_posting.h"
#include "tools/install/demo/so/salesperson_warehouses.h"
#include "tools/install/demo/so/scans_back_orders_and_journals.h"
#include "tools/install/demo/so/vehicles.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"sales order lines", nullptr, FillSalesLinesCompany, {"supporters and bookings"}},
    {"sales invoices, quotes, misc values and margin rules", nullptr, FillSalesDocumentsCompany, {"collection letters, statements and person columns"}},
    {"cash registers and their workstations", nullptr, FillRegistersCompany, {"project plans, stock lines and ledger bookings"}},
    {"register payment modes, payments, card authorisations and payment plans", nullptr, FillRegisterPaymentsCompany, {"pension funds, unions, collectors and payment-code accounts"}},
    {"credit limits, posted and project invoices and the received order", nullptr, FillSalesPostingCompany, {"received e-documents", "projects"}},
    {"salesperson warehouses", nullptr, FillSalesPersonWarehousesCompany, {"warehouses, stock and bins"}},
    {"sales budgets", nullptr, FillSalesBudgetsCompany},
    {"instalment claims of the posted invoice", nullptr, FillInvoiceClaimsCompany},
    {"vehicles and their inspections", nullptr, FillVehiclesCompany},
    {"weight and pack bar codes, fee and production lines, back orders, deposits and sales journals", nullptr,
     FillScansBackOrdersAndJournalsCompany, {"bills of materials", "cost by method and extra fees"}},
};

}  // namespace

extern const TzvDemoModule kSoDemo{"so", kSteps};

}  // namespace zv

// The purchasing's demo steps, in the order they run: a step comes after the steps whose records it
// builds on; After names the steps of other modules it must follow. A new step of the module is
// one line here.
#include "tools/install/demo/po/customs_declarations.h"
#include "tools/install/demo/po/goods_receipts.h"
#include "tools/install/demo/po/purchase_orders.h"
#include "tools/install/demo/po/receipt_prices.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"purchase orders and customs codes", nullptr, FillPurchaseOrdersCompany, {"register payment modes, payments, card authorisations and payment plans"}},
    {"goods receipts and their costs", nullptr, FillGoodsReceiptsCompany, {"vendors and vendor invoices"}},
    {"customs declarations, replies and proposals", FillCustomsTariffInstallation, FillCustomsDeclarationsCompany},
    {"receipt prices and received invoices", nullptr, FillReceiptPricesCompany, {"price calculations, price rules and mix and match"}},
};

}  // namespace

extern const TzvDemoModule kPoDemo{"po", kSteps};

}  // namespace zv

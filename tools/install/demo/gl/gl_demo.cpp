// The ledger's demo steps, in the order they run: a step comes after the steps whose records it
// builds on; After names the steps of other modules it must follow. A new step of the module is
// one line here.
#include "tools/install/demo/gl/budgets_bank_and_fixed_assets.h"
#include "tools/install/demo/gl/chart_of_accounts.h"
#include "tools/install/demo/gl/claims_and_giro.h"
#include "tools/install/demo/gl/ledger_transactions.h"
#include "tools/install/demo/gl/property_fees.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"currencies, chart of accounts and voucher series", nullptr, FillLedgerCompany, {"supporters and bookings"}},
    {"periods, journal texts and ledger transactions", nullptr, FillLedgerTransactionsCompany, {"supporters and bookings"}},
    {"budgets, bank lines, bookings and fixed assets", nullptr, FillBudgetsBankAndAssetsCompany, {"ledger journals on a vendor"}},
    {"claim set-up, giro and item receivers", nullptr, FillClaimsAndGiroCompany, {"production journals and plans"}},
    {"property fees", nullptr, FillPropertyFeesCompany, {"received e-documents"}},
};

}  // namespace

extern const TzvDemoModule kGlDemo{"gl", kSteps};

}  // namespace zv

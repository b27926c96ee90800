// The GL module's registration: general ledger. Each layout names its table class, which the class
// registration puts into the table registry; the installation maker creates each layout's file. A
// new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/gl/gl_account.h"
#include "tables/gl/gl_aux_tables.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_budget.h"
#include "tables/gl/gl_bank_account.h"
#include "tables/gl/gl_trans.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kGLTransLayout,
    &kGLAccBalanceLayout,
    &kGLDimAccountLayout,
    &kGLBankAccountLayout,
    &kGLAccountLayout,
    &kGLBudgetLayout,
    &kGLAccountMappingLayout,
    &kGLBankStatementBalanceLayout,
    &kGLBankTransactionKeyLayout,
    &kGLBankTransactionKeySetupLayout,
};

}  // namespace

extern const TzvTableModule kGLModule{"GL", kLayouts};

}  // namespace zv

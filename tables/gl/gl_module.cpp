// The GL module's registration: general ledger. Each layout names its table class, which the class
// registration puts into the table registry; the installation maker creates each layout's file. A
// new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/gl/gl_account.h"
#include "tables/gl/gl_aux_tables.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_bank_account.h"
#include "tables/gl/gl_bank_trans.h"
#include "tables/gl/gl_budget.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_fixed_asset_journals.h"
#include "tables/gl/gl_fixed_assets.h"
#include "tables/gl/gl_journal_aux.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_journal_line_ex.h"
#include "tables/gl/gl_municipal_tables.h"
#include "tables/gl/gl_ports_for_base.h"
#include "tables/gl/gl_ports_for_ge.h"
#include "tables/gl/gl_property_fee_tables.h"
#include "tables/gl/gl_trans.h"
#include "tables/gl/gl_voucher_tables.h"

namespace zv {

namespace {

// Holds pointers to the layouts, not copies, so each layout object has to outlive the module that
// refers to this array. The entries are plain addresses of objects with static storage, which
// means the array can be filled without waiting for the layouts' own initialisation in other
// source files. The list has no terminating null and no separate count to keep in step when a line
// is added. The kFA layouts belong to this same module, next to the kGL and kGl ones.
const TzvTableLayout* const kLayouts[] = {
    &kGLTransLayout,
    &kGLAccBalanceLayout,
    &kGLDimAccountLayout,
    &kGLBankAccountLayout,
    &kGlExportTransLayout,
    &kGLPreJournalLineLayout,
    &kGLElectronicVATResultsLayout,
    &kGLJournalTextLayout,
    &kGLItemSalesTaxGroupHeadLayout,
    &kGLJournalHeadLayout,
    &kGLPostedJournalHeadLayout,
    &kGLJournalLineLayout,
    &kGLPostedJournalLineLayout,
    &kGLJournalLineExLayout,
    &kGLPostedJournalLineExLayout,
    &kGlBankTransLayout,
    &kGLBankSettlementLineLayout,
    &kGLAccountLayout,
    &kGLBudgetLayout,
    &kGLAccountMappingLayout,
    &kGLBankStatementBalanceLayout,
    &kGLBankTransactionKeyLayout,
    &kGLBankTransactionKeySetupLayout,
    &kGLStofnunLayout,
    &kGLMalaflLayout,
    &kGLInputSchemeSHeadsLayout,
    &kGLInputSchemeSLinesLayout,
    &kGLFastALLayout,
    &kGLFastGDLayout,
    &kGLFastEGLayout,
    &kGLFastSkLayout,
    &kGLVoucherSeriesLayout,
    &kGlRsk2045Layout,
    &kGLBankTransMappingLayout,
    &kFAAssetsLayout,
    &kFAGroupsLayout,
    &kFALedgerCodesLayout,
    &kGLFATransactionsLayout,
    &kGLFAJournalHeadLayout,
    &kGLFAJournalLineLayout,
    &kFAFyrnHeadsLayout,
    &kFAFyrnLinesLayout,
};

// Passed to the module by address and not called here. It returns nothing, so a caller gets no
// status from it, and an exception in one step would skip the steps after it. The database
// services go in before the two sets of ports.
void InstallLedger() {
  InstallLedgerDatabaseServices();
  InstallLedgerPortsForBase();
  InstallLedgerPortsForGeneral();
}

}  // namespace

// A const object at namespace scope is private to its source file by default; extern gives this
// one external linkage, so other files can link to it while the array and InstallLedger stay
// local.
extern const TzvTableModule kGLModule{"GL", kLayouts, InstallLedger};

}  // namespace zv

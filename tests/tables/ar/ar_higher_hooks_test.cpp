// The receivables and the payables reach the modules above them through slots those modules fill
// at start-up: once the data layer has started, none may still say "not built yet".
#include "tables/ar/ar_higher_hooks.h"

#include <gtest/gtest.h>

#include "tables/ap/ap_higher_hooks.h"
#include "tables/ar/quality_check_rows.h"
#include "tables/modules.h"

namespace zv {
namespace {

TEST(HigherModulePorts, EveryPortOfTheReceivablesAndPayablesIsFilledAtStartUp) {
  InstallDataLayerModules();
  struct Port {
    const char* Name;
    bool Filled;
  };
  const Port ports[] = {
      {"gQualityCheckRows", gQualityCheckRows.Filled()},
      {"gLedgerBankAccount", gLedgerBankAccount.Filled()},
      {"gCategoryInstitutionSSNumber", gCategoryInstitutionSSNumber.Filled()},
      {"gLedgerAccountCurrency", gLedgerAccountCurrency.Filled()},
      {"gLedgerJournalLinesOfDay", gLedgerJournalLinesOfDay.Filled()},
      {"gSetClaimNumberOfSalesInvoice", gSetClaimNumberOfSalesInvoice.Filled()},
      {"gClaimNumberOfSalesInvoice", gClaimNumberOfSalesInvoice.Filled()},
      {"gSalesPaymentPlans", gSalesPaymentPlans.Filled()},
      {"gMemberFeeFundOfClaim", gMemberFeeFundOfClaim.Filled()},
      {"gMemberFeeCampaignOfClaim", gMemberFeeCampaignOfClaim.Filled()},
      {"gCurrentCareerWorkplaces", gCurrentCareerWorkplaces.Filled()},
      {"gMemberRecords", gMemberRecords.Filled()},
      {"gPayerShareRule", gPayerShareRule.Filled()},
      {"gStockItemGroups", gStockItemGroups.Filled()},
      {"gDeleteBinListsOfReceiver", gDeleteBinListsOfReceiver.Filled()},
      {"gMakeVendorOfProspect", gMakeVendorOfProspect.Filled()},
      {"gProjectJobTerms", gProjectJobTerms.Filled()},
  };
  for (const Port& p : ports) EXPECT_TRUE(p.Filled) << p.Name;
}

}  // namespace
}  // namespace zv

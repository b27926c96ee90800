// The receivables and the payables reach the modules above them through slots those modules fill
// at start-up: once the data layer has started, none may still say "not built yet".
#include "tables/ar/ar_ports.h"

#include <gtest/gtest.h>

#include "tables/ap/ap_ports.h"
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
      {"gQualityCheckRows", gQualityCheckRows.Holds()},
      {"gLedgerBankAccount", gLedgerBankAccount.Holds()},
      {"gCategoryInstitutionSSNumber", gCategoryInstitutionSSNumber.Holds()},
      {"gLedgerAccountCurrency", gLedgerAccountCurrency.Holds()},
      {"gLedgerJournalLinesOfDay", gLedgerJournalLinesOfDay.Holds()},
      {"gSetClaimNumberOfSalesInvoice", gSetClaimNumberOfSalesInvoice.Holds()},
      {"gClaimNumberOfSalesInvoice", gClaimNumberOfSalesInvoice.Holds()},
      {"gSalesPaymentPlans", gSalesPaymentPlans.Holds()},
      {"gMemberFeeFundOfClaim", gMemberFeeFundOfClaim.Holds()},
      {"gMemberFeeCampaignOfClaim", gMemberFeeCampaignOfClaim.Holds()},
      {"gCurrentCareerWorkplaces", gCurrentCareerWorkplaces.Holds()},
      {"gMemberRecords", gMemberRecords.Holds()},
      {"gPayerShareRule", gPayerShareRule.Holds()},
      {"gStockItemGroups", gStockItemGroups.Holds()},
      {"gDeleteBinListsOfReceiver", gDeleteBinListsOfReceiver.Holds()},
      {"gMakeVendorOfProspect", gMakeVendorOfProspect.Holds()},
      {"gProjectJobTerms", gProjectJobTerms.Holds()},
  };
  for (const Port& p : ports) EXPECT_TRUE(p.Filled) << p.Name;
}

}  // namespace
}  // namespace zv

// The donation module's registration: the supporters with their declarations, mandates, cards and
// pledges, the small registers (groups, gift and event types, appeals and their funds, value
// bands), the donor journals and the tax-rebate claims. A new table of the module: its own files
// and one line here.
#include "tables/table_module.h"

#include "tables/do/do_journals.h"
#include "tables/do/do_registers.h"
#include "tables/do/do_supporters.h"
#include "tables/do/do_ports_for_ge.h"
#include "tables/do/do_ports_for_gl.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kDoSupporterLayout,
    &kDoGADSLayout,
    &kDoSOMandateLayout,
    &kDoCreditCardLayout,
    &kDoPledgeLayout,
    &kDoGroupLayout,
    &kDoEventTypeLayout,
    &kDoGiftTypeLayout,
    &kDoAppealLayout,
    &kDoAppealFundLinkLayout,
    &kDoRFVBandRulesLayout,
    &kDoDonorJournalHeadLayout,
    &kDoDonorJournalLineLayout,
    &kDoPostedDonorJournalHeadLayout,
    &kDoPostedDonorJournalLineLayout,
    &kDoTaxRebateHeadLayout,
    &kDoTaxRebateLineLayout,
};

void InstallDonationHooks() {
  InstallDonationPortsForGeneral();
  InstallDonationPortsForLedger();
}

}  // namespace

extern const TzvTableModule kDOModule{"DO", kLayouts, InstallDonationHooks};

}  // namespace zv

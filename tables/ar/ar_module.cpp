// The AR module's registration: receivables: customers and their ledger, carriers, CRM prospects. Each layout names its
// table class, which the class registration puts into the table registry; the installation maker
// creates each layout's file. A new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_deliverer.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tables/ar/cr_campaign.h"
#include "tables/ar/cr_prospect.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kARCustomerLayout,
    &kARTransLayout,
    &kARSettledLayout,
    &kARDelivererLayout,
    &kCRProspectLayout,
    &kCRCampaignLayout,
};

}  // namespace

extern const TzvTableModule kARModule{"AR", kLayouts};

}  // namespace zv

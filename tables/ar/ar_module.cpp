// The AR module's registration: receivables: customers and their ledger, their contacts,
// workplaces and item receivers, payment terms and the other reference lists, CRM prospects, contacts,
// campaigns, attributes and samples. Each layout names its
// table class, which the class registration puts into the table registry; the installation maker
// creates each layout's file. A new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/ar/ar_balance.h"
#include "tables/ar/ar_claim_lists.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_customer_registers.h"
#include "tables/ar/ar_interest.h"
#include "tables/ar/ar_deliverer.h"
#include "tables/ar/ar_giro_factoring.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_operations.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_reference.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_terms.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/ar_trans.h"
#include "tables/ar/ar_vehicles.h"
#include "tables/ar/cr_attributes.h"
#include "tables/ar/cr_campaign.h"
#include "tables/ar/ar_collections.h"
#include "tables/ar/ar_statements.h"
#include "tables/ar/cr_contact.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ar/cr_samples.h"
#include "tables/ge/crm_person.h"
#include "tables/ar/ar_ports_for_base.h"
#include "tables/ar/ar_ports_for_system.h"
#include "tables/ar/ar_ports_for_ge.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kARCustomerLayout,
    &kARTransLayout,
    &kARSettledLayout,
    &kARStatementHeadLayout,
    &kARCollectionLayout,
    &kARPostedCollectionLayout,
    &kARCollectionLineLayout,
    &kARPostedCollectionLineLayout,
    &kARStatementLineLayout,
    &kARStatementHeadExtraLayout,
    &kARCustomerBalanceLayout,
    &kARInterestHeadLayout,
    &kARInterestLineLayout,
    &kARPostedInterestHeadLayout,
    &kARPostedInterestLineLayout,
    &kARDelivererLayout,
    &kARPaymentTermsLayout,
    &kARPaymentModesLayout,
    &kARInterestTermLayout,
    &kARTermsOfCollectionLayout,
    &kARGroupLayout,
    &kARPayerGroupLayout,
    &kARDeliveryTermsLayout,
    &kARDeliveryModesLayout,
    &kARINItemCodesLayout,
    &kARCustomNumberLinkLayout,
    &kARInterestTermDateLayout,
    &kARDoctorsLayout,
    &kARExtraJournalLineLayout,
    &kARUsersLayout,
    &kArCustomersPaymentModesLayout,
    &kArDownPaymentsLayout,
    &kARLedgerCodesLayout,
    &kARContactLayout,
    &kARWorkPlaceLayout,
    &kARWorkPlaceDivisionLayout,
    &kARWorkPlaceGroupLayout,
    &kARCustIPLayout,
    &kARVehicleLayout,
    &kARItemReceiverLayout,
    &kARBankServiceIDLayout,
    &kARClaimBatchLayout,
    &kARGiroHeadLayout,
    &kARGiroLineLayout,
    &kARMidtFactoringHeadLayout,
    &kARMidtFactoringLineLayout,
    &kARPostedMidtFactoringHeadLayout,
    &kARPostedMidtFactoringLineLayout,
    &kARMidtFactoringPayedClaimsLayout,
    &kARBSFinanceChargeLayout,
    &kCRAttributeLinkLayout,
    &kCRProspectLayout,
    &kARBankServiceHeadLayout,
    &kARBankServiceLineLayout,
    &kARPostedBankServiceHeadLayout,
    &kARPostedBankServiceLineLayout,
    &kARBankServicePayedClaimsLayout,
    &kCRCampaignLayout,
    &kCRCampaignTypeLayout,
    &kCRGroupLayout,
    &kCROldSalesHistoryLayout,
    &kCRContactLayout,
    &kCRAttributeHeadLayout,
    &kCRAttributeLineLayout,
    &kCRSampleHeadLayout,
    &kCRSampleLineLayout,
};

// Person columns that may create customers (CreateIfNotExist) make them from the national
// register through the customer file's own creation.
void InstallCustomerHooks() {
  SetCRMPersonCreateCustomerFromNation([](TzvDefaultDatabase& db, const std::string& number, int32_t recType) {
    CreateFromNationCustomer(db, number, recType);
  });
  InstallReceivablesPortsForBase();
  InstallReceivablesPortsForSystem();
  InstallReceivablesPortsForGeneral();
}

}  // namespace

extern const TzvTableModule kARModule{"AR", kLayouts, InstallCustomerHooks};

}  // namespace zv

// The AP module's registration: payables: vendors and their ledger, the purchase-invoice journal,
// the reference tables around the vendor, the payment journal and payment requests. Each layout
// names its table class, which the class registration puts into the table registry; the
// installation maker creates each layout's file. A new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/ap/ap_balance.h"
#include "tables/ap/ap_contacts.h"
#include "tables/ap/ap_interest_notes.h"
#include "tables/ap/ap_interest_terms.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ap/ap_ledger_codes.h"
#include "tables/ap/ap_payment_head.h"
#include "tables/ap/ap_payment_line.h"
#include "tables/ap/ap_requests.h"
#include "tables/ap/ap_settled.h"
#include "tables/ap/ap_tax_reports.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ap/ap_vendor_items.h"
#include "tables/ap/ap_ports_for_ar.h"
#include "tables/ap/ap_ports_for_base.h"
#include "tables/ap/ap_ports_for_ge.h"
#include "tables/ap/ap_ports_for_gl.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kAPVendorLayout,
    &kAPGroupLayout,
    &kAPLedgerCodesLayout,
    &kAPTransLayout,
    &kAPSettledLayout,
    &kAPVendorBalanceLayout,
    &kAPContactLayout,
    &kAPInvoiceHeadLayout,
    &kAPInvoiceLineLayout,
    &kAPInvoicePostedHeadLayout,
    &kAPInvoicePostedLineLayout,
    &kAPInvoicePaymentHeadLayout,
    &kAPInvoicePaymentLineLayout,
    &kAPPostedInvoicePaymentHeadLayout,
    &kAPPostedInvoicePaymentLineLayout,
    &kAPRequestHeadLayout,
    &kAPRequestLineLayout,
    &kAPRSK201Layout,
    &kAPVendorInLayout,
    &kAPInterestTermLayout,
    &kAPInterestTermDateLayout,
    &kAPInterestHeadLayout,
    &kAPInterestLineLayout,
    &kAPPostedInterestHeadLayout,
    &kAPPostedInterestLineLayout,
    &kAPRS2065Layout,
    &kAPPublisherLayout,
    &kAPInvoiceLineMappingLayout,
    &kAPInvoiceLineBreakdownLayout,
};

void InstallPayablesPorts() {
  InstallPayablesPortsForBase();
  InstallPayablesPortsForGeneral();
  InstallPayablesPortsForLedger();
  InstallPayablesPortsForReceivables();
}

}  // namespace

extern const TzvTableModule kAPModule{"AP", kLayouts, InstallPayablesPorts};

}  // namespace zv

// The PO module's registration: purchasing, so far the purchase orders (heads and lines, open and
// posted), the goods receipts (heads, lines and cost lines, open and posted), the cost types, the company's customs codes, the customs declarations (import and export) and
// the customs replies, and the purchase proposals. Each layout names its table class, which the class
// registration puts into the table registry; the installation maker creates each layout's file. A
// new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/po/po_cost_types.h"
#include "tables/po/po_customs_codes.h"
#include "tables/po/po_customs_records.h"
#include "tables/po/po_customs_replies.h"
#include "tables/po/po_head.h"
#include "tables/po/po_journal_costs.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_line.h"
#include "tables/po/po_ports_for_base.h"
#include "tables/po/po_ports_for_in.h"
#include "tables/po/po_proposals.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kPOHeadLayout,
    &kPOPHeadLayout,
    &kPOLineLayout,
    &kPOPLineLayout,
    &kPOJLineLayout,
    &kPPostedOJLineLayout,
    &kPOJHeadLayout,
    &kPPostedOJHeadLayout,
    &kPOJLineApInvoiceLayout,
    &kPOJPostedLineApInvoiceLayout,
    &kPOjTypesLayout,
    &kPOCompanyCustCodeLayout,
    &kPOCustomCodeMappingLayout,
    &kCustomHeadLayout,
    &kCustomLineLayout,
    &kCustomHeadMiscLayout,
    &kCustomLineMiscLayout,
    &kCustomLineConnectionLayout,
    &kExportHeadLayout,
    &kExportLineLayout,
    &kExportHeadMiscLayout,
    &kExportLineMiscLayout,
    &kExportLineConnectionLayout,
    &kCustarHeadLayout,
    &kCustarLineLayout,
    &kCuserrHeadLayout,
    &kCuserrLineLayout,
    &kCusgerLayout,
    &kCusdorLayout,
    &kPoPropositionHeadLayout,
    &kPoPropositionLineLayout,
};

// Fills the lower modules' ports for the purchases.
void InstallPurchasePorts() {
  InstallPurchasePortsForBase();
  InstallPurchasePortsForStock();
}

}  // namespace

extern const TzvTableModule kPOModule{"PO", kLayouts, InstallPurchasePorts};

}  // namespace zv

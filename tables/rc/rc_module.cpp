// The deposit module's registration: the reverse-vending machines and deposit receipts with
// their users and web records, the barcode register with its code tables, and the deposit
// management reports with their parties, web users, periods and sums. A new table of the module:
// its own files and one line here.
#include "tables/table_module.h"

#include "tables/rc/rc_barcodes.h"
#include "tables/rc/rc_receipts.h"
#include "tables/rc/rc_reports.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kRecMMachineLayout,
    &kRecMSortCodesLayout,
    &kRecMBatchHeadLayout,
    &kRecMBatchLineLayout,
    &kRecMINItemLinkLayout,
    &kRecMAPVendorLinkLayout,
    &kRecMUserLinkLayout,
    &kGeReceiveHeadLayout,
    &kGeReceiveLineLayout,
    &kGEReceiveUsersLayout,
    &kGEReceiveUserGroupsLayout,
    &kGEReceiveUserLinkToMachineLayout,
    &kGEReceiveCreditCardsLayout,
    &kGEReceiveBatchLinkLayout,
    &kGEReceiveUserLinkWebserviceLayout,
    &kGeWebAuthenticateLayout,
    &kGeWebTrafficLayout,
    &kGeWebQryLayout,
    &kGeReBarcodeMaterialLayout,
    &kGeReBarcodeHLZSortLayout,
    &kGeReBarcodeManagementLayout,
    &kGeReBarcodeDepositLayout,
    &kGeReBarcodesLayout,
    &kGeReBarcodeColourLayout,
    &kGeReBarcodeLinkDepositLayout,
    &kGeReBarcodeVolumeLayout,
    &kGeReBarcodeIngredientLayout,
    &kGeReBarcodeLinkManageLayout,
    &kGeReDMCustomersLayout,
    &kGeReDMWEBUsersLayout,
    &kGeReDMHeadLayout,
    &kGeReDMLineLayout,
    &kGeReDMPeriodLayout,
    &kGeReDMSumLayout,
};

}  // namespace

extern const TzvTableModule kRCModule{"RC", kLayouts, RegisterReceiptArchiveClasses};

}  // namespace zv

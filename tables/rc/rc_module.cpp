// The deposit module's registration: the barcode register with its code tables, and the deposit
// management reports with their parties, web users, periods and sums. A new table of the module:
// its own files and one line here.
#include "tables/table_module.h"

#include "tables/rc/rc_barcodes.h"
#include "tables/rc/rc_reports.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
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

extern const TzvTableModule kRCModule{"RC", kLayouts, nullptr};

}  // namespace zv

// The list of the modules' view-id rows: the one place a module's lookup rows are named. A new
// module's rows: a list beside its lookups and one line here.
#include "lookups/view_id_registry.h"

namespace zv {

extern const TzvViewIdLookupList kSystemViewIdLookups, kPublicViewIdLookups;
extern const TzvViewIdLookupList kGeneralViewIdLookups, kLedgerViewIdLookups;
extern const TzvViewIdLookupList kItemViewIdLookups, kProjectViewIdLookups, kDonationViewIdLookups,
    kCrmViewIdLookups, kEventViewIdLookups, kStockViewIdLookups, kPayrollViewIdLookups,
    kMemberViewIdLookups;
extern const TzvViewIdLookupList kPurchaseViewIdLookups, kSalesViewIdLookups, kReceivableViewIdLookups, kPayablesViewIdLookups;

namespace {

const TzvViewIdLookupList* const kLists[] = {
    &kSystemViewIdLookups,
    &kPublicViewIdLookups,
    &kGeneralViewIdLookups,
    &kLedgerViewIdLookups,
    &kReceivableViewIdLookups,
    &kPayablesViewIdLookups,
    &kItemViewIdLookups,
    &kProjectViewIdLookups,
    &kDonationViewIdLookups,
    &kCrmViewIdLookups,
    &kEventViewIdLookups,
    &kStockViewIdLookups,
    &kPayrollViewIdLookups,
    &kMemberViewIdLookups,
    &kPurchaseViewIdLookups,
    &kSalesViewIdLookups,
};

}  // namespace

std::span<const TzvViewIdLookupList* const> ViewIdLookupLists() { return kLists; }

}  // namespace zv

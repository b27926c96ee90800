// The AP module's registration: payables: vendors and their ledger. Each layout names its table
// class, which the class registration puts into the table registry; the installation maker creates
// each layout's file. A new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/ap/ap_settled.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kAPVendorLayout,
    &kAPTransLayout,
    &kAPSettledLayout,
};

}  // namespace

extern const TzvTableModule kAPModule{"AP", kLayouts};

}  // namespace zv

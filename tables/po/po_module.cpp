// The PO module's registration: purchasing, so far the purchase-order lines (open and posted), the
// goods-receipt lines and the cost types. Each layout names its table class, which the class
// registration puts into the table registry; the installation maker creates each layout's file. A
// new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/po/po_cost_types.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_line.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kPOLineLayout,
    &kPOPLineLayout,
    &kPOJLineLayout,
    &kPOjTypesLayout,
};

}  // namespace

extern const TzvTableModule kPOModule{"PO", kLayouts};

}  // namespace zv

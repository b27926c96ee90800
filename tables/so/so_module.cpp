// The SO module's registration: sales documents: open heads and lines and their copies. Each layout
// names its table class, which the class registration puts into the table registry; the
// installation maker creates each layout's file. A new table of the module: its own files and one
// line here.
#include "tables/table_module.h"

#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_min_margin.h"
#include "tables/so/so_misc.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/so/so_payment_plan.h"
#include "tables/so/so_totals.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kSOHeadLayout,
    &kSOLineLayout,
    &kSOPostedHeadLayout,
    &kSOPostedLineLayout,
    &kSOPostedHeadBQLayout,
    &kSOPostedLineBQLayout,
    &kSOHeadDBLayout,
    &kSOLineDBLayout,
    &kSOMiscLayout,
    &kSOPaymentPlanHeadLayout,
    &kSOMinMarginRatioLayout,
    &kSORUPaymentModeLayout,
    &kSOPaymentAuthorisationsLayout,
    &kSOTotalsLayout,
};

}  // namespace

extern const TzvTableModule kSOModule{"SO", kLayouts};

}  // namespace zv

// The membership module's registration: its company tables. A new table of the module: its own
// files and one line here.
#include "tables/table_module.h"

#include "tables/or/me_payment_heads.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kMEPostedPaymentHeadLayout,
};

}  // namespace

extern const TzvTableModule kORModule{"OR", kLayouts};

}  // namespace zv

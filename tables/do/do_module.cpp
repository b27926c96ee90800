// The donation module's registration: for now the least of the supporters. A new table of the
// module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/do/do_supporters.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kDoSupporterLayout,
};

}  // namespace

extern const TzvTableModule kDOModule{"DO", kLayouts};

}  // namespace zv

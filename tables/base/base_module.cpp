// The Base module's registration: tables the module bases declare themselves: the phone-call log.
// Each layout names its table class, which the class registration puts into the table registry; the
// installation maker creates each layout's file. A new table of the module: its own files and one
// line here.
#include "tables/base/lock_until_commit.h"
#include "tables/table_module.h"

#include "tables/base/small_bases.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kTTPhoneLogLayout,
};

}  // namespace

extern const TzvTableModule kBaseModule{"BASE", kLayouts, InstallRecordHolds};

}  // namespace zv

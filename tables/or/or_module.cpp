// The membership and remittance module's registration: for now the least of the group links and
// the remittance journals, and the hook that keeps a booking centre's journals in its folder. A
// new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/or/member_services.h"
#include "tables/or/or_tables.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kORGroupLinkLayout,
    &kORJournalHeadLayout,
    &kORJournalLineLayout,
};

}  // namespace

extern const TzvTableModule kORModule{"OR", kLayouts, InstallMemberDatabaseServices};

}  // namespace zv

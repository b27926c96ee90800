// The IJ module's registration: the inventory journals (open and posted heads and lines). They sit
// above the item, stock and pricing modules, whose cost and price rules a typed line follows. A
// new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/ij/ij_ports_for_in.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kInJournalHeadLayout,
    &kInPostedJournalHeadLayout,
    &kInJournalLineLayout,
    &kInPostedJournalLineLayout,
};

}  // namespace

extern const TzvTableModule kIJModule{"IJ", kLayouts, InstallStockJournalPortsForStock};

}  // namespace zv

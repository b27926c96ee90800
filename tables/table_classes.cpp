/*
 * Gives the engine's table registry the class objects of the data layer, so that code holding only
 * a file name or table id can have the right table made. The includes bring in the class objects,
 * the lists inside the function name them, and each address goes to RegisterzvTableClass in list
 * order. The only state kept here is a once flag, which lets the lists run through a single time
 * per process. Tables looked up through the registry need this call to have finished first.
 */
#include "tables/table_classes.h"

#include <mutex>

#include "engine/table_registry.h"
#include "tables/ge/company_record.h"
#include "tables/base/small_bases.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/change_log.h"
#include "tables/ge/history_tables.h"
#include "tables/gl/gl_trans.h"
#include "tables/in/serial_tables.h"
#include "tables/ge/memo_documents.h"
#include "tables/ge/memo_tables.h"
// Projects.
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/system/custom_code_categories.h"
#include "tables/system/memo_documents.h"
#include "tables/system/company.h"
#include "tables/system/control_values.h"
#include "tables/system/users.h"
// Items and stock.
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
// Receivables and payables.
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_trans.h"
// Person links.
#include "tables/ge/person_link.h"
// Sales.
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"

namespace zv {

void RegisterDataLayerTableClasses() {
  static std::once_flag once;
  // A thread that arrives while another is registering waits here until the lists are done, so no
  // caller returns with the registry half filled. If a registration throws, the flag stays unset
  // and the exception goes to the caller; the next call then starts again from the first list.
  std::call_once(once, [] {
    // A new table class needs its header above and its address in one of these lists; an include
    // alone registers nothing. The split into lists is by subject only, as every loop does the
    // same. The elements of one braced list must all have the same type, or the loop does not
    // compile.
    for (TzvTableClass cls : {&k_TTableCompanyClass, &k_TTableControlValuesClass,
                              &k_TTableGeControlNumbersClass, &k_TTableGeControlStringsClass,
                              &k_TTableGeNumbersClass, &k_TTableGeUsersControlValuesClass,
                              &k_TTableGeCompClass, &k_TTableUsersClass, &k_TTableLoggedInClass,
                              &k_TTableCompanyGroupHeadClass, &k_TTableCompanyGroupLineClass,
                              &k_TTableCompanyGroupLinkClass, &k_TTableCompanyGroupCodeClass,
                              &k_TTableMembershipCompanyClass,
                              &k_TTableGEMemoClass,
                              &k_TTableGeFileLinkClass, &k_TTableGeFilePathClass,
                              &k_TTableGeFileDataClass, &k_TTableGeImageLinkClass,
                              &k_TTableGeControlDocClass, &k_TTableGeMemoHeadClass,
                              &k_TTableGeMemoLineClass, &k_TTableMemoHeadClass,
                              &k_TTableMemoLineClass, &k_TTableGeActivityLinkClass,
                              &k_TTableInSerialNumberClass, &k_TTableInSerialTransActionClass,
                              &k_TTableGlTGransClass, &k_TTableGeChangeHeadClass,
                              &k_TTableGeChangeLineClass,
                              &k_TTableGeTableFieldHistoryClass, &k_TTableGeHistoryClass,
                              // Person links.
                              &k_TTableGePersonLinkClass})
      RegisterzvTableClass(cls);
    // Projects.
    for (TzvTableClass cls : {&k_TTablePJJobClass, &k_TTablePjJournalHeadClass,
                              &k_TTablePjPostedJournalHeadClass, &k_TTablePjJournalLineClass,
                              &k_TTablePjPostedJournalLineClass})
      RegisterzvTableClass(cls);
    // Items and stock.
    for (TzvTableClass cls : {&k_TTableINItemsClass, &k_TTableINTransClass}) RegisterzvTableClass(cls);
    // Receivables and payables.
    for (TzvTableClass cls : {&k_TTableARCustomerClass, &k_TTableARTransClass,
                              &k_TTableAPVendorClass, &k_TTableAPTransClass})
      RegisterzvTableClass(cls);
    // Sales.
    for (TzvTableClass cls : {&k_TTableSoHeadClass, &k_TTableSoLineClass, &k_TTableSoPostedHeadClass,
                              &k_TTableSoPostedLineClass, &k_TTableSoPostedHeadBQClass,
                              &k_TTableSOPostedLineBQClass, &k_TTableSoHeadDBClass, &k_TTableSOLineDBClass})
      RegisterzvTableClass(cls);
  });
}

}  // namespace zv

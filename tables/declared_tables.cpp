#include "tables/declared_tables.h"

#include "engine/dictionary_tables.h"
#include "tables/base/memo_document.h"
#include "tables/base/small_bases.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/company_record.h"
#include "tables/ge/control_layouts.h"
#include "tables/ge/change_log.h"
#include "tables/ge/history_tables.h"
#include "tables/gl/gl_trans.h"
#include "tables/in/item_layouts.h"
#include "tables/in/serial_layouts.h"
#include "tables/in/variation_layouts.h"
// Stock on hand per warehouse and variation.
#include "tables/in/warehouse_stock_layouts.h"
#include "tables/ge/memo_layouts.h"
// Projects.
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/system/company_layouts.h"
#include "tables/system/control_values_layouts.h"
#include "tables/system/custom_code_categories.h"
#include "tables/system/users.h"
// Items and stock.
#include "tables/in/in_trans.h"
// Receivables and payables.
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_trans.h"
// Person links.
#include "tables/ge/person_link.h"
// Sales.
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"

namespace zv {

namespace {

const TzvDeclaredTable kDeclaredTables[] = {
    // Installation tables (SYSTEM).
    {&kTableDefLayout, TzvDataFolder::System},
    {&kFieldDefLayout, TzvDataFolder::System},
    {&kFieldSetLayout, TzvDataFolder::System},
    {&kCompanyLayout, TzvDataFolder::System},
    {&kCompanyGroupHeadLayout, TzvDataFolder::System},
    {&kCompanyGroupLineLayout, TzvDataFolder::System},
    {&kCompanyGroupLinkLayout, TzvDataFolder::System},
    {&kCompanyGroupCodeLayout, TzvDataFolder::System},
    {&kMembershipCompanyLayout, TzvDataFolder::System},
    {&kControlValuesLayout, TzvDataFolder::System},
    {&kUsersLayout, TzvDataFolder::System},
    {&kLoggedInLayout, TzvDataFolder::System},
    // General company tables.
    {&kGeCompanyLayout, TzvDataFolder::Company},
    {&kGeControlNumbersLayout, TzvDataFolder::Company},
    {&kGeControlStringsLayout, TzvDataFolder::Company},
    {&kGeNumbersLayout, TzvDataFolder::Company},
    {&kGeUsersControlValuesLayout, TzvDataFolder::Company},
    // Items and stock: the tables the document bases write.
    {&kInItemsLayout, TzvDataFolder::Company},
    {&kInSerialNumberLayout, TzvDataFolder::Company},
    {&kInSerialTransactionLayout, TzvDataFolder::Company},
    {&kINVariationTransLayout, TzvDataFolder::Company},
    // Stock on hand per warehouse and variation.
    {&kInItemWarehouseLayout, TzvDataFolder::Company},
    {&kINVariationItemWareHouseLayout, TzvDataFolder::Company},
    // Texts, files and pictures attached to records.
    {&kGeMemoLayout, TzvDataFolder::Company},
    {&kGeFileLinkLayout, TzvDataFolder::Company},
    {&kGeFilePathLayout, TzvDataFolder::Company},
    {&kGeFileDataLayout, TzvDataFolder::Company},
    {&kGeImageLinkLayout, TzvDataFolder::Company},
    {&kGeControlDocLayout, TzvDataFolder::Company},
    {&kGeMemoHeadLayout, TzvDataFolder::Company},
    {&kGeMemoLineLayout, TzvDataFolder::Company},
    {&kMemoHeadLayout, TzvDataFolder::Common, true},
    {&kMemoLineLayout, TzvDataFolder::Common, true},
    {&kGeActivityLinkLayout, TzvDataFolder::Company},
    {&kTTPhoneLogLayout, TzvDataFolder::Company},
    {&kCustomCodeCategoriesLayout, TzvDataFolder::Common, true},
    // General ledger.
    {&kGLTransLayout, TzvDataFolder::Company},
    // Receivables and payables: customers, vendors and their ledgers.
    {&kARCustomerLayout, TzvDataFolder::Company},
    {&kARTransLayout, TzvDataFolder::Company},
    {&kAPVendorLayout, TzvDataFolder::Company},
    {&kAPTransLayout, TzvDataFolder::Company},
    // Projects: jobs and journals; the posted journals have the open ones' layouts.
    {&kPJJobLayout, TzvDataFolder::Company},
    {&kPjJournalHeadLayout, TzvDataFolder::Company},
    {&kPjPostedJournalHeadLayout, TzvDataFolder::Company},
    {&kPjJournalLineLayout, TzvDataFolder::Company},
    {&kPjPostedJournalLineLayout, TzvDataFolder::Company},
    // The change log.
    {&kGeChangeHeadLayout, TzvDataFolder::Company},
    {&kGeChangeLineLayout, TzvDataFolder::Company},
    // Remembered field values and dated history notes.
    {&kGeTableFieldHistoryLayout, TzvDataFolder::Company},
    {&kGeHistoryLayout, TzvDataFolder::Company},
    // Items and stock: the stock transactions.
    {&kInTransLayout, TzvDataFolder::Company},
    // Person links.
    {&kGePersonLinkLayout, TzvDataFolder::Company},
    // Sales documents: open heads and lines and their copies.
    {&kSOHeadLayout, TzvDataFolder::Company},
    {&kSOLineLayout, TzvDataFolder::Company},
    {&kSOPostedHeadLayout, TzvDataFolder::Company},
    {&kSOPostedLineLayout, TzvDataFolder::Company},
    {&kSOPostedHeadBQLayout, TzvDataFolder::Company},
    {&kSOPostedLineBQLayout, TzvDataFolder::Company},
    {&kSOHeadDBLayout, TzvDataFolder::Company},
    {&kSOLineDBLayout, TzvDataFolder::Company},
};

}  // namespace

std::span<const TzvDeclaredTable> DeclaredTables() { return kDeclaredTables; }

}  // namespace zv

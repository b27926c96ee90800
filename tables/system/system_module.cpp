// The System module's registration: installation tables of the SYSTEM folder, the dictionary and
// the shared documents and customs categories of the COMMON folder. Each layout names its table
// class, which the class registration puts into the table registry; the installation maker creates
// each layout's file. A new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "engine/dictionary_tables.h"
#include "tables/system/company_layouts.h"
#include "tables/system/control_values_layouts.h"
#include "tables/system/custom_code_categories.h"
#include "tables/system/event_log.h"
#include "tables/system/memo_documents.h"
#include "tables/system/message_log.h"
#include "tables/system/system_database_services.h"
#include "tables/system/user_groups.h"
#include "tables/system/users.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kTableDefLayout,
    &kFieldDefLayout,
    &kFieldSetLayout,
    &kCompanyLayout,
    &kCompanyGroupHeadLayout,
    &kCompanyGroupLineLayout,
    &kCompanyGroupLinkLayout,
    &kCompanyGroupCodeLayout,
    &kMembershipCompanyLayout,
    &kControlValuesLayout,
    &kUsersLayout,
    &kLoggedInLayout,
    &kUserGroupHeadLayout,
    &kUserGroupLineLayout,
    &kMemoHeadLayout,
    &kMemoLineLayout,
    &kCustomCodeCategoriesLayout,
    &kWSSOAPMessageHeadLayout,
    &kWSSOAPMessageLineLayout,
    // Company tables of the system's own running.
    &kGeEventLogLayout,
    &kGeMD5HashLayout,
    &kGeVersionsLayout,
    &kGeRecordsChangeInfoLayout,
    &kGeSOAPMessageHeadLayout,
    &kGeSOAPMessageLineLayout,
};

}  // namespace

extern const TzvTableModule kSystemModule{"SYSTEM", kLayouts, InstallSystemDatabaseServices};

}  // namespace zv

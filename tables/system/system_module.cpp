// The System module's registration: installation tables of the SYSTEM folder, the dictionary and
// the shared documents and customs categories of the COMMON folder. Each layout names its table
// class, which the class registration puts into the table registry; the installation maker creates
// each layout's file. A new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "engine/dictionary_tables.h"
#include "tables/system/company_layouts.h"
#include "tables/system/control_values_layouts.h"
#include "lookups/public_lookups.h"
#include "tables/system/custom_code_categories.h"
#include "tables/system/default_records.h"
#include "tables/system/event_log.h"
#include "tables/system/languages.h"
#include "tables/system/memo_documents.h"
#include "tables/system/public_list_layouts.h"
#include "tables/system/menus.h"
#include "tables/system/message_log.h"
#include "tables/system/reports.h"
#include "tables/system/system_texts.h"
#include "tables/system/public_lists.h"
#include "tables/system/system_database_services.h"
#include "tables/system/system_ports_for_facade.h"
#include "tables/system/system_printers.h"
#include "tables/system/user_groups.h"
#include "tables/system/user_links.h"
#include "tables/system/user_rights.h"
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
    &kUserCompanyLayout,
    &kUserApiKeysLayout,
    &kUserRightsLayout,
    &kUserRightsTypeLayout,
    &kMemoHeadLayout,
    &kMemoLineLayout,
    &kCustomCodeCategoriesLayout,
    &kWSSOAPMessageHeadLayout,
    &kWSSOAPMessageLineLayout,
    &kDefaultRecLayout,
    &kDefaultRecHeadLayout,
    &kZvMenusLayout,
    &kSystemTextLayout,
    &kReportsLayout,
    &kReportsBlobLayout,
    &kSupportedLanguagesLayout,
    &kSupportedCountriesLayout,
    &kLanguageLayout,
    // Company tables of the system's own running.
    &kGeEventLogLayout,
    &kGeMD5HashLayout,
    &kGeVersionsLayout,
    &kGeRecordsChangeInfoLayout,
    &kGeSOAPMessageHeadLayout,
    &kGeSOAPMessageLineLayout,
    &kGeDefaultRecLayout,
    &kGeDefaultRecHeadLayout,
    &kNationLayout,
    &kCountryLayout,
    &kCountyLayout,
    &kPostCodesLayout,
    &kBankLayout,
    &kBankTransactionKeyLayout,
    &kIstarf95Layout,
    &kIsat95Layout,
    &kIsat2008Layout,
    &kIscedLayout,
    &kTitleLayout,
    &kLifeyrissjodirLayout,
    &kStettarfelogLayout,
    &kRSK104Layout,
    &kRSK408Layout,
    &kStadgreidsluforsendurLayout,
    &kTaxAuthoritiesLayout,
    &kTaxCollectorsLayout,
    &kSyslurLayout,
    &kHoliDaysLayout,
    &kSalCodesLayout,
    &kBankJournalLayout,
    &kBATransSetupLayout,
    &kSystemPrintersLayout,
};

// The registry names no class for the tax-form 4.08 codes; their lookups reach the class here.
void InstallSystemModule() {
  InstallSystemDatabaseServices();
  InstallSystemPortsForFacade();
  SetRSK408TableClass(&k_TTableRSK408Class);
}

}  // namespace

extern const TzvTableModule kSystemModule{"SYSTEM", kLayouts, InstallSystemModule};

}  // namespace zv

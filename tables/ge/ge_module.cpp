// The Ge module's registration: general company tables: the company record, control values and
// number series, texts, files and pictures attached to records, activity and person links, the
// change log and remembered field values. Each layout names its table class, which the class
// registration puts into the table registry; the installation maker creates each layout's file. A
// new table of the module: its own files and one line here.
#include "tables/ge/ge_database_services.h"
#include "tables/table_module.h"

#include "tables/ge/activity_link.h"
#include "tables/ge/change_log.h"
#include "tables/ge/company_extra.h"
#include "tables/ge/company_record.h"
#include "tables/ge/consolidation.h"
#include "tables/ge/control_layouts.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/customs_list_layouts.h"
#include "tables/ge/history_tables.h"
#include "tables/ge/memo_documents.h"
#include "tables/ge/memo_layouts.h"
#include "tables/ge/person_link.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kGeCompanyLayout,
    &kGeControlNumbersLayout,
    &kGeControlStringsLayout,
    &kGeNumbersLayout,
    &kGeUsersControlValuesLayout,
    &kGeMemoLayout,
    &kGeFileLinkLayout,
    &kGeFilePathLayout,
    &kGeFileDataLayout,
    &kGeImageLinkLayout,
    &kGeControlDocLayout,
    &kGeMemoHeadLayout,
    &kGeMemoLineLayout,
    &kGeActivityLinkLayout,
    &kGeChangeHeadLayout,
    &kGeChangeLineLayout,
    &kGeTableFieldHistoryLayout,
    &kGeHistoryLayout,
    &kGePersonLinkLayout,
    &kGeLinksLayout,
    &kGeCompanyExtraLayout,
    &kLandingHarboursLayout,
    &kLandingGroupsLayout,
    &kFishTypesLayout,
    &kFishingMethodsLayout,
    &kCustCodeLayout,
    &kCustomExportCodesLayout,
    &kCustMiscLayout,
    &kCustomExportMiscLayout,
    &kAdflutningsgjaldLayout,
    &kLandNumberLayout,
    &kFarmNumberLayout,
    &kDepreciationAssetGroupsLayout,
    &kDepreciationGroupsLayout,
    &kAfgreidslumatarLayout,
    &kBonnLayout,
    &kVYLyklarLayout,
    &kGreidslumatarLayout,
    &kEDIVillukodarLayout,
    &kSkjalakodarLayout,
    &kTollafgreidslustadirLayout,
    &kTolltaxtiLayout,
    &kCustomsProcedureLayout,
    &kCustomsClearanceLayout,
    &kLeyfiLayout,
    &kExportLeyfiLayout,
    &kUBLConstantLayout,
    &kUBLHeadsLayout,
    &kCurrencyHeadLayout,
    &kCompanyCurrencyHeadLayout,
    &kConsolidationCompanyListLayout,
    &kConsolidationCompaniesLayout,
    &kConsolidationSetupLayout,
    &kConsolidationImportHeaderLayout,
    &kConsolidationImportDetailLayout,
};

}  // namespace

extern const TzvTableModule kGeModule{"GE", kLayouts, InstallGeDatabaseServices};

}  // namespace zv

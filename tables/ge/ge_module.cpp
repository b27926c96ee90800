// The Ge module's registration: general company tables: the company record, control values and
// number series, texts, files and pictures attached to records, activity and person links, the
// change log and remembered field values. Each layout names its table class, which the class
// registration puts into the table registry; the installation maker creates each layout's file. A
// new table of the module: its own files and one line here.
#include "tables/ge/ge_database_services.h"
#include "tables/table_module.h"

#include "tables/ge/account_periods.h"
#include "tables/ge/activities.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/calendar_types.h"
#include "tables/ge/budgets.h"
#include "tables/ge/forms_tasks.h"
#include "tables/ge/group_tables.h"
#include "tables/ge/change_log.h"
#include "tables/ge/company_extra.h"
#include "tables/ge/company_record.h"
#include "tables/ge/consolidation.h"
#include "tables/ge/employee.h"
#include "tables/ge/employee_contact.h"
#include "tables/ge/employee_links.h"
#include "tables/ge/general_lists.h"
#include "tables/ge/purchase_person.h"
#include "tables/ge/sales_person.h"
#include "tables/ge/control_layouts.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/customs_list_layouts.h"
#include "tables/ge/history_tables.h"
#include "tables/ge/memo_documents.h"
#include "tables/ge/memo_layouts.h"
#include "tables/ge/office_records.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/person_link.h"
#include "tables/ge/tax_codes.h"
#include "tables/ge/time_clock.h"
#include "tables/ge/balances_shares.h"
#include "tables/ge/car_requests.h"
#include "tables/ge/communication_log.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/ge/general_records.h"
#include "tables/ge/payment_batches.h"

namespace zv {

namespace {

// The list is the module's only way to its layouts: one that is defined but not listed here is not
// handed on with kGeModule. A new layout needs both its header among the includes and its line
// here. The compiler counts the entries, so there is no number to keep in step. The entries are
// addresses of layouts that live as long as the program; nothing is copied, and since addresses
// are known before any start-up code runs, it doesn't matter which file's layouts are initialised
// first. The array itself is private to this file.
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
    &kGePersonLayout,
    &kGePersonLinkLayout,
    &kGETaxCodesLayout,
    &kGeGroupsLayout,
    &kGeCalendarTypeLayout,
    &kGeDateTextsLayout,
    &kGEDim1Layout,
    &kGEDim2Layout,
    &kGETaxOldPercentLayout,
    &kGeRoundingRuleLayout,
    &kGeEmployeeLayout,
    &kGeEmployeeContactLayout,
    &kGeSalesPersonLayout,
    &kGePurchasePersonLayout,
    &kGeActivityLayout,
    &kGEOpenTimeClockLayout,
    &kGETimeClockTransLayout,
    &kGEPTimeClockTransLayout,
    &kGeTimeClockPayrollDaysLayout,
    &kGeActivityTypeLayout,
    &kGeActivityStatusLayout,
    &kGeCommunicationTypeLayout,
    &kGeCommunicationPropLayout,
    &kGeCommunicationResultLayout,
    &kGeCommunicationStatusLayout,
    &kGeCommunicationReasonLayout,
    &kGeActionLoggLayout,
    &kGeJobTitlesLayout,
    &kGeAccountPeriodLayout,
    &kGeDim1RatioLayout,
    &kGeReferenceLayout,
    &kGeEmailHeadLayout,
    &kGeEmailLineLayout,
    &kGeCardTypesLayout,
    &kGeReasonCodeLayout,
    &kGeLinksLayout,
    &kGeCompanyExtraLayout,
    &kGeBudgetHeadLayout,
    &kGeBudgetLineLayout,
    &kGeReportsLayout,
    &kGeReportsBlobLayout,
    &kGeTasksLayout,
    &kGeTaskJobLayout,
    &kGeFormsLayout,
    &kGeRemindersLayout,
    &kGeTablePropertyLayout,
    &kGeGroupCatLayout,
    &kGeGroupHeadLayout,
    &kGeGroupLineLayout,
    &kGeRuleHeadLayout,
    &kGeRuleLineLayout,
    &kGeRuleValueLayout,
    &kGePostedReceiveHeadLayout,
    &kGePostedReceiveLineLayout,
    &kGeEDILogOutLayout,
    &kGeSlipsLayout,
    &kGeLetterTemplatesLayout,
    &kGeValueChangeLayout,
    &kGeInpTmpLayout,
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
    &kCurrencyLineLayout,
    &kCompanyCurrencyLineLayout,
    &kConsolidationCompanyListLayout,
    &kConsolidationCompaniesLayout,
    &kConsolidationSetupLayout,
    &kConsolidationImportHeaderLayout,
    &kConsolidationImportDetailLayout,
    &kGePaymentBatchLayout,
    &kGePaymentBatchLineLayout,
    &kGePaymentBatchLineLinkLayout,
    &kGeTransTypeLayout,
    &kGeUBLHeadLayout,
    &kGeUBLLinesLayout,
    &kGeProfileIdentifiersLayout,
    &kGeUserNotificationLayout,
    &kGeUserNotifyStatusLayout,
    &kGeUserNotifySubscribeLayout,
    &kGeCAROpenLayout,
    &kGeCARProcessedLayout,
    &kGeCARCompletedLayout,
    &kGeRequestLayout,
    &kGeLocationLayout,
    &kGeCommunicationLayout,
    &kGeUrlsLayout,
    &kGeCurrencyLinkLayout,
    &kGeRSK201Layout,
    &kGeRSKLinkLayout,
    &kGeLineLinkLayout,
    &kGeTranslateLayout,
    &kGeSaldoHeadLayout,
    &kGeSaldoLineLayout,
    &kGeEmployeeDim2LinkLayout,
    &kGeActionLayout,
    &kGeActionTemplateLayout,
    &kGeActionTemplateLinkLayout,
    &kGeSharesHeadLayout,
    &kGeSharesLineLayout,
    &kGeTermLayout,
    &kGeTermDataLayout,
    &kGeTermConsentLayout,
    &kGeMiscLayout,
    &kGeCertLayout,
    &kGeDBConnectionsLayout,
    &kGeDBQueriesLayout,
};

}  // namespace

// The word extern is needed because a const object at namespace level is otherwise private to its
// file, and the program could not link to it from elsewhere. The definition ties together the
// module's code, its layouts and its installer. InstallGeDatabaseServices is named without being
// called: nothing is installed by this line, only when the user of the module object calls the
// function. The definition has to stay below kLayouts, which it names, and is the one route by
// which that private list leaves the file.
extern const TzvTableModule kGeModule{"GE", kLayouts, InstallGeDatabaseServices};

}  // namespace zv

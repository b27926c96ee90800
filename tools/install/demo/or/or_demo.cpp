// The organisations' demo steps, in the order they run: a step comes after the steps whose records
// it builds on. A new step of the module is one line here.
#include "tools/install/demo/or/members_and_groups.h"
#include "tools/install/demo/or/collections_and_statements.h"
#include "tools/install/demo/or/education_and_meals.h"
#include "tools/install/demo/or/fees_and_elections.h"
#include "tools/install/demo/or/careers_journals_and_meetings.h"
#include "tools/install/demo/or/funds_and_remittances.h"
#include "tools/install/demo/or/fund_rules_and_mappings.h"
#include "tools/install/demo/or/grant_applications.h"
#include "tools/install/demo/or/grant_rules_batches_and_tax_cards.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Builds the module's step table: a row pairs a step's name with its fill function and with the
// names of the steps it must follow. The links are plain strings, so renaming a step means
// changing the rows that name it. Grants, for instance, wait for the grant rules, which wait for
// members and for funds, and funds wait for careers. Names with no row here, such as "received
// e-documents", belong to steps of other modules.
constexpr TzvDemoStep kSteps[] = {
    {"collection letters, statements and person columns", nullptr, FillStatementsCompany, {"received e-documents"}},
    {"members and groups", nullptr, FillMembersAndGroupsCompany, {"received e-documents"}},
    {"education and meal subscriptions", nullptr, FillEducationAndMealsCompany, {"received e-documents"}},
    {"fees, payment batches and elections", nullptr, FillFeesAndElectionsCompany, {"members and groups", "claim set-up, giro and item receivers", "received e-documents"}},
    {"careers, remittance journals and meetings", nullptr, FillCareersJournalsAndMeetingsCompany, {"members and groups", "collection letters, statements and person columns"}},
    {"funds and remittance journals", nullptr, FillFundsAndRemittancesCompany, {"careers, remittance journals and meetings"}},
    {"fund membership rules and remittance mappings", nullptr, FillFundRulesAndMappingsCompany, {"funds and remittance journals"}},
    {"grant rules, payment batches and tax cards", nullptr, FillGrantRulesBatchesAndTaxCardsCompany, {"members and groups", "funds and remittance journals"}},
    {"grants and grant applications", nullptr, FillGrantApplicationsCompany, {"grant rules, payment batches and tax cards"}},
};

}  // namespace

// A const object at namespace scope is local to its source file by default; extern makes this one
// visible to the linker.
extern const TzvDemoModule kOrDemo{"or", kSteps};

}  // namespace zv

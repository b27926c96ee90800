// The membership and remittance module's registration: the older member data set (payment
// journals, group data lines, funds, points, XML returns), the members' careers, memberships,
// education and fees, the groups and their links, the education and point registers, the
// registers the member lookups read, the remittance journals, and the hook that keeps a booking
// centre's journals in its folder. A new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/or/me_payment_heads.h"
#include "tables/or/me_tables.h"
#include "tables/or/or_elections.h"
#include "tables/or/or_fund_transactions.h"
#include "tables/or/or_fund_payments.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_application_lines.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_grant_batches.h"
#include "tables/or/or_grant_rules.h"
#include "tables/or/or_grants.h"
#include "tables/or/member_services.h"
#include "tables/or/or_member_fee_trans.h"
#include "tables/or/or_member_fees.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_journal_side_tables.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_point_rules.h"
#include "tables/or/or_registers.h"
#include "tables/or/or_subscriptions.h"
#include "tables/or/or_tax_cards.h"
#include "tables/or/or_tables.h"
#include "tables/or/or_work_organisation.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kMEPaymentHeadLayout,
    &kMEPaymentLineLayout,
    &kMEPaymentExtraLineLayout,
    &kMEPostedPaymentHeadLayout,
    &kMEPostedPaymentLineLayout,
    &kMEPostedPaymentExtraLineLayout,
    &kMEPaymentsContainerLayout,
    &kMeMemberLayout,
    &kMEGroupDataLineLayout,
    &kMEFundLayout,
    &kMEFundsGLJournalLayout,
    &kMEFundAutomaticCodeLayout,
    &kMeMemberPointsTransLayout,
    &kMeMemberPointCalcRulesLayout,
    &kIDBXMLHeadLayout,
    &kIDBXMLLineLayout,
    &kIDBXMLLinkLayout,
    &kIDBXMLBreakdownLayout,
    &kORGroupLinkLayout,
    &kORJournalHeadLayout,
    &kORJournalLineLayout,
    &kORPostedJournalHeadLayout,
    &kORPostedJournalLineLayout,
    &kORMemCareerLayout,
    &kORMemberShipLayout,
    &kORMemEducationLayout,
    &kORMemberFeeLayout,
    &kORMemberFeeTransLayout,
    &kORGroupHeadLayout,
    &kORGroupLineLayout,
    &kDoFundLayout,
    &kDoFundGroupLayout,
    &kDoTransLayout,
    &kORGrantLayout,
    &kORWorkOrganisationLayout,
    &kORMemberPointCalcRulesLayout,
    &kORMemberPointsTransLayout,
    &kORCourseWeightLayout,
    &kORMemberMovementsLayout,
    &kORReportSampleLayout,
    &kORCourseLayout,
    &kORGraduationLayout,
    &kORInstitutionLayout,
    &kMEGroupTypeLayout,
    &kMEGroupDataHeadLayout,
    &kMeNoDateLayout,
    &kMeAllergiesLayout,
    &kORMemberApplicationGroupLayout,
    &kORMeetingHeadLayout,
    &kORMeetingLineLayout,
    &kORMeetingPersonLayout,
    &kORFeeTypeLayout,
    &kORFeeHeadLayout,
    &kORMemberFeeSetupLayout,
    &kORElectionBallotLayout,
    &kORElectionHeadLayout,
    &kORElectionVoterLayout,
    &kORElectionLineLayout,
    &kORElectionAnswerLayout,
    &kORElectionVoterAnswerLinkLayout,
    &kORMemberFeeTransHeadLayout,
    &kORFeeHeadIssueLayout,
    &kORJournalCalcRulesLayout,
    &kORSALMappingsLayout,
    &kORMonthsPayedLayout,
    &kORDovuzuLogLayout,
    &kORGrantPaymentHeadLayout,
    &kORGrantPaymentLineLayout,
    &kORGrantPostedPaymentHeadLayout,
    &kORGrantPostedPaymentLineLayout,
    &kORGrantRuleHeadLayout,
    &kORGrantRuleLineLayout,
    &kORGrantRuleAccumulatedRightLayout,
    &kOrTaxCardAccumulateLayout,
    &kOrTaxCardLayout,
    &kOrTaxCardSpouseLayout,
    &kORTaxCalculationLayout,
    &kORMemberTaxLayout,
    &kORRSK201Layout,
    &kORSalaryListFundSetupLayout,
    &kORFundAmountSetupLayout,
    &kORBankTransactionsRecordsLayout,
    &kORJournalBankTransLinkLayout,
    &kORApplicationHeadLayout,
    &kORApplicationLineLayout,
    &kORApplicationSubGroupLineLayout,
    &kORApplicationSubGroupsLayout,
    &kORGrantDenialCodeLayout,
};

}  // namespace

extern const TzvTableModule kORModule{"OR", kLayouts, InstallMemberDatabaseServices};

}  // namespace zv

// The payroll module's registration: the tables that name an employee, journals, payment codes
// and their accounts, and the fishermen's ships, trips, ranks, wage register, crews, catch and
// costs; its start-up fills the general module's slot for a new accounting period. A new table of the
// module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/pr/pr_absences.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_collectors.h"
#include "tables/pr/pr_dimension3.h"
#include "tables/pr/pr_extra_jobs.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_funds_and_unions.h"
#include "tables/pr/pr_prepayment_crew.h"
#include "tables/pr/pr_prepayment_periods.h"
#include "tables/pr/pr_pay_run_journals.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "tables/pr/pr_payment_code_accounts.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/pr/pr_tax_cards.h"
#include "tables/pr/pr_pay_tables.h"
#include "tables/pr/pr_opening_balances.h"
#include "tables/pr/pr_pay_runs.h"
#include "tables/pr/pr_kaupskra_controller.h"
#include "tables/pr/pr_payment_codes.h"
#include "tables/pr/pr_journals.h"
#include "tables/pr/pr_statements.h"
#include "tables/pr/pr_ports_for_ge.h"

namespace zv {

namespace {

// Each entry is only the address of a layout defined beside its table, so the array is
// constant-initialized and doesn't depend on the order in which the files' globals are set up.
// Nothing more is needed per table, because a layout itself carries the table id, physical name,
// fields, keys, references and class, as the opening-balance layouts show. Head and line tables,
// and current and posted ones, are separate tables and so have an entry each.
const TzvTableLayout* const kLayouts[] = {
    &kPrPaySlipHeadLayout,
    &kPrPostedPaySlipHeadLayout,
    &kPrPaymentInfoHeadLayout,
    &kPrPostedPaymentInfoHeadLayout,
    &kPrVoidPaySlipsLayout,
    &kPrRsk201Layout,
    &kPrJournalLineLayout,
    &kPrPostedJournalLineLayout,
    &kPrOpeningSaldoHeadLayout,
    &kPrOpeningSaldoLeaveLayout,
    &kPrOpeningSaldoOtherLayout,
    &kPrSkattkortLayout,
    &kPrSkattkortMakaLayout,
    &kPrUppsafnadSkattkortLayout,
    &kPrEmployeeTaxLayout,
    &kPrEstimatedSalariesLayout,
    &kPrEftiragreiddirSkattarLayout,
    &kPrLeaveHoursAdjustmentLayout,
    &kPrMedlagLayout,
    &kPrEmployeeWorkPeriodLayout,
    &kPrEmployeeAbsenceLayout,
    &kPrFixedPaymentCodesLayout,
    &kPrEmployeePensionFundsLayout,
    &kPrEmployeeLabourUnionsLayout,
    &kPrEmployeeExtraJobLayout,
    &kPrPaymentCodeAccountLayout,
    &kPrPensionFundHeadLayout,
    &kPrLabourUnionHeadLayout,
    &kPrPensionFundLineLayout,
    &kPrLabourUnionLineLayout,
    &kClsDim3Layout,
    &kPrCrewPpLayout,
    &kPrCollectorEntityLayout,
    &kPrCollectorPensionLabourLayout,
    &kPrBankTransactionsRecordsLayout,
    &kPrDeductionLayout,
    &kPrShipsLayout,
    &kPrFishingTripsLayout,
    &kPrFishermenRanksLayout,
    &kPrKaupSkraLayout,
    &kPrCrewLayout,
    &kPrCrewDataLayout,
    &kPrCatchLayout,
    &kPrCatchDivisionLayout,
    &kPrFishingTripCostLayout,
    &kPrGeneralPaymentCodeLayout,
    &kPrPenLabPaymentCodeLayout,
    &kPrOtherPaymentCodeLayout,
    &kPrPayRunJournalLayout,
    &kPrPostedPayRunJournalLayout,
    &kPrPaySlipLineLayout,
    &kPrPostedPaySlipLineLayout,
    &kPrPaymentInfoLineLayout,
    &kPrPostedPaymentInfoLineLayout,
    &kPrYearLayout,
    &kPrTrgjaldDimension1Layout,
    &kPrPayTableHeadLayout,
    &kPrPayTableLineLayout,
    &kPrOpeningSaldoLineLayout,
    &kPrOpeningSaldoTrgjaldLayout,
    &kPrPayRunLayout,
    &kPrBankTransDetailsLayout,
    &kPrKauptryggingLayout,
    &kPrJournalHeadLayout,
    &kPrPostedJournalHeadLayout,
    &kPrEmployeeSubtractionLayout,
    &kPrProjectLayout,
    &kPrEmployeeDeductionCodesLayout,
    &kPrFishingTrPpLayout,
};

// Nothing in this file calls this function: it's handed over as the module's start-up, and the
// installing happens only when that is run. Further start-up work for payroll would be added to
// this body, since the module object names this one function.
void InstallPayrollServices() { InstallPayrollPortsForGeneral(); }

}  // namespace

// A const object at namespace scope is private to its file unless it's declared extern, so the
// keyword is what lets other files link to this one. The layout array and the start-up function
// sit in the unnamed namespace and are reached from outside only through this object.
extern const TzvTableModule kPRModule{"PR", kLayouts, InstallPayrollServices};

}  // namespace zv

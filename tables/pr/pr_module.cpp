// The payroll module's registration: the least of the tables that name an employee, and the
// fishermen's ships, trips, ranks, wage register, crews, catch and costs. A new table of the
// module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/pr/pr_employee_tables.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_pay_run_journals.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/pr/pr_tax_cards.h"
#include "tables/pr/pr_pay_tables.h"
#include "tables/pr/pr_opening_balances.h"
#include "tables/pr/pr_pay_runs.h"
#include "tables/pr/pr_kaupskra_controller.h"
#include "tables/pr/pr_payment_codes.h"

namespace zv {

namespace {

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
};

}  // namespace

extern const TzvTableModule kPRModule{"PR", kLayouts};

}  // namespace zv

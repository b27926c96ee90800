// The payroll module's registration: for now the least of the tables that name an employee. A
// new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/pr/pr_employee_tables.h"
#include "tables/pr/pr_bank_records.h"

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
};

}  // namespace

extern const TzvTableModule kPRModule{"PR", kLayouts};

}  // namespace zv

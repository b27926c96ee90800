/*
 * Gives the general module payroll's share of three of its jobs: deleting an employee, correcting
 * or undoing a paid batch, and opening an accounting period. Two constant lists say which payroll
 * tables hold an employee back and which rows go with him. The callbacks for bank records and
 * deductions share one pattern: take the table the caller keeps, choose the record-id index, find
 * the row and change it. Nothing here runs on its own; the installer hands over the lists and
 * function pointers, and the general module calls back later.
 */
#include "tables/pr/pr_ports_for_ge.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "tables/ge/employee.h"
#include "tables/ge/ge_ports.h"
#include "tables/pr/pr_bank_records.h"

namespace zv {

namespace {

// Pay slips, payment information, journals and opening balances name the employee by number: he
// stays while any of them does. The numbers place each table in the employee's check order.
constexpr TGeEmployeeDeleteGuard kPayrollEmployeeGuards[] = {
    {.Order = 1, .TableId = IDTABLEPRPOSTEDPAYSLIPHEAD, .Index = 3, .FileLinkKey = false},
    {.Order = 2, .TableId = IDTABLEPRPOSTEDPAYMENTINFOHEAD, .Index = 1, .FileLinkKey = false},
    {.Order = 3, .TableId = IDTABLEPRPAYSLIPHEAD, .Index = 3, .FileLinkKey = false},
    {.Order = 4, .TableId = IDTABLEPRPAYMENTINFOHEAD, .Index = 1, .FileLinkKey = false},
    {.Order = 5, .TableId = IDTABLEPRVOIDPAYSLIPS, .Index = 1, .FileLinkKey = false},
    {.Order = 6, .TableId = IDTABLEPRRSK201, .Index = 2, .FileLinkKey = false},
    {.Order = 7, .TableId = IDTABLEPRJOURNALLINE, .Index = 1, .FileLinkKey = false},
    {.Order = 8, .TableId = IDTABLEPRPOSTEDJOURNALLINE, .Index = 1, .FileLinkKey = false},
    {.Order = 23, .TableId = IDTABLEPROPENINGSALDOHEAD, .Index = 1, .FileLinkKey = false},
    {.Order = 24, .TableId = IDTABLEPROPENINGSALDOLEAVE, .Index = 1, .FileLinkKey = false},
    {.Order = 25, .TableId = IDTABLEPROPENINGSALDOOTHER, .Index = 1, .FileLinkKey = false},
};

// His tax cards, taxes, estimates, periods, funds, unions and fixed payment codes go with him.
constexpr TGeEmployeeDeleteCascade kPayrollEmployeeCascade[] = {
    {.Order = 1, .TableId = IDTABLEPRSKATTKORT, .Index = 1, .ByRecordId = false},
    {.Order = 2, .TableId = IDTABLEPRSKATTKORTMAKA, .Index = 1, .ByRecordId = false},
    {.Order = 3, .TableId = IDTABLEPRUPPSAFNADSKATTKORT, .Index = 1, .ByRecordId = false},
    {.Order = 4, .TableId = IDTABLEPREMPLOYEETAX, .Index = 1, .ByRecordId = false},
    {.Order = 5, .TableId = IDTABLEPRESTIMATEDSALARIES, .Index = 1, .ByRecordId = false},
    {.Order = 6, .TableId = IDTABLEPREFTIRAGREIDDIRSKATTAR, .Index = 1, .ByRecordId = false},
    {.Order = 7, .TableId = IDTABLEPRLEAVEHOURSADJUSTMENT, .Index = 1, .ByRecordId = false},
    {.Order = 8, .TableId = IDTABLEPREMPLOYEEMEDLAG, .Index = 1, .ByRecordId = false},
    {.Order = 9, .TableId = IDTABLEPREMPLOYEEWORKPERIOD, .Index = 1, .ByRecordId = false},
    {.Order = 10, .TableId = IDTABLEPREMPLOYEEABSENCE, .Index = 1, .ByRecordId = false},
    {.Order = 11, .TableId = IDTABLEPRFIXEDPAYMENTCODES, .Index = 0, .ByRecordId = true},
    {.Order = 12, .TableId = IDTABLEPREMPLOYEEPENSIONFUND, .Index = 1, .ByRecordId = false},
    {.Order = 13, .TableId = IDTABLEPREMPLOYEELABOURUNION, .Index = 1, .ByRecordId = false},
    {.Order = 14, .TableId = IDTABLEPREMPLOYEEEXTRAJOB, .Index = 1, .ByRecordId = false},
    {.Order = 16, .TableId = IDTABLEPRPAYMENTCODEACCOUNT, .Index = 2, .ByRecordId = false},
};

// The table the caller keeps, opened on the database on first use.
template <class Table>
TzvTable& Kept(TzvDatabase* database, std::unique_ptr<TzvTable>& table) {
  // The caller owns the table through its pointer, and only an empty pointer makes a new one. The
  // database is therefore read on the first call alone, and a caller must keep one pointer for
  // each database and each table class.
  if (!table) {
    table = std::make_unique<Table>(database);
    table->Open();
  }
  return *table;
}

// Puts the bank record of the id under edit with the paying line's details.
void PaidBankRecordChanged(TzvDatabase* database, std::unique_ptr<TzvTable>& table, int32_t recordId,
                           const TGeBankPayment& payment) {
  TzvTable& bank = Kept<_TTablePrBankTransactionsRecords>(database, table);
  // Findkey searches the index in force, and the table outlives the call, so the index is chosen
  // anew each time instead of trusting what the last use left.
  bank.SetIndexNumber(_TTablePrBankTransactionsRecords::kByRecordId);
  // An id with no bank record is passed over silently; the caller gets no sign of it.
  if (!bank.Findkey({Variant(recordId)})) return;
  // The row must be in edit mode before the fields are set, and nothing reaches the table until
  // Post. The five values overwrite what stood there, empty ones included.
  bank.Edit();
  bank.FieldByNameZv("SSNumber")->SetAsString(payment.SSNumber);
  bank.FieldByNameZv("BankCode")->SetAsString(payment.BankCode);
  bank.FieldByNameZv("BankAccGroup")->SetAsString(payment.BankAccGroup);
  bank.FieldByNameZv("BankAccount")->SetAsString(payment.BankAccount);
  bank.FieldByNameZv("Amount")->SetAsFloat(payment.Amount);
  bank.Post();
}

// Takes the bank record of the id away, on the same kept table and index as a change. When the row
// is already gone there is nothing to do, so a repeated call does no harm.
void PaidBankRecordDeleted(TzvDatabase* database, std::unique_ptr<TzvTable>& table, int32_t recordId) {
  TzvTable& bank = Kept<_TTablePrBankTransactionsRecords>(database, table);
  bank.SetIndexNumber(_TTablePrBankTransactionsRecords::kByRecordId);
  if (bank.Findkey({Variant(recordId)})) bank.Delete();
}

// The deduction is unpaid again.
void PaidDeductionReopened(TzvDatabase* database, std::unique_ptr<TzvTable>& table, int32_t recordId) {
  TzvTable& deduction = Kept<_TTablePrDeduction>(database, table);
  deduction.SetIndexNumber(_TTablePrDeduction::kByRecordId);
  if (!deduction.Findkey({Variant(recordId)})) return;
  deduction.Edit();
  // Status 0 is the unpaid state. The other fields of the deduction keep their values.
  deduction.FieldByNameZv("PaymentStatus")->SetAsInteger(0);
  deduction.Post();
}

// A new accounting period makes no payroll year: payroll years are entered in their own table.
void CreatePayrollYear(TzvDefaultDatabase&, GeAccountPeriodObject&) {}

}  // namespace

// Both lists are constants at namespace scope, so they last as long as the program and may be used
// long after this call returns.
void InstallPayrollPortsForGeneral() {
  gCreatePayrollYear.Fill(&CreatePayrollYear);
  gGeEmployeeDeleteGuards.Add(kPayrollEmployeeGuards);
  // These rows are found by the employee's number, except the fixed payment codes: their HeadId
  // holds his record id, hence ByRecordId there.
  gGeEmployeeDeleteCascade.Add(kPayrollEmployeeCascade);
  gGePaidBankRecordChanged.Fill(&PaidBankRecordChanged);
  gGePaidBankRecordDeleted.Fill(&PaidBankRecordDeleted);
  gGePaidDeductionReopened.Fill(&PaidDeductionReopened);
}

}  // namespace zv

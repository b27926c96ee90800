#include "tables/pr/pr_ports_for_ge.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "tables/ge/employee.h"
#include "tables/ge/ge_higher_registers.h"
#include "tables/pr/pr_bank_records.h"

namespace zv {

namespace {

// Pay slips, payment information, journals and opening balances name the employee by number: he
// stays while any of them does. The numbers place each table in the employee's check order.
constexpr TGeEmployeeDeleteGuard kPayrollEmployeeGuards[] = {
    {1, IDTABLEPRPOSTEDPAYSLIPHEAD, 3, false},  {2, IDTABLEPRPOSTEDPAYMENTINFOHEAD, 1, false},
    {3, IDTABLEPRPAYSLIPHEAD, 3, false},        {4, IDTABLEPRPAYMENTINFOHEAD, 1, false},
    {5, IDTABLEPRVOIDPAYSLIPS, 1, false},       {6, IDTABLEPRRSK201, 2, false},
    {7, IDTABLEPRJOURNALLINE, 1, false},        {8, IDTABLEPRPOSTEDJOURNALLINE, 1, false},
    {23, IDTABLEPROPENINGSALDOHEAD, 1, false},  {24, IDTABLEPROPENINGSALDOLEAVE, 1, false},
    {25, IDTABLEPROPENINGSALDOOTHER, 1, false},
};

// His tax cards, taxes, estimates, periods, funds, unions and fixed payment codes go with him.
constexpr TGeEmployeeDeleteCascade kPayrollEmployeeCascade[] = {
    {1, IDTABLEPRSKATTKORT, 1, false},            {2, IDTABLEPRSKATTKORTMAKA, 1, false},
    {3, IDTABLEPRUPPSAFNADSKATTKORT, 1, false},   {4, IDTABLEPREMPLOYEETAX, 1, false},
    {5, IDTABLEPRESTIMATEDSALARIES, 1, false},    {6, IDTABLEPREFTIRAGREIDDIRSKATTAR, 1, false},
    {7, IDTABLEPRLEAVEHOURSADJUSTMENT, 1, false}, {8, IDTABLEPREMPLOYEEMEDLAG, 1, false},
    {9, IDTABLEPREMPLOYEEWORKPERIOD, 1, false},   {10, IDTABLEPREMPLOYEEABSENCE, 1, false},
    {11, IDTABLEPRFIXEDPAYMENTCODES, 0, true},    {12, IDTABLEPREMPLOYEEPENSIONFUND, 1, false},
    {13, IDTABLEPREMPLOYEELABOURUNION, 1, false}, {14, IDTABLEPREMPLOYEEEXTRAJOB, 1, false},
    {16, IDTABLEPRPAYMENTCODEACCOUNT, 2, false},
};

// The table the caller keeps, opened on the database on first use.
template <class Table>
TzvTable& Kept(TzvDatabase* database, std::unique_ptr<TzvTable>& table) {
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
  bank.SetIndexNumber(_TTablePrBankTransactionsRecords::kByRecordId);
  if (!bank.Findkey({Variant(recordId)})) return;
  bank.Edit();
  bank.FieldByNameZv("SSNumber")->SetAsString(payment.SSNumber);
  bank.FieldByNameZv("BankCode")->SetAsString(payment.BankCode);
  bank.FieldByNameZv("BankAccGroup")->SetAsString(payment.BankAccGroup);
  bank.FieldByNameZv("BankAccount")->SetAsString(payment.BankAccount);
  bank.FieldByNameZv("Amount")->SetAsFloat(payment.Amount);
  bank.Post();
}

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
  deduction.FieldByNameZv("PaymentStatus")->SetAsInteger(0);
  deduction.Post();
}

}  // namespace

void InstallPayrollPortsForGe() {
  gGeEmployeeDeleteGuards.Add(kPayrollEmployeeGuards);
  gGeEmployeeDeleteCascade.Add(kPayrollEmployeeCascade);
  gGePaidBankRecordChanged.Fill(&PaidBankRecordChanged);
  gGePaidBankRecordDeleted.Fill(&PaidBankRecordDeleted);
  gGePaidDeductionReopened.Fill(&PaidDeductionReopened);
}

}  // namespace zv

#include "tables/pr/pr_ports_for_ge.h"

#include "engine/table_ids.h"
#include "tables/ge/employee.h"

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

}  // namespace

void InstallPayrollPortsForGe() {
  gGeEmployeeDeleteGuards.Add(kPayrollEmployeeGuards);
  gGeEmployeeDeleteCascade.Add(kPayrollEmployeeCascade);
}

}  // namespace zv

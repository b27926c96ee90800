#include "tables/pj/pj_ports_for_ge.h"

#include "engine/table_ids.h"
#include "tables/ge/employee.h"
#include "tables/ge/ge_higher_registers.h"

namespace zv {

namespace {

// Journal lines, transactions, a job's three employees and the tax codes name the employee by
// number: he stays while any of them does. The numbers place each table in the employee's check
// order.
constexpr TGeEmployeeDeleteGuard kProjectEmployeeGuards[] = {
    {9, IDTABLEPJJOURNALLINE, 1, false}, {10, IDTABLEPJPOSTEDJOURNALLINE, 1, false},
    {11, IDTABLEPJTRANSACTIONS, 3, false}, {19, IDTABLEPJJOB, 5, false},
    {20, IDTABLEPJJOB, 6, false},          {21, IDTABLEPJJOB, 7, false},
    {22, IDTABLEPJTAXCODES, 4, false},
};

constexpr TGeBudgetBreakOnRegister kProjectBreakOn[] = {
    {6, IDTABLEPJJOB, "Name", {"Verk", 3019347}},
    {8, IDTABLEPJPHASES, "Description", {"Verkþáttur", 3019349}},
};

}  // namespace

void InstallProjectPortsForGe() {
  gGeEmployeeDeleteGuards.Add(kProjectEmployeeGuards);
  gGeBudgetBreakOnRegisters.Add(kProjectBreakOn);
}

}  // namespace zv

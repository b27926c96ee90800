#include "tables/in/in_ports_for_ge.h"

#include "engine/table_ids.h"
#include "tables/ge/ge_higher_registers.h"

namespace zv {

namespace {

constexpr TGeBudgetBreakOnRegister kStockBreakOn[] = {
    {4, IDTABLEINGROUPS, "Description", {"Vöruflokkur", 3018204}},
    {5, IDTABLEINITEMS, "Description", {"Vara", 3018205}},
};

constexpr TGePersonKindRegister kStockKinds[] = {
    {12, IDTABLEINITEMS},
};

}  // namespace

void InstallStockPortsForGe() {
  gGeBudgetBreakOnRegisters.Add(kStockBreakOn);
  gGePersonKindRegisters.Add(kStockKinds);
}

}  // namespace zv

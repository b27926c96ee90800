#include "tables/or/or_ports_for_ge.h"

#include "engine/table_ids.h"
#include "tables/ge/employee.h"
#include "tables/ge/ge_higher_registers.h"

namespace zv {

namespace {

// An employee's group links go with him, last of his rows.
constexpr TGeEmployeeDeleteCascade kMemberEmployeeCascade[] = {
    {17, IDTABLEORGROUPLINK, 5, false},
};

constexpr TGePersonKindRegister kMemberKinds[] = {
    {9, IDTABLEORWORKORGANISATION},
    {11, IDTABLEORMEMBER},
};

}  // namespace

void InstallMemberPortsForGe() {
  gGeEmployeeDeleteCascade.Add(kMemberEmployeeCascade);
  gGePersonKindRegisters.Add(kMemberKinds);
}

}  // namespace zv

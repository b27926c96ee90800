#include "tables/em/em_ports_for_ge.h"

#include "engine/table_ids.h"
#include "tables/ge/ge_higher_registers.h"

namespace zv {

namespace {

constexpr TGeActivityLinkRegister kBookingLinks[] = {
    {5, IDTABLEEMBOOKING, "Bókun %s er ekki til.", 3021247},
};

}  // namespace

void InstallBookingPortsForGe() { gGeActivityLinkRegisters.Add(kBookingLinks); }

}  // namespace zv

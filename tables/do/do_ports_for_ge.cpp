#include "tables/do/do_ports_for_ge.h"

#include "engine/table_ids.h"
#include "tables/ge/ge_higher_registers.h"

namespace zv {

namespace {

constexpr TGeActivityLinkRegister kDonationLinks[] = {
    {7, IDTABLEDOSUPPORTERS, "Supporter %s er ekki til.", 3021246},
};

constexpr TGePersonKindRegister kDonationKinds[] = {
    {2, IDTABLEDOSUPPORTERS},
};

}  // namespace

void InstallDonationPortsForGe() {
  gGeActivityLinkRegisters.Add(kDonationLinks);
  gGePersonKindRegisters.Add(kDonationKinds);
}

}  // namespace zv

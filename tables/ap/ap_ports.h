// What the payables' tables, and the sales and purchase documents ranked above them, read of the
// projects (the funds come through the ledger's port): slots the projects' start-up fills,
// answering typed values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvDefaultDatabase;

// What a purchase or sales document's project check reads of its job, and what a head shows of it.
struct TProjectJobTerms {
  int32_t JobStatus = 0;  // _cbPJJobStatus...
  int32_t JobKeyStatus = 0;
  bool PhaseRequired = false;
  bool TaskRequired = false;
  bool RequestRequired = false;
  std::string ExtraInfo1;
};
// The terms of the job of that number; none when there is no such job. Filled by the projects.
extern THookSlot<std::optional<TProjectJobTerms>(TzvDefaultDatabase&, const std::string& job)> gProjectJobTerms;

}  // namespace zv

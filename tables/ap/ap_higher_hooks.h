// What the payables' tables read of modules ranked above them (the projects; the funds come
// through the ledger's port): slots those modules' start-ups fill, answering typed values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvDefaultDatabase;

// What a purchase line's project check reads of its job.
struct TProjectJobTerms {
  int32_t JobStatus = 0;
  int32_t JobKeyStatus = 0;
  bool PhaseRequired = false;
  bool TaskRequired = false;
};
// The terms of the job of that number; none when there is no such job. Filled by the projects.
extern THookSlot<std::optional<TProjectJobTerms>(TzvDefaultDatabase&, const std::string& job)> gProjectJobTerms;

}  // namespace zv

// The system module's ports: what its generators read of registers that belong to modules ranked
// above it. The higher modules fill them at start-up (<module>_ports_for_system); an unfilled slot
// raises "not built yet".
#pragma once

#include <string>

#include "facade/hook_slot.h"

namespace zv {

class TzvDefaultDatabase;
class TzvField;
class TzvTable;

// The job register of job numbers: the database's shared table on its number index, with its
// number field.
struct TSystemJobRegister {
  TzvTable* Jobs;
  TzvField* Number;
};
extern THookSlot<TSystemJobRegister(TzvDefaultDatabase&)> gSystemJobRegister;

// Whether the carrier is registered and takes shipments by web service.
extern THookSlot<bool(TzvDefaultDatabase&, const std::string&)> gSystemWebserviceCargoDeliverer;

}  // namespace zv

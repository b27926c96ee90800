/*
 * Hooks the e-documents' BDocMessageDocument into the general module's slot at start-up.
 */
#include "tables/startup/startup_ports_for_ge.h"

#include "edocs/bdoc_data_service.h"
#include "tables/ge/ge_ports.h"

namespace zv {

void InstallStartupPortsForGeneral() { gGeUBLMessageDocument.Fill(&BDocMessageDocument); }

}  // namespace zv

// The job a customer's card makes through the receivables' port.
#include "tables/pj/pj_ports_for_ar.h"

#include "tables/ar/ar_ports.h"
#include "tables/pj/pj_job_services.h"

namespace zv {

void InstallProjectPortsForReceivables() { gCreateNewJob.Fill(&CreateNewJob); }

}  // namespace zv

/*
 * Holds the module's two hook slots, each constructed with a text that describes what it supplies.
 */
#include "tables/system/system_ports.h"

namespace zv {

ZV_PORT_SLOT THookSlot<TSystemJobRegister(TzvDefaultDatabase&)> gSystemJobRegister{"The job register of job numbers"};
ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, const std::string&)> gSystemWebserviceCargoDeliverer{
    "The carriers of web-service shipments"};

}  // namespace zv

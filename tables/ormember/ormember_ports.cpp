/*
 * Provides the one definition of the optional fund-activity port declared extern.
 */
#include "tables/ormember/ormember_ports.h"

namespace zv {

ZV_PORT_SLOT TOptionalPort<bool(const std::string&, const std::string&, int32_t, int32_t)> gOnGetActiveInFund{
    "Whether a member is active in a fund"};

}  // namespace zv

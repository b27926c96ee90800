/*
 * Gives the job terms slot declared in ap_ports.h its single definition.
 */
#include "tables/ap/ap_ports.h"

namespace zv {

ZV_PORT_SLOT THookSlot<std::optional<TProjectJobTerms>(TzvDefaultDatabase&, const std::string&)> gProjectJobTerms{
    "The terms of a project job"};

}  // namespace zv

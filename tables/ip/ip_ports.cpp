/*
 * Defines the one slot that carries minimum-margin questions from the prices to the sales module.
 */
#include "tables/ip/ip_ports.h"

namespace zv {

ZV_PORT_SLOT THookSlot<std::optional<TIpMinMarginRule>(TzvDefaultDatabase&, TIpMinMarginFor, const std::string&,
                                                    const std::string&, uint32_t)>
    gIpMinMarginRule{"The minimum margins of sales"};

}  // namespace zv

/*
 * Defines two hook slots, each built with the text that names its operation in errors.
 */
#include "tables/or/or_ports.h"

namespace zv {

ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const std::string&)> gORCreateMemberFromJournal("ORCreateMemberFromJournal");
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const std::string&)> gORUnblockMember("unblocking a member from a journal line");

}  // namespace zv

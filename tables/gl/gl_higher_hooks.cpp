/*
 * Defines one hook slot, constant-initialized before any start-up code can fill it.
 */
#include "tables/gl/gl_higher_hooks.h"

namespace zv {

constinit THookSlot<bool(TzvDefaultDatabase&, const std::string&, const std::string&)> gDoAppealFundLinkExists{
    "Whether an appeal collects for a fund"};

}  // namespace zv

/*
 * Defines the project-job slot; constinit has it ready before any start-up code runs.
 */
#include "tables/ap/ap_higher_hooks.h"

namespace zv {

constinit THookSlot<std::optional<TProjectJobTerms>(TzvDefaultDatabase&, const std::string&)> gProjectJobTerms{
    "The terms of a project job"};

}  // namespace zv

// What the prices ask of the modules ranked above them, as slots those modules' start-ups fill.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "facade/hook_slot.h"

namespace zv {

class TzvDefaultDatabase;

// A salesperson's minimum-margin rule (the sales module's): the least margin ratio in percent and
// whether falling below it is an error rather than a warning.
struct TIpMinMarginRule {
  double MarginRatioPercent = 0;
  bool ShowAsError = false;
};
// What a minimum-margin rule is written for.
enum class TIpMinMarginFor { Item, ItemGroup, DiscountGroup };
// The first of the salesperson's rules for the code (of an item, an item group or a discount
// group) still valid on the packed date, or nothing. Leaves the sales module's shared object of
// the rules moved. Filled by the sales module.
extern THookSlot<std::optional<TIpMinMarginRule>(TzvDefaultDatabase& db, TIpMinMarginFor kind,
                                                 const std::string& salesPerson, const std::string& code,
                                                 uint32_t date)>
    gIpMinMarginRule;

}  // namespace zv

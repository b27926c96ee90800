// How much of an item sold to a customer the customer's payer bears: the payer-share rules by
// customer or payer group and by item, item group or discount group, valid up to their dates,
// else the share of the customer's payer group.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The payer's share of the item for the customer on the date: the first rule that gives one, by
// customer and item, payer group and item, customer and item group, payer group and item group,
// then by the item's discount group; a rule's amount when it has one (useAmount True), else its
// percent. Without a rule, ARPayerGroupShareByPercent. 0 (useAmount False) for an unknown
// customer. Moves the shared customer, item, payer-share and payer-group tables.
double ARPayerShareByPercent(TzvDefaultDatabase& db, const std::string& customer, const std::string& itemCode,
                             uint32_t date, bool& useAmount);

// The share of the customer's payer group: 0 for an unknown customer or one without a payer, the
// group's PayerSharePercent when the group is found, else 100.
double ARPayerGroupShareByPercent(TzvDefaultDatabase& db, const std::string& customer);

}  // namespace zv

/*
 * Tells the settlement base, as plain data, which payables table holds the settlements and which
 * holds the transactions they settle.
 */
#include "tables/ap/ap_ports_for_base.h"

#include "engine/table_ids.h"
#include "tables/base/base_ports.h"

namespace zv {

namespace {

constexpr TBaseSettledTransactions kPayablesSettled[] = {
    {.SettledTableId = IDTABLEAPSETTLED, .TransTableId = IDTABLEAPTRANSACTIONS, .BeforeSettledText = 3018262},
};

}  // namespace

void InstallPayablesPortsForBase() { gBaseSettledTransactions.Add(kPayablesSettled); }

}  // namespace zv

/*
 * Appends the receivables' settlement row, which ties the settled table to the transactions it
 * settles, to the settlement base's list.
 */
#include "tables/ar/ar_ports_for_base.h"

#include "engine/table_ids.h"
#include "tables/base/base_ports.h"

namespace zv {

namespace {

constexpr TBaseSettledTransactions kReceivablesSettled[] = {
    {.SettledTableId = IDTABLEARSETTLED, .TransTableId = IDTABLEARTRANSACTIONS, .BeforeSettledText = 3018260},
};

}  // namespace

void InstallReceivablesPortsForBase() { gBaseSettledTransactions.Add(kReceivablesSettled); }

}  // namespace zv

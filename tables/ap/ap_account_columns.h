// The account and amount columns that the payables journal lines show beside their own fields:
// the account's name, group, type and sub-group, the amount as debit or credit, and as income
// (sub-group 0) or expenditure (sub-group 1).
#pragma once

#include <string>

namespace zv {

class TzvTable;

// Adds the eight calculated columns to the table; called from its calculated-field creation.
void AddAccountColumns(TzvTable& table);
// Fills the active ones of them for the line's account and amount. The account columns are
// filled only when the account is in the chart of accounts; the shared chart is left on it.
void FillAccountColumns(TzvTable& table, const std::string& account, double amount);

}  // namespace zv

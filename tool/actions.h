// The tool's actions as the program body calls them. Each decides from its own keys whether it
// has work, prints its lines through the writer and raises what ends its run.
#pragma once

#include "tool/tool_program.h"

namespace zv {

class IniFile;
class TParamManager;
class TzvDefaultDatabase;
class TzvTable;

// Per company, in this order: record repairs (-DueDate, -Modified, -ALL), change-log clean-up
// (-Changes, -ALL), text replacement (-ReplaceText), benchmark (-Benchmark), purchase-invoice
// deletion (-VendorInvoiceDelete).
void PerformCorrections(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out);
void CleanUpChangeLogs(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out);
void ReplaceTexts(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out);
void RunBenchmark(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out);
// -VendorInvoiceDelete (any case): the window is today from 00:00 to now, its bounds replaced by
// -From and -To read as date and time in the process's format ("20.12.2018 14:00"); a value that
// is none raises the conversion error before anything is deleted.
void DeleteVendorInvoices(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out);
// Deletes the unbooked purchase invoices created from fromDate to toDate, bounds included:
// prints "Deleted Invoices:" and their number, then each one's id, number and vendor before it is
// deleted through the head table's delete. A head that refuses raises; heads deleted before stay
// deleted. The temporary key on the creation time is dropped again on every path.
void PerformRemoveInvoices(TzvDefaultDatabase& database, double fromDate, double toDate, const TToolWriter& out);
// Exports the table of -Table to the file of -To; the program body decides when it runs. In a run
// over several companies the company id goes into the file name, so each keeps its own file.
void ExportTable(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out,
                 bool severalCompanies = false);
// The number of the open table's key on RecordModified, added when the table has none. A key that
// another process added since the table was opened is taken as it is. Raises the record manager's
// error when the key can be neither found nor added.
int RecordModifiedIndex(TzvTable& table);
// The bank-account test: false (doing nothing) without -TestBank, else true after the test, which
// prints "Bank Account Valid : true" or "false", or "Error : " and the reason, and never raises.
// Its settings are the [BANK] keys of the ini file (none: no service address).
bool TestBankAccount(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out,
                     const IniFile* ini);

}  // namespace zv

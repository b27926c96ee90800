// Actions this version of the tool does not carry yet. Asked for, each says so through the
// tool's error path instead of silently doing nothing; not asked for, each does nothing.
#include "foundation/exception.h"
#include "tool/actions.h"
#include "tool/param_manager.h"

namespace zv {

namespace {

[[noreturn]] void NotYet(const char* key, const char* reason) {
  throw Exception(std::string("The action ") + key + " is not available in this version yet" +
                  (reason[0] ? std::string(": ") + reason : std::string()) + ".");
}

}  // namespace

void PerformCorrections(const TParamManager& params, TzvDefaultDatabase&, const TToolWriter&) {
  if (params.ContainsKey("DueDate")) NotYet("-DueDate", "");
  if (params.ContainsKey("Modified")) NotYet("-Modified", "");
  if (params.ContainsKey("ALL")) NotYet("-ALL", "");
}

void CleanUpChangeLogs(const TParamManager& params, TzvDefaultDatabase&, const TToolWriter&) {
  if (params.ContainsKey("Changes")) NotYet("-Changes", "");
}

void ReplaceTexts(const TParamManager& params, TzvDefaultDatabase&, const TToolWriter&) {
  if (params.ContainsKey("ReplaceText")) NotYet("-ReplaceText", "");
}

void RunBenchmark(const TParamManager& params, TzvDefaultDatabase&, const TToolWriter&) {
  if (params.ContainsKey("Benchmark")) NotYet("-Benchmark", "");
}

void DeleteVendorInvoices(const TParamManager& params, TzvDefaultDatabase&, const TToolWriter&) {
  if (params.ContainsKey("VendorInvoiceDelete"))
    NotYet("-VendorInvoiceDelete", "it needs the purchase-invoice tables");
}

void ExportTable(const TParamManager&, TzvDefaultDatabase&, const TToolWriter&) {
  NotYet("-Export", "");
}

bool TestBankAccount(const TParamManager& params, TzvDefaultDatabase&, const TToolWriter&) {
  if (!params.ContainsKey("TestBank")) return false;
  NotYet("-TestBank", "it needs the bank link");
}

}  // namespace zv

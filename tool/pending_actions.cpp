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

void DeleteVendorInvoices(const TParamManager& params, TzvDefaultDatabase&, const TToolWriter&) {
  if (params.ContainsKey("VendorInvoiceDelete"))
    NotYet("-VendorInvoiceDelete", "it needs the purchase-invoice tables");
}

}  // namespace zv

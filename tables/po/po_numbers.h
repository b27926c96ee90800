// The purchase-order journal's voucher numbers that other modules ask for. Built as far as the
// payables need it; the receipts themselves come with the purchasing module.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// The voucher of a purchase invoice booked from a receipt: with setting 24993 the next number of
// the special series of control string 24926 (written back under a lock); else with setting 24994
// control string 24927 followed by currentInvoiceNumber; else ''. Raises the engine's errors.
std::string PojNextVoucherNumber(TzvDefaultDatabase& db, const std::string& currentInvoiceNumber);

}  // namespace zv

// The payables module's running numbers and the vendor's due date: new vendor numbers and the
// special voucher numbers of received invoices, counted on company control strings.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The next vendor number (12 characters at most), counted on company control string 53
// ("AP-CURRENTAUTOVENDORNUMBER"): read, counted and written back while the row is locked (a
// waiting lock), so two users never draw the same number; "" without the row.
std::string GetNextAPVendorNumber(TzvDefaultDatabase& db);
// The next special voucher number of received invoices (control string 7) and of received
// e-invoices (control string 102), written back the same way; "" without the row.
std::string APNextIRSpecialVoucherNumber(TzvDefaultDatabase& db);
std::string APNextIRBDocSpecialVoucherNumber(TzvDefaultDatabase& db);
// The due date of the vendor's invoice dated invoiceDate (packed) by the vendor's payment term,
// with the term's whole rule (months, weeks, days, a fixed day of the month); the invoice date
// for a missing vendor or term. Moves the shared vendor and payment-term tables.
uint32_t APVendorDueDate(TzvDefaultDatabase& db, const std::string& vendor, uint32_t invoiceDate);
// The voucher of a purchase invoice booked from a receipt: with setting 24993 the next number of
// the special series of control string 24926 (written back under a lock); else with setting 24994
// control string 24927 followed by currentInvoiceNumber; else ''. Raises the engine's errors. Only
// the payables call it, so it lives here, below the purchasing module whose journal it numbers.
std::string PojNextVoucherNumber(TzvDefaultDatabase& db, const std::string& currentInvoiceNumber);

}  // namespace zv

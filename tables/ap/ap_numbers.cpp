/*
 * Draws payables numbers from the company's control strings and works out a vendor's due date. The
 * drawing functions differ in the control string they count on; the due date goes from the
 * vendor's row to its payment term.
 */
#include "tables/ap/ap_numbers.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/general_lookups.h"
#include "tables/ap/ap_settings.h"
#include "tables/ar/ar_terms.h"
#include "tables/ge/number_series.h"

namespace zv {

namespace {

constexpr int32_t kStringAutoVendorNumber = 53;
constexpr int32_t kStringIRBDocSpecialVoucher = 102;

}  // namespace

std::string GetNextAPVendorNumber(TzvDefaultDatabase& db) {
  return NextControlStringNumber(db, kStringAutoVendorNumber, 12, true);
}

std::string APNextIRSpecialVoucherNumber(TzvDefaultDatabase& db) {
  return NextSpecialVoucherNumber(db, kApIrSpecialVoucherNumber, true);
}

std::string APNextIRBDocSpecialVoucherNumber(TzvDefaultDatabase& db) {
  return NextSpecialVoucherNumber(db, kStringIRBDocSpecialVoucher, true);
}

uint32_t APVendorDueDate(TzvDefaultDatabase& db, const std::string& vendor, uint32_t invoiceDate) {
  if (!VendorExists(db, vendor, false)) return invoiceDate;
  // The term is copied from the row VendorExists has just found. A due date of 0 from the term
  // falls back to the invoice date.
  const std::string term = db.SharedTable(IDTABLEAPVENDORS).FieldByNameZv("PaymentTerm")->AsString();
  const uint32_t due = DueDateFromPaymentTerm(db, term, invoiceDate);
  return due != 0 ? due : invoiceDate;
}

namespace {

constexpr int32_t kPojPrefixed = 24994;
constexpr int32_t kPojSpecialSeriesString = 24926;
constexpr int32_t kPojPrefixString = 24927;

}  // namespace

// The special series wins when both settings are 1. Each call in that branch uses up a number, so
// call it once per voucher; the prefix branch counts nothing, and prefix "A" with invoice "1001"
// gives "A1001".
std::string PojNextVoucherNumber(TzvDefaultDatabase& db, const std::string& currentInvoiceNumber) {
  if (db.GetGeCtrlNumber(kApOnBookingPoJournalSpecialSeries) == 1)
    return NextSpecialVoucherNumber(db, kPojSpecialSeriesString, true);
  if (db.GetGeCtrlNumber(kPojPrefixed) == 1) return db.GetGeCtrlString(kPojPrefixString) + currentInvoiceNumber;
  return {};
}

}  // namespace zv

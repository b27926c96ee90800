/*
 * Chooses the voucher number of a purchase invoice booked from a receipt by asking two settings in
 * order, so the special series wins when both are 1.
 */
#include "tables/po/po_numbers.h"

#include "facade/default_database.h"
#include "tables/ge/number_series.h"

namespace zv {

namespace {

constexpr int32_t kSpecialSeries = 24993;          // "AP-ONBOOKINGPOJOURNALSPECIALSERIES"
constexpr int32_t kPrefixed = 24994;
constexpr int32_t kSpecialSeriesString = 24926;
constexpr int32_t kPrefixString = 24927;

}  // namespace

std::string PojNextVoucherNumber(TzvDefaultDatabase& db, const std::string& currentInvoiceNumber) {
  if (db.GetGeCtrlNumber(kSpecialSeries) == 1) return NextSpecialVoucherNumber(db, kSpecialSeriesString, true);
  // Prefix R and invoice 1042 give R1042.
  if (db.GetGeCtrlNumber(kPrefixed) == 1) return db.GetGeCtrlString(kPrefixString) + currentInvoiceNumber;
  return {};
}

}  // namespace zv

/*
 * Answers questions about a booking and its prices, invoices and memos, tests whether dated rows
 * overlap, and writes dated rows and prospects under a lock. Most lookups put a shared table on a
 * row and read it directly afterwards, so nothing may move that table in between. The overlap
 * questions differ only in table, index and key; they meet in AnyOverlap, which applies
 * EMPeriodsOverlap row by row.
 */
#include "tables/ar/cr_prospect.h"
#include "tables/em/em_booking_info.h"

#include <set>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_register_invoices.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/memo_services.h"

namespace zv {

namespace {

// Goes to both GeMemoCount and GetGeMemo, so that the pages counted are the pages read.
constexpr int32_t kBookingMemoMisc = 0;

// Walks the rows of the range until one other than `self` overlaps d1..d2.
bool AnyOverlap(TzvTable& t, int index, const std::vector<Variant>& key, int32_t self, const char* fromField,
                const char* toField, double d1, double d2) {
  TzvTableState state(t);
  // The same key as lower and upper bound leaves just the rows that equal it in the fields given.
  state.Index(index).Range(key, key);
  // The row with the id self is passed over, so a stored row does not clash with its own changed
  // dates. An empty range answers false.
  for (t.First(); !t.Eof(); t.Next())
    if (t.FieldByNameZv("RecordId")->AsInteger() != self &&
        EMPeriodsOverlap(t.FieldByNameZv(fromField)->AsFloat(), t.FieldByNameZv(toField)->AsFloat(), d1, d2))
      return true;
  return false;
}

// The booking of the number on the shared booking table; false when there is none.
bool OnBooking(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  return EMBookingExists(db, bookingNumber, false);
}
// Says nothing about the position: a lookup such as OnBooking must have found the booking before
// fields are read through this.
TzvTable& Bookings(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMBOOKING); }

}  // namespace

bool EMPeriodsOverlap(double from, double to, double d1, double d2) {
  return (from <= d1 && d1 < to) || (from < d2 && d2 <= to) || (d1 <= from && to <= d2);
}

void PostDatedRowUnderFamilyLock(TzvTable& row, const std::string& family, bool validated,
                                 const std::function<bool()>& overlaps, const std::function<void()>& post) {
  // The overlap test and the post are handed over together so that both belong to one locked step;
  // tested beforehand, two writers could each find the dates free. Rows that may clash need the
  // same family.
  WriteOnceUnderCodeLock(
      row, family,
      [&] {
        // With validated false the overlap test is not run at all. An empty text means there is no
        // objection to the post.
        return validated && overlaps()
                   ? zvFormatString("Dagsetningar á þessari færslu skarast á við aðra færslu", {}, 3033940)
                   : std::string();
      },
      row.FieldByNameZv("FromDate"), post);
}

void GetEMBookingAmountInfo(TzvDefaultDatabase& db, const std::string& bookingNumber, double& totalAmount,
                            double& invoicedAmount, double& openInvoicedAmount, double& invoicedCurAmount,
                            double& openInvoicedCurAmount) {
  // Set first, so an unknown booking leaves zeros and not the caller's old values.
  totalAmount = invoicedAmount = openInvoicedAmount = invoicedCurAmount = openInvoicedCurAmount = 0;
  const int32_t booking = GetEMBookingID(db, bookingNumber);
  if (booking < 0) return;
  // An object of its own: its amount with tax is a calculated value, switched on here alone.
  _TTableEMBookingSaleLines lines(&db);
  lines.Open();
  TzvField* net = lines.FieldByNameZv("NetAmountWithTax");
  net->SetActive(true);
  lines.SetIndexNumber(kEMSaleLinesByBooking);
  lines.SetRange({Variant(booking)}, {Variant(booking)});
  // Several lines can lie on one invoice, whose total must be added once: three lines on a head of
  // 1000 add 1000, not 3000. The state is part of the key because heads come from different
  // tables, where the same id can mean different invoices.
  std::set<std::pair<int32_t, int32_t>> seen;  // invoice state, head
  for (lines.First(); !lines.Eof(); lines.Next()) {
    const int32_t status = lines.FieldByNameZv("InvoiceStatus")->AsInteger();
    const int32_t head = lines.FieldByNameZv("SoHeadRecId")->AsInteger();
    if (status != kEMSaleLineNotInvoiced && seen.insert({status, head}).second) {
      // Sales heads and point-of-sale invoices are read by table id: this module includes neither.
      const bool open = status == kEMSaleLineUnpostedInvoice || status == kEMSaleLineUnpostedPosInvoice;
      const bool pos = status == kEMSaleLineUnpostedPosInvoice || status == kEMSaleLinePostedPosInvoice;
      TzvTable& heads = db.SharedTable(pos ? IDTABLEEMINVOICES : open ? IDTABLESOHEAD : IDTABLESOPOSTEDHEAD);
      // The constant is the invoice table's, yet it is used for all three tables, so each must
      // keep its record id under that index number.
      heads.SetIndexNumber(_TTableEMInvoices::kByRecordId);
      // A head that is not found adds nothing. One that is found adds its whole total, whatever
      // share of it comes from this booking's lines.
      if (heads.Findkey({Variant(head)})) {
        const double amount = heads.FieldByNameZv("TotalAmount")->AsFloat();
        // No currency amount is read for point-of-sale invoices; they add 0 to the currency sums.
        const double cur = pos ? 0 : heads.FieldByNameZv("TotalCurAmount")->AsFloat();
        (open ? openInvoicedAmount : invoicedAmount) += amount;
        (open ? openInvoicedCurAmount : invoicedCurAmount) += cur;
      }
    }
    // Added for every line, invoiced or not, so the total comes from the lines while the invoiced
    // sums come from the heads.
    totalAmount += net->AsFloat();
  }
}

bool EMHotelRoomPricesDatesIntersect(TzvDefaultDatabase& db, int32_t optionsSelectionRecId, int32_t roomPriceRecId,
                                     double dateFrom, double dateTo) {
  return AnyOverlap(*db.ReturnTable(&k_TTableEMHotelroomPricesClass), kEMRoomPricesBySetup,
                    {Variant(optionsSelectionRecId)}, roomPriceRecId, "FromDate", "ToDate", dateFrom, dateTo);
}

bool EMResourceAvailabilityDatesIntersect(TzvDefaultDatabase& db, int32_t ownerRecordId, const std::string& groupId,
                                          int32_t availabilityRecId, double dateFrom, double dateTo) {
  return AnyOverlap(*db.ReturnTable(&k_TTableEMResourceAvailabilityClass), kEMResourceAvailabilityByOwnerAndGroup,
                    {Variant(ownerRecordId), Variant(groupId)}, availabilityRecId, "DateFrom", "DateTo", dateFrom,
                    dateTo);
}

bool EMResourcePricesDatesIntersect(TzvDefaultDatabase& db, int32_t ownerRecordId, const std::string& groupId,
                                    int32_t resourcePriceRecId, double dateFrom, double dateTo) {
  return AnyOverlap(*db.ReturnTable(&k_TTableEMResourcePricesClass), kEMResourcePricesByOwnerAndGroup,
                    {Variant(ownerRecordId), Variant(groupId)}, resourcePriceRecId, "DateFrom", "DateTo", dateFrom,
                    dateTo);
}

int32_t EMBookingType(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  // This lookup puts the shared table on the row that the next line reads.
  EMBookingExists(db, bookingNumber, true);
  return Bookings(db).FieldByNameZv("BookingType")->AsInteger();
}

std::string EMBookingDescription(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  return OnBooking(db, bookingNumber) ? Bookings(db).FieldByNameZv("Description")->AsString() : std::string();
}

int32_t EMBookingColor(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  // -1 stands for no booking, which keeps it apart from a stored colour of 0.
  return OnBooking(db, bookingNumber) ? Bookings(db).FieldByNameZv("LabelColor")->AsInteger() : -1;
}

std::string EMBookingDefaultPrice(TzvDefaultDatabase& db, int32_t bookingRecordId) {
  TzvTable& t = *db.ReturnTable(&k_TTableEMPriceClass);
  TzvTableState state(t);
  state.Index(_TTableEMPrice::kByEventBookingRecordIdPriceId).Range({Variant(bookingRecordId)}, {Variant(bookingRecordId)});
  // The index runs by booking and then price id, so the default is the booking's first price in
  // that order; empty when it has none.
  t.First();
  return t.Eof() ? std::string() : t.FieldByNameZv("PriceId")->AsString();
}

double EMBookingPrice(TzvDefaultDatabase& db, int32_t bookingRecId, const std::string& priceId) {
  // A price that is missing and a price of 0 both answer 0.
  if (!EMPriceExits(db, priceId, bookingRecId, false)) return 0;
  return db.SharedTable(IDTABLEEMPRICE).FieldByNameZv("PriceWithTax")->AsFloat();
}

std::string EMGetAllBookingMemo(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  const int32_t booking = GetEMBookingID(db, bookingNumber);
  if (booking < 0) return {};
  const int32_t pages = GeMemoCount(db, IDTABLEEMBOOKING, booking, kBookingMemoMisc);
  const std::string cr(1, '\r');
  std::string all;
  for (int32_t page = 0; page < pages; ++page) {
    std::string name;
    // Must come before the text is put together, as it also fills in the page's name.
    const std::string text = GetGeMemo(db, IDTABLEEMBOOKING, booking, kBookingMemoMisc, page, name);
    // A page named A with text T becomes CR, "A: ", CR, T, CR; two pages in a row therefore have
    // an empty line between them.
    all += cr + zvFormatString("%s: %s", {name, cr}, 3036555) + text + cr;
  }
  return all;
}

void EMCreateCRMProcpects(TzvDefaultDatabase& db, const std::string& number, const std::string& name) {
  TzvTable& t = db.SharedTable(IDTABLECRMPROSPECTS);
  // Set before the locked step, because the search inside it uses whatever index the table is on.
  // A prospect already there keeps his stored name.
  t.SetIndexNumber(_TTableCRProspect::kByIdNumber);
  // Two bookings naming one new prospect at once: he is made once.
  FindOrMakeUnderKeyLock(
      t, "id " + ISLUppercaseString(number), [&] { return t.Findkey({Variant(number)}); },
      [&] {
        t.Insert();
        TzvTableState undo;
        // If setting a field or the post throws, the shared table would stay in insert state for
        // its next user; this cancels the half-made row on the way out.
        undo.OnExit([&] { if (t.State() == dsInsert) t.Cancel(); });
        t.FieldByNameZv("IdNumber")->SetAsString(number);
        t.FieldByNameZv("FullName")->SetAsString(name);
        t.Post();
        undo.KeepChanges();
      });
}

}  // namespace zv

/*
 * Works on sale lines in bulk and on a booking's refresh flag, through table objects the database
 * shares with other code. The functions that walk or search take a TzvTableState first, so the
 * index and range they set last only as long as the call; EMBookingSaleLinesToSOInvoice takes
 * none, because the changed table is its result. Each edit is paired with an undo step that
 * cancels it if an exception comes before the post. The invoice move collects its lines from the
 * shared table, then flags each booking and changes each line through the second object.
 */
#include "tables/em/em_sale_line_ops.h"

#include <vector>

#include "dataset/variant.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_sale_lines.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

TzvTable& Lines(TzvDefaultDatabase& db) { return db.SharedTable(&k_TTableEMBookingSaleLinesClass); }
// A separate object from the shared one, so a change made through it does not move the shared
// table's row.
TzvTable& SecondLines(TzvDefaultDatabase& db) { return *db.ReturnTable(&k_TTableEMBookingSaleLinesClass); }

}  // namespace

bool UpdateEMBookingSaleLine(TzvDefaultDatabase& db, int32_t bookingRecId, int32_t participantRecId,
                             const std::string& salesPerson, double discount, int32_t discountType) {
  TzvTable& t = Lines(db);
  TzvTableState state(t);
  const std::vector<Variant> key{Variant(bookingRecId), Variant(participantRecId)};
  // Neither the sales person nor the discount is part of this key, so posting a line does not
  // shift it within the range being walked.
  state.Index(kEMSaleLinesByParticipant).Range(key, key);
  bool changed = false;
  for (t.First(); !t.Eof(); t.Next()) {
    if (t.FieldByNameZv("InvoiceStatus")->AsInteger() != kEMSaleLineNotInvoiced) continue;
    t.Edit();
    TzvTableState undo;
    // If a field rule or the post throws, the shared table would otherwise be left in edit for its
    // next user.
    undo.OnExit([&] { if (t.State() == dsEdit) t.Cancel(); });
    t.FieldByNameZv("SalesPerson")->SetAsString(salesPerson);
    if (discountType == _cbDtPercent) t.FieldByNameZv("ItemDiscountPercent")->SetAsFloat(discount);
    if (discountType == _cbDtAmount) t.FieldByNameZv("ItemDiscountWithTax")->SetAsFloat(discount);
    t.Post();
    undo.KeepChanges();
    // Tells that a line was posted, even one that already held these values.
    changed = true;
  }
  return changed;
}

int32_t UpdateEMBookingSaleLinesInvoiceLink(TzvDefaultDatabase& db, int32_t soHeadRecIdFrom, int32_t invoiceStatusFrom,
                                            int32_t soHeadRecIdTo, int32_t invoiceStatusTo,
                                            bool /*skipParticipantStatusUpdate*/) {
  int32_t moved = 0;
  RunInTransaction(&db, [&] {
    // The ids first: each change moves its line out of the range walked.
    std::vector<std::pair<int32_t, int32_t>> lines;  // record id, booking
    {
      TzvTable& t = Lines(db);
      TzvTableState state(t);
      const std::vector<Variant> key{Variant(soHeadRecIdFrom), Variant(invoiceStatusFrom)};
      state.Index(kEMSaleLinesByInvoice).Range(key, key);
      for (t.First(); !t.Eof(); t.Next())
        lines.emplace_back(t.FieldByNameZv("RecordId")->AsInteger(), t.FieldByNameZv("BookingRecordId")->AsInteger());
    }
    TzvTable& second = SecondLines(db);
    TzvTableState state(second);
    state.Index(kEMSaleLinesById);
    for (auto [id, booking] : lines) {
      // Flagged before the line is looked up again, so the booking is marked even if the line has
      // since been deleted or moved.
      SetRefreshBookingPending(db, booking, true);
      if (!second.Findkey({Variant(id)})) continue;
      second.Edit();
      TzvTableState undo;
      // Runs on the continue below too, which lets go of a line that no longer matches.
      undo.OnExit([&] { if (second.State() == dsEdit) second.Cancel(); });
      // Held now: a line another user moved off the invoice since the walk is his, not this move's.
      if (second.FieldByNameZv("SoHeadRecId")->AsInteger() != soHeadRecIdFrom ||
          second.FieldByNameZv("InvoiceStatus")->AsInteger() != invoiceStatusFrom)
        continue;
      second.FieldByNameZv("InvoiceStatus")->SetAsInteger(invoiceStatusTo);
      second.FieldByNameZv("SoHeadRecId")->SetAsInteger(soHeadRecIdTo);
      second.Post();
      undo.KeepChanges();
      ++moved;
    }
  });
  return moved;
}

double GetEMBookingSaleLinesTotal(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                  bool includeIncludedInPrice, bool includeNotIncludedInPrice) {
  const int32_t id = GetEMBookingID(db, bookingNumber);
  TzvTable& t = Lines(db);
  TzvTableState state(t);
  state.Index(kEMSaleLinesByBooking).Range({Variant(id)}, {Variant(id)});
  double total = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    const bool included = t.FieldByNameZv("IncludedInPrice")->AsBoolean();
    // With both arguments false each line is skipped and the total is 0.
    if (included ? !includeIncludedInPrice : !includeNotIncludedInPrice) continue;
    // Two at 1000 with a 10 percent discount add 2 x 1000 x 0.9 = 1800.
    total += t.FieldByNameZv("Quantity")->AsFloat() * t.FieldByNameZv("ItemPriceWithTax")->AsFloat() *
             (1 - t.FieldByNameZv("ItemDiscountPercent")->AsFloat() / 100);
  }
  return total;
}

int32_t EMBookingSaleLinesToSOInvoice(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  TzvTable& t = Lines(db);
  // The old range is dropped first; with an empty number no new one is set, so the whole index
  // stays open to the caller.
  t.CancelRange();
  t.SetIndexNumber(kEMSaleLinesByBooking);
  if (!bookingNumber.empty()) {
    const int32_t id = GetEMBookingID(db, bookingNumber);
    t.SetRange({Variant(id)}, {Variant(id)});
  }
  return 0;
}

void SetRefreshBookingPending(TzvDefaultDatabase& db, int32_t bookingRecId, bool refreshBookingPending) {
  TzvTable& t = db.SharedTable(&k_TTableEMBookingControlClass);
  TzvTableState state(t);
  state.Index(_TTableEMBookingControl::kByEventBookingRecordId);
  if (!t.Findkey({Variant(bookingRecId)})) return;
  TzvField* flag = t.FieldByNameZv("RefreshBookingPending");
  // A flag that already has the wanted value costs no write, which matters when many lines of one
  // booking are moved.
  if (flag->AsBoolean() == refreshBookingPending) return;
  t.Edit();
  TzvTableState undo;
  undo.OnExit([&] { if (t.State() == dsEdit) t.Cancel(); });
  flag->SetAsBoolean(refreshBookingPending);
  t.Post();
  undo.KeepChanges();
}

bool IsRefreshBookingPending(TzvDefaultDatabase& db, int32_t bookingRecId) {
  TzvTable& t = db.SharedTable(&k_TTableEMBookingControlClass);
  TzvTableState state(t);
  state.Index(_TTableEMBookingControl::kByEventBookingRecordId);
  // The flag is read only after the search succeeds; otherwise the table would stand on some other
  // row.
  return t.Findkey({Variant(bookingRecId)}) && t.FieldByNameZv("RefreshBookingPending")->AsBoolean();
}

}  // namespace zv

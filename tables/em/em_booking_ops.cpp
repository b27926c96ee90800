/*
 * Answers questions about a booking and removes the rows that hang on it. A look-up by number or
 * record id goes through WithBooking, which finds the row, reads one field and gives the caller's
 * fallback value when there is no row. A delete is meant to run in order: the lock inside the
 * caller's transaction, then EMBooking_CanDelete, then EMBookDeleteLinks, which asks neither of
 * the first two itself. The link removals work on yourDatabase, while the questions and the
 * resource release work on db.
 */
#include "tables/em/em_booking_ops.h"

#include "dataset/variant.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resources.h"
#include "tables/ge/activity_lists.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

TzvTable& EMBookingOpsSecond(TzvDefaultDatabase& db, const TzvTableClassInfo& cls) { return *db.ReturnTable(&cls); }

// Finds the booking on the second booking object by a key; the guard keeps its index.
template <class R, class F>
R WithBooking(TzvDefaultDatabase& db, int index, const Variant& key, F&& found, R missing) {
  // The field is read while the row is still found, and the result is a value of its own, so it
  // outlives the guard that puts the table back. R is deduced from the fallback, which is why
  // callers write int32_t{-1} and not a bare literal of another type.
  TzvTable& t = EMBookingOpsSecond(db, k_TTableEMBookingClass);
  TzvTableState state(t);
  state.Index(index);
  return t.Findkey({key}) ? found(t) : missing;
}

}  // namespace

// The fallback is -1 and not 0: the participant count by number tests for an id below 0 to
// recognise an unknown booking.
int32_t GetEMBookingID(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  return WithBooking(db, kEMBookingByNumber, Variant(bookingNumber),
                     [](TzvTable& t) { return t.FieldByNameZv("RecordId")->AsInteger(); }, int32_t{-1});
}

std::string EMGetBookingNumber(TzvDefaultDatabase& db, int32_t bookingRecId) {
  return WithBooking(db, kEMBookingById, Variant(bookingRecId),
                     [](TzvTable& t) { return t.FieldByNameZv("BookingNumber")->AsString(); }, std::string());
}

int32_t GetEMBookingType(TzvDefaultDatabase& db, int32_t bookingRecId) {
  return WithBooking(db, kEMBookingById, Variant(bookingRecId),
                     [](TzvTable& t) { return t.FieldByNameZv("BookingType")->AsInteger(); }, int32_t{0});
}

int32_t GetEMBookingType(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  return WithBooking(db, kEMBookingByNumber, Variant(bookingNumber),
                     [](TzvTable& t) { return t.FieldByNameZv("BookingType")->AsInteger(); }, int32_t{0});
}

// The row has to be found before the lock is asked for, because the lock is taken on the table's
// current record. A missing booking raises instead of returning, so the caller cannot go on to
// write rows without holding a lock.
void LockEMBookingUntilTransactionEnds(TzvDefaultDatabase& db, int32_t bookingRecordId) {
  TzvTable& bookings = db.SharedTable(IDTABLEEMBOOKING);
  TzvTableState state(bookings);
  state.Index(kEMBookingById);
  if (!bookings.Findkey({Variant(bookingRecordId)}))
    throw Exception(zvFormatString("Bókun með auðkenni %s er ekki til", {std::to_string(bookingRecordId)}, 0));
  // A multiple lock: the shared table may hold the lock of another booking of the transaction.
  UnLockWhenTransactionEnds(bookings, LockWaitingOrRefuse(bookings, lmM_WAIT_LOCK));
}

// The invoice test comes first, so a seminar with both an invoiced line and students is refused
// with the invoice text. The inner block ends the guard on the sale lines before the seminar test
// starts.
bool EMBooking_CanDelete(TzvDefaultDatabase& db, int32_t bookingRecordId, std::string& errorText) {
  errorText.clear();
  {
    TzvTable& lines = EMBookingOpsSecond(db, k_TTableEMBookingSaleLinesClass);
    TzvTableState state(lines);
    // The same key at both ends limits the walk to this booking's lines. A booking without lines
    // passes straight through.
    state.Index(kEMSaleLinesByBooking).Range({Variant(bookingRecordId)}, {Variant(bookingRecordId)});
    for (lines.First(); !lines.Eof(); lines.Next())
      if (lines.FieldByNameZv("InvoiceStatus")->AsInteger() != _cbEMNoInvoice) {
        // One line with any status but _cbEMNoInvoice is enough to refuse. The number for the text
        // is looked up on the booking table, not on the sale lines being walked.
        errorText = zvFormatString("Búið er að stofna reikninga á bókun %s.", {EMGetBookingNumber(db, bookingRecordId)},
                                   3031211);
        return false;
      }
  }
  return EMBooking_CanDeleteSeminar(db, bookingRecordId, errorText);
}

bool EMBooking_CanDeleteSeminar(TzvDefaultDatabase& db, int32_t bookingRecordId, std::string& errorText) {
  errorText.clear();
  // The kind is tested first, so the participant rows are walked just for a seminar.
  if (GetEMBookingType(db, bookingRecordId) == kEMKindSeminar && EMParticipantCount(db, bookingRecordId) > 0) {
    errorText = zvFormatString("Námskeiðið inniheldur nemendur", {}, 3039480);
    return false;
  }
  return true;
}

namespace {

// Runs the work in a transaction of yourDatabase.
template <class F>
void OnDatabase(TzvDefaultDatabase& yourDatabase, F&& work) {
  // The work receives the database the transaction was opened on, so its deletes fall inside that
  // transaction.
  RunInTransaction(&yourDatabase, [&] { work(yourDatabase); });
}

}  // namespace

// An error in one step is raised out of here and the later steps do not run.
void EMBookDeleteLinks(TzvDefaultDatabase& db, int32_t bookingRecordId, TzvDefaultDatabase& yourDatabase) {
  OnDatabase(yourDatabase, [&](TzvDefaultDatabase& on) {
    TableDeleteTransactions(on, &k_TTableEMBookingControlClass, _TTableEMBookingControl::kByEventBookingRecordId,
                            {Variant(bookingRecordId)});
  });
  EMBookDeleteParticipants(db, bookingRecordId, yourDatabase);
  EMBookDeletePrices(db, bookingRecordId, yourDatabase);
  EMBookDeleteGeActionLoggs(db, bookingRecordId, yourDatabase);
}

void EMBookDeleteParticipants(TzvDefaultDatabase&, int32_t bookingRecordId, TzvDefaultDatabase& yourDatabase) {
  OnDatabase(yourDatabase, [&](TzvDefaultDatabase& on) {
    TableDeleteTransactions(on, &k_TTableEMParticipantsClass, kEMParticipantsByBooking, {Variant(bookingRecordId)});
  });
}

void EMBookDeletePrices(TzvDefaultDatabase&, int32_t bookingRecordId, TzvDefaultDatabase& yourDatabase) {
  OnDatabase(yourDatabase, [&](TzvDefaultDatabase& on) {
    // The index goes by booking and price id; giving the booking alone makes the key match all its
    // prices.
    TableDeleteTransactions(on, &k_TTableEMPriceClass, _TTableEMPrice::kByEventBookingRecordIdPriceId,
                            {Variant(bookingRecordId)});
  });
}

void EMBookDeleteGeActionLoggs(TzvDefaultDatabase&, int32_t bookingRecordId, TzvDefaultDatabase& yourDatabase) {
  // Every action-log row of the booking goes, whatever its date.
  OnDatabase(yourDatabase, [&](TzvDefaultDatabase& on) {
    // The first value fills the link type of the index. Without it, the record id could not be
    // matched alone, and rows of another link type may carry the same id.
    TableDeleteTransactions(on, &k_TTableGeActionLoggClass, _TTableGeActionLogg::kByLinkTypeLinkIdActionDate,
                            {Variant(2), Variant(bookingRecordId)});
  });
}

// Opens no transaction of its own; a caller that needs this change to stand or fall with others
// must have one open.
void EMClearResourceBookingLink(TzvDefaultDatabase& db, int32_t resourceRecordId) {
  TzvTable& t = db.SharedTable(&k_TTableEMResourceClass);
  TzvTableState state(t);
  state.Index(_TTableEMResource::kByRecordId);
  if (!t.Findkey({Variant(resourceRecordId)})) return;
  t.Edit();
  t.FieldByNameZv("BookingRecId")->SetAsInteger(-1);
  t.Post();
}

// Counts by walking the booking's rows. A code that _BOff_ leaves empty switches the comparison
// off, so with three rows in rooms 101, 101 and 102 the code 101 gives 2 and an empty code gives
// 3.
int32_t EMParticipantCount(TzvDefaultDatabase& db, int32_t bookingRecId, const std::string& resourceCode) {
  TzvTable& t = EMBookingOpsSecond(db, k_TTableEMParticipantsClass);
  TzvTableState state(t);
  state.Index(kEMParticipantsByBooking).Range({Variant(bookingRecId)}, {Variant(bookingRecId)});
  const std::string code = _BOff_(resourceCode);
  int32_t count = 0;
  for (t.First(); !t.Eof(); t.Next())
    if (code.empty() || StringMin(t.FieldByNameZv("Resource")->AsString(), code) == 0) ++count;
  return count;
}

int32_t EMParticipantCount(TzvDefaultDatabase& db, const std::string& bookingNumber, const std::string& resourceCode) {
  // Must come before the call below: the overload by record id takes an empty code to mean all
  // participants, while here it means none.
  if (_BOff_(resourceCode).empty()) return 0;
  const int32_t id = GetEMBookingID(db, bookingNumber);
  return id < 0 ? 0 : EMParticipantCount(db, id, resourceCode);
}

int32_t EMParticipantCount(TzvDefaultDatabase& db, int32_t bookingRecId) {
  return EMParticipantCount(db, bookingRecId, std::string());
}

// The owner type is the leading part of the key, so a number that exists under another type is not
// found. Here the answer for a missing owner is 0, unlike the -1 of GetEMBookingID.
int32_t GetEMMasterResourceGroupOwnerId(TzvDefaultDatabase& db, const std::string& ownerNumber,
                                        int32_t ownerType, bool raiseIfNot) {
  TzvTable& t = EMBookingOpsSecond(db, k_TTableEMResourceGroupOwnerClass);
  TzvTableState state(t);
  state.Index(_TTableEMResourceGroupOwner::kByOwnerTypeNumber);
  if (t.Findkey({Variant(ownerType), Variant(ownerNumber)})) return t.FieldByNameZv("RecordId")->AsInteger();
  if (raiseIfNot)
    throw Exception(notexistsText(zvFormatString("Forðaeigandi er ekki til", {}, 3024881), ownerNumber));
  return 0;
}

std::string GetEMMasterResourceGroupOwnerNumber(TzvDefaultDatabase& db, int32_t ownerRecId,
                                                int32_t ownerType, bool raiseIfNot) {
  TzvTable& t = EMBookingOpsSecond(db, k_TTableEMResourceGroupOwnerClass);
  TzvTableState state(t);
  state.Index(_TTableEMResourceGroupOwner::kByOwnerTypeRecordId);
  if (t.Findkey({Variant(ownerType), Variant(ownerRecId)})) return t.FieldByNameZv("Number")->AsString();
  if (!raiseIfNot) return {};
  const std::string id = std::to_string(ownerRecId);
  // The class of the error depends on the type asked for: a handler for EHotelServiceException
  // catches a missing hotel, while other owner types raise the plain Exception.
  if (ownerType == kEMOwnerTypeHotel)
    throw EHotelServiceException(zvFormatString("Það er ekkert hótel með auðkennið %s til í kerfinu", {id}, 3030896));
  throw Exception(zvFormatString("Forðaflokka eigandi með auðkennið %s er ekki til", {id}, 3030897));
}

}  // namespace zv

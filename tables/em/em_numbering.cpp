/*
 * Draws booking and reservation numbers from the company number series and answers short questions
 * about the booking types of a kind. The code works on the database's shared booking type table: a
 * lookup places it on a type, and the lines after it read the prefix, kind or code from that row.
 * The kind then picks the series, and the prefix goes in front of the number. The type questions
 * share one walk over the types of a kind.
 */
#include "tables/em/em_numbering.h"

#include "dataset/variant.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_settings.h"
#include "tables/ge/number_series.h"

namespace zv {

namespace {

_TTableEMBookingType& Types(TzvDefaultDatabase& db) {
  return static_cast<_TTableEMBookingType&>(db.SharedTable(&k_TTableEMBookingTypeClass));
}

// Walks the types of the kind in code order; visit answers false to stop.
template <class F>
void ForTypesOfKind(TzvDefaultDatabase& db, int32_t kind, F&& visit) {
  // The visitor is handed the shared table itself, standing on the row, so it has to copy what it
  // wants to keep.
  _TTableEMBookingType& t = Types(db);
  TzvTableState state(t);
  state.Index(_TTableEMBookingType::kByKindAndCode).Range({Variant(kind)}, {Variant(kind)});
  for (t.First(); !t.Eof(); t.Next())
    if (!visit(t)) break;
}

}  // namespace

int32_t EMBookingNumberSeries(int32_t bookingKind) {
  switch (bookingKind) {
    case kEMKindUndefined:
    case kEMKindEvent: return 73;
    case kEMKindSeminar: return 64;
    case kEMKindHotel: return 57;
    case kEMKindConference: return 72;
    default:
      // An unknown kind stops here, before any series is read or advanced.
      throw Exception(Format("Bókunartegund %d hefur enga númeraröð", bookingKind));
  }
}

std::string GetNextEMBookingNumber(TzvDefaultDatabase& db, const std::string& bookingTypeCode,
                                   bool incBookingNumber) {
  // Must come first: the shared table stands on the type afterwards, and the prefix and kind are
  // read from it.
  EMBookingTypeExists(db, bookingTypeCode, true);
  _TTableEMBookingType& t = Types(db);
  const std::string prefix = t.Obj().BookingNumberPrefix->AsString();
  // Only the low seven bits are the kind: a stored 131 (0x83) gives 3 and so series 57, where the
  // unmasked value would be refused.
  const int32_t series = EMBookingNumberSeries(t.Obj().BookingType->AsInteger() & 0x7F);
  const int32_t n = incBookingNumber ? GetNextGeNumbers(db, series) : GetGeNumbers(db, series);
  return prefix + std::to_string(n);
}

std::string GetNextEMBookingNumber(TzvDefaultDatabase& db, int32_t bookingKind, bool incBookingNumber) {
  EMBookingTypeOfKindExists(db, bookingKind, true);
  return GetNextEMBookingNumber(db, Types(db).Obj().Code->AsString(), incBookingNumber);
}

int32_t GetCurrentEMBookingNumberTail(TzvDefaultDatabase& db, int32_t bookingKind) {
  return GetGeNumbers(db, EMBookingNumberSeries(bookingKind));
}

void DecNextEMBookingNumber(TzvDefaultDatabase& db, int32_t bookingKind) {
  StepBackGeNumbers(db, EMBookingNumberSeries(bookingKind));
}

std::string GetNextEMReservationNumber(TzvDefaultDatabase& db) {
  return std::to_string(GetNextGeNumbers(db, kEMReservationNumberSeries));
}

std::string GetDefaultEMBookingTypeCode(TzvDefaultDatabase& db, int32_t bookingKind) {
  std::string code;
  int count = 0;
  ForTypesOfKind(db, bookingKind, [&](_TTableEMBookingType& t) {
    code = t.Obj().Code->AsString();
    // Stops at the second type, which is enough to know the kind has more than one; the code
    // copied by then is dropped below.
    return ++count < 2;
  });
  return count == 1 ? code : std::string();
}

int32_t GetEMBookingTypeCount(TzvDefaultDatabase& db, int32_t bookingKind) {
  int32_t count = 0;
  // The comma expression counts the row and then answers true, so the walk runs to the end.
  ForTypesOfKind(db, bookingKind, [&](_TTableEMBookingType&) { return ++count, true; });
  return count;
}

std::string GetEMBookingTypeCode(TzvDefaultDatabase& db, int32_t bookingKind) {
  std::string code;
  ForTypesOfKind(db, bookingKind, [&](_TTableEMBookingType& t) {
    code = t.Obj().Code->AsString();
    return false;
  });
  return code;
}

int32_t GetEMBookingTypeColor(TzvDefaultDatabase& db, int32_t bookingKind) {
  int32_t color = 0;
  ForTypesOfKind(db, bookingKind, [&](_TTableEMBookingType& t) {
    color = t.Obj().LabelColor->AsInteger();
    return false;
  });
  return color;
}

bool UseHotelBookings(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kEmUseHotelBookings) == 1; }
bool UseCourseBookings(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kEmUseCourseBookings) == 1; }
bool UseEventBookings(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kEmUseUndefinedBookings) == 1; }
bool UseConferenceBookings(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kEmUseConferenceBookings) == 1; }

}  // namespace zv

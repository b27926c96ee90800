#include "lookups/event_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kBookingNumber{"Bókunarnúmer", 3021375};
constexpr TzvLookupCaption kBookingId{"Bókunarauðkenni", 3021376};

TzvTable& Bookings(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMBOOKING); }

std::string Describe(const TzvViewIdRequest& r);

constexpr TzvViewIdLookup kRows[] = {
    {IDTABLEEMBOOKING, Describe},
};

std::string Describe(const TzvViewIdRequest& r) { return EMBookingName(r.Db, r.Value); }

}  // namespace

extern const TzvViewIdLookupList kEventViewIdLookups{"EM", kRows};

bool EMBookingExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(Bookings(db), 1, number, raiseIfNot, kBookingNumber);
}

bool EMBookingExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(Bookings(db), 0, recordId, raiseIfNot, kBookingId);
}

std::string EMBookingName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(EMBookingExists(db, number, false), Bookings(db), "Name");
}

}  // namespace zv

#include "lookups/event_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"
#include "dataset/variant.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kBookingNumber{"Bókunarnúmer", 3021375};
constexpr TzvLookupCaption kBookingId{"Bókunarauðkenni", 3021376};

constexpr TzvLookupCaption kBookingType{"Bókunartegund", 3024877};
constexpr TzvLookupCaption kLocation{"Bókunarstaðsetning", 3021380};
constexpr TzvLookupCaption kOwner{"Forðaeigandi er ekki til", 3024881};
constexpr TzvLookupCaption kResourceGroup{"Flokkur forða", 3024555};

TzvTable& Bookings(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMBOOKING); }
TzvTable& Types(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMBOOKINGTYPE); }
TzvTable& Owners(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMRESOURCEGROUPOwner); }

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

bool EMBookingTypeExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(Types(db), 1, code, raiseIfNot, kBookingType);
}

bool EMBookingTypeOfKindExists(TzvDefaultDatabase& db, int32_t bookingKind, bool raiseIfNot) {
  TzvTable& t = Types(db);
  t.SetIndexNumber(3);
  // The index leads with the kind; the first type of the kind is the one found.
  t.SetRange({Variant(bookingKind)}, {Variant(bookingKind)});
  t.First();
  const bool found = !t.Eof();
  if (found) {
    const int32_t id = t.FieldByNameZv("RecordId")->AsInteger();
    t.CancelRange();
    t.SetIndexNumber(0);
    t.Findkey({Variant(id)});
  } else {
    t.CancelRange();
  }
  if (!found && raiseIfNot)
    throw Exception(zvFormatString("Bókunartegund með tegundina %s er ekki til",
                                   {GetComboValuesByKey(445, bookingKind)}, 3030301));
  return found;
}

bool EMLocationExists(TzvDefaultDatabase& db, const std::string& locationId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMLOCATION), 1, locationId, raiseIfNot, kLocation);
}

bool EMResourceGroupOwnerExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(Owners(db), 1, number, raiseIfNot, kOwner);
}

bool EMResourceGroupOwnerExists(TzvDefaultDatabase& db, int32_t ownerId, bool raiseIfNot) {
  return LookupExists(Owners(db), 0, ownerId, raiseIfNot, kOwner);
}

int32_t EMResourceGroupOwnerRecId(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  if (EMResourceGroupOwnerExists(db, number, false)) return Owners(db).FieldByNameZv("RecordId")->AsInteger();
  if (raiseIfNot) throw Exception(zvFormatString("Hótel \"%s\" ekki til!", {number}, 3039350));
  return 0;
}

bool EMResourceGroupExists(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId,
                           bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMRESOURCEGROUP), 1, {Variant(number), Variant(ownerRecordId)},
                      raiseIfNot, kResourceGroup, number);
}

std::string EMBookingName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(EMBookingExists(db, number, false), Bookings(db), "Name");
}

}  // namespace zv

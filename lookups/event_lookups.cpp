#include "lookups/event_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/general_record_lookups.h"
#include "lookups/lookup_dispatch.h"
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
constexpr TzvLookupCaption kPrice{"Verð", 3021379};
constexpr TzvLookupCaption kBookingPrice{"Verð", 3021377};
constexpr TzvLookupCaption kResource{"Forði", 3024554};
constexpr TzvLookupCaption kResourceBooking{"Forða Bókun", 3030918};
constexpr TzvLookupCaption kPriceSetup{"Verðuppsetning", 3031955};
constexpr TzvLookupCaption kCourse{"Námskeiðstegund", 3031251};

TzvTable& Bookings(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMBOOKING); }
TzvTable& Types(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMBOOKINGTYPE); }
TzvTable& Owners(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMRESOURCEGROUPOwner); }

std::string Describe(const TzvViewIdRequest& r);

constexpr TzvViewIdLookup kRows[] = {
    {IDTABLEEMBOOKING, Describe},
    {IDTABLEEMPRICESETUP, [](const TzvViewIdRequest& r) { return xNameOfTable(r.Db, IDTABLEEMPRICESETUP, r.Value); }},
    {IDTABLEEMRESOURCEGROUPOwner,
     [](const TzvViewIdRequest& r) { return EMResourceGroupOwnerName(r.Db, r.Value); }},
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

bool EMBookingHasMemo(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  return EMBookingExists(db, bookingNumber, false) &&
         EMBookingHasMemo(db, Bookings(db).FieldByNameZv("RecordId")->AsInteger());
}

bool EMBookingHasMemo(TzvDefaultDatabase& db, int32_t bookingRecId) {
  return GeMemoExists(db, IDTABLEEMBOOKING, bookingRecId, 0, 0);
}

bool EMBookingHasWaitingList(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  return LookupExists(db.SharedTable(IDTABLEEMWAITINGLIST), 9, bookingNumber, false, kBookingNumber);
}

bool EMPriceSetupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMPRICESETUP), 1, number, raiseIfNot, kPrice);
}

bool EMPriceExits(TzvDefaultDatabase& db, const std::string& priceId, int32_t bookingId, bool raiseIfNot) {
  const bool found =
      LookupExists(db.SharedTable(IDTABLEEMPRICE), 1, {Variant(priceId), Variant(bookingId)}, false, kBookingPrice, priceId);
  if (!found && raiseIfNot)
    throw Exception(notexistsText(zvFormatString(kBookingPrice.Text, {}, kBookingPrice.TextNumber), priceId) + " " +
                    zvFormatString(" fyrir bókunaraupkenni %s", {std::to_string(bookingId)}, 3021378));
  return found;
}

bool EMResourceExists(TzvDefaultDatabase& db, const std::string& number, const std::string& groupId,
                      int32_t ownerRecordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMRESOURCE), 3, {Variant(groupId), Variant(number), Variant(ownerRecordId)},
                      raiseIfNot, kResource, number);
}

bool EMResourceExists(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMRESOURCE), 1, {Variant(number), Variant(ownerRecordId)}, raiseIfNot,
                      kResource, number);
}

bool EMResourceExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMRESOURCE), 0, recordId, raiseIfNot, kResource);
}

bool EMResourceGroupExists(TzvDefaultDatabase& db, const std::string& number, const std::string& ownerNumber,
                           bool raiseIfNot) {
  const int32_t owner = EMResourceGroupOwnerExists(db, ownerNumber, false)
                            ? Owners(db).FieldByNameZv("RecordId")->AsInteger()
                            : 0;
  return EMResourceGroupExists(db, number, owner, raiseIfNot);
}

bool EMResourceGroupExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMRESOURCEGROUP), 0, recordId, raiseIfNot, kResourceGroup);
}

std::string EMResourceGroupOwnerName(TzvDefaultDatabase& db, int32_t ownerRecId) {
  return LookupText(EMResourceGroupOwnerExists(db, ownerRecId, false), Owners(db), "Name");
}

std::string EMResourceGroupOwnerName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(EMResourceGroupOwnerExists(db, number, false), Owners(db), "Name");
}

std::string EMResourceLinkNumber(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId) {
  return LookupText(EMResourceExists(db, number, ownerRecordId, false), db.SharedTable(IDTABLEEMRESOURCE),
                    "ResourceLinkNumber");
}

bool EMResourceBookingExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMRESOURCEBOOKING), 0, recordId, raiseIfNot, kResourceBooking);
}

bool EMHotelRoomOptionsSelectionExists(TzvDefaultDatabase& db, int32_t priceRecId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMHOTEROOMOPTIONSSELECTION), 0, priceRecId, raiseIfNot, kPriceSetup);
}

bool EMHotelRoomOptionsSelectionExists(TzvDefaultDatabase& db, int32_t hotelId, const std::string& roomTypeId,
                                       const std::string& description, bool raiseIfNot) {
  // A miss names the set-up that is missing, by its description.
  return LookupExists(db.SharedTable(IDTABLEEMHOTEROOMOPTIONSSELECTION), 2,
                      {Variant(hotelId), Variant(roomTypeId), Variant(description)}, raiseIfNot, kPriceSetup,
                      description);
}

bool EMCourseExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMCOURSES), 0, recordId, raiseIfNot, kCourse);
}

std::string EMBookingName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(EMBookingExists(db, number, false), Bookings(db), "Name");
}

}  // namespace zv

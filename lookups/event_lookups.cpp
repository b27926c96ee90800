/*
 * Answers whether bookings, resources, owners, participants, prices, courses and schedule lines
 * exist, and reads names and descriptions from the rows found. Most checks hand an index number, a
 * key and a caption to the shared lookup helpers, while some raise their own message because it
 * has to name more than the key. The readers run a check that does not raise and then read the
 * same shared table, so nothing may move that table in between. Some lookups chain, one row
 * supplying the key of the next search. Participants are looked up in other modules' registers,
 * chosen by a type number.
 */
#include "lookups/event_lookups.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "engine/table_registry.h"
#include "lookups/crm_lookups.h"
#include "lookups/donation_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/general_record_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/member_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"
#include "dataset/variant.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

// Record number and record id have separate captions, so a message tells which of the two was not
// found.
constexpr TzvLookupCaption kBookingNumber{"Bókunarnúmer", 3021375};
constexpr TzvLookupCaption kBookingId{"Bókunarauðkenni", 3021376};

constexpr TzvLookupCaption kBookingType{"Bókunartegund", 3024877};
constexpr TzvLookupCaption kLocation{"Bókunarstaðsetning", 3021380};
constexpr TzvLookupCaption kOwner{"Forðaeigandi er ekki til", 3024881};
constexpr TzvLookupCaption kResourceGroup{"Flokkur forða", 3024555};
// The two price captions read alike but have their own text numbers: this one is for
// EMPriceSetupExists, the next for EMPriceExits.
constexpr TzvLookupCaption kPrice{"Verð", 3021379};
constexpr TzvLookupCaption kBookingPrice{"Verð", 3021377};
constexpr TzvLookupCaption kResource{"Forði", 3024554};
constexpr TzvLookupCaption kResourceBooking{"Forða Bókun", 3030918};
constexpr TzvLookupCaption kPriceSetup{"Verðuppsetning", 3031955};
constexpr TzvLookupCaption kCourse{"Námskeiðstegund", 3031251};
constexpr TzvLookupCaption kCourseByCode{"Námskeiðstegund", 3030543};
constexpr TzvLookupCaption kCourseSemester{"Misseri", 3042536};
constexpr TzvLookupCaption kPosInvoice{"zvPos reikningur", 3033487};
constexpr TzvLookupCaption kParentGroup{"Yfirflokkur", 3034504};
constexpr TzvLookupCaption kBookingPeriod{"Tímabil bókana", 3034505};
constexpr TzvLookupCaption kResourceOption{"Valmöguleiki", 3033946};
constexpr TzvLookupCaption kResourceBookingOfCode{"Forða Bókun", 3031106};
// One caption for each form of EMBookingScheduleExists: by booking, by line id and by record id.
// The wording is the same, the text numbers differ.
constexpr TzvLookupCaption kSchedule{"Dagskrá Námskeiðs", 3030703};
constexpr TzvLookupCaption kScheduleLine{"Dagskrá Námskeiðs", 3030704};
constexpr TzvLookupCaption kScheduleRow{"Dagskrá Námskeiðs", 3031107};

// This and the helpers below name a shared table once. Repeated calls reach the same object, which
// is why a check can be followed by a read through a second call.
TzvTable& Bookings(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMBOOKING); }
TzvTable& EventLookupsTypes(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMBOOKINGTYPE); }
TzvTable& Owners(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMRESOURCEGROUPOwner); }
TzvTable& ResourceBookings(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMRESOURCEBOOKING); }
TzvTable& Participants(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMPARTICIPANTS); }
TzvTable& Schedule(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMBOOKINGSCHEDULE); }
TzvTable& SaleLines(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMBOOKINGSALELINES); }

// A general group of the type, raising the not-exists text of the caption on a miss when asked.
bool GroupOfTypeExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& number, bool raiseIfNot,
                       const TzvLookupCaption& caption) {
  // GeGroupsExists is asked without a raise flag, so the message for a miss is raised here, under
  // the caption of the kind of group sought.
  if (GeGroupsExists(db, groupType, number)) return true;
  return MissingKey(caption, number, raiseIfNot);
}

// Declared ahead because the row table below needs its address before the body is reached.
std::string Describe(const TzvViewIdRequest& r);

// The owner of the resource or group shown: its own field on a resource, a resource link or (for a
// group) a room price set-up; 0 on any other table.
int32_t OwnerOfRecordShown(const TzvViewIdRequest& r, bool group) {
  // The table shown is recognised by its class name, and the owner is held under a different field
  // name in each class. The 0 at the end is also the key value of resources and groups without an
  // owner.
  if (TableIsA(r.Table, "_TTableEMResource")) return r.Table->FieldByNameZv("OwnerRecordId")->AsInteger();
  if (TableIsA(r.Table, "_TTableEMResourceLink")) return r.Table->FieldByNameZv("ResourceOwnerRecId")->AsInteger();
  // Only the group entry asks for this case; the resource entry passes false and gets 0 for a room
  // price set-up. HotelId then serves as the owner's record id.
  if (group && TableIsA(r.Table, "_TTableEMHotelroomOptionsSelection"))
    return r.Table->FieldByNameZv("HotelId")->AsInteger();
  return 0;
}

// A participant is named from the register of his kind, read from the participant row shown.
std::string DescribeParticipant(const TzvViewIdRequest& r) {
  // The null test must come before the conversion to a number. The existence check also places the
  // participants table on the row, which the next line needs.
  if (r.RecordId.IsNull() || !EMParticipantExists(r.Db, r.RecordId.ToInt32(), false)) return {};
  // The type read from the row decides which register the number shown is looked up in; the same
  // number may exist in several.
  return EMParticipantName(r.Db, r.Value, Participants(r.Db).FieldByNameZv("ParticipantsType")->AsInteger());
}

// Pairs a table id with the function that turns a shown value into text. The resource and group
// entries also pass an owner, because their numbers are keyed together with one. Entries that seek
// by record id convert the value with LookupNumberOf first.
constexpr TzvViewIdLookup kEventLookupsRows[] = {
    {IDTABLEEMBOOKING, Describe},
    {IDTABLEEMPARTICIPANTS, DescribeParticipant},
    {IDTABLEEMLOCATION, [](const TzvViewIdRequest& r) { return EMLocationName(r.Db, r.Value); }},
    {IDTABLEEMRESOURCEBOOKING,
     [](const TzvViewIdRequest& r) { return EMResourceBookingDescription(r.Db, LookupNumberOf(r.Value)); }},
    {IDTABLEEMRESOURCE,
     [](const TzvViewIdRequest& r) { return EMResourceDescription(r.Db, r.Value, OwnerOfRecordShown(r, false)); }},
    {IDTABLEEMRESOURCEGROUP,
     [](const TzvViewIdRequest& r) { return EMResourceGroupDescription(r.Db, r.Value, OwnerOfRecordShown(r, true)); }},
    {IDTABLEEMHOTEROOMOPTIONSSELECTION,
     [](const TzvViewIdRequest& r) { return EMHotelRoomOptionsSelectionDescription(r.Db, LookupNumberOf(r.Value), false); }},
    {IDTABLEEMCOURSES, [](const TzvViewIdRequest& r) { return EMCourseName(r.Db, r.Value); }},
    {IDTABLEEMPRICESETUP, [](const TzvViewIdRequest& r) { return xNameOfTable(r.Db, IDTABLEEMPRICESETUP, r.Value); }},
    {IDTABLEEMRESOURCEGROUPOwner,
     [](const TzvViewIdRequest& r) { return EMResourceGroupOwnerName(r.Db, r.Value); }},
    {IDTABLEEMBOOKINGTYPE, [](const TzvViewIdRequest& r) { return EMBookingTypeDescription(r.Db, r.Value); }},
};

std::string Describe(const TzvViewIdRequest& r) { return EMBookingName(r.Db, r.Value); }

}  // namespace

// Declared extern because a const at namespace scope would otherwise be local to this source file.
extern const TzvViewIdLookupList kEventViewIdLookups{"EM", kEventLookupsRows};

bool EMBookingExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(Bookings(db), 1, number, raiseIfNot, kBookingNumber);
}

// The type of the argument picks the form: text seeks the booking number in index 1, an integer
// the record id in index 0. A booking number held in an integer would therefore be taken for a
// record id.
bool EMBookingExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(Bookings(db), 0, recordId, raiseIfNot, kBookingId);
}

bool EMBookingTypeExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(EventLookupsTypes(db), 1, code, raiseIfNot, kBookingType);
}

std::string EMBookingTypeDescription(TzvDefaultDatabase& db, const std::string& code) {
  return EMBookingTypeExists(db, code, false) ? EventLookupsTypes(db).FieldByNameZv("Description")->AsString()
                                              : std::string();
}

// Finds a type by its kind rather than its code. The search uses a range on index 3, but the
// caller gets the table back on index 0 without a range, standing on the type found.
bool EMBookingTypeOfKindExists(TzvDefaultDatabase& db, int32_t bookingKind, bool raiseIfNot) {
  TzvTable& t = EventLookupsTypes(db);
  t.SetIndexNumber(3);
  // The index leads with the kind; the first type of the kind is the one found.
  t.SetRange({Variant(bookingKind)}, {Variant(bookingKind)});
  t.First();
  // Kept in a variable because cancelling the range and seeking again change what Eof would
  // answer.
  const bool found = !t.Eof();
  if (found) {
    // The record id is remembered before the range is dropped, so that the same row can be found
    // again afterwards.
    const int32_t id = t.FieldByNameZv("RecordId")->AsInteger();
    t.CancelRange();
    t.SetIndexNumber(0);
    // Places the table on the type again once range and index have changed, so that callers can
    // read its fields.
    t.Findkey({Variant(id)});
  } else {
    // A miss drops the range too; otherwise the next user of the shared table would see only the
    // rows of this kind.
    t.CancelRange();
  }
  // Raised only after the range is gone, so an exception does not leave it behind. The message
  // shows the text of the kind, not its number.
  if (!found && raiseIfNot)
    throw Exception(zvFormatString("Bókunartegund með tegundina %s er ekki til",
                                   {GetComboValuesByKey(kComboKeyEMBookingTypes, bookingKind)}, 3030301));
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
  // The check is told not to raise, since a miss has a wording of its own here that speaks of a
  // hotel.
  if (EMResourceGroupOwnerExists(db, number, false)) return Owners(db).FieldByNameZv("RecordId")->AsInteger();
  if (raiseIfNot) throw Exception(zvFormatString("Hótel \"%s\" ekki til!", {number}, 3039350));
  // A miss gives 0, which as an owner id means no owner in the group lookups; a caller that passes
  // it on would find the ownerless groups.
  return 0;
}

bool EMResourceGroupExists(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId,
                           bool raiseIfNot) {
  // The key is number and owner together, so the same group number may occur under several owners.
  // The message names the number only.
  return LookupExists(db.SharedTable(IDTABLEEMRESOURCEGROUP), 1, {Variant(number), Variant(ownerRecordId)},
                      raiseIfNot, kResourceGroup, number);
}

bool EMBookingHasMemo(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  // The booking must be found first, because the memo is sought by record id; the second call is
  // the form that takes an integer.
  return EMBookingExists(db, bookingNumber, false) &&
         EMBookingHasMemo(db, Bookings(db).FieldByNameZv("RecordId")->AsInteger());
}

bool EMBookingHasMemo(TzvDefaultDatabase& db, int32_t bookingRecId) {
  // A memo is tied to its row by table id and record id, so the booking itself is not checked
  // here.
  return GeMemoExists(db, IDTABLEEMBOOKING, bookingRecId, 0, 0);
}

bool EMBookingHasWaitingList(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  // The booking number is matched in the waiting list's own index 9; whether the booking exists is
  // not asked.
  return LookupExists(db.SharedTable(IDTABLEEMWAITINGLIST), 9, bookingNumber, false, kBookingNumber);
}

bool EMPriceSetupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMPRICESETUP), 1, number, raiseIfNot, kPrice);
}

bool EMPriceExits(TzvDefaultDatabase& db, const std::string& priceId, int32_t bookingId, bool raiseIfNot) {
  // The lookup is told not to raise, because the message below needs a second part that names the
  // booking id.
  const bool found =
      LookupExists(db.SharedTable(IDTABLEEMPRICE), 1, {Variant(priceId), Variant(bookingId)}, false, kBookingPrice, priceId);
  if (!found && raiseIfNot)
    throw Exception(notexistsText(zvFormatString(kBookingPrice.Text, {}, kBookingPrice.TextNumber), priceId) + " " +
                    zvFormatString(" fyrir bókunaraupkenni %s", {std::to_string(bookingId)}, 3021378));
  return found;
}

bool EMResourceExists(TzvDefaultDatabase& db, const std::string& number, const std::string& groupId,
                      int32_t ownerRecordId, bool raiseIfNot) {
  // Index 3 leads with the group, so the key order differs from the order of the parameters;
  // swapping the first two parts would seek a group by a resource number.
  return LookupExists(db.SharedTable(IDTABLEEMRESOURCE), 3, {Variant(groupId), Variant(number), Variant(ownerRecordId)},
                      raiseIfNot, kResource, number);
}

bool EMResourceExists(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId, bool raiseIfNot) {
  // Without a group the resource is sought in index 1, by number and owner.
  return LookupExists(db.SharedTable(IDTABLEEMRESOURCE), 1, {Variant(number), Variant(ownerRecordId)}, raiseIfNot,
                      kResource, number);
}

bool EMResourceExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMRESOURCE), 0, recordId, raiseIfNot, kResource);
}

bool EMResourceGroupExists(TzvDefaultDatabase& db, const std::string& number, const std::string& ownerNumber,
                           bool raiseIfNot) {
  // No owner number asks for the groups without an owner (0); a number that names no owner asks
  // for an owner id no row carries, so that it finds nothing rather than the ownerless groups.
  int32_t owner = 0;
  // Three outcomes, for instance: a number whose owner has record id 7 gives 7, a blank number
  // gives 0, and an unknown number gives -1.
  if (EMResourceGroupOwnerExists(db, ownerNumber, false))
    owner = Owners(db).FieldByNameZv("RecordId")->AsInteger();
  else if (!_BOff_(ownerNumber).empty())
    owner = -1;
  // Passing an integer selects the form that takes an owner's record id, which does the seek and
  // raises if asked.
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
  // Reads the link number from the resource row itself; the resource it refers to is not looked
  // up.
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

bool EMBookingHasWaitingList2(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  // Asks the same as EMBookingHasWaitingList, with the same index and key, but on the table that
  // ReturnTable gives for the class instead of the one from SharedTable.
  TzvTable& second = *db.ReturnTable(GetzvTableClassFromId(IDTABLEEMWAITINGLIST));
  return LookupExists(second, 9, bookingNumber, false, kBookingNumber);
}

bool EMChannelManagerBookIdExists(TzvDefaultDatabase& db, const std::string& channelManagerBookId) {
  // Matches the channel manager's booking id in index 25; a miss is a plain false and does not
  // raise.
  return LookupExists(ResourceBookings(db), 25, channelManagerBookId, false, kResourceBooking);
}

bool EMInvoiceExists(TzvDefaultDatabase& db, int32_t invoiceRecId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMINVOICES), 0, invoiceRecId, raiseIfNot, kPosInvoice);
}

bool EMProspectExists(TzvDefaultDatabase& db, const std::string& number, int32_t aType, bool raiseIfNot) {
  // The type chooses the register, and a hit leaves that module's table on the row. Type 6 and
  // types without a case answer without using raiseIfNot. The list is not the same as in
  // EMParticipantName: 6 is only here, while 2, 4 and 12 are only there, so a new type has to be
  // considered in both.
  switch (aType) {
    case 0: return CRProspectExists(db, number, raiseIfNot);
    case 1: return CustomerExists(db, number, raiseIfNot);
    case 3: return GeEmployeeExists(db, number, raiseIfNot);
    case 6: return GePersonExists(db, 6, number);
    case 11: return ORMemberExists(db, number, raiseIfNot);
    default: return false;
  }
}

bool EMParticipantExists(TzvDefaultDatabase& db, int32_t participantsType, const std::string& number,
                         int32_t bookingRecId, bool raiseIfNot) {
  TzvTable& t = Participants(db);
  t.SetIndexNumber(6);
  // The key order of index 6 is booking, type, number, which is not the order of the parameters.
  // The type is part of it because numbers of different registers may coincide.
  if (t.Findkey({Variant(bookingRecId), Variant(participantsType), Variant(number)})) return true;
  if (!raiseIfNot) return false;
  // Reached only when the miss is to be raised. The booking is sought just to show its number,
  // which moves the shared bookings table; if it is missing too, the message has no booking
  // number.
  const std::string booking = EMBookingExists(db, bookingRecId, false)
                                  ? Bookings(db).FieldByNameZv("BookingNumber")->AsString()
                                  : std::string();
  // The participant's number is shown without its leading blanks.
  throw Exception(zvFormatString("Finn ekki þátttakenda númer %s fyrir bókun %s",
                                 {_BOff(number), booking}, 3030586));
}

bool EMParticipantExists(TzvDefaultDatabase& db, int32_t participantRecordId, bool raiseIfNot) {
  TzvTable& t = Participants(db);
  t.SetIndexNumber(0);
  if (t.Findkey({Variant(participantRecordId)})) return true;
  if (raiseIfNot)
    throw Exception(zvFormatString("Finn ekki þátttakenda með auðkennið %s", {std::to_string(participantRecordId)},
                                   3031637));
  return false;
}

bool EMResourceGroupByChannelManagerExists(TzvDefaultDatabase& db, int32_t channelManagerRoomId, bool raiseIfNot) {
  // Seeks the other system's room id in index 7, not a record id of this table, although both are
  // integers.
  return LookupExists(db.SharedTable(IDTABLEEMRESOURCEGROUP), 7, channelManagerRoomId, raiseIfNot, kResourceGroup);
}

bool EMResourceGroupOwnerByChannelManagerExists(TzvDefaultDatabase& db, int32_t channelManagerPropertyId,
                                                bool raiseIfNot) {
  // Index 5 holds the other system's property id, which must not be confused with the owner's
  // record id in index 0.
  return LookupExists(Owners(db), 5, channelManagerPropertyId, raiseIfNot, kOwner);
}

bool EMResourceGroupParentExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // Parent groups live in the general groups under a type of their own, and the booking periods
  // below under another.
  return GroupOfTypeExists(db, _cbGroupEMResourceParentGroup, number, raiseIfNot, kParentGroup);
}

bool EMResourceBookingPeriodExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return GroupOfTypeExists(db, _cbGroupEMResourceBookingPeriod, number, raiseIfNot, kBookingPeriod);
}

bool EMResourceOptionExists(TzvDefaultDatabase& db, const std::string& optionName, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMROOMOPTIONS), 1, optionName, raiseIfNot, kResourceOption);
}

bool EMResourceOptionExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMROOMOPTIONS), 0, recordId, raiseIfNot, kResourceOption);
}

// Answers whether there is at least one option, not how many.
bool EMResourceOptionsCount(TzvDefaultDatabase& db) {
  TzvTable& t = db.SharedTable(IDTABLEEMROOMOPTIONS);
  // An active filter could hide rows and make a filled table look empty. It is switched off on the
  // shared table and not switched on again here.
  t.SetFiltered(false);
  // The bounds run from 0 to the largest 32-bit integer, so any row with a record id that is not
  // negative counts.
  return LookupRangeExists(t, 0, {Variant(0)}, {Variant(2147483647)}, true);
}

bool EMResourceBookingExists(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t resourceOwnerRecId,
                             const std::string& resourceCode, bool raiseIfNot) {
  // One key serves as both bounds, so any row agreeing in booking, owner and resource is enough.
  const std::vector<Variant> key{Variant(bookingNumber), Variant(resourceOwnerRecId), Variant(resourceCode)};
  if (LookupRangeExists(ResourceBookings(db), 2, key, key, true)) return true;
  // The message joins the three parts with blanks, such as "B100 7 R12".
  return MissingKey(kResourceBookingOfCode,
                    bookingNumber + " " + std::to_string(resourceOwnerRecId) + " " + resourceCode, raiseIfNot);
}

// Turns a booking's record id into the key of the form above: the booking gives its number and its
// master owner's number, and the owner gives his record id. If the booking or the owner is missing
// the answer is false, and nothing is raised.
bool EMResourceBookingExists(TzvDefaultDatabase& db, int32_t bookingRecId, const std::string& resourceCode) {
  if (!EMBookingExists(db, bookingRecId, false)) return false;
  const std::string number = Bookings(db).FieldByNameZv("BookingNumber")->AsString();
  if (!EMResourceGroupOwnerExists(db, Bookings(db).FieldByNameZv("MasterResourceGroupOwnerNumber")->AsString(), false))
    return false;
  return EMResourceBookingExists(db, number, Owners(db).FieldByNameZv("RecordId")->AsInteger(), resourceCode, false);
}

bool EMHotelRoomBookingExists(TzvDefaultDatabase& db, const std::string& bookingNumber, const std::string& roomTypeId,
                              int32_t priceRecId, double dateFrom, double dateTo) {
  TzvTable& bookings = ResourceBookings(db);
  bookings.SetIndexNumber(23);
  // Both dates belong to the exact key, so a stay that merely overlaps the period is not found.
  if (!bookings.Findkey({Variant(bookingNumber), Variant(roomTypeId), Variant(std::string()), Variant(dateFrom),
                         Variant(dateTo)}))
    return false;
  // The second step uses the record id of the resource booking just found, together with the
  // price, to seek the room bookings that belong to it.
  const std::vector<Variant> key{Variant(bookings.FieldByNameZv("RecordId")->AsInteger()), Variant(priceRecId)};
  return LookupRangeExists(db.SharedTable(IDTABLEEMHOTELROOMBOOKINGS), 1, key, key, true);
}

bool EMCourseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEEMCOURSES), 1, number, raiseIfNot, kCourseByCode);
}

bool EMCourseSemesterExists(TzvDefaultDatabase& db, const std::string& course, const std::string& group,
                            bool raiseIfNot) {
  // The key is course and group together, but the message names only the group.
  return LookupExists(db.SharedTable(IDTABLEEMCOURSESEMESTER), 1, {Variant(course), Variant(group)}, raiseIfNot,
                      kCourseSemester, group);
}

std::string EMCourseName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(EMCourseExists(db, number, false), db.SharedTable(IDTABLEEMCOURSES), "Description");
}

bool EMBookingScheduleExists(TzvDefaultDatabase& db, int32_t eventBookingRecord, bool raiseIfNot) {
  // Any line of the booking: the index's second field is left open.
  if (LookupRangeExists(Schedule(db), 1, {Variant(eventBookingRecord)}, {Variant(eventBookingRecord)}, false))
    return true;
  return MissingKey(kSchedule, std::to_string(eventBookingRecord), raiseIfNot);
}

bool EMBookingScheduleExists(TzvDefaultDatabase& db, int32_t eventBookingRecord, double lineId, bool raiseIfNot) {
  // Line ids are whole numbers kept in an integer field.
  return LookupExists(Schedule(db), 1, {Variant(eventBookingRecord), Variant(static_cast<int32_t>(std::lround(lineId)))},
                      raiseIfNot, kScheduleLine, std::to_string(eventBookingRecord));
}

// Seeks index 2, so a record id counts only if the row belongs to the given booking. A message
// shows both numbers, such as "15 - 204".
bool EMBookingScheduleExists(TzvDefaultDatabase& db, int32_t eventBookingRecord, int32_t recordId, bool raiseIfNot) {
  return LookupExists(Schedule(db), 2, {Variant(eventBookingRecord), Variant(recordId)}, raiseIfNot, kScheduleRow,
                      std::to_string(eventBookingRecord) + " - " + std::to_string(recordId));
}

bool EMBookingSaleLineExists(TzvDefaultDatabase& db, int32_t bookingRecId, int32_t participantRecId) {
  TzvTable& t = SaleLines(db);
  t.SetIndexNumber(7);
  // Both record ids must agree, so a sale line for another participant of the same booking is not
  // a hit.
  return t.Findkey({Variant(bookingRecId), Variant(participantRecId)});
}

bool EMBookingHasBookingSaleLines(TzvDefaultDatabase& db, int32_t bookingRecId) {
  // Any sale line of the booking will do, so the range holds the booking alone.
  return LookupRangeExists(SaleLines(db), 11, {Variant(bookingRecId)}, {Variant(bookingRecId)}, true);
}

std::string EMLocationName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(EMLocationExists(db, number, false), db.SharedTable(IDTABLEEMLOCATION), "Description");
}

std::string EMParticipantName(TzvDefaultDatabase& db, const std::string& number, int32_t aType) {
  // Looks the number up in the register of the type and returns the name held there now. A type
  // without a case gives an empty text, the same as a number that is not found.
  switch (aType) {
    case 0: return CRProspectName(db, number);
    case 1: return CustomerName(db, number);
    case 2: return DoSupporterName(db, number);
    case 3: return EmployeeName(db, number);
    case 4: return VendorName(db, number);
    case 11: return ORMemberName(db, number);
    case 12: return ItemCodeName(db, number);
    default: return "";
  }
}

// Reads the name kept on the participant's own row, so no other register is touched; it may differ
// from what the form above finds.
std::string EMParticipantName(TzvDefaultDatabase& db, int32_t participantRecordId) {
  return LookupText(EMParticipantExists(db, participantRecordId, false), Participants(db), "ParticipantName");
}

std::string EMHotelRoomOptionsSelectionDescription(TzvDefaultDatabase& db, int32_t priceRecId,
                                                   bool getForeignDescription) {
  // The seek is the same for both languages; the flag only chooses which field is read.
  return LookupText(EMHotelRoomOptionsSelectionExists(db, priceRecId, false),
                    db.SharedTable(IDTABLEEMHOTEROOMOPTIONSSELECTION),
                    getForeignDescription ? "ForeignDescription" : "Description");
}

std::string EMResourceDescription(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId) {
  return LookupText(EMResourceExists(db, number, ownerRecordId, false), db.SharedTable(IDTABLEEMRESOURCE),
                    "Description");
}

std::string EMResourceBookingDescription(TzvDefaultDatabase& db, int32_t resourceBookingRecId) {
  // Zero and negative ids are answered without a seek.
  if (resourceBookingRecId <= 0) return {};
  // The field belongs to the shared table, so the pointer taken here shows the value of whichever
  // row is current, after the seek the one found.
  TzvField* shown = ResourceBookings(db).FieldByNameZv("ResourceBookingNumber");
  // The field may be switched off on the shared table. It is switched on before the seek, and it
  // stays on afterwards.
  if (!shown->Active()) shown->SetActive(true);
  return EMResourceBookingExists(db, resourceBookingRecId, false) ? shown->AsString() : std::string();
}

std::string EMResourceGroupDescription(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId) {
  // The group is keyed by number and owner, so a wrong owner gives an empty text even when the
  // number exists.
  return LookupText(EMResourceGroupExists(db, groupId, ownerRecordId, false), db.SharedTable(IDTABLEEMRESOURCEGROUP),
                    "Description");
}

}  // namespace zv

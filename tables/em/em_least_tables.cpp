/*
 * Describes the stored tables behind event bookings, hotel rooms, resources and courses: for each
 * its columns, its keys and a layout tying them to a table id, a physical name and a class. The
 * data flows one way: a macro lists the columns, the list is expanded into a constant array, the
 * layout points to that array and to the key array, and a table's constructor hands the layout to
 * the base class. Nothing here runs a rule; checks and cascades sit in the table methods, which
 * pick a key and pass values in its column order. Changing a key's columns therefore changes what
 * those searches find.
 */
#include "tables/em/em_least_tables.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"

namespace zv {

namespace {

// The column list is a macro over F, so that one list can be expanded by whatever F makes of a
// name, a type and a byte size. ZV_SIMPLE_RECORD_HEADER comes first and brings the common columns,
// among them the RecordId that the keys below name though no list here declares it.
// DoNotUseEndField closes every list in this file; a new column goes before it.
#define ZV_EMBSCH_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(EventBookingRecordId, idtLongInt, 4) \
  F(LineId, idtLongInt, 4) \
  F(BookingTimeFrom, idtDateTime, 8) \
  F(BookingTimeTo, idtDateTime, 8) \
  F(CalendarEventType, idtLongInt, 4) \
  F(CalendarOptions, idtLongInt, 4) \
  F(CalendarState, idtLongInt, 4) \
  F(CalendarLabelColor, idtLongInt, 4) \
  F(CalendarShowTimeAs, idtLongInt, 4) \
  F(ResourceCode, idtZString, 21) \
  F(Description, idtZString, 81) \
  F(BlobSize, idtLongInt, 4) \
  F(BlobOffset, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
// Expanding the list with ZV_FIELD_DECL gives one array element per column, in list order. Columns
// are thus added or changed in the macro alone, and the array follows.
constexpr TzvFieldDecl kEMBookingScheduleFields[] = {ZV_EMBSCH_FIELDS(ZV_FIELD_DECL)};
// The first key is the record's identity: flags 0 leave out both kdDuplicates and kdModifiable, so
// a RecordId is neither repeated nor changed. The next two both gather the rows of one event
// booking, the one ordered by LineId, the other by RecordId. Since both let duplicates in, two
// rows of a booking may carry the same LineId, and a search by it may meet more than one row.
constexpr TzvKeyDecl kEMBookingScheduleKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"EventBookingRecordId", "LineId"}},
    {kdDuplicates | kdModifiable, {"EventBookingRecordId", "RecordId"}},
    {kdDuplicates | kdModifiable, {"BookingTimeFrom"}},
};

// A row joins a participant to a schedule row by their record ids and carries its own
// ParticipantStatus. BookingNumber is held here as well, so a booking's rows can be reached
// without going through the schedule.
#define ZV_EMPARSCH_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(ParticipantRecId, idtLongInt, 4) \
  F(BookingScheduleRecId, idtLongInt, 4) \
  F(BookingNumber, idtZString, 21) \
  F(ParticipantStatus, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMParticipantsScheduleFields[] = {ZV_EMPARSCH_FIELDS(ZV_FIELD_DECL)};
// The same pair is keyed in both directions: by participant to list what one attends, by schedule
// row to list who attends it. Neither key is unique, so the keys do not stop a participant from
// standing twice on one schedule row.
constexpr TzvKeyDecl kEMParticipantsScheduleKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ParticipantRecId", "BookingScheduleRecId"}},
    {kdDuplicates | kdModifiable, {"BookingScheduleRecId", "ParticipantRecId"}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber")}},
};

// CheckoutTime is filled even while the guest is in the room: the room's use status counts a
// check-out at or after the system's highest date as still checked in, and an earlier one as
// checked out. Code reading these rows must not take a filled CheckoutTime for a departure.
#define ZV_EMROOMUS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(BookingNumber, idtZString, 21) \
  F(RoomNumber, idtZString, 21) \
  F(HotelId, idtLongInt, 4) \
  F(CheckinTime, idtDateTime, 8) \
  F(CheckoutTime, idtDateTime, 8) \
  F(PrevRoomRecId, idtLongInt, 4) \
  F(CleanTime, idtDateTime, 8) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMHotelroomUsageFields[] = {ZV_EMROOMUS_FIELDS(ZV_FIELD_DECL)};
// Where CheckoutTime ends a key, a stay still open sorts after the finished stays of the same
// room, as it carries the highest date. Room numbers are keyed together with HotelId, since room
// 101 may exist in several hotels; a search by room alone has no key to use.
constexpr TzvKeyDecl kEMHotelroomUsageKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber"), "HotelId", AltCollate("RoomNumber"), "CheckoutTime"}},
    {kdDuplicates | kdModifiable, {"HotelId", AltCollate("RoomNumber")}},
    {kdDuplicates | kdModifiable, {"CheckoutTime"}},
    {kdDuplicates | kdModifiable, {"CheckinTime"}},
    {kdDuplicates | kdModifiable, {"HotelId", "CheckoutTime"}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber"), "HotelId", AltCollate("RoomNumber"), "PrevRoomRecId"}},
    {kdDuplicates | kdModifiable, {"PrevRoomRecId"}},
    {kdDuplicates | kdModifiable, {"HotelId", AltCollate("RoomNumber"), "CheckinTime"}},
};

// A waiting entry can name a group, a single resource, or both, in separate columns, and counts
// groups, participants and days apart from each other. WaitingListStatus is in no key, so picking
// entries by status means testing each row read.
#define ZV_EMWAITLS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(Customer, idtZString, 13) \
  F(ResourceGroupID, idtZString, 21) \
  F(ResourceCode, idtZString, 21) \
  F(GroupReference, idtZString, 41) \
  F(BookingNumber, idtZString, 21) \
  F(ResourceOwnerRecId, idtLongInt, 4) \
  F(ResourceGroupCount, idtLongInt, 4) \
  F(ParticipantCount, idtLongInt, 4) \
  F(NumberOfDays, idtLongInt, 4) \
  F(RegisterDate, idtDateTime, 8) \
  F(BookingDate, idtDateTime, 8) \
  F(ArrivalDate, idtDateTime, 8) \
  F(DepartureDate, idtDateTime, 8) \
  F(WaitingListStatus, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMWaitingListFields[] = {ZV_EMWAITLS_FIELDS(ZV_FIELD_DECL)};
// ArrivalDate is keyed alone, after the group, and before the owner. The order of the columns
// decides the use: with the group first, one group's arrivals over a span of dates form one range,
// while with the date first a span of dates brings all owners mixed, and the owner narrows the
// range only within a single date.
constexpr TzvKeyDecl kEMWaitingListKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer")}},
    {kdDuplicates | kdModifiable, {"RegisterDate"}},
    {kdDuplicates | kdModifiable, {"ArrivalDate"}},
    {kdDuplicates | kdModifiable, {"DepartureDate"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", AltCollate("ResourceGroupID")}},
    {kdDuplicates | kdModifiable, {AltCollate("ResourceGroupID"), "ArrivalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ResourceCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("GroupReference")}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber")}},
    {kdDuplicates | kdModifiable, {"ArrivalDate", "ResourceOwnerRecId"}},
};

// The course's code is the column Courses, despite its plural name; semesters refer to it by that
// code and not by record id. The times are seven numbered pairs, TimeFrom1 with TimeTo1 up to
// TimeFrom7 with TimeTo7, of type idtTime in 4 bytes, where the dates of the other tables take 8.
#define ZV_EMCOURSE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(Courses, idtZString, 21) \
  F(Description, idtZString, 61) \
  F(Reference, idtZString, 21) \
  F(Active, idtBoolean, 1) \
  F(BookingType, idtZString, 11) \
  F(LocationId, idtZString, 11) \
  F(ItemCode, idtZString, 21) \
  F(MaxParticipants, idtLongInt, 4) \
  F(Group, idtZString, 7) \
  F(CampaignId, idtZString, 21) \
  F(TimeFrom1, idtTime, 4) \
  F(TimeFrom2, idtTime, 4) \
  F(TimeFrom3, idtTime, 4) \
  F(TimeFrom4, idtTime, 4) \
  F(TimeFrom5, idtTime, 4) \
  F(TimeFrom6, idtTime, 4) \
  F(TimeFrom7, idtTime, 4) \
  F(TimeTo1, idtTime, 4) \
  F(TimeTo2, idtTime, 4) \
  F(TimeTo3, idtTime, 4) \
  F(TimeTo4, idtTime, 4) \
  F(TimeTo5, idtTime, 4) \
  F(TimeTo6, idtTime, 4) \
  F(TimeTo7, idtTime, 4) \
  F(RequiredAttendance, idtBoolean, 1) \
  F(LessonCount, idtLongInt, 4) \
  F(URL, idtZString, 81) \
  F(Supervisor, idtZString, 13) \
  F(ShowOnWeb, idtBoolean, 1) \
  F(MinParticipants, idtLongInt, 4) \
  F(Color, idtLongInt, 4) \
  F(RegisteredParticipants, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMCoursesFields[] = {ZV_EMCOURSE_FIELDS(ZV_FIELD_DECL)};
// The code's key lacks kdDuplicates, so two courses cannot share a code, and a semester's
// reference meets one course at most. It is modifiable, so a stored course can be given another
// code. Description and Reference may repeat.
constexpr TzvKeyDecl kEMCoursesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Courses")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), AltCollate("Courses")}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference")}},
};

// A row reserves RoomCount rooms under one price set-up for a resource booking, which may be
// before any room is given. HotelRoomPriceRecId holds the record id of the set-up, not of a price
// row, and is what keeps a set-up from being deleted while such a row exists.
#define ZV_EMHRBOOK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(ResourceBookingRecId, idtLongInt, 4) \
  F(HotelRoomPriceRecId, idtLongInt, 4) \
  F(RoomCount, idtLongInt, 4) \
  F(Allocated, idtBoolean, 1) \
  F(AllocateFrom, idtDateTime, 8) \
  F(AllocateTo, idtDateTime, 8) \
  F(PriceWithTax, idtDouble, 8) \
  F(PriceWithoutTax, idtDouble, 8) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMHotelroomBookingsFields[] = {ZV_EMHRBOOK_FIELDS(ZV_FIELD_DECL)};
// HotelRoomPriceRecId stands second, so it can narrow a search only once the resource booking is
// known. To learn whether any row names set-up 7, CanDeleteEMHotelroomOptionsSelection has to walk
// the whole table by record id.
constexpr TzvKeyDecl kEMHotelroomBookingsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ResourceBookingRecId", "HotelRoomPriceRecId", "AllocateFrom", "AllocateTo"}},
};

// HotelId is the record id of the resource owner, 0 meaning no hotel, which Validate refuses. The
// hotel's name and number and the label colour are no columns here: the table class adds them as
// lookup fields and fills them on reading.
#define ZV_EMHROPSE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(HotelId, idtLongInt, 4) \
  F(RoomTypeId, idtZString, 21) \
  F(Description, idtZString, 61) \
  F(ForeignDescription, idtZString, 61) \
  F(IncludesRoomPrice, idtBoolean, 1) \
  F(Constructed, idtBoolean, 1) \
  F(MaxGuests, idtLongInt, 4) \
  F(UseOnWeb, idtBoolean, 1) \
  F(Disabled, idtBoolean, 1) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMHotelroomOptionsSelectionFields[] = {ZV_EMHROPSE_FIELDS(ZV_FIELD_DECL)};
// Both longer keys start with the hotel and the room type. With RecordId last, a range over the
// first two columns lists a room type's set-ups by record id; with Description last,
// TakenNameRefusal finds those of one name. That key admits duplicates, so one name per room type
// is kept by the rule and the lock in InternalPost, not by the table.
constexpr TzvKeyDecl kEMHotelroomOptionsSelectionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"HotelId", AltCollate("RoomTypeId"), "RecordId"}},
    {kdDuplicates | kdModifiable, {"HotelId", AltCollate("RoomTypeId"), AltCollate("Description")}},
};

// Each row puts one option into one price set-up. Its own columns take 4 + 4 + 1 = 9 bytes besides
// the header.
#define ZV_EMHINOPS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(HotelroomOptSelRecId, idtLongInt, 4) \
  F(HotelRoomOptionId, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMIncludedRoomOptionsFields[] = {ZV_EMHINOPS_FIELDS(ZV_FIELD_DECL)};
// Keyed by the set-up alone, which serves DeleteOptions when a set-up goes. Finding the set-ups
// that include a given option has no key and needs a walk through the rows.
constexpr TzvKeyDecl kEMIncludedRoomOptionsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"HotelroomOptSelRecId"}},
};

// A set-up's price for a period is given as an item code and a discount percent; no amount is
// stored in the row.
#define ZV_EMHRPRIC_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(HotelroomOptionsSelectionRecId, idtLongInt, 4) \
  F(FromDate, idtDateTime, 8) \
  F(ToDate, idtDateTime, 8) \
  F(ItemCode, idtZString, 21) \
  F(DiscountPercent, idtDouble, 8) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMHotelroomPricesFields[] = {ZV_EMHRPRIC_FIELDS(ZV_FIELD_DECL)};
// A range over the first column alone takes all prices of a set-up, as DeletePrices does, and
// yields them by FromDate. ToDate is not in the key, so periods that overlap, or that start on the
// same day, are not refused by it.
constexpr TzvKeyDecl kEMHotelroomPricesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"HotelroomOptionsSelectionRecId", "FromDate"}},
};

// ItemCode may be empty, for an option with no item behind it; when filled, Validate demands that
// the item exists.
#define ZV_EMHROPTS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(OptionName, idtZString, 41) \
  F(ItemCode, idtZString, 21) \
  F(PriceType, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMResourceOptionsFields[] = {ZV_EMHROPTS_FIELDS(ZV_FIELD_DECL)};
// The name's key allows duplicates, so nothing here refuses a second option of the same name.
// InternalPost does that by looking again under a lock taken on the upper-cased name, which
// matches how this key compares: "Breakfast" and "breakfast" count as one name.
constexpr TzvKeyDecl kEMResourceOptionsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("OptionName")}},
};

// Both ids point to rows of the same set-up table: HotelroomOptionsSelectionRecId is the composed
// set-up, SelectionDetailRecId a member of it. Set-up 7 made of 3 and 4 is stored as the rows (7,
// 3) and (7, 4).
#define ZV_EMHROPLN_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(HotelroomOptionsSelectionRecId, idtLongInt, 4) \
  F(SelectionDetailRecId, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMRoomOptionsLinksFields[] = {ZV_EMHROPLN_FIELDS(ZV_FIELD_DECL)};
// The key begins with the composed set-up, so deleting 7 finds (7, 3) and (7, 4) at once. Deleting
// member 3 cannot find (7, 3) this way, which is why the set-up's DeleteLinks also walks the table
// from end to end.
constexpr TzvKeyDecl kEMRoomOptionsLinksKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"HotelroomOptionsSelectionRecId", "SelectionDetailRecId"}},
};

#define ZV_EMRESV_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(ReservationNumber, idtZString, 21) \
  F(ReservationType, idtLongInt, 4) \
  F(ResourceGroupOwnerId, idtLongInt, 4) \
  F(ArCustNumber, idtZString, 13) \
  F(DateFrom, idtDateTime, 8) \
  F(DateTo, idtDateTime, 8) \
  F(ValidTo, idtDateTime, 8) \
  F(MoveStartDateAfterValidtyEnd, idtBoolean, 1) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMReservationFields[] = {ZV_EMRESV_FIELDS(ZV_FIELD_DECL)};
// ReservationNumber may repeat as far as the key goes, so the rows of EMRRESV refer to a
// reservation by its record id, the one value sure to be unique.
constexpr TzvKeyDecl kEMReservationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ReservationNumber")}},
};

#define ZV_EMRRESV_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(ReservationRecId, idtLongInt, 4) \
  F(GroupId, idtZString, 21) \
  F(ResourceCode, idtZString, 21) \
  F(PriceId, idtZString, 21) \
  F(Count, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMResourceReservationFields[] = {ZV_EMRRESV_FIELDS(ZV_FIELD_DECL)};
// All units of a reservation form one range under ReservationRecId; within it the key sets no
// further order by group or resource.
constexpr TzvKeyDecl kEMResourceReservationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ReservationRecId"}},
};

#define ZV_EMRESAVA_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(ResourceCode, idtZString, 21) \
  F(GroupId, idtZString, 21) \
  F(OwnerRecordId, idtLongInt, 4) \
  F(DateFrom, idtDateTime, 8) \
  F(DateTo, idtDateTime, 8) \
  F(Availability, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMResourceAvailabilityFields[] = {ZV_EMRESAVA_FIELDS(ZV_FIELD_DECL)};
// Group, resource and owner together with DateFrom give the periods of one resource in order of
// their start. Start and end are keyed apart, so a search for the periods that cover a day can
// bound one of them by key and must test the other on each row.
constexpr TzvKeyDecl kEMResourceAvailabilityKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"DateFrom"}},
    {kdDuplicates | kdModifiable, {AltCollate("GroupId"), AltCollate("ResourceCode"), "OwnerRecordId", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"DateTo"}},
    {kdDuplicates | kdModifiable, {AltCollate("ResourceCode")}},
    {kdDuplicates | kdModifiable, {"OwnerRecordId", AltCollate("GroupId")}},
};

// The group column is spelled GroupID here but GroupId in the availability table above, and the
// key below follows the spelling of its own list.
#define ZV_EMRESPRI_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(ResourceCode, idtZString, 21) \
  F(GroupID, idtZString, 21) \
  F(OwnerRecordId, idtLongInt, 4) \
  F(DateFrom, idtDateTime, 8) \
  F(DateTo, idtDateTime, 8) \
  F(ItemCode, idtZString, 21) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMResourcePricesFields[] = {ZV_EMRESPRI_FIELDS(ZV_FIELD_DECL)};
// Unlike availability, no key joins a resource to its dates. The price of a resource on a given
// day is found by a range over ResourceCode, or over owner and group, with DateFrom and DateTo
// tested on each row.
constexpr TzvKeyDecl kEMResourcePricesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"DateFrom"}},
    {kdDuplicates | kdModifiable, {"DateTo"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("ResourceCode")}},
    {kdDuplicates | kdModifiable, {"OwnerRecordId", AltCollate("GroupID")}},
};

// Each line keeps its prices with and without tax side by side, and beside them the currency
// amounts, the currency code and the exchange value, so a change to one figure leaves the others
// as they were until they too are written.
#define ZV_EMRBPRIC_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(BookingNumber, idtZString, 21) \
  F(ResourceBookingRecID, idtLongInt, 4) \
  F(SubResourceBookingRecID, idtLongInt, 4) \
  F(ItemCode, idtZString, 21) \
  F(PriceWithoutTax, idtDouble, 8) \
  F(PriceWithTax, idtDouble, 8) \
  F(CurAmountWithoutTax, idtDouble, 8) \
  F(CurAmountWithTax, idtDouble, 8) \
  F(CostPriceWithoutTax, idtDouble, 8) \
  F(CostPriceWithTax, idtDouble, 8) \
  F(DateFrom, idtDateTime, 8) \
  F(DateTo, idtDateTime, 8) \
  F(CurrencyCode, idtZString, 4) \
  F(Exchange, idtDouble, 8) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMResourceBookingPricesFields[] = {ZV_EMRBPRIC_FIELDS(ZV_FIELD_DECL)};
// The lines of a resource booking come grouped by sub-booking, then by period. The key on
// BookingNumber gathers the lines of a whole booking across its resource bookings.
constexpr TzvKeyDecl kEMResourceBookingPricesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ResourceBookingRecID", "SubResourceBookingRecID", "DateFrom", "DateTo"}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber")}},
};

#define ZV_EMMGROUP_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(GroupId, idtZString, 21) \
  F(Description, idtZString, 61) \
  F(Color, idtLongInt, 4) \
  F(Owned, idtBoolean, 1) \
  F(OwnerRecordId, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMMasterGroupFields[] = {ZV_EMMGROUP_FIELDS(ZV_FIELD_DECL)};
// The group id is unique only together with its owner: "A" may exist for owner 1 and again for
// owner 2, but a second "A" for owner 1 is refused. The last key turns the columns round, to list
// one owner's groups in order of id.
constexpr TzvKeyDecl kEMMasterGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId"), "OwnerRecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"OwnerRecordId", AltCollate("GroupId")}},
};

#define ZV_EMMLINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(MasterResourceGroupRecId, idtLongInt, 4) \
  F(ResourceGroupRecId, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMMasterGroupLinksFields[] = {ZV_EMMLINK_FIELDS(ZV_FIELD_DECL)};
// The link is keyed from both ends, so the groups under a master group and the master groups over
// a group are each one range. The pair may be stored twice, as both keys allow duplicates.
constexpr TzvKeyDecl kEMMasterGroupLinksKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"MasterResourceGroupRecId", "ResourceGroupRecId"}},
    {kdDuplicates | kdModifiable, {"ResourceGroupRecId", "MasterResourceGroupRecId"}},
};

#define ZV_EMHMEMTY_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(MemoName, idtZString, 41) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMHotelMemoPageTypesFields[] = {ZV_EMHMEMTY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kEMHotelMemoPageTypesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("MemoName")}},
};

// ResourceLinkNumber is text whatever is linked, and ResourceLinkType is a number kept beside it.
// The type is in no key, so a search by link number returns links of different types together and
// the caller has to tell them apart.
#define ZV_EMRLINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(ResourceGroupId, idtZString, 21) \
  F(ResourceCode, idtZString, 21) \
  F(ResourceOwnerRecId, idtLongInt, 4) \
  F(ResourceLinkType, idtLongInt, 4) \
  F(ResourceLinkNumber, idtZString, 21) \
  F(ResourceCount, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMResourceLinkFields[] = {ZV_EMRLINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kEMResourceLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ResourceLinkNumber"), "ResourceOwnerRecId"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", AltCollate("ResourceGroupId"), AltCollate("ResourceCode")}},
};

// Course is text here and holds the course's code, as the reference declared with this table's
// layout shows. In EMCOUSTU the column of the same name is a number, so the two cannot be compared
// directly.
#define ZV_EMCOUSEM_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(Course, idtZString, 21) \
  F(Group, idtZString, 7) \
  F(Participants, idtLongInt, 4) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMCourseSemesterFields[] = {ZV_EMCOUSEM_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kEMCourseSemesterKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Course"), AltCollate("Group")}},
    {kdDuplicates | kdModifiable, {AltCollate("Course")}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), AltCollate("Course")}},
};

#define ZV_EMCOUSTU_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F) \
  F(Course, idtLongInt, 4) \
  F(Student, idtZString, 13) \
  F(Result, idtZString, 21) \
  F(Date, idtDateTime, 8) \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kEMCourseStudentsFields[] = {ZV_EMCOUSTU_FIELDS(ZV_FIELD_DECL)};
// One key lists the students under a Course number, the other what one student has taken.
// Duplicates are allowed, so the same student may have several rows under one Course, each with
// its own Date and Result.
constexpr TzvKeyDecl kEMCourseStudentsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Course", AltCollate("Student")}},
    {kdDuplicates | kdModifiable, {AltCollate("Student"), "Course"}},
};

}  // namespace


ZV_TABLE_CLASS(_TTableEMBookingSchedule, kTzvTableClass);
// The layout is constinit, so it is filled in before any code runs, and a table object made during
// the start of the program already finds it complete. This one alone sets VariableLength, and its
// column list alone has BlobSize and BlobOffset.
constinit const TzvTableLayout kEMBookingScheduleLayout{
    .PhysicalName = "EMBSCH", .TableId = IDTABLEEMBOOKINGSCHEDULE, .DisplayName = "Dagskrá bókana",
    .Fields = kEMBookingScheduleFields, .Keys = kEMBookingScheduleKeys, .VariableLength = true,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableEMBookingScheduleClass};

ZV_TABLE_CLASS(_TTableEMHotelroomUsage, kTzvTableClass);
constinit const TzvTableLayout kEMHotelroomUsageLayout{
    .PhysicalName = "EMROOMUS", .TableId = IDTABLEEMHOTELROOMUSAGE, .DisplayName = "Herbergjanotkun",
    .Fields = kEMHotelroomUsageFields, .Keys = kEMHotelroomUsageKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMHotelroomUsageClass};
// The constructor only gives the new object its layout; it does not open the table. A caller must
// call Open and choose an index before it seeks, as TakenNameRefusal does with its local objects.
_TTableEMHotelroomUsage::_TTableEMHotelroomUsage(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMHotelroomUsageLayout); }

ZV_TABLE_CLASS(_TTableEMWaitingList, kTzvTableClass);
constinit const TzvTableLayout kEMWaitingListLayout{
    .PhysicalName = "EMWAITLS", .TableId = IDTABLEEMWAITINGLIST, .DisplayName = "Biðlisti",
    .Fields = kEMWaitingListFields, .Keys = kEMWaitingListKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMWaitingListClass};

ZV_TABLE_CLASS(_TTableEMCourses, kTzvTableClass);
constinit const TzvTableLayout kEMCoursesLayout{
    .PhysicalName = "EMCOURSE", .TableId = IDTABLEEMCOURSES, .DisplayName = "Námskeiðstegundir",
    .Fields = kEMCoursesFields, .Keys = kEMCoursesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMCoursesClass};

ZV_TABLE_CLASS(_TTableEMHotelroomBookings, kTzvTableClass);
constinit const TzvTableLayout kEMHotelroomBookingsLayout{
    .PhysicalName = "EMHRBOOK", .TableId = IDTABLEEMHOTELROOMBOOKINGS, .DisplayName = "Herbergjabókanir",
    .Fields = kEMHotelroomBookingsFields, .Keys = kEMHotelroomBookingsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMHotelroomBookingsClass};
_TTableEMHotelroomBookings::_TTableEMHotelroomBookings(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMHotelroomBookingsLayout); }

ZV_TABLE_CLASS(_TTableEMHotelroomOptionsSelection, kTzvTableClass);
// The physical names of the room set-up tables are easily confused: EMHROPSE holds the price
// set-ups, EMHROPTS the options and EMHROPLN the links of composed set-ups. The table id is
// spelled IDTABLEEMHOTEROOMOPTIONSSELECTION, without the L of hotel, and has to be searched for in
// that form.
constinit const TzvTableLayout kEMHotelroomOptionsSelectionLayout{
    .PhysicalName = "EMHROPSE", .TableId = IDTABLEEMHOTEROOMOPTIONSSELECTION, .DisplayName = "Verðuppsetningar herbergja",
    .Fields = kEMHotelroomOptionsSelectionFields, .Keys = kEMHotelroomOptionsSelectionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMHotelroomOptionsSelectionClass};
// An object built here has a position, index and range of its own. The name check relies on that:
// it walks other set-ups while the record being validated stays where it is.
_TTableEMHotelroomOptionsSelection::_TTableEMHotelroomOptionsSelection(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMHotelroomOptionsSelectionLayout); }

ZV_TABLE_CLASS(_TTableEMIncludedRoomOptions, kTzvTableClass);
constinit const TzvTableLayout kEMIncludedRoomOptionsLayout{
    .PhysicalName = "EMHINOPS", .TableId = IDTABLEEMINCLUDEDHOTELROOMOPTIONS, .DisplayName = "Innifalið í verði",
    .Fields = kEMIncludedRoomOptionsFields, .Keys = kEMIncludedRoomOptionsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMIncludedRoomOptionsClass};
_TTableEMIncludedRoomOptions::_TTableEMIncludedRoomOptions(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMIncludedRoomOptionsLayout); }

ZV_TABLE_CLASS(_TTableEMHotelroomPrices, kTzvTableClass);
constinit const TzvTableLayout kEMHotelroomPricesLayout{
    .PhysicalName = "EMHRPRIC", .TableId = IDTABLEEMHOTELROOMPRICES, .DisplayName = "Herbergjaverð",
    .Fields = kEMHotelroomPricesFields, .Keys = kEMHotelroomPricesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMHotelroomPricesClass};
_TTableEMHotelroomPrices::_TTableEMHotelroomPrices(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMHotelroomPricesLayout); }

ZV_TABLE_CLASS(_TTableEMResourceOptions, kTzvTableClass);
// The class speaks of resource options, while the table id is IDTABLEEMROOMOPTIONS; both mean the
// options of hotel rooms stored in EMHROPTS.
constinit const TzvTableLayout kEMResourceOptionsLayout{
    .PhysicalName = "EMHROPTS", .TableId = IDTABLEEMROOMOPTIONS, .DisplayName = "Valmöguleikar",
    .Fields = kEMResourceOptionsFields, .Keys = kEMResourceOptionsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMResourceOptionsClass};
_TTableEMResourceOptions::_TTableEMResourceOptions(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMResourceOptionsLayout); }

ZV_TABLE_CLASS(_TTableEMRoomOptionsLinks, kTzvTableClass);
constinit const TzvTableLayout kEMRoomOptionsLinksLayout{
    .PhysicalName = "EMHROPLN", .TableId = IDTABLEEMROOMOPTIONSLINKS, .DisplayName = "Samsettar verðuppsetningar",
    .Fields = kEMRoomOptionsLinksFields, .Keys = kEMRoomOptionsLinksKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMRoomOptionsLinksClass};
_TTableEMRoomOptionsLinks::_TTableEMRoomOptionsLinks(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMRoomOptionsLinksLayout); }

ZV_TABLE_CLASS(_TTableEMReservation, kTzvTableClass);
// The table id is spelled IDTABLEEMRERVATION, and that of the units below
// IDTABLEEMRESOURCERERVATION; a search for "RESERVATION" finds neither.
constinit const TzvTableLayout kEMReservationLayout{
    .PhysicalName = "EMRESV", .TableId = IDTABLEEMRERVATION, .DisplayName = "Fráteknir",
    .Fields = kEMReservationFields, .Keys = kEMReservationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMReservationClass};
_TTableEMReservation::_TTableEMReservation(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMReservationLayout); }

ZV_TABLE_CLASS(_TTableEMResourceReservation, kTzvTableClass);
constinit const TzvTableLayout kEMResourceReservationLayout{
    .PhysicalName = "EMRRESV", .TableId = IDTABLEEMRESOURCERERVATION, .DisplayName = "Fráteknar einingar",
    .Fields = kEMResourceReservationFields, .Keys = kEMResourceReservationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMResourceReservationClass};

ZV_TABLE_CLASS(_TTableEMResourceAvailability, kTzvTableClass);
constinit const TzvTableLayout kEMResourceAvailabilityLayout{
    .PhysicalName = "EMRESAVA", .TableId = IDTABLEEMRESOURCEAVAILABILITY, .DisplayName = "Framboð forða",
    .Fields = kEMResourceAvailabilityFields, .Keys = kEMResourceAvailabilityKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMResourceAvailabilityClass};
_TTableEMResourceAvailability::_TTableEMResourceAvailability(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMResourceAvailabilityLayout); }

ZV_TABLE_CLASS(_TTableEMResourcePrices, kTzvTableClass);
constinit const TzvTableLayout kEMResourcePricesLayout{
    .PhysicalName = "EMRESPRI", .TableId = IDTABLEEMRESOURCEPRICES, .DisplayName = "Verð forða",
    .Fields = kEMResourcePricesFields, .Keys = kEMResourcePricesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMResourcePricesClass};
_TTableEMResourcePrices::_TTableEMResourcePrices(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMResourcePricesLayout); }

ZV_TABLE_CLASS(_TTableEMResourceBookingPrices, kTzvTableClass);
constinit const TzvTableLayout kEMResourceBookingPricesLayout{
    .PhysicalName = "EMRBPRIC", .TableId = IDTABLEEMRESOURCEBOOKINGPRICES, .DisplayName = "Verðlínur forðabókana",
    .Fields = kEMResourceBookingPricesFields, .Keys = kEMResourceBookingPricesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMResourceBookingPricesClass};
_TTableEMResourceBookingPrices::_TTableEMResourceBookingPrices(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMResourceBookingPricesLayout); }

ZV_TABLE_CLASS(_TTableEMParticipantsSchedule, kTzvTableClass);
constinit const TzvTableLayout kEMParticipantsScheduleLayout{
    .PhysicalName = "EMPARSCH", .TableId = IDTABLEEMPARTICIPANTSSCHEDULE, .DisplayName = "Þátttakendur á dagskrá",
    .Fields = kEMParticipantsScheduleFields, .Keys = kEMParticipantsScheduleKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMParticipantsScheduleClass};
_TTableEMParticipantsSchedule::_TTableEMParticipantsSchedule(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMParticipantsScheduleLayout); }

ZV_TABLE_CLASS(_TTableEMMasterGroup, kTzvTableClass);
constinit const TzvTableLayout kEMMasterGroupLayout{
    .PhysicalName = "EMMGROUP", .TableId = IDTABLEEMMASTERGROUP, .DisplayName = "Yfirflokkar forða",
    .Fields = kEMMasterGroupFields, .Keys = kEMMasterGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMMasterGroupClass};
_TTableEMMasterGroup::_TTableEMMasterGroup(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMMasterGroupLayout); }

ZV_TABLE_CLASS(_TTableEMMasterGroupLinks, kTzvTableClass);
constinit const TzvTableLayout kEMMasterGroupLinksLayout{
    .PhysicalName = "EMMLINK", .TableId = IDTABLEEMMASTERGROUPLINKS, .DisplayName = "Tengingar yfirflokka",
    .Fields = kEMMasterGroupLinksFields, .Keys = kEMMasterGroupLinksKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMMasterGroupLinksClass};
_TTableEMMasterGroupLinks::_TTableEMMasterGroupLinks(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMMasterGroupLinksLayout); }

ZV_TABLE_CLASS(_TTableEMHotelMemoPageTypes, kTzvTableClass);
constinit const TzvTableLayout kEMHotelMemoPageTypesLayout{
    .PhysicalName = "EMHMEMTY", .TableId = IDTABLEEMHOTELMEMOPAGETYPES, .DisplayName = "Tegundir minnissíðna",
    .Fields = kEMHotelMemoPageTypesFields, .Keys = kEMHotelMemoPageTypesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMHotelMemoPageTypesClass};
_TTableEMHotelMemoPageTypes::_TTableEMHotelMemoPageTypes(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMHotelMemoPageTypesLayout); }

ZV_TABLE_CLASS(_TTableEMResourceLink, kTzvTableClass);
constinit const TzvTableLayout kEMResourceLinkLayout{
    .PhysicalName = "EMRLINK", .TableId = IDTABLEEMRESOURCELINK, .DisplayName = "Tengingar forða",
    .Fields = kEMResourceLinkFields, .Keys = kEMResourceLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMResourceLinkClass};
_TTableEMResourceLink::_TTableEMResourceLink(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMResourceLinkLayout); }

ZV_TABLE_CLASS(_TTableEMCourseSemester, kTzvTableClass);
// A semester names its course by the course's code ("Námskeið er ekki til."); the course's delete
// takes its semesters with it.
constexpr TzvReferenceDecl kEMCourseSemesterReferences[] = {
    {"Course", IDTABLEEMCOURSES, _TTableEMCourses::kByCourses}};
// Of the layouts in this file only this one declares References. They send Course to the key
// kByCourses, which takes no duplicates, so a code leads to one course or to none.
constinit const TzvTableLayout kEMCourseSemesterLayout{
    .PhysicalName = "EMCOUSEM", .TableId = IDTABLEEMCOURSESEMESTER, .DisplayName = "Misseri námskeiða",
    .Fields = kEMCourseSemesterFields, .Keys = kEMCourseSemesterKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMCourseSemesterClass, .References = kEMCourseSemesterReferences};
_TTableEMCourseSemester::_TTableEMCourseSemester(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMCourseSemesterLayout); }

ZV_TABLE_CLASS(_TTableEMCourseStudents, kTzvTableClass);
// No reference is declared for Course or Student, so unlike a semester's course these columns are
// not tied to another table by the layout.
constinit const TzvTableLayout kEMCourseStudentsLayout{
    .PhysicalName = "EMCOUSTU", .TableId = IDTABLEEMCOURSESTUDENTS, .DisplayName = "Nemendur námskeiða",
    .Fields = kEMCourseStudentsFields, .Keys = kEMCourseStudentsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMCourseStudentsClass};
_TTableEMCourseStudents::_TTableEMCourseStudents(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMCourseStudentsLayout); }

}  // namespace zv

// The least of the rest of the event, hotel and course tables: the records and keys that the
// booking delete, the booking services and the lookups name. Their rules come with the booking
// work that builds each one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_table.h"
#include "tables/em/em_booking_schedule.h"  // the schedule, whose layout is kept here
#include "tables/em/em_register_invoices.h"
#include "tables/em/em_sale_lines.h"  // the sale lines, which the booking work reads beside these

namespace zv {

class TzvDefaultDatabase;


// Keys by name of the hotel set-up tables below.
constexpr int kEMSetupsByHotelAndRoomType = 1;        // HotelId, RoomTypeId, RecordId
constexpr int kEMSetupsByDescription = 2;             // HotelId, RoomTypeId, Description
constexpr int kEMIncludedOptionsBySetup = 1;          // HotelroomOptSelRecId
constexpr int kEMRoomOptionsByName = 1;               // OptionName
constexpr int kEMSetupLinksByComposed = 1;            // HotelroomOptionsSelectionRecId, SelectionDetailRecId
constexpr int kEMRoomPricesBySetup = 1;               // HotelroomOptionsSelectionRecId, FromDate
// Price rows of resource bookings.
constexpr int kEMResourceBookingPricesByResourceBooking = 1;  // ResourceBookingRecID, SubResourceBookingRecID
constexpr int kEMResourceBookingPricesByBooking = 2;          // BookingNumber

extern const TzvTableLayout kEMHotelroomUsageLayout;  // EMROOMUS, IDTABLEEMHOTELROOMUSAGE
extern const TzvTableClassInfo k_TTableEMHotelroomUsageClass;
// Room stays: index 1 (BookingNumber, HotelId, RoomNumber, CheckoutTime), 2 (HotelId, RoomNumber), 3 CheckoutTime, 5 (HotelId, CheckoutTime), 6 (BookingNumber, HotelId, RoomNumber, PrevRoomRecId), 7 PrevRoomRecId, 8 (HotelId, RoomNumber, CheckinTime).
constexpr int kEMHotelroomUsageByBooking = 1;
constexpr int kEMHotelroomUsageByHotelRoom = 2;
constexpr int kEMHotelroomUsageByHotelCheckout = 5;
constexpr int kEMHotelroomUsageByRoomChain = 6;
constexpr int kEMHotelroomUsageByPrevious = 7;
constexpr int kEMHotelroomUsageByHotelRoomCheckin = 8;
class _TTableEMHotelroomUsage : public TzvTable {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableEMHotelroomUsage(TzvDatabase* database = nullptr);
};

extern const TzvTableLayout kEMWaitingListLayout;  // EMWAITLS, IDTABLEEMWAITINGLIST
extern const TzvTableClassInfo k_TTableEMWaitingListClass;
// Waiting list: index 6 (ResourceGroupID, ArrivalDate), 9 BookingNumber, 10 (ArrivalDate,
// ResourceOwnerRecId). Who asks for how many of an owner's group, from when; the owner is edited
// as its number (OwnerNumber) and resolved on post. On a hotel table (BookingType 3) the labels and
// messages speak of hotels and rooms, and a company with one hotel fills it in on a new row.
class _TTableEMWaitingList : public TzvTable {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableEMWaitingList(TzvDatabase* database = nullptr);

  int32_t BookingType = 0;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;
};
constexpr int kEMWaitingListByBooking = 9;  // BookingNumber
constexpr int kEMWaitingListByArrival = 10;
// Whether a waiting-list row of the hotel overlaps the span [dateFrom, dateTo): it arrives before
// dateTo and leaves after dateFrom, times of day included.
bool EMHasWaitListByDateRange(TzvDefaultDatabase& db, int32_t hotelId, double dateFrom, double dateTo);
// The waiting list of an owner's group in a span: nothing reads it, and it answers no rows.
std::vector<int32_t> GetWaitingListForResourceGroup(TzvDefaultDatabase& db, int32_t ownerRecId,
                                                    const std::string& groupId, double dateFrom, double dateTo);

extern const TzvTableLayout kEMCoursesLayout;  // EMCOURSE, IDTABLEEMCOURSES
extern const TzvTableClassInfo k_TTableEMCoursesClass;
// Courses: index 1 Courses (the course code), 2 Description, 3 (Group, Courses), 4 Reference.
// A course teaches on weekday n (1 Sunday .. 7 Saturday) from TimeFrom<n> to TimeTo<n>; its long
// texts (ExtraDesc, ExtraText1..4) are memos 200..204 written with the row. A course goes with
// its material, semesters and memos, all or none.
class _TTableEMCourses : public TzvTable {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByCourses = 1;

  explicit _TTableEMCourses(TzvDatabase* database = nullptr);
  ~_TTableEMCourses() override;

  void Validate(std::vector<std::string>* warningMessage) override;
  // The course's own companion tables on its database, on their key 2 (by course), made once.
  TzvTable& CreateTableEMCourseMaterial();
  TzvTable& CreateTableEMCourseSemester();
  // TimeFrom<day> / TimeTo<day> for day 1..7; null for any other day.
  TzvField* GetTimeFromFields(int day);
  TzvField* GetTimeToFields(int day);
  // The supervisor's person columns (link type 18), filled by the lookups.
  class TCRMPerson& Supervisor() { return *fSupervisor; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  std::unique_ptr<class TCRMPerson> fSupervisor;
  std::unique_ptr<TzvTable> fMaterial, fSemester;
};

extern const TzvTableLayout kEMHotelroomBookingsLayout;  // EMHRBOOK, IDTABLEEMHOTELROOMBOOKINGS
extern const TzvTableClassInfo k_TTableEMHotelroomBookingsClass;
// Room-type rows of hotel bookings: index 1 (ResourceBookingRecId, HotelRoomPriceRecId, AllocateFrom, AllocateTo).
// A delete takes the row's price rows along unless DeleteResourceBookingPrices is off.
class _TTableEMHotelroomBookings : public TzvTable {
public:
  static constexpr int kByRecordId = 0;
  // ResourceBookingRecId, HotelRoomPriceRecId, AllocateFrom, AllocateTo
  static constexpr int kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom = 1;

  explicit _TTableEMHotelroomBookings(TzvDatabase* database = nullptr);

  bool DeleteResourceBookingPrices = true;

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;
};

extern const TzvTableLayout kEMHotelroomOptionsSelectionLayout;  // EMHROPSE, IDTABLEEMHOTEROOMOPTIONSSELECTION
extern const TzvTableClassInfo k_TTableEMHotelroomOptionsSelectionClass;
// Price set-ups of room types: index 1 (HotelId, RoomTypeId, RecordId), 2 (HotelId, RoomTypeId, Description).
// A new set-up takes the company's only hotel; a typed OwnerNumber names the hotel (one naming no
// owner is refused). A booked set-up cannot go; one that goes takes its composition links (as the
// composed set-up and as a member), its included options and its room prices along, all or none.
class _TTableEMHotelroomOptionsSelection : public TzvTable {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableEMHotelroomOptionsSelection(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;
  // The current set-up's links, included options and room prices.
  void DeleteLinks();
  void DeleteOptions();
  void DeletePrices();

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // Raises when an edit moves a booked set-up to another hotel or room type.
  void RefuseMovingABookedSetup(TzvDefaultDatabase& db);
  std::string TakenNameRefusal();
  bool fNameValidated = false;  // the validation checked the name; taken by the next post
};

extern const TzvTableLayout kEMIncludedRoomOptionsLayout;  // EMHINOPS, IDTABLEEMINCLUDEDHOTELROOMOPTIONS
extern const TzvTableClassInfo k_TTableEMIncludedRoomOptionsClass;
// Options included in a set-up: index 1 HotelroomOptSelRecId.
class _TTableEMIncludedRoomOptions : public TzvTable {
public:
  explicit _TTableEMIncludedRoomOptions(TzvDatabase* database = nullptr);
};

extern const TzvTableLayout kEMHotelroomPricesLayout;  // EMHRPRIC, IDTABLEEMHOTELROOMPRICES
extern const TzvTableClassInfo k_TTableEMHotelroomPricesClass;
// Dated prices of a set-up: index 1 (HotelroomOptionsSelectionRecId, FromDate). Each names the item
// whose three price levels it shows, with and without the stay fee of the item's fee item; the
// periods of one set-up may not overlap (touching ones may).
class _TTableEMHotelroomPrices : public TzvTable {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableEMHotelroomPrices(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;

private:
  bool fRulesValidated = false;  // set by Validate, taken by the next post
};

extern const TzvTableLayout kEMResourceOptionsLayout;  // EMHROPTS, IDTABLEEMROOMOPTIONS
extern const TzvTableClassInfo k_TTableEMResourceOptionsClass;
// Room options: index 1 OptionName. The name is unique; the item, when given, must exist.
class _TTableEMResourceOptions : public TzvTable {
public:
  explicit _TTableEMResourceOptions(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;

private:
  // The validation's refusal of a name another option has, else empty; asked again at the write
  // of a new or renamed option, under a lock of the name.
  std::string TakenNameRefusal();
};

extern const TzvTableLayout kEMRoomOptionsLinksLayout;  // EMHROPLN, IDTABLEEMROOMOPTIONSLINKS
extern const TzvTableClassInfo k_TTableEMRoomOptionsLinksClass;
// Children of a combined set-up: index 1 (HotelroomOptionsSelectionRecId, SelectionDetailRecId).
class _TTableEMRoomOptionsLinks : public TzvTable {
public:
  explicit _TTableEMRoomOptionsLinks(TzvDatabase* database = nullptr);

  // Deletes every link of the composed set-up.
  void DeleteLinks(int32_t masterRecordId);
};

extern const TzvTableLayout kEMReservationLayout;  // EMRESV, IDTABLEEMRERVATION
extern const TzvTableClassInfo k_TTableEMReservationClass;
class _TTableEMResourceReservation;
// Reservations: index 1 ReservationNumber. A reservation names an existing customer.
class _TTableEMReservation : public TzvTable {
public:
  static constexpr int kByNumber = 1;

  explicit _TTableEMReservation(TzvDatabase* database = nullptr);

  // The line table following this head (none: none).
  void LinkLineDetail(_TTableEMResourceReservation* detail) { fDetail = detail; }
  _TTableEMResourceReservation* LineDetail() const { return fDetail; }
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  // The head goes with its lines, in one transaction.
  void InternalDelete() override;

private:
  _TTableEMResourceReservation* fDetail = nullptr;
};

extern const TzvTableLayout kEMResourceReservationLayout;  // EMRRESV, IDTABLEEMRESOURCERERVATION
extern const TzvTableClassInfo k_TTableEMResourceReservationClass;
// Reservation lines: index 1 ReservationRecId. A line names a group of the head's owner and
// optionally one of its resources; linked to a head it follows the head's row.
class _TTableEMResourceReservation : public TzvTable {
public:
  static constexpr int kByReservation = 1;

  explicit _TTableEMResourceReservation(TzvDatabase* database = nullptr);
  ~_TTableEMResourceReservation() override;

  // Follows the head's row (or, with null, no longer; the head gets its own after-scroll back).
  void LinkMaster(_TTableEMReservation* master);
  _TTableEMReservation* Master() const { return fMaster; }
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;

private:
  void AfterMasterScroll();
  int32_t Owner();
  _TTableEMReservation* fMaster = nullptr;
  std::function<void(TDataSet&)> fKept;
};

extern const TzvTableLayout kEMResourceAvailabilityLayout;  // EMRESAVA, IDTABLEEMRESOURCEAVAILABILITY
extern const TzvTableClassInfo k_TTableEMResourceAvailabilityClass;
// Keys by name: availability and price rows of an owner's group.
constexpr int kEMResourceAvailabilityByOwnerAndGroup = 5;  // OwnerRecordId, GroupId
constexpr int kEMResourcePricesByOwnerAndGroup = 5;        // OwnerRecordId, GroupID

// Capacity periods: index 2 (GroupId, ResourceCode, OwnerRecordId, DateFrom), 4 ResourceCode, 5 (OwnerRecordId, GroupId).
// The moments are edited as four lookup fields (FromDate, FromTime, ToDate, ToTime) written back on
// post; the rows of one owner's group may not overlap (touching rows may).
class _TTableEMResourceAvailability : public TzvTable {
public:
  static constexpr int kByGroupResourceOwnerFrom = 2;
  static constexpr int kByResource = 4;

  explicit _TTableEMResourceAvailability(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalPost() override;

private:
  bool fRulesValidated = false;  // set by Validate, taken by the next post
};

extern const TzvTableLayout kEMResourcePricesLayout;  // EMRESPRI, IDTABLEEMRESOURCEPRICES
extern const TzvTableClassInfo k_TTableEMResourcePricesClass;
// Price lists of resource groups: index 4 ResourceCode, 5 (OwnerRecordId, GroupID).
// Edited like the capacity periods; each row names the item whose card prices it, shown with it.
class _TTableEMResourcePrices : public TzvTable {
public:
  static constexpr int kByResource = 4;

  explicit _TTableEMResourcePrices(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalPost() override;

private:
  bool fRulesValidated = false;  // set by Validate, taken by the next post
};

extern const TzvTableLayout kEMResourceBookingPricesLayout;  // EMRBPRIC, IDTABLEEMRESOURCEBOOKINGPRICES
extern const TzvTableClassInfo k_TTableEMResourceBookingPricesClass;
// Price lines of resource bookings: index 1 (ResourceBookingRecID, SubResourceBookingRecID, DateFrom, DateTo), 2 BookingNumber.
class _TTableEMResourceBookingPrices : public TzvTable {
public:
  explicit _TTableEMResourceBookingPrices(TzvDatabase* database = nullptr);
};

extern const TzvTableLayout kEMParticipantsScheduleLayout;  // EMPARSCH, IDTABLEEMPARTICIPANTSSCHEDULE
extern const TzvTableClassInfo k_TTableEMParticipantsScheduleClass;
// Which participant is on which schedule row: index 1 (ParticipantRecId, BookingScheduleRecId),
// 2 (BookingScheduleRecId, ParticipantRecId), 3 BookingNumber.
constexpr int kEMParticipantsScheduleByBooking = 3;
class _TTableEMParticipantsSchedule : public TzvTable {
public:
  explicit _TTableEMParticipantsSchedule(TzvDatabase* database = nullptr);
};

extern const TzvTableLayout kEMMasterGroupLayout;  // EMMGROUP, IDTABLEEMMASTERGROUP
extern const TzvTableClassInfo k_TTableEMMasterGroupClass;
// Master groups gathering resource groups: index 1 (GroupId, OwnerRecordId), 2 Description,
// 3 (OwnerRecordId, GroupId).
class _TTableEMMasterGroup : public TzvTable {
public:
  explicit _TTableEMMasterGroup(TzvDatabase* database = nullptr);
};

extern const TzvTableLayout kEMMasterGroupLinksLayout;  // EMMLINK, IDTABLEEMMASTERGROUPLINKS
extern const TzvTableClassInfo k_TTableEMMasterGroupLinksClass;
// Resource groups under a master group: index 1 (MasterResourceGroupRecId, ResourceGroupRecId),
// 2 the reverse.
class _TTableEMMasterGroupLinks : public TzvTable {
public:
  explicit _TTableEMMasterGroupLinks(TzvDatabase* database = nullptr);
};

extern const TzvTableLayout kEMHotelMemoPageTypesLayout;  // EMHMEMTY, IDTABLEEMHOTELMEMOPAGETYPES
extern const TzvTableClassInfo k_TTableEMHotelMemoPageTypesClass;
// Names of the memo pages kept with hotel bookings: index 1 MemoName.
class _TTableEMHotelMemoPageTypes : public TzvTable {
public:
  explicit _TTableEMHotelMemoPageTypes(TzvDatabase* database = nullptr);
};

extern const TzvTableLayout kEMResourceLinkLayout;  // EMRLINK, IDTABLEEMRESOURCELINK
extern const TzvTableClassInfo k_TTableEMResourceLinkClass;
// Resource links: index 1 (ResourceLinkNumber, ResourceOwnerRecId), 2 (ResourceOwnerRecId,
// ResourceGroupId, ResourceCode).
// A new link counts one resource; the group must exist for the owner, and a resource code, when
// given, name a resource of the owner. GroupDescription and ResourceDescription name them.
class _TTableEMResourceLink : public TzvTable {
public:
  static constexpr int kByNumberAndOwner = 1;

  explicit _TTableEMResourceLink(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
};

extern const TzvTableLayout kEMCourseSemesterLayout;  // EMCOUSEM, IDTABLEEMCOURSESEMESTER
extern const TzvTableClassInfo k_TTableEMCourseSemesterClass;
// Semesters a course is offered in: index 1 (Course, Group), 2 Course, 3 (Group, Course).
// A semester names an existing course and a course group (general group type 21).
class _TTableEMCourseSemester : public TzvTable {
public:
  static constexpr int kByCourse = 2;

  explicit _TTableEMCourseSemester(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;
};

extern const TzvTableLayout kEMCourseStudentsLayout;  // EMCOUSTU, IDTABLEEMCOURSESTUDENTS
extern const TzvTableClassInfo k_TTableEMCourseStudentsClass;
// Students of a course (by the course's RecordId): index 1 (Course, Student), 2 (Student, Course).
// A member is on a course once; every post validates first, under the lock of the member on the
// course in the post's transaction. StudentName and SchoolName show the
// member's name and the course's ExtraDesc.
class _TTableEMCourseStudents : public TzvTable {
public:
  static constexpr int kByCourseAndStudent = 1;

  explicit _TTableEMCourseStudents(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
};

}  // namespace zv

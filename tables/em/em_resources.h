// The least of the resource side of bookings: resource-group owners (hotels at owner type 1),
// resource groups (room types), resources (rooms) and resource bookings, with the records and keys
// that the booking index, the database cache and the lookups read. Their rules come with the
// resource bookings' own work.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_table.h"
#include "tables/em/em_booking.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

class TzvDefaultDatabase;
class TDataSet;
class TItemPriceInfo;

// Owner types (TComboBox_EMOwnerType).
constexpr int32_t kEMOwnerTypeHotel = _cbEMOwnerTypeHotel;

extern const TzvTableLayout kEMResourceGroupOwnerLayout;  // EMRGOWN, 11358
extern const TzvTableLayout kEMResourceGroupLayout;       // EMRGROUP, 11357
extern const TzvTableLayout kEMResourceLayout;            // EMRES, 11355
extern const TzvTableLayout kEMResourceBookingLayout;     // EMRBOOK, 11356
extern const TzvTableLayout kEMResourceBookingPeriodsLayout;  // EMRBOPER, 11393

extern const TzvTableClassInfo k_TTableEMResourceGroupOwnerClass, k_TTableEMResourceGroupClass,
    k_TTableEMResourceClass, k_TTableEMResourceBookingClass, k_TTableEMResourceBookingPeriodsClass;

// Owners: index 1 Number, 2 (OwnerType, Number), 3 (OwnerType, RecordId), 4 Name,
// 5 ChannelManagerPropertyId. A new owner takes the object's OwnerType; an owner with room types
// cannot be deleted; the number is unique, checked on insert and whenever an edit changes it.
class _TTableEMResourceGroupOwner : public TzvTable {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByNumber = 1;
  static constexpr int kByOwnerTypeNumber = 2;
  static constexpr int kByOwnerTypeRecordId = 3;

  explicit _TTableEMResourceGroupOwner(TzvDatabase* database = nullptr);

  // The type given to new owners, and the booking kind served (3 words the texts for hotels).
  int32_t OwnerType = 0;
  int32_t BookingType = 0;

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  // Refuses as CanDelete does: the room types name their hotel.
  void InternalDelete() override;
  // The number checked again in the write's transaction, under a lock of the number.
  void InternalPost() override;

private:
  // The validation's words when another owner has the number (on an insert, or an edit that
  // changes it); empty otherwise.
  std::string TakenNumberRefusal();
};

// Hotels (owners of type 1): how many there are; the only one's record id (false, hotelId
// untouched, unless there is exactly one); whether a hotel may go (not while it has room types).
int32_t GetHotelCount(TzvDefaultDatabase& db);
bool GetOnlyHotelId(TzvDefaultDatabase& db, int32_t& hotelId);
bool CanDeleteEMHotel(TzvDefaultDatabase& db, int32_t recordId, std::string& errorText);

// Groups: index 1 (GroupId, OwnerRecordId), 2 Description, 3 (OwnerRecordId, GroupId),
// 4 (OwnerRecordId, ResourceType, GroupId).
// A post or delete marks the database cache's resource groups stale.
// A new group takes its defaults (and, in a hotel table of a company with one hotel, that hotel);
// a group with bookings or resources cannot be deleted, nor get another id or owner.
// Holds the record of the owner's group until the transaction ends, as a booking of the group or of
// one of its resources does (waiting while a desk booking it holds it): a delete's guard asked
// under it sees every booking committed before, and a booking made after waits and finds what it
// named gone. A group that is not there holds nothing.
void HoldEMResourceGroupAsABookingDoes(TzvTable& t, int32_t owner, const std::string& groupId);

class _TTableEMResourceGroup : public TzvTable {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByGroupIdAndOwner = 1;
  static constexpr int kByOwnerAndGroupId = 3;
  static constexpr int kByOwnerTypeAndGroupId = 4;  // OwnerRecordId, ResourceType, GroupId

  explicit _TTableEMResourceGroup(TzvDatabase* database = nullptr);

  // The booking kind served (3: hotel wording and the only hotel as owner) and the ResourceType of
  // new groups.
  int32_t BookingType = 0;
  int32_t ResourceGroupType = 0;

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  // Stores the memo (ExtraDesc) with the group and resolves a typed OwnerNumber to OwnerRecordId
  // (an unknown number is refused); the cache's groups are stale after the commit.
  void InternalPost() override;
  void InternalDelete() override;
};

// Group types (TComboBox_EMResourceGroupType).
constexpr int32_t kEMResourceTypeHotelRoom = _cbEMResourceTypeHotelRoom;

// The resources of a group (key 7); whether no resource booking has the group (key 7).
int32_t GetEMResourceCount(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId);
bool CanDeleteEMResourceGroup(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId);

// Resources: index 1 (Number, OwnerRecordId), 3 (Group, Number, OwnerRecordId), 6 BookingRecId,
// 7 (Group, OwnerRecordId), 9 (OwnerRecordId, Group), 11 OwnerRecordId.
// A post or delete marks the database cache's resources stale. A booked resource can be neither
// deleted nor renumbered; texts speak of rooms for a group of hotel rooms, else of sub-resources.
class _TTableEMResource : public TzvTable {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByNumberAndOwner = 1;       // Number, OwnerRecordId
  static constexpr int kByGroupNumberAndOwner = 3;  // Group, Number, OwnerRecordId
  static constexpr int kByBookingRecId = 6;
  static constexpr int kByGroupAndOwner = 7;        // Group, OwnerRecordId
  static constexpr int kByOwnerAndGroup = 9;        // OwnerRecordId, Group
  static constexpr int kByOwner = 11;

  explicit _TTableEMResource(TzvDatabase* database = nullptr);

  // The booking kind served (3 labels the number and the inactive flag for hotels).
  int32_t BookingType = 0;

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;
};

// The view id of the link number while the resource links nothing: no lookup.
constexpr int32_t kEMResourceLinkNoView = -1;

// Time slots of booking-period groups: index 4 (PeriodGroupID, ValidDateFrom, TimeFrom). A post or
// delete marks the database cache's booking-period groups stale. A change of a mapped time sets the
// slot's share of a day (PeriodRatio) from the mapped span.
constexpr int kEMBookingPeriodsByGroup = 4;
class _TTableEMResourceBookingPeriods : public TzvTable {
public:
  explicit _TTableEMResourceBookingPeriods(TzvDatabase* database = nullptr);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;
};

// Resource bookings: keys by name (the others by the fields the booking services range on, see
// the layout).
constexpr int kEMResourceBookingsById = 0;
constexpr int kEMResourceBookingsByOwnerAndResource = 1;   // ResourceOwnerRecId, ResourceCode, BookingNumber
constexpr int kEMResourceBookingsByBooking = 2;            // BookingNumber, ResourceOwnerRecId, ResourceCode, DateFrom
constexpr int kEMResourceBookingsByDateFrom = 3;           // DateFrom, ResourceOwnerRecId
constexpr int kEMResourceBookingsByResourceFrom = 6;       // ResourceOwnerRecId, ResourceCode, DateFrom
constexpr int kEMResourceBookingsByOwnerAndGroup = 7;      // ResourceOwnerRecId, GroupId, DateFrom
constexpr int kEMResourceBookingsByGroupTo = 8;            // ResourceOwnerRecId, GroupId, DateTo
constexpr int kEMResourceBookingsByDateTo = 10;            // DateTo, ResourceOwnerRecId
constexpr int kEMResourceBookingsByResourceTo = 11;        // ResourceOwnerRecId, ResourceCode, DateTo
constexpr int kEMResourceBookingsByBookingAndMaster = 12;  // BookingNumber, ResourceLinkMasterRecId
constexpr int kEMResourceBookingsByBookingAndResource = 13;      // BookingNumber, ResourceOwnerRecId, ResourceCode
constexpr int kEMResourceBookingsByBookingAndGroup = 14;         // BookingNumber, ResourceOwnerRecId, GroupId
constexpr int kEMResourceBookingsByBookingResourceTo = 15;       // BookingNumber, ResourceOwnerRecId, ResourceCode, DateTo
constexpr int kEMResourceBookingsByBookingResourceUse = 16;      // BookingNumber, ResourceOwnerRecId, ResourceCode, UseStatus
constexpr int kEMResourceBookingsByResourceSpan = 18;            // ResourceOwnerRecId, ResourceCode, DateFrom, DateTo
constexpr int kEMResourceBookingsByKindAndBooking = 19;          // ResourceBookingType, BookingNumber, ResourceOwnerRecId, GroupId, DateFrom
constexpr int kEMResourceBookingsByPriceSetup = 17;              // PriceRecId
constexpr int kEMResourceBookingsByMaster = 20;                  // ResourceLinkMasterRecId
constexpr int kEMResourceBookingsByBookingGroupResource = 23;    // BookingNumber, GroupId, ResourceCode, DateFrom, DateTo
constexpr int kEMResourceBookingsByOwnerGroupResource = 24;      // ResourceOwnerRecId, GroupId, ResourceCode

// Reservation states (TComboBox_EMReservationStatus) and a hotel room's use (checked in, out).
constexpr int32_t kEMReservationReserved = _cbEMRsReserved;
constexpr int32_t kEMReservationConfirmed = _cbEMRsConfirmed;
constexpr int32_t kEMReservationCancelled = _cbEMRsCancelled;
constexpr int32_t kEMRoomUnused = 0;
constexpr int32_t kEMRoomCheckedIn = 1;
constexpr int32_t kEMRoomCheckedOut = 2;


// A resource booking: one resource, or a number of units of a resource group, for a span inside a
// booking. Post and delete keep the booking's reserved, confirmed and allocated counters, its span
// (which only widens), the per-day index, the postfix counter and the row's memos in step, in one
// transaction. A row under another (ResourceLinkMasterRecId) is one of its allocated units.
class _TTableEMResourceBooking : public TzvTable {
public:
  explicit _TTableEMResourceBooking(TzvDatabase* database = nullptr);
  ~_TTableEMResourceBooking() override;

  // The kind served (set before the fields are made) and the booking whose postfix series new rows
  // draw from (with IncBookingNumberPostfix).
  int32_t BookingType = 0;
  std::string BookingNumber;
  bool OnlyResourceOwner = false;
  bool CheckResourceAvailability = false;
  bool UpdateMasterTableCounters = true;
  bool IncBookingNumberPostfix = false;
  bool DeleteResourceBookingChilds = false;
  bool DeleteResourceBookingPrices = true;
  bool ShowAllocatedResources = false;
  bool ManualPriceCleared = false;
  bool DisplayResourceGroupColor = false;
  bool DoCalculateDefaultPrices = true;
  bool UpdateResourceBookingPricesTable = false;

  bool GotoRecord(int32_t recordId);
  // The six price fields from the group's price list over the row's span (nothing for hotel
  // bookings, a row without group or dates, or a missing group).
  void InitPricesFromPricelist();
  // Links this table under a booking table (its rows follow the booking's row) or, with null,
  // unlinks it and gives the booking back its own scroll handler.
  void LinkMaster(_TTableEMBooking* master);
  _TTableEMBooking* MasterTable() const { return fLink.Master(); }

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  void MasterScroll();
  // Adds the changes to the booking's counters and widens its span to this row's dates, under a
  // waiting lock on the booking record.
  void ChangeMasterBooking(int64_t reserved, int64_t confirmed, int64_t allocated, bool datesChanged, bool inserting);
  _TTableEMBooking& Master();

  // The price fields: the lookup step on a read, the typed amounts, and the price rows around a
  // post (whether the row was priced by hand before it, the price list of the span).
  void PriceLookupStep();
  void PriceFieldChange(TzvField& field);
  void PricesBeforePost(bool& manual, std::unique_ptr<TItemPriceInfo>& listPrices);
  void PricesAfterPost(bool manual, const TItemPriceInfo* listPrices);

  TEMBookingLink fLink;
  std::unique_ptr<_TTableEMBooking> fOwnMaster;
  bool fInInternalPost = false;
  bool fUnitPriceWithTaxManuallyChanged = false;
  bool fCostPriceWithTaxManuallyChanged = false;
  bool fCurAmountManuallyChanged = false;
  bool fInManuallyChangingPrice = false;
};

// The darker form of a colour that marks unconfirmed and unallocated rows.
int32_t EMChangeColor(int32_t color);

}  // namespace zv

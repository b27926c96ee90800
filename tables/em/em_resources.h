// The least of the resource side of bookings: resource-group owners (hotels at owner type 1),
// resource groups (room types), resources (rooms) and resource bookings, with the records and keys
// that the booking index, the database cache and the lookups read. Their rules come with the
// resource bookings' own work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

class TzvDefaultDatabase;

// Owner types (TComboBox_EMOwnerType).
constexpr int32_t kEMOwnerTypeHotel = 1;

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
  explicit _TTableEMResourceGroupOwner(TzvDatabase* database = nullptr);

  // The type given to new owners, and the booking kind served (3 words the texts for hotels).
  int32_t OwnerType = 0;
  int32_t BookingType = 0;

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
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
class _TTableEMResourceGroup : public TzvTable {
public:
  explicit _TTableEMResourceGroup(TzvDatabase* database = nullptr);

  // The booking kind served (3: hotel wording and the only hotel as owner) and the ResourceType of
  // new groups.
  int32_t BookingType = 0;
  int32_t ResourceGroupType = 0;

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  // Resolves a typed OwnerNumber to OwnerRecordId (an unknown number is refused); the cache's
  // groups are stale after the commit.
  void InternalPost() override;
  void InternalDelete() override;
};

// Group types (TComboBox_EMResourceGroupType).
constexpr int32_t kEMResourceTypeHotelRoom = 1;

// The resources of a group (key 7); whether no resource booking has the group (key 7).
int32_t GetEMResourceCount(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId);
bool CanDeleteEMResourceGroup(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId);

// Resources: index 1 (Number, OwnerRecordId), 3 (Group, Number, OwnerRecordId), 6 BookingRecId,
// 7 (Group, OwnerRecordId), 9 (OwnerRecordId, Group), 11 OwnerRecordId.
// A post or delete marks the database cache's resources stale.
class _TTableEMResource : public TzvTable {
public:
  explicit _TTableEMResource(TzvDatabase* database = nullptr);

protected:
  void InternalPost() override;
  void InternalDelete() override;
};

// Time slots of booking-period groups: index 4 (PeriodGroupID, ValidDateFrom, TimeFrom). A post or
// delete marks the database cache's booking-period groups stale.
class _TTableEMResourceBookingPeriods : public TzvTable {
public:
  explicit _TTableEMResourceBookingPeriods(TzvDatabase* database = nullptr);

protected:
  void InternalPost() override;
  void InternalDelete() override;
};

// Resource bookings: index 2 (BookingNumber, ResourceOwnerRecId, ResourceCode, DateFrom),
// 3 (DateFrom, ResourceOwnerRecId), 10 (DateTo, ResourceOwnerRecId), 12 (BookingNumber,
// ResourceLinkMasterRecId), 15 (BookingNumber, ResourceOwnerRecId, ResourceCode, DateTo) and the
// others the booking services name.
class _TTableEMResourceBooking : public TzvTable {
public:
  explicit _TTableEMResourceBooking(TzvDatabase* database = nullptr);
};

}  // namespace zv

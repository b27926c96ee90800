// The resource booking service of one database: the overlap search, availability, booking (also
// out of a reservation block), cancelling and the confirmation status; moving bookings, changing
// a group booking's count, renames of a resource or a group across every table that names it, and
// the small queries. Its tables are its own objects on its database, made on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "booking/services_registry.h"

namespace zv {

class TzvTable;
struct TzvTableClassInfo;

class TEMResourceBookingServiceTableImp : public IResourceBookingService {
public:
  explicit TEMResourceBookingServiceTableImp(TzvDefaultDatabase& db);
  ~TEMResourceBookingServiceTableImp() override;

  std::unique_ptr<TResourceGroupBookings> GetResourceBookings(const std::string& resourceTypeId, double fromTime,
                                                              double toTime, int32_t ownerRecordId) override;
  std::unique_ptr<TResourceGroupBooking> GetResourceBooking(const std::string& bookingNumber,
                                                            const std::string& resourceTypeId,
                                                            const std::string& resourceId, double fromTime,
                                                            double toTime, int32_t ownerRecordId) override;
  std::unique_ptr<TResourceGroupBooking> GetResourceBooking(const std::string& bookingNumber,
                                                            const std::string& resourceTypeId,
                                                            const std::string& resourceId, int32_t ownerRecordId,
                                                            int32_t resourceBookingMasterRecId) override;
  int32_t BookResource(const TEMBookResourceRequest& request) override;
  int32_t ReserveResource(const TEMBookResourceRequest& request) override;
  void CancelResourceBooking(int32_t resourceBookingId) override;
  void UpdateResourceBookingReservationStatus(int32_t resourceBookingId, int32_t status,
                                              double confirmationDeadline) override;
  bool IsResourceIsBooked(int32_t resourceOwnerRecId, const std::string& resourceId, double fromTime, double toTime,
                          int32_t ignoreRecordId) override;
  bool IsResourceIsBooked(int32_t resourceOwnerRecId, const std::string& bookingNumber, int32_t resourceBookingRecId,
                          const std::string& resourceTypeId, const std::string& resourceId, double fromTime,
                          double toTime) override;
  bool IsResourceIsBooked(int32_t resourceOwnerRecId, const std::string& bookingNumber, int32_t resourceBookingRecId,
                          const std::string& resourceTypeId, const std::string& resourceId) override;
  int32_t GetAvailable(const std::string& resourceTypeId, double fromTime, double toTime, bool allowOverBooking,
                       int32_t ownerRecordId, int32_t skipResourceResourceBookingRecId, int32_t skipPriceId) override;
  TEMColor GetResourceBookingColor(const std::string& bookingNumber, const std::string& resourceTypeId) override;
  int32_t GetAllocated(const std::string& bookingNumber, const std::string& resourceTypeId, int32_t priceRecId,
                       double dateFrom, double dateTo) override;
  int32_t GetAllocatedCount(const std::string& bookingNumber) override;
  TIOwnedResourceAvailabilityInfoArray GetOwnedResourcesAvailability(int32_t ownerId, double fromTime, double toTime,
                                                                     bool allowOverBooking,
                                                                     int32_t resourceGroupType) override;
  TIOwnedResourceAvailabilityInfoArray GetOwnedResourcesAvailability(const std::string& ownerId, int32_t ownerType,
                                                                     double fromTime, double toTime,
                                                                     bool allowOverBooking,
                                                                     int32_t resourceGroupType) override;
  TIResourceGroupInfoArray GetOwnedResouresGroupInfo(int32_t ownerId, int32_t resourceGroupType) override;
  TIResourceGroupInfoArray GetOwnedResouresGroupInfo(const std::string& ownerId, int32_t ownerType,
                                                     int32_t resourceGroupType) override;
  bool CanChangeResourceBooking(int32_t resourceOwnerRecId, const std::string& resourceCode, double newDateFrom,
                                double newDateTo, double oldDateFrom, double oldDateTo,
                                std::string& errorString) override;
  bool CanChangeResourceBookingForType(int32_t resourceBookingRecId, double newDateFrom, double newDateTo,
                                       std::string& errorString) override;
  int32_t ChangeResourceBooking(int32_t resourceBookingRecId, double newDateFrom, double newDateTo,
                                int32_t newPriceRecId, const std::string& extraDesc, TEMColor labelColor,
                                bool updateMainBookingDates, bool checkIfCanChangeResourceBooking) override;
  int32_t ChangeResourceGroupBooking(int32_t resourceBookingRecId, double newDateFrom, double newDateTo,
                                     int32_t newPriceRecId, int32_t oldPriceRecId, int32_t reservedCount,
                                     int32_t oldReservedCount, TEMColor labelColor) override;
  int32_t ChangeResourceGroupBooking(int32_t resourceBookingRecId, const std::string& newResourceGroup,
                                     int32_t newPriceRecId, int32_t oldPriceRecId) override;
  int32_t RenameResourceCode(int32_t resourceOwnerFrom, int32_t resourcerOwnerType,
                             const std::string& resourceCodeFrom, const std::string& resourceCodeTo,
                             const std::string& resourceGroupIdTo, int32_t priceRecIdTo) override;
  int32_t RenameResourceGroup(int32_t resourceOwnerFrom, int32_t resourcerOwnerType,
                              const std::string& resourceGroupFrom, const std::string& resourceGroupTo,
                              const std::vector<std::pair<int32_t, int32_t>>& priceGroupMappings) override;
  TOnInteger GetOnSetSplashCount() override { return fOnSetSplashCount; }
  TOnSplash GetOnSplash() override { return fOnSplash; }
  void SetOnSetSplashCount(TOnInteger value) override { fOnSetSplashCount = std::move(value); }
  void SetOnSplash(TOnSplash value) override { fOnSplash = std::move(value); }

  // The earliest start and latest end of the owner's group rows of the booking become the
  // booking's dates, where they differ, in a transaction of their own.
  void FitMainBookingDates(const std::string& bookingNumber, int32_t ownerRecId);
  // The most of the rows under the room-type booking `master`, but `leaving`, held at one moment.
  int32_t RoomsHeldAtOnce(int32_t master, int32_t leaving);
  // The owner of that number and type; raises when missing or of another type.
  int32_t GetResourceOwnerRecId(const std::string& number, int32_t ownerType);
  TzvDefaultDatabase& GetDatabase() const { return fDb; }

  // The group a request books, as the rules read it.
  struct TGroupRec {
    int32_t RecordId = 0;
    std::string GroupId, Description;
    int32_t Count = 0, ResourceType = 0, CalendarOptions = 0, Color = 0;
    bool DatePeriodAvailability = false, AllowOverBooking = false, AllocateResource = false;
  };

private:
  struct TArgs;
  int32_t InternalBookResource(const TArgs& a);
  int32_t BookUsingReservation(const TArgs& a, int32_t oldReserved);
  void MoveLinkedRowsToNewMaster(const TEMBookResourceRequest& r, int32_t newId);
  void CountInMaster(const TEMBookResourceRequest& r, int32_t oldMaster);
  bool GetResourceGroupRec(const std::string& groupId, int32_t ownerRecordId, TGroupRec& rec);
  // Every row of the owner and key (group or resource code) overlapping [fromTime, toTime), each
  // once, by three range scans; the visitor answers false to stop.
  void OverlapSearch(TzvTable& t, int byFrom, int byTo, int32_t owner, const std::string& key, double fromTime,
                     double toTime, const std::function<bool(TzvTable&)>& visit);
  // The free count with the row skipped giving back givenBack units where it lies (its whole
  // count when givenBack is -1).
  int32_t AvailableGivingBack(const std::string& resourceTypeId, double fromTime, double toTime,
                              int32_t ownerRecordId, int32_t skipResourceResourceBookingRecId, int32_t skipPriceId,
                              int32_t givenBack);
  int32_t FreeOf(const std::string& group, double from, double to, int32_t owner);
  // A waiting lock on the owner's group row, taken inside the transaction that checks what is
  // free and writes what it allows, and held until that transaction (or the caller's wider one)
  // ends: two desks booking, re-dating or recounting rooms of one type at once go one after the
  // other, the second checking what the first stored. No lock for a group that is not there.
  void LockGroupForBooking(int32_t owner, const std::string& groupId);
  // The group of the owner's resource `code`; empty when there is no such resource.
  std::string GroupOfResource(int32_t owner, const std::string& code);
  // A room renamed to no number would leave its bookings rows of no room: refused in the resource
  // table's words, those of a room when its group is a room type.
  [[noreturn]] void RefuseRenameToNoNumber(int32_t owner, const std::string& codeFrom);
  // The steps of RenameResourceGroup, in its transaction, each answering the rows it changed: the
  // group's resources and counts; its group booking rows (merged into a row of the new group where
  // the booking has one), their room-type rows and linked rows, `workingOn` naming the booking;
  // its booking index rows and price lists.
  int32_t MoveGroupResources(int32_t owner, const std::string& groupFrom, const std::string& groupTo);
  int32_t MoveGroupBookingRows(int32_t owner, const std::string& groupFrom, const std::string& groupTo,
                               const std::vector<std::pair<int32_t, int32_t>>& priceGroupMappings,
                               std::string& workingOn);
  int32_t MoveGroupIndexAndPrices(int32_t owner, const std::string& groupFrom, const std::string& groupTo);
  bool Tick(const std::string& text);
  void TickCount(TzvTable& t);
  void TickDone();

  TzvTable& Table(std::unique_ptr<TzvTable>& slot, const TzvTableClassInfo& cls);
  TzvTable& Groups();
  TzvTable& Resources();
  TzvTable& Bookings();       // the main cursor of resource bookings
  TzvTable& Lookup();         // a second cursor
  TzvTable& Lookup2();
  TzvTable& Lookup3();

  TzvDefaultDatabase& fDb;
  std::unique_ptr<TzvTable> fResourceGroupTable, fResourceTable, fResourceBookingsTable,
      fResourceBookingsLookupTable, fResourceBookingsLookupTable2, fResourceBookingsLookupTable3,
      fResourceBookingsTable_KEY19, fResourceBookingsTable_Add, fBookingsTable,
      fResourceOwnersTable, fResourceBookingPricesTable, fReservationsTable, fResourceAvailabilityTable,
      fBookingSaleLinesTable, fBookingIndexTable, fResourcePricesTable, fHotelroomBookingsTable,
      fHotelroomBookingsLookupTable;
  TOnSplash fOnSplash;
  TOnInteger fOnSetSplashCount;
};

}  // namespace zv

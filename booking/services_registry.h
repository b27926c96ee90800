// The booking services, reached through their interfaces: resource booking, hotel, invoicing and
// reservations. The registry hands out the services of the database asked for, the four built
// together by the factory the services register and kept with that database (freed with it), so a
// service never outlives the database it works on and two databases never share one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "booking/hotel_service_interfaces.h"
#include "booking/resource_booking_model.h"
#include "foundation/exception.h"
#include "tables/em/em_hotel_guests.h"  // EHotelServiceException, raised by the booking tables too

namespace zv {

class TzvDefaultDatabase;

class TBookingIndexUtils;

// A colour value.
using TEMColor = int32_t;

// What BookResource books: a resource, or units of a resource group, for a booking.
struct TEMBookResourceRequest {
  std::string BookingNumber, ResourceTypeId, ResourceId;
  int32_t TimeOption = 0;  // calendar option
  double FromTime = 0, ToTime = 0;
  int32_t NumberOfResourcesReserved = 0, NumberOfResourcesConfirmed = 0;
  double ConfirmationDeadline = 0;
  int32_t Status = 0;  // reservation status
  bool LinkedResource = false;
  int32_t ResourceLinkType = 0;
  std::string ResourceLinkNumber;
  int32_t EventType = 0;
  TEMColor LabelColor = 0;
  int32_t ShowTimeAs = 0, MaxResourceLinkCount = 0, MasterRecId = 0, ResourceOwnerRecId = 0, PriceRecId = 0;
  int32_t RecordId = 0, OldRecordId = 0;
  std::string ReservationNumber, ChannelManagerBookId;
};

// The resource group type handed to the owned-resource queries that takes the groups of every type.
inline constexpr int32_t kEveryResourceGroupType = -1;

// The resource booking service, its operations in their declared order.
class IResourceBookingService {
public:
  virtual ~IResourceBookingService() = default;
  // A group's bookings (all groups of the owner without a group id) overlapping the span.
  virtual std::unique_ptr<TResourceGroupBookings> GetResourceBookings(const std::string& resourceTypeId,
                                                                      double fromTime, double toTime,
                                                                      int32_t ownerRecordId) = 0;
  // One row of the booking by resource, group and exact dates, or under a master; null when none.
  virtual std::unique_ptr<TResourceGroupBooking> GetResourceBooking(const std::string& bookingNumber,
                                                                    const std::string& resourceTypeId,
                                                                    const std::string& resourceId, double fromTime,
                                                                    double toTime, int32_t ownerRecordId) = 0;
  virtual std::unique_ptr<TResourceGroupBooking> GetResourceBooking(const std::string& bookingNumber,
                                                                    const std::string& resourceTypeId,
                                                                    const std::string& resourceId,
                                                                    int32_t ownerRecordId,
                                                                    int32_t resourceBookingMasterRecId) = 0;
  // Answers the record id of the resource booking written.
  virtual int32_t BookResource(const TEMBookResourceRequest& request) = 0;
  // A reservation's block row of a group: the request's BookingNumber is the reservation's number,
  // which names no booking.
  virtual int32_t ReserveResource(const TEMBookResourceRequest& request) = 0;
  virtual void CancelResourceBooking(int32_t resourceBookingId) = 0;
  // Status 0 keeps the deadline and confirms none; status 1 clears it and confirms all reserved.
  virtual void UpdateResourceBookingReservationStatus(int32_t resourceBookingId, int32_t status,
                                                      double confirmationDeadline) = 0;
  // Whether another resource booking of that resource and owner overlaps the span.
  virtual bool IsResourceIsBooked(int32_t resourceOwnerRecId, const std::string& resourceId, double fromTime,
                                  double toTime, int32_t ignoreRecordId) = 0;
  // Whether the booking has that row under the master, with those dates or any.
  virtual bool IsResourceIsBooked(int32_t resourceOwnerRecId, const std::string& bookingNumber,
                                  int32_t resourceBookingRecId, const std::string& resourceTypeId,
                                  const std::string& resourceId, double fromTime, double toTime) = 0;
  virtual bool IsResourceIsBooked(int32_t resourceOwnerRecId, const std::string& bookingNumber,
                                  int32_t resourceBookingRecId, const std::string& resourceTypeId,
                                  const std::string& resourceId) = 0;
  // The free units of a resource group in the span.
  virtual int32_t GetAvailable(const std::string& resourceTypeId, double fromTime, double toTime,
                               bool allowOverBooking, int32_t ownerRecordId,
                               int32_t skipResourceResourceBookingRecId, int32_t skipPriceId) = 0;
  virtual TEMColor GetResourceBookingColor(const std::string& bookingNumber, const std::string& resourceTypeId) = 0;
  virtual int32_t GetAllocated(const std::string& bookingNumber, const std::string& resourceTypeId,
                               int32_t priceRecId, double dateFrom, double dateTo) = 0;
  virtual int32_t GetAllocatedCount(const std::string& bookingNumber) = 0;
  virtual TIOwnedResourceAvailabilityInfoArray GetOwnedResourcesAvailability(int32_t ownerId, double fromTime,
                                                                             double toTime, bool allowOverBooking,
                                                                             int32_t resourceGroupType) = 0;
  virtual TIOwnedResourceAvailabilityInfoArray GetOwnedResourcesAvailability(const std::string& ownerId,
                                                                             int32_t ownerType, double fromTime,
                                                                             double toTime, bool allowOverBooking,
                                                                             int32_t resourceGroupType) = 0;
  virtual TIResourceGroupInfoArray GetOwnedResouresGroupInfo(int32_t ownerId, int32_t resourceGroupType) = 0;
  virtual TIResourceGroupInfoArray GetOwnedResouresGroupInfo(const std::string& ownerId, int32_t ownerType,
                                                             int32_t resourceGroupType) = 0;
  virtual bool CanChangeResourceBooking(int32_t resourceOwnerRecId, const std::string& resourceCode,
                                        double newDateFrom, double newDateTo, double oldDateFrom, double oldDateTo,
                                        std::string& errorString) = 0;
  virtual bool CanChangeResourceBookingForType(int32_t resourceBookingRecId, double newDateFrom, double newDateTo,
                                               std::string& errorString) = 0;
  // Moves a resource booking; raises EResourceBookingServiceException when the check refuses.
  virtual int32_t ChangeResourceBooking(int32_t resourceBookingRecId, double newDateFrom, double newDateTo,
                                        int32_t newPriceRecId, const std::string& extraDesc, TEMColor labelColor,
                                        bool updateMainBookingDates, bool checkIfCanChangeResourceBooking) = 0;
  virtual int32_t ChangeResourceGroupBooking(int32_t resourceBookingRecId, double newDateFrom, double newDateTo,
                                             int32_t newPriceRecId, int32_t oldPriceRecId, int32_t reservedCount,
                                             int32_t oldReservedCount, TEMColor labelColor) = 0;
  virtual int32_t ChangeResourceGroupBooking(int32_t resourceBookingRecId, const std::string& newResourceGroup,
                                             int32_t newPriceRecId, int32_t oldPriceRecId) = 0;
  virtual int32_t RenameResourceCode(int32_t resourceOwnerFrom, int32_t resourcerOwnerType,
                                     const std::string& resourceCodeFrom, const std::string& resourceCodeTo,
                                     const std::string& resourceGroupIdTo, int32_t priceRecIdTo) = 0;
  virtual int32_t RenameResourceGroup(int32_t resourceOwnerFrom, int32_t resourcerOwnerType,
                                      const std::string& resourceGroupFrom, const std::string& resourceGroupTo,
                                      const std::vector<std::pair<int32_t, int32_t>>& priceGroupMappings) = 0;
  virtual TOnInteger GetOnSetSplashCount() = 0;
  virtual TOnSplash GetOnSplash() = 0;
  virtual void SetOnSetSplashCount(TOnInteger value) = 0;
  virtual void SetOnSplash(TOnSplash value) = 0;
};
class TIntegerList;
// The origin handed to CreateHotelInvoice that bills the sale lines of every origin.
inline constexpr int32_t kEverySaleLineOrigin = -1;
// The invoice service, its operations in their declared order. Booking numbers are the bookings'
// numbers, rooms their room codes; a returned list belongs to the caller. Every operation is pure.
class IEMInvoiceService {
public:
  virtual ~IEMInvoiceService() = default;
  virtual int32_t CreateHotelInvoice(const std::string& bookingNumber, bool includeIncludedInPriceRecords,
                                     bool includeNotIncludedInPriceRecords, const std::string& ResourceCode,
                                     const std::string& Customer, int32_t onlyBookingSaleLineOrigin) = 0;
  virtual int32_t CreateZvPosInvoice(const std::string& bookingNumber, bool includeIncludedInPriceRecords,
                                     bool includeNotIncludedInPriceRecords, const std::string& ResourceCode) = 0;
  // The selection may be null: then every unbilled sale line is billed.
  virtual std::unique_ptr<TIntegerList> CreateBookingInvoices(int32_t bookingRecID,
                                                              const TIntegerList* selectedBookingSaleLineRecIDList) = 0;
  virtual std::unique_ptr<TIntegerList> CreateBookingInvoices(const TIntegerList& bookingRecIDList,
                                                              const TIntegerList* selectedBookingSaleLineRecIDList) = 0;
  virtual bool ShouldCreateBookingSaleLines(const std::string& bookingNumber, const std::string& RoomID) = 0;
  virtual bool ShouldCreateInvoiceOnCheckin(const std::string& bookingNumber, bool checkInSingleRoom) = 0;
  virtual bool ShouldCreateInvoiceOnCheckout(const std::string& bookingNumber, bool checkOutSingleRoom) = 0;
  virtual bool ShouldCreateInvoiceOnCheckout(const std::string& bookingNumber, bool& seperateExtrasInvoice,
                                             bool checkOutSingleRoom) = 0;
  virtual bool ShouldCreateInvoiceOnCheckout(const std::string& bookingNumber, bool& seperateExtrasInvoice,
                                             bool& OneInvoiceForAllRooms, bool checkOutSingleRoom) = 0;
  virtual bool ShouldCreateInvoiceOnNewBooking(const std::string& bookingNumber) = 0;
  virtual bool OneInvoiceForAllRooms(const std::string& bookingNumber) = 0;
  virtual bool FixedCostInvoiceCreatedForRoom(const std::string& bookingNumber, const std::string& roomId) = 0;
  virtual bool FixedCostInvoiceCreatedForAllRooms(const std::string& bookingNumber) = 0;
  virtual bool CreateCourseInvoiceLines(const std::string& bookingNumber) = 0;
  virtual std::unique_ptr<TIntegerList> CreateBookingInvoiceLines(const std::string& bookingNumber) = 0;
};
class TEMReservation;
class IEMReservationService {
public:
  virtual ~IEMReservationService() = default;
  // Numbers and stores the reservation with its lines and books its blocks, all or nothing; the
  // object then carries its number.
  virtual void StoreNewReservation(TEMReservation& reservation) = 0;
  // One block row per line of the reservation.
  virtual void AddNewBookingReservations(TEMReservation& reservation) = 0;
  // The reservation of that number, without lines; raises EReservationDoesNotExist.
  virtual std::unique_ptr<TEMReservation> GetReservation(const std::string& reservationNumber) = 0;
  // Gives no reservation.
  virtual std::unique_ptr<TEMReservation> GetReservation(int32_t recId) = 0;
};

// The four services of one database.
struct TBookingServices {
  std::shared_ptr<IResourceBookingService> ResourceBooking;
  std::shared_ptr<IHotelService> Hotel;
  std::shared_ptr<IEMInvoiceService> Invoice;
  std::shared_ptr<IEMReservationService> Reservation;
  uint64_t Generation = 0;  // of the database they were built for
};

// Builds the four services on a database (the hotel service given the resource booking and
// invoice services, the reservation service given the resource booking service).
using TBookingServicesFactory = TBookingServices (*)(TzvDefaultDatabase&);

class TServicesRegistry {
public:
  // The factory of the services; until one is registered every getter raises "not built yet".
  void RegisterFactory(TBookingServicesFactory factory) { fFactory = factory; }

  // The services of the database, built on its first request.
  std::shared_ptr<IResourceBookingService> GetResourceBookingService(TzvDefaultDatabase& db);
  std::shared_ptr<IHotelService> GetHotelService(TzvDefaultDatabase& db);
  std::shared_ptr<IEMInvoiceService> GetInvoiceService(TzvDefaultDatabase& db);
  std::shared_ptr<IEMReservationService> GetReservationService(TzvDefaultDatabase& db);

private:
  TBookingServices& Services(TzvDefaultDatabase& db, const char* getter);
  TBookingServicesFactory fFactory = nullptr;
};

// The process's registry, made on the first call.
TServicesRegistry& GetDefaultServicesRegistry();
// Fills the bookings' hook slots that reach the resource booking service through the process's
// registry (at start-up); they raise "not built yet" until a factory is registered.
void InstallBookingServiceHooks();

// The exceptions of the resource booking service and of the hotel service.
class EResourceBookingServiceException : public Exception {
public:
  using Exception::Exception;
};
class EEMResourceNotAvailable : public EResourceBookingServiceException {
public:
  using EResourceBookingServiceException::EResourceBookingServiceException;
};
// Booking more of a group than is free: also the group and the counts; for a hotel booking (kind
// 3) the text names the room type.
class ENotEnoughResourceTypeResourcesAvailableException : public EResourceBookingServiceException {
public:
  ENotEnoughResourceTypeResourcesAvailableException(std::string resourceType, int32_t available, int32_t requested);
  ENotEnoughResourceTypeResourcesAvailableException(int32_t bookingType, std::string resourceType, int32_t available,
                                                    int32_t requested);
  int32_t GetAvailable() const { return Available; }
  int32_t GetRequested() const { return Requested; }
  const std::string& GetResourceType() const { return ResourceType; }
  std::string ResourceType;
  int32_t Available, Requested;
};
class EResourceGroupDoesNotExists : public EResourceBookingServiceException {
public:
  using EResourceBookingServiceException::EResourceBookingServiceException;
};
class EResourceDoesNotExists : public EResourceBookingServiceException {
public:
  using EResourceBookingServiceException::EResourceBookingServiceException;
};
class EReservationError : public EResourceBookingServiceException {
public:
  using EResourceBookingServiceException::EResourceBookingServiceException;
};
class EReservationDoesNotExist : public EReservationError {
public:
  using EReservationError::EReservationError;
};
class EReservationResourceOwnerMismatch : public EReservationError {
public:
  using EReservationError::EReservationError;
};
class EReservationResourceDateMismatch : public EReservationError {
public:
  using EReservationError::EReservationError;
};

}  // namespace zv

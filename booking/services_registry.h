// The booking services, reached through their interfaces: resource booking, hotel, invoicing and
// reservations. The registry hands out the services of the database asked for, the four built
// together by the factory the services register and kept with that database (freed with it), so a
// service never outlives the database it works on and two databases never share one.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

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

// The interfaces, with the operations the booking tables and the facade call; the services that
// implement them declare the rest.
class IResourceBookingService {
public:
  virtual ~IResourceBookingService() = default;
  // Answers the record id of the resource booking written.
  virtual int32_t BookResource(const TEMBookResourceRequest& request) = 0;
  // Whether another resource booking of that resource and owner overlaps the span.
  virtual bool IsResourceIsBooked(int32_t resourceOwnerRecId, const std::string& resourceId, double fromTime,
                                  double toTime, int32_t ignoreRecordId) = 0;
  // The free units of a resource group in the span.
  virtual int32_t GetAvailable(const std::string& resourceTypeId, double fromTime, double toTime,
                               bool allowOverBooking, int32_t ownerRecordId,
                               int32_t skipResourceResourceBookingRecId, int32_t skipPriceId) = 0;
  virtual TEMColor GetResourceBookingColor(const std::string& bookingNumber, const std::string& resourceTypeId) = 0;
  // Moves a resource booking; raises EResourceBookingServiceException when the check refuses.
  virtual int32_t ChangeResourceBooking(int32_t resourceBookingRecId, double newDateFrom, double newDateTo,
                                        int32_t newPriceRecId, const std::string& extraDesc, TEMColor labelColor,
                                        bool updateMainBookingDates, bool checkIfCanChangeResourceBooking) = 0;
  // Status 0 keeps the deadline and confirms none; status 1 clears it and confirms all reserved.
  virtual void UpdateResourceBookingReservationStatus(int32_t resourceBookingId, int32_t status,
                                                      double confirmationDeadline) = 0;
};
class IEMInvoiceService {
public:
  virtual ~IEMInvoiceService() = default;
};
class IEMReservationService {
public:
  virtual ~IEMReservationService() = default;
};
class IHotelService {
public:
  virtual ~IHotelService() = default;
  // Releases the room allocated to the resource booking for the period.
  virtual bool DeAllocateHotelRoom(int32_t recordId, double fromTime, double toTime, int32_t fullTimeAllocated) = 0;
  // The booking index of the service's database.
  virtual TBookingIndexUtils& GetBookingIndexUtils() = 0;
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
// Booking more of a group than is free: also the group and the counts.
class ENotEnoughResourceTypeResourcesAvailableException : public EResourceBookingServiceException {
public:
  ENotEnoughResourceTypeResourcesAvailableException(const std::string& message, std::string resourceType,
                                                    int32_t available, int32_t requested)
      : EResourceBookingServiceException(message), ResourceType(std::move(resourceType)),
        Available(available), Requested(requested) {}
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

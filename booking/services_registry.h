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

namespace zv {

class TzvDefaultDatabase;

// The interfaces; their operations come with the services.
class IResourceBookingService {
public:
  virtual ~IResourceBookingService() = default;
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
class EHotelServiceException : public Exception {
public:
  using Exception::Exception;
};

}  // namespace zv

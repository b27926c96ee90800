// Reservations (block bookings): numbers of resources of an owner's groups held for a customer
// over a period until a validity date, on behalf of a web service or a travel agent; bookings are
// later drawn out of their blocks. The model with its availability arithmetic, and the service
// that numbers and stores a reservation, books a block row per line and loads one by number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "booking/services_registry.h"
#include "foundation/date_time.h"

namespace zv {

// Reservation kinds (TComboBox_EMReservationType).
constexpr int32_t kEMReservationByWebService = 0;
constexpr int32_t kEMReservationByTravelAgent = 1;

class EEMReservationError : public Exception {
public:
  using Exception::Exception;
};

class TEMResourceReservation;
class TzvTable;
struct TzvTableClassInfo;

// One use of a period's resources.
struct TEMReservationUse {
  TEMResourceReservation* Reservation = nullptr;
  TDateTime ToDate = 0, FromDate = 0;
  bool Confirmed = false;
  TDateTime ConfirmationDeadline = 0;
  int32_t NumberOfConfirmedResources = 0, NumberOfUnConfirmedResources = 0;
  bool IsUnconfirmed() const { return !Confirmed; }
  // The confirmed count once the deadline is reached, else confirmed and unconfirmed.
  int32_t GetReserved(TDateTime checkDate) const;
};

class TEMReservationUseList {
public:
  void Add(const TEMReservationUse& use) { fItems.push_back(use); }
  int Count() const { return static_cast<int>(fItems.size()); }
  bool IsEmpty() const { return fItems.empty(); }
  const TEMReservationUse& GetReservationUse(int i) const { return fItems.at(static_cast<size_t>(i)); }
  // The unconfirmed resources still held at the date (their deadline later).
  int32_t GetNumberOfUnconfirmedResources(TDateTime checkDate) const;

private:
  std::vector<TEMReservationUse> fItems;
};

struct TEMReservationAvailabilityPeriod {
  TDateTime ToDate = 0;
  int32_t NumberOfResources = 0;
  TDateTime FromDate = 0, UnconfirmedValidTo = 0;
  int32_t Confirmed = 0, UnConfirmed = 0;
  TEMReservationUseList ReservationUseList;
  int32_t Total = 0;
  void AddReservationUse(const TEMReservationUse& use) { ReservationUseList.Add(use); }
  int32_t GetAvailable(TDateTime checkDate) const;
};

class TEMReservationAvailability {
public:
  void AddAvailabilityPeriod(const TEMReservationAvailabilityPeriod& period) { fPeriods.push_back(period); }
  // The fewest free over the periods overlapping the span; none overlapping is a broken invariant.
  int32_t GetAvailable(TDateTime checkTime, TDateTime fromTime, TDateTime toTime) const;

private:
  std::vector<TEMReservationAvailabilityPeriod> fPeriods;
};

class TEMReservation;

// One line: a number of resources of a group.
class TEMResourceReservation {
public:
  explicit TEMResourceReservation(TEMReservation& reservation) : fReservation(&reservation) {}
  void AddResourceAvailabilityPeriod(const TEMReservationAvailabilityPeriod& period) {
    fReservationAvailabilty.AddAvailabilityPeriod(period);
  }
  // The later of the line's own start and the reservation's effective start.
  TDateTime GetFromDate() const;
  bool IsValid(TDateTime date) const;
  int32_t GetAvailable(TDateTime checkTime, TDateTime fromTime, TDateTime toTime) const;
  void OnAddNewReservationUse() {}
  void OnDeleteReservationUse() {}

  TDateTime ToDate = 0;
  int32_t NumberOfResources = 0;
  std::string ResourceGroupId;
  TDateTime ValidTo = 0, OrginalFromDate = 0;
  bool MoveStartDateAfterValidToExceeded = false;
  int32_t PriceId = 0;

private:
  TEMReservation* fReservation;
  TEMReservationAvailability fReservationAvailabilty;
};

class TEMReservation {
public:
  TEMReservation() = default;
  TEMReservation(const TEMReservation&) = delete;
  TEMReservation& operator=(const TEMReservation&) = delete;

  // A new line of the reservation (it owns it).
  TEMResourceReservation& AddResourceReservation();
  TEMResourceReservation& GetResourceReservation(int i) { return *fLines.at(static_cast<size_t>(i)); }
  int GetResourceReservationCount() const { return static_cast<int>(fLines.size()); }
  // The stored start; with the move flag, once the validity date has passed, moved forward by the
  // days since then, but not past the end.
  TDateTime GetFromDate() const;

  TDateTime ToDate = 0;
  bool MoveStartDateAfterValidtyEnd = false;
  TDateTime OrginalFromDate = 0, ValidTo = 0;
  std::string CustomerNumber;
  int32_t ResourceGroupOwnerId = 0;
  int32_t ReservationType = kEMReservationByWebService;
  std::string ReservationNumber;

private:
  std::vector<std::unique_ptr<TEMResourceReservation>> fLines;
};

// Whether a reservation of that number exists, and the reservation without its lines (raises
// EReservationDoesNotExist naming the number).
bool ReservationExists(TzvDefaultDatabase& db, const std::string& reservationNumber);
std::unique_ptr<TEMReservation> LoadReservation(TzvDefaultDatabase& db, const std::string& reservationNumber);

class TEMReservationServiceTableImp : public IEMReservationService {
public:
  TEMReservationServiceTableImp(TzvDefaultDatabase& db, std::shared_ptr<IResourceBookingService> resourceBookingService);
  ~TEMReservationServiceTableImp() override;

  void StoreNewReservation(TEMReservation& reservation) override;
  void AddNewBookingReservations(TEMReservation& reservation) override;
  std::unique_ptr<TEMReservation> GetReservation(const std::string& reservationNumber) override;
  std::unique_ptr<TEMReservation> GetReservation(int32_t recId) override;
  // The company's prefix of reservation numbers ("RESV" unless set), read again after a logon to
  // another company of the database.
  std::string GetReservationPrefix();

private:
  std::string GetNextReservationNumber();
  TzvTable& Table(std::unique_ptr<TzvTable>& slot, const TzvTableClassInfo& cls);

  TzvDefaultDatabase& fDb;
  std::unique_ptr<TzvTable> fReservationTable, fResourceReservationTable;
  std::string fReservationPrefix, fPrefixCompany;
  std::shared_ptr<IResourceBookingService> fResourceBookingService;
};

}  // namespace zv

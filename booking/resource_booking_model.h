// The in-memory availability model of a resource group: its bookings, its dated capacity and the
// dates at which either changes, with the free count of a window; the price lines of a resource
// booking; and the two small information objects the resource booking service hands out. Nothing
// here reads or writes a table: the service fills the model.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/date_time.h"

namespace zv {

// Dates in ascending order, no two equal, kept inside [min, max]; without UseTime every date is
// cut to its day before it is added or searched.
class TSortedDateList {
public:
  TSortedDateList();
  explicit TSortedDateList(int initialCapacity);
  TSortedDateList(int initialCapacity, TDateTime minDate, TDateTime maxDate);
  // The bounds are cut to their days.
  TSortedDateList(TDateTime minDate, TDateTime maxDate);

  void AddDate(TDateTime value);
  bool ContainsDate(TDateTime theDate) const;
  int Count() const { return fCount; }
  TDateTime GetDate(int i) const;
  TDateTime GetFirstDate() const;
  TDateTime GetLastDate() const;
  std::string ToString() const;

  bool UseTime = false;

private:
  TDateTime Cut(TDateTime value) const;
  // Binary search: true with the index of an equal date, else false with the insertion point.
  bool Search(TDateTime value, int& index) const;
  void SetDate(int index, TDateTime value);

  TDateTime fMinDate, fMaxDate;
  std::vector<TDateTime> fDates;  // its size is the capacity
  int fCount = 0;
};

// One capacity period of a group.
struct TAvailabilityItem {
  TDateTime DateFrom = 0, DateTo = 0;
  int32_t OwnerRecordId = 0;
  std::string GroupId, ResourceCode;
  int32_t Availability = 0;
};

class TAvailabilityList {
public:
  explicit TAvailabilityList(int32_t defaultMaxAvailable) : fDefaultMaxAvailable(defaultMaxAvailable) {}
  void Add(const TAvailabilityItem& item) { fItems.push_back(item); }
  int Count() const { return static_cast<int>(fItems.size()); }
  const TAvailabilityItem& GetAvailabilityItem(int i) const;
  void SetAvailabilityItem(int i, const TAvailabilityItem& item);
  // The smallest capacity of the periods overlapping the span, when they reach from its start to
  // its end (gaps between them are not looked for); 0 when they do not; the default without items.
  int32_t MaxAvailable(TDateTime periodFrom, TDateTime periodTo) const;

private:
  std::vector<TAvailabilityItem> fItems;
  int32_t fDefaultMaxAvailable;
};

// One resource booking row as the model sees it.
struct TResourceGroupBooking {
  int32_t RecordId = 0;
  TDateTime StartTime = 0, EndTime = 0;
  std::string ResourceTypeId;
  int32_t NumberOfResourcesReserved = 0, NumberOfResourcesConfirmed = 0;
  TDateTime ConfirmationDeadline = 0;  // 0: none
  bool Confirmed = false, Cancelled = false;
  std::string BookingNumber;
  TDateTime RoundedStartTime = 0, RoundedEndTime = 0;
};

// A group's bookings and capacity over a window, with the dates at which either changes.
class TResourceGroupBookings {
public:
  // Takes the capacity list (may be null); its periods overlapping the window add their dates.
  TResourceGroupBookings(TDateTime fromTime, TDateTime endTime, std::string resourceTypeId,
                         std::string resourceTypeDescription, std::unique_ptr<TAvailabilityList> availabilityList,
                         bool useTime);

  void Add(const TResourceGroupBooking& booking);
  void AddQueryDates(TDateTime dateFrom, TDateTime dateTo);

  // The fewest free over the segments between the change dates that overlap the window; bookings
  // of ignoreBookingNumber (exactly), cancelled ones and unconfirmed ones past their deadline do
  // not count. Without the argument the empty number is ignored; without the window the object's.
  int32_t GetAvailable() const { return GetAvailable(fFromTime, fToTime, std::string()); }
  int32_t GetAvailable(TDateTime fromTime, TDateTime toTime) const {
    return GetAvailable(fromTime, toTime, std::string());
  }
  int32_t GetAvailable(const std::string& ignoreBookingNumber) const {
    return GetAvailable(fFromTime, fToTime, ignoreBookingNumber);
  }
  int32_t GetAvailable(TDateTime fromTime, TDateTime toTime, const std::string& ignoreBookingNumber) const;
  int32_t GetMaxAvailable(TDateTime periodFrom, TDateTime periodTo) const;
  // The dates in [minTime, maxTime] at which the free count changes, with both bounds.
  std::unique_ptr<TSortedDateList> GetAvailablilityChangeDates(TDateTime minTime, TDateTime maxTime) const;

  int GetCount() const { return static_cast<int>(fItems.size()); }
  const TResourceGroupBooking& GetItem(int i) const { return fItems.at(static_cast<size_t>(i)); }
  void SetItem(int i, const TResourceGroupBooking& booking) { fItems.at(static_cast<size_t>(i)) = booking; }
  const std::string& GetResourceTypeId() const { return fResourceTypeId; }
  const std::string& GetResourceTypeDescription() const { return fResourceTypeDescription; }
  const TSortedDateList& DateList() const { return fDateList; }

private:
  std::vector<TResourceGroupBooking> fItems;
  std::unique_ptr<TAvailabilityList> fAvailabilityList;
  TDateTime fFromTime, fToTime;
  std::string fResourceTypeId, fResourceTypeDescription;
  TSortedDateList fDateList;
};

// Group bookings by resource type id (looked up without regard to case).
class TResourceGroupBookingsList {
public:
  void Add(std::unique_ptr<TResourceGroupBookings> bookings);
  int Count() const { return static_cast<int>(fOrder.size()); }
  TResourceGroupBookings& GetResourceBookings(int i) const { return *fOrder.at(static_cast<size_t>(i)); }
  // Null when absent.
  TResourceGroupBookings* GetResourceBookings(const std::string& resourceTypeId) const;

private:
  std::vector<std::unique_ptr<TResourceGroupBookings>> fOrder;
};

// One price line of a resource booking.
struct TResourceBookingPrice {
  TResourceBookingPrice(std::string bookingNumber, int32_t resourceBookingRecId, int32_t subResourceBookingRecId,
                        double priceWithoutTax, double priceWithTax, TDateTime dateFrom, TDateTime dateTo,
                        std::string itemCode, std::string currencyCode, double exchange, double curAmountWithoutTax,
                        double curAmountWithTax);
  TDateTime DateTo;
  int32_t SubResourceBookingRecId;
  std::string CurrencyCode;
  int32_t ResourceBookingRecId;
  TDateTime DateFrom;
  double Exchange;
  std::string BookingNumber;
  double PriceWithoutTax, PriceWithTax, CurAmountWithTax, CurAmountWithoutTax;
  std::string ItemCode;
};

class TResourceBookingPriceList {
public:
  void Add(const TResourceBookingPrice& price) { fPrices.push_back(price); }
  int Count() const { return static_cast<int>(fPrices.size()); }
  const TResourceBookingPrice& Get(int i) const { return fPrices.at(static_cast<size_t>(i)); }
  void Set(int i, const TResourceBookingPrice& price) { fPrices.at(static_cast<size_t>(i)) = price; }
  // The price with tax weighted by each line's days.
  double GetAveragePrice() const;

private:
  std::vector<TResourceBookingPrice> fPrices;
};

// A group of an owner with its bookings over a window.
class IOwnedResourceAvailabilityInfo {
public:
  virtual ~IOwnedResourceAvailabilityInfo() = default;
  virtual int32_t GetRecordId() const = 0;
  virtual std::string GetGroupId() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual int32_t Available() const = 0;
  virtual int32_t GetAvailable(TDateTime fromTime, TDateTime toTime) const = 0;
  virtual std::unique_ptr<TSortedDateList> GetAvailablilityChangeDates(TDateTime minTime, TDateTime maxTime) const = 0;
  virtual int32_t GetColor() const = 0;
};
using TIOwnedResourceAvailabilityInfoArray = std::vector<std::shared_ptr<IOwnedResourceAvailabilityInfo>>;

// The information object keeps its bookings for its whole life and frees them with itself.
class TOwnedResourceAvailability : public IOwnedResourceAvailabilityInfo {
public:
  TOwnedResourceAvailability(int32_t recordId, std::string groupId, std::string description,
                             std::unique_ptr<TResourceGroupBookings> bookings, int32_t color);
  int32_t GetRecordId() const override { return fRecordId; }
  std::string GetGroupId() const override { return fGroupId; }
  std::string GetDescription() const override { return fDescription; }
  int32_t Available() const override { return fBookings->GetAvailable(); }
  int32_t GetAvailable(TDateTime fromTime, TDateTime toTime) const override {
    return fBookings->GetAvailable(fromTime, toTime);
  }
  std::unique_ptr<TSortedDateList> GetAvailablilityChangeDates(TDateTime minTime, TDateTime maxTime) const override {
    return fBookings->GetAvailablilityChangeDates(minTime, maxTime);
  }
  int32_t GetColor() const override { return fColor; }

private:
  int32_t fRecordId;
  std::string fGroupId, fDescription;
  std::unique_ptr<TResourceGroupBookings> fBookings;
  int32_t fColor;
};

class IResourceGroupInfo {
public:
  virtual ~IResourceGroupInfo() = default;
  virtual int32_t GetRecordId() const = 0;
  virtual std::string GetGroupId() const = 0;
  virtual std::string GetGroupDescription() const = 0;
  virtual int32_t GetResourceCount() const = 0;
  virtual int32_t GetMaxBookingPercent() const = 0;
  virtual int32_t GetColor() const = 0;
  virtual int32_t GetOwnerRecId() const = 0;
  virtual int32_t GetMaxLinkCount() const = 0;
  virtual bool IsActive() const = 0;
};
using TIResourceGroupInfoArray = std::vector<std::shared_ptr<IResourceGroupInfo>>;

class TResourceGroupInfo : public IResourceGroupInfo {
public:
  TResourceGroupInfo(int32_t recordId, std::string groupId, std::string groupDescription, int32_t resourceCount,
                     int32_t maxBookingPercent, int32_t color, int32_t ownerRecId, int32_t maxLinkCount, bool isActive)
      : fRecordId(recordId), fGroupId(std::move(groupId)), fGroupDescription(std::move(groupDescription)),
        fResourceCount(resourceCount), fMaxBookingPercent(maxBookingPercent), fColor(color), fOwnerRecId(ownerRecId),
        fMaxLinkCount(maxLinkCount), fIsActive(isActive) {}
  int32_t GetRecordId() const override { return fRecordId; }
  std::string GetGroupId() const override { return fGroupId; }
  std::string GetGroupDescription() const override { return fGroupDescription; }
  int32_t GetResourceCount() const override { return fResourceCount; }
  int32_t GetMaxBookingPercent() const override { return fMaxBookingPercent; }
  int32_t GetColor() const override { return fColor; }
  int32_t GetOwnerRecId() const override { return fOwnerRecId; }
  int32_t GetMaxLinkCount() const override { return fMaxLinkCount; }
  bool IsActive() const override { return fIsActive; }

private:
  int32_t fRecordId;
  std::string fGroupId, fGroupDescription;
  int32_t fResourceCount, fMaxBookingPercent, fColor, fOwnerRecId, fMaxLinkCount;
  bool fIsActive;
};

// A broken invariant of the model: a plain error, never an abort.
[[noreturn]] void RaiseBookingAssertion(const char* what);

}  // namespace zv

/*
 * Works out how many resources of a group are free over time by cutting a window into segments at
 * the dates where bookings or capacity periods begin and end. The group's constructor, Add and
 * AddQueryDates feed those dates into one sorted list. GetAvailable walks neighbouring dates,
 * subtracts the counted bookings from each segment's capacity and keeps the smallest result.
 * GetAvailablilityChangeDates calls it span by span to find where that number moves. Dates must
 * therefore be in the list before a query, since a missing edge merges two segments. Price
 * averaging and lookup by resource type sit beside this.
 */
#include "booking/resource_booking_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/amounts.h"
#include "foundation/date_format.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"

namespace zv {

namespace {

// Largest int32_t, so the first real segment result replaces it through std::min without a
// separate flag.
constexpr int32_t kNoSegmentYet = std::numeric_limits<int32_t>::max();
// The whole part of a TDateTime is the day and the fraction the time, so 45000.75 becomes 45000.
TDateTime ResourceBookingModelDay(TDateTime value) { return std::trunc(value); }

}  // namespace

void RaiseBookingAssertion(const char* what) { throw Exception(std::string("Villa í bókunarforritinu: ") + what); }

// ---- TSortedDateList

TSortedDateList::TSortedDateList() : TSortedDateList(3) {}
// The extreme double bounds leave the list effectively unbounded.
TSortedDateList::TSortedDateList(int initialCapacity)
    : TSortedDateList(initialCapacity, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()) {}
// The vector starts with initialCapacity zero-filled slots that are not dates. Only the first
// fCount entries count, and a negative capacity is treated as 0.
TSortedDateList::TSortedDateList(int initialCapacity, TDateTime minDate, TDateTime maxDate)
    : fMinDate(minDate), fMaxDate(maxDate), fDates(static_cast<size_t>(std::max(initialCapacity, 0))) {}
TSortedDateList::TSortedDateList(TDateTime minDate, TDateTime maxDate) : TSortedDateList(3, ResourceBookingModelDay(minDate), ResourceBookingModelDay(maxDate)) {}

// UseTime has to be set before the first date goes in, because entries already stored are not cut
// again.
TDateTime TSortedDateList::Cut(TDateTime value) const { return UseTime ? value : ResourceBookingModelDay(value); }

bool TSortedDateList::Search(TDateTime value, int& index) const {
  int low = 0, high = fCount - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    if (fDates[static_cast<size_t>(mid)] == value) {
      index = mid;
      return true;
    }
    if (fDates[static_cast<size_t>(mid)] < value)
      low = mid + 1;
    else
      high = mid - 1;
  }
  // The loop ends with low at the first later date. In 10, 12, 15 a search for 13 passes 12, stops
  // before 15 and yields 2.
  index = low;
  return false;
}

void TSortedDateList::SetDate(int index, TDateTime value) {
  // Grow by one slot when no spare is left, so the shift below has room for the last entry.
  if (fCount == static_cast<int>(fDates.size())) fDates.push_back(0);
  // Shift from the back; going forward would overwrite entries not yet moved.
  for (int i = fCount; i > index; --i) fDates[static_cast<size_t>(i)] = fDates[static_cast<size_t>(i - 1)];
  fDates[static_cast<size_t>(index)] = value;
  ++fCount;
  // Rechecks the whole list after each insertion, since the binary search depends on strictly
  // ascending dates.
  for (int i = 1; i < fCount; ++i)
    if (!(fDates[static_cast<size_t>(i - 1)] < fDates[static_cast<size_t>(i)]))
      RaiseBookingAssertion("dagsetningar dagsetningalista eru ekki í hækkandi röð.");
}

void TSortedDateList::AddDate(TDateTime value) {
  value = Cut(value);
  // Out-of-range dates are dropped silently, and the test uses the value after cutting. Both
  // bounds themselves are accepted.
  if (value < fMinDate || value > fMaxDate) return;
  int index = 0;
  if (!Search(value, index)) SetDate(index, value);
}

bool TSortedDateList::ContainsDate(TDateTime theDate) const {
  int index = 0;
  return Search(Cut(theDate), index);
}

TDateTime TSortedDateList::GetDate(int i) const {
  // Checked against fCount, not the vector's size, because spare slots lie beyond the last date.
  if (i < 0 || i >= fCount) throw Exception(Format("List index out of bounds (%d)", {i}));
  return fDates[static_cast<size_t>(i)];
}
TDateTime TSortedDateList::GetFirstDate() const {
  if (fCount == 0) RaiseBookingAssertion("tómur dagsetningalisti hefur enga fyrstu dagsetningu.");
  return fDates.front();
}
TDateTime TSortedDateList::GetLastDate() const {
  if (fCount == 0) RaiseBookingAssertion("tómur dagsetningalisti hefur enga síðustu dagsetningu.");
  // The last date is at fCount - 1; fDates.back() could be an unused slot.
  return fDates[static_cast<size_t>(fCount - 1)];
}

std::string TSortedDateList::ToString() const {
  std::string text = "( ";
  for (int i = 0; i < fCount; ++i) {
    if (i > 0) text += ", ";
    text += FormatDateTime("ddddd", fDates[static_cast<size_t>(i)]);
  }
  return text + " )";
}

// ---- TAvailabilityList

const TAvailabilityItem& TAvailabilityList::GetAvailabilityItem(int i) const { return fItems.at(static_cast<size_t>(i)); }
void TAvailabilityList::SetAvailabilityItem(int i, const TAvailabilityItem& item) { fItems.at(static_cast<size_t>(i)) = item; }

int32_t TAvailabilityList::MaxAvailable(TDateTime periodFrom, TDateTime periodTo) const {
  if (fItems.empty()) return fDefaultMaxAvailable;
  bool any = false;
  int32_t smallest = 0;
  TDateTime earliest = 0, latest = 0;
  for (const TAvailabilityItem& item : fItems) {
    // Strict comparisons make periods half-open: one that ends exactly at periodFrom does not
    // overlap.
    if (!(item.DateFrom < periodTo && item.DateTo > periodFrom)) continue;
    if (!any) {
      smallest = item.Availability;
      earliest = item.DateFrom;
      latest = item.DateTo;
      any = true;
    } else {
      smallest = std::min(smallest, item.Availability);
      earliest = std::min(earliest, item.DateFrom);
      latest = std::max(latest, item.DateTo);
    }
  }
  // With 10-12 at capacity 5 and 12-15 at 3, the span 11-14 gives 3, but 11-16 gives 0 because
  // coverage ends at 15.
  if (!any || latest < periodTo || earliest > periodFrom) return 0;
  return smallest;
}

// ---- TResourceGroupBookings

TResourceGroupBookings::TResourceGroupBookings(TDateTime fromTime, TDateTime endTime, std::string resourceTypeId,
                                               std::string resourceTypeDescription,
                                               std::unique_ptr<TAvailabilityList> availabilityList, bool useTime)
    : fAvailabilityList(std::move(availabilityList)), fFromTime(fromTime), fToTime(endTime),
      fResourceTypeId(std::move(resourceTypeId)), fResourceTypeDescription(std::move(resourceTypeDescription)),
      fDateList(10, fromTime, endTime) {
  // Must precede the AddDate calls below, or times of day would be cut off even when useTime is
  // set.
  fDateList.UseTime = useTime;
  if (!fAvailabilityList) return;
  for (int i = 0; i < fAvailabilityList->Count(); ++i) {
    const TAvailabilityItem& item = fAvailabilityList->GetAvailabilityItem(i);
    if (item.DateFrom < endTime && item.DateTo > fromTime) {
      // The list is bounded by the window, so a period that began earlier contributes no start
      // date here. AddQueryDates can supply the window's own edge.
      fDateList.AddDate(item.DateFrom);
      fDateList.AddDate(item.DateTo);
    }
  }
}

void TResourceGroupBookings::Add(const TResourceGroupBooking& booking) {
  // The booking is kept even when its dates fall outside the window and are dropped from the list;
  // cancelled ones are filtered later, in GetAvailable.
  fItems.push_back(booking);
  fDateList.AddDate(booking.StartTime);
  fDateList.AddDate(booking.EndTime);
}

void TResourceGroupBookings::AddQueryDates(TDateTime dateFrom, TDateTime dateTo) {
  fDateList.AddDate(dateFrom);
  fDateList.AddDate(dateTo);
}

int32_t TResourceGroupBookings::GetMaxAvailable(TDateTime periodFrom, TDateTime periodTo) const {
  return fAvailabilityList ? fAvailabilityList->MaxAvailable(periodFrom, periodTo) : 0;
}

int32_t TResourceGroupBookings::GetAvailable(TDateTime fromTime, TDateTime toTime,
                                             const std::string& ignoreBookingNumber) const {
  // Read once, so all bookings in this query are judged against the same moment.
  const TDateTime now = LocalNow();
  int32_t best = kNoSegmentYet;
  // Working per segment keeps bookings that follow each other from adding up. With capacity 5, 2
  // reserved over 10-12 and 3 over 12-14, the segments leave 3 and 2, so the answer is 2, not 0.
  for (int k = 1; k < fDateList.Count(); ++k) {
    const TDateTime a = fDateList.GetDate(k - 1), b = fDateList.GetDate(k);
    if (!(a < toTime && b > fromTime)) continue;
    int32_t reserved = 0;
    for (const TResourceGroupBooking& r : fItems) {
      if (!(r.StartTime < toTime && r.EndTime > fromTime && r.StartTime < b && r.EndTime > a)) continue;
      if (r.BookingNumber == ignoreBookingNumber || r.Cancelled) continue;
      // An unconfirmed booking holds its resources up to and including its deadline, or
      // indefinitely when the deadline is 0.
      if (r.Confirmed || r.ConfirmationDeadline == 0 || now <= r.ConfirmationDeadline)
        reserved += r.NumberOfResourcesReserved;
    }
    const int32_t capacity = GetMaxAvailable(a, b);
    // A negative capacity leaves the segment out of the minimum. The difference itself may go
    // below zero when more is reserved than exists.
    if (capacity >= 0) best = std::min(best, capacity - reserved);
  }
  // Reached without a usable segment, for instance with fewer than two dates; the plain capacity
  // is returned and no bookings are subtracted.
  return best == kNoSegmentYet ? GetMaxAvailable(fromTime, toTime) : best;
}

std::unique_ptr<TSortedDateList> TResourceGroupBookings::GetAvailablilityChangeDates(TDateTime minTime,
                                                                                      TDateTime maxTime) const {
  TSortedDateList work(3, minTime, maxTime);
  // Times are kept here whatever the group's own list does, so changes within a day stay visible.
  work.UseTime = true;
  work.AddDate(minTime);
  for (const TResourceGroupBooking& r : fItems) {
    work.AddDate(r.StartTime);
    work.AddDate(r.EndTime);
  }
  work.AddDate(maxTime);
  // Fails when minTime is equal to or later than maxTime, as then fewer than two distinct dates
  // fit the bounds.
  if (work.Count() < 2) RaiseBookingAssertion("tímabil breytingadaga þarf tvær dagsetningar.");
  if (fAvailabilityList)
    for (int i = 0; i < fAvailabilityList->Count(); ++i) {
      work.AddDate(fAvailabilityList->GetAvailabilityItem(i).DateFrom);
      work.AddDate(fAvailabilityList->GetAvailabilityItem(i).DateTo);
    }
  std::vector<int32_t> free;
  // free[i] belongs to the span from date i to date i + 1, so it has one entry fewer than work.
  for (int i = 0; i + 1 < work.Count(); ++i) free.push_back(GetAvailable(work.GetDate(i), work.GetDate(i + 1)));
  int changes = 0;
  for (size_t j = 1; j < free.size(); ++j)
    if (free[j] != free[j - 1]) ++changes;
  auto result = std::make_unique<TSortedDateList>(1 + changes, minTime, maxTime);
  result->UseTime = true;
  result->AddDate(minTime);
  // A change between spans j - 1 and j lies at date j. Dates 10, 12, 14, 16 with free counts 5, 3,
  // 3 give 10, 12, 16.
  for (size_t j = 1; j < free.size(); ++j)
    if (free[j] != free[j - 1]) result->AddDate(work.GetDate(static_cast<int>(j)));
  result->AddDate(maxTime);
  if (result->Count() < 2) RaiseBookingAssertion("tímabil breytingadaga þarf tvær dagsetningar.");
  return result;
}

// ---- TResourceGroupBookingsList

void TResourceGroupBookingsList::Add(std::unique_ptr<TResourceGroupBookings> bookings) {
  // The list takes ownership. Entries must not be null, as the lookup dereferences them.
  fOrder.push_back(std::move(bookings));
}

// Linear search in insertion order, so the first of two groups with the same id wins. The returned
// pointer stays owned by the list.
TResourceGroupBookings* TResourceGroupBookingsList::GetResourceBookings(const std::string& resourceTypeId) const {
  for (const auto& b : fOrder)
    if (StringMin(b->GetResourceTypeId(), resourceTypeId) == 0) return b.get();
  return nullptr;
}

// ---- prices

TResourceBookingPrice::TResourceBookingPrice(std::string bookingNumber, int32_t resourceBookingRecId,
                                             int32_t subResourceBookingRecId, double priceWithoutTax,
                                             double priceWithTax, TDateTime dateFrom, TDateTime dateTo,
                                             std::string itemCode, std::string currencyCode, double exchange,
                                             double curAmountWithoutTax, double curAmountWithTax)
    : DateTo(dateTo), SubResourceBookingRecId(subResourceBookingRecId), CurrencyCode(std::move(currencyCode)),
      ResourceBookingRecId(resourceBookingRecId), DateFrom(dateFrom), Exchange(exchange),
      BookingNumber(std::move(bookingNumber)), PriceWithoutTax(priceWithoutTax), PriceWithTax(priceWithTax),
      CurAmountWithTax(curAmountWithTax), CurAmountWithoutTax(curAmountWithoutTax), ItemCode(std::move(itemCode)) {}

// Two days at 100 and one day at 160 give (200 + 160) / 3 = 120. A line whose two dates are equal
// has no weight.
double TResourceBookingPriceList::GetAveragePrice() const {
  double days = 0, weighted = 0;
  for (const TResourceBookingPrice& p : fPrices) {
    const double d = p.DateTo - p.DateFrom;
    days += d;
    weighted += d * p.PriceWithTax;
  }
  return NotZero(days) ? weighted / days : weighted;
}

// Takes over the bookings, which must not be null: the availability methods call through the
// pointer unchecked.
TOwnedResourceAvailability::TOwnedResourceAvailability(int32_t recordId, std::string groupId, std::string description,
                                                       std::unique_ptr<TResourceGroupBookings> bookings, int32_t color)
    : fRecordId(recordId), fGroupId(std::move(groupId)), fDescription(std::move(description)),
      fBookings(std::move(bookings)), fColor(color) {}

}  // namespace zv

/*
 * Keeps the rows that the hotel service gathers and hands out by index, by key or in sorted order.
 * Index reads of the lists go through one shared bounds check, and the sorts are stable, so rows
 * with equal keys keep the order they were added in. The booking list pairs its rows with a lookup
 * of booking numbers, and both must change together. The statistics go from report to country item
 * to guest id: the item decides whether a guest is new, and the report credits the visit reason
 * only if so.
 */
#include "booking/hotel_records.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/text_helpers.h"

namespace zv {

namespace {

// Tests for a negative index first, since the cast to size_t would turn it into a huge number. An
// empty list refuses every index.
template <class T>
const T& HotelRecordsAt(const std::vector<T>& list, int i) {
  if (i < 0 || static_cast<size_t>(i) >= list.size()) RaiseHotelListIndex(i, list.size());
  return list[static_cast<size_t>(i)];
}

bool SameText(const std::string& a, const std::string& b) { return UppercaseString(a) == UppercaseString(b); }

}  // namespace

THotelRoomStatusInfo::THotelRoomStatusInfo(std::string number, std::string roomType, std::string description)
    : RoomNumber(std::move(number)), RoomType(std::move(roomType)), RoomDescription(std::move(description)) {}

std::unique_ptr<THotelRoomStatusInfo> THotelRoomStatusInfo::CreateBooked(
    std::string number, std::string roomType, std::string description, std::string bookingNumber,
    std::string bookingName, std::string bookingDescription, double bookingFromDate, double bookingToDate) {
  auto info = std::make_unique<THotelRoomStatusInfo>(std::move(number), std::move(roomType), std::move(description));
  info->Booked = true;
  info->BookingNumber = std::move(bookingNumber);
  info->BookingName = std::move(bookingName);
  info->BookingDescription = std::move(bookingDescription);
  info->BookingFromDate = bookingFromDate;
  info->BookingToDate = bookingToDate;
  return info;
}

THotelRoomStatusInfo& THotelRoomStatusInfoList::GetRoomStatus(int i) const { return *HotelRecordsAt(fList, i); }

void THotelRoomStatusInfoList::SortByRoomNumbers() {
  // Only the owning pointers move, so a reference from GetRoomStatus still names the same room
  // after the sort, while its index may change.
  std::stable_sort(fList.begin(), fList.end(),
                   [](const auto& a, const auto& b) { return StringMin(a->RoomNumber, b->RoomNumber) < 0; });
}

IRoomBookingInfo::IRoomBookingInfo(int32_t bookingRecId, int32_t priceRecId, std::string bookingNumber,
                                   std::string name, std::string description, std::string reference,
                                   std::string travelAgentBookingId, double dateFrom, double dateTo,
                                   double roomCheckInDate, double roomCheckoutDate,
                                   TResourceBookingUseStatus bookingUseStatus, std::string currencyCode,
                                   double exchange, std::unique_ptr<THotelGuestList> guestList)
    : fBookingRecId(bookingRecId), fPriceRecId(priceRecId), fBookingNumber(std::move(bookingNumber)),
      fName(std::move(name)), fDescription(std::move(description)), fReference(std::move(reference)),
      fDateFrom(dateFrom), fDateTo(dateTo), fRoomCheckInDate(roomCheckInDate), fRoomCheckoutDate(roomCheckoutDate),
      fTravelAgentBookingId(std::move(travelAgentBookingId)), fBookingUseStatus(bookingUseStatus),
      fGuestList(std::move(guestList)), fCurrencyCode(std::move(currencyCode)), fExchange(exchange) {}

// The pointer leads into fList itself, so a later AddStatusList may move the entries and leave it
// dangling.
IHotelRoomStatusList::TStatuses* IHotelRoomStatusList::GetRoomStatusList(const std::string& roomId) {
  for (auto& [id, statuses] : fList)
    if (SameText(id, roomId)) return &statuses;
  return nullptr;
}

void IHotelRoomStatusList::AddStatusList(const std::string& roomId, TStatuses statusList) {
  fList.emplace_back(roomId, std::move(statusList));
}

// If a room id was added twice, only the first entry is replaced and the second stays as it was.
void IHotelRoomStatusList::UpdateStatusList(const std::string& roomId, TStatuses newStatusList) {
  if (TStatuses* held = GetRoomStatusList(roomId))
    *held = std::move(newStatusList);
  else
    AddStatusList(roomId, std::move(newStatusList));
}

// The item must not be null, as its number is read at once. Numbers are compared exactly, letter
// case included, unlike room and guest ids.
void THotelBookingList::Add(std::unique_ptr<THotelBookingListItem> item) {
  if (HasBooking(item->BookingNumber))
    throw Exception("Bókun " + item->BookingNumber + " er þegar á listanum.");
  // The number is copied before the move below empties item.
  fBookingNumbers.emplace(item->BookingNumber, item->BookingNumber);
  fList.push_back(std::move(item));
}

// Finds the row by address, not by content, and does nothing for a pointer the list doesn't hold.
// The row is destroyed here, so the caller's pointer is dead afterwards.
void THotelBookingList::RemoveBooking(const THotelBookingListItem* booking) {
  auto it = std::find_if(fList.begin(), fList.end(), [&](const auto& i) { return i.get() == booking; });
  if (it == fList.end()) return;
  // -1 is the default of a row that was given no record id, so there is nothing to report as
  // deleted. The id and number must be read before fList.erase frees the row.
  if ((*it)->RecordId != -1) fDeletedRecIds.Add((*it)->RecordId);
  fBookingNumbers.erase((*it)->BookingNumber);
  fList.erase(it);
}

THotelBookingListItem& THotelBookingList::GetItem(int i) const { return *HotelRecordsAt(fList, i); }

void THotelBookingList::SortByBookingNumber() {
  std::stable_sort(fList.begin(), fList.end(),
                   [](const auto& a, const auto& b) { return StringMin(a->BookingNumber, b->BookingNumber) < 0; });
}

// Adding "a1" with 3 nights and then "A1" with 2 leaves one guest and 3 nights, and the second
// call answers false.
bool THagstofuReportItem::Add(const std::string& guestId, int32_t numberOfNights) {
  if (!fGuestIds.insert(UppercaseString(guestId)).second) return false;
  ++fNumberOfGuests;
  fNumberOfNights += numberOfNights;
  return true;
}

// Shares fGuestIds with Add, so a guest entered here first makes a later Add answer false and its
// nights are not counted.
void THagstofuReportItem::AddGuest(const std::string& guestId) {
  if (fGuestIds.insert(UppercaseString(guestId)).second) ++fNumberOfGuests;
}

// Finds or creates the country's item, so even a call that adds nothing to it can leave a country
// with zero counts. Inserting at the search position keeps the list sorted, which the next binary
// search relies on. With "IS" and "NO" held, "is" finds the first, while "dk" goes in before it
// and shifts their indexes by one. The spelling first given is the one kept.
THagstofuReportItem& THagstofuReportData::Country(const std::string& countryCode) {
  const std::string key = UppercaseString(countryCode);
  auto it = std::lower_bound(fCountries.begin(), fCountries.end(), key,
                             [](const auto& item, const std::string& k) { return UppercaseString(item->GetCountryCode()) < k; });
  // lower_bound gives the first code not less than the key, which may be a later country, so
  // equality needs its own test.
  if (it == fCountries.end() || UppercaseString((*it)->GetCountryCode()) != key)
    it = fCountries.insert(it, std::make_unique<THagstofuReportItem>(countryCode));
  return **it;
}

// Guests are told apart within a country only: the same id under two countries counts in both, and
// its nights count twice for the visit reason.
void THagstofuReportData::Add(const std::string& countryCode, const std::string& guestId,
                              TEMParticipantVisitReason visitReason, int32_t numberOfNights) {
  if (Country(countryCode).Add(guestId, numberOfNights)) fVisitReasonList[visitReason] += numberOfNights;
}

void THagstofuReportData::AddGuest(const std::string& countryCode, const std::string& guestId) {
  Country(countryCode).AddGuest(guestId);
}

// These nights have no guest or visit reason, so GetNightCount can exceed the sum of
// VisitReasonList.
void THagstofuReportData::AddNights(const std::string& countryCode, int32_t numberOfNights) {
  Country(countryCode).AddNights(numberOfNights);
}

THagstofuReportItem& THagstofuReportData::GetItem(int idx) const { return *HotelRecordsAt(fCountries, idx); }

int32_t THagstofuReportData::GetGuestCount() const {
  int32_t n = 0;
  for (const auto& c : fCountries) n += c->GetNumberOfGuests();
  return n;
}

int32_t THagstofuReportData::GetNightCount() const {
  int32_t n = 0;
  for (const auto& c : fCountries) n += c->GetNumberOfNights();
  return n;
}

const std::shared_ptr<THotelCleaningReportItem>& THotelCleaningReportItemList::GetItem(int i) const {
  return HotelRecordsAt(fList, i);
}

void THotelCleaningReportItemList::SortByRoomIds() {
  std::stable_sort(fList.begin(), fList.end(),
                   [](const auto& a, const auto& b) { return StringMin(a->RoomId, b->RoomId) < 0; });
}

const std::shared_ptr<THotelMemoReportDataItem>& IHotelMemoReportData::GetItem(int index) const {
  return HotelRecordsAt(fItems, index);
}

// Memos of one booking share both keys and so stay in the order they were added. Any other sorting
// type leaves the list untouched, and OldIndexBeforeSorting is never renumbered.
void IHotelMemoReportData::SortList(TSortingType sortingType) {
  if (sortingType == kSortByDate)
    std::stable_sort(fItems.begin(), fItems.end(),
                     [](const auto& a, const auto& b) { return a->BookingDateFrom < b->BookingDateFrom; });
  else if (sortingType == kSortByBookingNumber)
    std::stable_sort(fItems.begin(), fItems.end(),
                     [](const auto& a, const auto& b) { return StringMin(a->BookingNumber, b->BookingNumber) < 0; });
}

}  // namespace zv

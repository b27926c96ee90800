// The records the hotel service answers its status, front-desk and report questions with: room
// status, a room's booking, the day view of a room, lists of hotel bookings, the cleaning list, the
// memo report and the accommodation statistics. They hold, count, look up and sort; the service
// fills them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "booking/hotel_guests.h"
#include "booking/hotel_model.h"
#include "foundation/integer_list.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

struct THotelRoomStatusInfo {
  // A room that is not booked.
  THotelRoomStatusInfo(std::string number, std::string roomType, std::string description);
  static std::unique_ptr<THotelRoomStatusInfo> CreateBooked(std::string number, std::string roomType,
                                                            std::string description, std::string bookingNumber,
                                                            std::string bookingName, std::string bookingDescription,
                                                            double bookingFromDate, double bookingToDate);
  std::string RoomNumber, RoomType, RoomDescription;
  bool Booked = false;
  std::string BookingNumber, BookingName, BookingDescription;
  double BookingFromDate = 0, BookingToDate = 0;
};

class THotelRoomStatusInfoList {
public:
  void Add(std::unique_ptr<THotelRoomStatusInfo> roomStatus) { fList.push_back(std::move(roomStatus)); }
  int Count() const { return static_cast<int>(fList.size()); }
  THotelRoomStatusInfo& GetRoomStatus(int i) const;
  // By room number in the system's Icelandic order, letter case ignored.
  void SortByRoomNumbers();

private:
  std::vector<std::unique_ptr<THotelRoomStatusInfo>> fList;
};

// A room's booking as seen from the room.
class IRoomBookingInfo {
public:
  IRoomBookingInfo(int32_t bookingRecId, int32_t priceRecId, std::string bookingNumber, std::string name,
                   std::string description, std::string reference, std::string travelAgentBookingId, double dateFrom,
                   double dateTo, double roomCheckInDate, double roomCheckoutDate,
                   TResourceBookingUseStatus bookingUseStatus, std::string currencyCode, double exchange,
                   std::unique_ptr<THotelGuestList> guestList);
  int32_t GetBookingRecId() const { return fBookingRecId; }
  int32_t GetPriceRecId() const { return fPriceRecId; }
  const std::string& GetBookingNumber() const { return fBookingNumber; }
  const std::string& GetName() const { return fName; }
  const std::string& GetDescription() const { return fDescription; }
  const std::string& GetReference() const { return fReference; }
  double GetDateFrom() const { return fDateFrom; }
  double GetDateTo() const { return fDateTo; }
  double GetRoomCheckinDate() const { return fRoomCheckInDate; }
  double GetRoomCheckoutDate() const { return fRoomCheckoutDate; }
  const std::string& GetTravelAgentBookingId() const { return fTravelAgentBookingId; }
  const std::string& GetCurrencyCode() const { return fCurrencyCode; }
  double GetExchange() const { return fExchange; }
  TResourceBookingUseStatus GetBookingUseStatus() const { return fBookingUseStatus; }
  THotelGuestList* GetGuestList() const { return fGuestList.get(); }
  // Whether the day lies within the room's own stay, both ends counted.
  bool IsValidCheckinDate(double date) const { return fRoomCheckInDate <= date && date <= fRoomCheckoutDate; }

private:
  int32_t fBookingRecId, fPriceRecId;
  std::string fBookingNumber, fName, fDescription, fReference;
  double fDateFrom, fDateTo, fRoomCheckInDate, fRoomCheckoutDate;
  std::string fTravelAgentBookingId;
  TResourceBookingUseStatus fBookingUseStatus;
  std::unique_ptr<THotelGuestList> fGuestList;
  std::string fCurrencyCode;
  double fExchange;
};
using TRoomBookingInfo = IRoomBookingInfo;

// A room on one day.
class THotelRoomViewStatus {
public:
  bool IsCheckinDate = false, IsCheckoutDate = false, IsCheckedIn = false, IsConfirmed = false;
  bool HasCheckedOut = false;
  int32_t BookingRecId = 0;
  std::shared_ptr<IRoomBookingInfo> RoomBookingInfo;
};

// Each room id with the list of its day views.
class IHotelRoomStatusList {
public:
  using TStatuses = std::vector<std::shared_ptr<THotelRoomViewStatus>>;
  // The room's list (its first entry), or null.
  TStatuses* GetRoomStatusList(const std::string& roomId);
  // A room id already held gets a second entry.
  void AddStatusList(const std::string& roomId, TStatuses statusList);
  // Replaces the list of a held room id (letter case ignored), else adds it.
  void UpdateStatusList(const std::string& roomId, TStatuses newStatusList);
  int Count() const { return static_cast<int>(fList.size()); }

private:
  std::vector<std::pair<std::string, TStatuses>> fList;
};
using THotelRoomStatusList = IHotelRoomStatusList;

struct THotelBookingListItem {
  std::string Name;
  double ToDate = 0, FromDate = 0;
  std::string Description, BookingNumber, ArCustomerNumer, PhoneNumber;
  TComboBox_EMHotelPaymentTypes PaymentType = _cbEMHptPrepaied;
  int32_t RecordId = -1;
  std::vector<std::string> RoomNumbers;
  int32_t GuestCount = 0;
  std::string CustomerFullName, TravelAgentBookingId;
  int32_t ReservedRoomCount = 0;
};

class THotelBookingList {
public:
  // Refuses a booking number already held before the item is taken.
  void Add(std::unique_ptr<THotelBookingListItem> item);
  bool HasBooking(const std::string& bookingNumber) const { return fBookingNumbers.count(bookingNumber) > 0; }
  void RemoveBooking(const THotelBookingListItem* booking);
  int Count() const { return static_cast<int>(fList.size()); }
  THotelBookingListItem& GetItem(int i) const;
  const TIntegerList& GetDeletedRecIds() const { return fDeletedRecIds; }
  void SortByBookingNumber();

private:
  std::vector<std::unique_ptr<THotelBookingListItem>> fList;
  TIntegerList fDeletedRecIds;
  std::map<std::string, std::string> fBookingNumbers;
};

// The statistics of one country.
class THagstofuReportItem {
public:
  explicit THagstofuReportItem(std::string countryCode) : fCountryCode(std::move(countryCode)) {}
  // A guest counted once, with the nights of its first count; answers whether it was new.
  bool Add(const std::string& guestId, int32_t numberOfNights);
  void AddGuest(const std::string& guestId);
  void AddNights(int32_t numberOfNights) { fNumberOfNights += numberOfNights; }
  const std::string& GetCountryCode() const { return fCountryCode; }
  int32_t GetNumberOfGuests() const { return fNumberOfGuests; }
  int32_t GetNumberOfNights() const { return fNumberOfNights; }

private:
  std::string fCountryCode;
  int32_t fNumberOfGuests = 0, fNumberOfNights = 0;
  // Upper-cased, so looked up with letter case ignored; a set, as a busy year counts thousands.
  std::set<std::string> fGuestIds;
};

class THagstofuReportData {
public:
  // The guest's nights count for its country and for its visit reason once: a guest added again
  // adds nothing to either.
  void Add(const std::string& countryCode, const std::string& guestId, TEMParticipantVisitReason visitReason,
           int32_t numberOfNights);
  void AddGuest(const std::string& countryCode, const std::string& guestId);
  void AddNights(const std::string& countryCode, int32_t numberOfNights);
  int GetCountryCodeCount() const { return static_cast<int>(fCountries.size()); }
  // In country-code order.
  THagstofuReportItem& GetItem(int idx) const;
  int32_t GetGuestCount() const;
  int32_t GetNightCount() const;
  const std::map<TEMParticipantVisitReason, int32_t>& VisitReasonList() const { return fVisitReasonList; }

  std::string HotelName;
  bool HotelOpenAllYear = false;
  double HotelOpeningDate = 0, HotelClosingDate = 0;
  std::string HotelPhoneNumber, HotelFaxNumber, HotelEmailAddress;
  int32_t ReportMonth = 0, ReportYear = 0, NumberOfRooms = 0, NumberOfBeds = 0, RentedRoomCount = 0;
  double DateFrom = 0, DateTo = 0;

private:
  THagstofuReportItem& Country(const std::string& countryCode);
  std::vector<std::unique_ptr<THagstofuReportItem>> fCountries;  // sorted, letter case ignored
  std::map<TEMParticipantVisitReason, int32_t> fVisitReasonList;
};

struct THotelCleaningReportItem {
  std::string RoomId;
  bool IsCheckoutDate = false;
  double CheckinDate = 0, CheckoutDate = 0, NextCheckinDate = 0;
  bool RoomIsDirty = false;
  std::string PriceDescription;
  int32_t GuestCount = 0;
  std::string Text;
};

class THotelCleaningReportItemList {
public:
  void Add(std::shared_ptr<THotelCleaningReportItem> item) { fList.push_back(std::move(item)); }
  int Count() const { return static_cast<int>(fList.size()); }
  const std::shared_ptr<THotelCleaningReportItem>& GetItem(int i) const;
  void SortByRoomIds();
  double Date = 0;
  std::string HotelName;

private:
  std::vector<std::shared_ptr<THotelCleaningReportItem>> fList;
};

struct THotelMemoReportDataItem {
  std::string BookingNumber, BookingName, BookingDescription, MemoType;
  std::vector<std::string> MemoLines, RoomNumbers;
  double BookingDateFrom = 0, BookingDateTo = 0;
  int32_t OldIndexBeforeSorting = 0;  // its place when added
};

enum TSortingType : int32_t { kSortByDate = 0, kSortByBookingNumber = 1 };

class IHotelMemoReportData {
public:
  IHotelMemoReportData(std::string memoType, double dateFrom, double dateTo)
      : fMemoType(std::move(memoType)), fDateFrom(dateFrom), fDateTo(dateTo) {}
  void AddItem(std::shared_ptr<THotelMemoReportDataItem> dataItem) { fItems.push_back(std::move(dataItem)); }
  // By the booking's start, or by booking number (Icelandic order, letter case ignored).
  void SortList(TSortingType sortingType);
  int Count() const { return static_cast<int>(fItems.size()); }
  const std::shared_ptr<THotelMemoReportDataItem>& GetItem(int index) const;
  const std::string& GetMemoType() const { return fMemoType; }
  double GetDateFrom() const { return fDateFrom; }
  double GetDateTo() const { return fDateTo; }

private:
  std::string fMemoType;
  std::vector<std::shared_ptr<THotelMemoReportDataItem>> fItems;
  double fDateFrom, fDateTo;
};
using THotelMemoReportData = IHotelMemoReportData;

}  // namespace zv

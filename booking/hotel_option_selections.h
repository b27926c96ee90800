// The option selections of a room booking: for one price set-up and one period inside the stay,
// the rooms requested, reserved and allocated, with the stored booking prices of that part of the
// stay. A room booking starts with one selection per set-up over its whole stay; an allocation
// for part of the stay adds a partial selection for that part. The list owns its selections,
// answers the counting questions allocation rests on, prices the requested rooms, and keeps the
// record ids of stored selections it dropped so that storing deletes their rows.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "booking/hotel_prices.h"
#include "booking/resource_booking_model.h"
#include "foundation/integer_list.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

class THotelRoomBooking;

// A whole day of a date-time value (its truncation; a value that is no number stays one).
inline double WholeDay(double value) { return std::trunc(value); }
// Whole days between two date-time values (truncated towards zero); beyond 32 bits, or a value
// that is no number, is an error.
int32_t WholeDaysBetween(double later, double earlier);

class THoteRoomBookingOptionSelection {
public:
  // Raises when fromDate is after toDate or there is no price. Reserved and Requested both start
  // at numberOfRoomsReserved; a missing booking price list becomes an empty one.
  THoteRoomBookingOptionSelection(int32_t recordId, THotelroomOptionSelectionPriceRef price,
                                  int32_t numberOfRoomsReserved, int32_t allocated,
                                  THotelRoomBooking* hotelRoomBooking, double fromDate, double toDate,
                                  std::unique_ptr<TResourceBookingPriceList> bookingPriceList,
                                  double totalPriceWithoutTax, double totalPriceWithTax);
  // A copy with a booking price list of its own.
  THoteRoomBookingOptionSelection(const THoteRoomBookingOptionSelection& other);
  THoteRoomBookingOptionSelection& operator=(const THoteRoomBookingOptionSelection&) = delete;
  // Not stored yet (record id -1).
  static std::unique_ptr<THoteRoomBookingOptionSelection> CreateNew(
      THotelroomOptionSelectionPriceRef price, int32_t numberOfRoomsReserved, int32_t allocated,
      THotelRoomBooking* hotelRoomBooking, double fromDate, double toDate,
      std::unique_ptr<TResourceBookingPriceList> bookingPriceList = nullptr, double totalPriceWithoutTax = 0,
      double totalPriceWithTax = 0);
  // The copied selection's price, owner and requested rooms over a new period; nothing reserved
  // or allocated, no booking prices.
  static std::unique_ptr<THoteRoomBookingOptionSelection> CreateCopy(const THoteRoomBookingOptionSelection& source,
                                                                      double newFromDate, double newToDate);

  const THotelroomOptionSelectionPriceRef& GetPrice() const;
  int32_t GetPriceRecID() const { return fPrice ? fPrice->GetRecordId() : -1; }
  void SetPrice(THotelroomOptionSelectionPriceRef price);
  std::string GetDescription() const { return GetPrice()->GetDescription(); }

  double GetFromDate() const { return fDateFrom; }
  double GetToDate() const { return fDateTo; }
  // A changed date refreshes the totals; no changed flag.
  void SetFromDate(double value);
  void SetToDate(double value);
  void SetDates(double fromDate, double toDate) { fDateFrom = fromDate, fDateTo = toDate; }

  int32_t Reserved() const { return fNumberOfRoomsReserved; }
  int32_t Requested() const { return fRequested; }
  void SetNumberOfRoomsReserved(int32_t value) { fNumberOfRoomsReserved = value, fChangedFlag = true; }
  void SetNumberOfRoomsRequested(int32_t value) { fRequested = value, fChangedFlag = true; }
  void IncAllocated() { ++fAllocated, fChangedFlag = true; }
  void DecAllocated() { --fAllocated, fChangedFlag = true; }
  int32_t GetAllocated() const { return fAllocated; }
  int32_t GetIncludeAllocationCount() const { return fIncludeAllocated; }
  int32_t GetTotalAllocated() const { return fAllocated + fIncludeAllocated; }
  int32_t GetUnallocatedCount() const { return fNumberOfRoomsReserved - fAllocated; }
  bool IsUnallocated() const { return GetTotalAllocated() < fNumberOfRoomsReserved; }
  // Exactly this period: allocated rooms; a period inside it: rooms allocated for shorter periods.
  void ChangeAllocated(int32_t changeBy, double fromDate, double toDate);
  void RefreshTotalPrices();

  bool Changed() const { return fChangedFlag; }
  void SetChangedFlag(bool changed) { fChangedFlag = changed; }
  int32_t GetRecordId() const { return fRecordId; }
  // Just stored: takes the id and clears the changed flag.
  void SetRecordId(int32_t recordId) { fRecordId = recordId, fChangedFlag = false; }
  bool IsPartial() const { return fIsPartial; }
  void SetIsPartial() { fIsPartial = true; }
  // Overlaps the period without covering it.
  bool IsSubSelection(double fromDate, double toDate) const;
  THotelRoomBooking* GetHotelRoomBooking() const { return fHotelRoomBooking; }
  // The rooms the owner has allocated under this selection's set-up.
  std::vector<std::string> GetAllocatedRoomIds() const;
  std::string BookingNumber() const;

  double TotalPriceWithTax = 0, TotalPriceWithoutTax = 0;
  bool DummyCreate = false;
  const TResourceBookingPriceList& BookingPriceList() const { return *fBookingPriceList; }
  TResourceBookingPriceList& BookingPriceList() { return *fBookingPriceList; }
  int BookingPriceListCount() const { return fBookingPriceList->Count(); }
  double AveragePrice() const { return fBookingPriceList->GetAveragePrice(); }

  // The requested rooms priced over the period (discountPercentage a fraction: 0.1 for 10 %): by
  // the stored booking prices when there are any (each over its own nights inside the period),
  // else by the set-up's dated prices at the customer's price group, less the discount. Raises
  // 3030604 when the set-up's prices do not cover every night.
  double GetRequestedTotalWithTax(const std::string& TheCurrencyCode, double Exchange, double discountPercentage,
                                  TComboBox_PriceGroup CustomerPriceGroup) const;

private:
  int32_t fRecordId;
  THotelroomOptionSelectionPriceRef fPrice;
  int32_t fNumberOfRoomsReserved;
  int32_t fAllocated;
  int32_t fIncludeAllocated = 0;
  THotelRoomBooking* fHotelRoomBooking;
  bool fChangedFlag = false;
  double fDateFrom, fDateTo;
  bool fIsPartial;
  int32_t fRequested;
  std::unique_ptr<TResourceBookingPriceList> fBookingPriceList;
};

class THoteRoomBookingOptionSelectionList {
public:
  explicit THoteRoomBookingOptionSelectionList(bool dummyCreate = false) : DummyCreate(dummyCreate) {}
  // A copy of every selection and the deleted ids (what a failed operation returns to).
  THoteRoomBookingOptionSelectionList(const THoteRoomBookingOptionSelectionList& other);
  THoteRoomBookingOptionSelectionList& operator=(const THoteRoomBookingOptionSelectionList& other);

  int Count() const { return static_cast<int>(fList.size()); }
  THoteRoomBookingOptionSelection& GetSelection(int i) const;
  void SetSelection(int i, std::unique_ptr<THoteRoomBookingOptionSelection> value);
  THoteRoomBookingOptionSelection& AddSelection(std::unique_ptr<THoteRoomBookingOptionSelection> selection);
  // Keeps the only selection; else drops it, its stored id among the deleted when asked.
  void RemoveSelection(THoteRoomBookingOptionSelection* selection, bool AddToDeleteList);
  // Drops every selection of the owner, each id (also -1) among the deleted.
  void Delete(const THotelRoomBooking* hotelRoomBooking);
  TIntegerList& GetDeletedRecIds() { return fDeletedRecIds; }
  const TIntegerList& GetDeletedRecIds() const { return fDeletedRecIds; }
  // The owner's selections of its present period move to the new one (changed); the others are
  // dropped as deleted.
  void Reset(const THotelRoomBooking* hotelRoomBooking, double newFromDate, double newToDate);
  void SetRequested(const THotelroomOptionSelectionPriceRef& selectionPrice, int32_t requested,
                    THotelRoomBooking* hotelRoomBooking);
  void SetReservedToRequested(const std::string& roomTypeId, double fromDate, double toDate);
  // The selection of the set-up with exactly the period. Missing and asked to create: a selection
  // for the period is made from the first one of the set-up covering it and appended, and the
  // answer is still null.
  THoteRoomBookingOptionSelection* GetSelectionByRecordId(int32_t recordId, double fromDate, double toDate,
                                                          bool createIfMissing);
  // The first selection of the set-up covering the period.
  THoteRoomBookingOptionSelection* GetSelection(int32_t priceRecId, double fromDate, double toDate) const;
  bool ContainsSelection(int32_t recordId, double fromTime, double toTime) const;
  int32_t GetRequested(int32_t priceRecId, double fromDate, double toDate) const;
  int32_t GetRequestedRoomCountByRoomType(const std::string& roomTypeId, double fromDate, double toDate) const;
  THoteRoomBookingOptionSelection* GetFirstNonZeroRoomCount(const std::string& roomTypeId) const;
  std::vector<THoteRoomBookingOptionSelection*> GetSelectionsByPriceRecId(int32_t priceRecId,
                                                                          bool skipNonReserved) const;
  // The distinct set-ups (by identity) in list order.
  std::unique_ptr<THotelroomOptionsSelectionList> GetPrices() const;
  // A partial selection inside a whole-stay selection of its set-up: it only counts rooms given
  // out for part of that selection's stay, whose nights are that selection's.
  bool IsCoveredPartial(const THoteRoomBookingOptionSelection& selection) const;
  // Reserved rooms of the set-up's whole-stay selections covering the period.
  int32_t GetReserved(int32_t priceRecId, double fromDate, double toDate) const;
  double GetRoomPrice(int32_t priceRecId, double fromDate, double toDate) const;
  // Rooms allocated for the set-up through the whole period: by the selections covering it, plus
  // what the partial selections keep allocated through every stretch of it.
  int32_t GetTotalAllocated(int32_t priceRecId, double fromDate, double toDate) const;
  bool IsUnAllocated(int32_t priceRecId, double fromDate, double toDate) const;
  bool CanAllocate(int32_t priceRecId, double fromTime, double endTime) const;
  // Raises 3028142 when one more room allocated over the period would exceed the reserved rooms.
  void PreAllocateCheck(int32_t priceRecId, double fromTime, double endTime) const;
  void IncAllocated(int32_t priceRecId, double fromTime, double toTime, bool isFulltimeAllocation);
  void DecAllocated(int32_t priceRecId, double fromTime, double toTime, bool isFulltimeAllocation);
  void ChangeAllocationCount(int32_t priceRecId, int32_t changeBy, double fromTime, double toTime,
                             bool isFulltimeAllocation);
  void UpdateHotelRoomBookingPrice(const THotelroomOptionsSelectionList& optionsPrices);
  double GetRequestedTotalWithTax(const std::string& TheCurrencyCode, double Exchange, double discountPercentage,
                                  TComboBox_PriceGroup CustomerPriceGroup) const;
  double GetRequestedTotalWithoutTax(const std::string&, double, double) const { return 0; }
  // Room types descending, then set-up ascending, earlier start, later end.
  void Sort();

  bool DummyCreate;

private:
  std::vector<std::unique_ptr<THoteRoomBookingOptionSelection>> fList;
  TIntegerList fDeletedRecIds;
};

}  // namespace zv

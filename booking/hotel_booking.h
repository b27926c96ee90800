// The head of a hotel booking: who booked, for which hotel and stay, how it is paid and invoiced,
// its guests, its extra costs and its room bookings. The hotel service fills it, checks it with
// Validate before storing it and asks it for price totals. The card number and expiry are kept
// for storing only: messages show at most the card's last four digits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

class TExtraCostList;
class THotelGuestList;
class THotelRoomBooking;
class THotelRoomBookings;
class TzvDefaultDatabase;

class THotelBooking {
public:
  THotelBooking();
  ~THotelBooking();
  THotelBooking(const THotelBooking&) = delete;
  THotelBooking& operator=(const THotelBooking&) = delete;

  // Plain properties.
  std::string HotelName;
  std::string BookingName;
  double ToDate = 0;
  int32_t NumberOfNights = 0;
  double FromDate = 0;
  TComboBox_EMBookingConfirmationStatus ConfirmationStatus = _cbEMBookingConfirmationStatusUndefined;
  double ConfirmationDeadline = 0;
  TComboBox_EMBookingStatus BookingStatus = _cbEMBStatusInProgress;
  bool OneInvoiceForAllRooms = false;
  TComboBox_EMHotelPaymentTypes PaymentType = _cbEMHptPrepaied;
  bool SeperateExtrasInvoice = false;
  int32_t RecordId = 0;
  double Discount = 0;  // percent: 10 is 10 %
  std::string CurrencyCode;
  TComboBox_GeOrigin Origin = _cbGeOriginEmployee;
  double Exchange = 0;
  std::string SalesPerson;
  std::string Reference;
  int32_t LabelColor = 0;
  std::string CountryCode;
  TComboBox_PriceGroup CustomerPriceGroup = _cbPrice1;

  // Limited in length: a longer value is refused (EHotelBookingInvalidData) and the old one kept.
  const std::string& BookingNumber() const { return fBookingNumber; }
  void SetBookingNumber(const std::string& value);
  const std::string& CardExpireMonth() const { return fCardExpireMonth; }
  void SetCardExpireMonth(const std::string& value);
  const std::string& CardNumber() const { return fCardNumber; }
  void SetCardNumber(const std::string& value);
  const std::string& CardType() const { return fCardType; }
  void SetCardType(const std::string& value);
  const std::string& CustomerNumber() const { return fCustomerNumber; }
  void SetCustomerNumber(const std::string& value);
  const std::string& Description() const { return fDescription; }
  void SetDescription(const std::string& value);
  const std::string& EmailAddress() const { return fEmailAddress; }
  void SetEmailAddress(const std::string& value);
  const std::string& HotelNumber() const { return fHotelNumber; }
  void SetHotelNumber(const std::string& value);
  const std::string& PhoneNumber() const { return fPhoneNumber; }
  void SetPhoneNumber(const std::string& value);
  const std::string& TravelAgentBookingId() const { return fTravelAgentBookingId; }
  void SetTravelAgentBookingId(const std::string& value);

  // Owned; the hotel service hands them in. Null until then.
  THotelRoomBookings* RoomBookings() const { return fHotelroomBookings.get(); }
  void SetRoomBookings(std::unique_ptr<THotelRoomBookings> value);
  // Made empty on first request.
  THotelGuestList& GuestList();
  TExtraCostList& ExtraCostList();
  bool HasGuestList() const { return fHotelGuestList != nullptr; }
  bool HasExtraCostList() const { return fExtraCostList != nullptr; }

  int32_t GetNumberOfRequestedRooms() const;
  void ChangeAllocationTime(const std::string& roomId, double fromTime, double orginalToTime, double newToTime);
  THotelRoomBooking* GetRoomBookingByChannelManagerBookId(const std::string& ChannelManagerBookId) const;
  bool HasRoomBooking(const std::string&) const { return false; }

  // The rooms at the booking's currency, rate, discount and price group; with useBookingSaleLines
  // and sale lines present, the sale lines instead.
  double GetTotalRoomPriceWithTax(bool useBookingSaleLines) const;
  double GetTotalRoomPriceWithTax(const std::string& TheCurrencyCode, double exchange, bool useBookingSaleLines) const;
  double GetTotalRoomPriceWithTax(const std::string& TheCurrencyCode, double exchange) const;
  // Extra costs not included in the price.
  double GetTotalExtraCostWithTax() const;
  double GetTotalExtraCostWithTax(const std::string&) const { return GetTotalExtraCostWithTax(); }
  double GetBookingSaleLinesTotal(bool IncludeIncludedInPrice, bool IncludeNotIncludedInPrice) const;

  // Raises EHotelBookingInvalidData at the first broken rule of the head and its guests; the
  // lookups are made on db.
  void Validate(TzvDefaultDatabase& db);

private:
  std::string fCardExpireMonth, fPhoneNumber, fCardNumber, fCardType, fCustomerNumber, fEmailAddress;
  std::string fBookingNumber, fDescription, fHotelNumber, fTravelAgentBookingId;
  std::unique_ptr<THotelRoomBookings> fHotelroomBookings;
  std::unique_ptr<THotelGuestList> fHotelGuestList;
  std::unique_ptr<TExtraCostList> fExtraCostList;
};

}  // namespace zv

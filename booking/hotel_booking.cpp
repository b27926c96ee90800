/*
 * Guards the fields of a hotel booking, adds up its prices and checks the booking as a whole.
 * Setters refuse overlong text at once, while rules that need several fields or the database wait
 * for Validate, which throws at the first one broken. The guest and extra cost lists are made on
 * first use, but the room bookings have to be handed in, so the code reading any of the three
 * allows for null. Totals come either from the room bookings or from the sale lines kept in the
 * extra cost list.
 */
#include "booking/hotel_booking.h"

#include "booking/hotel_guests.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/invoice_service.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/event_lookups.h"
#include "lookups/general_record_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/gl/gl_currency.h"

namespace zv {

namespace {

// Never returns, so code after a check may rely on the rule: CheckExpiry can index by position
// because wrong sizes have already thrown.
[[noreturn]] void Invalid(std::string_view text, std::initializer_list<FormatArg> args, int textNumber) {
  throw EHotelBookingInvalidData(zvFormatString(text, args, textNumber));
}

// The limit counts characters, not bytes, so "ó" counts once, and a value of exactly the limit
// passes. The field is assigned after the check, so a refused value leaves the old one in place.
void SetLimited(std::string& field, const std::string& value, size_t longest, std::string_view text, int textNumber) {
  if (Utf8Length(value) > longest) Invalid(text, {}, textNumber);
  field = value;
}

constexpr std::string_view kBadExpiry = "óleyfilegur gildistími";

// Month and two-digit year: "MYY" (month 1 to 9) or "MMYY".
void CheckExpiry(const std::string& expiry) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // An empty expiry is refused here too.
  if (expiry.size() != 3 && expiry.size() != 4) Invalid(kBadExpiry, {}, 3029676);
  if (expiry.size() == 3) {
    // With a single month digit, "927" is month 9 of year 27, while "027" is refused because there
    // is no month 0.
    if (expiry[0] < '1' || expiry[0] > '9') Invalid(kBadExpiry, {}, 3029677);
    if (!digit(expiry[1])) Invalid(kBadExpiry, {}, 3029678);
    if (!digit(expiry[2])) Invalid(kBadExpiry, {}, 3029679);
    return;
  }
  // The first digit decides what the second may be: "0927" and "1227" pass, "0027" and "1327" do
  // not.
  if (expiry[0] != '0' && expiry[0] != '1') Invalid(kBadExpiry, {}, 3029680);
  if (expiry[0] == '0' && (expiry[1] < '1' || expiry[1] > '9')) Invalid(kBadExpiry, {}, 3029681);
  if (expiry[0] == '1' && (expiry[1] < '0' || expiry[1] > '2')) Invalid(kBadExpiry, {}, 3029682);
  if (!digit(expiry[2])) Invalid(kBadExpiry, {}, 3029683);
  if (!digit(expiry[3])) Invalid(kBadExpiry, {}, 3029684);
}

// A card number in a message: its last four letters behind a mask, nothing of a shorter one.
std::string LastFourOfCard(const std::string& cardNumber) {
  const size_t letters = Utf8Length(cardNumber);
  // Exactly four letters also give the bare mask, since showing them would show the whole number.
  // The byte offset keeps the cut from splitting a multi-byte character; a 16-digit number is cut
  // at offset 12.
  return "****" + (letters > 4 ? std::string(cardNumber.substr(Utf8ByteOffset(cardNumber, letters - 4)))
                               : std::string());
}

}  // namespace

THotelBooking::THotelBooking() = default;
// Defined here because the owning pointers need the complete types of what they free, and this
// file includes them.
THotelBooking::~THotelBooking() = default;

void THotelBooking::SetBookingNumber(const std::string& value) {
  SetLimited(fBookingNumber, value, 10, "Of langt bókunarnúmer", 3029652);
}
// Checks the length only; the month and year are tested by Validate, and only when a card type is
// set.
void THotelBooking::SetCardExpireMonth(const std::string& value) {
  SetLimited(fCardExpireMonth, value, 4, kBadExpiry, 3029653);
}
// Length only, as with the expiry; whether the number is a valid one is left to Validate.
void THotelBooking::SetCardNumber(const std::string& value) {
  SetLimited(fCardNumber, value, 22, "of langt kortanúmer", 3029654);
}
void THotelBooking::SetCardType(const std::string& value) {
  SetLimited(fCardType, value, 22, "korttegund er of löng", 3029655);
}
void THotelBooking::SetCustomerNumber(const std::string& value) {
  SetLimited(fCustomerNumber, value, 12, "of langt viðskiptamannsnúmer", 3029656);
}
void THotelBooking::SetDescription(const std::string& value) {
  SetLimited(fDescription, value, 80, "of löng tilvísun", 3029657);
}
void THotelBooking::SetEmailAddress(const std::string& value) {
  SetLimited(fEmailAddress, value, 100, "of langt netfang", 3029658);
}
void THotelBooking::SetHotelNumber(const std::string& value) {
  SetLimited(fHotelNumber, value, 10, "of langt hótelnúmer", 3029660);
}
void THotelBooking::SetPhoneNumber(const std::string& value) {
  SetLimited(fPhoneNumber, value, 20, "of langt símanúmer", 3029661);
}
void THotelBooking::SetTravelAgentBookingId(const std::string& value) {
  SetLimited(fTravelAgentBookingId, value, 33, "of langt tilvísunarnúmer ferðaskrifstofu", 3029662);
}

// Takes over ownership and lets go of the bookings held before, so pointers handed out from those
// must no longer be used. Null is accepted and read elsewhere as no rooms.
void THotelBooking::SetRoomBookings(std::unique_ptr<THotelRoomBookings> value) { fHotelroomBookings = std::move(value); }

// Calling this creates the list, which is why Validate reads the member directly and takes a
// missing list as no guests.
THotelGuestList& THotelBooking::GuestList() {
  if (!fHotelGuestList) fHotelGuestList = std::make_unique<THotelGuestList>(true);
  return *fHotelGuestList;
}

// Created on first call like the guest list; the totals are const and test the member for null
// instead.
TExtraCostList& THotelBooking::ExtraCostList() {
  if (!fExtraCostList) fExtraCostList = std::make_unique<TExtraCostList>(true);
  return *fExtraCostList;
}

int32_t THotelBooking::GetNumberOfRequestedRooms() const {
  return fHotelroomBookings ? fHotelroomBookings->GetNumberOfRequestedRooms() : 0;
}

// Does nothing, without an error, when there are no room bookings or none is found for the room.
void THotelBooking::ChangeAllocationTime(const std::string& roomId, double fromTime, double orginalToTime,
                                         double newToTime) {
  if (!fHotelroomBookings) return;
  if (THotelRoomBooking* b = fHotelroomBookings->GetBookingByRoomId(roomId))
    b->ChangeAllocationTime(roomId, fromTime, orginalToTime, newToTime);
}

// Returns the first exact match. The pointer stays owned by the room bookings and is good only as
// long as they are.
THotelRoomBooking* THotelBooking::GetRoomBookingByChannelManagerBookId(const std::string& ChannelManagerBookId) const {
  if (!fHotelroomBookings) return nullptr;
  for (int i = 0; i < fHotelroomBookings->Count(); ++i)
    if (fHotelroomBookings->GetBooking(i).ChannelManagerBookId == ChannelManagerBookId)
      return &fHotelroomBookings->GetBooking(i);
  return nullptr;
}

// Uses the booking's own currency and exchange rate.
double THotelBooking::GetTotalRoomPriceWithTax(bool useBookingSaleLines) const {
  return GetTotalRoomPriceWithTax(CurrencyCode, Exchange, useBookingSaleLines);
}

double THotelBooking::GetTotalRoomPriceWithTax(const std::string& TheCurrencyCode, double exchange,
                                               bool useBookingSaleLines) const {
  // Sale lines, when there are any, take the place of the room prices, with both kinds of line
  // counted. A missing or empty list falls back to the room bookings.
  if (useBookingSaleLines && fExtraCostList && fExtraCostList->Count() > 0) return GetBookingSaleLinesTotal(true, true);
  return GetTotalRoomPriceWithTax(TheCurrencyCode, exchange);
}

double THotelBooking::GetTotalRoomPriceWithTax(const std::string& TheCurrencyCode, double exchange) const {
  if (!fHotelroomBookings) return 0;
  // The discount is held in percent and passed on as a fraction: 15 goes in as 0.15.
  return fHotelroomBookings->GetTotalRoomPriceWithTax(TheCurrencyCode, exchange, Discount / 100, CustomerPriceGroup);
}

// Leaves out lines included in the price, which are no cost on top of the room.
double THotelBooking::GetTotalExtraCostWithTax() const { return GetBookingSaleLinesTotal(false, true); }

// The flags choose which kinds of line count: true and true takes them all, false and true only
// the extras charged separately.
double THotelBooking::GetBookingSaleLinesTotal(bool IncludeIncludedInPrice, bool IncludeNotIncludedInPrice) const {
  if (!fExtraCostList) return 0;
  // In the booking's currency, as its room prices are, and each line less its discount, as its
  // invoice bills it.
  const bool foreign = !CurrencyCode.empty() && IsForeignCurrency(zv_db(), CurrencyCode);
  double total = 0;
  for (int i = 0; i < fExtraCostList->Count(); ++i) {
    const TExtraCost& line = fExtraCostList->GetExtraCost(i);
    // Each line is tested against the flag of its own kind.
    if (!(line.IncludedInPrice ? IncludeIncludedInPrice : IncludeNotIncludedInPrice)) continue;
    const double percent = BilledDiscountPercent(foreign, line.Quantity, line.ItemPriceWithTax,
                                                 line.ItemPriceForeignWithTax, line.ItemDiscountPercent,
                                                 line.ItemDiscountWithTax);
    // A billed price of 1000, quantity 2 and 10 percent discount add 1000 * 2 * 0.9 = 1800.
    total += BilledPriceWithTax(foreign, line.ItemPriceWithTax, line.ItemPriceForeignWithTax) * line.Quantity *
             (1 - percent / 100);
  }
  return total;
}

// Stops at the first broken rule, so the order of the checks decides which message is seen;
// emptiness is tested before existence for that reason. The booking itself is not changed.
void THotelBooking::Validate(TzvDefaultDatabase& db) {
  const std::string company = db.GetCompany();
  if (fHotelNumber.empty()) Invalid("Hótelnúmer má ekki vera tómt", {}, 3029663);
  if (!EMResourceGroupOwnerExists(db, fHotelNumber, false))
    Invalid("Hótelnúmer '%s' er ekki til í fyrirtæki '%s'", {fHotelNumber, company}, 3029664);
  if (IsEmptyString(BookingName)) Invalid("Bókunarheiti má ekki vera tómt", {}, 3029665);
  // Equal dates are refused, and the negated form also refuses a date that is not a number.
  if (!(ToDate > FromDate)) Invalid("Útskráningardagur verður að vera á eftir innskráningardegi", {}, 3029666);
  // The deadline matters only while the booking is unconfirmed, and a deadline equal to the
  // arrival is refused.
  if (ConfirmationStatus == _cbEMBookingConfirmationStatusUnconfirmed && !(ConfirmationDeadline < FromDate))
    Invalid("Lokastaðfestingarfrestur verður að vera á undan komudegi", {}, 3029667);
  // The customer is optional at this point; a number is looked up only when one is given.
  if (!IsEmptyString(fCustomerNumber) && !ARCustomerExists(db, fCustomerNumber, false))
    Invalid("Skuldunautur '%s' er ekki til í fyrirtæki '%s'", {fCustomerNumber, company}, 3029668);
  // Prepaid, pay on check-in and voucher each require the extras on an invoice of their own.
  if (PaymentType == _cbEMHptPrepaied && !SeperateExtrasInvoice)
    Invalid("Það þarf að velja sér reikning fyrir aukakostnaði ef greiðslutegund er fyrirframgreitt", {}, 3029669);
  if (PaymentType == _cbEMHptPayOnCheckin && !SeperateExtrasInvoice)
    Invalid("Það þarf að velja sér reikning fyrir aukakostnaði ef greiðslutegund er greiða við innskráningu", {},
            3029670);
  // The one payment type here that makes the customer number compulsory.
  if (PaymentType == _cbEMHptPutOnCustomerBill) {
    if (IsEmptyString(fCustomerNumber))
      Invalid("Það þarf að setja inn númer skuldunauts ef greiðslutegund er setja á reikning viðskiptamanns", {},
              3029671);
    if (!ARCustomerExists(db, fCustomerNumber, false))
      Invalid("Skuldunautur '%s' er ekki til í fyrirtæki '%s'", {fCustomerNumber, company}, 3029672);
  }
  if (PaymentType == _cbEMHptPayWithVoucher && !SeperateExtrasInvoice)
    Invalid("Það þarf að velja sér reikning fyrir aukakostnaði ef greiðslutegund er greitt með staðfestingu ( voucher )",
            {}, 3029673);
  // The card type switches the card checks on: without it neither number nor expiry is looked at,
  // and with it both must be valid, so an empty expiry fails.
  if (!IsEmptyString(fCardType)) {
    if (!GeCardTypeExists(db, fCardType, false))
      Invalid("Kortategund '%s' er ekki til í fyrirtæki '%s'", {fCardType, company}, 3029675);
    // The message names the card by its last four digits only.
    if (!ValidCardNumber(fCardNumber)) Invalid("%s er ekki gilt kortanúmer ", {LastFourOfCard(fCardNumber)}, 3025362);
    CheckExpiry(fCardExpireMonth);
  }
  // Missing room bookings give room for 0 guests, so a single guest without any rooms is refused,
  // while a missing guest list counts as 0 guests.
  const int32_t maxGuests = fHotelroomBookings ? fHotelroomBookings->GetMaxGuestCount() : 0;
  const int32_t guests = fHotelGuestList ? fHotelGuestList->Count() : 0;
  if (maxGuests < guests)
    Invalid("Fjöldi gesta er meiri enn hámarksfjöldi gesta miðað við bókuð herbergi", {}, 3029685);
  // With no guest list the count is 0, so the null pointer is never followed.
  for (int i = 0; i < guests; ++i) {
    const THotelGuest& guest = fHotelGuestList->GetGuest(i);
    if (IsEmptyString(guest.FullName())) Invalid("Heiti gests verður að vera útfyllt", {}, 3029686);
    if (Utf8Length(guest.FullName()) > 45) Invalid("Of langt heiti gests '%s'", {guest.FullName()}, 3029687);
    // The guest's number is optional, but when given it must be that of an existing customer; the
    // country code below follows the same pattern.
    if (!IsEmptyString(guest.Number()) && !ARCustomerExists(db, guest.Number(), false))
      Invalid("Skuldunautur '%s' er ekki til í fyrirtæki '%s'", {guest.Number(), company}, 3029688);
    if (!IsEmptyString(guest.CountryCode()) && !CountryExists(db, guest.CountryCode(), false))
      Invalid("Landið '%s' er ekki skráð í zv", {guest.CountryCode()}, 3029689);
  }
}

}  // namespace zv

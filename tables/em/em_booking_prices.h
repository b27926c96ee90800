// Booking prices and hotel services of the database: the totals and commission bases of a booking
// over its resource bookings, the deposits paid on it, the price rows' move to a new currency or
// rate, and the small hotel look-ups (id and number, whether a number is a hotel, the hotel a user
// worked on last, the room type an item prices on a date). They move the database's shared tables
// and leave them so; the totals read the second resource-booking object.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TItemPriceInfo;

// Over the booking's resource bookings: the totals with tax, local and in the booking's currency,
// and the same of the rows whose group allows commission. Answers false; the sums are the answer.
bool GetEMBookingPrices(TzvDefaultDatabase& db, const std::string& bookingNumber, double& totalAmount,
                        double& totalCurAmount, double& commissionAmountBase, double& commissionCurAmountBase);
// The deposits paid on the booking: receivables rows whose reference is the booking number (case
// aside) and whose record type is neither 2 nor 3, their amounts negated, and the latest journal
// date among them. Zeros for an empty number. Answers false.
bool GetEMBookingDepositAmount(TzvDefaultDatabase& db, const std::string& bookingNumber, double& depositAmount,
                               double& depositCurAmount, double& latestDepositDate);
// Reads the price rows of the resource booking and leaves priceInfo as it is; answers false.
bool GetEMResourceBookingPrices(TzvDefaultDatabase& db, int32_t resourceBookingRecId, TItemPriceInfo& priceInfo);
// Every price row of the booking takes the new rate and, when given, the new currency, its
// currency amounts recomputed from the local ones at that rate in that currency's decimals; one
// transaction on the database.
void UpdateEMResourceBookingPricesExchange(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                           const std::string& newCurrencyCode, double newExchange,
                                           const std::string& oldCurrencyCode, double oldExchange);
// Room-type allocation moves and price changes leave the price rows as they are.
void UpdateEMResourceBookingPrices(TzvDefaultDatabase& db, int32_t resourceBookingRecId,
                                   int32_t subResourceBookingRecId, double oldDateFrom, double oldDateTo,
                                   double newDateFrom, double newDateTo, double price);
void UpdateEMResourceBookingPrices(TzvDefaultDatabase& db, int32_t resourceBookingRecId,
                                   int32_t subResourceBookingRecId, double dateFrom, double dateTo, double price);

// Hotels (owners of type 1) by number and id: record id (0) and number (''); with raiseIfNot a
// miss raises EHotelServiceException. Whether the number is a hotel (an owner of another type is
// not; a missing number raises through the owner look-up with raiseIfNot).
int32_t GetHotelID(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string GetHotelNumber(TzvDefaultDatabase& db, int32_t hotelId, bool raiseIfNot);
bool EMHotelExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The hotel number the current user worked on last ('' when none); storing one that names no
// hotel stores nothing.
std::string GetCurrentUserLastHotel(TzvDefaultDatabase& db);
void SetCurrentUserLastHotel(TzvDefaultDatabase& db, const std::string& hotelNumber);
// The room type, price set-up and hotel of the first room price of the item whose period holds the
// date (both ends) and whose set-up exists; false with '', -1 and -1 when none.
bool GetItemCodeRoomType(TzvDefaultDatabase& db, const std::string& itemCode, double referenceDate,
                         std::string& roomTypeId, int32_t& priceRecId, int32_t& ownerId);

}  // namespace zv

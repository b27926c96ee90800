// The database's operations on a booking's sale lines as a whole: a participant's discount and
// sales person, the move of an invoice's lines to another invoice state, the booking's total, the
// sale-line view of a booking, and the booking's refresh-pending flag. They walk the shared
// sale-line table and change lines through the second object, found by record id.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The participant's uninvoiced lines take the sales person and the discount (type 0 a percent, 1
// an amount with tax, any other leaves the discount); true when a line changed.
bool UpdateEMBookingSaleLine(TzvDefaultDatabase& db, int32_t bookingRecId, int32_t participantRecId,
                             const std::string& salesPerson, double discount, int32_t discountType);
// Moves the lines of (head, status) to (head, status) in one transaction, marking their bookings
// for refresh; answers the lines moved. skipParticipantStatusUpdate changes nothing.
int32_t UpdateEMBookingSaleLinesInvoiceLink(TzvDefaultDatabase& db, int32_t soHeadRecIdFrom, int32_t invoiceStatusFrom,
                                            int32_t soHeadRecIdTo, int32_t invoiceStatusTo,
                                            bool skipParticipantStatusUpdate);
// The sum of quantity x price with tax less the discount over the booking's lines, taking those
// included in the booking's price and those not as asked; not rounded.
double GetEMBookingSaleLinesTotal(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                  bool includeIncludedInPrice, bool includeNotIncludedInPrice);
// Puts the shared sale-line table on the booking's lines (all lines for an empty number); 0.
int32_t EMBookingSaleLinesToSOInvoice(TzvDefaultDatabase& db, const std::string& bookingNumber);
// The flag on the booking's control record (none: nothing set, false read).
void SetRefreshBookingPending(TzvDefaultDatabase& db, int32_t bookingRecId, bool refreshBookingPending);
bool IsRefreshBookingPending(TzvDefaultDatabase& db, int32_t bookingRecId);

}  // namespace zv

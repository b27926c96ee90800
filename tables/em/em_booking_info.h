// The database's booking look-ups and figures: a booking's amounts (each invoice counted once per
// state), the date-overlap tests of price and availability periods, the small look-ups by number
// and record id, all memo pages of a booking, and the CRM prospect of a participant.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// Over the booking's sale lines: TotalAmount the sum of their net amounts with tax; the invoices
// they are on, each counted once per invoice state: the open ones (states 1 and 3) in
// OpenInvoiced..., the posted ones (2 and 4) in Invoiced.... All 0 for an unknown booking.
void GetEMBookingAmountInfo(TzvDefaultDatabase& db, const std::string& bookingNumber, double& totalAmount,
                            double& invoicedAmount, double& openInvoicedAmount, double& invoicedCurAmount,
                            double& openInvoicedCurAmount);

// Whether another period (the row of the record id given is skipped) overlaps dateFrom..dateTo:
// a period may start the day another ends. Room prices of an option selection; availability and
// resource price rows of an owner's group.
bool EMHotelRoomPricesDatesIntersect(TzvDefaultDatabase& db, int32_t optionsSelectionRecId, int32_t roomPriceRecId,
                                     double dateFrom, double dateTo);
bool EMResourceAvailabilityDatesIntersect(TzvDefaultDatabase& db, int32_t ownerRecordId, const std::string& groupId,
                                          int32_t availabilityRecId, double dateFrom, double dateTo);
bool EMResourcePricesDatesIntersect(TzvDefaultDatabase& db, int32_t ownerRecordId, const std::string& groupId,
                                    int32_t resourcePriceRecId, double dateFrom, double dateTo);
// The overlap rule itself: the row from..to overlaps the period d1..d2.
bool EMPeriodsOverlap(double from, double to, double d1, double d2);
// Posts a dated row (`post`) in a transaction under a lock of `family` (the key of the rows it may
// not overlap) in its table's file and, when the row was validated for this post, asks `overlaps`
// again there and refuses with the overlap rule's words on FromDate. Two users adding overlapping
// rows of one family at once each passed the validation with the other's row not yet written.
void PostDatedRowUnderFamilyLock(TzvTable& row, const std::string& family, bool validated,
                                 const std::function<bool()>& overlaps, const std::function<void()>& post);

// The booking's kind (raising the booking's not-exists text when there is none), description ('')
// and label colour (-1); the first price id of a booking (''), the price with tax of one (0).
int32_t EMBookingType(TzvDefaultDatabase& db, const std::string& bookingNumber);
std::string EMBookingDescription(TzvDefaultDatabase& db, const std::string& bookingNumber);
int32_t EMBookingColor(TzvDefaultDatabase& db, const std::string& bookingNumber);
std::string EMBookingDefaultPrice(TzvDefaultDatabase& db, int32_t bookingRecordId);
double EMBookingPrice(TzvDefaultDatabase& db, int32_t bookingRecId, const std::string& priceId);
// Every memo page of the booking, each as a line break, "name: ", a line break, the text and a
// line break; '' for an unknown booking or one without memo.
std::string EMGetAllBookingMemo(TzvDefaultDatabase& db, const std::string& bookingNumber);

// A CRM prospect of the identity number and name, unless one has that number.
void EMCreateCRMProcpects(TzvDefaultDatabase& db, const std::string& number, const std::string& name);

}  // namespace zv

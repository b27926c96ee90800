// Booking periods: the time slots that divide a day of a booking-period group (a general group of
// type 25), and the database's answers about a group (the slot at a moment, the mapped times of a
// booking, the slot description at a date, the next slot start) and the day count of a booking
// span for a resource group by its price type. None raises for a missing group, resource group or
// slot; each answers its empty value. They move the shared group and slot tables and leave them so.
#pragma once

#include <cstdint>
#include <string>

#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

class TzvDefaultDatabase;

// Resource price types (ResourcePriceType of a resource group, enumeration 522); any other value
// counts exact days with their fraction.
constexpr int32_t kEMPricePerBooking = _cbEMRPPerBooking;
constexpr int32_t kEMPricePerWholeDay = _cbEMRPPerDay;
constexpr int32_t kEMPricePerPeriodRatio = _cbEMRPPerDayRatio;
// The general group type of booking-period groups.
constexpr int32_t kEMBookingPeriodGroupType = _cbGroupEMResourceBookingPeriod;

// The days of dateFrom..dateTo for the group by its price type: 1 per booking, the nights per whole
// day, the booking-period group's count by ratio (1 when it names none), else the plain difference.
// False and 0 for an empty or missing group.
bool GetEMResourceBookingDayRatio(TzvDefaultDatabase& db, double dateFrom, double dateTo, const std::string& groupId,
                                  int32_t ownerRecordId, double& totalDateDiff);
// The days a price period from..to weighs by the group's price type: 1 for a price per booking,
// whole days for whole-day prices, the booking periods' count for period prices (whole days
// without a period group), else the days and their fractions. The default prices weigh each
// price row by it, and a resource booking its stored price rows.
double EMPricePeriodDays(TzvDefaultDatabase& db, int32_t priceType, const std::string& periodGroup, double from,
                         double to);
// The days a span counts for by the group's type (0, 1, 2 or other) and its booking-period group,
// as the day ratio and the default prices count them: as EMPricePeriodDays, but a span of period
// prices without a period group counts as one day.
double EMDaysByPriceType(TzvDefaultDatabase& db, int32_t priceType, const std::string& periodGroup, double dateFrom,
                         double dateTo);
// The record id of the slot valid at the moment's day that starts (fromTime) or ends there, times
// matched within 0.0001 of a day; 0 when none.
int32_t GetResourceBookingPeriodID(TzvDefaultDatabase& db, const std::string& periodGroup, double dateTimeFrom,
                                   bool fromTime);
// Moves each time of the booking that matches a slot's start or end (any validity period) onto that
// slot's mapped start or end; true when either moved.
bool GetResourceBookingPeriodCalcMappingDates(TzvDefaultDatabase& db, const std::string& periodGroup,
                                              double& dateTimeFrom, double& dateTimeTo);
// The description of the first slot whose validity holds the moment; '' when none.
std::string GetResourceBookingPeriodDescription(TzvDefaultDatabase& db, const std::string& periodGroup,
                                                double compareDate);
// The first slot start more than a minute after the moment, on its day or the next; 0 and '' when
// none.
double GetNextResourceBookingPeriodDate(TzvDefaultDatabase& db, const std::string& periodGroup,
                                        double previousDateTime, std::string& description);

}  // namespace zv

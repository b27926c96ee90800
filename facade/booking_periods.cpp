/*
 * Prices a booking span in days from date-times held as doubles, where the whole part is the day
 * and the fraction the time of day. A group owns validity periods and a period owns its day slots.
 * The day count finds the period for the span's first and last day, lets that period add up the
 * ratios of the slots touched, and adds one for each whole day between. Both sorted lists hold
 * pointers, so a reference handed out by an add survives later sorting.
 */
#include "facade/booking_periods.h"

#include <algorithm>
#include <cmath>

#include "foundation/exception.h"
#include "foundation/user_texts.h"

namespace zv {

// Equal ends pass, and the comparison is exact: the tolerance below plays no part here.
void RefuseBackwardsBookingSpan(double dateFrom, double dateTo) {
  if (dateTo < dateFrom) throw Exception(zvFormatString("Tímabil til má ekki vera á undan tímabili frá.", {}, 3037220));
}

namespace {

// In days, so about 8.6 seconds: spans and slots that merely touch, or differ by rounding, do not
// overlap.
constexpr double kTolerance = 0.0001;

// "After": a difference of at least the tolerance.
bool After(double a, double b) { return a - b >= kTolerance; }

// For example 45000.75 gives 0.75, which is 18:00.
double TimeOfDay(double value) { return value - std::trunc(value); }
double BookingPeriodsWholeDay(double value) { return std::trunc(value); }

}  // namespace

TEMResourceBookingPeriodTimeSlot& TEMResourceBookingPeriod::AddTimeSlot(double timeFrom, double timeTo,
                                                                      double periodRatio,
                                                                      double timeFromCalcMapping,
                                                                      double timeToCalcMapping) {
  auto slot = std::make_unique<TEMResourceBookingPeriodTimeSlot>(
      TEMResourceBookingPeriodTimeSlot{timeFrom, timeTo, periodRatio, timeFromCalcMapping, timeToCalcMapping});
  TEMResourceBookingPeriodTimeSlot& added = *slot;
  fTimeSlots.push_back(std::move(slot));
  // Slots with equal starts stay in the order they were added, because the sort is stable.
  std::stable_sort(fTimeSlots.begin(), fTimeSlots.end(),
                   [](const auto& a, const auto& b) { return a->TimeFrom < b->TimeFrom; });
  return added;
}

TEMResourceBookingPeriodTimeSlot* TEMResourceBookingPeriod::GetTimeSlot(double timeFrom, double timeTo) {
  for (auto& s : fTimeSlots)
    if (s->TimeFrom == timeFrom && s->TimeTo == timeTo) return s.get();
  return nullptr;
}

double TEMResourceBookingPeriod::GetDaySlotLength(double timeFrom, double timeTo) const {
  const double from = TimeOfDay(timeFrom), to = TimeOfDay(timeTo);
  double length = 0;
  // With slots 08:00-12:00 and 12:00-16:00 at 0.5 each, a span 10:00-12:00 gives 0.5: the second
  // slot starts just where the span ends, so it is left out.
  for (const auto& s : fTimeSlots) {
    const double start = TimeOfDay(s->TimeFrom), end = TimeOfDay(s->TimeTo);
    // A booked part of a slot books the slot: any overlap counts, a span inside the slot too.
    if (After(end, from) && After(to, start)) length += s->PeriodRatio;
  }
  return length;
}

TEMResourceBookingPeriod& TEMResourceBookingPeriodGroup::AddResourceBookingPeriod(double validDateFrom,
                                                                                  double validDateTo) {
  auto period = std::make_unique<TEMResourceBookingPeriod>(validDateFrom, validDateTo);
  TEMResourceBookingPeriod& added = *period;
  fBookingPeriods.push_back(std::move(period));
  // Periods starting less than a day apart count as starting together.
  std::stable_sort(fBookingPeriods.begin(), fBookingPeriods.end(), [](const auto& a, const auto& b) {
    // A difference of -0.5 truncates to 0 and is a tie, -1 sorts first. Ties keep the order of
    // adding, which matters because the day count lets the last matching period win.
    return std::trunc(a->ValidDateFrom - b->ValidDateFrom) < 0;
  });
  return added;
}

TEMResourceBookingPeriod* TEMResourceBookingPeriodGroup::GetResourceBookingPeriod(double validDateFrom,
                                                                                  double validDateTo) {
  for (auto& p : fBookingPeriods)
    if (p->ValidDateFrom == validDateFrom && p->ValidDateTo == validDateTo) return p.get();
  return nullptr;
}

double TEMResourceBookingPeriodGroup::GetNumberOfDays(double dateFrom, double dateTo) const {
  RefuseBackwardsBookingSpan(dateFrom, dateTo);
  const double firstDay = BookingPeriodsWholeDay(dateFrom), lastDay = BookingPeriodsWholeDay(dateTo);
  // Days 100 to 103 give 3, less 1 for the two days between; the same day and neighbouring days
  // both give 0.
  double days = lastDay - firstDay;
  if (lastDay > firstDay) days -= 1;
  double firstShare = 0, lastShare = 0;
  // A full 1.0 would not do as the end of the day: its time of day is 0, and no slot would
  // overlap.
  const double beforeMidnight = 1.0 - 1.0 / 1440;
  // No early exit: a later period holding the same day overwrites the share, so overlapping
  // periods are not added together.
  for (const auto& p : fBookingPeriods) {
    if (firstDay >= p->ValidDateFrom && firstDay <= p->ValidDateTo)
      firstShare = p->GetDaySlotLength(TimeOfDay(dateFrom), firstDay == lastDay ? TimeOfDay(dateTo) : beforeMidnight);
    if (firstDay != lastDay && lastDay >= p->ValidDateFrom && lastDay <= p->ValidDateTo)
      lastShare = p->GetDaySlotLength(0, TimeOfDay(dateTo));
  }
  // With one slot 08:00-16:00 at ratio 1, day 100 12:00 to day 102 10:00 gives 1 + 1 + 1 = 3.
  const double total = days + firstShare + lastShare;
  // A span that no slot prices (a day no period holds, hours between the slots) counts by the
  // clock, as a group without slots does: a booking never costs nothing unnoticed.
  if (total <= 0 && dateTo > dateFrom) return dateTo - dateFrom;
  return total;
}

}  // namespace zv

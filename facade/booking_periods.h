// The booking-period groups the database cache keeps for the resource bookings: a group's validity
// periods, each with the time slots of a day and the share of a day each slot counts for, and the
// day count of a booking span that the booking-period operations charge by.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zv {

// Raises zv::Exception "Tímabil til má ekki vera á undan tímabili frá." (3037220) when the span
// ends before it starts: such a span counts no days (the count would come out below zero).
void RefuseBackwardsBookingSpan(double dateFrom, double dateTo);

// One slot of a day; only the time of day of its values counts.
struct TEMResourceBookingPeriodTimeSlot {
  double TimeFrom = 0, TimeTo = 0;
  double PeriodRatio = 0;
  // Kept for the users of the group; the computations here do not read them.
  double TimeFromCalcMapping = 0, TimeToCalcMapping = 0;
};

// A validity period (first and last day, whole days) with its slots, kept in the order of their
// start times. Owns its slots.
class TEMResourceBookingPeriod {
public:
  TEMResourceBookingPeriod(double validDateFrom, double validDateTo)
      : ValidDateFrom(validDateFrom), ValidDateTo(validDateTo) {}

  // Adds a slot and sorts the slots again by start time; answers the slot added.
  TEMResourceBookingPeriodTimeSlot& AddTimeSlot(double timeFrom, double timeTo, double periodRatio,
                                                double timeFromCalcMapping, double timeToCalcMapping);
  // The first slot whose start and end equal the two exactly; null when none.
  TEMResourceBookingPeriodTimeSlot* GetTimeSlot(double timeFrom, double timeTo);
  // The share of a day the span from timeFrom to timeTo (times of day) counts for: the ratios of
  // the slots it overlaps (the slot ends after timeFrom and timeTo is after the slot's start), each
  // slot once; a span inside a slot books that slot. "After" asks for 0.0001 of a day above.
  double GetDaySlotLength(double timeFrom, double timeTo) const;
  const std::vector<std::unique_ptr<TEMResourceBookingPeriodTimeSlot>>& TimeSlots() const { return fTimeSlots; }

  const double ValidDateFrom, ValidDateTo;

private:
  std::vector<std::unique_ptr<TEMResourceBookingPeriodTimeSlot>> fTimeSlots;
};

// A booking-period group: its code and description and its validity periods, kept in the order
// of their first days. Owns its periods.
class TEMResourceBookingPeriodGroup {
public:
  TEMResourceBookingPeriodGroup(std::string groupId, std::string description)
      : GroupID(std::move(groupId)), Description(std::move(description)) {}

  // Adds a period and sorts the periods again by first day; answers the period added.
  TEMResourceBookingPeriod& AddResourceBookingPeriod(double validDateFrom, double validDateTo);
  // The first period whose two days equal the two exactly; null when none.
  TEMResourceBookingPeriod* GetResourceBookingPeriod(double validDateFrom, double validDateTo);
  // The days a span from dateFrom to dateTo (date-times) counts for: the whole days strictly
  // between its first and last day, plus the first day's share (its slots from the span's start
  // to its end on the same day, else to 23:59) and, when the days differ, the last day's share
  // (its slots from midnight to the span's end), each taken from the last period in order that
  // holds the day. A day in no period adds no share; a span that would count for nothing at all
  // (no slot prices any of it) counts its plain days and their fraction instead. A span that ends
  // before it starts is refused (RefuseBackwardsBookingSpan).
  double GetNumberOfDays(double dateFrom, double dateTo) const;

  const std::string GroupID, Description;

private:
  std::vector<std::unique_ptr<TEMResourceBookingPeriod>> fBookingPeriods;
};

}  // namespace zv

/*
 * Works out which slot of the day a booking moment belongs to and how many days a booking span
 * counts for. A moment is a double whose whole part is the day and whose fraction is the time, so
 * 45000.75 is 18:00 on day 45000. The slot questions first copy the group's slots with ReadSlots
 * and then search that copy, in the order of its index. The day counts pass from the resource
 * group's price type through EMDaysByPriceType to EMPricePeriodDays, asking the booking periods
 * where the type calls for it. The table class keeps the slot rows themselves consistent, deriving
 * the ratio and checking it before a post.
 */
#include "tables/em/em_booking_periods.h"

#include <cmath>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_validation.h"
#include "tables/ge/ge_groups.h"

namespace zv {

namespace {

constexpr const char* kEMBookingPeriodsClockFormat = "hh:nn";
// A day is 1.0 and has 1440 minutes.
constexpr double kOneMinute = 1.0 / 1440;
// Moments built from the same clock time differ by rounding only; a millisecond keeps them equal.
constexpr double kMomentTolerance = 1.0 / 86400000;

// Floor, and not a cast that drops the fraction, keeps the time part between 0 and 1 for negative
// values too: -1.25 gives day -2 and time 0.75.
double EMBookingPeriodsDatePart(double value) { return std::floor(value); }
double TimePart(double value) { return value - std::floor(value); }

// ReadSlots fills this by position, so the order of the members must match the order of the values
// there.
struct TSlot {
  int32_t RecordId = 0;
  double ValidDateFrom = 0, ValidDateTo = 0, TimeFrom = 0, TimeTo = 0, TimeFromCalcMapping = 0,
         TimeToCalcMapping = 0;
  std::string Description;
};

// The slots of the booking-period group of the code in index 4 order; false when there is no such
// group.
bool ReadSlots(TzvDefaultDatabase& db, const std::string& periodGroup, std::vector<TSlot>& slots) {
  // Emptied before the first return, so a caller that ignores the result still gets an empty list
  // and not old slots.
  slots.clear();
  if (_BOff_(periodGroup).empty()) return false;
  TzvTable& groups = db.SharedTable(IDTABLEGEGROUPS);
  groups.SetIndexNumber(_TTableGeGroups::kByGroupTypeGroup);
  if (!groups.Findkey({Variant(kEMBookingPeriodGroupType), Variant(ISLUppercaseString(periodGroup))})) return false;
  const int32_t groupRecId = groups.FieldByNameZv("RecordId")->AsInteger();
  TzvTable& t = db.SharedTable(IDTABLEEMRESOURCEBOOKINGPERIODS);
  t.SetIndexNumber(kEMBookingPeriodsByGroup);
  t.SetRange({Variant(groupRecId)}, {Variant(groupRecId)});
  auto value = [&](const char* name) { return t.FieldByNameZv(name)->AsFloat(); };
  for (t.First(); !t.Eof(); t.Next())
    slots.push_back({t.FieldByNameZv("RecordId")->AsInteger(), value("ValidDateFrom"), value("ValidDateTo"),
                     value("TimeFrom"), value("TimeTo"), value("TimeFromCalcMapping"), value("TimeToCalcMapping"),
                     t.FieldByNameZv("Description")->AsString()});
  // A group that exists but has no slots also answers true; the callers' loops then find nothing
  // and give their empty value.
  return true;
}

// Both ends belong to the validity: a slot valid 45000 to 45030 holds on day 45030 and not on
// 45031.
bool ValidOn(const TSlot& slot, double day) { return slot.ValidDateFrom <= day && day <= slot.ValidDateTo; }

}  // namespace

void _TTableEMResourceBookingPeriods::DoCreateFields() {
  // The base call creates the fields, so it must come before they are looked up by name.
  TzvTable::DoCreateFields();
  for (const char* name : {"TimeFrom", "TimeTo", "TimeFromCalcMapping", "TimeToCalcMapping"})
    FieldByNameZv(name)->DisplayFormat = kEMBookingPeriodsClockFormat;
}

void _TTableEMResourceBookingPeriods::DoFieldChange(TzvField& field) {
  TzvTable::DoFieldChange(field);
  // A change of either mapped time derives the ratio again, as a share of a day with one decimal:
  // 08:00 to 18:00 is 0.4167 and becomes 0.4. An end before the start gives a negative ratio,
  // which Validate refuses.
  if (field.FieldName() == "TimeFromCalcMapping" || field.FieldName() == "TimeToCalcMapping")
    FieldByNameZv("PeriodRatio")->SetAsFloat(RoundNumber(
        FieldByNameZv("TimeToCalcMapping")->AsFloat() - FieldByNameZv("TimeFromCalcMapping")->AsFloat(), 1));
}

void _TTableEMResourceBookingPeriods::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TEMValidation rules(*this);
  auto fail = [&](TzvField* field, const std::string& message) { rules.Fail(field, message); };
  TzvField* from = FieldByNameZv("ValidDateFrom");
  TzvField* to = FieldByNameZv("ValidDateTo");
  if (from->AsFloat() == 0) fail(from, zvFormatString("Nauðsynlegt að skrá tímabil frá.", {}, 3032718));
  if (to->AsFloat() == 0) fail(to, zvFormatString("Nauðsynlegt að skrá tímabil til.", {}, 3032719));
  // Equal dates fail as well, so the validity has to reach at least into the next day.
  if (to->AsFloat() <= from->AsFloat())
    fail(from, zvFormatString("Tímabil til verður að vera seinna en tímabil frá", {}, 3032720));
  const double ratio = FieldByNameZv("PeriodRatio")->AsFloat();
  // Both limits are allowed. The message is put on ValidDateFrom, although the value comes from
  // the mapped times.
  if (ratio < 0 || ratio > 1)
    fail(from, zvFormatString("Hlutfall af degi verður að vera á bilinu 0.0 - 1.0", {}, 3034503));
  rules.Done();
}

double EMPricePeriodDays(TzvDefaultDatabase& db, int32_t priceType, const std::string& periodGroup, double from,
                         double to) {
  // For 45000.75 to 45002.5 the per-booking type gives 1, the whole-day type 2 and the default
  // 1.75. The whole-day count is of midnights passed, so a span within one day gives 0.
  switch (priceType) {
    case kEMPricePerBooking:
      return 1.0;
    case kEMPricePerWholeDay:
      return EMBookingPeriodsDatePart(to) - EMBookingPeriodsDatePart(from);
    case kEMPricePerPeriodRatio: {
      const double days = EMBookingPeriodsDatePart(to) - EMBookingPeriodsDatePart(from);
      double periodDays = 0;
      // A span that ends on an earlier day is not asked of the periods and returns its negative
      // day count. The periods' figure is used just when the call succeeds; otherwise the whole
      // days stand.
      if (days >= 0 && !_BOff_(periodGroup).empty() &&
          GetResourceBookingCalculatedPeriod(db, periodGroup, from, to, periodDays))
        return periodDays;
      return days;
    }
    default:
      return to - from;
  }
}

double EMDaysByPriceType(TzvDefaultDatabase& db, int32_t priceType, const std::string& periodGroup, double dateFrom,
                         double dateTo) {
  // A whole span priced by periods without a period group counts as one day.
  if (priceType == kEMPricePerPeriodRatio) {
    // Differs from EMPricePeriodDays in the fallback: 45000.5 to 45003.5 without a usable period
    // group is 1 here and 3 there.
    double days = 0;
    if (!_BOff_(periodGroup).empty() && GetResourceBookingCalculatedPeriod(db, periodGroup, dateFrom, dateTo, days))
      return days;
    return 1.0;
  }
  return EMPricePeriodDays(db, priceType, periodGroup, dateFrom, dateTo);
}

bool GetEMResourceBookingDayRatio(TzvDefaultDatabase& db, double dateFrom, double dateTo, const std::string& groupId,
                                  int32_t ownerRecordId, double& totalDateDiff) {
  totalDateDiff = 0;
  if (_BOff_(groupId).empty() || !EMResourceGroupExists(db, groupId, ownerRecordId, false)) return false;
  // EMResourceGroupExists has left the shared table on the group's row, and the two fields are
  // read from it. Nothing may move that table in between.
  TzvTable& groups = db.SharedTable(IDTABLEEMRESOURCEGROUP);
  totalDateDiff = EMDaysByPriceType(db, groups.FieldByNameZv("ResourcePriceType")->AsInteger(),
                                    groups.FieldByNameZv("ResourceBookingPeriod")->AsString(), dateFrom, dateTo);
  return true;
}

int32_t GetResourceBookingPeriodID(TzvDefaultDatabase& db, const std::string& periodGroup, double dateTimeFrom,
                                   bool fromTime) {
  std::vector<TSlot> slots;
  if (!ReadSlots(db, periodGroup, slots)) return 0;
  const double day = EMBookingPeriodsDatePart(dateTimeFrom), time = dateTimeFrom - day;
  // The first slot that fits is taken. TimePart drops any day stored with the slot's time, so
  // clock time is compared with clock time.
  for (const TSlot& slot : slots)
    if (ValidOn(slot, day) && IsZero(TimePart(fromTime ? slot.TimeFrom : slot.TimeTo) - time)) return slot.RecordId;
  return 0;
}

bool GetResourceBookingPeriodCalcMappingDates(TzvDefaultDatabase& db, const std::string& periodGroup,
                                              double& dateTimeFrom, double& dateTimeTo) {
  std::vector<TSlot> slots;
  if (!ReadSlots(db, periodGroup, slots)) return false;
  const double tf = TimePart(dateTimeFrom), tt = TimePart(dateTimeTo);
  bool fromMatched = false, toMatched = false;
  double mappedFrom = 0, mappedTo = 0;
  // Once a time has matched, later slots cannot change it. If 12:00 ends one slot and starts the
  // next, the slot that comes first in the list decides: its mapped end is used, not the other's
  // mapped start.
  auto match = [](const TSlot& slot, double time, bool& matched, double& mapped) {
    if (matched) return;
    if (IsZero(TimePart(slot.TimeFrom) - time)) {
      matched = true;
      mapped = TimePart(slot.TimeFromCalcMapping);
    } else if (IsZero(TimePart(slot.TimeTo) - time)) {
      matched = true;
      mapped = TimePart(slot.TimeToCalcMapping);
    }
  };
  for (const TSlot& slot : slots) {
    if (fromMatched && toMatched) break;
    match(slot, tf, fromMatched, mappedFrom);
    match(slot, tt, toMatched, mappedTo);
  }
  // Written after the search, so a time without a match keeps its value. The day stays and the
  // clock time is replaced: 45000.75 with a mapped time of 12:00 becomes 45000.5.
  if (fromMatched) dateTimeFrom = EMBookingPeriodsDatePart(dateTimeFrom) + mappedFrom;
  if (toMatched) dateTimeTo = EMBookingPeriodsDatePart(dateTimeTo) + mappedTo;
  return fromMatched || toMatched;
}

std::string GetResourceBookingPeriodDescription(TzvDefaultDatabase& db, const std::string& periodGroup,
                                                double compareDate) {
  std::vector<TSlot> slots;
  ReadSlots(db, periodGroup, slots);
  for (const TSlot& slot : slots)
    if (ValidOn(slot, compareDate)) return slot.Description;
  return std::string();
}

double GetNextResourceBookingPeriodDate(TzvDefaultDatabase& db, const std::string& periodGroup,
                                        double previousDateTime, std::string& description) {
  description.clear();
  std::vector<TSlot> slots;
  if (!ReadSlots(db, periodGroup, slots)) return 0;
  // The moment's own day is tried in full before the next. With slots starting 08:00 and 14:00, a
  // previous moment of 45000 at 14:00 finds nothing more that day and gives 45001 at 08:00.
  for (const double day : {EMBookingPeriodsDatePart(previousDateTime), EMBookingPeriodsDatePart(previousDateTime) + 1})
    for (const TSlot& slot : slots) {
      const double candidate = day + TimePart(slot.TimeFrom);
      // Validity is tested for the day being tried, so a slot that expires today is not offered
      // for tomorrow. The tolerance keeps a start exactly one minute later from slipping in
      // through rounding.
      if (ValidOn(slot, day) && candidate - previousDateTime > kOneMinute + kMomentTolerance) {
        description = slot.Description;
        return candidate;
      }
    }
  return 0;
}

}  // namespace zv
